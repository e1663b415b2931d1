#pragma once

#include "foundation/commands/GUT_CommandContext.h"
#include "foundation/commands/UT_Command.h"

class AS_CellIterator;
class AS_DopeSheetNotifProxy;
class AS_SPCompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;

// The base of the edits made in one scene. Undo and redo first make that scene current again, so that the edit is
// replayed where it was made and the views follow it there.
class DC_Command : public UT_Command
{
public:
    DC_Command(CAnimationSetObj* animationSet, bool notify, const AS_DopeSheetId& scene);

    void RestoreContext() override;

    // Points a kept iterator at the command's scene; the selection it holds stays as it was.
    void InitCellIterator(AS_CellIterator& iterator) const;
    // Null when the scene has gone.
    AS_SPCompositionOrder* GetCompOrder() const;

protected:
    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }
    bool IsNotify() const { return m_notify; }
    const AS_DopeSheetId& GetSceneId() const { return m_context.GetSceneId(); }
    // Null when the scene has gone.
    CDopeSheetObj* GetScene() const;
    AS_DopeSheetNotifProxy* GetNotifProxy() const;

private:
    CAnimationSetObj* m_animationSet;
    bool m_notify;
    GUT_CommandContext m_context;
};
