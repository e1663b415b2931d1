/*
 * Checks which save journals DB_SaveJournal accepts and what recovery does with an accepted one.
 * The fixture lays a journal out byte by byte from raw steps and puts it beside the project file,
 * so tests can store content the real writer would not produce. Reading is tested first, with a
 * round trip through the writer, with truncated journals and with damaged ones. The recovery tests
 * then set up the files an interrupted save leaves behind and compare the folder afterwards,
 * including a folder outside the project that is reached through a link.
 */
#include "foundation/database/DB_SaveJournal.h"

#include "DatabaseTestTypes.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Entry = DB_SaveLog::Entry;

// One journal step before any checking. The operation is a plain integer, so a test can store a
// value that Entry does not define, such as 99.
struct RawStep
{
    std::int32_t operation;
    std::string name1; // under the project folder unless it begins with "/" or is meant to be odd
    std::string name2;
};

class SaveJournal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = PL_FileSpec(m_dir.filePath("Show").toUtf8().constData());
        m_folder.CreateFolder();
        m_commitFile = At("Show.qdp");
    }

    // Gives the real path of a file in the project folder, for files a test creates or inspects.
    // Names that go into a journal take PathText instead, which lets odd ones through.
    PL_FileSpec At(std::string const& relative) const
    {
        return PL_FileSpec(m_folder.GetFilePath() + UT_String(("/" + relative).c_str()));
    }
    UT_String PathText(std::string const& name) const
    {
        // Such names are stored as given: an empty second name stays empty, and a relative or
        // foreign path reaches the reader without the project folder in front of it.
        if (name.empty() || name.front() == '/' || name.front() == '.')
            return UT_String::FromUTF8(name);
        return m_folder.GetFilePath() + UT_String(u"/") + UT_String::FromUTF8(name);
    }

public:
    // A journal as the writer lays it out, with every field chosen by the test.
    std::string Journal(std::vector<RawStep> const& steps, std::int32_t commitIndex, std::int32_t format = 1,
                        std::optional<std::int32_t> count = std::nullopt, char const* signature = "QuenDalaSaveJournal")
    {
        DB_MemFile stream;
        CPersistentStore store(stream, false);
        store.WriteStringNull(signature);
        // The count is normally the number of steps; a test that passes its own makes the header
        // disagree with the steps that follow.
        store << format << commitIndex << count.value_or(static_cast<std::int32_t>(steps.size()));
        for (RawStep const& step : steps)
            store << step.operation << PathText(step.name1) << PathText(step.name2);
        // Built from pointer and length, because the bytes contain zeros that would end a C string
        // early.
        return std::string(reinterpret_cast<char const*>(stream.GetBuffer()), stream.GetLength());
    }
    // Six steps that form an acceptable journal when the commit index is 5, the step that moves
    // Show.qdp.new into place. Tests change single fields of it, so the order matters: 0 and 1
    // replace a.qdd, 2 renames, 3 deletes a folder, 4 sets the old project aside.
    std::vector<RawStep> SoundSteps() const
    {
        return {{Entry::DeleteFile, "Scene/a.qdd", ""},
                {Entry::NewFile, "Scene/a.qdd.new", "Scene/a.qdd"},
                {Entry::RenameFile, "Scene/b.qdd", "Scene/c.qdd"},
                {Entry::DeleteDirectory, "Old", ""},
                {Entry::DeleteFile, "Show.qdp", ""},
                {Entry::NewFile, "Show.qdp.new", "Show.qdp"}};
    }

protected:
    void PutJournal(std::string const& bytes) { WriteBytes(DB_SaveJournal::GetJournalName(m_commitFile), bytes); }

    QTemporaryDir m_dir;
    PL_FileSpec m_folder;
    PL_FileSpec m_commitFile;
};

