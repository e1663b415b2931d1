#include "app/dopesheet/DS_SLTListBox.h"
#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/dopesheet/support/DopeSheetGridFixture.h"
#include "app/views/DS_StaticLightTableControl.h"
#include "app/views/DS_StaticLightTableElement.h"
#include "document/commands/DC_CreateLevelCommand.h"
#include "document/commands/DC_DrawingCommand.h"
#include "document/dragdrop/DD_DragMessage.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/support/ScratchHome.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/dragdrop/DD_NativeDragSource.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace DS_SLTListBoxTestParts {

// The texts of a menu's items, separators left out.
std::vector<std::string> ItemTexts(const QMenu& menu)
{
    std::vector<std::string> texts;
    for (const QAction* item : menu.actions())
        if (!item->isSeparator())
            texts.push_back(item->text().toStdString());
    return texts;
}

// Drags the exposure sheet's cells onto the strip, as the window system would: the strip answers while the drag
// runs, and the drop is taken when it answered one.
class DragOntoStrip : public DD_NativeDragSource
{
public:
    DragOntoStrip(DD_DragSource& owner, DS_SLTListBox& strip, DD_DropMode& answered)
        : DD_NativeDragSource(owner), m_strip(strip), m_answered(answered)
    {
    }

    DD_DropMode DoDragAndDrop(const DD_DropMode&, const DD_DragObject&) override
    {
        DD_DragObject carried;
        m_answered = m_strip.DragEnter(DD_DragMessage(), DD_DragVectorLevelDescriptor());
        if (!m_answered.IsDrop() || !m_strip.DropObject(m_answered, carried))
            return DD_DropMode(false, false, false);
        return m_answered;
    }

private:
    DS_SLTListBox& m_strip;
    DD_DropMode& m_answered;
};

} // namespace DS_SLTListBoxTestParts

class SLTListBoxTest : public DopeSheetGridFixture
{
protected:
    void SetUp() override
    {
        DopeSheetGridFixture::SetUp();
        UseMenus();
        m_view = std::make_unique<CDopeSheetView>(nullptr);
        m_view->GetImpl()->SetShowLightTable(true);
        m_view->SetLightTableCtrl(&m_control);
        m_view->resize(900, 600);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }

    void TearDown() override
    {
        m_view.reset();
        DopeSheetGridFixture::TearDown();
    }

    DS_SLTListBox& Strip() { return *m_view->GetImpl()->GetLightTableList(); }
    CDopeSheetView& View() { return *m_view; }

    bool Execute(UT_Command& command)
    {
        return Project().GetUndoRedoManager()->ExecuteCommand(&command, UT_String("test"));
    }

    // Selects frames top to bottom of the level's column and tells the window.
    void Select(const AS_DopeSheetLevelObj& level, int top, int bottom)
    {
        const int column = ColumnOf(level);
        AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
        cells.SetSelection(AS_COVisIdx::kExposureGroup, top, column, bottom, column);
        cells.TopLeft();
        AS_GlobalCellIteratorObservable.CopySelection(cells);
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
    }

    AS_DrawingKey KeyOf(const AS_DrawingLevelObj& level, const char* name) const
    {
        return AS_DrawingKey(m_scene_id(), level.GetCommonLevelId(), level.FindDrawing(UT_String(name)));
    }

    AS_DopeSheetId m_scene_id() const { return CAnimationSetObj::s_pAS->GetCurrentDopeSheet()->GetId(); }

