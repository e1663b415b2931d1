#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class CGraphicOps;
class UT_Point;

// A transparent window laid exactly over a canvas widget, on which tools draw the feedback that changes at every
// mouse move (rubber bands, the lasso, the brush circle, the text caret) without redrawing the canvas. It is a child
// widget of the canvas widget, so it follows the canvas's moves and stacking, and it lets every mouse event through
// to the canvas. The overlay keeps the shapes drawn on it and paints them; erasing an area drops the shapes lying
// inside it and repaints only that area. Deleting the overlay window closes it.
//
// Coordinates are device pixels of the canvas widget, origin top left. The drawing context argument of the shape
// operations is the canvas's; the overlay draws on its own widget and does not use it. The flush flags ask for the
// change to show at once: the overlay repaints the changed area at the next paint either way, which Qt brings
// together into one, so they change nothing here.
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

    // A filled and outlined rectangle with the corners given in any order, and its erasing (the normalised rectangle
    // grown by 1 pixel on every side).
    void DrawSelectRect(CGraphicOps const& ops, int x1, int y1, int x2, int y2, bool flush);
    void EraseSelectRect(CGraphicOps const& ops, int x1, int y1, int x2, int y2, bool flush);
    // The newest `count` segments of a lasso through the points (all of them when there are fewer); nothing for
    // fewer than two points or no segment. A lasso has no erase of its own.
    void DrawLassoPath(CGraphicOps const& ops, std::vector<UT_Point> const& points, int count, bool flush);
    // A circle outline, and its erasing (its square grown by 2 pixels on every side).
    void DrawCircle(CGraphicOps const& ops, UT_Point const& centre, int radius, bool flush);
    void EraseCircle(CGraphicOps const& ops, UT_Point const& centre, int radius, bool flush);
    // The text caret, a black line of width 1; erasing it clears the whole overlay. Both first fit the overlay to
    // the canvas widget's size again.
    void DrawTextCursor(CGraphicOps const& ops, UT_Point const& from, UT_Point const& to);
    void EraseTextCursor(CGraphicOps const& ops, UT_Point const& from, UT_Point const& to);

    QWidget* GetCanvasWidget() const { return m_widget; }
    // The overlay itself, or null when there is none (or the canvas widget took it with it).
    QWidget* GetOverlay() const { return m_overlay; }

private:
    class Surface;
    Surface* GetSurface() const;

    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_overlay;
};
