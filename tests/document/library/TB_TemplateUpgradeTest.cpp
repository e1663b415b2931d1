/*
 * Checks when older files are rewritten and when they are left alone, and which source a template
 * saves from. The first half saves a library, puts an older catalog or template in its place on
 * disk, loads it again and watches the upgrade question and the bytes after a save. The second
 * half gets the media object of a template and works on its scene: until Edit is called the stored
 * content counts, afterwards the scene does. ReadTemplate reads files back independently of the
 * library classes, so the results do not rest on the nodes' own account of themselves.
 */
#include "LibraryTestSupport.h"

#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_QuenDalaTemplate.h"
#include "document/library/TB_QuenDalaTemplateReader.h"
#include "document/library/TB_TemplateMgr.h"
#include "document/library/TB_Version.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "document/scene/SceneTestSupport.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/streams/DB_BufferFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <string>

// Older catalogs and templates in a library, and templates whose scene is open in the project.
namespace TB_TemplateUpgradeTestDetail {

using LibraryTest::Bytes;

// The defaults describe a failed read. The level codes are filled in only when valid is true, so
// check that first.
struct TemplateRead
{
    bool valid = false;
    int storeVersion = 0;
    std::string levels;
};

// What a template file holds: its version and the codes of its levels.
TemplateRead ReadTemplate(const Bytes& bytes)
{
    DB_BufferFile buffer;
    // The buffer is given a heap copy of its own, because the bytes are const and belong to the
    // caller.
    auto* copy = new unsigned char[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    buffer.SetBuffer(copy, bytes.size(), true);
    // Buffer, store and reader are each built on the one before, so the order of declaration
    // matters; they are destroyed in reverse.
    CPersistentStore store(buffer, false);
    TB_QuenDalaTemplateReader reader(store, TB_QuenDalaTemplateReader::kBody);
    TemplateRead read;
    // The body is asked for only if the reader found the file valid, and both lists must be
    // present for the read to count.
    read.valid = reader.IsValid() && reader.GetLevelDescriptorList(false) && reader.GetLevelList(false);
    // Taken even when the read failed, so a failing test can still see which version the reader
    // found.
    read.storeVersion = reader.GetStoreVersion();
    if (read.valid)
        read.levels = reader.GetLevelDescriptorList(false)->GetDragCompareInfo();
    return read;
}

// Gives an empty string when the object carries no level descriptors, so a wrong kind of payload
// shows as a mismatch and not as a crash.
std::string LevelCodes(const DD_DragObject& drag)
{
    const auto* descriptors = dynamic_cast<const DD_DragLevelDescriptorList*>(drag.GetDragObjectDescriptor());
    return descriptors ? descriptors->GetDragCompareInfo() : std::string();
}

std::string SampleLevelCodes()
{
    // The temporary drag object lives until the end of this statement, and the codes are returned
    // by value, so nothing refers to it afterwards.
    return LevelCodes(*LibraryTest::LevelDrag());
}

// Looks at direct children only and stops at the first one of that name. The result is null both
// when the name is absent and when it belongs to another kind of node. The pointer is into the
// tree and is good only while its root lives.
TB_QuenDalaTemplate* TemplateIn(TB_CatalogNode& folder, const char* name)
{
    for (auto it = folder.Begin(); it != folder.End(); ++it) {
        if ((*it)->GetName() == UT_String(name))
            return dynamic_cast<TB_QuenDalaTemplate*>(*it);
    }
    return nullptr;
}

} // namespace TB_TemplateUpgradeTestDetail

class TemplateUpgradeTest : public CatalogFileTest
{
protected:
    // A library of one template, "Walk.qdt", made from the sample levels and saved.
    std::unique_ptr<TB_CatalogRootNode> SavedLibrary()
    {
        auto root = std::make_unique<TB_CatalogRootNode>(UT_String("Library"));
        root->AddChild(new TB_QuenDalaTemplate(root.get(), UT_String("Walk.qdt"), *LibraryTest::LevelDrag()));
        // EXPECT is used in these helpers because the ASSERT macros return without a value and do
        // not compile in a function that returns one.
        EXPECT_TRUE(LibraryTest::SaveCatalog(*root, m_folder));
        return root;
    }

