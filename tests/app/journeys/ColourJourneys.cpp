// Colours as a user meets them: the property bar's colour tab with its swatches, their buttons and names, the colour
// picker, and the colour-transform tab seen through the camera view.
#include "CameraViewSupport.h"
#include "JourneyApp.h"

#include "app/shell/QDSDocument.h"
#include "document/commands/DC_EffectCommand.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CellIteratorObserverInterface.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_Factory.h"
#include "foundation/commands/UT_UndoRedoManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>

#include <algorithm>

namespace colour_journeys {

// Opens the property bar's tab of that title.
bool ShowTab(JourneyApp& app, QString const& title)
{
    return app.ShowPropertyTab(title);
}

// Looked up on each call, because a restart makes a new list. The result is null if the widget is
// not found or is not a list.
QListWidget* Swatches(JourneyApp& app)
{
    return qobject_cast<QListWidget*>(JourneyApp::Find(QStringLiteral("colorListBox"), app.PropertyBar()));
}

// Scrolling comes first, since the item's rectangle is given in viewport coordinates and changes
// with the scroll position. The click goes to the viewport, which is the widget that receives an
// item view's mouse events.
void ClickSwatch(JourneyApp& app, int row)
{
    QListWidget* swatches = Swatches(app);
    swatches->scrollToItem(swatches->item(row));
    app.Click(swatches->viewport(), swatches->visualItemRect(swatches->item(row)).center());
}

// The colour a swatch row shows, read off the screen at the middle of its swatch.
QColor SwatchColour(JourneyApp& app, int row)
{
    QListWidget* swatches = Swatches(app);
    swatches->scrollToItem(swatches->item(row));
    QRect const rect = swatches->visualItemRect(swatches->item(row));
    // Rendered after the scrolling, so the picture and the rectangle share the same coordinates.
    // The pixel is taken 8 to the right of the row's left edge, in the coloured part and clear of
    // the name.
    QImage const shot = JourneyApp::Rendered(swatches->viewport());
    return shot.pixelColor(rect.left() + 8, rect.center().y());
}

void ClickButton(JourneyApp& app, char const* name)
{
    QWidget* button = JourneyApp::Find(QString::fromLatin1(name), app.PropertyBar());
    ASSERT_NE(button, nullptr) << name;
    app.Click(button, button->rect().center());
}

// The colour picker's window, once shown.
QColorDialog* Picker()
{
    // The colour dialog is searched for inside each visible window, since findChild looks at
    // descendants and not at the window itself. That is why callers go through window() to reach
    // or close what surrounds it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            if (auto* dialog = window->findChild<QColorDialog*>())
                return dialog;
    return nullptr;
}

// Types the colour into the picker's HTML field, as a user does.
void PickColour(JourneyApp& app, QColor const& colour)
{
    QColorDialog* picker = Picker();
    ASSERT_NE(picker, nullptr) << "the colour picker is not shown";
    QLineEdit* html = nullptr;
    // The field has no name to go by and is recognised by its text, which starts with a number
    // sign. The colour is typed in the same form: (0, 170, 0) becomes #00aa00.
    for (QLineEdit* edit : picker->findChildren<QLineEdit*>())
        if (edit->text().startsWith(QLatin1Char('#')))
            html = edit;
    ASSERT_NE(html, nullptr) << "the picker has no HTML field";
    app.Type(html, colour.name());
}

// Closes the picker's window, which would hide the views under it.
void ClosePicker()
{
    // With no picker open, nothing happens. The surrounding window is closed, not just the dialog
    // embedded in it.
    if (QColorDialog* picker = Picker())
        picker->window()->close();
}

bool IsNearColour(QColor const& seen, QColor const& colour)
{
    return JourneyApp::IsNear(seen, colour, 40);
}

// The arguments are captured by value, because the returned check is run later and repeatedly,
// when the caller's temporaries are gone. The path is in the canvas coordinates of the shot, and
// at least the given number of pixels near it must match.
std::function<bool(QImage const&)> ShowsAround(std::vector<QPoint> const& path, QColor const& colour, int least)
{
    return [path, colour, least](QImage const& shot) {
        return JourneyApp::Count(shot, JourneyApp::Around(path, 8),
                                 [&](QColor const& seen) { return IsNearColour(seen, colour); }) >= least;
    };
}

// Waiting for the prepared answer to be used keeps the application from being stopped before the
// save dialog has been answered.
void SaveAsAndStop(JourneyApp& app, char const* name)
{
    app.AnswerFileDialog(app.HomeFile(name));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();
}

// Takes the same name as SaveAsAndStop and adds the .qdpd under which the project was saved.
// Widgets fetched before the restart must be fetched again.
void Reopen(JourneyApp& app, char const* name)
{
    app.Start({app.HomeFile(std::string(name) + ".qdpd").GetUTF8Path()});
}

// A level line from 30% to 70% of the canvas width at the given fraction of its height. The same
// points serve for drawing and for checking afterwards.
std::vector<QPoint> StrokeAcross(QWidget* canvas, double y)
{
    return JourneyApp::Line(JourneyApp::At(canvas, 0.3, y), JourneyApp::At(canvas, 0.7, y));
}

// Three strokes side by side give enough pixels for the thresholds of the checks: for 0.5 they run
// at 0.49, 0.5 and 0.51. The brush stays the chosen tool afterwards.
void DrawWide(JourneyApp& app, QWidget* canvas, double y)
{
    app.ChooseTool("brushTool");
    for (double offset : {-0.01, 0.0, 0.01})
        app.Drag(canvas, StrokeAcross(canvas, y + offset));
}

// ---- The colour-transform effect in the camera view ----

bool IsStrokeRed(QColor const& colour)
{
    // Bounds on each channel, not closeness to one red, so the palette's exact shade does not
    // matter: (200, 60, 60) passes, while the pink (255, 128, 128) does not.
    return colour.red() > 170 && colour.green() < 90 && colour.blue() < 90;
}

// Stopping at 45% of the height leaves out the centre of the field, which has red of its own. In a
// shot 400 high, rows 0 to 179 are counted.
int RedInUpperHalf(QImage const& shot)
{
    return JourneyApp::Count(shot, QRect(0, 0, shot.width(), shot.height() * 45 / 100), IsStrokeRed);
}

// The first row of the current palette whose swatch shows a plain red.
int RedRow(JourneyApp& app)
{
    // Reading each swatch scrolls the list, so its scroll position is changed afterwards. Without
    // a red swatch the result is -1, which callers must rule out before using it as a row.
    QListWidget* swatches = Swatches(app);
    for (int row = 0; row < swatches->count(); ++row)
        if (IsStrokeRed(SwatchColour(app, row)))
            return row;
    return -1;
}

// The selection must be set before it is made current, and the observers are told last, so that
// they find the new level in place.
void MakeCurrent(AS_DopeSheetLevelObj* level)
{
    AS_GlobalCellIteratorObservable.SetSelection(level);
    AS_GlobalCellIteratorObservable.SetCurrentOnSelection();
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
}

// No window creates effect levels yet: the journey puts a colour-transform effect over the drawn level, as the
// exposure sheet's commands will, and makes it the current level.
AS_EffectLevel* PutUnderColourTransform(JourneyApp& app)
{
    // ASSERT macros cannot be used in a function that returns a value, so failures are recorded
    // with EXPECT and null is returned for the journey to stop on.
    CAnimationSetObj* project = app.Application().GetWorkingDoc()->GetAnimationSet();
    CDopeSheetObj* scene = project->GetCurrentDopeSheet();
    AS_DopeSheetLevelObj* drawn = nullptr;
    // The drawn level is the first one with a bounding box that is not empty at frame 0; levels
    // without any drawing, and those of another kind, are passed over.
    for (std::size_t i = 0; i < scene->GetNumberOfLevel() && drawn == nullptr; ++i) {
        auto* element = dynamic_cast<AS_BaseLevelElement*>(scene->GetLevelListElem(i).GetLevel());
        if (element != nullptr && !element->GetBBox(0).IsEmpty())
            drawn = element;
    }
    EXPECT_NE(drawn, nullptr) << "no level holds the drawing";
    DC_CreateEffectCommand create(project, true, UT_String("Tint"), 1, FX_Factory::kColorTransform, AS_COVisIdx(),
                                  scene->GetId());
    // This command stays in the undo history beneath the slider's change, so the journey's single
    // undo must take back the slider alone and leave the effect.
    EXPECT_TRUE(project->GetUndoRedoManager()->ExecuteCommand(&create, UT_String("New Effect")));
    AS_EffectLevel* effect = nullptr;
    for (std::size_t i = 0; i < scene->GetNumberOfLevel() && effect == nullptr; ++i)
        effect = dynamic_cast<AS_EffectLevel*>(scene->GetLevelListElem(i).GetLevel());
    // The expectations above do not end the function, so this check keeps a missing level from
    // being used below.
    if (effect == nullptr || drawn == nullptr)
        return nullptr;
    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    // The first index is the child and the second its new parent: the drawing goes under the
    // effect, which then acts on it.
    EXPECT_TRUE(order->ChangeParent(order->GetIdxFromLevelId(drawn->GetLevelId()),
                                    order->GetIdxFromLevelId(effect->GetLevelId())));
    // The change of parent went past the undo manager, so the project is marked as modified by
    // hand.
    project->SetModified(true);
    MakeCurrent(effect);
    return effect;
}

// Makes the scene's colour-transform effect the current level again.
void MakeEffectCurrent(JourneyApp& app)
{
    CDopeSheetObj* scene = app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    // The first effect level found is taken, which is enough for a scene holding a single effect.
    // Finding none counts as a failure of the journey.
    for (std::size_t i = 0; i < scene->GetNumberOfLevel(); ++i)
        if (auto* effect = dynamic_cast<AS_EffectLevel*>(scene->GetLevelListElem(i).GetLevel())) {
            MakeCurrent(effect);
            return;
        }
    ADD_FAILURE() << "the reopened scene has no effect level";
}

using camera_view_support::OpenCameraView;

// Drags the slider's handle all the way to the left, as a user does.
void DragToMinimum(JourneyApp& app, QSlider* slider)
{
    // The option is filled field by field because QSlider's own method for it is protected. With a
    // wrong range or position the style would place the handle elsewhere, and the drag would miss
    // it.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    QRect const handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    // The groove gives the left end of the handle's travel. Ending 20 pixels beyond it makes sure
    // that the value reaches the minimum and is held there.
    QRect const groove = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
    app.Drag(slider, JourneyApp::Line(handle.center(), QPoint(groove.left() - 20, handle.center().y()), 8));
}

} // namespace colour_journeys

