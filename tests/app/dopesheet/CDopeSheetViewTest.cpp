#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/CThumbnailDrawingMgr.h"
#include "app/dopesheet/DS_ButtonBar.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/dopesheet/DS_RefreshThumbSys.h"
#include "app/dopesheet/DS_TableHeaderHack.h"
#include "app/dopesheet/support/DopeSheetGridFixture.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/commands/DC_CellCommand.h"
#include "document/commands/DC_CreateLevelCommand.h"
#include "document/commands/DC_LevelCommand.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/support/ScratchHome.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_ColorUpdateData.h"
#include "graphics/color/CM_GlobalColorEditorObservable.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"
#include "uikit/actions/GUT_Action.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QSplitter>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CDopeSheetViewTestParts {

// Counts the queued calls a window receives: each deferred selection update is one.
class QueuedCallCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        calls += event->type() == QEvent::MetaCall ? 1 : 0;
        return false;
    }
    int calls = 0;
};

class IteratorRecorder : public AS_CellIteratorObserverInterface
{
public:
    void OnUpdateCellIterator(const AS_CellIteratorObserverData& data) override { codes.push_back(data.m_code); }
    std::vector<int> codes;
};

// Hears scene changes after the window, with the grid's column count at each.
class SceneRecorder : public AS_DopeSheetObserverInterface
{
public:
    explicit SceneRecorder(const DS_DopeSheetGrid* grid) : m_grid(grid) {}
    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override
    {
        seen.emplace_back(data.m_kind, m_grid->GetColumnCount());
    }
    std::vector<std::pair<int, int>> seen;

private:
    const DS_DopeSheetGrid* m_grid;
};

constexpr int64_t kInkColor = 91;
constexpr int64_t kOtherColor = 92;

GR_VectorDrawingObj* BoxIn(int64_t color)
{
    namespace support = DrawingTestSupport;
    auto* content = new GR_VectorDrawingObj();
    support::AddStroke(*support::AddLayerOnTop(*content),
                       support::MakeStrokeData(support::MakeRectanglePath(0, 0, 100, 100), support::MakeColor(color)));
    return content;
}

} // namespace CDopeSheetViewTestParts

// The window made by the shell's maker for the "ExposureSheet" panel, over the grid fixture's project, in a
// scratch home (the window keeps two preferences).
class DopeSheetViewTest : public DopeSheetGridFixture
{
protected:
    void SetUp() override
    {
        DopeSheetGridFixture::SetUp();
        OpenView();
    }

    void TearDown() override
    {
        m_view.reset();
        DopeSheetGridFixture::TearDown();
    }

    void OpenView()
    {
        m_view.reset();
        QWidget* made = QDS_PanelCreators::Create(UT_String(QDS_PanelCreators::s_exposureSheet), nullptr);
        ASSERT_NE(made, nullptr);
        m_view.reset(qobject_cast<CDopeSheetView*>(made));
        ASSERT_NE(m_view, nullptr);
        m_view->resize(900, 600);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        QTest::qWait(10);
    }

    CDopeSheetView& View() { return *m_view; }
    DS_DopeSheetViewImpl& Impl() { return *m_view->GetImpl(); }
    DS_DopeSheetGrid& Sheet() { return *Impl().GetGrid(); }
    bool Execute(UT_Command& command)
    {
        return Project().GetUndoRedoManager()->ExecuteCommand(&command, UT_String("test"));
    }
    int VisibleColumns() { return Scene().GetSPCompositionOrder()->GetVisibleSize(AS_COVisIdx::kExposureGroup); }
    // Makes the global position the cell, selected alone; with notify, the window follows.
    void SelectCell(int frame, int column, bool notify = true)
    {
        AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
        cells.SetSelection(AS_COVisIdx::kExposureGroup, frame, column, frame, column);
        cells.SetCurrentPos(frame, AS_COVisIdx(AS_COVisIdx::kExposureGroup, column));
        AS_GlobalCellIteratorObservable.CopySelection(cells);
        if (!notify)
            return;
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
        QTest::qWait(10);
    }
    int GlobalColumn() const
    {
        return AS_DopeSheetCellIterator(AS_GlobalCellIteratorObservable)
            .GetCurrentLevelIdx(AS_COVisIdx::kExposureGroup)
            .GetIndex();
    }