    // A library of one template, "Walk.qdt", made from the cells of a scene of the project (a vector level with
    // two drawings over three frames beside the scene's own levels), and saved. m_codes are its levels' codes.
    std::unique_ptr<TB_CatalogRootNode> SavedSceneLibrary()
    {
        CDopeSheetObj* scene = m_project->GetCurrentDopeSheet();
        auto* ink = AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), scene->GetNextLevelId());
        EXPECT_TRUE(scene->AddLevel(ink));
        // One entry for each frame: drawing a is held for frames one and two, and b follows on the
        // third.
        DrawingLevelTestSupport::Expose(*ink, {"a", "a", "b"});
        AS_CellIterator cells(scene, scene->GetSPCompositionOrder());
        cells.BeginFullIteration(true);
        DD_DragMode mode;
        mode.SetAllDrawings(true);
        DD_CellItrDragAdapter drag(cells, mode);
        // Taken from the payload before it is saved, so later comparisons are against the scene
        // and not against something that was read back.
        m_codes = TB_TemplateUpgradeTestDetail::LevelCodes(drag);
        // Makes sure that the vector level is in the payload; otherwise the tests would compare
        // only the scene's own levels.
        EXPECT_NE(m_codes.find("VEC"), std::string::npos);
        auto root = std::make_unique<TB_CatalogRootNode>(UT_String("Library"));
        root->AddChild(new TB_QuenDalaTemplate(root.get(), UT_String("Walk.qdt"), drag));
        EXPECT_TRUE(LibraryTest::SaveCatalog(*root, m_folder));
        return root;
    }

    // Empty until SavedSceneLibrary has run, so tests that compare with it must call that first.
    std::string m_codes;
};

TEST_F(TemplateUpgradeTest, AnOlderCatalogIsUpgradedOnlyWhenTheUserAgrees)
{
    using namespace TB_TemplateUpgradeTestDetail;
    // The returned library is dropped at once; only the files it left behind are used.
    SavedLibrary();
    const Bytes current = LibraryTest::ReadFile(Catalog());
    ASSERT_EQ(LibraryTest::VersionTextOf(current), std::to_string(CPersistentStore::kCurrentFileVersion));
    // One row gives the catalog's version, whether asking is allowed, the queued reply and the
    // result expected from UpgradeWantedOrNotNeeded.
    struct Case
    {
        const char* version;
        bool asked;
        int answer; // 1 the first button ("Yes"), 0 the second
        bool wanted;
    };
    // Version 51 without asking gives false, as nobody has agreed. Asked, it follows the reply: 0
    // gives false and 1 gives true. Version 53 gives true without a question, even though its row
    // holds the answer 0, because no upgrade is needed.
    for (const Case& c : {Case{"51", false, 1, false}, Case{"51", true, 0, false}, Case{"51", true, 1, true},
                          Case{"52", true, 1, true}, Case{"53", false, 0, true}}) {
        SCOPED_TRACE(std::string(c.version) + (c.asked ? " asked" : " not asked"));
        // Each row starts again from the same current bytes, so nothing done in one row carries
        // over to the next.
        LibraryTest::WriteFile(Catalog(), LibraryTest::DataFileAtVersion(current, c.version));
        const std::unique_ptr<TB_CatalogRootNode> root = LibraryTest::LoadCatalog(Catalog());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetCatalogVersion(), std::stoi(c.version));
        // The older tree reads whole.
        ASSERT_NE(TemplateIn(*root, "Walk.qdt"), nullptr);
        const bool older = std::stoi(c.version) <= TB_CatalogRootNode::kUpgradedCatalogVersion;
        // An answer is queued only when a question is due. One left unused would be taken by the
        // next row's question instead.
        if (c.asked && older)
            m_messages.QueueAnswer(c.answer);
        // Messages pile up over the rows, so the check is on the growth: one more when the
        // question was due, none otherwise.
        const std::size_t before = m_messages.GetMessages().size();
        EXPECT_EQ(root->UpgradeWantedOrNotNeeded(c.asked), c.wanted);
        ASSERT_EQ(m_messages.GetMessages().size(), before + (c.asked && older ? 1 : 0));
        if (c.asked && older) {
            EXPECT_NE(m_messages.GetMessages().back().text.find(u"Library"), UT_String::npos);
        }
    }
}

TEST_F(TemplateUpgradeTest, WritingAnOlderCatalogKeepsAskingUntilItIsReadAgain)
{
    using namespace TB_TemplateUpgradeTestDetail;
    SavedLibrary();
    LibraryTest::WriteFile(Catalog(), LibraryTest::DataFileAtVersion(LibraryTest::ReadFile(Catalog()), "51"));
    const std::unique_ptr<TB_CatalogRootNode> root = LibraryTest::LoadCatalog(Catalog());
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(LibraryTest::SaveCatalog(*root, m_folder));
    // The file is now written at the current version; the library in memory still is the one that was read.
    EXPECT_EQ(LibraryTest::VersionTextOf(LibraryTest::ReadFile(Catalog())),
              std::to_string(CPersistentStore::kCurrentFileVersion));
    // The answer follows from the version the library was read at, 51, and not from what is on
    // disk now.
    EXPECT_FALSE(root->UpgradeWantedOrNotNeeded(false));
    const std::unique_ptr<TB_CatalogRootNode> again = LibraryTest::LoadCatalog(Catalog());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->UpgradeWantedOrNotNeeded(false));
}

