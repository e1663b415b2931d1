#pragma once

#include <QPointer>

class QWidget;

// A transparent window laid exactly over a canvas widget, on which tools draw the feedback that changes at every
// mouse move (rubber bands, the brush circle, the text caret) without redrawing the canvas. It is a child widget of
// the canvas widget, so it follows the canvas's moves and stacking, and it lets every mouse event through to the
// canvas. Deleting the overlay window closes it.
class DT_OverlayWindow
{
public:
    explicit DT_OverlayWindow(QWidget* widget);
    ~DT_OverlayWindow();
    DT_OverlayWindow(DT_OverlayWindow const&) = delete;
    DT_OverlayWindow& operator=(DT_OverlayWindow const&) = delete;

    // Makes the overlay over the whole canvas widget and shows it; nothing without a canvas widget.
    void CreateOverlayWindow();
    // A new overlay replaces the old one when there is none or its size no longer matches the canvas widget's.
    void RecreateOverlayWindow();
    void DestroyOverlayWindow();

    // Whether shapes go to an overlay of their own rather than into the canvas; always so on this platform.
    bool UseQuartzExtreme() const { return true; }

    QWidget* GetCanvasWidget() const { return m_widget; }
    // The overlay itself, or null when there is none (or the canvas widget took it with it).
    QWidget* GetOverlay() const { return m_overlay; }

private:
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_overlay;
};
