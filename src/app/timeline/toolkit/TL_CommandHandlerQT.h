#pragma once

#include <QObject>

class GUT_CmdUI;

// The base of the timeline's command handler: a named action target, "TimeLine", so that actions of that target
// reach the derived handler's slots. The edit commands that the dock window receives come here; the base does
// nothing with them.
class TL_CommandHandlerQT : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kTargetName = "TimeLine";

    TL_CommandHandlerQT();
    ~TL_CommandHandlerQT() override;

    virtual void OnCut() {}
    virtual void OnUpdateCut(GUT_CmdUI*) {}
    virtual void OnCopy() {}
    virtual void OnUpdateCopy(GUT_CmdUI*) {}
    virtual void OnPaste() {}
    virtual void OnUpdatePaste(GUT_CmdUI*) {}
    virtual void OnDelete() {}
    virtual void OnUpdateDelete(GUT_CmdUI*) {}
    // Whether OnDelete would delete anything.
    virtual bool IsDeletePossible() { return false; }
    virtual void OnCutSpecial() {}
    virtual void OnUpdateCutSpecial(GUT_CmdUI*) {}
    virtual void OnPasteSpecial() {}
    virtual void OnUpdatePasteSpecial(GUT_CmdUI*) {}
    virtual void OnPasteSpecialAgain() {}
    virtual void OnUpdatePasteSpecialAgain(GUT_CmdUI*) {}
    virtual void OnSelectAll() {}
    virtual void OnDeselectAll() {}
    virtual void OnUpdateDeselectAll(GUT_CmdUI*) {}
};
