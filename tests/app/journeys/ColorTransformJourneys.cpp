// The colour-transform panel of the property bar, as a user meets it: its sliders change how the levels under the
// effect look in the camera view, with undo, and the change is saved with the project.
#include "JourneyApp.h"

#include "app/shell/QDSDocument.h"
#include "document/commands/DC_EffectCommand.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_Factory.h"
#include "foundation/commands/UT_UndoRedoManager.h"

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QWidget>

namespace color_transform_journey {

// Pure red and black lie 255 apart in the red channel, so a tolerance of 40 keeps this check and
// IsRedless from accepting the same pixel.
bool IsRed(QColor const& colour)
{
    return JourneyApp::IsNear(colour, QColor(255, 0, 0), 40);
}

// The red square with its red gone: black.
bool IsRedless(QColor const& colour)
{
    return JourneyApp::IsNear(colour, QColor(0, 0, 0), 40);
}

// The menu entry is chosen only when there is no camera canvas yet, so a project that already
// shows the view is handled too. Failure is recorded without ending the journey, and null is
// returned, so callers check the result before using it.
QWidget* OpenCameraView(JourneyApp& app)
{
    if (app.Canvas(JourneyApp::kCamera) == nullptr)
        app.ChooseMenu({"Window", "Show Camera View"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return app.Canvas(JourneyApp::kCamera) != nullptr; }))
        << "the camera view did not open";
    // Asked for again after the wait, because the canvas may have come into being only during it.
    QWidget* camera = app.Canvas(JourneyApp::kCamera);
    if (camera != nullptr)
        app.Activate(camera);
    return camera;
}

// The middle of the camera view, where the square stands.
QRect Middle(QImage const& shot)
{
    // The multiplication comes before the integer division. A shot of 1000 by 500 gives the
    // rectangle at (400, 200), 200 wide and 100 high.
    return QRect(shot.width() * 2 / 5, shot.height() * 2 / 5, shot.width() / 5, shot.height() / 5);
}

bool ShowsRed(QImage const& shot)
{
    return JourneyApp::Count(shot, Middle(shot), IsRed) > 20;
}

// Both conditions are needed: a blank picture has no red either, and the dark pixels prove that
// the square is still drawn.
bool ShowsRedless(QImage const& shot)
{
    return JourneyApp::Count(shot, Middle(shot), IsRed) == 0 && JourneyApp::Count(shot, Middle(shot), IsRedless) > 20;
}

// No window creates effect levels yet: a colour-transform effect is made over the scene's drawing level, and made
// the current level as a click on its column would.
void ArrangeEffectOverTheDrawing(JourneyApp& app)
{
    // The effect is created by a command, but the drawing is put under it directly in the
    // composition order, so the steps that follow such a change are made here by hand. ASSERT
    // macros need a function returning void, which is why nothing is handed back.
    CAnimationSetObj* project = app.Application().GetWorkingDoc()->GetAnimationSet();
    CDopeSheetObj* scene = project->GetCurrentDopeSheet();
    AS_DrawingLevelObj* drawing = AS_GlobalCellIteratorObservable.GetCurrentDrawingLevelPtr();
    ASSERT_NE(drawing, nullptr);
    DC_CreateEffectCommand create(project, true, UT_String("Tint"), 1, FX_Factory::kColorTransform, AS_COVisIdx(),
                                  scene->GetId());
    ASSERT_TRUE(project->GetUndoRedoManager()->ExecuteCommand(&create, UT_String("Arrange")));
    // The history is emptied here, so that the journey's later Undo meets the slider's change and
    // not this preparation.
    project->GetUndoRedoManager()->ClearAll();
    AS_EffectLevel* effect = nullptr;
    // The cast gives null for levels of other kinds, and the loop ends at the first effect level.
    // The scene has just the one made above.
    for (std::size_t i = 0; i < scene->GetNumberOfLevel() && effect == nullptr; ++i)
        effect = dynamic_cast<AS_EffectLevel*>(scene->GetLevelListElem(i).GetLevel());
    ASSERT_NE(effect, nullptr);
    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    // A level's id leads first to its visible index and then to its entry index, which is what
    // ChangeParent is given. Both entries are looked up before the order changes.
    int const child =
        order->ToEntryIdx(order->GetVisIdxFromLevelId(AS_COVisIdx::kAllLevelsGroup, drawing->GetLevelId()));
    int const parent =
        order->ToEntryIdx(order->GetVisIdxFromLevelId(AS_COVisIdx::kAllLevelsGroup, effect->GetLevelId()));
    ASSERT_TRUE(order->ChangeParent(child, parent));
    // The reparenting went through no command, so the visible levels are refreshed, the project is
    // marked as modified and the observers are told of the new order explicitly.
    order->UpdateVisibleLevels();
    project->SetModified(true);
    AS_DopeSheetUpdateData orderChanged(AS_DopeSheetUpdateData::kCompositionOrderChanged,
                                        AS_DopeSheetUpdateData::kCompositionOrderCategory);
    project->GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, orderChanged);
    // The order matters: the effect is selected first, the current level is then taken from that
    // selection, and the observers hear of it last.
    AS_GlobalCellIteratorObservable.SetSelection(effect);
    AS_GlobalCellIteratorObservable.SetCurrentOnSelection();
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
}

