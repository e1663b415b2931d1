/*
 * Defines the virtual destructor that DB_ProjectRoot declares for its derived projects.
 */
#include "foundation/database/DB_ProjectRoot.h"

DB_ProjectRoot::~DB_ProjectRoot() = default;
