#pragma once

#include "app/soundeditor/SE_View.h"

#include <QPoint>
#include <QWidget>

#include <set>

class QScrollBar;
class QTimer;
class SE_SoundLevelEditorDlg;

// The root of a strip's view tree as the views above it see it.
class SE_ScrollerInterf : public SE_View
{
public:
    virtual void InstallView(SE_View* view) = 0;
    virtual void EnableScroller(bool on) = 0;
};

// The widget that hosts one strip of the sound level editor: its root view (id -1) holds the installed top view,
// the horizontal scroll bar follows the installed view's image, and a shared 10 ms pulse lets views follow a held
// button. Every call into the tree from a widget event is guarded: a view's exception is dropped there.
//
// Views never draw outside a paint: a view that wants its pixels changed asks for a refresh of a rectangle.
class SE_ScrollerQt : public QWidget, public SE_ScrollerInterf
{
    Q_OBJECT

public:
    static constexpr int s_height = 128;
    static constexpr int s_pulseMs = 10;

    SE_ScrollerQt(QWidget* parent, char const* name);
    ~SE_ScrollerQt() override;

    // The form's factory entry for "SE_ScrollerQt".
    static void RegisterWidget();

    void Init(SE_SoundLevelEditorDlg* dialog, QScrollBar* scrollBar);
    SE_View* GetInstalledView() const { return m_installed; }
    bool IsPulsing(SE_View* view) const { return m_pulseSet.count(view) != 0; }
    bool HasPulseTimer() const { return m_pulseTimer != nullptr; }

    void InstallView(SE_View* view) override;
    void EnableScroller(bool on) override;
    bool GetGraphicContext(PL_DeviceContext& ctx) override;
    void ReleaseGraphicContext(PL_DeviceContext& ctx) override;
    bool GetCursorPosition(UT_Point& point) override;
    void SetVisible(bool on) override;
    void SetActive(bool on) override;
    void SetEnable(bool on) override;
    void ChangeCursor(RM_CursorManager::Cursor cursor) override;
    void Refresh() override;
    void RefreshRect(UT_Rect const& rect) override;
    void NotifySubChange(SE_View* sub) override;
    void StopPulse(SE_View* view) override;
    void StartPulse(SE_View* view) override;

public slots:
    void OnHScroll(int value);
    void Pulse();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void EndClick(QPoint const& at);
    // True for the press that a double click follows; remembers the press otherwise.
    bool OpensDoubleClick(QMouseEvent const* event);

    SE_View* m_installed = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    SE_SoundLevelEditorDlg* m_dialog = nullptr;
    std::set<SE_View*> m_pulseSet;
    QTimer* m_pulseTimer = nullptr;
    // Where the last mouse event was, so that views follow synthetic events too.
    QPoint m_lastMouse;
    quint64 m_lastPressTime = 0;
    QPoint m_lastPressAt;
    Qt::MouseButton m_lastPressButton = Qt::NoButton;
};
