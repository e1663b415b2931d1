#pragma once

#include "foundation/strings/UT_String.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QMainWindow;
class QValidator;
class QWidget;

// Where one window of a layout stands: a place and size in percent of the reference area (the screen's available
// area for a top-level window, the workspace for a window inside it; the height is the frame's, title bar
// included), its visibility (UI_WindowState::Visibility_t) and the sizes handed in order to the panes of its
// splitters, -1 leaving a pane open.
struct QDS_WindowInfo
{
    UT_String name;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t visibility = 0;
    std::array<int32_t, 4> splitterSizes{};
};

// A named arrangement of the application's twelve windows, always in the order of QDS_WindowLayouts::Entry.
struct QDS_PresetLayout
{
    UT_String name;
    std::array<QDS_WindowInfo, 12> windows;
};

// The window layouts: the three predefined ones the application builds at start-up, and the three user slots kept
// in the preferences under "User Position1/" to "User Position3/".
namespace QDS_WindowLayouts {

using LayoutMap = std::map<UT_String, QDS_PresetLayout>;

// The windows of a layout, in their fixed order.
enum Entry : std::size_t
{
    kDrawingEditor = 0,
    kCameraEditor,
    kTopEditor,
    kSideEditor,
    kExposureSheet,
    kTemplateBrowser,
    kPropertyBar,
    kSceneList,
    kFunctionEditor,
    kTimeline,
    kDrawingBar,
    kSceneOperationBar,
    kEntryCount
};

inline constexpr char s_default[] = "default";
inline constexpr char s_drawing[] = "drawing";
inline constexpr char s_scenePlanning[] = "sceneplanning";
inline constexpr int s_userSlotCount = 3;
// The entry of a user slot's name, in the section of the slot's prefix (spelled as earlier releases stored it).
inline constexpr char s_layoutNameEntry[] = "layountName";
// The dock layout of the main window, in the section of the slot's prefix followed by this.
inline constexpr char s_toolbarSection[] = "Toolbar/";
inline constexpr char s_dockLayoutEntry[] = "location";
// What the restore item reads when a slot was never saved; the name dialog can never produce it.
inline constexpr char s_noLayoutName[] = "/Name not found/";

// A least size in percent of the reference area; 0 asks nothing.
struct PercentSize
{
    int width = 0;
    int height = 0;
};
using MinimumSizes = std::array<PercentSize, kEntryCount>;

// Where the main window stands in the layout: the box around its shown editor windows (the drawing editor's place
// when it shows none), whose workspace they fill.
QDS_WindowInfo MainWindowPlace(QDS_PresetLayout const& layout);
// The layout with every shown window at least as large as its least size: a window grows towards the side where the
// area has room and the windows beside it give way, as far as they touch it. The editor windows give way together,
// as the main window that holds them.
QDS_PresetLayout FittedToMinimumSizes(QDS_PresetLayout layout, MinimumSizes const& minimum);

// Stores "default", "drawing" and "sceneplanning" in the map, over any entry of the same name.
void AddPredefinedLayouts(LayoutMap& layouts);
// The layout of the name, or "default" when no layout has that name.
QDS_PresetLayout const& LayoutOrDefault(LayoutMap const& layouts, UT_String const& name);

// Whether a loader called with the name takes a layout's values without reading the preferences: the name is not
// empty and does not end with "/". Otherwise the name is a prefix of the stored sections (empty for the panels'
// own places).
bool IsPresetName(UT_String const& name);
// The name with a final "/" added when missing. Throws std::out_of_range for an empty prefix.
UT_String NormalizedPrefix(UT_String const& prefix);
// "User Position1/" for slot 1, and so on.
UT_String UserPrefix(int slot);
// The slot's localised default name.
UT_String DefaultUserLayoutName(int slot);
// The slot's stored name, or the fallback when it was never saved.
UT_String StoredUserLayoutName(int slot, UT_String const& fallback);

// Accepts letters, digits, underscores, blanks and hyphens, at least one.
std::unique_ptr<QValidator> MakeLayoutNameValidator();
// Asks for the name of user slot `slot`, starting from its stored name; an empty answer gives the slot's default
// name. False, with the name unchanged, when the user cancelled.
bool AskUserLayoutName(QWidget* parent, int slot, UT_String& name);

// The main window's dock layout as bytes for the preferences, and back. Restoring answers false, and changes
// nothing, when the bytes are empty or not a dock layout.
std::string SaveDockLayout(QMainWindow const& mainWindow);
bool RestoreDockLayout(QMainWindow& mainWindow, std::string const& bytes);

} // namespace QDS_WindowLayouts
