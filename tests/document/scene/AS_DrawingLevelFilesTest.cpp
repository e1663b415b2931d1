/*
 * Saves projects to a temporary folder and opens them again to check that each drawing gets a file
 * of its own and comes back the same. Tests add levels to the first scene, give them drawings with
 * content, save, and reopen into a second project object. File names are built from the level's
 * and the drawing's name, so many tests are about names that clash, change or are used again.
 * Messages go to a recording handler, which shows whether a fault was reported, and how often.
 */
#include "DrawingLevelTestSupport.h"
#include "SceneTestSupport.h"

#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CommonVectorDrawingLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/config/config.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/database/DB_SaveLog.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/support/FarTextDrawing.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

using namespace DrawingLevelTestSupport;

namespace {

// The two parts are joined without a separator, so the relative part has to start with a slash.
UT_String Path(const PL_FileSpec& folder, const char* relative)
{
    return folder.GetFilePath() + UT_String(relative);
}

bool Exists(const PL_FileSpec& folder, const char* relative)
{
    return PL_FileSpec(Path(folder, relative)).IsFile();
}

// A project saved to a fresh folder, its scene 1 holding the levels a test adds. Messages are recorded.
class DrawingFiles : public OpenProject
{
protected:
    void SetUp() override
    {
        // The base class goes first, as the lines below use m_project.
        OpenProject::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The same name is set again in Reopen and is the name of the project file, so the places
        // must change together.
        m_project->Set_AnimationSet_Name(UT_String("Show"));
        m_folder = PL_FileSpec(m_dir.filePath("Show").toUtf8().constData());
    }

    CDopeSheetObj& Scene() { return *m_project->GetDopeSheetAt(0); }

    // The scene may give the level another name than the one asked for if that is taken or
    // unusable, so tests that depend on the name read it back from the level.
    template <class Level> Level* AddLevel(const char* name)
    {
        Level* level = Level::BuildLevel(UT_String(name), Scene().GetNextLevelId());
        Scene().AddLevel(level);
        return level;
    }

    // A drawing of the level with content, exposed at the frame.
    AS_DopeSheetDrawingObj* Draw(AS_DrawingLevelObj& level, const char* name, GR_DrawingObj* content, unsigned frame)
    {
        // The id is -1 when the name is refused. That is reported as a failure here, but the
        // helper goes on, so tests must pass a name that can be used.
        DopeSheetDrawingId const id = level.CreateDrawing(UT_String(name));
        EXPECT_NE(id, -1) << name;
        level.SetCellDrawingId(id, frame);
        // Gives the content to the drawing; callers neither keep nor free it.
        level.GetDrawing(id)->SetDrawingObj(content);
        return level.GetDrawing(id);
    }

    std::unique_ptr<CAnimationSetObj> Reopen()
    {
        // Loads into a new project object, so nothing the saving project still has in memory can
        // hide a file that was not written. The root directory is set as well, because drawing
        // files are looked up later, at first use.
        auto loaded = std::make_unique<CAnimationSetObj>();
        loaded->Set_AnimationSet_Name(UT_String("Show"));
        loaded->SetRootDirectory(m_folder);
        EXPECT_TRUE(CDatabaseManager::LoadAnimationSet(PL_FileSpec(Path(m_folder, "/Show")), loaded.get()));
        return loaded;
    }

    static AS_DrawingLevelObj* LevelNamed(CAnimationSetObj& project, const char* name, std::size_t scene = 0)
    {
        // Null if the scene has no level of that name or if it is not a drawing level.
        return dynamic_cast<AS_DrawingLevelObj*>(project.GetDopeSheetAt(scene)->FindLevelWithName(UT_String(name)));
    }

    QTemporaryDir m_dir;
    PL_FileSpec m_folder;
    UT_RecordingMessageHandler m_handler;
    // Declared after the handler it points to, so it is destroyed before it.
    UT_MsgHandlerSetter m_setter{&m_handler};
};

} // namespace

