#pragma once

#include "foundation/shared/UT_Hook.h"
#include "foundation/strings/UT_String.h"

#include <QList>
#include <QPoint>
#include <QRect>

#include <vector>

class QSplitter;
class QWidget;

// Where the screens are, as the window state sees them. The default asks Qt for the primary screen's available area
// and for the screen at a point; tests install a layout of their own, since the offscreen platform's screens are
// fixed.
class UI_ScreenLayout
{
public:
    virtual ~UI_ScreenLayout() = default;
    // The primary screen's area less the system's bars and docks.
    virtual QRect PrimaryAvailableGeometry() const = 0;
    // Whether the global point lies on some screen.
    virtual bool IsOnScreen(QPoint const& point) const = 0;
    // The available area of the screen at the global point; the primary screen's where no screen is.
    virtual QRect AvailableGeometryAt(QPoint const& point) const
    {
        (void)point;
        return PrimaryAvailableGeometry();
    }
};

// What a window's layout percentages mean: the rectangle they take, in the coordinates the window's frame is placed
// in. The default takes a top-level window's percentages of the primary screen's available area and any other's of
// its parent's size; the application installs its own reference area so that its windows tile one area together.
class UI_ReferenceArea
{
public:
    virtual ~UI_ReferenceArea() = default;
    virtual QRect Place(QWidget const* frame, int leftPercent, int topPercent, int widthPercent,
                        int heightPercent) const;

    // The percentages of the area, each product divided by 100 and truncated.
    static QRect Of(QRect const& area, int leftPercent, int topPercent, int widthPercent, int heightPercent);
};

// Remembers the place, size, visibility and splitter sizes of the application's windows in the user preferences,
// one section per window (the callers name the sections):
//
//   "AreaLeft", "AreaTop", "AreaWidth", "AreaHeight"  the frame, title bar included, in screen coordinates for a
//                                                     top-level window and in its parent's for any other
//   "State"                                           0 hidden, 1 minimised, 2 normal, 3 maximised
//   "Splitter" + k x "i" + m x "j"                    the m-th size of the k-th splitter of the window
//
// A window inside a multiple-document area is kept through the sub-window that frames it. Restoring never puts a
// window off every screen, or outside its parent: such places fall back to the caller's defaults. The operations
// with a `useDefaults` flag apply the defaults without reading the preferences (the window layouts do so). Every
// call reads or writes the preferences at once. User interface thread only.
class UI_WindowState
{
public:
    enum Visibility_t : int
    {
        eHidden = 0,
        eMinimized = 1,
        eNormal = 2,
        eMaximized = 3,
    };

    static UI_WindowState* Get();

    static UT_Hook<UI_ScreenLayout*>& ScreenLayoutHook();
    static UT_Hook<UI_ReferenceArea const*>& ReferenceAreaHook();

    // Geometry, then visibility, then the widget's own RestoreState(bool) slot with the flag, when it has one (even
    // for an empty section).
    void LoadState(UT_String const& section, QWidget* widget, int leftPercent, int topPercent, int widthPercent,
                   int heightPercent, Visibility_t visibility, bool useDefaults);
    // The defaults are percentages of the reference area (ReferenceAreaHook).
    void LoadGeometry(UT_String const& section, QWidget* widget, int leftPercent, int topPercent, int widthPercent,
                      int heightPercent, bool useDefaults);
    void LoadVisibility(UT_String const& section, QWidget* widget, Visibility_t visibility, bool useDefaults);
    // Performs the widget's SaveState() slot first when it has one. A maximised window is put back to its normal
    // size, whose geometry is stored, and stays so.
    void SaveState(UT_String const& section, QWidget* widget);

    // Moves a stored place and size that would leave the frame unreachable back to the defaults: first the place,
    // keeping the size when it still fits from there, then the size, then both.
    void EnsureWidgetIsVisible(QWidget const* frame, int& x, int& y, int& width, int& height, int defaultX,
                               int defaultY, int defaultWidth, int defaultHeight) const;

    // A widget framed by a sub-window of a multiple-document area.
    static bool IsMDIWindow(QWidget const* widget);

    // `defaults` holds `count` sizes, one per pane of every splitter of the widget, splitters in the order of a
    // depth-first search of its children. A pane past the end of the defaults keeps its current size unless one is
    // stored. When a splitter's last value is -1, its first -1 becomes the splitter's whole length.
    void LoadSplitterSizes(UT_String const& section, QWidget* widget, int const* defaults, int count, bool useDefaults);
    void SaveSplitterSizes(UT_String const& section, QWidget* widget);

    // The values LoadSplitterSizes hands to each splitter, in the same order as the splitters are found.
    std::vector<QList<int>> SplitterSizesToLoad(UT_String const& section, QWidget* widget, int const* defaults,
                                                int count, bool useDefaults) const;
    // Every splitter below the widget, each before its own descendants.
    static std::vector<QSplitter*> FindSplitters(QWidget* widget);

private:
    UI_WindowState() = default;
};