    ScratchHome m_home;
    std::unique_ptr<CDopeSheetView> m_view;
};

// The shell finds the window under its panel name and as the level navigator; it shows the grid with a column per
// shown level, rows for the frames in use and more, and is the named target "DopeSheetView".
TEST_F(DopeSheetViewTest, TheShellsMakerBuildsTheWindowOverTheCurrentScene)
{
    EXPECT_EQ(View().objectName(), QStringLiteral("DopeSheetView"));
    EXPECT_NE(dynamic_cast<CLevelNavigator*>(&View()), nullptr);
    EXPECT_EQ(View().centralWidget(), static_cast<QWidget*>(Impl().GetVerticalSplitter()));
    EXPECT_EQ(Sheet().GetColumnCount(), VisibleColumns());
    EXPECT_GE(Sheet().GetRowCount(), Scene().GetSPCompositionOrder()->CalculateCellRange() + 100);
    EXPECT_TRUE(Impl().IsRegistered());
    EXPECT_TRUE(View().windowTitle().contains(Scene().GetName().ToQString()));
}

// Ten requests in one turn of the event loop make one update, which scrolls because one of them asked.
TEST_F(DopeSheetViewTest, TenRequestsInOneTurnMakeOneUpdateThatScrollsWhenAnyAsked)
{
    SelectCell(Sheet().GetRowCount() - 1, ColumnOf(Ink()), false);
    CDopeSheetViewTestParts::QueuedCallCounter counter;
    View().installEventFilter(&counter);
    for (int request = 0; request < 10; ++request)
        View().UpdateSelection_deferred(request == 6);
    EXPECT_NE(Sheet().currentIndex().row(), Sheet().GetRowCount() - 1) << "nothing happens before the loop turns";
    QTest::qWait(20);
    View().removeEventFilter(&counter);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(Sheet().currentIndex().row(), Sheet().GetRowCount() - 1);
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    Sheet().GetVisibleCellRange(top, left, bottom, right);
    EXPECT_GE(Sheet().GetRowCount() - 1, top);
    EXPECT_LE(Sheet().GetRowCount() - 1, bottom);
}

// Next and previous element select the whole neighbouring column and tell everybody; at the ends they change
// nothing and tell nobody.
TEST_F(DopeSheetViewTest, NextAndPreviousElementStopAtTheEnds)
{
    CDopeSheetViewTestParts::IteratorRecorder heard;
    AS_GlobalCellIteratorObservable.AttachObserver(&heard);
    const int last = VisibleColumns() - 1;
    struct Case
    {
        int from;
        bool next;
        int expected;
        bool told;
    };
    for (const Case c :
         {Case{last, true, last, false}, Case{0, false, 0, false}, Case{1, true, 2, true}, Case{1, false, 0, true}}) {
        SelectCell(3, c.from);
        heard.codes.clear();
        if (c.next)
            View().NextLevel();
        else
            View().PreviousLevel();
        QTest::qWait(10);
        EXPECT_EQ(GlobalColumn(), c.expected) << c.from << c.next;
        EXPECT_EQ(heard.codes, c.told ? std::vector<int>{1} : std::vector<int>{}) << c.from << c.next;
        if (c.told) {
            EXPECT_TRUE(AS_GlobalCellIteratorObservable.IsWholeLevels());
            EXPECT_TRUE(Sheet().selectionModel()->isColumnSelected(c.expected, QModelIndex()));
        }
    }
    AS_GlobalCellIteratorObservable.DetachObserver(&heard);
}

