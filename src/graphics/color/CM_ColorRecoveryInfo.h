#pragma once

#include "foundation/persist/CPersistentStore.h"
#include "foundation/strings/UT_String.h"

class CM_BaseColorObj;
class CM_Palette;

// One colour of a loaded or pasted drawing as the drawing saved it, with the name of the palette it came from. The
// record does not own the colour: whoever fills a recovery table owns the colours until the palette list's recovery
// takes or deletes each of them.
//
// Stored as the palette name, then the colour as a typed object; reading keeps the object read only when it is a
// colour or a texture, and the reader then owns it.
struct CM_ColorRecoveryInfo
{
    CM_BaseColorObj* m_color = nullptr;
    UT_String m_paletteName;

    CM_ColorRecoveryInfo() = default;
    // The palette's name; empty without a palette.
    CM_ColorRecoveryInfo(CM_Palette const* palette, CM_BaseColorObj* color);
    CM_ColorRecoveryInfo(UT_String const& paletteName, CM_BaseColorObj* color);
};

// Throws DB_Exception for a record without a colour: it could not be read back.
CPersistentStore& operator<<(CPersistentStore& store, CM_ColorRecoveryInfo const& record);
CPersistentStore& operator>>(CPersistentStore& store, CM_ColorRecoveryInfo& record);

// The count of the name and the colour's type id.
template <> struct DB_MinStoredSize<CM_ColorRecoveryInfo>
{
    static constexpr std::uint64_t value = 6;
};
