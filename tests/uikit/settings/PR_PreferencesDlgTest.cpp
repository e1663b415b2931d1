/*
 * Drives the preferences dialog through its named widgets and checks what reaches the preferences,
 * the shortcut table and the user. A test first sets preferences and adds actions, then calls
 * Open, which builds the dialog from both; after editing, Click presses OK or Cancel. Messages go
 * to a recording handler, so no box waits for an answer, and folder choosers are answered by a
 * script. Tests about saving drop the preferences instance and load a new one, so that they read
 * storage and not memory.
 */
#include "uikit/settings/PR_PreferencesDlg.h"

#include "foundation/messages/UT_MessageBox.h"
#include "foundation/messages/UT_MessageHandler.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/support/ScratchHome.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/support/ModalScript.h"
#include "uikit/widgets/UI_ColorLabel.h"
#include "uikit/widgets/UI_HotKeyButton.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Answers 1 to each message at once and keeps its text, in order, so tests can count messages as
// well as compare them.
class RecordingHandler : public UT_MessageHandler
{
public:
    int HandleMessage(MessageType, UT_String const&, UT_String const& text, UT_String const&, UT_String const&,
                      UT_String const&) override
    {
        m_texts.push_back(text.ToQString());
        return 1;
    }
    std::vector<QString> m_texts;
};

