/*
 * Drives the pen editor, loaded from its form, through its sliders, fields, buttons and list box,
 * and checks where each edit lands. Three places matter: the project's pen list, its undo history,
 * and the global current pen that the panel and the tests share through
 * GR_GlobalPenStyleObservable. With a document and a matching entry, an edit changes the list and
 * can be undone; in selection mode, without a document or with an empty list, it changes the
 * current pen alone. The fixture binds the project before it creates the recorder, so the recorder
 * sees nothing of the binding.
 */
#include "app/shell/CPenStyleEditorDlg.h"
#include "app/shell/CPenSizeListBox.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include "PenStyleTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The pen panel as the property bar builds it: from its form, through the form loader.
std::unique_ptr<CPenStyleEditorDlg> LoadEditor()
{
    QFile form(RM_GetResourcePath(UT_String("forms/DUI_PenStyleEditor.ui")).ToQString());
    if (!form.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    std::unique_ptr<QWidget> built(UI_WidgetFactory::GetInstance()->load(&form, nullptr));
    // A null widget casts to null, so a failed load and a root widget of another class both end in
    // the return below, where built still owns and deletes what was loaded.
    auto* editor = dynamic_cast<CPenStyleEditorDlg*>(built.get());
    if (editor == nullptr) {
        return nullptr;
    }
    // Ownership passes to the pointer returned below; without the release the editor would be
    // deleted when built goes out of scope.
    built.release();
    editor->FinishCreate();
    return std::unique_ptr<CPenStyleEditorDlg>(editor);
}

// Asks the style where it places the handle, in the slider's own coordinates. The option is filled
// by hand because QSlider's initStyleOption is protected.
QPoint HandleCentre(QSlider* slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

// A move carries no button of its own, just the buttons held, and for a release the caller passes
// the buttons still down afterwards, which is none. sendEvent delivers at once, so the slider has
// reacted when this returns.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint position, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Presses the handle, moves it to the right in steps and lets it go.
void DragHandle(QSlider* slider, int steps)
{
    // The press has to hit the handle, since a press beside it would not start a drag. The
    // position is read once and then moved along by hand: 4 steps of 15 pixels end 60 pixels to
    // the right.
    QPoint position = HandleCentre(slider);
    SendMouse(slider, QEvent::MouseButtonPress, position, Qt::LeftButton);
    for (int step = 0; step < steps; ++step) {
        position += QPoint(15, 0);
        SendMouse(slider, QEvent::MouseMove, position, Qt::LeftButton);
    }
    SendMouse(slider, QEvent::MouseButtonRelease, position, Qt::NoButton);
}

// Replaces the field's whole text, as the selection is overwritten by the first key. Return is not
// pressed, so the tests that use it expect an edit to take effect without it.
void Type(QLineEdit* field, const char* text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::fromLatin1(text));
}

class PenStyleEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetCurrentPen();
        FillPenList(*m_project.GetPenStyles(), {{"Pen 1", 2, 10, 1}, {"Pen 2", 4, 20, 3}, {"Pen 3", 6, 30, 5}});
        m_editor = LoadEditor();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_editor
        // without a check.
        ASSERT_NE(m_editor, nullptr);
        m_editor->resize(300, 400);
        m_editor->show();
        m_editor->SetWorkingDoc(&m_project);
        m_recorder = std::make_unique<PenStyleRecorder>();
    }

    // The ASSERT macros return without a value and can't be used in a function that returns one. A
    // missing child is therefore reported, but null still reaches the caller.
    template <class Widget> Widget* Child(const char* name) const
    {
        auto* child = m_editor->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    CPenStyleList& List() { return *m_project.GetPenStyles(); }
    UT_UndoRedoManager& Manager() { return *m_project.GetUndoRedoManager(); }
    const CPenStyle& Current() const { return GR_GlobalPenStyleObservable().GetPenStyle(); }

    // Announces a change of selection to the observers of the current pen: mode 0 puts the panel
    // into selection mode, and mode 1 takes it out again.
    void SendSelectionChange(int32_t penListMode)
    {
        OB_PenStyleUpdateData data;
        data.m_updateType = 4;
        data.m_penListMode = penListMode;
        GR_GlobalPenStyleObservable().UpdateAllObserver(nullptr, data);
    }

    // Declared first and so destroyed last, after the editor that is bound to it.
    CAnimationSetObj m_project;
    std::unique_ptr<CPenStyleEditorDlg> m_editor;
    std::unique_ptr<PenStyleRecorder> m_recorder;
};

