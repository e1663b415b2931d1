/*
 * Drives the colour-transform panel inside a shown property bar with simulated keys, clicks and
 * drags, then checks three places against each other: the effect's functions, the undo list and
 * the panel's own controls. The fixture makes an effect level the current selection of the global
 * cell iterator, and the bar is built on that selection. A test picks its frame with GoTo, acts
 * through the helpers that find controls by object name, and reads results back with ValueAt and
 * Texts. The iterator and the project pointer are global, so TearDown has to clear both for the
 * next test.
 */
#include "app/color/FXUI_ColorTransform.h"
#include "app/shell/CPropertyBar.h"
#include "document/commands/DC_EffectCommand.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/CInterpolation.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_ColorTransform.h"
#include "document/scene/FX_Factory.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageHandler.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"

#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace FXUI_ColorTransformTestSupport {

// Keeps the text argument of each message, so a test can count the refusals it caused by the size
// of the list.
class CountingMessages : public UT_MessageHandler
{
public:
    int HandleMessage(MessageType, UT_String const&, UT_String const& text, UT_String const&, UT_String const&,
                      UT_String const&) override
    {
        m_texts.push_back(text.ToQString());
        return 1;
    }
    QStringList m_texts;
};

// A project whose current level is a colour-transform effect (20 frames, keys at 0 and 19, one more at 5), shown in
// the property bar.
class FXUI_ColorTransformPanel : public testing::Test
{
protected:
    // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs, so
    // TearDown must cope with a bar that was never made.
    void SetUp() override
    {
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = m_project.get();
        m_project->SetCurrentDopeSheet(m_project->GetDopeSheetAt(0), CAnimationSetObj::kProjectScene);
        CDopeSheetObj* scene = m_project->GetCurrentDopeSheet();
        DC_CreateEffectCommand create(m_project.get(), true, UT_String("Tint"), 1, FX_Factory::kColorTransform,
                                      AS_COVisIdx(), scene->GetId());
        ASSERT_TRUE(History().ExecuteCommand(&create, UT_String("Create")));
        // The level is looked up by type: the cast gives null for levels of other kinds, and the
        // loop stops at the first effect level.
        for (std::size_t i = 0; i < scene->GetNumberOfLevel() && m_level == nullptr; ++i)
            m_level = dynamic_cast<AS_EffectLevel*>(scene->GetLevelListElem(i).GetLevel());
        ASSERT_NE(m_level, nullptr);
        DC_AddColorTransformPointCommand key(m_project.get(), nullptr, m_level->GetLevelId(), 5, scene->GetId());
        ASSERT_TRUE(History().ExecuteCommand(&key, UT_String("Key")));
        // Forgets the two set-up commands, so the undo counts in the tests cover only the steps
        // the test itself makes.
        History().ClearAll();

        // The selection has to be in place before the bar is made and refreshed, as it decides
        // which level the panel shows.
        AS_GlobalCellIteratorObservable.SetSelection(m_level);
        AS_GlobalCellIteratorObservable.SetCurrentOnSelection();
        ASSERT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), m_level);
        m_bar = std::make_unique<CPropertyBar>(nullptr, "bar");
        m_bar->SetWorkingDoc(m_project.get());
        m_bar->show();
        m_panel = dynamic_cast<FXUI_ColorTransform*>(m_bar->GetPanel(CPropertyBar::kColorTransformPanel));
        ASSERT_NE(m_panel, nullptr);
        // Frame 0 holds a key, so tests that never call GoTo start with enabled edits.
        GoTo(0);
        ASSERT_EQ(m_bar->GetTabs()->currentWidget(), m_panel);
    }
    void TearDown() override
    {
        // The bar goes first, while the project and the selection it works on still exist. The
        // global iterator and the static pointer outlive the test and are emptied before the
        // project they refer to is destroyed.
        m_bar.reset();
        AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
        CAnimationSetObj::s_pAS = nullptr;
        m_project.reset();
    }

    UT_UndoRedoManager& History() { return *m_project->GetUndoRedoManager(); }
    FX_ColorTransform& Transform() { return *dynamic_cast<FX_ColorTransform*>(m_level->GetEffect()); }
    // Reads the effect and not the panel. Channels 0 to 3 are the red, green, blue and alpha
    // multipliers, 4 to 7 the offsets in the same order, so channel 6 is the blue offset.
    double ValueAt(int channel, int frame)
    {
        return Transform().GetFunction(static_cast<FX_ColorTransform::Row>(channel))->ValueAt(frame);
    }
    void GoTo(int frame)
    {
        AS_GlobalCellIteratorObservable.SetCurrentFrame(frame);
        m_bar->UpdateForCurrentSelection();
    }
    // Gives null when no child has both this type and this name; the callers use the result
    // unchecked.
    template <class T> T* Child(char const* name) { return m_panel->findChild<T*>(QString::fromLatin1(name)); }
    QLineEdit* Edit(char const* name) { return Child<QLineEdit>(name); }
    QSlider* Slider(char const* name) { return Child<QSlider>(name); }
    // Selects the edit's text, types over it and presses Return.
    void Type(char const* edit, QString const& text)
    {
        QLineEdit* field = Edit(edit);
        field->selectAll();
        field->del();
        QTest::keyClicks(field, text);
        // The validator refuses the keys of some texts out of range; such a text can still stand in the edit (set
        // by a program, or as the validators of other Qt versions let it through), and it is checked all the same.
        if (field->text() != text)
            field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    std::vector<QString> Texts()
    {
        std::vector<QString> texts;
        // Same order as the channel numbers of ValueAt.
        for (char const* name : {"multRedEdit", "multGreenEdit", "multBlueEdit", "multAlphaEdit", "addRedEdit",
                                 "addGreenEdit", "addBlueEdit", "addAlphaEdit"})
            texts.push_back(Edit(name)->text());
        return texts;
    }
    // Drags the slider's handle to the position, as a user does.
    void DragSlider(QSlider* slider, int position)
    {
        // The option is filled by hand because QSlider's own initStyleOption is protected. The
        // style needs the range and position to tell where the handle is.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        QRect const handle =
            slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        QRect const groove =
            slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
        // The handle's centre can travel the groove's width less one handle. With a groove of 100,
        // a handle of 10 and a range of 0 to 200, position 100 lies 45 along a span of 90, so x is
        // 5 + 45 = 50 from the groove's left end.
        int const span = groove.width() - handle.width();
        int const x = groove.left() + handle.width() / 2 +
                      QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), position, span);
        QTest::mousePress(slider, Qt::LeftButton, {}, handle.center());
        // Several moves make several value changes within one press, which the single-undo-step
        // check relies on. For a distance of -50 the offsets are -12, -25, -37 and -50, so the
        // last move lands exactly on x.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(slider,
                             QPoint(handle.center().x() + (x - handle.center().x()) * step / 4, handle.center().y()));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(x, handle.center().y()));
    }

    std::unique_ptr<CAnimationSetObj> m_project;
    AS_EffectLevel* m_level = nullptr;
    std::unique_ptr<CPropertyBar> m_bar;
    FXUI_ColorTransform* m_panel = nullptr;
    CountingMessages m_messages;
    // Declared after m_messages, so it is built after the handler and destroyed before it.
    UT_MsgHandlerSetter m_messageGuard{&m_messages};
};

} // namespace FXUI_ColorTransformTestSupport

