/*
 * Drives the dopesheet's element and cell dialogs without showing them: a test fills in a dialog's
 * fields, clicks its OK button, then compares the recorded warning, the dialog's result and what
 * its fields hold with expected values. Many tests loop over a table of cases and build a fresh
 * dialog for each row. The fixture supplies a scene with a known element name and a message
 * recorder. Taking the one recorded warning also empties the recorder, so a warning has to be
 * taken before the next OK click for the counts to stay right.
 */
#include "app/dopesheet/DS_CellDialogs.h"
#include "app/dopesheet/DS_ElementDialogs.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace DS_ElementCellDialogsTestParts {

// Expected texts come from the string table by key, so rewording a message there doesn't break the
// tests.
UT_String Text(const char* key)
{
    return UT_LoadString(UT_String(key), "DS_Strings");
}

// Finds a widget by object name and type; findChild gives null if either differs. Callers use the
// result unchecked, so renaming a widget in a dialog means renaming it here too.
template <class Widget> Widget* Child(UI_DialogController& dialog, const char* name)
{
    return dialog.Dialog()->findChild<Widget*>(QString::fromLatin1(name));
}

// The click runs the dialog's OK handling before it returns, which is why callers can read the
// warning and the result on the next line.
void PressOK(UI_DialogController& dialog)
{
    Child<UI_OKCancelButtons>(dialog, "m_OKCancelButtons")->OKButton()->click();
}

// What a spin box shows, typed past its own filter.
void ForceSpinText(QSpinBox* spinBox, const QString& text)
{
    // QLineEdit::setText skips the validator. QSpinBox::setValue would not do here: it clamps to
    // the box's range, so 101 could turn into the maximum, and it can't express empty or
    // non-numeric text.
    spinBox->findChild<QLineEdit*>()->setText(text);
}

} // namespace DS_ElementCellDialogsTestParts

// A project with one scene holding an element "Walk" beside those of a new scene, and a handler that records every
// warning instead of showing it.
class DS_ElementCellDialogsTest : public ::testing::Test
{
protected:
    // The scene pointer is fetched after the project is initialized, and the project keeps
    // ownership. Renaming the first element to "Walk" gives the clash tests a name they can rely
    // on.
    void SetUp() override
    {
        m_project.InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = &m_project;
        m_scene = m_project.GetCurrentDopeSheet();
        m_scene->GetLevelListElem(0).GetLevel()->SetLevelName(UT_String("Walk"));
    }
    // The static pointer refers to a member of this fixture, which gtest destroys after each test,
    // so it must not outlive the test.
    void TearDown() override { CAnimationSetObj::s_pAS = nullptr; }

    // The one warning since the last call: its text; the caption must be the dialogs' error caption.
    std::string TakeWarning()
    {
        // Any count other than one is returned as text instead of a warning, so a mismatch shows
        // up in the comparison. With none recorded the result is "messages: 0". With several, the
        // recorder is left as it is and later calls count them again.
        if (m_messages.GetMessages().size() != 1)
            return "messages: " + std::to_string(m_messages.GetMessages().size());
        // Taken as a copy, because Clear() removes the recorded entry before its type, caption and
        // text are read.
        const UT_RecordingMessageHandler::Message message = m_messages.GetMessages()[0];
        m_messages.Clear();
        EXPECT_EQ(message.type, UT_MessageHandler::kWarning);
        EXPECT_EQ(message.caption, DS_ElementCellDialogsTestParts::Text("IDS_DS_ERROR"));
        return message.text.ToQString().toStdString();
    }
    // A null key stands for "no warning" and must give exactly the text TakeWarning builds for an
    // empty recorder.
    static std::string Expected(const char* key)
    {
        return key ? DS_ElementCellDialogsTestParts::Text(key).ToQString().toStdString() : "messages: 0";
    }