TEST_F(DrawingFiles, VectorAndBitmapLevelsReopenDrawingByDrawingWithClonesSharedAndDuplicatesCopied)
{
    auto* bob = AddLevel<AS_VectorGraphicLevelObj>("Bob");
    Draw(*bob, "1", MakeVectorContent(5, 1), 0);
    Draw(*bob, "2", MakeVectorContent(3, 2), 1);
    auto* picture = AddLevel<AS_BitmapLevelObj>("Pic");
    Draw(*picture, "1", MakeBitmapContent(9), 0);
    // The clone shares the drawings of Bob, while the duplicate gets drawings of its own and so
    // needs a name of its own for their files.
    DopeSheetLevelId const clone = Scene().CloneLevel(bob->GetLevelId(), kNoLevelId, true);
    DopeSheetLevelId const duplicate = Scene().DuplicateLevel(bob->GetLevelId(), kNoLevelId, true);
    auto* copy = dynamic_cast<AS_DrawingLevelObj*>(Scene().GetLevelPtr(duplicate));
    ASSERT_NE(copy, nullptr);
    UT_String const copyName = copy->GetLevelName();
    EXPECT_NE(copyName, bob->GetLevelName());
    ASSERT_TRUE(SaveProject(*m_project, m_folder));

    EXPECT_TRUE(Exists(m_folder, "/Scene-001/Drawing/Bob-1.qdd"));
    EXPECT_TRUE(Exists(m_folder, "/Scene-001/Drawing/Bob-2.qdd"));
    EXPECT_TRUE(Exists(m_folder, "/Scene-001/Bitmap/Pic-1.tga"));
    EXPECT_TRUE(PL_FileSpec(Path(m_folder, "/Scene-001/Drawing/") + copyName + UT_String("-1.qdd")).IsFile());

    std::unique_ptr<CAnimationSetObj> loaded = Reopen();
    for (const char* name : {"Bob", "Pic"}) {
        AS_DrawingLevelObj* before = LevelNamed(*m_project, name);
        AS_DrawingLevelObj* after = LevelNamed(*loaded, name);
        ASSERT_NE(after, nullptr) << name;
        EXPECT_EQ(ExposedNames(*after), ExposedNames(*before));
        // Drawings are matched by id, so this also checks that ids survive saving and opening.
        for (auto it = before->BeginDrawing(); it != before->EndDrawing(); ++it) {
            AS_DopeSheetDrawingObj* reopened = after->GetDrawing(it->first);
            ASSERT_NE(reopened, nullptr);
            // Opening reads no drawing file; the first use does.
            EXPECT_EQ(reopened->GetLoadedDrawingObj(), nullptr);
            EXPECT_EQ(ContentBytes(reopened->GetDrawingObj()), ContentBytes(it->second.GetDrawingObj()))
                << name << " " << it->first;
        }
    }
    auto* reopenedBob = LevelNamed(*loaded, "Bob");
    auto* reopenedClone = dynamic_cast<AS_DrawingLevelObj*>(loaded->GetDopeSheetAt(0)->GetLevelPtr(clone));
    auto* reopenedCopy = dynamic_cast<AS_DrawingLevelObj*>(loaded->GetDopeSheetAt(0)->GetLevelPtr(duplicate));
    ASSERT_NE(reopenedClone, nullptr);
    ASSERT_NE(reopenedCopy, nullptr);
    // The clone has to share one data object with Bob after loading, just as before saving, and
    // the duplicate must not.
    EXPECT_EQ(reopenedClone->GetCommon(), reopenedBob->GetCommon());
    EXPECT_NE(reopenedCopy->GetCommon(), reopenedBob->GetCommon());
    // 1002 is the id the first drawing of a level gets. For the clone the content must be the same
    // object, while for the duplicate only the bytes are equal.
    EXPECT_EQ(reopenedClone->GetDrawing(DopeSheetDrawingId(1002))->GetDrawingObj(),
              reopenedBob->GetDrawing(DopeSheetDrawingId(1002))->GetDrawingObj());
    EXPECT_EQ(ContentBytes(reopenedCopy->GetDrawing(DopeSheetDrawingId(1002))->GetDrawingObj()),
              ContentBytes(reopenedBob->GetDrawing(DopeSheetDrawingId(1002))->GetDrawingObj()));
    // Files that are all present and readable must not lead to any message.
    EXPECT_TRUE(m_handler.GetMessages().empty());
}