// Templates of "2.0" and earlier are written again in the current version at the next save of their library; a
// "3.0" file, which matches by its content already, is left as it is.
TEST_F(TemplateUpgradeTest, TemplatesUpTo52AreRewrittenAtSave)
{
    using namespace TB_TemplateUpgradeTestDetail;
    // The version is the text stored in the template, and storeVersion is the number the node must
    // report for it: "2.0" goes with 51 and "3.0" with 53.
    struct Case
    {
        const char* version;
        int storeVersion;
        bool rewritten;
    };
    for (const Case& c : {Case{"2.0", 51, true}, Case{"3.0", 53, false}}) {
        SCOPED_TRACE(c.version);
        // Saved anew for each row, since the first row leaves a rewritten Walk.qdt behind.
        SavedLibrary();
        const PL_FileSpec walkFile = LibraryTest::FileIn(m_folder, "Walk.qdt");
        const Bytes older = LibraryTest::OlderTemplate(c.version, "Old Co", "Bob", true);
        // Proves that the prepared file is readable by itself, so a failure further down lies in
        // the library and not in the sample.
        ASSERT_TRUE(ReadTemplate(older).valid);
        // Replaces the file under the name the saved catalog already lists, so the next load finds
        // the older template there.
        LibraryTest::WriteFile(walkFile, older);

        const std::unique_ptr<TB_CatalogRootNode> root = LibraryTest::LoadCatalog(Catalog());
        ASSERT_NE(root, nullptr);
        TB_QuenDalaTemplate* walk = TemplateIn(*root, "Walk.qdt");
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(walk->GetVersion(), c.version);
        EXPECT_EQ(walk->GetStoreVersion(), c.storeVersion);
        ASSERT_TRUE(LibraryTest::SaveCatalog(*root, m_folder));

        const Bytes after = LibraryTest::ReadFile(walkFile);
        if (!c.rewritten) {
            // Compared byte for byte: even a rewrite with the same content would be noticed if it
            // changed a version or an id.
            EXPECT_EQ(after, older);
            continue;
        }
        EXPECT_EQ(LibraryTest::VersionTextOf(after), "3.1");
        const TemplateRead read = ReadTemplate(after);
        ASSERT_TRUE(read.valid);
        EXPECT_EQ(read.storeVersion, TB_Version::kStoreVersion3_1);
        EXPECT_EQ(read.levels, SampleLevelCodes());
        EXPECT_EQ(walk->GetVersion(), "3.1");
        EXPECT_EQ(walk->GetArtistName(), UT_String("Bob"));
        EXPECT_EQ(walk->GetCopyright(), UT_String("Old Co"));
    }
}

// --- A template whose scene is open in the project. ---

TEST_F(TemplateUpgradeTest, AMediaGivesItsSceneAsACellPayloadOfEveryLevel)
{
    using namespace TB_TemplateUpgradeTestDetail;
    const std::unique_ptr<TB_CatalogRootNode> root = SavedSceneLibrary();
    TB_QuenDalaTemplate* walk = TemplateIn(*root, "Walk.qdt");
    ASSERT_NE(walk, nullptr);
    AS_MediaObj* media = walk->GetMediaObj(true, true);
    ASSERT_NE(media, nullptr);
    ASSERT_TRUE(media->IsLoaded());

    // The caller owns the returned payload, so it is held in a unique_ptr.
    const std::unique_ptr<DD_DragObject> payload(media->GetDragObject());
    ASSERT_NE(payload, nullptr);
    const auto* descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(payload->GetDragObjectDescriptor());
    ASSERT_NE(descriptors, nullptr);
    ASSERT_NE(dynamic_cast<DD_DragLevelList*>(payload->GetDragDataObject()), nullptr);
    EXPECT_EQ(descriptors->GetDragCompareInfo(), m_codes);

    // Without the drag-and-drop layer there is no payload, and nothing breaks.
    UT_Hook<AS_MediaObj::DragObjectMaker>::ScopedOverride none(AS_MediaObj::DragObjectHook(), {});
    EXPECT_EQ(media->GetDragObject(), nullptr);
}

TEST_F(TemplateUpgradeTest, AMediaThatCannotLoadGivesNoPayload)
{
    TB_CatalogRootNode root(UT_String("Library"));
    root.SetTemplateFolder(m_folder);
    // Three bytes cannot be read as a template. They stand for damaged content that reached the
    // node in memory without any file.
    auto* broken = new TB_QuenDalaTemplate(&root, UT_String("Broken.qdt"), UT_String(), UT_String(), "3.1",
                                           *LibraryTest::StoreOf({1, 2, 3}));
    root.AddChild(broken);
    broken->SetModif(true); // keeps its content in memory
    AS_MediaObj* media = broken->GetMediaObj(true, true);
    // A media object is handed out even though its scene cannot be loaded, so callers have to ask
    // IsLoaded and not rely on a null pointer.
    ASSERT_NE(media, nullptr);
    EXPECT_FALSE(media->IsLoaded());
    EXPECT_EQ(media->GetDragObject(), nullptr);
    // Nothing to rebuild from: the content stays.
    broken->RecreateTemplateStore();
    // Had the store been dropped before finding that there is no scene to rebuild it from, the
    // only copy of the content would be lost.
    EXPECT_TRUE(broken->HasContent());
}