// The handle of the slider dragged to its minimum.
void DragToMinimum(JourneyApp& app, QSlider* slider)
{
    // QSlider fills its style option in a protected method, so the option is filled here. The
    // style needs the orientation, range and position to work out where the handle is.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    QRect const handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    // The drag ends 20 pixels left of the widget's own edge. Overshooting makes the slider stop at
    // its minimum wherever within the handle it was gripped.
    app.Drag(slider, JourneyApp::Line(handle.center(), QPoint(-20, handle.center().y()), 8));
}

// The answer is prepared before the menu entry that opens the file dialog, and the application is
// stopped only once that answer has been used.
void SaveAsAndStop(JourneyApp& app, char const* name)
{
    app.AnswerFileDialog(app.HomeFile(name));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();
}

} // namespace color_transform_journey

TEST_F(Journey, TheRedFactorSliderTakesTheRedOutOfTheLevelsUnderTheEffect)
{
    using namespace color_transform_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    // The corners at 0.4 and 0.6 of the canvas match the middle fifth that Middle looks at in the
    // camera view.
    QRect const square(JourneyApp::At(canvas, 0.4, 0.4), JourneyApp::At(canvas, 0.6, 0.6));
    app.ChooseTool("rectangleTool");
    app.Drag(canvas, JourneyApp::Line(square.topLeft(), square.bottomRight()));
    // The pen colour is switched after the outline is drawn, so that only the fill takes colour 1,
    // and it is set back afterwards.
    app.ArrangePenColour(1);
    app.ChooseTool("paintTool");
    app.Click(canvas, square.center());
    app.ArrangePenColour(0);
    ArrangeEffectOverTheDrawing(app);

    QWidget* camera = OpenCameraView(app);
    ASSERT_NE(camera, nullptr);
    // This first look is the baseline: without it, the later check for missing red would prove
    // nothing about the slider.
    ASSERT_TRUE(app.ShowsSoon(camera, ShowsRed)) << "the camera view does not show the red square";

    // The effect's values are on the property bar's Colour Transform tab.
    QWidget* bar = app.PropertyBar();
    ASSERT_NE(bar, nullptr);
    auto* tabBar = bar->findChild<QTabBar*>();
    ASSERT_NE(tabBar, nullptr) << "the property bar has no tabs";
    // The tab is sought by its title, as its position is not fixed, and waited for, as the bar may
    // still be catching up with the new current level.
    ASSERT_TRUE(JourneyApp::Settle([&] {
        for (int i = 0; i < tabBar->count(); ++i)
            if (tabBar->tabText(i) == QStringLiteral("Colour Transform"))
                return true;
        return false;
    })) << "the property bar has no Colour Transform tab";
    for (int i = 0; i < tabBar->count(); ++i)
        if (tabBar->tabText(i) == QStringLiteral("Colour Transform"))
            app.Click(tabBar, tabBar->tabRect(i).center());
    auto* slider = qobject_cast<QSlider*>(JourneyApp::Find(QStringLiteral("multRedSlider"), bar));
    ASSERT_NE(slider, nullptr) << "the property bar shows no colour-transform panel";
    ASSERT_TRUE(JourneyApp::Settle([&] { return slider->isVisible() && slider->isEnabled(); }))
        << "the red factor's slider is not there to drag";
    DragToMinimum(app, slider);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_TRUE(app.ShowsSoon(camera, ShowsRedless)) << "the square keeps its red";

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(app.ShowsSoon(camera, ShowsRed)) << "undo does not bring the red back";
    app.ChooseMenu({"Edit", "Redo"});
    EXPECT_TRUE(app.ShowsSoon(camera, ShowsRedless)) << "redo does not take the red out again";

    SaveAsAndStop(app, "Redless");
    // The project was saved under the plain name, and is opened by that name with .qdpd added. The
    // earlier camera pointer belongs to the stopped run, so the view is fetched anew.
    app.Start({app.HomeFile("Redless.qdpd").GetUTF8Path()});
    QWidget* reopened = OpenCameraView(app);
    ASSERT_NE(reopened, nullptr);
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(reopened, ShowsRedless, &shot)) << "the saved project shows the red again";
    JourneyApp::Keep(shot, QStringLiteral("reopened"));
}