TEST_F(DrawingFiles, DuplicateKeepsItsOwnContentWhenTheSourceChanges)
{
    auto* bob = AddLevel<AS_VectorGraphicLevelObj>("Bob");
    Draw(*bob, "1", MakeVectorContent(2, 1), 0);
    // The bytes are taken now, because the content they come from is replaced further down.
    std::vector<unsigned char> const original = ContentBytes(bob->GetDrawing(0u)->GetDrawingObj());
    std::unique_ptr<AS_ClonableLevel> copy(bob->Duplicate(UT_String("Copy"), 2100, true));
    // With the last argument false the duplicate has no cells and no drawings, and its first new
    // drawing gets id 1002 again.
    std::unique_ptr<AS_ClonableLevel> bare(bob->Duplicate(UT_String("Bare"), 2101, false));
    bob->GetDrawing(0u)->SetDrawingObj(MakeVectorContent(4, 2));
    auto* copied = static_cast<AS_DrawingLevelObj*>(copy.get());
    EXPECT_EQ(ContentBytes(copied->GetDrawing(0u)->GetDrawingObj()), original);
    // The copied drawing has never been saved, so it must not claim to have a file on disk.
    EXPECT_FALSE(copied->GetDrawing(0u)->IsDrawingFileShouldExists());
    auto* empty = static_cast<AS_DrawingLevelObj*>(bare.get());
    EXPECT_EQ(empty->GetCellCount(), 0u);
    EXPECT_EQ(empty->CreateDrawing(), 1002);
}

TEST_F(DrawingFiles, SharedDataHandsOutIdsAndNamesThatNeverRepeat)
{
    AS_CommonVectorDrawingLevel common(UT_String("Bob"), AS_CommonLevelId(2001));
    EXPECT_EQ(common.GetNextDrawingName(), UT_String("1"));
    EXPECT_EQ(common.CreateDrawing()->GetDrawingId(), 1002);
    common.CreateDrawing();
    // Deleting 1003 does not free its id: the next drawing gets 1004 or above.
    common.DeleteDrawing(1003);
    EXPECT_GE(common.CreateDrawing()->GetDrawingId(), 1004);
    const char* names[] = {"7", "x", "-3"};
    int i = 0;
    for (auto it = common.BeginDrawing(); it != common.EndDrawing(); ++it)
        it->second.SetNameSuffix(UT_String(names[i++]));
    // The next name is one above the highest number in use, 7. The name "x" is no number and is
    // passed over.
    EXPECT_EQ(common.GetNextDrawingName(), UT_String("8"));
    // Drawings are found by name regardless of case, so "X" finds the one named "x".
    EXPECT_EQ(common.GetDrawing(UT_String("X")), common.GetDrawing(DopeSheetDrawingId(1004)));
}

TEST_F(DrawingFiles, RenamingTheLevelRewritesEveryDrawingUnderItsNewName)
{
    auto* bob = AddLevel<AS_VectorGraphicLevelObj>("Bob");
    Draw(*bob, "1", MakeVectorContent(2, 1), 0);
    ASSERT_TRUE(SaveProject(*m_project, m_folder));
    std::unique_ptr<CAnimationSetObj> loaded = Reopen();
    AS_DrawingLevelObj* level = LevelNamed(*loaded, "Bob");
    // Setting the name the level already has must do nothing, not even load the drawing from its
    // file.
    level->SetLevelName(UT_String("Bob"));
    EXPECT_EQ(level->GetDrawing(0u)->GetLoadedDrawingObj(), nullptr);
    // A different name marks the drawing as modified although its content is the same. Without
    // that, the save would write no file under the new name, and the drawing would be looked for
    // where there is none.
    level->SetLevelName(UT_String("Ann"));
    EXPECT_TRUE(level->GetDrawing(0u)->IsDrawingModified());
    ASSERT_TRUE(SaveProject(*loaded, m_folder));
    EXPECT_TRUE(Exists(m_folder, "/Scene-001/Drawing/Ann-1.qdd"));
}

// --- Faults --------------------------------------------------------------------------------------------------------

