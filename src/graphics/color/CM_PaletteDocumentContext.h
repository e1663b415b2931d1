#pragma once

#include "foundation/commands/AS_DopeSheetId.h"

#include <memory>

class UT_Command;
class UT_String;

// What a palette list needs of the document it belongs to: the scene that is current, under which the colour
// commands are recorded, and the undo history of the project, which keeps the inverse of a colour recovery. The
// project installs one on its palette list (CM_PaletteList::SetDocumentContext); a list without one records its
// commands under no scene and keeps no undo step.
class CM_PaletteDocumentContext
{
public:
    virtual ~CM_PaletteDocumentContext() = default;

    virtual AS_DopeSheetId GetCurrentSceneId() const = 0;
    // Takes the inverse of a change already made and keeps it for undo under the label.
    virtual void AddUndo(std::unique_ptr<UT_Command> inverse, UT_String const& label) = 0;
};
