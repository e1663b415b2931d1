/*
 * Holds the predefined window layouts as tables of percentages, widens them to what the real
 * panels need, and carries out the commands that apply, save and restore layouts. MakeLayout turns
 * a table into a layout, and FittedToMinimumSizes returns a copy in which windows that were too
 * small have grown and pushed their neighbours aside. The application keeps the plain layouts in
 * m_layouts and the fitted ones in m_fittedLayouts, which must be rebuilt before windows are
 * placed from them. User slots live in the preferences under a section prefix ending in a slash,
 * and the Load and Save calls for each window take either that prefix or a layout name.
 */
#include "app/shell/QDS_WindowLayouts.h"
#include "app/shell/QDS_Text.h"

#include "app/shell/QDSApplication.h"
#include "app/shell/QDSMainWindow.h"
#include "app/shell/QDS_LayoutArea.h"
#include "app/shell/QDS_PanelCreators.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/dialogs/GUT_ModalDialogs.h"
#include "uikit/windows/UI_WindowState.h"

#include <QByteArray>
#include <QMainWindow>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace QDS_WindowLayouts {

namespace {

// The numbers of one window of a predefined layout.
struct Row
{
    // Position and size are percentages of the layout area; a visibility of 0 means hidden.
    int32_t x, y, width, height, visibility;
    std::array<int32_t, 4> splitterSizes;
};

// The numbers of the ten windows that place themselves by a layout; the two floating bars keep their own places.
using Rows = std::array<Row, kDrawingBar>;

// Names and rows are matched by index alone, so the order here must stay that of the rows in the
// tables below.
constexpr std::array<char const*, kEntryCount> kEntryNames{"",
                                                           "",
                                                           "",
                                                           "",
                                                           "Exposure Sheet",
                                                           "Template Browser",
                                                           "Property Bar",
                                                           "Scene List",
                                                           "Function Editor",
                                                           "TimeLine",
                                                           "Drawing Bar",
                                                           "Scene operation"};

// The shown windows leave 1 % between them: the first editor spans 1 to 61 across and the next
// column starts at 62; it ends at 65 down and the time line starts at 66.
constexpr Rows kDefaultRows{{
    {1, 1, 60, 64, 2, {}},
    {6, 6, 60, 64, 0, {}},
    {11, 11, 60, 64, 0, {}},
    {16, 16, 60, 64, 0, {}},
    {62, 41, 37, 58, 2, {-1, 114, -1, 110}},
    {1, 70, 60, 28, 0, {150, -1, 200, -1}},
    {62, 1, 21, 34, 2, {}},
    {84, 1, 15, 34, 0, {}},
    {29, 19, 49, 63, 0, {}},
    {1, 66, 60, 33, 2, {250, -1, -1, 0}},
}};

constexpr Rows kDrawingRows{{
    {1, 1, 60, 68, 2, {}},
    {6, 6, 60, 68, 0, {}},
    {11, 11, 60, 68, 0, {}},
    {16, 16, 60, 68, 0, {}},
    {62, 36, 37, 62, 2, {-1, 114, -1, 110}},
    {1, 70, 60, 28, 2, {150, -1, 200, -1}},
    {62, 1, 21, 34, 2, {}},
    {84, 1, 15, 34, 2, {}},
    {29, 19, 49, 63, 0, {}},
    {1, 66, 78, 32, 0, {400, -1, -1, 0}},
}};

// Here the first editor is hidden and the other three are shown, the second at the left and the
// remaining two stacked in the column that starts at 58.
constexpr Rows kScenePlanningRows{{
    {6, 6, 56, 64, 0, {}},
    {1, 1, 56, 64, 2, {}},
    {58, 32, 21, 33, 2, {}},
    {58, 1, 21, 30, 2, {}},
    {62, 41, 37, 58, 0, {-1, 114, -1, 110}},
    {1, 70, 60, 28, 0, {150, -1, 200, -1}},
    {80, 1, 19, 35, 2, {}},
    {80, 64, 19, 34, 2, {}},
    {29, 19, 49, 63, 0, {}},
    {1, 66, 60, 33, 2, {400, -1, -1, 0}},
}};

QDS_PresetLayout MakeLayout(char const* name, Rows const& rows)
{
    QDS_PresetLayout layout;
    layout.name = UT_String(name);
    for (std::size_t entry = 0; entry < kEntryCount; ++entry)
        layout.windows[entry].name = UT_String(kEntryNames[entry]);
    // There are fewer rows than entries: the floating bars get a name above but no numbers here.
    for (std::size_t entry = 0; entry < rows.size(); ++entry) {
        Row const& row = rows[entry];
        QDS_WindowInfo& window = layout.windows[entry];
        window.x = row.x;
        window.y = row.y;
        window.width = row.width;
        window.height = row.height;
        window.visibility = row.visibility;
        window.splitterSizes = row.splitterSizes;
    }
    return layout;
}

constexpr int kAreaStart = 1; // the layouts keep 1 % from the area's edges and between windows
constexpr int kAreaEnd = 99;
constexpr int kGap = 1;

bool IsShown(QDS_WindowInfo const& window)
{
    return window.visibility != 0;
}

// One window of a layout as it makes room, in percent; `entry` is kEntryCount for the main window.
struct Tile
{
    std::size_t entry;
    int x, y, width, height;
    PercentSize minimum;
};

// The span [from, from + length) of a tile along one axis.
struct Axis
{
    // Pointers to members let the same pushing code serve both directions. The cross members give
    // the span at right angles, which decides whether two tiles lie side by side at all.
    int Tile::*from;
    int Tile::*length;
    int PercentSize::*minimum;
    int Tile::*crossFrom;
    int Tile::*crossLength;
};

constexpr Axis kHorizontal{&Tile::x, &Tile::width, &PercentSize::width, &Tile::y, &Tile::height};
constexpr Axis kVertical{&Tile::y, &Tile::height, &PercentSize::height, &Tile::x, &Tile::width};

bool Overlap(int from, int length, int otherFrom, int otherLength)
{
    // The spans are half open, so tiles that merely touch do not overlap: 1 with length 60 ends at
    // 61 and leaves a tile starting at 61 alone.
    return from < otherFrom + otherLength && otherFrom < from + length;
}

// The tiles beside the tile on the axis, after it (or before it), as they stand now.
std::vector<std::size_t> Neighbours(std::vector<Tile> const& tiles, std::size_t which, Axis const& axis, bool after)
{
    Tile const& tile = tiles[which];
    std::vector<std::size_t> found;
    for (std::size_t other = 0; other < tiles.size(); ++other) {
        Tile const& o = tiles[other];
        if (other == which ||
            !Overlap(tile.*axis.crossFrom, tile.*axis.crossLength, o.*axis.crossFrom, o.*axis.crossLength))
            continue;
        // A tile that overlaps this one along the axis too is neither after nor before, and so is
        // not pushed. For a tile from 1 to 61, one starting at 62 is after it, while one starting
        // at 40 is left out.
        bool const isAfter = o.*axis.from >= tile.*axis.from + tile.*axis.length;
        bool const isBefore = o.*axis.from + o.*axis.length <= tile.*axis.from;
        if (after ? isAfter : isBefore)
            found.push_back(other);
    }
    return found;
}

// Moves the tile's start to `start` at least; it keeps its end while it keeps its least length, else it moves on
// whole and pushes the tiles after it, as far as the area's end.
void PushStart(std::vector<Tile>& tiles, std::size_t which, int start, Axis const& axis)
{
    Tile& tile = tiles[which];
    // A tile that already starts far enough along ends the chain of pushes here.
    if (tile.*axis.from >= start)
        return;
    // The neighbours have to be collected before the tile changes: once it has moved over them
    // they would no longer count as lying after it.
    std::vector<std::size_t> const after = Neighbours(tiles, which, axis, true);
    // A tile from 58 to 79 with a least length of 21, pushed to 63, cannot keep its end: it
    // becomes 63 to 84, and the tiles after it must start at 85. With a least length of 10 it
    // would shrink to 63 to 79 instead.
    int end = std::max(tile.*axis.from + tile.*axis.length, start + tile.minimum.*axis.minimum);
    // The area's end wins over the least length, but at least 1 % of length always remains.
    end = std::max(std::min(end, kAreaEnd), start + 1);
    tile.*axis.from = start;
    tile.*axis.length = end - start;
    for (std::size_t next : after)
        PushStart(tiles, next, end + kGap, axis);
}

// The same towards the area's start: the tile's end moves back to `end` at most.
void PushEnd(std::vector<Tile>& tiles, std::size_t which, int end, Axis const& axis)
{
    Tile& tile = tiles[which];
    if (tile.*axis.from + tile.*axis.length <= end)
        return;
    // Collected before the tile changes, for the same reason as in PushStart.
    std::vector<std::size_t> const before = Neighbours(tiles, which, axis, false);
    // A tile from 30 to 61 with a least length of 40, pushed back to end at 55, starts at 15; with
    // a least length of 20 it keeps its start at 30 and shrinks.
    int start = std::min<int>(tile.*axis.from, end - tile.minimum.*axis.minimum);
    // The start stops at the area's start, even if the tile then falls short of its least length,
    // and stays at least 1 % before the end.
    start = std::min(std::max(start, kAreaStart), end - 1);
    tile.*axis.from = start;
    tile.*axis.length = end - start;
    for (std::size_t previous : before)
        PushEnd(tiles, previous, start - kGap, axis);
}

// Grows the tile to its least length along the axis, towards the end of the area where it fits, else towards its
// start, and pushes the tiles beside it on that side.
void GrowAlong(std::vector<Tile>& tiles, std::size_t which, Axis const& axis)
{
    Tile& tile = tiles[which];
    // A minimum larger than the usable area is cut to 98 %, the most that fits between the two
    // edges.
    int const needed = std::min(tile.minimum.*axis.minimum, kAreaEnd - kAreaStart);
    if (tile.*axis.length >= needed)
        return;
    // Both lists are taken from the positions before growth, because the grown tile may cover its
    // neighbours.
    std::vector<std::size_t> const after = Neighbours(tiles, which, axis, true);
    std::vector<std::size_t> const before = Neighbours(tiles, which, axis, false);
    // A tile at 62 that needs 50 would end at 112, so it moves back to 49 and ends at 99; the
    // tiles before it must then end at 48.
    if (tile.*axis.from + needed > kAreaEnd)
        tile.*axis.from = std::max(kAreaStart, kAreaEnd - needed);
    tile.*axis.length = needed;
    int const start = tile.*axis.from;
    int const end = start + needed;
    for (std::size_t next : after)
        PushStart(tiles, next, end + kGap, axis);
    // Where the tile kept its start and the 1 % gap was there, these calls return at once.
    for (std::size_t previous : before)
        PushEnd(tiles, previous, start - kGap, axis);
}

// The editor's span moved from the old box to the new, both edges scaled.
void Rescale(int32_t& from, int32_t& length, int oldFrom, int oldLength, int newFrom, int newLength)
{
    // A box without extent gives no scale and would divide by zero; the span then stays as it was.
    if (oldLength <= 0)
        return;
    // Scaling the edges rather than the length keeps neighbouring editors from drifting into each
    // other through rounding. When a box at 1 shrinks from 78 to 70, an editor from 1 to 57
    // becomes 1 to 51 and its neighbour from 58 to 79 becomes 52 to 71. Both edges are worked out
    // before `from` is overwritten.
    int const start = newFrom + (from - oldFrom) * newLength / oldLength;
    int const end = newFrom + (from + length - oldFrom) * newLength / oldLength;
    from = start;
    length = std::max(1, end - start);
}

} // namespace