TEST_F(DrawingFiles, DrawingWhoseFolderIsMissingFailsTheSaveAndStaysInMemory)
{
    auto* bob = AddLevel<AS_VectorGraphicLevelObj>("Bob");
    AS_DopeSheetDrawingObj* drawing = Draw(*bob, "1", MakeVectorContent(2, 1), 0);
    // The scene folder has to exist before the blocking file can be put into it. CreateFolder
    // returns 0 when it succeeds.
    ASSERT_TRUE(PL_FileSpec(Path(m_folder, "/Scene-001")).CreateFolder() == 0);
    // A file where the drawing folder belongs: neither the folder nor the drawing's path can be made.
    {
        std::FILE* blocker = std::fopen(Path(m_folder, "/Scene-001/Drawing").utf8().c_str(), "w");
        std::fclose(blocker);
    }
    EXPECT_FALSE(SaveProject(*m_project, m_folder));
    // A failed save must leave the drawing as it was: no file claimed, content still loaded and
    // still marked as modified, so that a later save writes it again.
    EXPECT_FALSE(drawing->IsDrawingFileShouldExists());
    ASSERT_NE(drawing->GetLoadedDrawingObj(), nullptr);
    EXPECT_TRUE(drawing->IsDrawingModified());
    // The project file is not written either, so no project on disk refers to a drawing that was
    // never stored.
    EXPECT_FALSE(PL_FileSpec(Path(m_folder, "/Show.") + config::GetProjectExtension()).IsFile());

    // The drawing itself refuses a path it cannot form, whatever the folders.
    bob->SetRootDir(PL_FileSpec(Path(m_folder, "/Missing")));
    DB_MemFile stream;
    CPersistentStore store(stream, false);
    // Storing a drawing also has to write its own file. The throw must leave the same state behind
    // as the failed save above.
    EXPECT_THROW(drawing->Store(store), DB_Exception);
    EXPECT_FALSE(drawing->IsDrawingFileShouldExists());
    EXPECT_TRUE(drawing->IsDrawingModified());
}

TEST_F(DrawingFiles, DrawingAndLevelNamesThatWouldShareOrEscapeAFileAreRefused)
{
    auto* bob = AddLevel<AS_VectorGraphicLevelObj>("Bob");
    DopeSheetDrawingId const a = bob->CreateDrawing(UT_String("a"));
    // "A" and "a" clash with the existing "a", as case is ignored. The others are empty, stand for
    // a folder or contain a path separator, and so cannot be part of a single file name.
    for (const char* name : {"A", "a", "", ".", "..", "x/y", "x\\y", "../up"})
        EXPECT_EQ(bob->CreateDrawing(UT_String(name)), -1) << name;
    DopeSheetDrawingId const b = bob->CreateDrawing(UT_String("b"));
    EXPECT_FALSE(bob->RenameDrawing(b, UT_String("A")));
    EXPECT_FALSE(bob->RenameDrawing(b, UT_String("..")));
    // A name that is free and usable is accepted, and the other drawing keeps its own.
    EXPECT_TRUE(bob->RenameDrawing(b, UT_String("c")));
    EXPECT_EQ(bob->GetDrawing(a)->GetNameSuffix(), UT_String("a"));

    auto* other = AddLevel<AS_VectorGraphicLevelObj>("BOB");
    // Adding a level never fails over its name: "BOB" clashes with Bob and ".." is unusable, and
    // the scene picks another name for each. Renaming, in contrast, refuses and returns false.
    EXPECT_NE(other->GetLevelName(), UT_String("BOB"));
    auto* escaping = AddLevel<AS_VectorGraphicLevelObj>("..");
    EXPECT_TRUE(AS_CommonDrawingLevel::IsUsableName(escaping->GetLevelName()));
    for (const char* name : {"bob", "", ".", "a/b"})
        EXPECT_FALSE(Scene().RenameLevel(other->GetLevelId(), UT_String(name))) << name;
    EXPECT_TRUE(Scene().RenameLevel(other->GetLevelId(), UT_String("Ann")));
    // Clones share files on purpose: renaming one to its own name is fine.
    DopeSheetLevelId const clone = Scene().CloneLevel(bob->GetLevelId(), kNoLevelId, true);
    EXPECT_TRUE(Scene().RenameLevel(clone, UT_String("bob")));

    // Two levels named alike behind the scene's back (a damaged file, say) refuse to be saved.
    other->SetLevelName(UT_String("BOB"));
    EXPECT_FALSE(SaveProject(*m_project, m_folder));
    // Restores a free name, so the next failed save can only be due to the two drawings.
    other->SetLevelName(UT_String("Ann"));

    // Two drawings named alike (a damaged file, say) refuse to be saved rather than overwrite each other.
    bob->GetCommonDrawing()->InsertDrawing(5000)->SetNameSuffix(UT_String("A"));
    EXPECT_FALSE(SaveProject(*m_project, m_folder));
}