// Choosing the scene that is current tells nobody; another scene becomes current, and the grid shows its columns.
TEST_F(DopeSheetViewTest, TheSceneListSendsNothingForTheCurrentSceneAndFollowsAnother)
{
    auto* other = new CDopeSheetObj();
    other->Initialize(Project().GetNextDopeSheetId(), UT_String("Second"), Project().GetMainPaletteList());
    other->AddDefaultLevelsForNewScene(Project().GetCameraWidth(), Project().GetCameraHeight());
    Project().AddDopeSheet(other, -1);
    CDopeSheetViewTestParts::SceneRecorder heard(&Sheet());
    Project().GetDopeSheetNotifProxy()->AttachObserver(&heard);

    std::unique_ptr<QMenu> menu(View().BuildSceneMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions().at(View().GetCurrentScene())->isChecked());
    View().SetCurrentScene(View().GetCurrentScene());
    View().SetCurrentScene(-1);
    View().SetCurrentScene(5);
    EXPECT_TRUE(heard.seen.empty());

    View().SetCurrentScene(1);
    QTest::qWait(10);
    EXPECT_EQ(Project().GetCurrentDopeSheet(), other);
    ASSERT_EQ(heard.seen.size(), 1u);
    EXPECT_EQ(heard.seen.front().first, AS_DopeSheetUpdateData::kCurrentSceneChanged);
    EXPECT_EQ(Sheet().GetColumnCount(), other->GetSPCompositionOrder()->GetVisibleSize(AS_COVisIdx::kExposureGroup));
    EXPECT_TRUE(View().windowTitle().contains(QStringLiteral("Second")));
    Project().GetDopeSheetNotifProxy()->DetachObserver(&heard);
}

