#pragma once

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/strings/UT_String.h"
#include "graphics/color/CM_ColorId_t.h"

// A palette colour: a colour (CM_Color) or a texture (CM_Texture), named and identified by a 64-bit id. Drawings
// refer to it only by that id. Stored as the name, then the id.
class CM_BaseColorObj : public CPersistentObjBase
{
public:
    enum KindOfColor
    {
        kColor = 0,
        kTexture = 1,
    };

    // Empty name, id -1: the state before Load.
    CM_BaseColorObj();
    // keepId false gives the object a newly generated id and ignores the one passed.
    CM_BaseColorObj(UT_String const& name, long long id, bool keepId);
    CM_BaseColorObj(CM_BaseColorObj const&) = delete;
    CM_BaseColorObj& operator=(CM_BaseColorObj const&) = delete;
    ~CM_BaseColorObj() override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    virtual int GetKindOfColor() const = 0;
    virtual bool IsOpaque() const = 0;

    UT_String const& GetName() const { return m_name; }
    void SetName(UT_String const& name) { m_name = name; }
    CM_ColorId_t GetColorID() const { return m_id; }
    void SetColorID(CM_ColorId_t id) { m_id = id; }

private:
    UT_String m_name;
    CM_ColorId_t m_id;
};
