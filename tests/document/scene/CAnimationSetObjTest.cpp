/*
 * Checks a project's list of scenes and what depends on it: order, ids, names, the current scene,
 * saving to memory or to a folder, and the global objects that follow the current scene. The tests
 * work on the fixture's m_project, which starts with one scene of id 1, and AddScene gives further
 * scenes the next ids in turn. OrderOf turns the list into ids so that an order can be compared in
 * one step, and ExpectSameProject compares a loaded project with its source. The flag passed to
 * DeleteDopeSheet decides whether the next save to a folder also removes the scene's files.
 */
#include "SceneTestSupport.h"

#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "document/scene/SP_SelectionMgrObservable.h"
#include "foundation/commands/GUT_CommandContext.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/database/DB_ErrorLog.h"
#include "foundation/database/DB_SaveLog.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CPenStyleList.h"

#include <QTemporaryDir>

#include <cstdint>

namespace {

using Project = OpenProject;

std::vector<AS_DopeSheetId> OrderOf(const CAnimationSetObj& project)
{
    std::vector<AS_DopeSheetId> ids;
    for (std::size_t i = 0; i < project.GetNumberOfDopeSheets(); ++i)
        ids.push_back(project.GetDopeSheetAt(i)->GetId());
    return ids;
}

// What a round trip must keep of a project: scenes in order with their names and levels, and the settings.
void ExpectSameProject(const CAnimationSetObj& expected, const CAnimationSetObj& actual)
{
    // A failed ASSERT returns from this function only, and the calling test runs on. The ASSERT
    // forms stand where a later line would otherwise index past the end of a list or follow a null
    // pointer.
    ASSERT_EQ(OrderOf(actual), OrderOf(expected));
    for (std::size_t i = 0; i < expected.GetNumberOfDopeSheets(); ++i) {
        CDopeSheetObj const* want = expected.GetDopeSheetAt(i);
        CDopeSheetObj const* got = actual.GetDopeSheetAt(i);
        EXPECT_EQ(got->GetName(), want->GetName());
        // The loaded scene spends the next level id on its new default camera.
        EXPECT_EQ(got->GetLastLevelId(), want->GetLastLevelId() + 1);
        // A loaded scene has to point to the palette list of the project it was loaded into, so
        // this compares with actual and not with expected.
        EXPECT_EQ(got->GetPalList(), actual.GetMainPaletteList());
        ASSERT_EQ(got->GetNumberOfLevel(), want->GetNumberOfLevel());
        for (std::size_t l = 0; l < want->GetNumberOfLevel(); ++l) {
            AS_DopeSheetLevelObj const* wantLevel = want->GetLevelListElem(l).GetLevel();
            AS_DopeSheetLevelObj const* gotLevel = got->GetLevelListElem(l).GetLevel();
            EXPECT_EQ(gotLevel->GetLevelId(), wantLevel->GetLevelId());
            EXPECT_EQ(gotLevel->GetType(), wantLevel->GetType());
            EXPECT_EQ(gotLevel->GetLevelName(), wantLevel->GetLevelName());
        }
        ASSERT_NE(got->GetCurrentCamera(), nullptr);
        EXPECT_EQ(got->GetCurrentCamera()->GetLevelId(), want->GetCurrentCamera()->GetLevelId());
    }
    // A loaded project opens on the first scene in its order, which need not be the one that was
    // current when it was stored.
    EXPECT_EQ(actual.GetCurrentDopeSheet(), actual.GetDopeSheetAt(0));
    EXPECT_EQ(actual.GetMainPaletteList()->GetPaletteCount(), expected.GetMainPaletteList()->GetPaletteCount());
    EXPECT_EQ(actual.GetPenStyles()->Size(), expected.GetPenStyles()->Size());
    EXPECT_EQ(actual.GetFrameRate(), expected.GetFrameRate());
    EXPECT_EQ(actual.GetCameraWidth(), expected.GetCameraWidth());
    EXPECT_EQ(actual.GetCameraHeight(), expected.GetCameraHeight());
}

TEST_F(Project, NewProjectHasOneDefaultSceneAndTheNameOfANewProject)
{
    // The literal has a zero character between its two parts. Code that reads it as a plain C
    // string sees only the part before it.
    EXPECT_EQ(m_project->Get_AnimationSet_Name(), UT_LoadString("IDS_AS_UNTITLED_AS\0AS_Strings"));
    ASSERT_EQ(m_project->GetNumberOfDopeSheets(), 1u);
    CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
    EXPECT_EQ(scene->GetId(), AS_DopeSheetId(1));
    EXPECT_EQ(scene->GetName(), UT_LoadString("IDS_AS_BASE_SCENE\0AS_Strings"));
    EXPECT_EQ(scene->GetNumberOfLevel(), 3u);
    EXPECT_EQ(m_project->GetCurrentDopeSheet(), scene);
    EXPECT_TRUE(m_project->IsCurrDSaScene());
    EXPECT_EQ(m_project->GetFrameRate(), 12);
    EXPECT_EQ(m_project->GetCameraWidth(), 500);
    EXPECT_EQ(m_project->GetCameraHeight(), 375);
    // The default scene took id 1, so 2 comes next. Setting up a new project must not count as a
    // change to it.
    EXPECT_EQ(m_project->GetNextDopeSheetId(), AS_DopeSheetId(2));
    EXPECT_FALSE(m_project->IsSomethingModified());
}

TEST_F(Project, GivenSceneNameNamesTheFirstScene)
{
    // Uses a project of its own because the fixture's one already has its default scene.
    CAnimationSetObj project;
    project.InitializeEmptyAnim(UT_String("Opening"));
    EXPECT_EQ(project.GetDopeSheetAt(0)->GetName(), UT_String("Opening"));
}

TEST_F(Project, TwoScenesRoundTripThroughAMemoryStream)
{
    CDopeSheetObj* second = AddScene("Second");
    second->RenameLevel(2003, UT_String("Walk"));
    m_project->CreateDefaultPalette();
    m_project->CreateDefaultPenStyles();
    // These values differ from the defaults of 12, 500 and 375, so a load that skipped the stored
    // settings would fail the comparison.
    m_project->SettingsChanged(24, 720, 480);
    // Puts scene 2 before scene 1, so that a load which sorted the scenes by id would be noticed.
    m_project->ReorderDopeSheet(1, 0);

    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    m_project->Store(writer);
    CAnimationSetObj loaded;
    CPersistentStore reader(stream, true);
    loaded.Load(reader);
    // Load has to read exactly what Store wrote. Bytes left over would mean that the two disagree
    // about the layout.
    EXPECT_EQ(stream.GetBytesLeft(), 0u);
    ExpectSameProject(*m_project, loaded);
    EXPECT_FALSE(loaded.IsSomethingModified());
    // The counter has to survive as well, or a scene added to the loaded project could get an id
    // that is already in use.
    EXPECT_EQ(loaded.GetNextDopeSheetId(), m_project->GetNextDopeSheetId());
}

TEST_F(Project, TwoScenesRoundTripThroughAProjectFolder)
{
    AddScene("Second");
    m_project->CreateDefaultPalette();
    // The name also becomes the name of the project's file, which is why the load below opens Show
    // inside the folder.
    m_project->Set_AnimationSet_Name(UT_String("Show"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PL_FileSpec const folder(dir.filePath("Show").toUtf8().constData());
    UT_RecordingMessageHandler handler;
    // Declared after the handler and so destroyed before it, which keeps the handler alive for as
    // long as it is installed. A message raised while saving or loading would show up in the last
    // check.
    UT_MsgHandlerSetter setter(&handler);
    {
        SmPtr<DB_ErrorLog> const errorLog = CDatabaseManager::GetErrorLog();
        SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
        // A save takes two steps in this order: StoreAnimationSet, then Execute on the save log.
        // The folders are looked for only after both have succeeded.
        ASSERT_TRUE(CDatabaseManager::StoreAnimationSet(folder, m_project.get()));
        ASSERT_TRUE(saveLog->Execute());
        errorLog->SetShownOnDestruction(false);
    }
    m_project->SaveWasSuccessfull();
    // A scene's folder is named by its id, padded to three digits, so id 2 gives Scene-002.
    for (const char* sub : {"/Scene-001/Drawing", "/Scene-001/Bitmap", "/Scene-002/Drawing"})
        EXPECT_TRUE(PL_FileSpec(folder.GetFilePath() + UT_String(sub)).IsFolder()) << sub;

    CAnimationSetObj loaded;
    // Set before loading, since the folders of the scenes are derived from it, as the check on
    // Scene-002 shows.
    loaded.SetRootDirectory(folder);
    ASSERT_TRUE(CDatabaseManager::LoadAnimationSet(PL_FileSpec(folder.GetFilePath() + UT_String("/Show")), &loaded));
    ExpectSameProject(*m_project, loaded);
    EXPECT_EQ(loaded.GetDopeSheetAt(1)->GetRootDir().GetFilePath(), folder.GetFilePath() + UT_String("/Scene-002"));
    EXPECT_TRUE(handler.GetMessages().empty());
}

TEST_F(Project, AddingPlacesTheSceneAndReplacesOneOfTheSameId)
{
    AddScene("Second");
    auto* first = new CDopeSheetObj();
    // The scene takes the next free id, 3, and position 0 puts it ahead of 1 and 2. AddDopeSheet
    // takes over the raw pointer, so the test does not delete it.
    first->Initialize(m_project->GetNextDopeSheetId(), UT_String("First"), m_project->GetMainPaletteList());
    m_project->AddDopeSheet(first, 0);
    EXPECT_EQ(OrderOf(*m_project), (std::vector<AS_DopeSheetId>{3, 1, 2}));

    // Id 2 is given up and then used again for a different object. A lookup must find the new
    // object, and the id may appear only once in the order.
    m_project->DeleteDopeSheet(AS_DopeSheetId(2), false);
    auto* back = new CDopeSheetObj();
    back->Initialize(AS_DopeSheetId(2), UT_String("Back"), m_project->GetMainPaletteList());
    m_project->AddDopeSheet(back, -1);
    EXPECT_EQ(OrderOf(*m_project), (std::vector<AS_DopeSheetId>{3, 1, 2}));
    EXPECT_EQ(m_project->GetDopeSheet(AS_DopeSheetId(2)), back);
}

TEST_F(Project, ReorderMovesASceneBeforeTheTarget)
{
    AddScene("2");
    AddScene("3");
    AddScene("4");
    // to is a position in the list as it stands before the move, and the scene lands in front of
    // the one found there. Moving 0 to 3 in 1, 2, 3, 4 puts scene 1 in front of scene 4 and gives
    // 2, 3, 1, 4.
    struct Case
    {
        unsigned from;
        unsigned to;
        std::vector<AS_DopeSheetId> expected;
    } const cases[] = {
        {1, 1, {1, 2, 3, 4}}, {1, 2, {1, 2, 3, 4}}, {0, 3, {2, 3, 1, 4}},
        {3, 0, {4, 1, 2, 3}}, {0, 4, {2, 3, 4, 1}}, {7, 0, {1, 2, 3, 4}},
    };
    // Reordering moves the scenes without replacing them, so these pointers stay good. Positions
    // do change, which is why each one is looked up again by id.
    std::vector<CDopeSheetObj*> const original = {m_project->GetDopeSheetAt(0), m_project->GetDopeSheetAt(1),
                                                  m_project->GetDopeSheetAt(2), m_project->GetDopeSheetAt(3)};
    for (const Case& c : cases) {
        // Back to 1, 2, 3, 4 by moving each scene to the end in turn.
        for (CDopeSheetObj* scene : original)
            m_project->ReorderDopeSheet(static_cast<unsigned>(m_project->GetDopeSheetPos(scene->GetId())), 4);
        // A target of 4, the size of the list, means the end. A scene moved to its own place or to
        // just before its successor stays where it is, and a source of 7 is out of range and
        // changes nothing.
        m_project->ReorderDopeSheet(c.from, c.to);
        EXPECT_EQ(OrderOf(*m_project), c.expected) << c.from << " to " << c.to;
    }
}

TEST_F(Project, DeletingTheCurrentSceneMakesItsSuccessorOrTheNewLastCurrent)
{
    AddScene("2");
    AddScene("3");
    AddScene("4");
    m_project->SetCurrentDopeSheet(AS_DopeSheetId(3));
    // Scene 3 has a successor, so 4 becomes current. Scene 4 is then the last one, and deleting it
    // falls back to the new last scene, 2, and not to the first.
    m_project->DeleteDopeSheet(AS_DopeSheetId(3), false);
    EXPECT_EQ(m_project->GetCurrentDopeSheet()->GetId(), AS_DopeSheetId(4));
    // The global iterator has to move on too, or it would go on working with the deleted scene.
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetDopeSheet(), m_project->GetCurrentDopeSheet());
    m_project->DeleteDopeSheet(AS_DopeSheetId(4), false);
    EXPECT_EQ(m_project->GetCurrentDopeSheet()->GetId(), AS_DopeSheetId(2));
    EXPECT_EQ(OrderOf(*m_project), (std::vector<AS_DopeSheetId>{1, 2}));
}

TEST_F(Project, DeletedSceneIsNotFoundAndCannotBeMadeCurrent)
{
    AddScene("2");
    m_project->DeleteDopeSheet(AS_DopeSheetId(2), false);
    EXPECT_EQ(m_project->GetDopeSheet(AS_DopeSheetId(2)), nullptr);
    // For an id that is not found the position equals the number of live scenes, here 1. That is
    // one past the last valid index, so check it before using it as one.
    EXPECT_EQ(m_project->GetDopeSheetPos(AS_DopeSheetId(2)), 1u);
    // A refused change returns false and leaves the current scene as it was. That goes for a
    // deleted id and for 42, which was never given out. Asking for the scene that is already
    // current succeeds.
    EXPECT_FALSE(m_project->SetCurrentDopeSheet(AS_DopeSheetId(2)));
    EXPECT_EQ(m_project->GetCurrentDopeSheet()->GetId(), AS_DopeSheetId(1));
    EXPECT_FALSE(m_project->SetCurrentDopeSheet(AS_DopeSheetId(42)));
    EXPECT_TRUE(m_project->SetCurrentDopeSheet(AS_DopeSheetId(1)));
}

TEST_F(Project, MemoryStoreLeavesADeletedSceneOutOfTheStreamButInTheProject)
{
    AddScene("2");
    AddScene("3");
    m_project->DeleteDopeSheet(AS_DopeSheetId(2), true);
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    m_project->Store(writer);
    CAnimationSetObj loaded;
    CPersistentStore reader(stream, true);
    loaded.Load(reader);
    // The ids come back as 1 and 3: loading does not renumber the scenes to close the gap left by
    // 2.
    EXPECT_EQ(OrderOf(loaded), (std::vector<AS_DopeSheetId>{1, 3}));
    EXPECT_EQ(loaded.GetDopeSheet(AS_DopeSheetId(2)), nullptr);
    // Undo can still bring the scene back under its id.
    EXPECT_FALSE(m_project->SetCurrentDopeSheet(AS_DopeSheetId(2)));
    // Only live scenes are counted, 3 - 1 = 2.
    EXPECT_EQ(m_project->GetNumberOfDopeSheets(), 2u);
}

TEST_F(Project, FileStoreDeletesTheFilesOfADeletedSceneOnlyWhenAsked)
{
    AddScene("2");
    AddScene("3");
    m_project->Set_AnimationSet_Name(UT_String("Show"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PL_FileSpec const folder(dir.filePath("Show").toUtf8().constData());
    // A save as in the folder test above, made callable twice. Showing the error log is switched
    // off while the log is still held, because it would otherwise happen when the log is
    // destroyed.
    auto const save = [&] {
        SmPtr<DB_ErrorLog> const errorLog = CDatabaseManager::GetErrorLog();
        SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
        EXPECT_TRUE(CDatabaseManager::StoreAnimationSet(folder, m_project.get()));
        EXPECT_TRUE(saveLog->Execute());
        errorLog->SetShownOnDestruction(false);
    };
    // The first save creates the scene folders, so that the second one has something to remove or
    // to keep.
    save();
    PL_FileSpec const second(folder.GetFilePath() + UT_String("/Scene-002"));
    PL_FileSpec const third(folder.GetFilePath() + UT_String("/Scene-003"));
    ASSERT_TRUE(second.IsFolder());
    m_project->SetCurrentDopeSheet(AS_DopeSheetId(2));
    // Scene 2 goes with its files and scene 3 without, so after the next save Scene-002 is gone
    // and Scene-003 is still there. Scene 2 is current at first; its deletion makes 3 current, and
    // deleting 3 makes 1 current.
    m_project->DeleteDopeSheet(AS_DopeSheetId(2), true);
    m_project->DeleteDopeSheet(AS_DopeSheetId(3), false);
    save();
    EXPECT_FALSE(second.IsFolder());
    EXPECT_TRUE(third.IsFolder());
    // The current scene is a live one and so is the global iterator's.
    ASSERT_NE(m_project->GetCurrentDopeSheet(), nullptr);
    EXPECT_EQ(m_project->GetCurrentDopeSheet()->GetId(), AS_DopeSheetId(1));
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetDopeSheet(), m_project->GetCurrentDopeSheet());
    EXPECT_EQ(m_project->GetNumberOfDopeSheets(), 1u);
}

TEST_F(Project, SceneNamesMustBeValidAndNotTakenExactly)
{
    UT_String const taken = m_project->GetDopeSheetAt(0)->GetName();
    EXPECT_FALSE(m_project->ValidateDopeSheetName(taken));
    // Names are compared with their case, so the upper-case form of a taken name is free. A colon
    // makes a name invalid even though no scene uses it.
    EXPECT_TRUE(m_project->ValidateDopeSheetName(taken.upper()));
    EXPECT_FALSE(m_project->ValidateDopeSheetName(UT_String("a:b")));
    EXPECT_TRUE(m_project->ValidateDopeSheetName(UT_String("Chase")));
}

TEST_F(Project, MakingASceneCurrentConnectsTheGlobalIteratorAndSelection)
{
    CDopeSheetObj* second = AddScene("2");
    m_project->SetCurrentDopeSheet(second, CAnimationSetObj::kProjectScene);
    // The iterator and the selection must refer to the same scene and the same composition order.
    // If one lagged behind, walking the cells and selecting in them would act on different scenes.
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetDopeSheet(), second);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCompositionOrder(), second->GetSPCompositionOrder());
    EXPECT_EQ(SP_GlobalSelectionMgrObservable.GetAnimationSet(), m_project.get());
    EXPECT_EQ(SP_GlobalSelectionMgrObservable.GetCompositionOrder(), second->GetSPCompositionOrder());
    // A scene of the project works with the project's main palette list.
    EXPECT_EQ(m_project->GetCurrentPaletteList(), m_project->GetMainPaletteList());
}

TEST_F(Project, ClosingTheProjectLeavesNoGlobalPointingIntoIt)
{
    // The globals outlive the project and are shared by the tests that run in one process. A
    // pointer left in one of them would lead a later test into freed memory.
    m_project.reset();
    EXPECT_EQ(CAnimationSetObj::s_pAS, nullptr);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetDopeSheet(), nullptr);
    EXPECT_EQ(SP_GlobalSelectionMgrObservable.GetAnimationSet(), nullptr);
}