// Finds the box around all shown editors, since the main window takes their place as a whole. In
// the scene-planning table the shown editors reach from 1 to 79 across and from 1 to 65 down,
// which gives position 1, 1 and size 78 by 64.
QDS_WindowInfo MainWindowPlace(QDS_PresetLayout const& layout)
{
    // The limits start inside out, so that with no editor shown the test below fails and the
    // drawing editor's own numbers are used.
    int left = 100, top = 100, right = 0, bottom = 0;
    for (std::size_t editor = kDrawingEditor; editor <= kSideEditor; ++editor) {
        QDS_WindowInfo const& window = layout.windows[editor];
        if (!IsShown(window))
            continue;
        left = std::min<int>(left, window.x);
        top = std::min<int>(top, window.y);
        right = std::max<int>(right, window.x + window.width);
        bottom = std::max<int>(bottom, window.y + window.height);
    }
    QDS_WindowInfo place = layout.windows[kDrawingEditor];
    if (right > left && bottom > top) {
        place.x = left;
        place.y = top;
        place.width = right - left;
        place.height = bottom - top;
    }
    // Set in every case, as the numbers may have been copied from a drawing editor that is hidden.
    place.visibility = 2;
    return place;
}

// Works on its own copy of the layout, so the caller's stays unfitted. Hidden panels and the
// floating bars take no part and keep their numbers.
QDS_PresetLayout FittedToMinimumSizes(QDS_PresetLayout layout, MinimumSizes const& minimum)
{
    QDS_WindowInfo const box = MainWindowPlace(layout);
    // The editors enter as one tile, the main window, with no minimum from the caller. The old box
    // is kept beside it because the editors are scaled from it at the end.
    std::vector<Tile> tiles{{kEntryCount, box.x, box.y, box.width, box.height, {}}};
    for (std::size_t entry = kExposureSheet; entry <= kTimeline; ++entry) {
        QDS_WindowInfo const& w = layout.windows[entry];
        if (IsShown(w))
            tiles.push_back({entry, w.x, w.y, w.width, w.height, minimum[entry]});
    }
    // A few rounds: a window that gave way may itself grow back and push on further.
    for (int round = 0; round < 3; ++round) {
        for (std::size_t which = 0; which < tiles.size(); ++which) {
            GrowAlong(tiles, which, kHorizontal);
            GrowAlong(tiles, which, kVertical);
        }
    }
    for (Tile const& tile : tiles) {
        if (tile.entry == kEntryCount) {
            // Hidden editors are scaled along with the shown ones, so all four keep their places
            // relative to each other.
            for (std::size_t editor = kDrawingEditor; editor <= kSideEditor; ++editor) {
                QDS_WindowInfo& e = layout.windows[editor];
                Rescale(e.x, e.width, box.x, box.width, tile.x, tile.width);
                Rescale(e.y, e.height, box.y, box.height, tile.y, tile.height);
            }
            continue;
        }
        QDS_WindowInfo& w = layout.windows[tile.entry];
        w.x = tile.x;
        w.y = tile.y;
        w.width = tile.width;
        w.height = tile.height;
    }
    return layout;
}

