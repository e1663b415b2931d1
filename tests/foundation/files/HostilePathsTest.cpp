// Every reader of a file by path, given what a project folder from anywhere may hold in place of the file: each must
// give its error at once. A reader that blocks ends the test program (RunPromptly) instead of hanging the run.
#include "foundation/support/HostilePaths.h"
#include "foundation/database/DB_FileSystem.h"
#include "foundation/database/DB_SaveJournal.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/settings/UserSettings.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/streams/DB_File.h"
#include "foundation/strings/UT_StringTable.h"
#include "foundation/support/ScratchHome.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>

namespace {

int ExpectedOpenError(HostileKind kind)
{
    switch (kind) {
    case HostileKind::Fifo:
    case HostileKind::ZeroLink:
        return PL_FileSpec::s_notRegularFile;
    case HostileKind::Folder:
        return EISDIR;
    case HostileKind::LinkLoop:
        return ELOOP;
    case HostileKind::DanglingLink:
        return ENOENT;
    }
    return 0;
}

class HostilePaths : public ::testing::TestWithParam<HostileCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The hostile item under the name.
    PL_FileSpec Make(std::string const& name)
    {
        std::string const path = QFile::encodeName(m_dir.filePath(QString::fromStdString(name))).toStdString();
        EXPECT_TRUE(MakeHostileItem(GetParam().kind, path)) << path;
        return PL_FileSpec(path.c_str());
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_P(HostilePaths, FileSpecOpensRefuseAtOnce)
{
    PL_FileSpec const item = Make("item");
    RunPromptly("opening a file spec", [&] {
        int descriptor = -1;
        EXPECT_EQ(item.OpenRegularFile(descriptor), ExpectedOpenError(GetParam().kind));
        EXPECT_EQ(item.OpenRegularFile(descriptor, O_RDWR), ExpectedOpenError(GetParam().kind));
        EXPECT_EQ(item.get_fs("rb"), nullptr);
        EXPECT_EQ(item.get_fs("r+b"), nullptr);
        std::ifstream stream;
        item.get_fstream(stream);
        EXPECT_TRUE(stream.fail());
        std::fstream both;
        item.get_fstream(both, std::ios::in | std::ios::out | std::ios::binary);
        EXPECT_TRUE(both.fail());
    });
}

TEST_P(HostilePaths, DataFileReaderRefusesAtOnce)
{
    PL_FileSpec const item = Make("Show.qdp");
    RunPromptly("reading a data file", [&] {
        DB_File file;
        EXPECT_FALSE(file.OpenForInput(item));
        EXPECT_FALSE(file.IsOpen());
        int handle = -1;
        EXPECT_NE(DB_FileSystem::Get().OpenFile(item.GetUTF8Path(), handle), 0);
    });
}

// A project that arrives with such an item as its save journal must not freeze its opening: recovery reports that
// the journal cannot be read and leaves it in place.
TEST_P(HostilePaths, SaveJournalRecoveryRefusesAtOnce)
{
    PL_FileSpec const commitFile(m_dir.filePath("Show.qdp").toUtf8().constData());
    PL_FileSpec const journal = Make(DB_SaveJournal::GetJournalName(commitFile).GetName().utf8());
    ASSERT_EQ(journal, DB_SaveJournal::GetJournalName(commitFile));
    RunPromptly("recovering a save", [&] {
        EXPECT_THROW(DB_SaveJournal::Read(commitFile), DB_Exception);
        EXPECT_THROW(DB_SaveJournal::Recover(commitFile), DB_Exception);
    });
    EXPECT_TRUE(QFileInfo(QString::fromStdString(journal.GetUTF8Path())).isSymLink() ||
                QFileInfo::exists(QString::fromStdString(journal.GetUTF8Path())));
}

TEST_P(HostilePaths, UserSettingsFileGivesDefaultsAtOnce)
{
    ScratchHome home;
    QString const path = UserSettings::GetSettingsFile(UserSettings::s_currentUser);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(MakeHostileItem(GetParam().kind, QFile::encodeName(path).toStdString()));
    UT_String const header;
    RunPromptly("reading the user settings", [&] {
        EXPECT_EQ(UserSettings::PL_ReadUserSetting(UserSettings::s_currentUser, header, UT_String("View"),
                                                   UT_String("Zoom"), 7),
                  7);
        UserSettings::PL_WriteUserSetting(UserSettings::s_currentUser, header, UT_String("View"), UT_String("Zoom"), 5);
        UserSettings::PL_DeleteUserSetting(UserSettings::s_currentUser, header, UT_String("View"), UT_String());
    });
}

TEST_P(HostilePaths, StringTableRefusesAtOnce)
{
    PL_FileSpec const item = Make("Table.strings");
    RunPromptly("loading a string table",
                [&] { EXPECT_FALSE(UT_StringTable::Load(QString::fromStdString(item.GetUTF8Path()))); });
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostilePaths, ::testing::ValuesIn(kHostileCases), HostileCaseName);

// Writers open without waiting too: a FIFO that no one reads fails the open instead of blocking until a reader comes.
TEST(HostileWriters, FifoWithoutReaderFailsAtOnce)
{
    QTemporaryDir dir;
    std::string const path = QFile::encodeName(dir.filePath("Show.qdp.new")).toStdString();
    ASSERT_TRUE(MakeHostileItem(HostileKind::Fifo, path));
    PL_FileSpec const fifo(path.c_str());
    RunPromptly("writing into a FIFO", [&] {
        EXPECT_EQ(fifo.get_fs("wb"), nullptr);
        std::ofstream stream;
        fifo.get_fstream(stream);
        EXPECT_TRUE(stream.fail());
        int handle = -1;
        EXPECT_EQ(DB_FileSystem::Get().CreateFile(path, handle), ENXIO);
        EXPECT_EQ(fifo.OpenForWriting(handle, O_RDWR), PL_FileSpec::s_notRegularFile);
        DB_File file;
        EXPECT_FALSE(file.CreateForOutput(fifo));
    });
}