    CAnimationSetObj m_project;
    CDopeSheetObj* m_scene = nullptr;
    UT_RecordingMessageHandler m_messages;
    // Declared after m_messages on purpose: members are built in order and destroyed in reverse,
    // so the recorder exists for the setter's whole life.
    UT_MsgHandlerSetter m_setter{&m_messages};
};

// The table pins acceptable lengths at 2 to 20 characters: "A" and 21 letters are refused, "AB"
// and 20 letters pass. Blanks are fine inside a name but not at either end.
TEST_F(DS_ElementCellDialogsTest, TheNameValidatorFiltersTypingOnly)
{
    CRenameCellDlg dialog(true, nullptr);
    auto* edit = DS_ElementCellDialogsTestParts::Child<QLineEdit>(dialog, "m_nameEdit");
    const struct
    {
        QString text;
        QValidator::State state;
    } cases[] = {
        {"A", QValidator::Intermediate},
        {"AB", QValidator::Acceptable},
        {"A B", QValidator::Acceptable},
        {" AB", QValidator::Invalid},
        {"AB ", QValidator::Intermediate},
        {"A.B", QValidator::Invalid},
        {"A|B", QValidator::Invalid},
        {QString(20, 'x'), QValidator::Acceptable},
        {QString(21, 'x'), QValidator::Invalid},
    };
    for (const auto& c : cases) {
        // validate() takes the text and cursor position by non-const reference and may change
        // them, so it gets a copy of the table's text.
        QString text = c.text;
        int position = 0;
        const QValidator::State state = edit->validator()->validate(text, position);
        // Intermediate and Invalid both keep a bad name from being typed to the end.
        if (c.state == QValidator::Acceptable)
            EXPECT_EQ(state, QValidator::Acceptable) << c.text.toStdString();
        else
            EXPECT_NE(state, QValidator::Acceptable) << c.text.toStdString();
    }
    // Typing a leading blank or a period gets nowhere.
    edit->clear();
    // The blank is dropped, "a" stays, the period is dropped and "b" follows, giving "ab". This
    // also shows that a single letter is Intermediate, not Invalid; otherwise no name could be
    // started.
    QTest::keyClicks(edit, " a.b");
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
}

// The first row breaks two rules at once, an empty name and a count of 100, and the count's
// warning wins. Names are trimmed even when refused: " WALK" is left as "WALK" and still clashes
// with "Walk", since case is ignored.
TEST_F(DS_ElementCellDialogsTest, AddLevelChecksCountThenNameThenCharactersThenClashes)
{
    const struct
    {
        const char* name;
        int number;
        const char* warning;
        const char* kept;
    } cases[] = {
        {"", 100, "IDS_ELEMENT_FIELD_LIMIT", ""},
        {"Run", 100, "IDS_ELEMENT_FIELD_LIMIT", "Run"},
        {"Run", 99, nullptr, "Run"},
        {"   ", 1, "IDS_ELEMENT_NAME_0", ""},
        {"  Run  ", 1, nullptr, "Run"},
        {"Ru:n", 1, "IDS_INVALID_CHAR", "Ru:n"},
        {"walk", 1, "IDS_RENAME_ELEMENT_ERROR", "walk"},
        {" WALK", 1, "IDS_RENAME_ELEMENT_ERROR", "WALK"},
    };
    for (const auto& c : cases) {
        CAddLevelDlg dialog(nullptr);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("Add Level Dialog"));
        dialog.Attach(m_scene);
        dialog.SetName(UT_String(c.name));
        dialog.SetNumber(c.number);
        // Type and number are read back after OK to show that neither a refusal nor an acceptance
        // alters them.
        dialog.SetType(3);
        DS_ElementCellDialogsTestParts::PressOK(dialog);
        EXPECT_EQ(TakeWarning(), Expected(c.warning)) << c.name << " " << c.number;
        EXPECT_EQ(dialog.Result() == 1, c.warning == nullptr) << c.name;
        EXPECT_EQ(dialog.GetName(), UT_String(c.kept)) << c.name;
        EXPECT_EQ(dialog.GetType(), 3);
        EXPECT_EQ(dialog.GetNumber(), c.number);
    }
}