TEST_F(Journey, TheColourTransformPanelTakesTheRedOutOfTheCameraView)
{
    using namespace colour_journeys;
    app.Start();
    QWidget* canvas = app.Canvas();
    // The camera view is opened before anything is drawn, so that the red it already shows can be
    // measured.
    QWidget* camera = OpenCameraView(app);
    ASSERT_NE(camera, nullptr);
    QImage shot;
    // Any picture will do here: the wait serves to get a first shot for the baseline count.
    ASSERT_TRUE(app.ShowsSoon(
        camera, [](QImage const& picture) { return !picture.isNull(); }, &shot));
    // Later checks compare with this count and not with zero. With 30 red pixels at the start, the
    // stroke must bring at least 181.
    int const redBefore = RedInUpperHalf(shot);

    // A red stroke in the upper part of the drawing, away from the red of the field's centre.
    ASSERT_TRUE(ShowTab(app, QStringLiteral("Colour"))) << "the property bar has no Colour tab";
    int const red = RedRow(app);
    ASSERT_GE(red, 0) << "the palette shows no red swatch";
    ClickSwatch(app, red);
    // The three strokes run at 0.34, 0.35 and 0.36 of the canvas height, to fall in the part that
    // RedInUpperHalf counts.
    DrawWide(app, canvas, 0.35);
    ASSERT_TRUE(app.ShowsSoon(
        camera, [&](QImage const& picture) { return RedInUpperHalf(picture) > redBefore + 150; }, &shot))
        << "the camera view does not show the red stroke";
    JourneyApp::Keep(shot, QStringLiteral("red"));

    // The effect is made and becomes current before its tab is opened, since the tab's slider
    // edits the current level.
    ASSERT_NE(PutUnderColourTransform(app), nullptr);
    ASSERT_TRUE(ShowTab(app, QStringLiteral("Colour Transform"))) << "the property bar has no Colour Transform tab";
    auto* slider = qobject_cast<QSlider*>(JourneyApp::Find(QStringLiteral("multRedSlider"), app.PropertyBar()));
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->isEnabled()) << "the red multiplier is not editable at the effect's first frame";
    DragToMinimum(app, slider);
    EXPECT_EQ(slider->value(), slider->minimum());
    // Red must fall back to within 10 pixels of the baseline, while more than 150 pixels of ink
    // remain. The second condition rules out a stroke that has vanished instead of losing its red.
    auto const withoutRed = [&](QImage const& picture) {
        return RedInUpperHalf(picture) <= redBefore + 10 &&
               JourneyApp::Count(picture, QRect(0, 0, picture.width(), picture.height() * 45 / 100),
                                 JourneyApp::IsInk) > 150;
    };
    EXPECT_TRUE(app.ShowsSoon(camera, withoutRed, &shot)) << "the camera view still shows red";
    JourneyApp::Keep(shot, QStringLiteral("without red"));

    // One undo has to restore the red, so the whole drag must count as a single step.
    app.PressKeys(QKeySequence::Undo);
    EXPECT_TRUE(app.ShowsSoon(camera, [&](QImage const& picture) { return RedInUpperHalf(picture) > redBefore + 150; }))
        << "undo does not bring the red back";
    app.PressKeys(QKeySequence::Redo);
    EXPECT_TRUE(app.ShowsSoon(camera, withoutRed)) << "redo does not take the red out again";

    SaveAsAndStop(app, "Tinted");
    Reopen(app, "Tinted");
    // The canvas of the stopped run is gone, so the pointer is replaced. The baseline count from
    // before the drawing still serves for the same check.
    camera = OpenCameraView(app);
    ASSERT_NE(camera, nullptr);
    // The reopened project starts on the drawing with a drawing tool, which the camera view shows over the scene as
    // the drawing view does, in its own colours: the effect is made current again, as before saving.
    MakeEffectCurrent(app);
    EXPECT_TRUE(app.ShowsSoon(camera, withoutRed, &shot)) << "the reopened project shows red again";
    JourneyApp::Keep(shot, QStringLiteral("reopened"));
}