// Levels made, renamed and removed by commands: the columns follow, a renamed level takes its stored width, rows
// grow in steps of 100 for new cells and never shrink.
TEST_F(DopeSheetViewTest, TheGridFollowsCommandsOnLevelsAndCells)
{
    const int before = Sheet().GetColumnCount();
    const auto levelIds = [this] {
        std::vector<DopeSheetLevelId> ids;
        const AS_SPCompositionOrder* order = Scene().GetSPCompositionOrder();
        for (int entry = 0; entry < order->GetSize(); ++entry)
            ids.push_back(order->GetLevelPtr(static_cast<unsigned>(entry))->GetLevelId());
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const std::vector<DopeSheetLevelId> old = levelIds();
    DC_CreateLevelCommand create(&Project(), true, 2, UT_String("Made"), kVectorLevelType,
                                 AS_COVisIdx(AS_COVisIdx::kExposureGroup, 0), 0, Scene().GetId());
    ASSERT_TRUE(Execute(create));
    EXPECT_EQ(Sheet().GetColumnCount(), before + 2);
    EXPECT_EQ(Sheet().GetColumnCount(), VisibleColumns());

    Project().GetTimelineSettings()->SetColumnWidth(Ink(), 150);
    DC_RenameLevelCommand rename(&Project(), true, Ink().GetLevelId(), UT_String("Inked"), Scene().GetId());
    ASSERT_TRUE(Execute(rename));
    EXPECT_EQ(Sheet().columnWidth(ColumnOf(Ink())), 150);

    SelectCell(2, ColumnOf(Ink()));
    const int rows = Sheet().GetRowCount();
    DC_CreateCellsCommand cells(&Project(), true, 300, false, AS_GlobalCellIteratorObservable, DD_DropMode(),
                                Scene().GetId());
    ASSERT_TRUE(Execute(cells));
    const int last = Scene().GetSPCompositionOrder()->CalculateCellRange();
    EXPECT_GT(last, rows);
    EXPECT_EQ(Sheet().GetRowCount(), last + 100);
    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    EXPECT_EQ(Sheet().GetRowCount(), last + 100) << "rows are never taken away";

    std::vector<DopeSheetLevelId> made;
    const std::vector<DopeSheetLevelId> now = levelIds();
    std::set_difference(now.begin(), now.end(), old.begin(), old.end(), std::back_inserter(made));
    ASSERT_EQ(made.size(), 2u);
    DC_RemoveLevelCommand remove(&Project(), true, Scene().GetId(), {made.front()});
    ASSERT_TRUE(Execute(remove));
    EXPECT_EQ(Sheet().GetColumnCount(), before + 1);
}

// Removing levels takes away at once only the columns the removed levels had: a hidden level had none.
TEST_F(DopeSheetViewTest, RemovedHiddenLevelsTakeNoColumnAway)
{
    DC_ShowLevelCommand hide(&Project(), true, {Scan().GetLevelId()}, false, AS_GlobalCellIteratorObservable,
                             Scene().GetId());
    ASSERT_TRUE(Execute(hide));
    const int shown = Sheet().GetColumnCount();
    ASSERT_EQ(shown, VisibleColumns());
    ASSERT_EQ(ColumnOf(Scan()), -1);

    CDopeSheetViewTestParts::SceneRecorder heard(&Sheet());
    Project().GetDopeSheetNotifProxy()->AttachObserver(&heard);
    DC_RemoveLevelCommand remove(&Project(), true, Scene().GetId(), {Scan().GetLevelId(), Ink().GetLevelId()});
    ASSERT_TRUE(Execute(remove));
    Project().GetDopeSheetNotifProxy()->DetachObserver(&heard);

    const auto about = std::find_if(heard.seen.begin(), heard.seen.end(), [](const auto& seen) {
        return seen.first == AS_DopeSheetUpdateData::kLevelsAboutToBeRemoved;
    });
    ASSERT_NE(about, heard.seen.end());
    EXPECT_EQ(about->second, shown - 1);
    EXPECT_EQ(Sheet().GetColumnCount(), shown - 1);
}

// The grid's selection reaches the global iterator clamped to the scene's columns, with the whole-column flag; the
// iterator's selection comes back to the grid without the grid reporting it.
TEST_F(DopeSheetViewTest, TheSelectionGoesBothWaysClamped)
{
    const int last = VisibleColumns() - 1;
    CDopeSheetViewTestParts::IteratorRecorder heard;
    AS_GlobalCellIteratorObservable.AttachObserver(&heard);
    Sheet().SetColumnCount(last + 4);
    Sheet().selectionModel()->setCurrentIndex(Sheet().model()->index(4, last + 2), QItemSelectionModel::NoUpdate);
    Sheet().selectionModel()->select(
        QItemSelection(Sheet().model()->index(2, last - 1), Sheet().model()->index(4, last + 2)),
        QItemSelectionModel::ClearAndSelect);
    const AS_DopeSheetCellIterator fromGrid(AS_GlobalCellIteratorObservable);
    EXPECT_EQ(fromGrid.GetLeftIdx().GetIndex(), last - 1);
    EXPECT_EQ(fromGrid.GetRightIdx().GetIndex(), last);
    EXPECT_EQ(fromGrid.GetTopFrame(), 2);
    EXPECT_EQ(fromGrid.GetBottomFrame(), 4);
    EXPECT_EQ(fromGrid.GetCurrentLevelIdx(AS_COVisIdx::kExposureGroup).GetIndex(), last);
    EXPECT_FALSE(fromGrid.IsWholeLevels());
    ASSERT_FALSE(heard.codes.empty());
    EXPECT_EQ(heard.codes.back(), 1);
    Sheet().SetColumnCount(last + 1);

    Sheet().selectColumn(1);
    EXPECT_TRUE(AS_GlobalCellIteratorObservable.IsWholeLevels());

    Events().Clear();
    GridEventRecorder fromSheet;
    Sheet().AttachObserver(&fromSheet);
    AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    cells.SetSelection(AS_COVisIdx::kExposureGroup, 5, 0, 7, 1);
    cells.SetCurrentPos(6, AS_COVisIdx(AS_COVisIdx::kExposureGroup, 1));
    AS_GlobalCellIteratorObservable.CopySelection(cells);
    Impl().UpdateSelection(false);
    EXPECT_EQ(fromSheet.Count(kWQGSelectionChange), 0);
    EXPECT_EQ(Sheet().selectionModel()->selectedIndexes().size(), 6);
    EXPECT_TRUE(Sheet().selectionModel()->isSelected(Sheet().model()->index(7, 1)));
    EXPECT_EQ(Sheet().currentIndex(), Sheet().model()->index(6, 1));

    AS_GlobalCellIteratorObservable.SetEmptySelection();
    Impl().UpdateSelection(false);
    EXPECT_TRUE(Sheet().selectionModel()->selectedIndexes().isEmpty());
    Sheet().DetachObserver(&fromSheet);
    AS_GlobalCellIteratorObservable.DetachObserver(&heard);
}

// A new user sees neither side widget; each toggle stores its state.
TEST_F(DopeSheetViewTest, TheLayoutTogglesStoreTheirState)
{
    PR_Preferences& preferences = *PR_Preferences::GetInstance();
    for (const char* section : {CDopeSheetView::s_elementListSection, CDopeSheetView::s_lightTableSection}) {
        const bool list = section == CDopeSheetView::s_elementListSection;
        EXPECT_FALSE(list ? Impl().GetShowElementList() : Impl().GetShowLightTable());
        for (const int expected : {1, 0}) {
            if (list)
                View().OnHideQDTListBox();
            else
                View().OnHideStaticLigthTable();
            EXPECT_EQ(preferences.LoadUserPref(UT_String(section), UT_String(""), -1), expected) << section;
        }
    }
}

// The button bar holds the defined actions in order, the stretch, then the two window buttons; an id the
// application does not define leaves its button out.
TEST_F(DopeSheetViewTest, TheButtonBarLeavesOutUndefinedActions)
{
    UseMenus();
    OpenView();
    QStringList names;
    for (QAction* action : Impl().GetButtonBar()->actions()) {
        if (auto* widgetAction = Impl().GetButtonBar()->widgetForAction(action);
            widgetAction && widgetAction->objectName() == QStringLiteral("stretch"))
            names << QStringLiteral("|");
        else
            names << (action->objectName().isEmpty() ? action->text() : action->objectName());
    }
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names.mid(names.size() - 2),
              (QStringList{DS_ButtonBar::s_sceneListAction, DS_ButtonBar::s_contextMenuAction}));
    EXPECT_EQ(names.count(QStringLiteral("|")), 1);
    EXPECT_EQ(Impl().GetButtonBar()->windowTitle(), QStringLiteral("Tool Bar"));
    // The four element commands, the stretch, the three view toggles, then the two.
    EXPECT_EQ(names.indexOf(QStringLiteral("|")), 4);
    QStringList adds;
    for (const char* id : {"addVectorElement", "addImageElement", "addSoundElement", "addMediaElement"})
        adds << DT_ToolHost::Get().GetAccelerators()->GetAction(QString::fromLatin1(id))->text();
    EXPECT_EQ(names.mid(0, 4), adds);
    EXPECT_EQ(names.size(), 4 + 1 + 3 + 2);
}