TEST_F(PenStyleEditor, ASliderDragIsOneUndoStepThatRestoresTheSizes)
{
    auto* slider = Child<QSlider>("minSlider");
    DragHandle(slider, 4);

    const std::vector<int> statuses = m_recorder->Statuses();
    // Guards front() and back(), which are undefined on an empty vector. A drag reports 1 at its
    // start, 2 for each step between and 3 at its end.
    ASSERT_GE(statuses.size(), 3u);
    EXPECT_EQ(statuses.front(), 1);
    EXPECT_EQ(statuses.back(), 3);
    for (std::size_t i = 1; i + 1 < statuses.size(); ++i) {
        EXPECT_EQ(statuses[i], 2) << i;
    }
    // How far 60 pixels move the value depends on the style's slider geometry, so the check is
    // only that it rose.
    EXPECT_GT(List().At(0)->GetMinSize(), 2u);
    EXPECT_EQ(Manager().GetUndoCount(), 1u);
    EXPECT_EQ(Manager().GetUndoLabel(), UT_String("Edit Pen"));

    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(List().At(0)->GetMinSize(), 2u);
    // The maximum is checked as well, because a minimum dragged above 10 pulls it along; the
    // single undo has to bring back both.
    EXPECT_EQ(List().At(0)->GetMaxSize(), 10u);
    EXPECT_EQ(Current().GetMinSize(), 2u);
    EXPECT_EQ(slider->value(), 2);
}

TEST_F(PenStyleEditor, EachKeyStepOfASliderIsAnUndoStepOfItsOwn)
{
    auto* slider = Child<QSlider>("maxSlider");
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    // A key step reports status 0 and stands alone: the maximum goes 10, 11, 12, and one undo
    // returns it to 11.
    EXPECT_EQ(m_recorder->Statuses(), (std::vector<int>{0, 0}));
    EXPECT_EQ(List().At(0)->GetMaxSize(), 12u);
    EXPECT_EQ(Manager().GetUndoCount(), 2u);
    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(List().At(0)->GetMaxSize(), 11u);
}

TEST_F(PenStyleEditor, MinimumAndMaximumPullEachOther)
{
    struct Case
    {
        const char* field;
        const char* typed;
        unsigned minimum;
        unsigned maximum;
    };
    // The first entry has 2 to 10.
    for (const Case& c : {Case{"maxLineEdit", "1", 1, 1}, Case{"minLineEdit", "40", 40, 40}}) {
        FillPenList(List(), {{"Pen 1", 2, 10, 1}, {"Pen 2", 4, 20, 3}});
        // The list was refilled outside the panel, so it is bound again to take up the new
        // entries.
        m_editor->SetWorkingDoc(&m_project);
        Type(Child<QLineEdit>(c.field), c.typed);
        EXPECT_EQ(List().At(0)->GetMinSize(), c.minimum) << c.field;
        EXPECT_EQ(List().At(0)->GetMaxSize(), c.maximum) << c.field;
        EXPECT_EQ(Current().GetMaxSize(), c.maximum) << c.field;
        EXPECT_EQ(Child<QSlider>("minSlider")->value(), int(c.minimum)) << c.field;
    }
}

TEST_F(PenStyleEditor, SelectingARowMakesItTheCurrentPenWhichKeepsItsColour)
{
    // A reference to the global pen, so the checks below see the selected entry without fetching
    // it again.
    CPenStyle& current = GR_GlobalPenStyleObservable().GetPenStyle();
    const CM_ColorId_t colour = current.GetColorID();
    Child<CPenSizeListBox>("penSizeListBox")->setCurrentRow(2);
    EXPECT_EQ(m_editor->GetCurrentIndex(), 2);
    EXPECT_EQ(current.GetName(), UT_String("Pen 3"));
    EXPECT_EQ(current.GetMaxSize(), 30u);
    EXPECT_EQ(current.GetColorID(), colour);
    EXPECT_EQ(Child<QLineEdit>("maxLineEdit")->text(), QStringLiteral("30"));
}

TEST_F(PenStyleEditor, ANewPenTakesTheNextFreeNumber)
{
    FillPenList(List(), {{"pen", 2, 10, 1}, {"Pen 2", 4, 20, 3}});
    m_editor->SetWorkingDoc(&m_project);
    QTest::mouseClick(Child<QAbstractButton>("addButton"), Qt::LeftButton);
    // No entry is called "Pen 1", yet the new one becomes "Pen 3", so the number is not simply the
    // lowest unused one.
    EXPECT_EQ(PenNames(List()), (std::vector<UT_String>{u"pen", u"Pen 2", u"Pen 3"}));
    EXPECT_EQ(m_editor->GetCurrentIndex(), 2);
    EXPECT_EQ(Current().GetName(), UT_String("Pen 3"));
    EXPECT_EQ(Manager().GetUndoLabel(), UT_String("New Pen"));
    EXPECT_EQ(Child<CPenSizeListBox>("penSizeListBox")->count(), 3);
}