TEST_F(Project, ClipboardFormatIsTheFixedName)
{
    // The name is written out in full, so a change to it shows up here. Whoever copies and whoever
    // pastes must use exactly the same format name to find each other's data.
    EXPECT_EQ(m_project->GetClipboardFormat(), UT_String("QuenDala Technologies Dope Object (Animation)"));
}

TEST_F(Project, PaletteListRecordsItsCommandsUnderTheCurrentScene)
{
    AddScene("2");
    m_project->SetCurrentDopeSheet(AS_DopeSheetId(2));
    // The scene's id has to be passed on to the palette list, or palette commands would be
    // recorded under the scene that was current before.
    EXPECT_EQ(m_project->GetMainPaletteList()->GetCurrentSceneId(), AS_DopeSheetId(2));
}

TEST_F(Project, CommandContextRestoresItsSceneAndTellsTheObservers)
{
    // Keeps the kind of each update in the order received, so the test can check how many there
    // were as well as which.
    struct Recorder : AS_DopeSheetObserverInterface
    {
        void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override { kinds.push_back(data.m_kind); }
        std::vector<int> kinds;
    } recorder;
    m_project->GetDopeSheetNotifProxy()->AttachObserver(&recorder);
    AddScene("2");
    // The first Restore goes from scene 1 to scene 2 and sends one update. The second finds scene
    // 2 already current and sends none, and adding the scene sent none either, so a single entry
    // is expected.
    GUT_CommandContext(AS_DopeSheetId(2)).Restore();
    EXPECT_EQ(m_project->GetCurrentDopeSheet()->GetId(), AS_DopeSheetId(2));
    GUT_CommandContext(AS_DopeSheetId(2)).Restore();
    EXPECT_EQ(recorder.kinds, std::vector<int>{AS_DopeSheetUpdateData::kCurrentSceneChanged});
    // The recorder lives in the test body while the project belongs to the fixture and lives
    // longer. It has to be detached here, or the project would keep a pointer to a destroyed
    // observer.
    m_project->GetDopeSheetNotifProxy()->DetachObserver(&recorder);
}

TEST_F(Project, RootDirectoryReachesEveryScene)
{
    AddScene("2");
    m_project->DeleteDopeSheet(AS_DopeSheetId(2), false);
    // The scene's folder is built from the new root and its id, /projects/Show plus Scene-001.
    // This works on paths alone, so the directory does not have to exist.
    m_project->SetRootDirectory(PL_FileSpec("/projects/Show"));
    EXPECT_EQ(m_project->GetDopeSheetAt(0)->GetRootDir().GetFilePath(), UT_String("/projects/Show/Scene-001"));
    EXPECT_EQ(m_project->GetRootDirectory().GetFilePath(), UT_String("/projects/Show"));
}

} // namespace
