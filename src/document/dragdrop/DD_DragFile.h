#pragma once

#include "foundation/ids/UT_Id.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/strings/UT_String.h"

// A dragged library file: the id of its library node and its name. Body: the id (8 bytes), the name.
class DD_DragFile : public CPersistentObjBase
{
public:
    // A new unique id, an empty name.
    DD_DragFile();
    DD_DragFile(const UT_Id& id, const UT_String& name);
    ~DD_DragFile() override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    UT_String GetName() const { return m_name; }
    const UT_Id& GetGuid() const { return m_id; }
    void SetGuid(const UT_Id& id) { m_id = id; }

private:
    UT_Id m_id;
    UT_String m_name;
};
