#pragma once

#include "foundation/shared/UT_Hook.h"
#include "foundation/strings/UT_String.h"

class CDopeSheetObj;
class CM_PaletteList;
class TB_NodeInterface;
class TB_TemplateNodeInterface;

// What the media need of the template library as a whole; installed by the library, absent (nothing loads, nothing
// is recovered) until then.
class TB_TemplateMgrInterface
{
public:
    virtual ~TB_TemplateMgrInterface();
    // Rebuilds a missing catalog node from a file found under the local (true) or global (false) template folder
    // along the path; null when there is none.
    virtual TB_NodeInterface* TryRecover(const UT_String& path, bool local) const = 0;
    // Drops the template's content into the fresh scene, whose palettes are the given list; false on failure.
    virtual bool DropTemplateToDopeSheet(const TB_TemplateNodeInterface& node, CDopeSheetObj& scene,
                                         CM_PaletteList& palettes) const = 0;

    static UT_Hook<TB_TemplateMgrInterface*>& Hook();
};
