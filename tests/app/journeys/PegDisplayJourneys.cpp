// The camera view's peg display and element flips, as a user meets them: View > Pegs shows all pegs, the peg
// ghosts, the pivot path and the element arms, each changing what the view shows; Element > Flip Horizontal mirrors
// the current element and Edit > Undo puts it back.
#include "ContextMenuSupport.h"
#include "JourneyApp.h"
#include "ScenePlanningJourneySupport.h"

#include "app/shell/QDSDocument.h"
#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_LayersView.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/toolkit/TL_BasicWindowImplementation.h"
#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/motion/CCatmullCurve.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>

namespace peg_display_journey {

using scene_planning_journey::BoundsOf;

// The stroke, black on the current element and grey on the others; not the camera's frame, the peg's blue path
// or the light grey of a selection's box.
bool IsStroke(QColor const& colour)
{
    int const spread = std::max({colour.red(), colour.green(), colour.blue()}) -
                       std::min({colour.red(), colour.green(), colour.blue()});
    return spread < 30 && colour.lightness() < 180;
}

// Where the second picture shows the stroke and the first does not; empty when nowhere.
QRect StrokeCame(QImage const& from, QImage const& to)
{
    QRect area;
    for (int y = 0; y < std::min(from.height(), to.height()); ++y)
        for (int x = 0; x < std::min(from.width(), to.width()); ++x)
            if (IsStroke(to.pixelColor(x, y)) && !IsStroke(from.pixelColor(x, y)))
                area |= QRect(x, y, 1, 1);
    return area;
}

// The project's peg.
AS_PegLevelObj* ThePeg(JourneyApp& app)
{
    CDopeSheetObj* scene = app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    for (std::size_t i = 0; i < scene->GetNumberOfLevel(); ++i) {
        if (auto* peg = dynamic_cast<AS_PegLevelObj*>(scene->GetLevelListElem(i).GetLevel()))
            return peg;
    }
    return nullptr;
}

// The rotate tool's pivot and ring: green.
bool IsHandle(QColor const& colour)
{
    return colour.green() > colour.red() + 60 && colour.green() > colour.blue() + 60;
}

// No window edits a path yet: the peg is given one across the view, and a pivot off it, as the motion tool and the
// peg panel will, so that its ghosts, its pivot path and its arms have somewhere to show.
void GiveThePegAPathAndAPivot(JourneyApp& app, AS_PegLevelObj& peg)
{
    peg.SetPegDuration(20);
    AS_CommonPegLevel& common = *peg.GetPegCommon();
    AS_CommonPegLevel::Attributes& motion = common.GetAttributes();
    short const last = static_cast<short>(peg.GetPegDuration() - 1);
    motion.motionPath.Set(
        std::make_unique<CCatmullCurve>(0, C3DPoint(0, 0, 0), last, C3DPoint(600, 200, 0), &motion.velocity, false));
    motion.motionPath.Get()->DiscretizeCurve(true);
    common.SetConstantPivot(C3DPoint(0, 400, 0));
    DC_ScenePlanning::Notify(app.Application().GetWorkingDoc()->GetAnimationSet(), &peg,
                             AS_DopeSheetUpdateData::kKeyFramesChanged);
}

// Where a row of the timeline's layers pane shows.
QPoint RowCentre(TL_Layer const& row)
{
    UT_Rect const local(row.GetPositionX(), row.GetPositionY(), row.GetPositionX() + row.GetWidth(),
                        row.GetPositionY() + row.GetHeight());
    UT_Rect const area = row.GetParent() ? row.GetParent()->GetBaseVisibleRectangle(local) : local;
    return QPoint((area.Left() + area.bottomRight.x) / 2, (area.Top() + area.bottomRight.y) / 2);
}

// The row of the timeline that shows the level; -1 when none does.
int RowOf(TL_WebQuenLayerList const& list, AS_DopeSheetLevelObj const* level)
{
    AS_SPCompositionOrder const* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    for (int row = 0; row < list.GetNumberOfLayers(); ++row) {
        if (order->GetLevelPtr(static_cast<unsigned>(list.GetInternalIndex(row))) == level)
            return row;
    }
    return -1;
}

// In the timeline: the peg hidden from its row's Display menu, then a peg of its own from the band, made current
// with a click on its row.
void HideThePegAndMakeAnotherCurrent(JourneyApp& app, AS_PegLevelObj const* peg)
{
    auto* panel =
        dynamic_cast<TL_TimelinePanel*>(JourneyApp::Find(QString::fromLatin1(TL_TimelinePanel::s_objectName)));
    ASSERT_NE(panel, nullptr);
    if (!panel->isVisible())
        app.ChooseMenu({app.MenuPathOf("showTimeline").front(), QStringLiteral("Show Timeline")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return panel->isVisible(); }));
    app.Activate(panel);
    TL_LayersView& view = panel->GetTimeline().GetLayersView();
    auto* layers = static_cast<QWidget*>(view.GetBasicImplementation()->GetNativeWindow());
    TL_WebQuenLayerList& list = panel->GetLayerList();
    ASSERT_GE(RowOf(list, peg), 0);
    QPoint const pegRow = RowCentre(*list.GetLayer(RowOf(list, peg)));
    app.Click(layers, pegRow);
    bool picked = false;
    context_menu_support::PickFromContextMenu(app.Action("showHideSP"), picked);
    app.Click(layers, pegRow, Qt::RightButton);
    ASSERT_TRUE(JourneyApp::Settle([&] { return picked; })) << "the peg's row offers no Show/Hide";

