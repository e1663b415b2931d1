// The motion point tab of the property bar on a project: what it shows of the selected path point, where a typed
// frame leads, what each typed value, slider drag and point button records.
#include "app/scenepanels/CSplineTabDlg.h"
#include "ScenePanelTestSupport.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/CCatmullPoint.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/input/PL_KeyboardStateProvider.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <utility>

namespace {

class CSplineTabDlgTest_HeldKeys : public PL_KeyboardStateProvider
{
public:
    Qt::KeyboardModifiers GetHeldModifiers() const override { return held; }
    bool IsKeyHeld(uint16_t) const override { return false; }

    Qt::KeyboardModifiers held = Qt::NoModifier;
};

// A peg starting at scene frame 5 over 20 frames, its path a Catmull curve with keys locked in time at peg frames
// 0, 4, 10 and 19: scene frames 5, 9, 15 and 24.
class SplineTabTest : public ScenePanelTest::PropertyBarOnProject
{
protected:
    static constexpr int kStart = 5;
    static constexpr int kFrames = 20;

    void SetUp() override
    {
        PropertyBarOnProject::SetUp();
        PR_Preferences::GetInstance()->StoreUserPref(UT_String("UIUnits"), UT_String("coordinateUnit"), 2);
        peg = AddPeg("Peg", kFrames);
        peg->SetStartFrame(kStart);
        AS_CommonPegLevel::Attributes& motion = Statics(peg);
        motion.motionPath.Set(std::make_unique<CCatmullCurve>(0, C3DPoint(-400, 0, 0), kFrames - 1, C3DPoint(400, 0, 0),
                                                              &motion.velocity, false));
        AddKey(C3DPoint(-200, 100, 0), 4.0, true);
        AddKey(C3DPoint(0, 50, 0), 10.0, true);
        ASSERT_EQ(Path().GetPointList().size(), 4u);
        SelectPoint(1);
        tab = dynamic_cast<CSplineTabDlg*>(bar->GetPanel(CPropertyBar::kMotionPointPanel));
        ASSERT_NE(tab, nullptr);
        ASSERT_EQ(bar->GetTabs()->currentWidget(), tab);
    }

    // A point not locked in time takes the frame the path's timing gives it, near the one asked for.
    short AddKey(const C3DPoint& position, double frame, bool locked)
    {
        short number = 0;
        Path().AddPoint(false, position, frame, number, locked, false, 0.0);
        Path().DiscretizeCurve(true);
        return number;
    }
    C3DFunction& Path() { return *Statics(peg).motionPath.Get(); }
    CCatmullPoint& Point(int index)
    {
        return dynamic_cast<CCatmullPoint&>(*Path().GetPointList()[static_cast<std::size_t>(index)]);
    }
    void SelectPoint(int index)
    {
        AS_GlobalCellIteratorObservable.SelectSplinePoint(peg, index);
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
    }
    int Selected() const { return AS_GlobalCellIteratorObservable.GetSelectedSplinePointIndex(); }
    QLineEdit* Edit(const char* name) { return Child<QLineEdit>(tab, name); }
    QSlider* Slider(const char* name) { return Child<QSlider>(tab, name); }
    double FieldValue(const char* name) { return Edit(name)->text().section(QLatin1Char(' '), 0, 0).toDouble(); }