// Attach is left out here, so "Walk" is accepted although the fixture's scene has such an element:
// the clash check works on the attached scene, not on the project's current one.
TEST_F(DS_ElementCellDialogsTest, AddLevelOffersTheEightKindsAndWithoutASceneNoClash)
{
    CAddLevelDlg dialog(nullptr);
    EXPECT_EQ(DS_ElementCellDialogsTestParts::Child<QComboBox>(dialog, "m_typeComboBox")->count(),
              CAddLevelDlg::kKindCount);
    EXPECT_FALSE(dialog.CheckLevelName(UT_String("Walk")));
    dialog.SetName(UT_String("Walk"));
    DS_ElementCellDialogsTestParts::PressOK(dialog);
    EXPECT_EQ(dialog.Result(), 1);
}

TEST_F(DS_ElementCellDialogsTest, RenameAllowsItsOwnNameInOtherCaseButNoOtherElementsName)
{
    // A second element is needed as the clashing name; the assertion stops the test before element
    // 1 is read if it isn't there.
    ASSERT_GE(m_scene->GetNumberOfLevel(), 2u);
    const UT_String other = m_scene->GetLevelListElem(1).GetLevel()->GetLevelName();
    const struct
    {
        UT_String typed;
        const char* warning;
        UT_String kept;
    } cases[] = {
        {UT_String("WALK"), nullptr, UT_String("WALK")},
        {UT_String(" walk "), nullptr, UT_String("walk")},
        {other, "IDS_RENAME_ELEMENT_ERROR", other},
        {UT_String(other.ToQString().toUpper()), "IDS_RENAME_ELEMENT_ERROR", UT_String(other.ToQString().toUpper())},
        {UT_String(""), "IDS_CELL_NAME_0", UT_String("")},
        {UT_String("a*b"), "IDS_INVALID_CHAR", UT_String("a*b")},
        {UT_String("Jump"), nullptr, UT_String("Jump")},
    };
    for (const auto& c : cases) {
        CRenameDlg dialog(UT_String("Rename Drawing Element"), nullptr);
        EXPECT_EQ(dialog.Dialog()->windowTitle(), QStringLiteral("Rename Drawing Element"));
        dialog.Attach(m_scene);
        // SetName tells the dialog which name the element has now; the new one then goes straight
        // into the edit. That is why "WALK" passes here while adding a level called "walk" is
        // refused.
        dialog.SetName(UT_String("Walk"));
        DS_ElementCellDialogsTestParts::Child<QLineEdit>(dialog, "m_nameEdit")->setText(c.typed.ToQString());
        DS_ElementCellDialogsTestParts::PressOK(dialog);
        EXPECT_EQ(TakeWarning(), Expected(c.warning)) << c.typed.ToQString().toStdString();
        EXPECT_EQ(dialog.GetName(), c.kept);
    }
}

// Two blanks trim to nothing, contain no forbidden character and so reach the emptiness warning.
// Without the trim they would count as a name.
TEST_F(DS_ElementCellDialogsTest, RenameCellTrimsThenChecksCharactersThenEmptiness)
{
    const struct
    {
        const char* typed;
        const char* warning;
    } cases[] = {
        {"  12 ", nullptr}, {"1/2", "IDS_INVALID_CHAR"}, {"  ", "IDS_CELL_NAME_0"}, {"..", "IDS_INVALID_CHAR"}};
    for (const auto& c : cases) {
        CRenameCellDlg dialog(true, nullptr);
        dialog.SetName(UT_String(c.typed));
        DS_ElementCellDialogsTestParts::PressOK(dialog);
        EXPECT_EQ(TakeWarning(), Expected(c.warning)) << c.typed;
    }
}

