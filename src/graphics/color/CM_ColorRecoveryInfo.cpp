/*
 * Builds the records that tie a colour to a palette name, and moves them through a store; writer
 * and reader handle the name first and the object second.
 */
#include "graphics/color/CM_ColorRecoveryInfo.h"

#include "foundation/streams/DB_Exception.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/CM_Palette.h"

#include <memory>

CM_ColorRecoveryInfo::CM_ColorRecoveryInfo(CM_Palette const* palette, CM_BaseColorObj* color)
    : m_color(color), m_paletteName(palette ? palette->GetName() : UT_String())
{
}

CM_ColorRecoveryInfo::CM_ColorRecoveryInfo(UT_String const& paletteName, CM_BaseColorObj* color)
    : m_color(color), m_paletteName(paletteName)
{
}

CPersistentStore& operator<<(CPersistentStore& store, CM_ColorRecoveryInfo const& record)
{
    // Checked ahead of the first write, so a refused record puts nothing into the store.
    if (!record.m_color)
        throw DB_Exception("A colour record without a colour cannot be stored");
    store << record.m_paletteName;
    store.StoreObject(record.m_color);
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, CM_ColorRecoveryInfo& record)
{
    store >> record.m_paletteName;
    // The smart pointer deletes an object of another kind, and m_color is then null; a colour is
    // released to the record's bare pointer.
    std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
    record.m_color = dynamic_cast<CM_BaseColorObj*>(object.get());
    if (record.m_color)
        object.release();
    return store;
}