using namespace FXUI_ColorTransformTestSupport;

TEST_F(FXUI_ColorTransformPanel, ControlsFollowTheKeyFrames)
{
    struct Row
    {
        int frame;
        bool values;
        bool add;
        bool remove;
    };
    // The end keys at 0 and 19 can be edited but not removed, the key at 5 can be removed, and
    // frame 10 has no key, so there only adding is possible.
    Row const rows[] = {
        {0, true, false, false}, {5, true, false, true}, {10, false, true, false}, {19, true, false, false}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.frame);
        GoTo(row.frame);
        EXPECT_EQ(Edit("multRedEdit")->isEnabled(), row.values);
        EXPECT_EQ(Edit("addAlphaEdit")->isEnabled(), row.values);
        EXPECT_EQ(Slider("multBlueSlider")->isEnabled(), row.values);
        EXPECT_EQ(Slider("addGreenSlider")->isEnabled(), row.values);
        EXPECT_EQ(Child<QToolButton>("addPoint")->isEnabled(), row.add);
        EXPECT_EQ(Child<QToolButton>("removePoint")->isEnabled(), row.remove);
    }
    // An untouched effect multiplies by 1 and adds 0. The trailing space is part of the text the
    // edits show.
    EXPECT_EQ(Texts(), (std::vector<QString>{"1 ", "1 ", "1 ", "1 ", "0 ", "0 ", "0 ", "0 "}));
}

TEST_F(FXUI_ColorTransformPanel, AddingAndRemovingAKeyFrameAreUndoable)
{
    GoTo(10);
    QTest::mouseClick(Child<QToolButton>("addPoint"), Qt::LeftButton);
    EXPECT_TRUE(Transform().GetFunction(FX_ColorTransform::kRedMult)->IsKeyPoint(10));
    EXPECT_TRUE(Edit("multRedEdit")->isEnabled()) << "the panel refreshes on the key's notice";
    // A disabled button ignores clicks, so this also depends on the panel having refreshed after
    // the key was added.
    QTest::mouseClick(Child<QToolButton>("removePoint"), Qt::LeftButton);
    EXPECT_FALSE(Transform().GetFunction(FX_ColorTransform::kRedMult)->IsKeyPoint(10));
    ASSERT_EQ(History().GetUndoCount(), 2u);
    // Takes back the removal, not the adding, so the key is there again. Checking the last channel
    // here and the first above shows that the key spans both.
    History().Undo();
    EXPECT_TRUE(Transform().GetFunction(FX_ColorTransform::kAlphaAdd)->IsKeyPoint(10));
}