// The constructor's first argument picks the wording: true for a drawing cell, false for an image
// cell.
TEST_F(DS_ElementCellDialogsTest, AnImageCellSaysSoInItsRenameDialog)
{
    CRenameCellDlg drawing(true, nullptr);
    CRenameCellDlg image(false, nullptr);
    const auto* imageLabel = DS_ElementCellDialogsTestParts::Child<QLabel>(image, "m_nameLabel");
    EXPECT_EQ(UT_String(image.Dialog()->windowTitle()),
              DS_ElementCellDialogsTestParts::Text("IDS_DS_RENAME_IMAGE_NO_DOT"));
    EXPECT_EQ(UT_String(imageLabel->text()), DS_ElementCellDialogsTestParts::Text("IDS_DS_IMAGE_NAME"));
    EXPECT_NE(drawing.Dialog()->windowTitle(), image.Dialog()->windowTitle());
}

// Tags must survive literally. If the text were taken as rich text, "<b>hold</b>" would come back
// as "hold".
TEST_F(DS_ElementCellDialogsTest, TheAnnotationComesBackAsPlainText)
{
    DS_AnnotationDlg dialog(nullptr);
    dialog.SetAnnotation(UT_String("<b>hold</b>\nlonger"));
    EXPECT_EQ(dialog.GetAnnotation(), UT_String("<b>hold</b>\nlonger"));
    DS_ElementCellDialogsTestParts::PressOK(dialog);
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_TRUE(m_messages.GetMessages().empty());
}

