/*
 * Exercises a dialog controller against real form files placed in a temporary resource folder. The
 * fixture puts the standard form there first, because constructing a TestDialog loads it at once.
 * Tests of modal behaviour prepare a script of user actions before calling Exec, which returns
 * only when the dialog has closed, and then compare the result with the counters kept by the
 * overridden Accept and Reject. Others cover failed loads, replacing a loaded form and giving up
 * keyboard focus.
 */
#include "uikit/dialogs/TestDialog.h"
#include "uikit/resources/ResourceFolder.h"
#include "uikit/support/ModalScript.h"
#include "uikit/widgets/TUComboBox.h"
#include "uikit/widgets/UI_ColorLabel.h"
#include "uikit/widgets/UI_DragListBox.h"
#include "uikit/widgets/UI_HotKeyButton.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class UI_DialogControllerTest : public ::testing::Test
{
protected:
    UI_DialogControllerTest()
    {
        // QFile::copy creates no directories, so the forms folder has to exist first. kForm
        // already carries the "forms/" prefix.
        QDir().mkpath(m_bundle.Root() + QStringLiteral("/forms"));
        QFile::copy(QStringLiteral(QD_TEST_DATA_DIR "/forms/UI_TestDlg.ui"), m_bundle.Root() + "/" + kForm);
    }

    // Returns void because ASSERT_TRUE needs a plain return. A failed open is recorded as a test
    // failure, but the caller carries on. The file is closed, and so flushed, when the function
    // ends, before the form is loaded.
    void PutForm(QString const& name, QByteArray const& text) const
    {
        QFile file(m_bundle.Root() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    ResourceFolder m_bundle;
};

void ClickPair(QWidget* window, char const* name)
{
    // The search starts at the pair, not the window, so the form's other buttons cannot be picked
    // by mistake. Both the pair and the named button have to exist, since the results are used
    // unchecked.
    window->findChild<UI_OKCancelButtons*>()->findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

} // namespace

TEST_F(UI_DialogControllerTest, FormBuildsCustomClassesAndLocalisedHelp)
{
    TestDialog dialog;
    QDialog* built = dialog.Dialog();
    ASSERT_TRUE(built);
    EXPECT_TRUE(built->findChild<TUComboBox*>(QStringLiteral("m_kindCombo")));
    EXPECT_TRUE(built->findChild<UI_ColorLabel*>(QStringLiteral("m_colorLabel")));
    EXPECT_TRUE(built->findChild<UI_DragListBox*>(QStringLiteral("m_sceneList")));
    EXPECT_TRUE(built->findChild<UI_HotKeyButton*>(QStringLiteral("m_hotKey")));
    auto* pair = built->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->size(), QSize(160, 28));
    EXPECT_EQ(pair->OKButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(pair->CancelButton()->text(), QStringLiteral("Cancel"));
    // Cancel takes the left 80 of the pair's 160 pixels at full height.
    EXPECT_EQ(pair->CancelButton()->geometry(), QRect(0, 0, 80, 28));
    EXPECT_TRUE(pair->OKButton()->isDefault());

    auto* combo = built->findChild<TUComboBox*>(QStringLiteral("m_kindCombo"));
    ASSERT_TRUE(combo->lineEdit());
    EXPECT_TRUE(combo->lineEdit()->isReadOnly()) << "the factory's combo box shows a field that takes no typing";

    EXPECT_EQ(dialog.Button("m_newButton")->toolTip(), QStringLiteral("New"));
    EXPECT_EQ(dialog.Button("m_newButton")->whatsThis(), QStringLiteral("Starts a new project."));
    EXPECT_EQ(built->findChild<QLineEdit*>(QStringLiteral("m_nameEdit"))->toolTip(),
              QStringLiteral("IDS_TIP_NOT_IN_THE_TABLE"))
        << "an id the table lacks shows itself";
    EXPECT_TRUE(built->findChild<QLineEdit*>(QStringLiteral("m_nameEdit"))->whatsThis().isEmpty());
    EXPECT_TRUE(dialog.Button("m_plainButton")->toolTip().isEmpty());
}

TEST_F(UI_DialogControllerTest, FormConnectionsReachTheControllersSlots)
{
    TestDialog dialog;
    dialog.Button("m_countButton")->click();
    dialog.Button("m_countButton")->click();
    // Two clicks must give exactly 2: a connection made twice would count 4, a missing one 0.
    EXPECT_EQ(dialog.m_counts, 2);
}

TEST_F(UI_DialogControllerTest, ExecAppliesTheResultRuleOnEveryWayOfClosing)
{
    // The result is 1 after an accept and 0 after a reject, and one way of closing may run its
    // handler only once. A close that ran Reject twice would still return 0, which is why the
    // calls are counted beside the result.
    struct
    {
        char const* name;
        ModalScript::Step close;
        int expected;
        int accepts;
        int rejects;
    } const cases[] = {
        {"Escape", [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); }, 0, 0, 1},
        {"close box", [](QWidget* window) { window->close(); }, 0, 0, 1},
        {"pair OK", [](QWidget* window) { ClickPair(window, "btnOK"); }, 1, 1, 0},
        {"pair Cancel", [](QWidget* window) { ClickPair(window, "btnCancel"); }, 0, 0, 1},
        {"form's own accept",
         [](QWidget* window) { window->findChild<QPushButton*>(QStringLiteral("m_formOKButton"))->click(); }, 1, 1, 0},
    };
    for (auto const& c : cases) {
        // A new dialog for each row starts the counters at zero and carries over no earlier
        // result.
        TestDialog dialog;
        ModalScript script({c.close});
        EXPECT_EQ(dialog.Exec(), c.expected) << c.name;
        EXPECT_EQ(dialog.Result(), c.expected) << c.name;
        EXPECT_EQ(dialog.m_accepts, c.accepts) << c.name;
        EXPECT_EQ(dialog.m_rejects, c.rejects) << c.name;
        EXPECT_FALSE(dialog.IsVisible()) << c.name;
    }
}

TEST_F(UI_DialogControllerTest, RefusingAcceptKeepsThePairsDialogOpen)
{
    TestDialog dialog;
    dialog.m_refuse = true;
    bool openAfterOK = false;
    // The lambda captures by reference because it runs inside Exec, while openAfterOK is still in
    // scope. The click on Cancel is needed to end Exec, as the refused OK leaves the dialog open.
    ModalScript script({[&](QWidget* window) {
        ClickPair(window, "btnOK");
        openAfterOK = window->isVisible();
        ClickPair(window, "btnCancel");
    }});
    EXPECT_EQ(dialog.Exec(), 0);
    EXPECT_TRUE(openAfterOK);
    EXPECT_EQ(dialog.m_accepts, 1);
}

TEST_F(UI_DialogControllerTest, RefusingAcceptAfterTheFormsOwnAcceptLeavesNoResult)
{
    TestDialog dialog;
    dialog.m_refuse = true;
    ModalScript script(
        {[](QWidget* window) { window->findChild<QPushButton*>(QStringLiteral("m_formOKButton"))->click(); }});
    // The form's own button closes the dialog even though Accept then refuses: the script has no
    // second step, yet Exec returns. The result is therefore neither 1 for accepted nor 0 for
    // rejected, but -1.
    EXPECT_EQ(dialog.Exec(), -1);
    EXPECT_EQ(dialog.m_accepts, 1);
}

TEST_F(UI_DialogControllerTest, MissingOrUnbuildableFormIsReported)
{
    // Each file fails at a different stage: well-formed XML whose root is no dialog, XML cut off
    // inside a tag, and a valid dialog with a connection from a sender that does not exist.
    // forms/Missing.ui is deliberately never written.
    PutForm(QStringLiteral("forms/NotADialog.ui"),
            "<?xml version=\"1.0\"?><ui version=\"4.0\"><widget class=\"QWidget\" name=\"w\"/></ui>");
    PutForm(QStringLiteral("forms/Broken.ui"), "<ui version=\"4.0\"><widget class=\"QDialog\"");
    PutForm(QStringLiteral("forms/BadConnection.ui"),
            "<?xml version=\"1.0\"?><ui version=\"4.0\"><widget class=\"QDialog\" name=\"d\"/><connections>"
            "<connection><sender>nobody</sender><signal>clicked()</signal><receiver>d</receiver>"
            "<slot>OnCount()</slot></connection></connections></ui>");
    for (char const* form : {"forms/Missing.ui", "forms/NotADialog.ui", "forms/Broken.ui", "forms/BadConnection.ui"}) {
        try {
            TestDialog dialog(form);
            // The load happens in the TestDialog constructor, so reaching this line means that
            // nothing was thrown.
            ADD_FAILURE() << form << " loaded";
        } catch (std::runtime_error const& error) {
            EXPECT_NE(std::string(error.what()).find(form), std::string::npos) << error.what();
        }
    }

    TestDialog dialog;
    QDialog* kept = dialog.Dialog();
    EXPECT_THROW(dialog.LoadDialog("forms/Missing.ui", nullptr, true), std::runtime_error);
    EXPECT_EQ(dialog.Dialog(), kept) << "a failed load keeps the dialog held";
}

TEST_F(UI_DialogControllerTest, SecondFormReplacesTheFirstOnceBackInTheEventLoop)
{
    TestDialog dialog;
    // A QPointer turns null when its object is destroyed, which lets the test tell a dialog
    // awaiting deletion from one that is gone.
    QPointer<QDialog> first = dialog.Dialog();
    dialog.LoadDialog(kForm, nullptr, true);
    // The old dialog is still alive here, so the new one cannot have been given its address and
    // the comparison is meaningful.
    EXPECT_NE(dialog.Dialog(), first.data());
    EXPECT_TRUE(first);
    // Delivers the pending deletion explicitly, as no event loop is running in the test to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
}

TEST_F(UI_DialogControllerTest, FocusLossOnlyForALineEditOfTheDialog)
{
    TestDialog dialog;
    dialog.Show();
    // QApplication::focusWidget reports the focus within the active window, so the dialog has to
    // be activated and the events processed before the edit counts as focused. The assertion below
    // stops the test if that did not work, since the later check would then pass for nothing.
    QApplication::setActiveWindow(dialog.Dialog());
    auto* edit = dialog.Dialog()->findChild<QLineEdit*>(QStringLiteral("m_nameEdit"));
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    dialog.InsureFocusLoss();
    EXPECT_NE(QApplication::focusWidget(), edit);

    // The same kind of widget in a window the dialog does not own: the call must leave its focus
    // alone.
    QWidget other;
    auto* otherEdit = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    otherEdit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), otherEdit);
    dialog.InsureFocusLoss();
    EXPECT_EQ(QApplication::focusWidget(), otherEdit);
}