// ---- The colour tab ----

TEST_F(Journey, ANewColourSetInThePickerPaintsAndRecoloursAStrokeAndIsSavedWithTheProject)
{
    using namespace colour_journeys;
    app.Start();
    QWidget* canvas = app.Canvas();
    ASSERT_TRUE(ShowTab(app, QStringLiteral("Colour"))) << "the property bar has no Colour tab";
    QListWidget* swatches = Swatches(app);
    ASSERT_NE(swatches, nullptr);
    // Rows count from zero, so the old count is also the row of the swatch added next: with 5
    // swatches, the new one is row 5.
    int const count = swatches->count();
    ASSERT_GT(count, 1);

    ClickButton(app, "addColorButton");
    ASSERT_EQ(swatches->count(), count + 1) << "no swatch was added";
    // The new swatch must be the current one, because the picker opened next edits the current
    // colour.
    EXPECT_EQ(swatches->currentRow(), count);
    ClickButton(app, "showColorPickerButton");
    QColor const green(0, 170, 0);
    PickColour(app, green);
    ClosePicker();
    EXPECT_TRUE(IsNearColour(SwatchColour(app, count), green)) << "the new swatch does not show the picked colour";

    // Kept for the whole journey, including after reopening, where the stroke is expected at the
    // same canvas points.
    std::vector<QPoint> const stroke = StrokeAcross(canvas, 0.5);
    DrawWide(app, canvas, 0.5);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsAround(stroke, green, 150))) << "the stroke is not drawn in green";

    // The stroke selected, another swatch recolours it, in one undo step.
    int const red = RedRow(app);
    ASSERT_GE(red, 0);
    // The expected colour is read from the swatch itself, so the check holds for whatever red the
    // palette has.
    QColor const redColour = SwatchColour(app, red);
    app.ChooseTool("drawingSelectTool");
    // The selection rectangle from (0.2, 0.4) to (0.8, 0.6) encloses all three strokes, which span
    // 0.3 to 0.7 across and 0.49 to 0.51 down.
    app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.2, 0.4), JourneyApp::At(canvas, 0.8, 0.6)));
    // The tab is asked for again, in case the change of tool or selection has brought another one
    // to the front.
    ShowTab(app, QStringLiteral("Colour"));
    ClickSwatch(app, red);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsAround(stroke, redColour, 150))) << "the stroke is not recoloured";
    app.PressKeys(QKeySequence::Undo);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsAround(stroke, green, 150))) << "one undo does not bring the green back";
    app.PressKeys(QKeySequence::Redo);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsAround(stroke, redColour, 150)));

    SaveAsAndStop(app, "Coloured");
    Reopen(app, "Coloured");
    canvas = app.Canvas();
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsAround(stroke, redColour, 150), &shot)) << "the stroke lost its colour";
    JourneyApp::Keep(shot, QStringLiteral("reopened"));
    ASSERT_TRUE(ShowTab(app, QStringLiteral("Colour")));
    // The list from before the restart no longer exists, so the pointer must be renewed before the
    // rows are counted.
    swatches = Swatches(app);
    ASSERT_EQ(swatches->count(), count + 1) << "the added colour was not saved";
    EXPECT_TRUE(IsNearColour(SwatchColour(app, count), green)) << "the added colour lost its value";
}

