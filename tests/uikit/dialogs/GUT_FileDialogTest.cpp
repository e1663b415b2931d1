/*
 * Drives the open and save dialogs from end to end, with a ModalScript playing the user. The
 * dialog calls block, so a script is built before each one, and its steps then answer the windows
 * in order, whether Qt's file dialog or a message box. The fixture supplies the scratch folders
 * and installs the message handler for the length of a test. Results are checked three ways: by
 * the files returned, by the folder GUT_GetUserFilePath reports for the dialog's name, and by what
 * the steps saw while a window was open.
 */
#include "uikit/dialogs/GUT_FileDialog.h"
#include "foundation/files/PL_FileName.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/support/ScratchHome.h"
#include "uikit/dialogs/GUT_MessageHandler.h"
#include "uikit/dialogs/UT_FileList.h"
#include "uikit/support/ModalScript.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Types the names into Qt's own dialog as the user would, and presses Return.
ModalScript::Step TypeNames(QString const& names)
{
    // The names are captured by value because the step runs long after TypeNames has returned.
    return [names](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        // An ASSERT inside a step returns from the step only; the test that started the dialog
        // carries on.
        ASSERT_TRUE(dialog) << window->metaObject()->className();
        // This is the object name inside Qt's own dialog widget; a native platform dialog has no
        // such child to find.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        edit->setText(names);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

// The text goes out through a pointer, so the caller's string must outlive the script. It is read
// before the click, while the box is still open, and it is the informative text, not the headline.
ModalScript::Step Answer(QString const& button, QString* text = nullptr)
{
    return [button, text](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_TRUE(box) << window->metaObject()->className();
        if (text != nullptr) {
            *text = box->informativeText();
        }
        ModalScript::Click(window, button);
    };
}

void CancelDialog(QWidget* window)
{
    qobject_cast<QDialog*>(window)->reject();
}

// Reduces the files to names with their extension, so that an expected order can be written as a
// plain list.
std::vector<UT_String> Names(std::vector<PL_FileSpec> const& files)
{
    std::vector<UT_String> names;
    for (PL_FileSpec const& file : files) {
        names.push_back(file.GetName(true));
    }
    return names;
}

class GUT_FileDialogTest : public ::testing::Test
{
protected:
    // The setter takes the address of m_handler, so m_handler has to be declared before
    // m_installed: it is then built first and destroyed last.
    GUT_FileDialogTest() : m_installed(&m_handler) {}

    ScratchHome m_home;
    GUT_MessageHandler m_handler;
    UT_MsgHandlerSetter m_installed;
};

} // namespace

TEST(UT_FileList, ExtractPartsSplitsTrailingNumbers)
{
    // Leading zeros stay in the number ("0012"), and digits count only at the end of the name, so
    // "take2b" gives an empty number. A name of digits alone, "0042", is all base.
    struct
    {
        char const* path;
        char const* base;
        char const* number;
    } const cases[] = {
        {"/a/b/frame0012.tga", "frame", "0012"}, {"/a/b/take2b.png", "take2b", ""}, {"/a/b/0042.png", "0042", "kept"},
        {"/a/b/noextension", "", "kept"},        {"/a/b/shot10.png", "shot", "10"},
    };
    for (auto const& c : cases) {
        UT_String base;
        // The preset value tells a number set to empty from one left alone: "take2b.png" clears
        // it, while "0042.png" and "noextension" leave "kept" in place.
        UT_String number(u"kept");
        EXPECT_TRUE(ExtractParts(PL_FileSpec(c.path), base, number));
        EXPECT_EQ(base, UT_String(c.base)) << c.path;
        EXPECT_EQ(number, UT_String(c.number)) << c.path;
    }
}

TEST_F(GUT_FileDialogTest, SeveralFilesComeBackGroupedAndInNumberOrder)
{
    PL_FileSpec const folder = m_home.MakeFolder("shots");
    for (char const* name : {"shot10.png", "Shot2.png", "bg.png", "a.png", "a1.png"}) {
        m_home.MakeFile(std::string("shots/") + name);
    }
    // Quoted names separated by spaces are how Qt's dialog takes several files at once. They are
    // typed out of order, so the expected order can't come from the input.
    ModalScript script({TypeNames(QStringLiteral("\"shot10.png\" \"a1.png\" \"Shot2.png\" \"bg.png\" \"a.png\""))});
    std::vector<PL_FileSpec> const files =
        GUT_FileDialog::GetOpenFileName(true, folder, u"Images (*.png)", nullptr, "ImageImport", u"Import Images");
    // Case is ignored and numbers compare by value: Shot2 comes before shot10 because 2 < 10, and
    // "a" without a number comes before "a1". Plain character order would put "Shot2.png" first
    // and shot10 before shot2.
    std::vector<UT_String> const expected{u"a.png", u"a1.png", u"bg.png", u"Shot2.png", u"shot10.png"};
    EXPECT_EQ(Names(files), expected);
}

TEST_F(GUT_FileDialogTest, TheNextDialogOfTheNameOpensInTheLastFolderUsed)
{
    PL_FileSpec const start = m_home.MakeFolder("start");
    PL_FileSpec const chosen = m_home.MakeFolder("elsewhere");
    m_home.MakeFile("elsewhere/walk.qds");
    {
        // A full path typed into the dialog leaves the start folder, so the folder to remember
        // differs from the one passed in.
        ModalScript script({TypeNames(chosen.GetFilePath().ToQString() + QStringLiteral("/walk.qds"))});
        std::vector<PL_FileSpec> const files =
            GUT_FileDialog::GetOpenFileName(false, start, u"", nullptr, "OpenSaveDoc", u"Open");
        ASSERT_EQ(files.size(), 1u);
        EXPECT_FALSE(GUT_FileDialog::g_inFileDialog);
    }
    EXPECT_EQ(GUT_GetUserFilePath("OpenSaveDoc", start), chosen);
    // A name with nothing remembered yields the fallback given as the second argument.
    EXPECT_EQ(GUT_GetUserFilePath("SoundImport", start), start) << "each name has its own folder";

    QString opened;
    bool flagWhileOpen = false;
    // Folder and flag are sampled inside the step, as both matter only while the dialog is open.
    // The call below passes the old start folder again, so opening in "elsewhere" shows that the
    // remembered folder wins.
    ModalScript script({[&](QWidget* window) {
        opened = qobject_cast<QFileDialog*>(window)->directory().absolutePath();
        flagWhileOpen = GUT_FileDialog::g_inFileDialog;
        CancelDialog(window);
    }});
    EXPECT_TRUE(GUT_FileDialog::GetOpenFileName(false, start, u"", nullptr, "OpenSaveDoc", u"Open").empty());
    EXPECT_EQ(opened, chosen.GetFilePath().ToQString());
    EXPECT_TRUE(flagWhileOpen);
    EXPECT_EQ(GUT_GetUserFilePath("OpenSaveDoc", start), chosen) << "cancel leaves the folder";
}

TEST_F(GUT_FileDialogTest, SaveAsRefusesInvalidNamesAndAsksBeforeReplacing)
{
    PL_FileSpec const folder = m_home.MakeFolder("projects");
    m_home.MakeFile("projects/scene.qdp");
    QString invalidText;
    QString replaceText;
    std::vector<QString> starts;
    // The name is copied into the step while the list is shared by reference. The selection is
    // read before typing, which would replace it.
    auto const typeRecordingStart = [&](QString const& name) {
        return [&, name](QWidget* window) {
            starts.push_back(qobject_cast<QFileDialog*>(window)->selectedFiles().value(0));
            TypeNames(name)(window);
        };
    };
    // Three rounds of one call: the colon is refused with a message, "scene.txt" leads to the
    // question about scene.qdp and "No" reopens the dialog, then "scene" meets the same question
    // and "Yes" ends it.
    ModalScript script({
        typeRecordingStart(QStringLiteral("sc:ene")),
        Answer(QStringLiteral("OK"), &invalidText),
        typeRecordingStart(QStringLiteral("scene.txt")),
        Answer(QStringLiteral("No"), &replaceText),
        typeRecordingStart(QStringLiteral("scene")),
        Answer(QStringLiteral("Yes")),
    });
    PL_FileSpec const file =
        GUT_FileDialog::GetSaveAsFileName(folder, u"untitled", u"", u"qdp", nullptr, "OpenSaveDoc", u"Save As");
    // Zero pending steps means that every expected window did appear.
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(file.GetFilePath(), folder.GetFilePath() + u"/scene.qdp");
    EXPECT_TRUE(invalidText.contains(QStringLiteral("sc:ene"))) << invalidText.toStdString();
    EXPECT_TRUE(replaceText.contains(QStringLiteral("scene.qdp"))) << replaceText.toStdString();
    ASSERT_EQ(starts.size(), 3u);
    for (QString const& start : starts) {
        EXPECT_EQ(start, folder.GetFilePath().ToQString() + QStringLiteral("/untitled")) << "same start every time";
    }
    // With an empty fallback, the folder can only come from what the dialog remembered.
    EXPECT_EQ(GUT_GetUserFilePath("OpenSaveDoc", PL_FileSpec()), folder);
}

TEST_F(GUT_FileDialogTest, SaveAsAsksAboutAnExistingFileItCannotRead)
{
    // A dangling link cannot be read, yet saving writes through it: the user is asked all the same.
    PL_FileSpec const folder = m_home.MakeFolder("projects");
    // The target is never created, so the link dangles. The link carries the qdp extension because
    // "linked" is typed without one and the dialog adds it.
    ASSERT_EQ(::symlink("missing-target", (folder.GetUTF8Path() + "/linked.qdp").c_str()), 0);
    // "No" goes back to the file dialog, so a further step has to cancel it or the call would not
    // return.
    ModalScript script({TypeNames(QStringLiteral("linked")), Answer(QStringLiteral("No")), CancelDialog});
    PL_FileSpec const file =
        GUT_FileDialog::GetSaveAsFileName(folder, u"", u"", u"qdp", nullptr, "OpenSaveDoc", u"Save As");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_FALSE(file.IsValid());
    EXPECT_EQ(GUT_GetUserFilePath("OpenSaveDoc", PL_FileSpec()), PL_FileSpec()) << "cancel remembers nothing";
}

// Qt shows a name that is not UTF-8 with replacement characters; the file chosen under that name is still the file
// with the name's own bytes, to open and to save over.
TEST_F(GUT_FileDialogTest, AFileNamedWithBytesThatAreNotUTF8IsChosenUnderItsOwnName)
{
    PL_FileSpec const folder = m_home.MakeFolder("films");
    // The byte E9 opens a three-byte sequence in UTF-8, but the "l" after it can't continue one,
    // so the name is invalid. The escape ends at "l" because that is no hex digit.
    std::string const raw = folder.GetUTF8Path() + "/F\xe9lm.qdp";
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // dialog looks for it.
    std::ofstream(raw, std::ios::binary) << "the project";
    // Decoding gives the name as the dialog displays it, and that is what the step types.
    QString const shown = QFile::decodeName(QByteArray::fromStdString(raw));
    {
        ModalScript script({TypeNames(QFileInfo(shown).fileName())});
        std::vector<PL_FileSpec> const files =
            GUT_FileDialog::GetOpenFileName(false, folder, u"", nullptr, "OpenSaveDoc", u"Open");
        ASSERT_EQ(files.size(), 1u);
        // Compared as bytes, since the decoded form has already lost the E9.
        EXPECT_EQ(files.front().GetUTF8Path(), raw);
    }
    QString proposed;
    QString replaceText;
    ModalScript script({
        [&](QWidget* window) {
            proposed = qobject_cast<QFileDialog*>(window)->selectedFiles().value(0);
            TypeNames(QFileInfo(proposed).fileName())(window);
        },
        Answer(QStringLiteral("Yes"), &replaceText),
    });
    PL_FileSpec const file = GUT_FileDialog::GetSaveAsFileName(folder, PL_FileName::FromBytes("F\xe9lm"), u"", u"qdp",
                                                               nullptr, "OpenSaveDoc", u"Save As");
    EXPECT_EQ(script.Pending(), 0u);
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character standing where E9 was. The
    // proposal has no extension yet.
    EXPECT_EQ(proposed, folder.GetFilePath().ToQString() + QString::fromUtf8("/F\xef\xbf\xbdlm"));
    // The bytes come back with the extension added, equal to the existing file's path, so saving
    // goes over that file and not to a new one spelled with U+FFFD.
    EXPECT_EQ(file.GetUTF8Path(), raw);
    EXPECT_TRUE(replaceText.contains(QString::fromUtf8("F\xef\xbf\xbdlm.qdp"))) << replaceText.toStdString();
}