void AddPredefinedLayouts(LayoutMap& layouts)
{
    layouts[UT_String(s_default)] = MakeLayout(s_default, kDefaultRows);
    layouts[UT_String(s_drawing)] = MakeLayout(s_drawing, kDrawingRows);
    layouts[UT_String(s_scenePlanning)] = MakeLayout(s_scenePlanning, kScenePlanningRows);
}

// The result refers into the map and is valid only while that entry stays there. A name the map
// does not know, a user slot's prefix for instance, gets the default layout; a map without even
// that one throws.
QDS_PresetLayout const& LayoutOrDefault(LayoutMap const& layouts, UT_String const& name)
{
    auto found = layouts.find(name);
    if (found == layouts.end())
        found = layouts.find(UT_String(s_default));
    if (found == layouts.end())
        throw std::logic_error("the window layouts are not built");
    return found->second;
}

bool IsPresetName(UT_String const& name)
{
    // The closing slash is what tells a user slot's section from the name of a predefined layout.
    return !name.empty() && name.back() != u'/';
}

UT_String NormalizedPrefix(UT_String const& prefix)
{
    // An empty prefix has no last character to look at, so it ends in an exception before back()
    // is called.
    if (prefix.empty())
        throw std::out_of_range("UT_String::substr pos out of range");
    return prefix.back() == u'/' ? prefix : prefix + UT_String("/");
}