TEST_F(FXUI_ColorTransformPanel, ASliderDragIsOneUndoStepThatTheEditsFollow)
{
    GoTo(5);
    DragSlider(Slider("multRedSlider"), 0);
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(Slider("multRedSlider")->value(), 0);
    EXPECT_EQ(ValueAt(0, 5), 0.0);
    EXPECT_EQ(Edit("multRedEdit")->text(), QStringLiteral("0 "));
    EXPECT_EQ(ValueAt(0, 0), 1.0) << "other key frames keep their values";

    History().Undo();
    EXPECT_EQ(ValueAt(0, 5), 1.0);
    History().Redo();
    EXPECT_EQ(ValueAt(0, 5), 0.0);
}

TEST_F(FXUI_ColorTransformPanel, TypedValuesAreShownWithTheirFewestDecimals)
{
    struct Row
    {
        char const* typed;
        char const* shown;
        double value;
    };
    // 1.005 is stored in full though the edit shows "1 ".
    Row const rows[] = {{"1.5", "1.5 ", 1.5}, {"1.25", "1.25 ", 1.25}, {"1.005", "1 ", 1.005}, {"1", "1 ", 1.0}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.typed);
        Type("multGreenEdit", QString::fromLatin1(row.typed));
        EXPECT_EQ(Edit("multGreenEdit")->text(), QString::fromLatin1(row.shown));
        EXPECT_DOUBLE_EQ(ValueAt(1, 0), row.value);
    }
    // The last row counts too: typing 1 over a shown "1 " is a change, because the stored value
    // was 1.005.
    EXPECT_EQ(History().GetUndoCount(), 4u);
    Type("addBlueEdit", QStringLiteral("-40"));
    EXPECT_EQ(ValueAt(6, 0), -40.0);
    EXPECT_EQ(Edit("addBlueEdit")->text(), QStringLiteral("-40 "));
}

TEST_F(FXUI_ColorTransformPanel, RetypingTheShownValueCommitsNothing)
{
    Type("multBlueEdit", QStringLiteral("1.25"));
    ASSERT_EQ(History().GetUndoCount(), 1u);
    // A different text with an equal value: no command is made, yet the edit is rewritten in its
    // short form.
    Type("multBlueEdit", QStringLiteral("1.250"));
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(Edit("multBlueEdit")->text(), QStringLiteral("1.25 "));
}

TEST_F(FXUI_ColorTransformPanel, ValuesOutsideTheirChannelsRangeAreRefused)
{
    struct Row
    {
        char const* edit;
        char const* typed;
        int channel;
    };
    Row const rows[] = {{"multRedEdit", "2.5", 0}, {"multAlphaEdit", "200", 3}, {"addGreenEdit", "-300", 5}};
    // Taken once, since no refused row may change any of the eight texts.
    std::vector<QString> const before = Texts();
    for (Row const& row : rows) {
        SCOPED_TRACE(row.typed);
        m_messages.m_texts.clear();
        Type(row.edit, QString::fromLatin1(row.typed));
        EXPECT_EQ(m_messages.m_texts.size(), 1);
        EXPECT_TRUE(History().IsUndoListEmpty());
        EXPECT_EQ(Texts(), before) << "every channel shows its own value again";
        EXPECT_EQ(ValueAt(row.channel, 0), row.channel < 4 ? 1.0 : 0.0);
    }
}

TEST_F(FXUI_ColorTransformPanel, UndoAndRedoRestoreTheEffectsFunctions)
{
    Type("addRedEdit", QStringLiteral("120"));
    Type("multAlphaEdit", QStringLiteral("0.5"));
    ASSERT_EQ(History().GetUndoCount(), 2u);
    // The first undo takes back the alpha multiplier, the second the red offset. No GoTo follows,
    // so the edit checked below must have been refreshed by the undo itself.
    History().Undo();
    History().Undo();
    EXPECT_EQ(ValueAt(4, 0), 0.0);
    EXPECT_EQ(ValueAt(3, 0), 1.0);
    EXPECT_EQ(Edit("addRedEdit")->text(), QStringLiteral("0 ")) << "the panel follows undo";
    History().Redo();
    History().Redo();
    EXPECT_EQ(ValueAt(4, 0), 120.0);
    EXPECT_EQ(ValueAt(3, 0), 0.5);
    EXPECT_EQ(Edit("multAlphaEdit")->text(), QStringLiteral("0.5 "));
}

TEST_F(FXUI_ColorTransformPanel, AValueForAFrameWithoutAKeyIsRefused)
{
    GoTo(10);
    QLineEdit* edit = Edit("multRedEdit");
    // The panel disables the edit on a frame without a key; enabling it by hand lets Return reach
    // the commit, which must refuse by itself. The text goes back to 1, the value between the keys
    // at 5 and 19.
    edit->setEnabled(true);
    edit->setText(QStringLiteral("1.5"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(History().IsUndoListEmpty());
    EXPECT_EQ(edit->text(), QStringLiteral("1 "));
}