TEST_F(SaveJournal, ReadsBackTheStepsOfTheProjectFolderAndTheCommitStep)
{
    At("Scene").CreateFolder();
    std::list<Entry> const steps{
        {Entry::DeleteFile, At("Scene/a.qdd"), PL_FileSpec()},
        {Entry::NewFile, At("Scene/a.qdd.new"), At("Scene/a.qdd")},
        {Entry::NewFile, PL_FileSpec("/elsewhere/Global.qdc.new"), PL_FileSpec("/elsewhere/Global.qdc")},
        {Entry::RenameFile, At("Scene/b.qdd"), At("Scene/c.qdd")},
        {Entry::DeleteFile, At("Show.qdp"), PL_FileSpec()},
        {Entry::NewFile, At("Show.qdp.new"), m_commitFile}};
    DB_SaveJournal::Write(m_commitFile, steps);

    DB_SaveJournal::Contents const contents = DB_SaveJournal::Read(m_commitFile);
    std::vector<Entry> expected(steps.begin(), steps.end());
    // The step for the file in another folder is not read back. It stood at index 2, before the
    // commit step, so the commit index moves from 5 to 4 with the steps.
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(contents.steps, expected);
    EXPECT_EQ(contents.commitIndex, 4u);
    EXPECT_TRUE(DB_SaveJournal::GetJournalName(m_commitFile).IsFile());
    // No temporary copy of the journal may remain beside the finished one.
    EXPECT_FALSE(PL_FileSpec(DB_SaveJournal::GetJournalName(m_commitFile).GetFilePath() + UT_String(u".new")).IsFile());
}

TEST_F(SaveJournal, EveryTruncatedJournalIsRefused)
{
    std::string const whole = Journal(SoundSteps(), 5);
    PutJournal(whole);
    // Shows that the whole journal is accepted, so a refusal in the loop can only come from the
    // missing bytes.
    ASSERT_EQ(DB_SaveJournal::Read(m_commitFile).steps.size(), 6u);
    // Starts at 0, a journal that exists but is empty, and stops one byte short of the whole.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        PutJournal(whole.substr(0, length));
        EXPECT_THROW(DB_SaveJournal::Read(m_commitFile), DB_Exception) << "length " << length;
    }
}

struct DamageCase
{
    char const* name;
    // Gets the steps by value, so a case spoils its own copy. It also gets the fixture, whose
    // Journal is public because these functions are not members of it.
    std::function<std::string(SaveJournal&, std::vector<RawStep>)> make;
};

class SaveJournalDamage : public SaveJournal, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(SaveJournalDamage, IsRefused)
{
    PutJournal(GetParam().make(*this, SoundSteps()));
    // The same steps with commit index 5 are accepted in EveryTruncatedJournalIsRefused, so it is
    // the damage that is refused here.
    EXPECT_THROW(DB_SaveJournal::Read(m_commitFile), DB_Exception);
}

using Steps = std::vector<RawStep>;