// Here the swatch itself is changed, with no stroke selected, whereas the journey above gives a
// selected stroke another swatch. The stroke can change only by following its palette colour.
TEST_F(Journey, EditingTheColourOfASwatchRepaintsItsStrokesThroughUndoRedoAndReopening)
{
    using namespace colour_journeys;
    app.Start();
    QWidget* canvas = app.Canvas();
    ASSERT_TRUE(ShowTab(app, QStringLiteral("Colour")));
    int const red = RedRow(app);
    ASSERT_GE(red, 0);
    QColor const redColour = SwatchColour(app, red);
    ClickSwatch(app, red);
    std::vector<QPoint> const stroke = StrokeAcross(canvas, 0.5);
    DrawWide(app, canvas, 0.5);
    ASSERT_TRUE(app.ShowsSoon(canvas, ShowsAround(stroke, redColour, 150)));

    ShowTab(app, QStringLiteral("Colour"));
    ClickButton(app, "showColorPickerButton");
    // Far from the red it replaces in both the red and the blue channel, so a tolerance of 40
    // cannot confuse the two. It is typed as #1428d2.
    QColor const blue(20, 40, 210);
    PickColour(app, blue);
    ClosePicker();
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsAround(stroke, blue, 150))) << "the stroke does not follow its colour";
    EXPECT_TRUE(IsNearColour(SwatchColour(app, red), blue));

    app.PressKeys(QKeySequence::Undo);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsAround(stroke, redColour, 150))) << "undo does not bring the red back";
    // The swatch is checked along with the stroke, as undo has to restore the palette entry and
    // what is painted with it.
    EXPECT_TRUE(IsNearColour(SwatchColour(app, red), redColour));
    app.PressKeys(QKeySequence::Redo);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsAround(stroke, blue, 150)));

    SaveAsAndStop(app, "Edited");
    Reopen(app, "Edited");
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), ShowsAround(stroke, blue, 150), &shot)) << "the edit was not saved";
    JourneyApp::Keep(shot, QStringLiteral("reopened"));
    ASSERT_TRUE(ShowTab(app, QStringLiteral("Colour")));
    // The row number is still valid after reopening, because the journey edits a swatch without
    // adding or removing any.
    EXPECT_TRUE(IsNearColour(SwatchColour(app, red), blue));
}