UT_String UserPrefix(int slot)
{
    return UT_String(QStringLiteral("User Position%1/").arg(slot));
}

UT_String DefaultUserLayoutName(int slot)
{
    // Slot 2 looks up the key IDS_APP_USER_LAYOUT_2.
    return QDS_Text(QStringLiteral("IDS_APP_USER_LAYOUT_%1").arg(slot).toLatin1().constData());
}

// The caller picks the fallback, and so decides how an unused slot appears: the save command
// passes the slot's default name, the restore command a marker it can recognise.
UT_String StoredUserLayoutName(int slot, UT_String const& fallback)
{
    return PR_Preferences::GetInstance()->LoadUserPref(UserPrefix(slot), UT_String(s_layoutNameEntry), fallback);
}

std::unique_ptr<QValidator> MakeLayoutNameValidator()
{
    // Plain words only: the name shows in menu texts.
    return std::make_unique<QRegularExpressionValidator>(QRegularExpression(QStringLiteral("[A-Za-z0-9_ -]+")));
}

bool AskUserLayoutName(QWidget* parent, int slot, UT_String& name)
{
    UT_String const defaultName = DefaultUserLayoutName(slot);
    UT_String answer = StoredUserLayoutName(slot, defaultName);
    std::unique_ptr<QValidator> const validator = MakeLayoutNameValidator();
    // On cancel the caller's name is left untouched; an answer left empty counts as the default
    // name.
    if (!GUT_ModalDialogs::AskForOneString(parent, QDS_Text("IDS_APP_LAYOUT_NAME"),
                                           QDS_Text("IDS_APP_ENTER_LAYOUT_NAME"), answer, validator.get()))
        return false;
    name = answer.empty() ? defaultName : answer;
    return true;
}