TEST_F(DrawingFiles, MissingFileIsReportedOnceAndLoadsOnceItIsBack)
{
    auto* bob = AddLevel<AS_VectorGraphicLevelObj>("Bob");
    Draw(*bob, "1", MakeVectorContent(2, 1), 0);
    Draw(*bob, "2", MakeVectorContent(2, 2), 1);
    ASSERT_TRUE(SaveProject(*m_project, m_folder));
    std::filesystem::path const first = Path(m_folder, "/Scene-001/Drawing/Bob-1.qdd").utf8();
    std::filesystem::path const aside = first.string() + ".aside";
    // One file is only moved aside, so that it can come back later; the other is deleted.
    std::filesystem::rename(first, aside);
    std::filesystem::remove(Path(m_folder, "/Scene-001/Drawing/Bob-2.qdd").utf8());

    std::unique_ptr<CAnimationSetObj> loaded = Reopen();
    AS_DrawingLevelObj* level = LevelNamed(*loaded, "Bob");
    // Three rounds ask for the content again and again. The first failure has to be remembered, or
    // there would be six messages and not two.
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(level->GetDrawing(0u)->GetDrawingObj(), nullptr);
        EXPECT_EQ(level->GetDrawing(1u)->GetDrawingObj(), nullptr);
    }
    // One message per file, naming it.
    ASSERT_EQ(m_handler.GetMessages().size(), 2u);
    EXPECT_NE(m_handler.GetMessages()[0].text.find(UT_String("Bob-1")), UT_String::npos);
    EXPECT_NE(m_handler.GetMessages()[1].text.find(UT_String("Bob-2")), UT_String::npos);
    // The drawing still counts as having a file. This keeps the reference alive through the next
    // save.
    EXPECT_TRUE(level->GetDrawing(0u)->IsDrawingFileShouldExists());

    // A save in between keeps the reference, and the file that comes back loads.
    ASSERT_TRUE(SaveProject(*loaded, m_folder));
    std::filesystem::rename(aside, first);
    // Opened again into a new project, whose drawings have no failed attempt behind them. The
    // result is compared with the content still in memory in the first project.
    std::unique_ptr<CAnimationSetObj> again = Reopen();
    EXPECT_EQ(ContentBytes(LevelNamed(*again, "Bob")->GetDrawing(0u)->GetDrawingObj()),
              ContentBytes(LevelNamed(*m_project, "Bob")->GetDrawing(0u)->GetDrawingObj()));
}

// A file cut short, and the drawing of a damaged file whose text lies far beyond the model space (its merge while
// loading once never ended): each is refused with the damaged-data message naming the file, once, and kept.
TEST_F(DrawingFiles, UnreadableFileIsReportedOnceAndKept)
{
    auto* bob = AddLevel<AS_VectorGraphicLevelObj>("Bob");
    Draw(*bob, "1", MakeVectorContent(2, 1), 0);
    // The far text can be saved without trouble; it is refused only when it is read.
    Draw(*bob, "2", DrawingTestSupport::MakeFarTextDrawing().release(), 1);
    ASSERT_TRUE(SaveProject(*m_project, m_folder));
    // Leaves the first 20 bytes, so the file exists but ends too early.
    std::filesystem::resize_file(Path(m_folder, "/Scene-001/Drawing/Bob-1.qdd").utf8(), 20);
    // The size is noted before loading, to show at the end that the refused file was not
    // rewritten.
    std::uintmax_t const farSize = std::filesystem::file_size(Path(m_folder, "/Scene-001/Drawing/Bob-2.qdd").utf8());

    std::unique_ptr<CAnimationSetObj> loaded = Reopen();
    AS_DrawingLevelObj* level = LevelNamed(*loaded, "Bob");
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(level->GetDrawing(0u)->GetDrawingObj(), nullptr);
        EXPECT_EQ(level->GetDrawing(1u)->GetDrawingObj(), nullptr);
    }
    ASSERT_EQ(m_handler.GetMessages().size(), 2u);
    // Each literal holds two strings with a null byte between them. Code that stops at the first
    // null would lose the second one.
    UT_String const notRead = UT_LoadString("IDS_AS_DRAWING_NOT_READ\0AS_Strings");
    UT_String const damaged = UT_LoadString("IDS_DB_UNEXPECTED_DATA\0DB_Strings") + UT_String(" Bob-2.qdd");
    // For the shortened file only the quoted name is checked, as the reason given may vary. The
    // message for Bob-2 is compared in full: the general text with the drawing's name, then the
    // reason with the file's name.
    EXPECT_NE(m_handler.GetMessages()[0].text.find(UT_String("\"Bob-1\"")), UT_String::npos);
    EXPECT_EQ(m_handler.GetMessages()[1].text, UT_FormatMessage(notRead, UT_String("Bob-2"), damaged));
    // Both drawings keep their claim to a file although it cannot be read, so a save does not drop
    // them from the project.
    EXPECT_TRUE(level->GetDrawing(0u)->IsDrawingFileShouldExists());
    EXPECT_TRUE(level->GetDrawing(1u)->IsDrawingFileShouldExists());

    // Saving leaves the damaged files as they are.
    ASSERT_TRUE(SaveProject(*loaded, m_folder));
    EXPECT_EQ(std::filesystem::file_size(Path(m_folder, "/Scene-001/Drawing/Bob-1.qdd").utf8()), 20u);
    EXPECT_EQ(std::filesystem::file_size(Path(m_folder, "/Scene-001/Drawing/Bob-2.qdd").utf8()), farSize);
}