// Types the folder into Qt's own folder chooser and presses Return.
ModalScript::Step ChooseFolder(QString const& folder)
{
    // The folder is captured by value because the step runs later, when the chooser is open. A
    // failed ASSERT leaves only this step, not the test that made it.
    return [folder](QWidget* window) {
        auto* chooser = qobject_cast<QFileDialog*>(window);
        ASSERT_TRUE(chooser) << window->metaObject()->className();
        auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        edit->setText(folder);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

void CancelChooser(QWidget* window)
{
    qobject_cast<QDialog*>(window)->reject();
}

// Expected texts come from the string table itself, so the checks do not depend on the wording.
QString PRText(char const* key)
{
    return UT_LoadString(UT_String(key), "PR_Strings").ToQString();
}

// Gives each test its own preferences, action table and message handler, with at most one dialog
// open at a time.
class PR_PreferencesDlgTest : public ::testing::Test
{
protected:
    PR_PreferencesDlgTest() : m_setter(&m_messages)
    {
        PR_Preferences::ClearInstance();
        m_preferences = PR_Preferences::GetInstance();
    }
    ~PR_PreferencesDlgTest() override
    {
        // The dialog was given the preferences pointer, so it goes before the instance does.
        m_dialog.reset();
        PR_Preferences::ClearInstance();
    }

    // The action's text is its id in capitals, and that text is what SelectCommand looks for:
    // "copy" is listed as "COPY". Call it before Open, since the dialog is built from the table.
    // The action belongs to m_owner.
    GUT_Action* Add(char const* id, UI_Accelerators::Mode mode, char const* category, char const* description,
                    QKeySequence keys)
    {
        auto* action = new GUT_Action(QString::fromLatin1(id).toUpper(), keys, &m_owner, id);
        m_table.Add(QString::fromLatin1(id), mode, QString::fromLatin1(category), QString::fromLatin1(description),
                    action);
        return action;
    }

    // Opening again replaces the dialog and destroys the earlier one, so widget pointers taken
    // from that one must be looked up again.
    PR_PreferencesDlg& Open()
    {
        m_dialog = std::make_unique<PR_PreferencesDlg>(m_preferences, &m_table, nullptr, "Preferences");
        return *m_dialog;
    }

    // A missing widget is reported, but the test goes on with a null pointer; a caller that
    // dereferences it needs the name and the type to be right.
    template <class T> T* Widget(char const* name) const
    {
        T* widget = m_dialog->Dialog()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }

    void Click(bool ok) const
    {
        auto* pair = Widget<UI_OKCancelButtons>("m_OKCancelButtons");
        (ok ? pair->OKButton() : pair->CancelButton())->click();
    }

    // Finds only commands the list shows now, so the matching mode and category must be chosen
    // first. The match has to be the whole text, and exactly one. A failed ASSERT returns from
    // this helper and does not end the test.
    void SelectCommand(char const* text) const
    {
        auto* list = Widget<QListWidget>("m_commandListBox");
        QList<QListWidgetItem*> const found = list->findItems(QString::fromLatin1(text), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text;
        list->setCurrentItem(found.front());
    }

    // The key goes to the command selected at that moment, so SelectCommand comes first. The
    // button is checked before the key is sent to it.
    void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        auto* button = Widget<UI_HotKeyButton>("m_newShortcutButton");
        button->setChecked(true);
        QTest::keyClick(button, key, modifiers);
    }

    // Members are destroyed from the bottom up, and the order relies on that: the dialog goes
    // before the table it uses, the table before the owner of its actions, and the setter before
    // the handler it points to.
    ScratchHome m_home;
    RecordingHandler m_messages;
    UT_MsgHandlerSetter m_setter;
    PR_Preferences* m_preferences = nullptr;
    QObject m_owner;
    UI_Accelerators m_table;
    std::unique_ptr<PR_PreferencesDlg> m_dialog;
};

} // namespace

TEST_F(PR_PreferencesDlgTest, TheFormHoldsEveryWidgetAndHidesTheUnusedOnes)
{
    Open();
    for (char const* name : {"m_globalRadio", "m_drawingRadio", "m_scenePlanningRadio", "m_language", "m_languageLabel",
                             "m_langChangeLabel", "m_d3dDisableHardwareAcceleration", "m_d3dDisableOverlay",
                             "m_useFSAACheckBox", "m_timelinePixmap", "m_timelineLabel"}) {
        auto* widget = Widget<QWidget>(name);
        ASSERT_TRUE(widget);
        // isHidden is true for a child only if it was hidden explicitly. isVisible would prove
        // nothing here, because no child is visible while the dialog itself has not been shown.
        EXPECT_TRUE(widget->isHidden()) << name;
    }
    auto* renderer = Widget<QComboBox>("rendererType");
    ASSERT_EQ(renderer->count(), 2);
    EXPECT_EQ(renderer->itemText(1), QStringLiteral("OpenGL"));
    EXPECT_TRUE(Widget<QWidget>("m_scenePlanningPage"));
}

// Each row: what is stored, what the page shows, what OK stores back.
TEST_F(PR_PreferencesDlgTest, PagesLoadAndSaveTheirPreferences)
{
    // Several of these values are not what OK writes back: renderer 15 returns as 13, size 3000 as
    // 2048, cache 8 as 16 and unit 2 as 0. The test fixes these conversions as well as the plain
    // round trips.
    m_preferences->m_rendererType = 15;
    m_preferences->m_textureReductionSize = 3000;
    m_preferences->m_polygonCacheMemory = 8;
    m_preferences->m_coordinateUnit = 2;
    // The check box says the opposite of the preference: false shows as checked, and unchecking it
    // below stores true.
    m_preferences->m_oldTimelineSelection = false;
    m_preferences->m_timeMeasurementUnit = 2;
    // Stored colours keep red in the lowest byte, so 0x563412 is red 0x12, green 0x34 and blue
    // 0x56.
    m_preferences->m_pegColor = 0x563412;
    m_preferences->m_timelineBGColor = 0x010203;
    m_preferences->m_colorAfter = 0x0a0b0c;
    m_preferences->m_enableSLTShade = false;
    m_preferences->m_smoothPegs = false;
    m_preferences->m_useLinearSpline = true;
    m_preferences->m_tension = 0.25f;
    m_preferences->m_templateName = UT_String("Ada");
    Open();

    EXPECT_EQ(Widget<QComboBox>("rendererType")->currentIndex(), 0);
    // 3000 is shown as position 5, which stands for 2048.
    EXPECT_EQ(Widget<QSlider>("m_texturesImagesSlider")->value(), 5);
    EXPECT_EQ(Widget<QSlider>("m_memoryUsageSlider")->value(), 0);
    // Each slider tells where it stands, in its unit, and follows the user's move.
    EXPECT_EQ(Widget<QLabel>("m_texturesImagesValue")->text(), QString::fromUtf8("2048 × 2048 pixels"));
    EXPECT_EQ(Widget<QLabel>("m_memoryUsageValue")->text(), QStringLiteral("16 MB"));
    Widget<QSlider>("m_memoryUsageSlider")->setValue(3);
    EXPECT_EQ(Widget<QLabel>("m_memoryUsageValue")->text(), QStringLiteral("128 MB"));
    // Goes back to the lowest position, so that OK stores 16 and not the 128 tried a moment ago.
    Widget<QSlider>("m_memoryUsageSlider")->setValue(0);
    auto* units = Widget<QComboBox>("m_coordinateUnitsComboBox");
    EXPECT_EQ(units->currentText(), PRText("IDS_PR_CENTIMETERS"));
    EXPECT_TRUE(Widget<QCheckBox>("m_singleCellSelectionCheckBox")->isChecked());
    EXPECT_EQ(Widget<QComboBox>("m_timeMeasurementComboBox")->currentIndex(), 1);
    EXPECT_EQ(Widget<UI_ColorLabel>("m_pegsPixmap")->GetColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(Widget<UI_ColorLabel>("m_timelinePixmap")->GetColor(), QColor(0x03, 0x02, 0x01));
    EXPECT_FALSE(Widget<QCheckBox>("m_staticEnableShadeCheckBox")->isChecked());
    EXPECT_FALSE(Widget<QCheckBox>("m_smoothPegsCheckBox")->isChecked());
    EXPECT_TRUE(Widget<QCheckBox>("m_createLinearSplineCheckBox")->isChecked());
    EXPECT_EQ(Widget<QLineEdit>("m_defaultTensionEdit")->text(), QStringLiteral("0.25"));
    EXPECT_EQ(Widget<QLineEdit>("m_userNameEdit")->text(), QStringLiteral("Ada"));

    // Red 1, green 2 and blue 3 are stored as 0x030201, with red lowest again.
    Widget<UI_ColorLabel>("m_nextDrawingColorPixmap")->SetColor(QColor(1, 2, 3));
    Widget<QCheckBox>("m_singleCellSelectionCheckBox")->setChecked(false);
    Widget<QLineEdit>("m_userNameEdit")->setText(QStringLiteral("Grace"));
    Widget<QLineEdit>("m_defaultBiasEdit")->setText(QStringLiteral("-0.5"));
    Click(true);
    EXPECT_EQ(m_dialog->Result(), 1);

    EXPECT_EQ(m_preferences->m_rendererType, 13);
    EXPECT_EQ(m_preferences->m_textureReductionSize, 2048);
    EXPECT_EQ(m_preferences->m_polygonCacheMemory, 16);
    EXPECT_EQ(m_preferences->m_coordinateUnit, 0);
    EXPECT_TRUE(m_preferences->m_oldTimelineSelection);
    EXPECT_EQ(m_preferences->m_timeMeasurementUnit, 2);
    EXPECT_EQ(m_preferences->m_colorAfter, 0x030201u);
    EXPECT_EQ(m_preferences->m_timelineBGColor, 0x010203u) << "the hidden label is saved too";
    EXPECT_FALSE(m_preferences->m_enableSLTShade);
    EXPECT_FALSE(m_preferences->m_smoothPegs);
    EXPECT_TRUE(m_preferences->m_useLinearSpline);
    EXPECT_FLOAT_EQ(m_preferences->m_bias, -0.5f);
    EXPECT_EQ(m_preferences->m_templateName, UT_String("Grace"));
}

// The preferences are written when OK is pressed, so that a crash before the application exits keeps them.
TEST_F(PR_PreferencesDlgTest, OkWritesThePreferencesAndShortcutsAtOnce)
{
    Add("copy", UI_Accelerators::Global, "Edit", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    Open();
    // Position 3 is 128 MB, the number expected after the reload.
    Widget<QSlider>("m_memoryUsageSlider")->setValue(3);
    SelectCommand("COPY");
    TypeKey(Qt::Key_F7);
    Click(true);

    // Removes the values in memory, so what is loaded next must have been written by OK.
    PR_Preferences::ClearInstance();
    PR_Preferences* reread = PR_Preferences::GetInstance();
    reread->LoadAllPreferences();
    EXPECT_EQ(reread->m_polygonCacheMemory, 128);
    // The shortcut is stored under the action's id, not its text. "absent" is the fallback, so a
    // shortcut that was never written fails the comparison.
    EXPECT_EQ(reread->LoadUserPref(UT_String("Shortcut"), UT_String("copy"), UT_String("absent")), UT_String("F7"));
    m_preferences = reread;
}

TEST_F(PR_PreferencesDlgTest, CancelLeavesPreferencesAndShortcutsAsTheyWere)
{
    GUT_Action* copy = Add("copy", UI_Accelerators::Global, "Edit", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    // Only the current key changes to F2; the Ctrl+C given when the action was made remains its
    // default, and that is what resetting brings back.
    copy->setAccel(QKeySequence(Qt::Key_F2));
    Open();
    Widget<QSlider>("m_texturesImagesSlider")->setValue(1);
    Widget<QPushButton>("m_resetAllButton")->click();
    // The reset is visible in the dialog straight away, yet the action keeps F2 until OK, and here
    // Cancel is pressed.
    EXPECT_EQ(Widget<QLabel>("m_currentKeyLabel")->text(), QKeySequence(Qt::CTRL | Qt::Key_C).toString());
    Click(false);
    EXPECT_EQ(m_dialog->Result(), 0);
    EXPECT_EQ(copy->accel(), QKeySequence(Qt::Key_F2));
    // The test never sets this size, so 2048 is the value the new preferences began with; moving
    // the slider to 1 has not touched it.
    EXPECT_EQ(m_preferences->m_textureReductionSize, 2048);
}

TEST_F(PR_PreferencesDlgTest, OnlyFieldsLetTheUserHideUnits)
{
    m_preferences->m_showUnits = false;
    m_preferences->m_coordinateUnit = 3;
    Open();
    auto* units = Widget<QComboBox>("m_coordinateUnitsComboBox");
    auto* showUnits = Widget<QCheckBox>("m_showUnitsCheckBox");
    EXPECT_TRUE(showUnits->isEnabled());
    EXPECT_FALSE(showUnits->isChecked());

    units->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // test emits it.
    emit units->activated(0);
    EXPECT_FALSE(showUnits->isEnabled());
    // Choosing the first entry checks the box as well as disabling it, although it was stored as
    // off.
    EXPECT_TRUE(showUnits->isChecked());
    units->setCurrentIndex(2);
    emit units->activated(2);
    EXPECT_TRUE(showUnits->isEnabled());
}

TEST_F(PR_PreferencesDlgTest, ASplineValueOutOfRangeBringsBackItsPageAndRefusesOk)
{
    m_preferences->m_tension = 0.5f;
    Open();
    auto* tabs = Widget<QTabWidget>("m_tabWidget");
    auto* tension = Widget<QLineEdit>("m_defaultTensionEdit");
    QWidget* planning = Widget<QWidget>("m_scenePlanningPage");
    // The planning page must be current first, because leaving it is what sets off the check.
    tabs->setCurrentWidget(planning);
    tension->setText(QStringLiteral("1.5"));
    tabs->setCurrentWidget(Widget<QWidget>("m_displayPage"));

    EXPECT_EQ(tabs->currentWidget(), planning);
    // The refused 1.5 gives way to the stored tension, written with two decimals.
    EXPECT_EQ(tension->text(), QStringLiteral("0.50"));
    ASSERT_EQ(m_messages.m_texts.size(), 1u);
    EXPECT_EQ(m_messages.m_texts[0], PRText("IDS_PR_REMAIN_BETWEEN_MINUS_ONE_AND_ONE"));

    // setText goes past any validator, so even text that could not be typed reaches OK. Each of
    // these must leave the dialog unaccepted and the stored 0.5 unchanged.
    for (char const* bad : {"1.5", "", "-", "abc"}) {
        tension->setText(QString::fromLatin1(bad));
        Click(true);
        EXPECT_NE(m_dialog->Result(), 1) << bad;
        EXPECT_FLOAT_EQ(m_preferences->m_tension, 0.5f) << bad;
    }
    // The limits themselves are allowed: -1 is accepted and stored.
    tension->setText(QStringLiteral("-1"));
    Click(true);
    EXPECT_EQ(m_dialog->Result(), 1);
    EXPECT_FLOAT_EQ(m_preferences->m_tension, -1.0f);
}

TEST_F(PR_PreferencesDlgTest, KeysOfConflictingModesAreRefusedAndNamed)
{
    Add("g.copy", UI_Accelerators::Global, "Edit", "Copy the selection", QKeySequence(Qt::CTRL | Qt::Key_C));
    Add("g.paste", UI_Accelerators::Global, "Edit", "", QKeySequence());
    Add("d.brush", UI_Accelerators::DrawingMode, "Tools", "Brush", QKeySequence());
    Add("s.a.key", UI_Accelerators::ScenePlanningMode, "Keys", "Add a key frame", QKeySequence(Qt::Key_K));
    Add("s.b.key", UI_Accelerators::ScenePlanningMode, "Keys", "Remove a key frame", QKeySequence(Qt::Key_J));
    // Shares J with "s.b.key" and is added after it, so order of adding and order of ids give
    // different answers. "d.z.pen" sorts first, and the test expects its description, "Pen".
    Add("d.z.pen", UI_Accelerators::DrawingMode, "Tools", "Pen", QKeySequence(Qt::Key_J));
    Open();
    auto* assigned = Widget<QTextEdit>("m_currentlyAssignedToTextEdit");

    // A global command may not take a scene-planning command's key.
    SelectCommand("G.PASTE");
    TypeKey(Qt::Key_K);
    EXPECT_EQ(assigned->toPlainText(), QStringLiteral("Add a key frame"));
    // Two holders of conflicting modes: the one whose id sorts first is named.
    TypeKey(Qt::Key_J);
    EXPECT_EQ(assigned->toPlainText(), QStringLiteral("Pen"));
    // A command without a description is named by its text.
    SelectCommand("G.COPY");
    // Frees Ctrl+C within the dialog only. The next command can take it at once, which shows that
    // conflicts are judged by the edits made so far and not by the keys the actions still hold.
    Widget<QPushButton>("m_removeButton")->click();
    SelectCommand("G.PASTE");
    TypeKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(assigned->toPlainText().isEmpty());
    SelectCommand("G.COPY");
    // The key now belongs to "G.PASTE", so its former holder is refused. That command has an empty
    // description, hence the text in its place.
    TypeKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(assigned->toPlainText(), QStringLiteral("G.PASTE"));
    // Prohibited keys are explained and change nothing.
    TypeKey(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(assigned->toPlainText(), PRText("IDS_PROHIBITED_KEY_ASSIGNEMENT"));

    // A drawing command may share a scene-planning command's key.
    Widget<QRadioButton>("m_drawingRadio")->click();
    // The command can be found only after the click above has switched the list to drawing
    // commands.
    SelectCommand("D.BRUSH");
    TypeKey(Qt::Key_K);
    EXPECT_TRUE(assigned->toPlainText().isEmpty());
    EXPECT_EQ(Widget<QLabel>("m_currentKeyLabel")->text(), QStringLiteral("K"));

    Click(true);
    // The edits reach the actions with OK: the brush gets K and paste gets Ctrl+C. Copy is left
    // without a key, as its try to take the old one back was refused.
    EXPECT_EQ(m_table.GetAction(QStringLiteral("d.brush"))->accel(), QKeySequence(Qt::Key_K));
    EXPECT_EQ(m_table.GetAction(QStringLiteral("g.paste"))->accel(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_TRUE(m_table.GetAction(QStringLiteral("g.copy"))->accel().isEmpty());
}

TEST_F(PR_PreferencesDlgTest, TheCommandListShowsTheCategorysCommandsSortedWithTheirDescription)
{
    // Added in the order z, a, so finding "A" in the first row shows that the list is sorted. The
    // third command is in another category and must not be counted.
    Add("z", UI_Accelerators::Global, "Edit", "Zed", QKeySequence(Qt::Key_F3));
    Add("a", UI_Accelerators::Global, "Edit", "Ay", QKeySequence());
    Add("m", UI_Accelerators::Global, "View", "Em", QKeySequence());
    Open();
    auto* categories = Widget<QComboBox>("m_categoryComboBox");
    ASSERT_EQ(categories->count(), 2);
    EXPECT_EQ(categories->currentText(), QStringLiteral("Edit"));
    auto* list = Widget<QListWidget>("m_commandListBox");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("A"));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(Widget<QLabel>("m_descriptionLabel")->text(), QStringLiteral("Ay"));
    // A command without a key shows a word here instead of an empty label.
    EXPECT_EQ(Widget<QLabel>("m_currentKeyLabel")->text(), QStringLiteral("None"));
    SelectCommand("Z");
    EXPECT_EQ(Widget<QLabel>("m_currentKeyLabel")->text(), QStringLiteral("F3"));
}

TEST_F(PR_PreferencesDlgTest, OnlyAFolderChosenWithBrowseReachesTheLibraryPath)
{
    m_preferences->m_globalTemplatePath = PL_FileSpec("/tmp/library");
    Open();
    // Text put into the edit does not count as a choice, so OK leaves the stored path alone.
    Widget<QLineEdit>("m_globalLibraryEdit")->setText(QStringLiteral("/somewhere/else"));
    Click(true);
    EXPECT_EQ(m_preferences->m_globalTemplatePath.GetUTF8Path(), std::string("/tmp/library"));
}

TEST_F(PR_PreferencesDlgTest, EveryFolderChosenAsksForARestartAndOnlyOkKeepsIt)
{
    m_preferences->m_globalTemplatePath = m_home.MakeFolder("library");
    PL_FileSpec const first = m_home.MakeFolder("first");
    PL_FileSpec const second = m_home.MakeFolder("second");
    Open();
    auto* browse = Widget<QPushButton>("m_globalLibraryBrowseButton");
    {
        // One step answers each chooser, in order, so the script must be in place before the first
        // click. Pending() at 0 shows that all three choosers really opened.
        ModalScript script({ChooseFolder(first.GetFilePath().ToQString()),
                            ChooseFolder(second.GetFilePath().ToQString()), CancelChooser});
        browse->click();
        browse->click();
        browse->click();
        EXPECT_EQ(script.Pending(), 0u);
    }
    // Three clicks give two messages, because the cancelled chooser asks for nothing and leaves
    // the second folder in the edit.
    EXPECT_EQ(m_messages.m_texts, std::vector<QString>(2, PRText("IDS_NEED_RESTART_APPLICATION")));
    EXPECT_EQ(Widget<QLineEdit>("m_globalLibraryEdit")->text(), second.GetDisplayFilePath().ToQString());
    Click(false);
    EXPECT_EQ(m_preferences->m_globalTemplatePath, m_home.At("library"));

    Open();
    {
        ModalScript script({ChooseFolder(first.GetFilePath().ToQString())});
        // The dialog has been built anew, so the earlier button pointer no longer holds.
        browse = Widget<QPushButton>("m_globalLibraryBrowseButton");
        browse->click();
    }
    Click(true);
    EXPECT_EQ(m_preferences->m_globalTemplatePath, first);
}

TEST_F(PR_PreferencesDlgTest, ShowAllTipsAgainActsEvenWhenTheDialogIsCancelled)
{
    // The literal holds two names with a null character between them. It is passed as a plain
    // pointer, which keeps the second name reachable; a copy made as a C string would end at the
    // first.
    char const* const tip = "IDS_SOME_TIP\0UT_Strings";
    UT_DontShowThisAnnoyingMessageAgain(tip);
    // Makes sure the tip is really switched off; otherwise the last check would pass without the
    // button doing anything.
    ASSERT_FALSE(UT_ShouldShowThisAnnoyingMessage(tip));
    Open();
    Widget<QPushButton>("m_showAllTipsAgainButton")->click();
    Click(false);
    EXPECT_TRUE(UT_ShouldShowThisAnnoyingMessage(tip));
}

TEST_F(PR_PreferencesDlgTest, TheFullSceneAntiAliasingNoticeShowsOnceAProcess)
{
    Open();
    // The slot is called by name because its check box is hidden in this form. invokeMethod
    // returns false if no such slot exists, so a renamed slot fails here.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_dialog.get(), "OnFSAAClicked"));
    ASSERT_TRUE(QMetaObject::invokeMethod(m_dialog.get(), "OnFSAAClicked"));
    // A second dialog shows that the notice is not remembered per dialog: three calls over two
    // dialogs leave a single message.
    Open();
    ASSERT_TRUE(QMetaObject::invokeMethod(m_dialog.get(), "OnFSAAClicked"));
    EXPECT_EQ(m_messages.m_texts, std::vector<QString>{PRText("IDS_PR_RESTART_NEEDED")});
}