// Once the template's scene is opened for editing, the scene is what the template holds: its levels come from the
// scene and the library save writes them. A scene only shown in the project leaves the file as it was.
TEST_F(TemplateUpgradeTest, AnEditedSceneIsWhatTheTemplateSaves)
{
    using namespace TB_TemplateUpgradeTestDetail;
    const std::unique_ptr<TB_CatalogRootNode> root = SavedSceneLibrary();
    TB_QuenDalaTemplate* walk = TemplateIn(*root, "Walk.qdt");
    ASSERT_NE(walk, nullptr);
    const PL_FileSpec walkFile = LibraryTest::FileIn(m_folder, "Walk.qdt");
    // Serves twice: as the state the file must keep while the scene is only shown, and at the end
    // as the new content given to the template.
    const Bytes saved = LibraryTest::ReadFile(walkFile);
    AS_MediaObj* media = walk->GetMediaObj(true, true);
    ASSERT_NE(media, nullptr);
    CDopeSheetObj* scene = media->GetDopeSheet();
    ASSERT_NE(scene, nullptr);
    ASSERT_GT(scene->GetNumberOfLevel(), 0u);
    // The level is addressed by its id, which is read from the scene because the test does not
    // know which level comes first.
    const DopeSheetLevelId first = scene->GetLevelListElem(0).GetLevel()->GetLevelId();
    ASSERT_TRUE(scene->RenameLevel(first, UT_String("Edited")));
    // The name as it stands in the file, two bytes for each of its 6 letters. The length of 12
    // must be given, since a string built from the literal alone would end at the first zero byte.
    const std::string editedName("E\0d\0i\0t\0e\0d\0", 12);
    const auto holdsEditedName = [&](const Bytes& bytes) {
        return std::search(bytes.begin(), bytes.end(), editedName.begin(), editedName.end()) != bytes.end();
    };

    // Marks the library so that the save has work to do. The template file must still come out
    // unchanged, because the renamed scene has not been opened for editing.
    root->SetModif(true);
    ASSERT_TRUE(LibraryTest::SaveCatalog(*root, m_folder));
    EXPECT_EQ(LibraryTest::ReadFile(walkFile), saved);

    // From here on the same scene, with the rename already made, becomes the source for the
    // template.
    media->Edit();
    ASSERT_TRUE(media->IsEdited());
    std::unique_ptr<DD_DragLevelList> levels;
    std::unique_ptr<DD_DragLevelDescriptorList> descriptors;
    int version = 0;
    ASSERT_TRUE(walk->GetDragLevelList(levels, descriptors, version));
    EXPECT_EQ(descriptors->GetDragCompareInfo(), m_codes);
    // Levels taken from a live scene carry the current data version, not that of any stored file.
    EXPECT_EQ(version, DD_DragObject::kCurrentDataVersion);
    // The stored bytes are no longer held once the scene is the source, so an outdated copy cannot
    // be saved by mistake.
    EXPECT_FALSE(walk->HasContent());

    // SetModif is not called again: editing the scene must be enough by itself for the save to
    // write the template.
    ASSERT_TRUE(LibraryTest::SaveCatalog(*root, m_folder));
    const Bytes rewritten = LibraryTest::ReadFile(walkFile);
    EXPECT_TRUE(holdsEditedName(rewritten));
    // The counter-check: the name is absent from the earlier bytes, so finding it in the new ones
    // really comes from the edit.
    EXPECT_FALSE(holdsEditedName(saved));
    const TemplateRead read = ReadTemplate(rewritten);
    ASSERT_TRUE(read.valid);
    EXPECT_EQ(read.storeVersion, TB_Version::kStoreVersion3_1);
    EXPECT_EQ(read.levels, m_codes);
    EXPECT_EQ(walk->GetVersion(), "3.1");

    // New content from elsewhere replaces the edited scene, which loads again from it.
    walk->UpdateDataStore(LibraryTest::StoreOf(saved).get());
    EXPECT_FALSE(media->IsLoaded());
    ASSERT_TRUE(LibraryTest::SaveCatalog(*root, m_folder));
    // The content given last wins: the rename is gone from the file, although the scene had been
    // edited and saved before.
    EXPECT_FALSE(holdsEditedName(LibraryTest::ReadFile(walkFile)));
}
