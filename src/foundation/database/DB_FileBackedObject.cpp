/*
 * Defines the virtual destructor for deleting pictures through their base class.
 */
#include "foundation/database/DB_FileBackedObject.h"

DB_FileBackedObject::~DB_FileBackedObject() = default;
