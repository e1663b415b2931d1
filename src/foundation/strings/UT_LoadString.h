#pragma once

#include "foundation/strings/UT_String.h"

// Localised texts by string id.
//
// A string id is one constant character array: the key, a NUL, then the name of its string table, for example
// "IDS_TIME_UNIT_FRAMES\0UT_Strings". A null or empty table name selects the default table "Localizable". The key
// doubles as the default text: a key that its table lacks (or a table that does not exist) comes back unchanged.
//
// Tables are the files resources/strings/<table>.strings compiled into the program (":/strings/<table>.strings");
// each is read once, on first use, and kept for the rest of the run. Safe to call from any thread.
UT_String UT_LoadString(UT_String const& key, char const* table);
// id must hold both parts, "IDS_KEY\0Table" or "IDS_KEY\0" for the default table: the table name is read after
// the key's NUL.
UT_String UT_LoadString(char const* id);