TEST_F(DrawingFiles, DeletedLevelNeverRemovesTheFilesOfANewLevelOfItsName)
{
    auto* old = AddLevel<AS_VectorGraphicLevelObj>("Bob");
    Draw(*old, "1", MakeVectorContent(2, 1), 0);
    Draw(*old, "2", MakeVectorContent(2, 2), 1);
    ASSERT_TRUE(SaveProject(*m_project, m_folder));
    // The name Bob becomes free again, while the files of the deleted level are still on disk
    // until the next save.
    Scene().DeleteLevel(old->GetLevelId(), true);
    auto* fresh = AddLevel<AS_VectorGraphicLevelObj>("Bob");
    ASSERT_EQ(fresh->GetLevelName(), UT_String("Bob"));
    // The content differs from that of the old drawing, so an old file left in place would be
    // noticed after reopening.
    Draw(*fresh, "1", MakeVectorContent(6, 3), 0);
    std::vector<unsigned char> const expected = ContentBytes(fresh->GetDrawing(0u)->GetDrawingObj());
    // This save has to delete the two old files and write a new Bob-1. Bob-1 is both old and new
    // and must survive, while Bob-2 belongs only to the deleted level and must go.
    ASSERT_TRUE(SaveProject(*m_project, m_folder));
    EXPECT_TRUE(Exists(m_folder, "/Scene-001/Drawing/Bob-1.qdd"));
    EXPECT_FALSE(Exists(m_folder, "/Scene-001/Drawing/Bob-2.qdd"));
    std::unique_ptr<CAnimationSetObj> loaded = Reopen();
    EXPECT_EQ(ContentBytes(LevelNamed(*loaded, "Bob")->GetDrawing(0u)->GetDrawingObj()), expected);
}

TEST(DrawingSaveLog, DeletionRegisteredAfterANewFileOfTheSameNameIsDropped)
{
    QTemporaryDir dir;
    PL_FileSpec const file(dir.filePath("Bob-1.qdd").toUtf8().constData());
    {
        std::FILE* old = std::fopen(file.GetFilePath().utf8().c_str(), "w");
        std::fputs("old", old);
        std::fclose(old);
    }
    DB_SaveLog log;
    // Returns a temporary path to write to. The real file keeps its old content until the log is
    // executed.
    PL_FileSpec const temporary = log.AddNewFileEntry(file);
    {
        std::FILE* fresh = std::fopen(temporary.GetFilePath().utf8().c_str(), "w");
        std::fputs("new", fresh);
        std::fclose(fresh);
    }
    // The deletion names the same path as the new file and is registered after it. Carried out in
    // that order, it would remove the file just put in place, so the log has to drop it.
    log.AddDeleteFileEntry(file);
    ASSERT_TRUE(log.Execute());
    ASSERT_TRUE(file.IsFile());
    EXPECT_EQ(file.GetFileLength(), 3u);
}
