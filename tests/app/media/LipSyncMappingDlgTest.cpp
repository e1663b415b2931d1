/*
 * Builds the mapping dialog in memory without showing it, drives its widgets by object name and
 * checks what reaches the caller's variables. The dialog is given a level index and a list of
 * mouth names that it overwrites when accepted and leaves alone when rejected. The list holds
 * eight entries in the order A to G, then X, so index 2 is C and index 7 is X.
 */
#include "app/media/LipSyncMappingDlg.h"

#include "uikit/resources/RM_GetResource.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <functional>

namespace LipSyncMappingDlgTest {

struct Answers
{
    // These starting values differ from every accepted result below: 7 lies past the two levels
    // offered, and one name is not eight. A test can therefore tell untouched from written.
    unsigned long levelIndex = 7;
    std::vector<UT_String> mouthNames{UT_String("kept")};
};

// Builds the dialog over two levels, lets `edit` change its fields, then presses OK or Cancel.
Answers RunMappingDialog(bool ok, std::function<void(QDialog*)> const& edit = {})
{
    // Declared before the dialog, which writes into it, so that it is destroyed after the dialog.
    Answers answers;
    UT_String const sound("dialogue.wav");
    std::vector<UT_String> const levels{UT_String("Mouths"), UT_String("Face")};
    LipSyncMappingDlg dialog(sound, levels, answers.levelIndex, answers.mouthNames, nullptr);
    QDialog* const window = dialog.Dialog();
    EXPECT_EQ(window->findChild<QLineEdit*>("m_soundEdit")->text(), QString("dialogue.wav"));
    EXPECT_FALSE(window->findChild<QLabel*>("m_xPixmapLabel")->pixmap().isNull()) << "the mouth pictures show";
    // An empty std::function tests false, so the default argument leaves the fields as the dialog
    // opened them.
    if (edit)
        edit(window);
    // The method is looked up by name at run time, so renaming Accept or Reject compiles but
    // breaks this call. On the same thread it runs at once, and the answers are filled before the
    // return.
    QMetaObject::invokeMethod(&dialog, ok ? "Accept" : "Reject");
    return answers;
}

TEST(LipSyncMappingDlg, OKUnchangedMapsEachMouthToItsLetter)
{
    Answers const answers = RunMappingDialog(true);
    EXPECT_EQ(answers.levelIndex, 0u);
    std::vector<UT_String> const expected{UT_String("A"), UT_String("B"), UT_String("C"), UT_String("D"),
                                          UT_String("E"), UT_String("F"), UT_String("G"), UT_String("X")};
    EXPECT_EQ(answers.mouthNames, expected);
}

TEST(LipSyncMappingDlg, EditsAreTakenAsTyped)
{
    Answers const answers = RunMappingDialog(true, [](QDialog* window) {
        window->findChild<QLineEdit*>("m_cEdit")->clear();
        window->findChild<QLineEdit*>("m_xEdit")->setText(" rest ");
        window->findChild<QComboBox*>("m_destinationComboBox")->setCurrentIndex(1);
    });
    EXPECT_EQ(answers.levelIndex, 1u);
    ASSERT_EQ(answers.mouthNames.size(), 8u);
    // A cleared field still takes its place as an empty string, so the mouths after it keep their
    // positions.
    EXPECT_EQ(answers.mouthNames[2], UT_String(""));
    EXPECT_EQ(answers.mouthNames[7], UT_String(" rest "));
}

TEST(LipSyncMappingDlg, CancelChangesNothing)
{
    Answers const answers =
        RunMappingDialog(false, [](QDialog* window) { window->findChild<QLineEdit*>("m_aEdit")->clear(); });
    EXPECT_EQ(answers.levelIndex, 7u);
    EXPECT_EQ(answers.mouthNames, std::vector<UT_String>{UT_String("kept")});
}

// Typing in a mouth field offers the drawings of the level chosen, as the sheet names them.
TEST(LipSyncMappingDlg, TheMouthFieldsOfferTheChosenLevelsDrawings)
{
    Answers answers;
    std::vector<UT_String> const levels{UT_String("Mouths"), UT_String("Face")};
    LipSyncMappingDlg dialog(UT_String("dialogue.wav"), levels, answers.levelIndex, answers.mouthNames, nullptr);
    // One list per level, in the order of the level names given to the constructor.
    dialog.OfferDrawings({{UT_String("Mouths-1"), UT_String("Mouths-2")}, {UT_String("Face-smile")}});
    QLineEdit* edit = dialog.Dialog()->findChild<QLineEdit*>("m_bEdit");
    ASSERT_NE(edit->completer(), nullptr);
    // Fetches the completer and its model anew on each call, so it holds whether a level change
    // swaps them or refills them.
    auto offered = [&] {
        QStringList names;
        for (int row = 0; row < edit->completer()->model()->rowCount(); ++row)
            names.push_back(edit->completer()->model()->index(row, 0).data().toString());
        return names;
    };
    EXPECT_EQ(offered(), (QStringList{"Mouths-1", "Mouths-2"}));
    dialog.Dialog()->findChild<QComboBox*>("m_destinationComboBox")->setCurrentIndex(1);
    EXPECT_EQ(offered(), QStringList{"Face-smile"});
    QMetaObject::invokeMethod(&dialog, "Reject");
}

TEST(LipSyncMappingDlg, EveryMouthHasASmallAndABigPicture)
{
    for (char const mouth : std::string("ABCDEFGX")) {
        QImage const small = RM_LoadImage(UT_String(QString("icons/LipSyncLib/Mouth%1_small.png").arg(mouth)));
        QImage const big = RM_LoadImage(UT_String(QString("icons/LipSyncLib/Mouth%1_big.png").arg(mouth)));
        // An image that failed to load has size 0 by 0, so this also catches a missing picture.
        EXPECT_EQ(small.size(), QSize(32, 32)) << mouth;
        EXPECT_EQ(big.size(), QSize(96, 96)) << mouth;
    }
}

} // namespace LipSyncMappingDlgTest