// With six steps the valid commit indexes are 0 to 5, so 6 is the first one out of range. Index 4
// is in range but deletes Show.qdp, and index 1 moves a new file into place, but a.qdd and not the
// project file. The commit step must be a NewFile step whose target is the project file.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveJournalDamage,
    ::testing::Values(
        DamageCase{"OtherSignature",
                   [](SaveJournal& t, Steps s) { return t.Journal(s, 5, 1, std::nullopt, "QuenDalaTechnologiesInc "); }},
        DamageCase{"UnknownFormat", [](SaveJournal& t, Steps s) { return t.Journal(s, 5, 2); }},
        DamageCase{"NoSteps", [](SaveJournal& t, Steps) { return t.Journal({}, 0); }},
        DamageCase{"CountBeyondTheFile", [](SaveJournal& t, Steps s) { return t.Journal(s, 5, 1, 0x7FFFFFFF); }},
        DamageCase{"NegativeCount", [](SaveJournal& t, Steps s) { return t.Journal(s, 5, 1, -5); }},
        DamageCase{"CommitIndexOutOfRange", [](SaveJournal& t, Steps s) { return t.Journal(s, 6); }},
        DamageCase{"CommitStepIsADeletion", [](SaveJournal& t, Steps s) { return t.Journal(s, 4); }},
        DamageCase{"CommitStepForAnotherFile", [](SaveJournal& t, Steps s) { return t.Journal(s, 1); }},
        DamageCase{"StepOnlyARollbackMakes",
                   [](SaveJournal& t, Steps s) {
                       // A value Entry does define, so checking for known operations alone would
                       // let it pass.
                       s[0].operation = Entry::RestoreFile;
                       return t.Journal(s, 5);
                   }},
        DamageCase{"UnknownOperation",
                   [](SaveJournal& t, Steps s) {
                       s[0].operation = 99;
                       return t.Journal(s, 5);
                   }},
        DamageCase{"FileOutsideTheProject",
                   [](SaveJournal& t, Steps s) {
                       s[0].name1 = "/etc/hostname";
                       return t.Journal(s, 5);
                   }},
        DamageCase{"PathClimbingOutOfTheProject",
                   [](SaveJournal& t, Steps s) {
                       // PathText puts the project folder in front, so the text does begin inside
                       // the project. The two steps up leave Scene and then Show, and the path
                       // ends at victim beside the project folder; comparing the beginning of the
                       // path is not enough.
                       s[0].name1 = "Scene/../../victim";
                       return t.Journal(s, 5);
                   }},
        DamageCase{"RelativePath",
                   [](SaveJournal& t, Steps s) {
                       // The leading dot keeps PathText from completing the name, so the journal
                       // holds a path that is not absolute.
                       s[0].name1 = "./Scene/a.qdd";
                       return t.Journal(s, 5);
                   }},
        DamageCase{"ZeroUnitInName",
                   [](SaveJournal& t, Steps s) {
                       // The length is given and the zero appended by hand, since a literal
                       // converted as a C string would end at the zero and leave the ordinary name
                       // Scene/a.
                       s[0].name1 = std::string("Scene/a", 7) + '\0' + "b";
                       return t.Journal(s, 5);
                   }},
        DamageCase{"TemporaryNotNamedAfterItsFile",
                   [](SaveJournal& t, Steps s) {
                       // The target is still Scene/a.qdd, so the only temporary name that fits is
                       // Scene/a.qdd.new.
                       s[1].name1 = "Scene/other.new";
                       return t.Journal(s, 5);
                   }},
        DamageCase{"DeletionWithASecondName",
                   [](SaveJournal& t, Steps s) {
                       s[0].name2 = "Scene/b.qdd";
                       return t.Journal(s, 5);
                   }},
        DamageCase{"RenameWithoutATarget",
                   [](SaveJournal& t, Steps s) {
                       s[2].name2 = "";
                       return t.Journal(s, 5);
                   }},
        DamageCase{"BytesAfterTheLastStep", [](SaveJournal& t, Steps s) { return t.Journal(s, 5) + "x"; }}),
    [](::testing::TestParamInfo<DamageCase> const& info) { return info.param.name; });

// Adds a link named Elsewhere inside the project folder that leads to a folder beside it. A path
// through the link looks like one of the project's own when only its text is checked, but its file
// lies outside.
class SaveJournalRecovery : public SaveJournal
{
protected:
    void SetUp() override
    {
        // Has to run first: it creates the project folder in which the link is made.
        SaveJournal::SetUp();
        m_outside = PL_FileSpec(m_dir.filePath("Outside").toUtf8().constData());
        m_outside.CreateFolder();
        ASSERT_EQ(symlink(m_outside.GetUTF8Path().c_str(), At("Elsewhere").GetUTF8Path().c_str()), 0);
    }

    PL_FileSpec Outside(char const* name) const
    {
        return PL_FileSpec(m_outside.GetFilePath() + UT_String(u"/") + UT_String(name));
    }

    PL_FileSpec m_outside;
};

