#pragma once

#include "foundation/input/PL_Keyboard.h"
#include "foundation/units/UT_Point.h"

#include <QObject>

class GUT_CmdUI;
class PL_Window;
class UT_String;

// The common base of a document's two tool managers: the drawing tool manager, which serves the drawing view, and
// the scene-planning tool manager, which serves the camera, top and side views.
//
// Views hand their input to a manager through the virtual interface below. The edit commands reach the current
// manager through its slots; a manager that does not override one leaves its command disabled. The two managers of
// a document are twins, and exactly one of a pair is current: making one current hands the role over.
class DT_ToolManager : public QObject
{
    Q_OBJECT

public:
    enum DrawingViewToolMessage
    {
        LeftButtonDown = 0,
        LeftButtonUp = 1,
        MouseMove = 2, // a run of points with their pressures
        DoubleClick = 3,
        RightButtonUp = 4,
    };
    enum ProximityMessage
    {
        EnterProximity = 0,
        LeaveProximity = 1
    };
    enum PointerTypeMessage
    {
        PenTip = 0,
        EraserEnd = 1
    };

    // Named so that actions can address the manager as their command target.
    explicit DT_ToolManager(char const* name);
    ~DT_ToolManager() override;

    DT_ToolManager* GetTwinToolManager() const { return m_twin; }
    // Pairs the managers one way; neither current flag changes.
    void SetTwinToolManager(DT_ToolManager* twin) { m_twin = twin; }

    // Stores the flag and, when the twin holds the same one, gives the twin the opposite.
    void SetCurrentToolManager(bool current);
    bool IsCurrentToolManager() const { return m_current; }

    // Input from the views. Points are in device coordinates, one pressure (0 to 1) per point.
    virtual bool OnKeyUp(PL_Keyboard::Key key) = 0;
    virtual bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat, UT_String const& text) = 0;
    // Whether the key, held with these modifiers, goes to the current tool rather than to a menu shortcut (a tool
    // typing text takes its keys). By default no key is claimed.
    virtual bool ClaimsShortcutKey(PL_Keyboard::Key key, PL_Keyboard::Flags flags) const;
    virtual bool HandleToolMessage(DrawingViewToolMessage message, PL_Keyboard::Flags flags, UT_Point const* points,
                                   float* pressures, int count, PL_Window const& window) = 0;
    virtual void HandlerProximity(ProximityMessage message, PointerTypeMessage pointer);
    virtual void OnCursorMove(UT_Point const& point, PL_Window& window);
    virtual void OnCursorLeave(PL_Window& window);
    virtual void ResetCurrentTool() = 0;
    virtual void SetCurrentCursor(UT_Point const& point) = 0;
    virtual void OnInteractivePlaybackStart() = 0;
    virtual void OnInteractivePlaybackStop() = 0;

public slots:
    virtual void cut();
    virtual void updateCut(GUT_CmdUI* cmdUI);
    virtual void copy();
    virtual void updateCopy(GUT_CmdUI* cmdUI);
    virtual void paste();
    virtual void updatePaste(GUT_CmdUI* cmdUI);
    virtual void OnEditPasteSpecial();
    virtual void OnUpdateEditPasteSpecial(GUT_CmdUI* cmdUI);
    virtual void OnClear();
    virtual void OnUpdateClear(GUT_CmdUI* cmdUI);
    virtual void selectAll();
    virtual void updateSelectAll(GUT_CmdUI* cmdUI);
    virtual void deselect();
    virtual void updateDeselect(GUT_CmdUI* cmdUI);

private:
    DT_ToolManager* m_twin = nullptr;
    bool m_current = false;
};
