#pragma once

#include "app/drawtools/CDrawTool.h"
#include "graphics/vector/GR_Point2d.h"

#include <QObject>

class DT_OverlayWindow;
class DT_TextAccess;
class QTimer;

// The tool that places text blocks in a vector drawing, types into them, selects characters with the mouse, drags
// a block's width handle, moves a block by its border and shows a blinking caret. It keeps only the gesture: all
// editing and undo go through the vector context's text access.
class DT_TextTool : public QObject, public CDrawTool
{
    Q_OBJECT

public:
    enum State
    {
        Idle = 0,
        Typing = 1,
        WidthDrag = 2,
        NewBox = 3,
        Highlighting = 4,
        Moving = 5,
    };

    // Hit distances and the narrowest block, in drawing units: they do not follow the zoom.
    static constexpr double s_handleDistance = 40.0;
    static constexpr double s_borderDistance = 20.0;
    static constexpr double s_minimumWidth = 100.0;

    explicit DT_TextTool(DT_ToolContext& context);
    ~DT_TextTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void OnLButtonDblClk(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void ResetTool() override;
    void DeactivateTool() override;
    bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat) override;
    // A key with the text it produced, as the manager hands it on while this tool is current.
    bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat, UT_String const& text);
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;
    void SetPenStyle(CPenStyle const& penStyle, OB_PenStyleUpdateData const& change) const override;
    void SetFontProperties(OB_FontPropUpdateData const& change) override;
    bool SelectionExist() const override;
    void SetEmptySelection() override;
    bool SelectAll() override;
    bool IsSupportingFeature(Feature feature) const override;
    bool StoreSelection(CPersistentStore& store) override;
    bool RestoreSelection(CPersistentStore& store) override;

    // Whether the key, held with these modifiers, is the tool's while it types rather than a menu shortcut's:
    // every key without Command, and Command with A, C, V, X or Z.
    bool ClaimsKey(PL_Keyboard::Key key, PL_Keyboard::Flags flags) const override;

    void DrawTextCursor(DT_OverlayWindow& window);
    void StartTyping();
    void StopTyping();
    bool PointIsOnHandle(GR_Point2d const& point) const;
    bool PointIsOnBorder(GR_Point2d const& point) const;

    int GetState() const { return m_state; }
    bool IsCaretHidden() const { return m_caretHidden; }
    QTimer const& GetBlinkTimer() const { return *m_blinkTimer; }
    GR_Point2d const* GetCorners() const { return m_corners; }

public slots:
    void OnBlinkTimeout();

private:
    GR_Point2d ToModel(UT_Point const& point) const;
    DT_TextAccess* TakeTextAccess();
    void PressWhileTyping(GR_Point2d const& point);
    void PressElsewhere(GR_Point2d const& point);
    void CreateBlock(GR_Point2d const& point);
    void TakeCurrentBox();
    void Redraw() const;
    // Shows the caret at once and restarts the blink, so that it stays visible while the user acts.
    void ShowCaretNow();
    void RestartBlink();
    void DrawOutline(CGraphicOps& ops, bool typingColours) const;

    GR_Point2d m_corners[4];
    GR_Point2d m_anchor;
    GR_Point2d m_current;
    GR_Point2d m_last;
    int m_state = Idle;
    DT_TextAccess* m_textAccess = nullptr;
    QTimer* m_blinkTimer;
    bool m_caretHidden = true;
};
