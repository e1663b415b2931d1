#pragma once

#include "document/scene/TB_NodeInterface.h"

// The root node of a catalog.
class TB_CatalogRootInterface : public virtual TB_NodeInterface
{
};