TEST_F(Journey, AGradientTickedInThePickerStartsFromTheColourJustPicked)
{
    using namespace colour_journeys;
    app.Start();
    ASSERT_TRUE(ShowTab(app, QStringLiteral("Colour")));
    int const red = RedRow(app);
    ASSERT_GE(red, 0);
    ClickSwatch(app, red);
    ClickButton(app, "showColorPickerButton");
    QColor const purple(0x80, 0x00, 0xc0);
    PickColour(app, purple);
    // The picker is left open after the colour is typed, since the gradient has to be ticked in
    // the same window.
    QColorDialog* picker = Picker();
    ASSERT_NE(picker, nullptr);
    // Searched for from the surrounding window, as the control need not lie inside the colour
    // dialog itself.
    QWidget* gradient = JourneyApp::Find(QStringLiteral("m_colorType"), picker->window());
    ASSERT_NE(gradient, nullptr) << "the picker offers no gradient";
    // The click lands near the left edge at half height, where the box to tick stands, and not in
    // the middle of the control.
    app.Click(gradient, QPoint(8, gradient->height() / 2));
    ClosePicker();

    // Across the whole swatch: the picked colour at both ends, the old red nowhere.
    QListWidget* swatches = Swatches(app);
    // ClickSwatch has already scrolled this row into view, so its rectangle lies within the
    // rendered viewport.
    QRect const rect = swatches->visualItemRect(swatches->item(red));
    QImage const shot = JourneyApp::Rendered(swatches->viewport());
    // SwatchColour reads one pixel, 8 from the left, which could not tell a gradient from a plain
    // colour. Samples at 2 and 12 show whether either side has kept the old red.
    for (int x : {rect.left() + 2, rect.left() + 12}) {
        QColor const seen = shot.pixelColor(x, rect.center().y());
        EXPECT_TRUE(IsNearColour(seen, purple)) << "at " << x << " the swatch shows " << seen.name().toStdString();
    }
}

