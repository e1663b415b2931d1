#pragma once

#include "foundation/commands/AS_DopeSheetId.h"
#include "foundation/shared/UT_Hook.h"

#include <functional>

// The scene an undoable command was made in. Undo and redo restore it first,
// so that the change is replayed where it was made and the views follow.
//
// Making a scene current belongs to the project, which lives above this
// layer: it installs the restore hook at start-up. Without a hook, restoring
// does nothing.
class GUT_CommandContext
{
public:
    // Receives the remembered scene id; makes that scene current and tells
    // the scene observers when it is not current already.
    using RestoreHook = std::function<void(const AS_DopeSheetId&)>;

    explicit GUT_CommandContext(const AS_DopeSheetId& sceneId = AS_DopeSheetId()) noexcept;

    const AS_DopeSheetId& GetSceneId() const noexcept { return m_sceneId; }

    // Brings the remembered scene back. A context made outside any scene has
    // nothing to bring back.
    void Restore() const;

    // Where the project installs its hook; the default does nothing.
    static UT_Hook<RestoreHook>& RestoreSceneHook();

private:
    AS_DopeSheetId m_sceneId;
};