    int const rows = list.GetNumberOfLayers();
    int x = 0;
    while (x < view.GetWidth() && view.ButtonAt(x) != TL_LayersView::Button::kAddPeg)
        ++x;
    app.Click(layers, QPoint(x + 4, TL_LayersView::kBandHeight / 2));
    ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetNumberOfLayers() == rows + 1; })) << "no peg came";
    AS_SPCompositionOrder const* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    for (int row = 0; row < list.GetNumberOfLayers(); ++row) {
        auto const* level = order->GetLevelPtr(static_cast<unsigned>(list.GetInternalIndex(row)));
        if (dynamic_cast<AS_PegLevelObj const*>(level) == nullptr || level == peg)
            continue;
        app.Click(layers, RowCentre(*list.GetLayer(row)));
        ASSERT_TRUE(JourneyApp::Settle([&] { return AS_GlobalCellIteratorObservable.GetCurrentLevelPtr() == level; }))
            << "the click did not make the new peg current";
        return;
    }
    FAIL() << "the timeline shows no new peg";
}

// Chooses the menu item of the action and waits for the camera view to show something else than the shot.
bool ChangesTheView(JourneyApp& app, QWidget* camera, char const* action, QImage& shot)
{
    QStringList const path = app.MenuPathOf(action);
    EXPECT_FALSE(path.isEmpty()) << "no menu holds " << action;
    if (path.isEmpty())
        return false;
    QImage const before = app.Shot(camera);
    app.ChooseMenu(path);
    bool const changed = app.ShowsSoon(
        camera, [&](QImage const& now) { return now != before; }, &shot);
    JourneyApp::Keep(shot, QString::fromLatin1(action));
    return changed;
}

} // namespace peg_display_journey

TEST_F(Journey, TheViewMenuShowsThePegsAndFlipHorizontalMirrorsTheElementUntilUndone)
{
    using namespace peg_display_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    // Left of the middle, so that a mirror image lies right of it.
    app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.25, 0.45), JourneyApp::At(canvas, 0.42, 0.55)));
    AS_PegLevelObj* peg = ThePeg(app);
    ASSERT_NE(peg, nullptr);
    GiveThePegAPathAndAPivot(app, *peg);
    QWidget* camera = scene_planning_journey::OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    ASSERT_NE(camera, nullptr);
    ASSERT_GT(scene_keyframe_journey::StrokeIn(app, camera, "stroke").width(), 10);

    // Hidden, and with another peg current, the project's peg and its path show only among all pegs.
    HideThePegAndMakeAnotherCurrent(app, peg);
    ASSERT_NE(AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr(), nullptr);
    ASSERT_NE(AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr(), peg);
    QImage shot;
    EXPECT_TRUE(ChangesTheView(app, camera, "showAllPegs", shot)) << "Show All Pegs changed nothing";
    EXPECT_TRUE(app.MenuItemChecked(app.MenuPathOf("showAllPegs")));

    // With the drawing hung on the peg and the peg current, its ghosts and its pivot path; each item tells what it
    // will do.
    ASSERT_EQ(scene_keyframe_journey::HangTheDrawingOnThePeg(app), peg);
    EXPECT_TRUE(app.MenuItemEnabled("showPegGhosts"));
    EXPECT_TRUE(app.MenuPathOf("showPegGhosts").back().startsWith(QStringLiteral("Show")));
    EXPECT_TRUE(ChangesTheView(app, camera, "showPegGhosts", shot)) << "Show Peg Ghosts changed nothing";
    EXPECT_TRUE(app.MenuItemEnabled("showPegGhosts"));
    EXPECT_TRUE(app.MenuPathOf("showPegGhosts").back().startsWith(QStringLiteral("Hide")));
    EXPECT_TRUE(ChangesTheView(app, camera, "showPivotPath", shot)) << "Show Pivot Path changed nothing";

    // The arms from the peg's pivot to its elements show while the rotate tool turns the peg.
    app.ChooseTool("rotateTool");
    app.Hover(camera, JourneyApp::At(camera, 0.5, 0.5));
    ASSERT_TRUE(app.ShowsSoon(camera, [](QImage const& now) {
        return JourneyApp::Count(now, now.rect(), IsHandle) > 20;
    })) << "the rotate tool shows no handle";
    EXPECT_TRUE(ChangesTheView(app, camera, "showElementArms", shot)) << "Show Element Arms changed nothing";

    // The drawing under the peg current again.
    app.ChooseTool("sceneSelectTool");
    app.ChooseMenu(app.MenuPathOf("globalNextElement"));
    ASSERT_TRUE(JourneyApp::Settle([&] {
        return AS_GlobalCellIteratorObservable.GetCurrentLevelPtr() != nullptr &&
               AS_GlobalCellIteratorObservable.GetCurrentLevelPtr() != peg;
    })) << "the next element is not the drawing";

    // Flip Horizontal mirrors the drawing element about its pivot: the stroke leaves the left of the view for the
    // right. Undo puts it back.
    QImage const before = app.Shot(camera);
    app.ChooseMenu({"Element", "Flip Horizontal"});
    QImage flipped;
    ASSERT_TRUE(app.ShowsSoon(
        camera, [&](QImage const& now) { return StrokeCame(before, now).width() > 10; }, &flipped))
        << "Flip Horizontal did not move the stroke";
    QRect const gone = StrokeCame(flipped, before);
    QRect const came = StrokeCame(before, flipped);
    EXPECT_GT(came.center().x(), gone.center().x() + 20) << "the stroke did not go across";
    EXPECT_NEAR(came.width(), gone.width(), 6) << "the flip changed the stroke's size";
    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(app.ShowsSoon(camera, [&](QImage const& now) {
        return StrokeCame(before, now).isEmpty() && StrokeCame(now, before).isEmpty();
    })) << "Undo did not put the stroke back";
}