// --- the thumbnail refresh ---

// Five vector columns of five distinct drawings each, thumbnails on.
class DopeSheetRefreshTest : public DopeSheetViewTest
{
protected:
    void SetUp() override
    {
        DopeSheetViewTest::SetUp();
        for (int level = 0; level < 5; ++level) {
            const DopeSheetLevelId id = Scene().GetNextLevelId();
            Scene().AddLevel(
                AS_VectorGraphicLevelObj::BuildLevel(UT_String(("V" + std::to_string(level)).c_str()), id));
            auto* made = dynamic_cast<AS_DrawingLevelObj*>(Scene().GetLevelPtr(id));
            for (int frame = 0; frame < 5; ++frame) {
                const DopeSheetDrawingId drawing = made->CreateDrawing(UT_String(std::to_string(frame + 1).c_str()));
                made->SetCellDrawingId(drawing, static_cast<unsigned>(frame));
                made->GetDrawing(drawing)->SetDrawingObj(new GR_VectorDrawingObj());
            }
            m_levels.push_back(made);
        }
        Scene().GetSPCompositionOrder()->UpdateVisibleLevels();
        Project().GetDopeSheetNotifProxy()->NotifyCompositionOrder(
            nullptr, AS_DopeSheetUpdateData::kCompositionOrderChanged, Scene());
        std::sort(m_levels.begin(), m_levels.end(), [this](auto* a, auto* b) { return ColumnOf(*a) < ColumnOf(*b); });
        m_first = ColumnOf(*m_levels.front());
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(ColumnOf(*m_levels[static_cast<std::size_t>(i)]), m_first + i);
        // Every column in view.
        View().resize(400 + 100 * Sheet().GetColumnCount(), 700);
        Impl().DopeSheetShowBmp();
        ASSERT_TRUE(Impl().GetShowThumbnails());
        QTest::qWait(10);
    }

    // Selects frames 0 to 4 over the five columns, the current cell at (frame, first column + column).
    void SelectAll(int frame, int column)
    {
        AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
        cells.SetSelection(AS_COVisIdx::kExposureGroup, 0, m_first, 4, m_first + 4);
        cells.SetCurrentPos(frame, AS_COVisIdx(AS_COVisIdx::kExposureGroup, m_first + column));
        AS_GlobalCellIteratorObservable.CopySelection(cells);
    }

