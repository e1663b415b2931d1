#pragma once

#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_COVisIdx.h"

class AS_CompositionOrder;
class CAnimationSetObj;

// Cut, copy and paste of whole levels in the scene views: the current level and every selected level, each with the
// elements directly under it, at the current frame, through the dope sheet's clipboard. Paste special asks its
// options with the timeline's dialog and remembers them for the next paste special again.
class SP_CopyPaste
{
public:
    explicit SP_CopyPaste(CAnimationSetObj* project);

    // The current level is a drawing level, a peg or a media link.
    static bool CanCopy();
    static bool CanCut() { return CanCopy(); }
    static bool CanPaste();
    void Cut();
    void Copy();
    // special: with the remembered options, asked first when ask is set or none were confirmed yet.
    void Paste(bool special, bool ask);

    // The levels to act on, sorted; false when there is no current level.
    static bool GetLayers(AS_COVisIdxCol& levels);
    // Adds the level and the elements directly under it (not pegs, nor anything deeper).
    static void GetSubLayers(AS_CompositionOrder* order, AS_COVisIdx level, AS_COVisIdxCol& levels);

    DD_DropMode const& GetPasteMode() const { return m_pasteMode; }
    bool HasPasteMode() const { return m_hasPasteMode; }

private:
    CAnimationSetObj* m_project;
    DD_DropMode m_pasteMode;
    bool m_hasPasteMode = false;
};