std::string SaveDockLayout(QMainWindow const& mainWindow)
{
    QByteArray const state = mainWindow.saveState();
    // The state is binary and may contain zero bytes, so its size is passed along instead of
    // relying on a terminator.
    return std::string(state.constData(), static_cast<std::size_t>(state.size()));
}

bool RestoreDockLayout(QMainWindow& mainWindow, std::string const& bytes)
{
    // An empty string means that no dock layout was stored. Qt returns false as well for bytes it
    // cannot read, so the caller needs just one test for both cases.
    if (bytes.empty())
        return false;
    return mainWindow.restoreState(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

} // namespace QDS_WindowLayouts

// --- the application's layout commands ---

void QDSApplication::BuildPredefinedLayouts()
{
    QDS_WindowLayouts::AddPredefinedLayouts(m_layouts);
}

QDSApplication::PresetLayout const& QDSApplication::GetPresetLayout(UT_String const& name) const
{
    return QDS_WindowLayouts::LayoutOrDefault(m_layouts, name);
}

QDSApplication::PresetLayout const& QDSApplication::FittedLayout(UT_String const& name) const
{
    // Until FitLayoutsToWindows has run there are no fitted layouts, and the plain ones serve
    // instead.
    return QDS_WindowLayouts::LayoutOrDefault(m_fittedLayouts.empty() ? m_layouts : m_fittedLayouts, name);
}

void QDSApplication::FitLayoutsToWindows()
{
    if (!m_layoutArea)
        return;
    using QDS_WindowLayouts::Entry;
    QDS_WindowLayouts::MinimumSizes minimum{};
    std::pair<Entry, QWidget*> const panels[] = {
        {Entry::kExposureSheet, GetPanel(UT_String(QDS_PanelCreators::s_exposureSheet))},
        {Entry::kTemplateBrowser, GetTemplateBrowser()},
        {Entry::kPropertyBar, GetPanel(UT_String(QDS_PanelCreators::s_propertyBar))},
        {Entry::kSceneList, GetPanel(UT_String(QDS_PanelCreators::s_sceneList))},
        {Entry::kFunctionEditor, GetPanel(UT_String(QDS_PanelCreators::s_functionEditor))},
        {Entry::kTimeline, GetPanel(UT_String(QDS_PanelCreators::s_timeline))},
    };
    for (auto const& [entry, panel] : panels) {
        // Only a panel that is a window of its own counts; one that is absent or embedded keeps
        // the initial minimum.
        if (panel && panel->isWindow())
            minimum[entry] = m_layoutArea->MinimumPercent(panel);
    }
    // The fitted layouts are made anew from the plain ones each time, so growth from an earlier
    // fit does not add up. References obtained from FittedLayout become invalid here.
    m_fittedLayouts.clear();
    for (auto const& [name, layout] : m_layouts)
        m_fittedLayouts[name] = QDS_WindowLayouts::FittedToMinimumSizes(layout, minimum);
}

void QDSApplication::PlaceMainWindow(UT_String const& layout, bool preset)
{
    // Before the layouts are built (the main window comes first), the table's own "default".
    QDS_WindowLayouts::LayoutMap table;
    if (m_layouts.empty())
        QDS_WindowLayouts::AddPredefinedLayouts(table);
    // The box is a copy, so it does not depend on the temporary table or on a later refit.
    QDS_WindowInfo const box = QDS_WindowLayouts::MainWindowPlace(
        m_layouts.empty() ? QDS_WindowLayouts::LayoutOrDefault(table, layout) : FittedLayout(layout));
    if (m_layoutArea)
        m_layoutArea->SetMainWindowBox(box);
    if (m_mainWindow)
        UI_WindowState::Get()->LoadState(UT_String(s_mainWindowSection), m_mainWindow, box.x, box.y, box.width,
                                         box.height, UI_WindowState::eNormal, preset);
}

void QDSApplication::ApplyPredefinedLayout(char const* name)
{
    if (!m_workingDoc)
        return;
    UT_String const layout(name);
    // Fitting has to come first, since PlaceMainWindow reads the fitted layouts to find its box.
    FitLayoutsToWindows();
    PlaceMainWindow(layout, true);
    LoadPropertyBarState(layout);
    LoadSceneListDlgState(layout);
    LoadTemplateBrowserState(layout);
    LoadEditorWindowState(layout);
    LoadDopeSheetState(layout);
    LoadDrawingBarState(layout);
    // Only the default layout also resets the tool bars; the other two leave them where they are.
    if (layout == UT_String(QDS_WindowLayouts::s_default))
        LoadDefaultToolbarPos();
    LoadFunctionEditorState(layout);
    LoadTimelineState(layout);
    LoadSceneOpBarState(layout);
}

void QDSApplication::OnRestoreDefaultWindowPositions()
{
    ApplyPredefinedLayout(QDS_WindowLayouts::s_default);
}

void QDSApplication::OnRestoreDrawingWindowPositions()
{
    ApplyPredefinedLayout(QDS_WindowLayouts::s_drawing);
}

void QDSApplication::OnRestoreScenePlanningWindowPositions()
{
    ApplyPredefinedLayout(QDS_WindowLayouts::s_scenePlanning);
}

void QDSApplication::RestoreUserWindowPositions(UT_String const& prefix)
{
    // The prefix may come with or without its slash; from here on the same section is used for
    // reading as SaveUserWindowPositions used for writing.
    UT_String const section = QDS_WindowLayouts::NormalizedPrefix(prefix);
    std::string const dockLayout = PR_Preferences::GetInstance()->LoadUserBinaryPref(
        section + UT_String(QDS_WindowLayouts::s_toolbarSection), UT_String(QDS_WindowLayouts::s_dockLayoutEntry));
    // A slot saved without a dock layout, or with one that no longer reads, docks the tool bars as at first.
    if (!m_mainWindow || !QDS_WindowLayouts::RestoreDockLayout(*m_mainWindow, dockLayout))
        LoadDefaultToolbarPos();
    FitLayoutsToWindows();
    LoadPropertyBarState(section);
    LoadSceneListDlgState(section);
    LoadTemplateBrowserState(section);
    LoadEditorWindowState(section);
    LoadDopeSheetState(section);
    LoadDrawingBarState(section);
    LoadFunctionEditorState(section);
    LoadTimelineState(section);
    LoadSceneOpBarState(section);
}

void QDSApplication::SaveUserWindowPositions(UT_String const& prefix)
{
    UT_String const section = QDS_WindowLayouts::NormalizedPrefix(prefix);
    // Without a main window there is no dock state to store, and one stored earlier for this slot
    // stays.
    if (m_mainWindow)
        PR_Preferences::GetInstance()->StoreUserBinaryPref(section + UT_String(QDS_WindowLayouts::s_toolbarSection),
                                                           UT_String(QDS_WindowLayouts::s_dockLayoutEntry),
                                                           QDS_WindowLayouts::SaveDockLayout(*m_mainWindow));
    SavePropertyBarState(section);
    SaveSceneListState(section);
    SaveTemplateBrowserState(section);
    SaveEditorWindowState(section);
    SaveDopeSheetState(section);
    SaveDrawingBarState(section);
    SaveFunctionEditorState(section);
    SaveTimelineState(section);
    SaveSceneOpBarState(section);
}

void QDSApplication::RestoreUserSlot(int slot)
{
    UT_String const prefix = QDS_WindowLayouts::UserPrefix(slot);
    // The slash is cut off here and put back by NormalizedPrefix: "User Position2/" goes in as
    // "User Position2".
    RestoreUserWindowPositions(prefix.substr(0, prefix.size() - 1));
}

void QDSApplication::SaveUserSlot(int slot)
{
    UT_String name;
    // The name is asked for before anything is written, so cancelling leaves the slot as it was.
    if (!QDS_WindowLayouts::AskUserLayoutName(m_mainWindow, slot, name))
        return;
    // The stored name is also what marks the slot as used: UpdateRestoreUserSlot offers a slot
    // only when it finds one.
    PR_Preferences::GetInstance()->StoreUserPref(QDS_WindowLayouts::UserPrefix(slot),
                                                 UT_String(QDS_WindowLayouts::s_layoutNameEntry), name);
    SaveUserWindowPositions(QDS_WindowLayouts::UserPrefix(slot));
}

void QDSApplication::UpdateRestoreUserSlot(GUT_CmdUI* cmdUI, int slot) const
{
    if (!m_workingDoc) {
        cmdUI->SetEnabled(false);
        return;
    }
    UT_String const name = QDS_WindowLayouts::StoredUserLayoutName(slot, UT_String(QDS_WindowLayouts::s_noLayoutName));
    // The marker comes back when the slot has no stored name, so there is nothing to restore.
    if (name == UT_String(QDS_WindowLayouts::s_noLayoutName)) {
        cmdUI->SetText(QDS_Text("IDS_APP_NO_LAYOUT_SAVED"));
        cmdUI->SetEnabled(false);
        return;
    }
    cmdUI->SetText(UT_FormatMessage(QDS_Text("IDS_APP_LOAD_LAYOUT"), name));
}

void QDSApplication::UpdateSaveUserSlot(GUT_CmdUI* cmdUI, int slot) const
{
    if (!m_workingDoc) {
        cmdUI->SetEnabled(false);
        return;
    }
    // Unlike the restore command, an unused slot is offered here too, under its default name.
    UT_String const name =
        QDS_WindowLayouts::StoredUserLayoutName(slot, QDS_WindowLayouts::DefaultUserLayoutName(slot));
    cmdUI->SetText(UT_FormatMessage(QDS_Text("IDS_APP_SAVE_LAYOUT"), name));
}

// The command handlers carry no slot number, so each of the three slots has its own set of them,
// which only passes the number on.
void QDSApplication::OnRestoreSavedWindowPositions1()
{
    RestoreUserSlot(1);
}

void QDSApplication::OnRestoreSavedWindowPositions2()
{
    RestoreUserSlot(2);
}

void QDSApplication::OnRestoreSavedWindowPositions3()
{
    RestoreUserSlot(3);
}

void QDSApplication::OnUpdateRestoreSavedWindowPositions1(GUT_CmdUI* cmdUI)
{
    UpdateRestoreUserSlot(cmdUI, 1);
}

void QDSApplication::OnUpdateRestoreSavedWindowPositions2(GUT_CmdUI* cmdUI)
{
    UpdateRestoreUserSlot(cmdUI, 2);
}

void QDSApplication::OnUpdateRestoreSavedWindowPositions3(GUT_CmdUI* cmdUI)
{
    UpdateRestoreUserSlot(cmdUI, 3);
}

void QDSApplication::OnSaveWindowPositions1()
{
    SaveUserSlot(1);
}

void QDSApplication::OnSaveWindowPositions2()
{
    SaveUserSlot(2);
}

void QDSApplication::OnSaveWindowPositions3()
{
    SaveUserSlot(3);
}

void QDSApplication::OnUpdateSaveWindowPositions1(GUT_CmdUI* cmdUI)
{
    UpdateSaveUserSlot(cmdUI, 1);
}

void QDSApplication::OnUpdateSaveWindowPositions2(GUT_CmdUI* cmdUI)
{
    UpdateSaveUserSlot(cmdUI, 2);
}

void QDSApplication::OnUpdateSaveWindowPositions3(GUT_CmdUI* cmdUI)
{
    UpdateSaveUserSlot(cmdUI, 3);
}