    void MarkAllWaiting()
    {
        for (auto* level : m_levels)
            for (int frame = 0; frame < 5; ++frame)
                Impl().GetRefreshThumbSys().UpdateGlobal(level->GetLevelId(), frame, false);
    }

    // The queue as (column from the first, frame).
    std::vector<std::pair<int, int>> Queue()
    {
        std::vector<std::pair<int, int>> cells;
        for (const ColRow& cell : Impl().GetRefreshThumbSys().GetQueue()) {
            const auto level = std::find_if(m_levels.begin(), m_levels.end(),
                                            [&](auto* l) { return l->GetLevelId() == cell.m_levelId; });
            cells.emplace_back(level == m_levels.end() ? -1 : static_cast<int>(level - m_levels.begin()), cell.m_frame);
        }
        return cells;
    }

    std::vector<AS_DrawingLevelObj*> m_levels;
    int m_first = 0;
};

// The queue starts at the current cell and spreads out: columns 0, -1, +1, +2, -2 from it, and in each column the
// rows nearest the current row first; a current cell outside the selection starts at the selection's top left.
TEST_F(DopeSheetRefreshTest, TheQueueSpiralsOutFromTheCurrentCell)
{
    using Cells = std::vector<std::pair<int, int>>;
    const Cells rows{{0, 2}, {0, 1}, {0, 3}, {0, 0}, {0, 4}};
    const auto column = [&](int c, bool skipCentre) {
        Cells cells;
        for (auto [unused, frame] : rows)
            if (!(skipCentre && frame == 2))
                cells.emplace_back(c, frame);
        return cells;
    };
    Cells fromCentre{{2, 2}};
    for (auto [c, skip] : {std::pair{2, true}, {1, false}, {3, false}, {4, false}, {0, false}})
        for (auto cell : column(c, skip))
            fromCentre.push_back(cell);

    Cells fromCorner;
    for (int c = 0; c < 5; ++c)
        for (int frame = 0; frame < 5; ++frame)
            fromCorner.emplace_back(c, frame);

    struct Case
    {
        int frame;
        int column;
        const Cells* expected;
    };
    for (const Case c : {Case{2, 2, &fromCentre}, Case{40, 2, &fromCorner}}) {
        SelectAll(c.frame, c.column);
        MarkAllWaiting();
        Impl().UpdateRefreshList(DS_DopeSheetViewImpl::kRefreshScrolled, CM_kNoColorId);
        EXPECT_EQ(Queue(), *c.expected) << c.frame;
    }
}

// A tick drops a queued cell whose level lost its column and goes on with the next one in the same tick; a
// queued cell with nothing to render leaves the queue instead of holding its front.
TEST_F(DopeSheetRefreshTest, ATickSkipsHiddenLevelsAndNeverStallsOnACellWithNothingToRender)
{
    SelectAll(0, 0);
    DS_RefreshThumbSys& queue = Impl().GetRefreshThumbSys();
    queue.ClearAll();
    queue.UpdateCurrent(m_levels[1]->GetLevelId(), 3, false, false);
    queue.UpdateCurrent(m_levels[2]->GetLevelId(), 0, false, false);
    // Hidden behind the window's back, as between two ticks.
    AS_SPCompositionOrder* order = Scene().GetSPCompositionOrder();
    order->SetLevelVisible(order->GetIdxFromLevelId(m_levels[1]->GetLevelId()), false);
    order->UpdateVisibleLevels();
    ASSERT_EQ(ColumnOf(*m_levels[1]), -1);
    ASSERT_EQ(Queue().size(), 2u);
    Impl().UpdateRandomThumbnail();
    EXPECT_TRUE(Queue().empty());
    EXPECT_TRUE(queue.GetCellStates().at(ColRow{0, m_levels[2]->GetLevelId()}));

    // An empty cell queued: nothing to render, yet it goes, and the complete refresh ends.
    m_levels[3]->EmptyCells(4, 1);
    queue.UpdateCurrent(m_levels[3]->GetLevelId(), 4, false, false);
    Impl().UpdateRandomThumbnail();
    EXPECT_TRUE(Queue().empty());
    queue.UpdateGlobal(m_levels[3]->GetLevelId(), 4, false);
    queue.UpdateGlobal(m_levels[4]->GetLevelId(), 2, false);
    Impl().UpdateAllunSynchronizedThumbnails();
    EXPECT_TRUE(Queue().empty());
    EXPECT_TRUE(queue.GetCellStates().empty());
}