    // The names the strip shows, in its order.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int index = 0; index < Strip().count(); ++index) {
            const DS_StaticLightTableElement* element = Strip().GetElement(*Strip().GetItem(index));
            names.push_back(element ? element->GetName().ToQString().toStdString() : "?");
        }
        return names;
    }

    bool SendEnabled()
    {
        GUT_CmdUI state;
        View().OnUpdateSendSelectionToSLT(&state);
        return state.IsEnabled();
    }

    // Right-clicks the viewport point and answers the texts of the menu that opened, closing it; with a text,
    // picks that item instead.
    std::vector<std::string> RightClick(const QPoint& point, const QString& pick = {})
    {
        std::vector<std::string> texts;
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            texts = DS_SLTListBoxTestParts::ItemTexts(*menu);
            for (QAction* item : menu->actions())
                if (!pick.isEmpty() && item->text() == pick)
                    menu->setActiveAction(item);
            if (!pick.isEmpty() && menu->activeAction())
                QTest::keyClick(menu, Qt::Key_Return);
            else
                menu->close();
        });
        emit Strip().customContextMenuRequested(point);
        return texts;
    }

    QPoint ItemPoint(int index, const QPoint& within)
    {
        return Strip().visualItemRect(Strip().item(index)).topLeft() + within;
    }

    ScratchHome m_home;
    DS_StaticLightTableControl m_control;
    std::unique_ptr<CDopeSheetView> m_view;
};

// Cells exposing one drawing several times pin it once; sending again adds nothing but keeps the refresh going.
// Only drawing columns with exposed cells may send.
TEST_F(SLTListBoxTest, SendingTheSelectionPinsEachDrawingOnce)
{
    ASSERT_NE(m_view->GetImpl()->GetLightTableList(), nullptr);
    EXPECT_TRUE(Strip().isVisible());
    EXPECT_EQ(Strip().height(), Strip().horizontalScrollBar()->sizeHint().height() + 114);

    Select(Voice(), 0, 5);
    EXPECT_FALSE(SendEnabled());
    Select(Ink(), 0, 5);
    ASSERT_TRUE(SendEnabled());

    View().OnSendSelectionToSLT();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ink-1", "Ink-2", "Ink-3"}));
    EXPECT_EQ(m_control.GetCount(), 3u);
    EXPECT_TRUE(Strip().IsTimerActive());
    EXPECT_EQ(Strip().GetItem(0)->GetThumbnail().size(), QSize(64, 61));

    Select(Scan(), 0, 1);
    View().OnSendSelectionToSLT();
    Select(Ink(), 1, 3);
    View().OnSendSelectionToSLT();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ink-1", "Ink-2", "Ink-3", "Scan-A"}));
    EXPECT_TRUE(Strip().IsTimerActive());
}

// A click in the box's area shows or hides the drawing, in the switch's area puts it over or under, elsewhere does
// nothing; the areas' edges count.
TEST_F(SLTListBoxTest, ClicksToggleVisibilityAndLayerByArea)
{
    Select(Ink(), 0, 0);
    View().OnSendSelectionToSLT();
    ASSERT_EQ(Strip().count(), 1);
    const DS_StaticLightTableElement& element = *Strip().GetElement(*Strip().GetItem(0));
    struct Case
    {
        QPoint at;
        bool visible;
        unsigned layer;
    };
    const std::vector<Case> cases = {
        {{34, 24}, false, DS_StaticLightTableElement::kUnderlay},
        {{2, 2}, true, DS_StaticLightTableElement::kUnderlay},
        {{35, 0}, true, DS_StaticLightTableElement::kOverlay},
        {{69, 24}, true, DS_StaticLightTableElement::kUnderlay},
        {{20, 50}, true, DS_StaticLightTableElement::kUnderlay},
        {{34, 25}, true, DS_StaticLightTableElement::kUnderlay},
    };
    for (const Case& test : cases) {
        // Apart enough not to make a double click.
        QTest::mouseClick(Strip().viewport(), Qt::LeftButton, {}, ItemPoint(0, test.at),
                          QApplication::doubleClickInterval() + 20);
        EXPECT_EQ(element.IsVisible(), test.visible) << test.at.x() << "," << test.at.y();
        EXPECT_EQ(element.GetLayer(), test.layer) << test.at.x() << "," << test.at.y();
    }
    QTest::mouseClick(Strip().viewport(), Qt::RightButton, {}, ItemPoint(0, {10, 10}));
    EXPECT_TRUE(element.IsVisible()) << "only the left button toggles";
}