TEST_F(PenStyleEditor, RemoveIsDisabledWithOneEntry)
{
    auto* remove = Child<QAbstractButton>("removeButton");
    EXPECT_TRUE(remove->isEnabled());
    FillPenList(List(), {{"Only", 2, 10, 1}});
    m_editor->SetWorkingDoc(&m_project);
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(PenStyleEditor, DeletingTheLastRowMakesTheNewLastRowTheEditedEntry)
{
    Child<CPenSizeListBox>("penSizeListBox")->setCurrentRow(2);
    QTest::mouseClick(Child<QAbstractButton>("removeButton"), Qt::LeftButton);
    EXPECT_EQ(PenNames(List()), (std::vector<UT_String>{u"Pen 1", u"Pen 2"}));
    // Index 2 no longer exists after the deletion, so the panel falls back to 1; the undo below
    // puts the entry back and selects it again.
    EXPECT_EQ(m_editor->GetCurrentIndex(), 1);
    EXPECT_EQ(Current().GetName(), UT_String("Pen 2"));
    EXPECT_EQ(Child<CPenSizeListBox>("penSizeListBox")->count(), 2);
    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(PenNames(List()), (std::vector<UT_String>{u"Pen 1", u"Pen 2", u"Pen 3"}));
    EXPECT_EQ(m_editor->GetCurrentIndex(), 2);
}

TEST_F(PenStyleEditor, DeletingWhenNoEntryEqualsTheCurrentPenChangesNothing)
{
    CPenStyle& current = GR_GlobalPenStyleObservable().GetPenStyle();
    current.SetName(UT_String("Loose"));
    // The pen was changed directly, so the update is sent by hand to make the panel look for an
    // equal entry. It finds none, and the index becomes -1.
    GR_GlobalPenStyleObservable().UpdateAllObserver(nullptr, OB_PenStyleUpdateData{});
    ASSERT_EQ(m_editor->GetCurrentIndex(), -1);
    QTest::mouseClick(Child<QAbstractButton>("removeButton"), Qt::LeftButton);
    EXPECT_EQ(PenNames(List()), (std::vector<UT_String>{u"Pen 1", u"Pen 2", u"Pen 3"}));
    EXPECT_EQ(Child<CPenSizeListBox>("penSizeListBox")->count(), 3);
    EXPECT_TRUE(Manager().IsUndoListEmpty());
}

TEST_F(PenStyleEditor, SelectionModeLeavesOnlyTheMaximumEditableAndTheListAlone)
{
    SendSelectionChange(0);
    EXPECT_TRUE(m_editor->IsSelectionMode());
    for (const char* name : {"minSlider", "smoothSlider"}) {
        EXPECT_FALSE(Child<QSlider>(name)->isEnabled()) << name;
    }
    for (const char* name : {"minLineEdit", "smoothLineEdit"}) {
        EXPECT_FALSE(Child<QLineEdit>(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(Child<QSlider>("maxSlider")->isEnabled());

    Type(Child<QLineEdit>("maxLineEdit"), "77");
    EXPECT_EQ(Current().GetMaxSize(), 77u);
    // In selection mode the typed 77 reaches the current pen, while entry 0 keeps its 10 and no
    // undo step is recorded.
    EXPECT_EQ(List().At(0)->GetMaxSize(), 10u);
    EXPECT_TRUE(Manager().IsUndoListEmpty());

    // Leaving selection mode drops the 77: the current pen is taken from entry 0 again, with its
    // maximum of 10.
    SendSelectionChange(1);
    EXPECT_FALSE(m_editor->IsSelectionMode());
    EXPECT_TRUE(Child<QSlider>("minSlider")->isEnabled());
    EXPECT_EQ(Current().GetMaxSize(), 10u) << "the list's pen comes back";
    EXPECT_EQ(m_editor->GetCurrentIndex(), 0);
}

TEST_F(PenStyleEditor, AfterTheDocumentIsDetachedEditsActOnTheCurrentPenAlone)
{
    Child<CPenSizeListBox>("penSizeListBox")->setCurrentRow(1);
    m_editor->SetWorkingDoc(nullptr);
    Type(Child<QLineEdit>("maxLineEdit"), "55");
    EXPECT_EQ(Current().GetMaxSize(), 55u);
    EXPECT_EQ(List().At(1)->GetMaxSize(), 20u);
    EXPECT_TRUE(Manager().IsUndoListEmpty());
    // With no document there is no list to add to, so the click leaves the three entries as they
    // are.
    QTest::mouseClick(Child<QAbstractButton>("addButton"), Qt::LeftButton);
    EXPECT_EQ(List().Size(), 3u);
}

TEST_F(PenStyleEditor, WithAnEmptyListEditsActOnTheCurrentPenAlone)
{
    FillPenList(List(), {});
    m_editor->SetWorkingDoc(&m_project);
    EXPECT_EQ(m_editor->GetCurrentIndex(), -1);
    Type(Child<QLineEdit>("maxLineEdit"), "44");
    EXPECT_EQ(Current().GetMaxSize(), 44u);
    EXPECT_EQ(List().Size(), 0u);
    // There is no entry to bring back here, so the current pen keeps the 44 instead of being
    // replaced.
    SendSelectionChange(1);
    EXPECT_EQ(Current().GetMaxSize(), 44u);
}

} // namespace