// One rendering serves the whole exposure: every cell showing the drawing is repainted from it and done.
TEST_F(DopeSheetRefreshTest, OneRenderingServesTheWholeExposure)
{
    AS_DrawingLevelObj& level = *m_levels[0];
    level.SetCellDrawingId(level.GetCellDrawingId(1), 0, 4);
    SelectAll(0, 0);
    DS_RefreshThumbSys& queue = Impl().GetRefreshThumbSys();
    queue.ClearAll();
    Impl().GetThumbnailMgr().UpdateThumbnail(Scene().GetId(), level.GetCommonLevelId(), level.GetDrawing(1u),
                                             Project().GetCurrentPaletteList());
    for (int frame = 0; frame < 4; ++frame)
        queue.UpdateCurrent(level.GetLevelId(), frame, false, false);
    queue.UpdateCurrent(m_levels[1]->GetLevelId(), 0, false, false);
    Impl().UpdateCurrentThumbnail(m_first, 2, true);
    EXPECT_EQ(Queue(), (std::vector<std::pair<int, int>>{{1, 0}}));
    for (int frame = 0; frame < 4; ++frame)
        EXPECT_TRUE(queue.GetCellStates().at(ColRow{frame, level.GetLevelId()})) << frame;
}

// A colour edit marks stale only the pictures made from drawings that use the colour; the timer runs only while
// thumbnails are shown.
TEST_F(DopeSheetRefreshTest, AColourEditMarksStaleOnlyPicturesOfDrawingsUsingIt)
{
    using namespace CDopeSheetViewTestParts;
    CM_Palette* palette = Project().GetCurrentPaletteList()->CreateDefaultPalette();
    for (const int64_t id : {kInkColor, kOtherColor}) {
        auto color = std::make_unique<CM_Color>(UT_String("c"), CM_Color::kSolid, id, true);
        color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(200, 30, 40, 255)));
        palette->AddColor(std::move(color));
    }
    AS_DopeSheetDrawingObj* using_ = m_levels[4]->GetDrawing(4u);
    AS_DopeSheetDrawingObj* other = m_levels[4]->GetDrawing(3u);
    using_->SetDrawingObj(BoxIn(kInkColor));
    other->SetDrawingObj(BoxIn(kOtherColor));
    CThumbnailDrawingMgr& cache = Impl().GetThumbnailMgr();
    const auto common = m_levels[4]->GetCommonLevelId();
    for (AS_DopeSheetDrawingObj* drawing : {using_, other})
        cache.UpdateThumbnail(Scene().GetId(), common, drawing, Project().GetCurrentPaletteList());
    Impl().GetRefreshThumbSys().RemoveCurrent(m_levels[4]->GetLevelId(), 4);
    SelectCell(0, m_first);

    CM_GlobalColorEditorObservable.UpdateAllObserver(nullptr,
                                                     CM_ColorUpdateData(CM_ColorId_t(static_cast<int>(kInkColor))));
    EXPECT_FALSE(cache.IsSynchronizedThumbnail(Scene().GetId(), common, using_));
    EXPECT_TRUE(cache.IsSynchronizedThumbnail(Scene().GetId(), common, other));
    EXPECT_FALSE(Impl().GetRefreshThumbSys().GetCellStates().at(ColRow{4, m_levels[4]->GetLevelId()}));
    EXPECT_TRUE(Impl().GetRefreshTimer()->isActive());

    Impl().DopeSheetShowBmp();
    EXPECT_FALSE(Impl().GetRefreshTimer()->isActive());
    EXPECT_EQ(cache.GetThumbnailCount(), 0u);
}

// --- the column header ---