// The strip follows the scene: a renamed drawing is renamed, a removed level unpins its drawings, and so does
// undoing the creation of a level whose drawing was pinned; the refresh stops with the last item.
TEST_F(SLTListBoxTest, SceneChangesRenameAndUnpin)
{
    Select(Ink(), 0, 3);
    View().OnSendSelectionToSLT();
    Select(Scan(), 0, 0);
    View().OnSendSelectionToSLT();
    ASSERT_EQ(Strip().count(), 3);

    DC_RenameDrawingCommand rename(&Project(), true, Scene().GetId(), Ink().GetLevelId(),
                                   Ink().FindDrawing(UT_String("2")), UT_String("two"), AS_GlobalCellIteratorObservable,
                                   Scene().GetId());
    ASSERT_TRUE(Execute(rename));
    const std::string renamed = Ink().GetDrawing(Ink().GetCellDrawingId(3u))->GetName().ToQString().toStdString();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ink-1", renamed, "Scan-A"}));

    DC_RemoveLevelCommand remove(&Project(), true, Scene().GetId(), {Ink().GetLevelId()});
    ASSERT_TRUE(Execute(remove));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Scan-A"}));
    EXPECT_EQ(m_control.GetCount(), 1u);
    EXPECT_TRUE(Strip().IsTimerActive()) << "one drawing is still pinned";

    DC_CreateLevelCommand create(&Project(), true, 1, UT_String("Made"), kVectorLevelType,
                                 AS_COVisIdx(AS_COVisIdx::kExposureGroup, 0), 0, Scene().GetId());
    ASSERT_TRUE(Execute(create));
    auto* made = dynamic_cast<AS_DrawingLevelObj*>(
        Scene().GetSPCompositionOrder()->GetLevelVisiblePtr(AS_COVisIdx::kExposureGroup, 0));
    ASSERT_NE(made, nullptr);
    const DopeSheetDrawingId drawing = made->CreateDrawing(UT_String("m"));
    made->SetCellDrawingId(drawing, 0u);
    View().Add2Slt(AS_DrawingKey(Scene().GetId(), made->GetCommonLevelId(), drawing));
    EXPECT_EQ(Strip().count(), 2);

    Strip().OnRemove(); // no context item yet: nothing
    EXPECT_EQ(Strip().count(), 2);
    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Scan-A"}));
    EXPECT_EQ(m_control.GetCount(), 1u);

    Strip().OnRemoveAll();
    EXPECT_EQ(Strip().count(), 0);
    EXPECT_EQ(m_control.GetCount(), 0u);
    EXPECT_FALSE(Strip().IsTimerActive());
}

