// A peg shortened in the timeline, as a user meets it: a drawing hung on a peg of twenty frames, keyed at frame 1 and
// at a later frame where the transform tool moved it down, keeps that key and the drawing's place there when the
// peg is cut back to end on that frame, from the peg track's Change Duration... or by dragging the peg bar's end.
// Undo gives the peg its twenty frames and its keys back.
#include "JourneyApp.h"
#include "ScenePlanningJourneySupport.h"
#include "TimelineJourneySupport.h"

#include "app/shell/QDSDocument.h"
#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayersView.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_Track.h"
#include "app/timeline/TL_TracksControl.h"
#include "app/timeline/TL_TracksView.h"
#include "document/motion/C3DFunction.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"

#include <QLineEdit>

#include <vector>

namespace peg_duration_journey {

using scene_keyframe_journey::StepFrames;
using scene_keyframe_journey::StrokeIn;

// The peg's keys of its motion path, as (frame, north-south) pairs.
std::vector<std::pair<double, float>> KeysOf(AS_PegLevelObj const& peg)
{
    std::vector<std::pair<double, float>> keys;
    for (auto const& key : peg.GetPegCommon()->GetAttributes().motionPath.Get()->GetPointList())
        keys.emplace_back(key->GetFrame(), key->GetY());
    return keys;
}

// A drawing of three strokes hung on the project's peg for twenty frames, keyed at frame 1 and at frame `keyed`
// (from 1), where the transform tool dragged it 60 pixels down; the camera view shows it there. Null when a step
// failed.
AS_PegLevelObj* KeyAndMoveDown(JourneyApp& app, int keyed, QWidget*& camera)
{
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (int offset : {-3, 0, 3})
        app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.42, 0.5 + offset / 100.0),
                                          JourneyApp::At(canvas, 0.58, 0.5 + offset / 100.0)));
    AS_PegLevelObj* peg = scene_keyframe_journey::HangTheDrawingOnThePeg(app);
    EXPECT_NE(peg, nullptr);
    camera = scene_planning_journey::OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    if (peg == nullptr || camera == nullptr)
        return nullptr;
    app.ChooseTool("addRightKeyframe");
    StepFrames(app, keyed - 1);
    app.ChooseTool("addRightKeyframe");
    QRect const before = StrokeIn(app, camera, "before");
    app.ChooseTool("transformTool");
    // The first click on the drawing takes its peg; a drag from the drawing, away from the pivot marker in its
    // middle, then moves the peg.
    QPoint const grab(before.left() + before.width() / 5, before.center().y());
    app.Click(camera, grab);
    app.Drag(camera, JourneyApp::Line(grab, grab + QPoint(0, 60)));
    float const start = peg->GetPegMotionPathValueAt(0).GetY();
    EXPECT_TRUE(JourneyApp::Settle([&] { return peg->GetPegMotionPathValueAt(keyed - 1).GetY() < start - 10; }))
        << "the transform tool did not move the peg down at frame " << keyed;
    return peg;
}

// The timeline, shown from its menu and made active, with the peg's row chosen in the layers pane.
TL_TimelinePanel* ShowThePegsRow(JourneyApp& app, int& pegRow)
{
    return timeline_journey::ShowTimelineWithRowChosen(app, timeline_journey::RowOfPeg, pegRow);
}