// The painted mark at a drop line: the red box's sides and the crossing of its diagonals, or a line in the text
// colour with no red anywhere.
void CDopeSheetViewTest_ExpectHeaderMarkPainted(DS_TableHeaderHack& header, int line, DS_TableHeaderHack::Mark mark)
{
    const QImage shot = header.viewport()->grab().toImage();
    const int x = line < header.count() ? header.sectionViewportPosition(header.logicalIndex(line))
                                        : header.sectionViewportPosition(header.logicalIndex(header.count() - 1)) +
                                              header.sectionSize(header.logicalIndex(header.count() - 1));
    const auto isRed = [&](int px, int py) {
        const QColor c = shot.pixelColor(px, py);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    const int middle = shot.height() / 2;
    if (mark == DS_TableHeaderHack::Mark::kRefused) {
        const int half = header.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header) / 2;
        ASSERT_GT(half, 0);
        // A box at the header's left end is cut in half by it.
        int probed = 0;
        for (const QPoint probe : {QPoint(x - half, middle), QPoint(x - half + 1, middle), QPoint(x + half, middle),
                                   QPoint(x + half - 1, middle), QPoint(x, 2), QPoint(x, shot.height() - 3)}) {
            if (!shot.rect().contains(probe))
                continue;
            ++probed;
            EXPECT_TRUE(isRed(probe.x(), probe.y())) << "no red at " << probe.x() << "," << probe.y();
        }
        EXPECT_GE(probed, 4);
        return;
    }
    int redPixels = 0;
    for (int py = 0; py < shot.height(); ++py)
        for (int px = 0; px < shot.width(); ++px)
            redPixels += isRed(px, py) ? 1 : 0;
    EXPECT_EQ(redPixels, 0);
    const QColor text = header.palette().color(QPalette::Text);
    EXPECT_TRUE(shot.pixelColor(x, middle) == text || shot.pixelColor(x - 1, middle) == text);
}

// Dragging a column header shows an insertion line where the column may go and a red crossed box where the move
// would take it away from its peg. Qt's floating copy of a dragged section would cover both: the grab shows them.
TEST_F(DopeSheetViewTest, TheColumnHeaderMarksAllowedAndRefusedPlaces)
{
    auto* header = qobject_cast<DS_TableHeaderHack*>(Sheet().horizontalHeader());
    ASSERT_NE(header, nullptr);
    // A place the peg's child may not go, and a place a level may go.
    struct Move
    {
        int handle = -1;
        int line = -1;
    };
    Move refused;
    Move allowed;
    for (int handle = 0; handle < Sheet().GetColumnCount(); ++handle) {
        for (int line = 0; line <= Sheet().GetColumnCount(); ++line) {
            if (line == handle || line == handle + 1)
                continue;
            int from = handle;
            int to = line;
            Sheet().GetAbsoluteColumnIndexForMove(from, to);
            Move& found = to == -1 ? refused : allowed;
            if (found.handle == -1)
                found = Move{handle, line};
        }
    }
    ASSERT_NE(refused.handle, -1);
    ASSERT_NE(allowed.handle, -1);
    const auto lineX = [&](int line) {
        const int section = std::min(line, Sheet().GetColumnCount() - 1);
        const int x = header->sectionViewportPosition(section);
        return line < Sheet().GetColumnCount() ? x + 3 : x + header->sectionSize(section) - 3;
    };
    QWidget* port = header->viewport();
    // The grid scrolls while a header is pressed with the pointer near its edges: the pointer stays in the middle.
    QCursor::setPos(Sheet().viewport()->mapToGlobal(Sheet().viewport()->rect().center()));
    for (const auto& [move, mark] : {std::pair{refused, DS_TableHeaderHack::Mark::kRefused},
                                     std::pair{allowed, DS_TableHeaderHack::Mark::kInsert}}) {
        const QPoint start(header->sectionViewportPosition(move.handle) + header->sectionSize(move.handle) / 2,
                           port->height() / 2);
        const QPointF at(lineX(move.line), port->height() / 2.0);
        QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, start);
        QMouseEvent drag(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &drag);
        EXPECT_EQ(header->HandleIndex(), move.handle);
        EXPECT_EQ(header->DropLine(), move.line);
        EXPECT_EQ(header->CurrentMark(), mark) << move.handle << " to " << move.line;
        CDopeSheetViewTest_ExpectHeaderMarkPainted(*header, move.line, mark);
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        EXPECT_FALSE(header->IsMoving());
    }
    EXPECT_EQ(header->CurrentMark(), DS_TableHeaderHack::Mark::kNone);
}