// The right click opens the element menu over an item and the strip's menu over empty space; every item finds its
// text, and picking one runs the strip's command on the item clicked, whatever the user's order of the items.
TEST_F(SLTListBoxTest, ContextMenusRunTheirCommandsOnTheItemClicked)
{
    Select(Ink(), 0, 5);
    View().OnSendSelectionToSLT();
    ASSERT_NE(Strip().GetAllMenu(), nullptr);
    ASSERT_NE(Strip().GetElementMenu(), nullptr);

    const std::vector<std::string> all = RightClick(QPoint(Strip().viewport()->width() - 5, 20));
    EXPECT_EQ(m_control.GetContextIndex(), -1);
    ASSERT_FALSE(all.empty());
    for (const std::string& text : all)
        EXPECT_NE(text.rfind("IDS_", 0), 0u) << text;

    // The user's order: Ink-3 first.
    Strip().OnItemMoved(2, 0);
    ASSERT_EQ(Names(), (std::vector<std::string>{"Ink-3", "Ink-1", "Ink-2"}));
    const std::vector<std::string> element = RightClick(ItemPoint(0, {30, 60}), QStringLiteral("Hide All Others"));
    EXPECT_EQ(m_control.GetContextIndex(), 0);
    EXPECT_GT(element.size(), all.size());
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(Strip().GetElement(*Strip().GetItem(index))->IsVisible(), index == 0) << index;

    RightClick(ItemPoint(1, {30, 60}), QStringLiteral("Remove from Light Table"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ink-3", "Ink-2"}));
    EXPECT_EQ(m_control.GetKeys(), (std::vector<AS_DrawingKey>{KeyOf(Ink(), "2"), KeyOf(Ink(), "3")}))
        << "the table keeps key order";
    EXPECT_TRUE(Strip().IsTimerActive());

    GUT_CmdUI state;
    Strip().OnUpdateRemoveAll(&state);
    EXPECT_TRUE(state.IsEnabled());
    Strip().OnOverLayAll();
    for (const AS_DrawingKey& key : m_control.GetKeys())
        EXPECT_EQ(m_control.Find(key)->GetLayer(), DS_StaticLightTableElement::kOverlay);
    Strip().OnRemoveAll();
    GUT_CmdUI empty;
    Strip().OnUpdateRemoveAll(&empty);
    EXPECT_FALSE(empty.IsEnabled());
}

// Only the exposure sheet's own drag of cells may drop on the strip; any other drag is refused and pins nothing.
TEST_F(SLTListBoxTest, OtherDragsAreRefused)
{
    Select(Ink(), 0, 5);
    const DD_DragVectorLevelDescriptor descriptor;
    EXPECT_FALSE(Strip().DragEnter(DD_DragMessage(), descriptor).IsDrop());
    EXPECT_FALSE(Strip().DragOver(DD_DragMessage(), descriptor).IsDrop());
    EXPECT_EQ(m_control.GetCount(), 0u);
}

// A thumbnail is rendered again only when its drawing changed since: content that comes later, an edit; the
// periodic check renders nothing when nothing changed.
TEST_F(SLTListBoxTest, TheRefreshRendersOnlyChangedDrawings)
{
    namespace support = DrawingTestSupport;
    constexpr int64_t kRed = 91;
    auto colour = std::make_unique<CM_Color>(UT_String("red"), CM_Color::kSolid, kRed, true);
    colour->AddColorMarker(CM_GradientData(0.0, CM_Rgba(200, 30, 40, 255)));
    Project().GetCurrentPaletteList()->CreateDefaultPalette()->AddColor(std::move(colour));

    Select(Ink(), 0, 3);
    View().OnSendSelectionToSLT();
    ASSERT_EQ(Strip().count(), 2);
    const QImage empty = Strip().GetItem(0)->GetThumbnail().toImage();
    EXPECT_FALSE(Strip().CheckDrawingUpdate()) << "drawings without content stay as they are";

    auto* content = new GR_VectorDrawingObj();
    support::AddStroke(
        *support::AddLayerOnTop(*content),
        support::MakeStrokeData(support::MakeRectanglePath(-200, -200, 200, 200), support::MakeColor(kRed)));
    Ink().GetDrawing(Ink().GetCellDrawingId(0u))->SetDrawingObj(content);
    EXPECT_TRUE(Strip().CheckDrawingUpdate());
    EXPECT_NE(Strip().GetItem(0)->GetThumbnail().toImage(), empty) << "the content does not show";
    EXPECT_FALSE(Strip().CheckDrawingUpdate());

    content->RenewModificationStamp();
    EXPECT_TRUE(Strip().CheckDrawingUpdate());
    EXPECT_FALSE(Strip().CheckDrawingUpdate());
}

// The sheet's own drag of cells dropped on the strip links: the selected drawings are pinned and the cells stay.
TEST_F(SLTListBoxTest, TheSheetsOwnDragDroppedOnTheStripPinsTheSelection)
{
    DD_DropMode answered;
    UT_Hook<DS_DopeSheetViewImpl::NativeDragSourceFactory>::ScopedOverride drag(
        DS_DopeSheetViewImpl::NativeDragSourceHook(), [&](DD_DragSource& owner, QObject*) -> DD_NativeDragSource* {
            return new DS_SLTListBoxTestParts::DragOntoStrip(owner, Strip(), answered);
        });
    Select(Ink(), 0, 5);
    const std::string before = Exposed(Ink());
    m_view->GetImpl()->GetGrid()->WQStartDrag(nullptr);
    EXPECT_TRUE(answered.m_link);
    EXPECT_FALSE(answered.m_copy || answered.m_move);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ink-1", "Ink-2", "Ink-3"}));
    EXPECT_EQ(Exposed(Ink()), before);
    EXPECT_FALSE(View().IsDoDrag()) << "the drag is over";
}