// Rows sit on the limits where possible: cycles take 2 to 100, so 1 and 101 are refused; exposure
// and cell counts still take 999. Empty and non-numeric texts get the same warning as numbers out
// of range.
TEST_F(DS_ElementCellDialogsTest, SpinBoxDialogsRefuseTextsTheirBoxWouldNotTake)
{
    namespace parts = DS_ElementCellDialogsTestParts;
    const struct
    {
        const char* what;
        QString text;
        const char* warning;
    } cases[] = {
        {"cycle", "1", "IDS_DS_INVALID_CYCLE_NUMBER"},
        {"cycle", "101", "IDS_DS_INVALID_CYCLE_NUMBER"},
        {"cycle", "2", nullptr},
        {"cycle", "100", nullptr},
        {"exposure", "", "IDS_DS_INVALID_FRAMES"},
        {"exposure", "1000", "IDS_DS_INVALID_FRAMES"},
        {"exposure", "999", nullptr},
        {"cells", "0", "IDS_DS_INVALID_CELL_NUMBER"},
        {"cells", "x", "IDS_DS_INVALID_CELL_NUMBER"},
        {"cells", "999", nullptr},
        {"extend", "", "IDS_DS_INVALID_FRAMES"},
        {"extend", "16001", "IDS_DS_INVALID_FRAMES"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<UI_DialogController> dialog;
        const char* box = nullptr;
        // Comparing with a std::string compares characters, not pointers. Words not matched here
        // fall through to the extend dialog, so a new kind of row needs its own branch.
        if (c.what == std::string("cycle"))
            dialog = std::make_unique<DS_CreateCycleDlg>(nullptr), box = "m_cycleEdit";
        else if (c.what == std::string("exposure"))
            dialog = std::make_unique<CExposureDialog>(nullptr), box = "m_framesEdit";
        else if (c.what == std::string("cells"))
            dialog = std::make_unique<CCreateCellDialog>(true, nullptr), box = "m_numberEdit";
        else
            dialog = std::make_unique<DS_ExtendExposureDlg>(0, nullptr), box = "m_frameEdit";
        parts::ForceSpinText(parts::Child<QSpinBox>(*dialog, box), c.text);
        parts::PressOK(*dialog);
        EXPECT_EQ(TakeWarning(), Expected(c.warning)) << c.what << " " << c.text.toStdString();
        EXPECT_EQ(dialog->Result() == 1, c.warning == nullptr) << c.what << " " << c.text.toStdString();
    }
}

// The constructor's frame is the one being extended from, so the first valid target is one later:
// from 9, frame 9 is refused and 10 accepted. The warning must name that 10, with its "%d"
// placeholder filled in.
TEST_F(DS_ElementCellDialogsTest, ExtendingFromFrameNineRefusesNineNamingTen)
{
    DS_ExtendExposureDlg dialog(9, nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Extend Exposure Dialog"));
    dialog.SetFrame(9);
    DS_ElementCellDialogsTestParts::PressOK(dialog);
    const std::string warning = TakeWarning();
    EXPECT_NE(warning.find("10"), std::string::npos) << warning;
    EXPECT_EQ(warning.find("%d"), std::string::npos) << warning;
    EXPECT_NE(dialog.Result(), 1);
    // The same dialog is used again to show that a refused OK leaves it open to correction.
    dialog.SetFrame(10);
    DS_ElementCellDialogsTestParts::PressOK(dialog);
    EXPECT_EQ(TakeWarning(), Expected(nullptr));
    EXPECT_EQ(dialog.GetFrame(), 10);
}

// The first argument says whether cells may be named; when false, the named box starts unchecked
// and disabled.
TEST_F(DS_ElementCellDialogsTest, CreateCellStartsAtOneBeforeAndNamedWhenAllowed)
{
    CCreateCellDialog allowed(true, nullptr);
    EXPECT_EQ(allowed.GetNumber(), 1);
    EXPECT_TRUE(allowed.GetBefore());
    EXPECT_TRUE(allowed.GetNamed());
    EXPECT_FALSE(allowed.GetInAllElements());
    allowed.SetBefore(false);
    EXPECT_FALSE(allowed.GetBefore());
    EXPECT_TRUE(DS_ElementCellDialogsTestParts::Child<QRadioButton>(allowed, "m_afterButton")->isChecked());
    CCreateCellDialog refused(false, nullptr);
    EXPECT_FALSE(refused.GetNamed());
    EXPECT_FALSE(DS_ElementCellDialogsTestParts::Child<QCheckBox>(refused, "m_namedCheckBox")->isEnabled());
}

// Clicks on the in-all-elements box as the user makes them: named goes off and disabled, and comes back as the user
// left it.
TEST_F(DS_ElementCellDialogsTest, InAllElementsForcesNamedOffAndRestoresIt)
{
    // Not allowed but named is left out, as that dialog's box is disabled and starts off.
    const struct
    {
        bool allowed;
        bool namedBefore;
    } cases[] = {{true, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        CCreateCellDialog dialog(c.allowed, nullptr);
        auto* named = DS_ElementCellDialogsTestParts::Child<QCheckBox>(dialog, "m_namedCheckBox");
        auto* inAll = DS_ElementCellDialogsTestParts::Child<QCheckBox>(dialog, "m_inAllElementsCheckBox");
        dialog.SetNamed(c.namedBefore);
        // The click lands near the left edge, on the indicator. A check box reacts just over its
        // indicator and label, so the default click at the centre of a wide widget could miss.
        QTest::mouseClick(inAll, Qt::LeftButton, {}, QPoint(4, inAll->height() / 2));
        EXPECT_TRUE(dialog.GetInAllElements());
        EXPECT_FALSE(dialog.GetNamed()) << c.allowed << c.namedBefore;
        EXPECT_FALSE(named->isEnabled()) << c.allowed << c.namedBefore;
        QTest::mouseClick(inAll, Qt::LeftButton, {}, QPoint(4, inAll->height() / 2));
        EXPECT_FALSE(dialog.GetInAllElements());
        EXPECT_EQ(dialog.GetNamed(), c.namedBefore) << c.allowed << c.namedBefore;
        // Unchecking must bring back the allowed state, not simply enable the box: with {false,
        // false} it stays disabled, while with {true, false} it is enabled again but still
        // unchecked.
        EXPECT_EQ(named->isEnabled(), c.allowed) << c.allowed << c.namedBefore;
    }
}
