#pragma once

#include "foundation/ids/UT_Id.h"
#include "foundation/strings/UT_String.h"

class CPersistentStore;

// A media named by template id, a text and a flag.
//
// Stored as the id (u64), the text and the flag (one byte).
struct AS_MediaKey
{
    UT_Id m_id;
    UT_String m_name;
    bool m_flag = false;

    void Load(CPersistentStore& store);
    void Store(CPersistentStore& store) const;

    friend bool operator==(const AS_MediaKey&, const AS_MediaKey&) = default;
};

CPersistentStore& operator<<(CPersistentStore& store, const AS_MediaKey& key);
CPersistentStore& operator>>(CPersistentStore& store, AS_MediaKey& key);