namespace colour_journeys {

// The name of a swatch, as renaming it shows it: a double-click on its name opens the name for editing, and Return
// leaves it as it was.
QString SwatchName(JourneyApp& app, int row)
{
    QListWidget* swatches = Swatches(app);
    swatches->scrollToItem(swatches->item(row));
    QRect const rect = swatches->visualItemRect(swatches->item(row));
    // Ten pixels in from the right edge lies on the name's side of the row, away from the coloured
    // swatch at the left.
    app.DoubleClick(swatches->viewport(), QPoint(rect.right() - 10, rect.center().y()));
    QLineEdit* editor = nullptr;
    // The item view creates its editor as a child of the viewport once editing starts, so it is
    // waited for, and only a visible one is accepted.
    JourneyApp::Settle([&] {
        for (QLineEdit* edit : swatches->viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                editor = edit;
        return editor != nullptr;
    });
    if (!editor) {
        ADD_FAILURE() << "a double-click on the name of swatch " << row << " does not open it for editing";
        return {};
    }
    // Read before Return is pressed, because the view discards the editor when editing ends.
    QString const name = editor->text();
    // Straight to the editor: the property bar is a window of its own.
    app.PressKeyIn(editor, Qt::Key_Return);
    EXPECT_TRUE(JourneyApp::Settle([&] { return !editor->isVisible(); })) << "Return leaves the name open";
    return name;
}

// The darkest grey of the button's picture, in the middle of the button where its icon stands.
int DarkestOfIcon(QImage const& shot, QAbstractButton const& button)
{
    // A button of 40 by 30 with an icon of 16 by 16 gives columns 12 to 27 and rows 7 to 22.
    // QRect's right and bottom are inclusive, hence the <= in the loops.
    QRect icon(QPoint(), button.iconSize());
    icon.moveCenter(QRect(QPoint(), shot.size()).center());
    // Starting from white means that an icon without any darker pixel yields 255 and cannot pass
    // as enabled.
    int darkest = 255;
    for (int y = icon.top(); y <= icon.bottom(); ++y)
        for (int x = icon.left(); x <= icon.right(); ++x)
            darkest = std::min(darkest, qGray(shot.pixel(x, y)));
    return darkest;
}

} // namespace colour_journeys

TEST_F(Journey, TheSwatchButtonsReadAsEnabledAndANewColourTakesANameNoSwatchHas)
{
    using namespace colour_journeys;
    app.Start();
    ASSERT_TRUE(ShowTab(app, QStringLiteral("Colour")));
    QListWidget* swatches = Swatches(app);
    ASSERT_NE(swatches, nullptr);
    int const count = swatches->count();
    ASSERT_GT(count, 1);
    ClickSwatch(app, 0);

    // Enabled, the + and - pictures are drawn dark: faded to the button's look, the old mid grey came out pale (about
    // 157 at its darkest) and read as disabled.
    for (char const* name : {"addColorButton", "removeColorButton"}) {
        auto* button = qobject_cast<QAbstractButton*>(JourneyApp::Find(QString::fromLatin1(name), app.PropertyBar()));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        // Painted anew: the property bar may lie under the main window in the default layout.
        QImage const shot = JourneyApp::Rendered(button);
        JourneyApp::Keep(shot, QString::fromLatin1(name));
        // The limit of 135 lies well below the 157 of the faded look, leaving room for small
        // differences in rendering.
        EXPECT_LT(DarkestOfIcon(shot, *button), 135) << name << " looks disabled";
    }

    ClickButton(app, "addColorButton");
    ASSERT_EQ(swatches->count(), count + 1) << "no swatch was added";
    // The new swatch is last, at the row equal to the old count. SwatchName returns an empty text
    // when no editor opens, which the next check catches.
    QString const added = SwatchName(app, count);
    EXPECT_FALSE(added.isEmpty());
    // Each older swatch is opened for editing in turn and left unchanged, so reading its name does
    // not alter the palette being compared.
    for (int row = 0; row < count; ++row)
        EXPECT_NE(SwatchName(app, row), added) << "the new colour is named as swatch " << row;
}