// What the shortened peg must show: twenty frames cut to `frames`, the keys on the frames kept as they were, the
// drawing still down at the new last frame in the camera view; and Undo gives the twenty frames and keys back.
void ExpectCutKeepingTheKeys(JourneyApp& app, AS_PegLevelObj& peg, QWidget* camera, TL_TimelinePanel& panel, int pegRow,
                             int frames, std::vector<std::pair<double, float>> const& keysBefore, float movedY)
{
    ASSERT_TRUE(JourneyApp::Settle([&] { return peg.GetPegDuration() == frames; }))
        << "the peg lasts " << peg.GetPegDuration() << " frames";
    std::vector<std::pair<double, float>> kept;
    for (auto const& key : keysBefore) {
        if (key.first <= frames - 1)
            kept.push_back(key);
    }
    EXPECT_EQ(KeysOf(peg), kept) << "the keys on the frames kept changed";
    EXPECT_NEAR(peg.GetPegMotionPathValueAt(frames - 1).GetY(), movedY, 1e-3)
        << "the peg is not where it was on its new last frame";
    // The camera view shows the drawing down there, at the new last frame clicked in the peg's track.
    TL_TracksControl& control = panel.GetTimeline().GetTracksView().GetTracksControl();
    app.Click(timeline_journey::PaneOf(panel.GetTimeline().GetTracksView()),
              timeline_journey::TrackPoint(control, pegRow, frames - 0.5));
    ASSERT_TRUE(JourneyApp::Settle([&] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == frames - 1; }));
    QRect const shown = StrokeIn(app, camera, "cut");
    EXPECT_GT(shown.center().y(), camera->height() / 2 + 30) << "the drawing went back up at the last frame";

    app.ChooseMenu({"Edit", "Undo"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return peg.GetPegDuration() == 20; })) << "Undo did not give the frames back";
    EXPECT_EQ(KeysOf(peg), keysBefore) << "Undo did not give the keys back";
}

} // namespace peg_duration_journey

TEST_F(Journey, APegShortenedWithChangeDurationKeepsItsKeyOnTheNewLastFrame)
{
    using namespace peg_duration_journey;
    app.Start();
    QWidget* camera = nullptr;
    AS_PegLevelObj* peg = KeyAndMoveDown(app, 10, camera);
    ASSERT_NE(peg, nullptr);
    std::vector<std::pair<double, float>> const keys = KeysOf(*peg);
    float const moved = peg->GetPegMotionPathValueAt(9).GetY();

    int pegRow = -1;
    TL_TimelinePanel* panel = ShowThePegsRow(app, pegRow);
    ASSERT_NE(panel, nullptr);
    app.AnswerDialog([](QWidget* dialog) {
        auto* value = dialog->findChild<QLineEdit*>(QStringLiteral("value"));
        ASSERT_NE(value, nullptr);
        value->setText(QStringLiteral("10"));
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
    });
    bool picked = false;
    timeline_journey::PickFromContextMenu(app.Action("changeDuration"), picked);
    TL_TracksControl& control = panel->GetTimeline().GetTracksView().GetTracksControl();
    app.Click(timeline_journey::PaneOf(panel->GetTimeline().GetTracksView()),
              timeline_journey::TrackPoint(control, pegRow, 9.5), Qt::RightButton);
    ASSERT_TRUE(JourneyApp::Settle([&] { return picked && app.AllAnswersUsed(); })) << "no Change Duration";
    ExpectCutKeepingTheKeys(app, *peg, camera, *panel, pegRow, 10, keys, moved);
}

TEST_F(Journey, APegBarDraggedShorterKeepsItsKeyOnTheNewLastFrame)
{
    using namespace peg_duration_journey;
    app.Start();
    QWidget* camera = nullptr;
    AS_PegLevelObj* peg = KeyAndMoveDown(app, 12, camera);
    ASSERT_NE(peg, nullptr);
    std::vector<std::pair<double, float>> const keys = KeysOf(*peg);
    float const moved = peg->GetPegMotionPathValueAt(11).GetY();

    int pegRow = -1;
    TL_TimelinePanel* panel = ShowThePegsRow(app, pegRow);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetLayerList().GetLayer(pegRow)->GetTrack().GetNumberOfFrames(), 20);
    // The bar's end, after frame 20, dragged back onto frame 12.
    TL_TracksControl& control = panel->GetTimeline().GetTracksView().GetTracksControl();
    app.Drag(timeline_journey::PaneOf(panel->GetTimeline().GetTracksView()),
             JourneyApp::Line(timeline_journey::TrackPoint(control, pegRow, 20),
                              timeline_journey::TrackPoint(control, pegRow, 11.5)));
    ExpectCutKeepingTheKeys(app, *peg, camera, *panel, pegRow, 12, keys, moved);
}