TEST_F(SaveJournalRecovery, SaveThatTookEffectLosesNoFileOutsideTheProjectThroughALink)
{
    // This is the set-aside name of Elsewhere/victim as seen through the link, so a cleanup that
    // follows the link would delete it.
    WriteBytes(Outside("victim.deleted"), "not the project's");
    // The project file is in place and no Show.qdp.new lies beside it, as after the commit step.
    // Recovery therefore finishes the save by removing what was set aside, and does not undo it.
    WriteBytes(m_commitFile, "new project");
    WriteBytes(At("Scene.deleted"), "old scene");
    PutJournal(Journal({{Entry::DeleteFile, "Elsewhere/victim", ""},
                        {Entry::DeleteFile, "Scene", ""},
                        {Entry::NewFile, "Show.qdp.new", "Show.qdp"}},
                       2));

    EXPECT_TRUE(DB_SaveJournal::Recover(m_commitFile));
    EXPECT_EQ(ReadBytes(Outside("victim.deleted")), "not the project's");
    EXPECT_FALSE(At("Scene.deleted").IsFile());
    EXPECT_FALSE(DB_SaveJournal::GetJournalName(m_commitFile).IsFile());
    // The journal went with the first recovery, so a second call finds nothing to recover.
    EXPECT_FALSE(DB_SaveJournal::Recover(m_commitFile));
}

TEST_F(SaveJournalRecovery, SaveToUndoMovesNothingOutsideTheProjectThroughALink)
{
    // There is no notes.txt.new beside it, so the first step looks done. Undoing it would take
    // this file away from its name.
    WriteBytes(Outside("notes.txt"), "not the project's");
    // The new project still has its temporary name, so the commit step did not happen and the save
    // has to be undone.
    WriteBytes(At("Show.qdp.new"), "new project");
    WriteBytes(m_commitFile, "old project");
    PutJournal(Journal({{Entry::NewFile, "Elsewhere/notes.txt.new", "Elsewhere/notes.txt"},
                        {Entry::NewFile, "Show.qdp.new", "Show.qdp"}},
                       1));

    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter const setter(&handler);
    TestProject project;
    // Goes through loading instead of calling Recover, to check that a failed recovery stops the
    // load and is reported once.
    EXPECT_FALSE(CDatabaseManager::LoadAnimationSet(m_commitFile, &project));
    ASSERT_EQ(handler.GetMessages().size(), 1u);
    UT_String const expected =
        UT_FormatMessage(UT_LoadString("IDS_DB_CANT_RECOVER_SAVE\0DB_Strings"), UT_String(u"Show.qdp"));
    // Only the beginning is compared, as the message may go on after this text.
    EXPECT_EQ(handler.GetMessages()[0].text.substr(0, expected.size()), expected);
    EXPECT_EQ(ReadBytes(Outside("notes.txt")), "not the project's");
    EXPECT_FALSE(Outside("notes.txt.new").IsFile());
    // The journal stays when the undo could not be carried out, so the record of the unfinished
    // save is not lost.
    EXPECT_TRUE(DB_SaveJournal::GetJournalName(m_commitFile).IsFile());
}

TEST_F(SaveJournalRecovery, SaveToUndoPutsEveryDoneStepBack)
{
    // Killed after the drawing went in and the old project went aside, before the new project went in.
    At("Scene").CreateFolder();
    // Steps 0 to 4 of SoundSteps are done and step 5 is not: a.qdd has new content with the old
    // one aside, b.qdd is already c.qdd, and Old and the old project carry their set-aside names.
    WriteBytes(At("Scene/a.qdd"), "new a");
    WriteBytes(At("Scene/a.qdd.deleted"), "old a");
    WriteBytes(At("Scene/c.qdd"), "renamed b");
    At("Old.deleted").CreateFolder();
    WriteBytes(At("Old.deleted/x.qdd"), "old x");
    WriteBytes(At("Show.qdp.deleted"), "old project");
    WriteBytes(At("Show.qdp.new"), "new project");
    PutJournal(Journal(SoundSteps(), 5));

    EXPECT_TRUE(DB_SaveJournal::Recover(m_commitFile));
    // The expected content has no .new or .deleted name and no journal. The new a.qdd is discarded
    // for the old one, and b.qdd gets its name back with its content unchanged.
    EXPECT_EQ(ReadFolder(m_folder), (FolderContent{{"Old/x.qdd", "old x"},
                                                   {"Scene/a.qdd", "old a"},
                                                   {"Scene/b.qdd", "renamed b"},
                                                   {"Show.qdp", "old project"}}));
}

} // namespace
