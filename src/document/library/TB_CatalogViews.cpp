/*
 * Anchors the interface's virtual destructor in one translation unit.
 */
#include "document/library/TB_CatalogViews.h"

TB_CatalogViews::~TB_CatalogViews() = default;