    AS_PegLevelObj* peg = nullptr;
    CSplineTabDlg* tab = nullptr;
};

TEST_F(SplineTabTest, ShowsThePointAndWhatThePegHasAtItsFrame)
{
    peg->SetOffsetEW(30.0);
    Statics(peg).staticRotation = 10.0;
    Statics(peg).staticScale.SetPoint(2.0, 3.0);
    tab->Refresh();
    EXPECT_EQ(Child<QLabel>(tab, "name")->text(), QStringLiteral("Peg"));
    EXPECT_EQ(Edit("frame")->text(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(FieldValue("offsetEW"), -170.0);
    EXPECT_DOUBLE_EQ(FieldValue("offsetNS"), 100.0);
    EXPECT_DOUBLE_EQ(FieldValue("rotation"), 10.0);
    EXPECT_DOUBLE_EQ(FieldValue("scaleEW"), 2.0);
    EXPECT_DOUBLE_EQ(FieldValue("scaleNS"), 3.0);
    EXPECT_TRUE(Child<QCheckBox>(tab, "lockInTime")->isChecked());

    // A point not locked in time shows its fractional frame and keys nothing of the peg.
    const short loose = AddKey(C3DPoint(-100, 80, 0), 7.5, false);
    SelectPoint(loose);
    EXPECT_EQ(Edit("frame")->text(), QString::asprintf("%.2f", kStart + Point(loose).GetFrame() + 1));
    for (const char* keyed : {"rotation", "pivotNS", "pivotEW", "scaleNS", "scaleEW"})
        EXPECT_FALSE(Edit(keyed)->isEnabled()) << keyed;
    EXPECT_TRUE(Edit("offsetEW")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(tab, "constantKeyFrame")->isEnabled());
}

// What each point offers by its place on the path.
TEST_F(SplineTabTest, TheButtonsFollowThePointsPlace)
{
    struct Case
    {
        int point;
        bool previous, next, inner;
    };
    for (const Case c : {Case{0, false, true, false}, Case{1, true, true, true}, Case{3, true, false, false}}) {
        SelectPoint(c.point);
        EXPECT_EQ(Child<QToolButton>(tab, "previousPoint")->isEnabled(), c.previous) << c.point;
        EXPECT_EQ(Child<QToolButton>(tab, "nextPoint")->isEnabled(), c.next) << c.point;
        EXPECT_EQ(Child<QToolButton>(tab, "removePoint")->isEnabled(), c.inner) << c.point;
        EXPECT_EQ(Child<QCheckBox>(tab, "lockInTime")->isEnabled(), c.inner) << c.point;
        EXPECT_EQ(Slider("tensionSlider")->isEnabled(), c.inner) << c.point;
        EXPECT_EQ(Edit("bias")->isEnabled(), c.inner) << c.point;
        EXPECT_TRUE(Child<QCheckBox>(tab, "constantKeyFrame")->isEnabled()) << c.point;
    }
}

// A typed frame (counted from 1) selects the point at it or nearest to it, the later one on a tie, and never
// records anything; the frame field then shows the selected point's frame.
TEST_F(SplineTabTest, ATypedFrameSelectsTheNearestPoint)
{
    struct Case
    {
        const char* typed;
        int selected;
        const char* shown;
    };
    const Case cases[] = {
        {"1", 0, "6"},                       // before the peg: its first point
        {"40", 3, "25"},                     // after it: the last
        {"10", 1, "10"},                     // exactly on a point
        {"12", 1, "10"},                     // scene frame 11: 2 after one point, 4 before the next
        {"14", 2, "16"},                     // scene frame 13: nearer the next
        {"13", 2, "16"},                     // scene frame 12, exactly between 9 and 15: the later
        {"8", 1, "10"},                      // scene frame 7, exactly between 5 and 9: the later
        {"7.5", 0, "6"},                     // scene frame 6.5: nearer the first
        {"9.75", 1, "10"}, {"abc", 1, "10"}, // not a frame: the selection stays and the field shows its frame again
    };
    const std::size_t before = History().GetUndoCount();
    for (const Case& c : cases) {
        SelectPoint(1);
        Type(Edit("frame"), QString::fromLatin1(c.typed));
        EXPECT_EQ(Selected(), c.selected) << c.typed;
        EXPECT_EQ(Edit("frame")->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    EXPECT_EQ(History().GetUndoCount(), before);
    EXPECT_DOUBLE_EQ(Point(1).GetFrame(), 4.0);
}

// Rotation, pivot and scale set a key of the peg's function at the point's frame, relative to the static values.
TEST_F(SplineTabTest, TypedValuesKeyThePegAtThePointsFrame)
{
    Statics(peg).staticRotation = 10.0;
    tab->Refresh();
    const double frame = Point(1).GetFrame();
    ASSERT_EQ(Statics(peg).rotationAngle.Get()->GetKeyPointNumber(frame), -1);
    const std::size_t before = History().GetUndoCount();
    Type(Edit("rotation"), QStringLiteral("30"));
    ASSERT_EQ(History().GetUndoCount(), before + 1);
    const short key = Statics(peg).rotationAngle.Get()->GetKeyPointNumber(frame);
    ASSERT_NE(key, -1);
    EXPECT_NEAR(peg->GetPegRotationAngleValueAt(kStart + frame), 20.0, 1e-9);
    EXPECT_DOUBLE_EQ(FieldValue("rotation"), 30.0);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Statics(peg).rotationAngle.Get()->GetKeyPointNumber(frame), -1);

    // Proportional scaling keys both scales with one command.
    Statics(peg).proportionalScaling = true;
    Statics(peg).staticScale.SetPoint(2.0, 2.0);
    tab->Refresh();
    EXPECT_FALSE(Edit("scaleEW")->isEnabled());
    Type(Edit("scaleNS"), QStringLiteral("3"));
    EXPECT_EQ(History().GetUndoCount(), before + 1);
    EXPECT_NEAR(peg->GetPegScaleNSValueAt(kStart + frame), 1.5, 1e-9);
    EXPECT_NEAR(peg->GetPegScaleEWValueAt(kStart + frame), 1.5, 1e-9);

    // An offset moves the point by the difference to the peg's offset and keeps its other coordinates.
    peg->SetOffsetEW(50.0);
    tab->Refresh();
    Type(Edit("offsetEW"), QStringLiteral("0"));
    EXPECT_FLOAT_EQ(Point(1).GetX(), -50.0f);
    EXPECT_FLOAT_EQ(Point(1).GetY(), 100.0f);
}

// Over a static scale of 0 no key value gives the typed scale: nothing is recorded, nothing divides by zero, and
// the field shows the peg's scale again.
TEST_F(SplineTabTest, AScaleOverAStaticScaleOfZeroRecordsNothing)
{
    for (const char* field : {"scaleNS", "scaleEW"}) {
        Statics(peg).staticScale.SetPoint(0.0, 0.0);
        tab->Refresh();
        const std::size_t before = History().GetUndoCount();
        Type(Edit(field), QStringLiteral("2"));
        EXPECT_EQ(History().GetUndoCount(), before) << field;
        EXPECT_DOUBLE_EQ(FieldValue(field), 0.0) << field;
        EXPECT_EQ(Statics(peg).scaleNS.Get()->GetKeyPointNumber(Point(1).GetFrame()), -1) << field;
        EXPECT_EQ(Statics(peg).scaleEW.Get()->GetKeyPointNumber(Point(1).GetFrame()), -1) << field;
    }
}

// Tension, continuity and bias outside -1..1 are refused with a warning; the field and the point keep the value
// from before, and the edit keeps the focus with its text selected. A value inside is one command.
TEST_F(SplineTabTest, AShapeOutsideItsRangeIsRefusedAndRestored)
{
    UT_RecordingMessageHandler messages;
    const UT_MsgHandlerSetter setter(&messages);
    Point(1).SetTension(0.25f);
    tab->Refresh();
    const std::size_t before = History().GetUndoCount();
    Type(Edit("tension"), QStringLiteral("1.5"));
    EXPECT_EQ(History().GetUndoCount(), before);
    ASSERT_EQ(messages.GetMessages().size(), 1u);
    EXPECT_EQ(messages.GetMessages()[0].type, UT_MessageHandler::kWarning);
    EXPECT_TRUE(messages.GetMessages()[0].text.ToQString().contains(QLatin1String("1")));
    EXPECT_FLOAT_EQ(Point(1).GetTension(), 0.25f);
    EXPECT_DOUBLE_EQ(FieldValue("tension"), 0.25);
    EXPECT_EQ(tab->focusWidget(), Edit("tension"));
    EXPECT_EQ(Edit("tension")->selectedText(), Edit("tension")->text());
    EXPECT_EQ(Slider("tensionSlider")->value(), 625);

    Type(Edit("bias"), QStringLiteral("-2"));
    EXPECT_EQ(messages.GetMessages().size(), 2u);
    EXPECT_EQ(History().GetUndoCount(), before);

    Type(Edit("continuity"), QStringLiteral("0.5"));
    ASSERT_EQ(History().GetUndoCount(), before + 1);
    EXPECT_FLOAT_EQ(Point(1).GetContinuity(), 0.5f);
    ASSERT_TRUE(History().Undo());
    EXPECT_FLOAT_EQ(Point(1).GetContinuity(), 0.0f);
    EXPECT_DOUBLE_EQ(FieldValue("continuity"), 0.0);
}

TEST(SplineTabSliderScale, MapsMinusOneToOneOntoTheSlider)
{
    EXPECT_EQ(CSplineTabDlg::SliderPosition(-1.0f), 0);
    EXPECT_EQ(CSplineTabDlg::SliderPosition(1.0f), 1000);
    EXPECT_EQ(CSplineTabDlg::SliderPosition(0.5f), 750);
    EXPECT_FLOAT_EQ(CSplineTabDlg::SliderValue(750), 0.5f);
    EXPECT_FLOAT_EQ(CSplineTabDlg::SliderValue(0), -1.0f);
}

class SplineTabSliderTest : public SplineTabTest
{
protected:
    void SetUp() override
    {
        SplineTabTest::SetUp();
        m_keys.emplace(PL_Keyboard::StateProviderHook(), &keys);
    }
    void TearDown() override
    {
        m_keys.reset();
        SplineTabTest::TearDown();
    }
    std::vector<float> Tensions()
    {
        std::vector<float> tensions;
        for (int i = 0; i < 4; ++i)
            tensions.push_back(Point(i).GetTension());
        return tensions;
    }

    CSplineTabDlgTest_HeldKeys keys;

private:
    std::optional<UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride> m_keys;
};

// A drag previews on the point and records one command on release, which undo reverses.
TEST_F(SplineTabSliderTest, ADragPreviewsAndRecordsOneCommand)
{
    QSlider* slider = Slider("tensionSlider");
    ASSERT_EQ(slider->value(), 500);
    const std::size_t before = History().GetUndoCount();
    slider->setSliderDown(true);
    slider->setSliderPosition(600);
    slider->setSliderPosition(750);
    EXPECT_FLOAT_EQ(Point(1).GetTension(), 0.5f);
    EXPECT_DOUBLE_EQ(FieldValue("tension"), 0.5);
    EXPECT_EQ(History().GetUndoCount(), before);
    slider->setSliderDown(false);
    ASSERT_EQ(History().GetUndoCount(), before + 1);
    EXPECT_FLOAT_EQ(Point(1).GetTension(), 0.5f);
    ASSERT_TRUE(History().Undo());
    EXPECT_FLOAT_EQ(Point(1).GetTension(), 0.0f);
    EXPECT_EQ(slider->value(), 500);

    // A click on the track is one command at once.
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(History().GetUndoCount(), before + 1);
    EXPECT_FLOAT_EQ(Point(1).GetTension(), CSplineTabDlg::SliderValue(500 + slider->pageStep()));
    ASSERT_TRUE(History().Undo());
    EXPECT_FLOAT_EQ(Point(1).GetTension(), 0.0f);
}

// Shift during the drag edits every point; released mid-drag, the others get their values back.
TEST_F(SplineTabSliderTest, ShiftDuringTheDragEditsEveryPoint)
{
    Point(2).SetTension(-0.5f);
    tab->Refresh();
    const std::vector<float> original = Tensions();
    QSlider* slider = Slider("tensionSlider");
    const std::size_t before = History().GetUndoCount();
    slider->setSliderDown(true);
    keys.held = Qt::ShiftModifier;
    slider->setSliderPosition(750);
    EXPECT_EQ(Tensions(), std::vector<float>(4, 0.5f));
    keys.held = Qt::NoModifier;
    slider->setSliderPosition(600);
    std::vector<float> selectedOnly = original;
    selectedOnly[1] = CSplineTabDlg::SliderValue(600);
    EXPECT_EQ(Tensions(), selectedOnly);
    slider->setSliderDown(false);
    ASSERT_EQ(History().GetUndoCount(), before + 1);
    EXPECT_EQ(Tensions(), selectedOnly);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Tensions(), original);

    // Held to the end, the command covers every point, and undo restores each one's own value.
    slider->setSliderDown(true);
    keys.held = Qt::ShiftModifier;
    slider->setSliderPosition(250);
    slider->setSliderDown(false);
    EXPECT_EQ(Tensions(), std::vector<float>(4, CSplineTabDlg::SliderValue(250)));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Tensions(), original);
}

// Answers the add-point dialogs in turn: each answer is a frame (counted from 1) and a type, or none to cancel.
struct CSplineTabDlgTest_Answer
{
    const char* frame;
    int type;
};

void CSplineTabDlgTest_AnswerDialogs(std::deque<std::optional<CSplineTabDlgTest_Answer>> answers)
{
    QTimer::singleShot(0, [answers]() mutable {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        const std::optional<CSplineTabDlgTest_Answer> answer = answers.front();
        answers.pop_front();
        if (!answers.empty())
            CSplineTabDlgTest_AnswerDialogs(answers);
        auto* buttons = dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
        if (!answer) {
            buttons->CancelButton()->click();
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("frame"))->setText(QString::fromLatin1(answer->frame));
        dialog->findChild<QComboBox*>(QStringLiteral("type"))->setCurrentIndex(answer->type);
        buttons->OKButton()->click();
    });
}

// The add-point dialog comes back after each refused answer, and the point added becomes the selected one.
TEST_F(SplineTabTest, TheAddPointDialogAsksUntilAPointCanBeAdded)
{
    UT_RecordingMessageHandler messages;
    const UT_MsgHandlerSetter setter(&messages);
    const std::size_t before = History().GetUndoCount();
    // A fractional key frame, a frame before the peg, the frame of a key: each refused; then a fractional point.
    CSplineTabDlgTest_AnswerDialogs({CSplineTabDlgTest_Answer{"8.5", 1}, CSplineTabDlgTest_Answer{"2", 0},
                                     CSplineTabDlgTest_Answer{"10", 1}, CSplineTabDlgTest_Answer{"8.5", 0}});
    QTest::mouseClick(Child<QToolButton>(tab, "addPoint"), Qt::LeftButton);
    ASSERT_EQ(messages.GetMessages().size(), 3u);
    const auto text = [&messages](std::size_t i) { return messages.GetMessages()[i].text.ToQString(); };
    EXPECT_EQ(text(0), SP_ScenePanelDlg::PanelText("IDS_SUI_FRAME_NUMBER_INTEGER"));
    EXPECT_EQ(text(1), SP_ScenePanelDlg::PanelText("IDS_SUI_VALID_FRAME_NUMBER"));
    EXPECT_EQ(text(2), SP_ScenePanelDlg::PanelText("IDS_SUI_KEY_FRAME_ALREADY_EXIST"));
    ASSERT_EQ(History().GetUndoCount(), before + 1);
    ASSERT_EQ(Path().GetPointList().size(), 5u);
    const CCatmullPoint& added = Point(Selected());
    EXPECT_NEAR(added.GetFrame(), 8.5 - 1 - kStart, 0.1);
    EXPECT_FALSE(added.GetLockedInTime());
    EXPECT_EQ(Edit("frame")->text(), QString::asprintf("%.2f", kStart + added.GetFrame() + 1));

    // Cancelled, nothing is added.
    CSplineTabDlgTest_AnswerDialogs({std::nullopt});
    QTest::mouseClick(Child<QToolButton>(tab, "addPoint"), Qt::LeftButton);
    EXPECT_EQ(History().GetUndoCount(), before + 1);
}

// Locking a point in time takes the nearest whole frame, or the other neighbour when a key holds it, or beeps and
// locks nothing when keys hold both; unlocking keeps the point on the path.
TEST_F(SplineTabTest, LockInTimeTakesAFreeNeighbouringFrame)
{
    const short loose = AddKey(C3DPoint(-100, 80, 0), 7.5, false);
    const double frame = Point(loose).GetFrame();
    const double nearest = std::floor(frame + 0.5);
    SelectPoint(loose);
    QCheckBox* lock = Child<QCheckBox>(tab, "lockInTime");
    lock->click();
    EXPECT_TRUE(Point(loose).GetLockedInTime());
    EXPECT_DOUBLE_EQ(Point(loose).GetFrame(), nearest);
    EXPECT_TRUE(lock->isChecked());
    ASSERT_TRUE(History().Undo());
    EXPECT_FALSE(Point(loose).GetLockedInTime());
    EXPECT_FALSE(lock->isChecked());

    // With a key on the nearest frame the other neighbour is taken.
    const double other = nearest > frame ? nearest - 1 : nearest + 1;
    AddKey(C3DPoint(-150, 90, 0), nearest, true);
    const short moved = static_cast<short>(nearest > frame ? loose : loose + 1);
    ASSERT_FALSE(Point(moved).GetLockedInTime());
    SelectPoint(moved);
    lock->click();
    EXPECT_TRUE(Point(moved).GetLockedInTime());
    EXPECT_DOUBLE_EQ(Point(moved).GetFrame(), other);
    ASSERT_TRUE(History().Undo());

    // With keys on both, nothing is recorded and the box shows the point unlocked.
    AddKey(C3DPoint(-120, 85, 0), other, true);
    const int point = static_cast<int>(std::find_if(Path().GetPointList().begin(), Path().GetPointList().end(),
                                                    [](const auto& p) { return !p->GetLockedInTime(); }) -
                                       Path().GetPointList().begin());
    SelectPoint(point);
    const std::size_t before = History().GetUndoCount();
    lock->click();
    EXPECT_EQ(History().GetUndoCount(), before);
    EXPECT_FALSE(Point(point).GetLockedInTime());
    EXPECT_FALSE(lock->isChecked());
}

TEST_F(SplineTabTest, ConstantKeyFrameIsOneCommand)
{
    QCheckBox* constant = Child<QCheckBox>(tab, "constantKeyFrame");
    const std::size_t before = History().GetUndoCount();
    constant->click();
    EXPECT_TRUE(Point(1).GetConstantKeyFrame());
    EXPECT_EQ(History().GetUndoCount(), before + 1);
    ASSERT_TRUE(History().Undo());
    EXPECT_FALSE(Point(1).GetConstantKeyFrame());
    EXPECT_FALSE(constant->isChecked());
}

// A frame point shows the tab without filling it, and its edits record nothing.
TEST_F(SplineTabTest, AFramePointSelectionRecordsNothing)
{
    AS_GlobalCellIteratorObservable.SelectFramePoint(peg, 3);
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
    ASSERT_EQ(bar->GetTabs()->currentWidget(), tab);
    const std::size_t before = History().GetUndoCount();
    Type(Edit("offsetEW"), QStringLiteral("77"));
    Type(Edit("tension"), QStringLiteral("0.5"));
    EXPECT_EQ(History().GetUndoCount(), before);
}

} // namespace
