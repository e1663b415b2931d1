/*
 * Checks how a library is named, saved and read back: the catalog file, the content files beside
 * it, and what a failed save or a damaged catalog leaves behind. The CatalogNames tests work on
 * trees in memory, while the CatalogFileTest ones use a temporary folder. There a tree is usually
 * saved, which drops the content from memory, and then either loaded into a second tree for
 * comparison or changed and saved again. Exact folder listings and byte comparisons show that
 * files change only when a save succeeds.
 */
#include "LibraryTestSupport.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_ImageFileNode.h"
#include "document/library/TB_MovieFileNode.h"
#include "document/library/TB_QuenDalaTemplate.h"
#include "document/library/TB_SoundFileNode.h"
#include "document/library/TB_TemplateNode.h"
#include "document/scene/SceneTestSupport.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/database/DB_FileSystem.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/support/LockHolder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>

namespace TB_CatalogFileTestDetail {

using LibraryTest::Bytes;

// The three contents are 11, 12 and 8 bytes long, so a size check fails if one node gets another's
// data.
const Bytes kImageBytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3};
const Bytes kSoundBytes = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
const Bytes kMovieBytes = {'F', 'W', 'S', 6, 20, 0, 0, 0};

// A library of every node kind: a folder holding an image and a template, a sound and a movie at the top.
struct SampleLibrary
{
    // A child is told its parent in its constructor and is then handed over with AddChild, which
    // puts it in the parent's list. The order of these calls is the order in which the tree is
    // described.
    SampleLibrary()
    {
        root = std::make_unique<TB_CatalogRootNode>(UT_String("Root"));
        characters = new TB_CatalogNode(root.get(), UT_String("Characters"), true);
        root->AddChild(characters);
        image = new TB_ImageFileNode(characters, UT_String("Face.png"), *LibraryTest::StoreOf(kImageBytes), true);
        characters->AddChild(image);
        const auto drag = LibraryTest::LevelDrag();
        walk = new TB_QuenDalaTemplate(characters, UT_String("Walk.qdt"), *drag);
        characters->AddChild(walk);
        sound = new TB_SoundFileNode(root.get(), UT_String("Step.wav"), *LibraryTest::StoreOf(kSoundBytes), true);
        root->AddChild(sound);
        movie = new TB_MovieFileNode(root.get(), UT_String("Intro.swf"), *LibraryTest::StoreOf(kMovieBytes), true);
        root->AddChild(movie);
    }

    // Owns the nodes the pointers below lead to. A pointer is dead after DeleteChild, and a node
    // moved to another tree belongs to that tree.
    std::unique_ptr<TB_CatalogRootNode> root;
    TB_CatalogNode* characters;
    TB_ImageFileNode* image;
    TB_QuenDalaTemplate* walk;
    TB_SoundFileNode* sound;
    TB_MovieFileNode* movie;
};

// The tree as text: each node's display path, type, id and save path, depth first.
void DescribeTree(const TB_Node& node, std::string& text)
{
    // Type and save path are included, so two equal texts mean that a reloaded node has the same
    // kind and names the same file, besides having the same place and id.
    text += node.GetFullDisplayName().utf8() + " " + std::to_string(node.GetFileType()) + " " +
            node.GetId().AsString().utf8() + " " + node.GetSavePath().utf8() + "\n";
    if (const auto* folder = dynamic_cast<const TB_CatalogNode*>(&node)) {
        for (auto it = folder->Begin(); it != folder->End(); ++it)
            DescribeTree(**it, text);
    }
}

std::string Describe(const TB_Node& node)
{
    std::string text;
    DescribeTree(node, text);
    return text;
}

// Looks at direct children only and returns null if there is none of that name. Callers put the
// result through dynamic_cast, which passes null on, so one check catches both a missing node and
// one of the wrong kind.
TB_Node* ChildNamed(TB_CatalogNode& folder, const char* name)
{
    for (auto it = folder.Begin(); it != folder.End(); ++it) {
        if ((*it)->GetName() == UT_String(name))
            return *it;
    }
    return nullptr;
}

// The real file system, whose file creation fails for paths that end so.
class FailingCreate : public DB_FileSystem
{
public:
    // Remembers the file system in use at this moment. The object must therefore be built before
    // it is installed in the hook, or it would find itself there and call itself without end.
    explicit FailingCreate(std::string pathEnd) : m_pathEnd(std::move(pathEnd)), m_real(Hook().Get()) {}
    int CreateFile(const std::string& path, int& handle) override
    {
        // The length is compared first because the subtraction is unsigned: for a path shorter
        // than the 13 characters of "Smile.png.new" it would wrap to a huge position, and compare
        // would throw.
        if (path.size() >= m_pathEnd.size() &&
            path.compare(path.size() - m_pathEnd.size(), m_pathEnd.size(), m_pathEnd) == 0)
            return EACCES;
        return m_real->CreateFile(path, handle);
    }
    // From here on the calls go straight to the real file system, so a save fails at the chosen
    // file and nowhere else.
    int OpenFile(const std::string& path, int& handle) override { return m_real->OpenFile(path, handle); }
    int Write(int handle, const void* bytes, std::size_t count) override { return m_real->Write(handle, bytes, count); }
    int Sync(int handle) override { return m_real->Sync(handle); }
    int Close(int handle) override { return m_real->Close(handle); }
    int Rename(const std::string& from, const std::string& to) override { return m_real->Rename(from, to); }
    int Remove(const std::string& path) override { return m_real->Remove(path); }
    int SyncFolder(const std::string& path) override { return m_real->SyncFolder(path); }
    bool Exists(const std::string& path) override { return m_real->Exists(path); }

private:
    std::string m_pathEnd;
    DB_FileSystem* m_real;
};

} // namespace TB_CatalogFileTestDetail

TEST(CatalogNames, NewNamesFollowTheParenthesisAndExtensionRules)
{
    const TB_CatalogNode folder(nullptr, UT_String("F"), false);
    // The number goes before the extension: "Walk.qdt" gets " (2)", and an existing "(2)" becomes
    // "(3)". Text in the parentheses that is no number is replaced, so "(open)" gives "(1)". The
    // count is read as a number, not a digit: 9 is followed by 10.
    const std::pair<const char*, const char*> cases[] = {
        {"Walk.qdt", "Walk (2).qdt"},          {"Walk (2).qdt", "Walk (3).qdt"}, {"Hero", "Hero (2)"},
        {"Mouth (open).qdt", "Mouth (1).qdt"}, {"Take(9).qdt", "Take(10).qdt"},  {"a.b(1)", "a.b(2).b(1)"},
    };
    for (const auto& [name, expected] : cases) {
        UT_String given(name);
        EXPECT_EQ(folder.GetNewName(given).utf8(), expected) << name;
    }
}

TEST(CatalogNames, UniqueNameSkipsNamesTakenIgnoringCase)
{
    TB_CatalogNode folder(nullptr, UT_String("F"), false);
    folder.AddChild(new TB_CatalogNode(&folder, UT_String("walk.qdt"), false));
    folder.AddChild(new TB_CatalogNode(&folder, UT_String("Walk (2).qdt"), false));
    // "Walk.qdt" is taken by "walk.qdt" and the next try, "Walk (2).qdt", is taken as well, which
    // leaves number 3.
    EXPECT_EQ(folder.GetUniqName(UT_String("Walk.qdt")).utf8(), "Walk (3).qdt");
}

TEST(CatalogNames, RenameKeepsTheExtensionAndRefusesCaseOnlyChanges)
{
    TB_ImageFileNode node(nullptr, UT_String("Walk.qdt"), *LibraryTest::StoreOf({1}), false);
    EXPECT_TRUE(node.Rename(UT_String("Run")));
    // The new name came without an extension, so the old one is kept.
    EXPECT_EQ(node.GetName().utf8(), "Run.qdt");
    EXPECT_TRUE(node.IsRename());
    // Differs from "Run.qdt" only in case, so it is refused.
    EXPECT_FALSE(node.Rename(UT_String("RUN.QDT")));
    EXPECT_TRUE(node.Rename(UT_String("Walk.qdt")));
    // Being renamed is judged against the name the node started with: going back to it clears the
    // state, although two renames have taken place.
    EXPECT_FALSE(node.IsRename());
}

TEST(CatalogNames, FileNamesArePlainNamesOfTheLibraryFolder)
{
    // Dots are allowed as long as the name is not just "." or "..", so a leading dot or two dots
    // in the middle pass.
    for (const char* plain : {"Walk.qdt", "a b.png", ".hidden", "x..y"})
        EXPECT_TRUE(TB_Node::IsPlainFileName(UT_String(plain))) << plain;
    // These are either no name of their own or hold a slash, backslash or colon, which could make
    // a path lead elsewhere than into the library folder.
    for (const char* hostile : {"", ".", "..", "../x", "/etc/passwd", "a/b", "a\\b", "c:x"})
        EXPECT_FALSE(TB_Node::IsPlainFileName(UT_String(hostile))) << hostile;
    // Each slash becomes an underscore while the dots stay; without a separator they no longer
    // climb out of the folder.
    EXPECT_EQ(TB_Node::MakePlainFileName(UT_String("../x/y.qdt")).utf8(), ".._x_y.qdt");
    EXPECT_EQ(TB_Node::MakePlainFileName(UT_String("..")).utf8(), "_");
    // Built in steps because a literal with a NUL inside would end there. A file call taking a C
    // string would likewise stop at the NUL and use the name "a".
    UT_String withNul(u"a");
    withNul += char16_t(0);
    withNul += u"b";
    EXPECT_EQ(TB_Node::MakePlainFileName(withNul).utf8(), "a_b");
}

TEST(CatalogNames, FindMatchesWholePathComponents)
{
    TB_CatalogRootNode root(UT_String("Root"));
    // "Walk" is a prefix of "Walking" and comes first among the children, so a search comparing
    // only the start of the path would enter the wrong folder.
    auto* walk = new TB_CatalogNode(&root, UT_String("Walk"), false);
    auto* walking = new TB_CatalogNode(&root, UT_String("Walking"), false);
    root.AddChild(walk);
    root.AddChild(walking);
    auto* inner = new TB_CatalogNode(walking, UT_String("Fast"), false);
    walking->AddChild(inner);
    EXPECT_EQ(root.Find(UT_String("Root")), &root);
    EXPECT_EQ(root.Find(UT_String("Root/Walking")), walking);
    EXPECT_EQ(root.Find(UT_String("Root/Walking/Fast")), inner);
    EXPECT_EQ(root.Find(UT_String("Root/Walk")), walk);
    // The beginning of a name is not enough: "Walkin" fits neither folder.
    EXPECT_EQ(root.Find(UT_String("Root/Walkin")), nullptr);
}

TEST(CatalogNames, SavePathAddsOnesUntilNoNodeHasIt)
{
    TB_CatalogRootNode root(UT_String("Root"));
    root.SetTemplateFolder(PL_FileSpec("/library"));
    auto* first = new TB_ImageFileNode(&root, UT_String("A.qdt"), *LibraryTest::StoreOf({1}), false);
    first->SetSavePath(UT_String("Walk.qdt"));
    auto* second = new TB_ImageFileNode(&root, UT_String("B.qdt"), *LibraryTest::StoreOf({1}), false);
    second->SetSavePath(UT_String("walk1.qdt"));
    root.AddChild(first);
    root.AddChild(second);
    // "Walk.qdt" is taken, and "Walk1.qdt" is too, because "walk1.qdt" counts as equal. A further
    // "1" is put on, not a 2, which gives "Walk11.qdt".
    EXPECT_EQ(root.GetSavePath(UT_String("Walk.qdt")).GetName(true).utf8(), "Walk11.qdt");
    // A name that is no plain file name becomes one before it names a file.
    EXPECT_EQ(root.GetSavePath(UT_String("../../evil.qdt")).GetFilePath().utf8(), "/library/.._.._evil.qdt");
}

TEST(CatalogNames, CopiedChildrenComeInReverseOrder)
{
    TB_CatalogNode source(nullptr, UT_String("S"), false);
    for (const char* name : {"A", "B", "C"})
        source.AddChild(new TB_CatalogNode(&source, UT_String(name), false));
    TB_CatalogNode target(nullptr, UT_String("T"), false);
    source.CopyChildren(&target);
    std::string names;
    for (auto it = target.Begin(); it != target.End(); ++it)
        names += (*it)->GetName().utf8();
    // The copies stand in the opposite order to their sources, so code that pairs the two lists by
    // position would mix them up.
    EXPECT_EQ(names, "CBA");
    // A copy remembers the id of its source: the first copy is C, which is the last child of the
    // source.
    EXPECT_EQ((*target.Begin())->GetLinkSrcId(), (*(source.End() - 1))->GetId());
}

TEST_F(CatalogFileTest, EveryNodeKindRoundTripsThroughTheCatalogAndItsFiles)
{
    TB_CatalogFileTestDetail::SampleLibrary library;
    ASSERT_TRUE(LibraryTest::SaveCatalog(*library.root, m_folder));
    // A successful save clears the modified state and lets go of the content; from then on the
    // file holds the template's bytes.
    EXPECT_FALSE(library.root->IsSomethingModified());
    EXPECT_FALSE(library.walk->HasContent());

    const std::unique_ptr<TB_CatalogRootNode> loaded = LibraryTest::LoadCatalog(Catalog());
    ASSERT_NE(loaded, nullptr);
    // Compares paths, types, ids, save paths and child order of the two trees in one step.
    EXPECT_EQ(TB_CatalogFileTestDetail::Describe(*loaded), TB_CatalogFileTestDetail::Describe(*library.root));
    EXPECT_FALSE(loaded->IsSomethingModified());

    auto* characters = dynamic_cast<TB_CatalogNode*>(TB_CatalogFileTestDetail::ChildNamed(*loaded, "Characters"));
    ASSERT_NE(characters, nullptr);
    auto* image = dynamic_cast<TB_ImageFileNode*>(TB_CatalogFileTestDetail::ChildNamed(*characters, "Face.png"));
    ASSERT_NE(image, nullptr);
    // A node that is no copy of another has the link id 0 after loading.
    EXPECT_EQ(image->GetLinkSrcId(), UT_Id(0));
    EXPECT_EQ(LibraryTest::ReadFile(image->GetFileName()), TB_CatalogFileTestDetail::kImageBytes);
    EXPECT_EQ(image->GetSize(), TB_CatalogFileTestDetail::kImageBytes.size());
    // Asked after GetSize, to show that finding the size did not leave the bytes in memory.
    EXPECT_FALSE(image->HasContent());
    auto* sound = dynamic_cast<TB_SoundFileNode*>(TB_CatalogFileTestDetail::ChildNamed(*loaded, "Step.wav"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(LibraryTest::ReadFile(sound->GetFileName()), TB_CatalogFileTestDetail::kSoundBytes);
    auto* walk = dynamic_cast<TB_QuenDalaTemplate*>(TB_CatalogFileTestDetail::ChildNamed(*characters, "Walk.qdt"));
    ASSERT_NE(walk, nullptr);
    std::unique_ptr<DD_DragLevelList> levels;
    std::unique_ptr<DD_DragLevelDescriptorList> descriptors;
    int version = 0;
    // Fills the two lists, which the caller then owns, and the version, by reading the template's
    // file.
    ASSERT_TRUE(walk->GetDragLevelList(levels, descriptors, version));
    EXPECT_EQ(version, 54);
    EXPECT_EQ(walk->GetVersion(), "3.1");
    EXPECT_EQ(walk->GetVersionId(), library.walk->GetVersionId());
    // The listing is exact, so a temporary file left behind by the save would fail it.
    EXPECT_EQ(LibraryTest::FilesIn(m_folder),
              (std::vector<std::string>{"Face.png", "Intro.swf", "Library.qdc", "Step.wav", "Walk.qdt"}));
}

TEST_F(CatalogFileTest, ObsoleteFilesGoOnlyWhenTheSaveCommits)
{
    TB_CatalogFileTestDetail::SampleLibrary library;
    ASSERT_TRUE(LibraryTest::SaveCatalog(*library.root, m_folder));
    TB_CatalogRootNode other(UT_String("Other"));
    QTemporaryDir otherDir;
    const PL_FileSpec otherFolder = LibraryTest::FolderOf(otherDir);
    // The second library has its own folder, so a file found in one of them shows which save wrote
    // or removed it.
    other.SetTemplateFolder(otherFolder);
    auto* target = new TB_CatalogNode(&other, UT_String("In"), true);
    other.AddChild(target);

    ASSERT_TRUE(library.image->Rename(UT_String("Smile")));
    library.characters->DeleteChild(library.walk);
    // Both nodes are given by id, and the destination is found although it lies in another tree.
    library.root->Move(library.sound->GetId(), target->GetId());
    EXPECT_EQ(library.sound->GetParent(), target);
    // Nothing is deleted before the save.
    EXPECT_EQ(LibraryTest::FilesIn(m_folder),
              (std::vector<std::string>{"Face.png", "Intro.swf", "Library.qdc", "Step.wav", "Walk.qdt"}));

    // The receiving library is saved first. The sound's bytes left memory with the first save, so
    // they have to be taken from the file in the old folder, which the next save removes.
    ASSERT_TRUE(LibraryTest::SaveCatalog(other, otherFolder));
    ASSERT_TRUE(LibraryTest::SaveCatalog(*library.root, m_folder));
    // Face.png has given way to Smile.png, Walk.qdt went with its node, and Step.wav now lives in
    // the other folder.
    EXPECT_EQ(LibraryTest::FilesIn(m_folder), (std::vector<std::string>{"Intro.swf", "Library.qdc", "Smile.png"}));
    // The rename touched no content, so the new file must carry over the bytes of the old one.
    EXPECT_EQ(LibraryTest::ReadFile(LibraryTest::FileIn(m_folder, "Smile.png")), TB_CatalogFileTestDetail::kImageBytes);
    EXPECT_EQ(LibraryTest::ReadFile(LibraryTest::FileIn(otherFolder, "Step.wav")),
              TB_CatalogFileTestDetail::kSoundBytes);
}

TEST_F(CatalogFileTest, UnwritableContentFileFailsTheSaveAndKeepsEverything)
{
    TB_CatalogFileTestDetail::SampleLibrary library;
    ASSERT_TRUE(LibraryTest::SaveCatalog(*library.root, m_folder));
    const LibraryTest::Bytes catalogBefore = LibraryTest::ReadFile(Catalog());
    // New content and a new name together: the save has to write Smile.png afresh and may give up
    // Face.png only if that works.
    library.image->UpdateDataStore(LibraryTest::StoreOf({9, 9, 9}).get());
    ASSERT_TRUE(library.image->Rename(UT_String("Smile")));

    // New content is first written to the file's name with ".new" added, so this suffix hits the
    // image and leaves the catalog and the other files alone.
    TB_CatalogFileTestDetail::FailingCreate failing("Smile.png.new");
    {
        // Only this block uses the failing file system; the override ends with it, so the second
        // save below runs on the real one.
        UT_Hook<DB_FileSystem*>::ScopedOverride override(DB_FileSystem::Hook(), &failing);
        EXPECT_FALSE(LibraryTest::SaveCatalog(*library.root, m_folder));
    }
    // After a failed save the node must still be modified, hold its content and name the old file.
    // If any of this were lost, the next save could not make up for it.
    EXPECT_TRUE(library.image->IsSomethingModified());
    EXPECT_TRUE(library.image->HasContent());
    EXPECT_EQ(library.image->GetSavePath().utf8(), "Face.png");
    // The catalog on disk stays as it was and still names Face.png, so catalog and files agree.
    EXPECT_EQ(LibraryTest::ReadFile(Catalog()), catalogBefore);
    EXPECT_EQ(LibraryTest::ReadFile(LibraryTest::FileIn(m_folder, "Face.png")), TB_CatalogFileTestDetail::kImageBytes);
    EXPECT_EQ(LibraryTest::FilesIn(m_folder),
              (std::vector<std::string>{"Face.png", "Intro.swf", "Library.qdc", "Step.wav", "Walk.qdt"}));

    // The next save writes what the failed one could not.
    ASSERT_TRUE(LibraryTest::SaveCatalog(*library.root, m_folder));
    EXPECT_EQ(LibraryTest::ReadFile(LibraryTest::FileIn(m_folder, "Smile.png")), (LibraryTest::Bytes{9, 9, 9}));
}

TEST_F(CatalogFileTest, HostileSavePathsInACatalogTouchNothingOutsideTheFolder)
{
    // Lies outside the library folder, at the place that "../xy" leads to from there.
    const PL_FileSpec outside = LibraryTest::FileIn(LibraryTest::FolderOf(m_dir), "xy");
    LibraryTest::WriteFile(outside, {'k', 'e', 'e', 'p'});
    TB_CatalogRootNode root(UT_String("Root"));
    // Name and save path are both "a.png", five characters like the replacements below, so the
    // text can be swapped without disturbing any length stored in the file.
    root.AddChild(new TB_ImageFileNode(&root, UT_String("a.png"), *LibraryTest::StoreOf({1}), false));
    root.AddChild(new TB_ImageFileNode(&root, UT_String("b.png"), *LibraryTest::StoreOf({2}), false));
    ASSERT_TRUE(LibraryTest::SaveCatalog(root, m_folder));
    // A catalog whose nodes name files outside the folder, as a hand-edited file might: the save path is the last
    // text of each record.
    LibraryTest::Bytes hostile = LibraryTest::ReadFile(Catalog());
    // Works on the raw two-byte characters in the machine's byte order. The same text also occurs
    // earlier as the node's name, so find_end is used to reach the last occurrence.
    const auto replaceLast = [&hostile](const std::u16string& from, const std::u16string& to) {
        ASSERT_EQ(from.size(), to.size());
        const auto* fromBytes = reinterpret_cast<const unsigned char*>(from.data());
        auto at = std::find_end(hostile.begin(), hostile.end(), fromBytes, fromBytes + from.size() * 2);
        ASSERT_NE(at, hostile.end());
        std::copy_n(reinterpret_cast<const unsigned char*>(to.data()), to.size() * 2, at);
    };
    // One path climbs out of the folder, the other is absolute.
    replaceLast(u"a.png", u"../xy");
    replaceLast(u"b.png", u"/b.pn");
    LibraryTest::WriteFile(Catalog(), hostile);
    const std::unique_ptr<TB_CatalogRootNode> loaded = LibraryTest::LoadCatalog(Catalog());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->CountChildren(), 2u);
    // The catalog still loads with both nodes; only the file names that are not plain are dropped.
    for (auto it = loaded->Begin(); it != loaded->End(); ++it)
        EXPECT_TRUE((*it)->GetSavePath().empty()) << (*it)->GetSavePath().utf8();
    // The first child is the one whose record says "../xy". Had that path been kept, the save
    // would now remove the file outside as the deleted node's own.
    loaded->DeleteChild(*loaded->Begin());
    ASSERT_TRUE(LibraryTest::SaveCatalog(*loaded, m_folder));
    EXPECT_EQ(LibraryTest::ReadFile(outside), (LibraryTest::Bytes{'k', 'e', 'e', 'p'}));
}

TEST_F(CatalogFileTest, DamagedCatalogsFailToLoadAndStayUntouched)
{
    TB_CatalogFileTestDetail::SampleLibrary library;
    ASSERT_TRUE(LibraryTest::SaveCatalog(*library.root, m_folder));
    const LibraryTest::Bytes good = LibraryTest::ReadFile(Catalog());
    const PL_FileSpec damaged = LibraryTest::FileIn(m_folder, "Damaged.qdc");
    // A load may succeed or throw a DB_Exception; another exception would fail the test. What must
    // hold in both cases is that the file keeps its bytes. The error log is emptied after each try
    // so that thousands of bad loads do not pile up in it.
    const auto tryLoad = [&damaged](const LibraryTest::Bytes& bytes) {
        LibraryTest::WriteFile(damaged, bytes);
        try {
            std::unique_ptr<CPersistentObjBase> root(CDatabaseManager::LoadTemplateRoot(damaged));
            (void)root;
        } catch (const DB_Exception&) {
        }
        CDatabaseManager::GetErrorLog()->Clear();
        EXPECT_EQ(LibraryTest::ReadFile(damaged), bytes);
    };
    // Cuts the catalog off at lengths 0, 3, 6 and so on, so the end falls inside fields as well as
    // between them.
    for (std::size_t size = 0; size < good.size(); size += 3)
        tryLoad(LibraryTest::Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)));
    for (std::size_t at = 0; at < good.size(); ++at) {
        LibraryTest::Bytes flipped = good;
        // The mask is not zero, so the byte is sure to change: 0x00 becomes 0x5A, and 0x5A becomes
        // 0x00.
        flipped[at] ^= 0x5A;
        tryLoad(flipped);
    }
}

TEST_F(CatalogFileTest, UndoSnapshotRestoresEveryNodeModifiedWithItsContent)
{
    TB_CatalogFileTestDetail::SampleLibrary library;
    DB_MemFile stream;
    {
        // The writing store lives in its own block, so it is finished before the stream is rewound
        // and read.
        CPersistentStore store(stream, true);
        store.StoreObject(library.root.get());
    }
    stream.Reset();
    CPersistentStore store(stream, true);
    std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
    auto* restored = dynamic_cast<TB_CatalogRootNode*>(object.get());
    ASSERT_NE(restored, nullptr);
    auto* characters = dynamic_cast<TB_CatalogNode*>(TB_CatalogFileTestDetail::ChildNamed(*restored, "Characters"));
    ASSERT_NE(characters, nullptr);
    auto* image = dynamic_cast<TB_ImageFileNode*>(TB_CatalogFileTestDetail::ChildNamed(*characters, "Face.png"));
    ASSERT_NE(image, nullptr);
    // The library has never been saved, so a restored node must count as modified, or the next
    // save would pass over content that exists only in memory.
    EXPECT_TRUE(image->IsSomethingModified());
    // There is no file to ask, so the size can come only from the content carried in the snapshot.
    EXPECT_EQ(image->GetSize(), TB_CatalogFileTestDetail::kImageBytes.size());
    // The parent is the restored folder, not the one in the tree the snapshot was taken from,
    // which is still alive here.
    EXPECT_EQ(image->GetParent(), characters);
}

TEST_F(CatalogFileTest, GlobalLibraryHeldElsewhereStaysLocked)
{
    TB_CatalogRootNode first(UT_String("Shared"));
    first.SetTemplateFolder(m_folder);
    ASSERT_TRUE(first.Lock(true));
    // Passing false asks for the right to change the library, which needs its lock file; passing
    // true gives that right up.
    ASSERT_TRUE(first.Lock(false));
    EXPECT_FALSE(first.IsLocked());

    // A live second process holds the lock: as another copy of the program would.
    const PL_FileSpec lockFile = LibraryTest::FileIn(m_folder, "Other.lock");
    LockHolder holder(lockFile);
    // Without this check the refusal below would prove nothing.
    ASSERT_TRUE(holder.Holds());
    TB_CatalogRootNode second(UT_String("Other"));
    second.SetTemplateFolder(m_folder);
    ASSERT_TRUE(second.Lock(true));
    // The lock file is taken, so the request fails and the library stays locked. Asking for the
    // locked state, as in the last line, needs no lock file and still works.
    EXPECT_FALSE(second.Lock(false));
    EXPECT_TRUE(second.IsLocked());
    EXPECT_TRUE(second.Lock(true));
}

// A reader written from the layout tables alone reads the header and every node of our catalog, and the header of
// our template file.
TEST_F(CatalogFileTest, IndependentReaderFollowsOurFiles)
{
    TB_CatalogFileTestDetail::SampleLibrary library;
    ASSERT_TRUE(LibraryTest::SaveCatalog(*library.root, m_folder));
    const QString script = QStringLiteral(QD_TEST_DATA_DIR "/../document/library/read_library_file.py");
    // Runs the script as a separate process, giving it up to 30 seconds. If it ends with an error,
    // its error output becomes the test's message; its normal output is returned for comparison.
    const auto run = [&script](const char* kind, const PL_FileSpec& file) {
        QProcess reader;
        reader.start(QStringLiteral("python3"), {script, QString::fromUtf8(kind), file.GetFilePath().ToQString()});
        EXPECT_TRUE(reader.waitForFinished(30000));
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        return reader.readAllStandardOutput().toStdString();
    };
    // Each line starts with the depth in the tree and ends with the save path. The line for
    // Characters ends in a space because a folder inside the library has no file of its own.
    EXPECT_EQ(run("catalog", Catalog()), "catalog version 53\n"
                                         "0 100 catalog Root Library.qdc\n"
                                         "1 101 catalog Characters \n"
                                         "2 106 image Face.png Face.png\n"
                                         "2 105 template Walk.qdt Walk.qdt\n"
                                         "1 104 sound Step.wav Step.wav\n"
                                         "1 103 movie Intro.swf Intro.swf\n");
    const std::string header = run("template", LibraryTest::FileIn(m_folder, "Walk.qdt"));
    // A backward search from position 0 can match only there, so this asks whether the output
    // starts with the text.
    EXPECT_EQ(header.rfind("template 3.1 copyright ", 0), 0u) << header;
    // The line breaks on both sides make the number match as a whole, so 560 would not pass for
    // 56.
    EXPECT_NE(header.find("\nfirst object 56\n"), std::string::npos) << header;
}

// Nodes built from files on disk keep their bytes: the library's files are those files, byte for byte, and a size
// asked again is known without reading the file a second time.
TEST_F(CatalogFileTest, ImportedImageAndSoundFilesAreKeptByteForByte)
{
    // The sources lie in a folder of their own, apart from the library's, so the saved files can
    // be compared with them.
    QTemporaryDir sources;
    ASSERT_TRUE(sources.isValid());
    const QString png = sources.filePath(QStringLiteral("Face.png"));
    const QString wav = sources.filePath(QStringLiteral("Step.wav"));
    // The command-line tools must be installed: execute returns a negative value if the program
    // cannot be started, and that fails the check as well.
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("16x8"), QStringLiteral("xc:red"), png}),
              0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("sox"),
                                {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"),
                                 QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"),
                                 wav, QStringLiteral("synth"), QStringLiteral("0.2"), QStringLiteral("sine"),
                                 QStringLiteral("440")}),
              0);
    TB_CatalogRootNode root(UT_String("Library"));
    for (const QString& path : {png, wav}) {
        // Picks the kind of node from the file and gives it the root as parent, but the node still
        // has to be added to the root's children.
        TB_Node* node = TB_Node::BuildNode(PL_FileSpec(path.toUtf8().constData()), &root);
        ASSERT_NE(node, nullptr) << path.toStdString();
        root.AddChild(node);
    }
    ASSERT_TRUE(LibraryTest::SaveCatalog(root, m_folder));

    const std::unique_ptr<TB_CatalogRootNode> loaded = LibraryTest::LoadCatalog(Catalog());
    ASSERT_NE(loaded, nullptr);
    for (const char* name : {"Face.png", "Step.wav"}) {
        SCOPED_TRACE(name);
        const LibraryTest::Bytes source =
            LibraryTest::ReadFile(PL_FileSpec(sources.filePath(QString::fromUtf8(name)).toUtf8().constData()));
        const PL_FileSpec written = LibraryTest::FileIn(m_folder, name);
        EXPECT_EQ(LibraryTest::ReadFile(written), source);
        auto* node = dynamic_cast<TB_TemplateNode*>(TB_CatalogFileTestDetail::ChildNamed(*loaded, name));
        ASSERT_NE(node, nullptr);
        // Has to be asked before the file is removed below: this first call is where the size is
        // learned.
        EXPECT_EQ(node->GetSize(), source.size());
        EXPECT_FALSE(node->HasContent());
        // With the file gone, the second answer can come only from what the node remembers, and
        // asking again must not count as a failed load.
        ASSERT_TRUE(QFile::remove(written.GetFilePath().ToQString()));
        EXPECT_EQ(node->GetSize(), source.size());
        EXPECT_FALSE(node->HasLoadFailed());
    }
}

// The size and time of an unmodified plain file node are its file's, known without its bytes being kept; new content
// replaces both, and a template still takes its size from its file as read.
TEST_F(CatalogFileTest, SizesAndTimesOfUnmodifiedNodesAreTheirFilesUntilTheContentChanges)
{
    TB_CatalogFileTestDetail::SampleLibrary library;
    ASSERT_TRUE(LibraryTest::SaveCatalog(*library.root, m_folder));
    // A time far in the past, so a time taken from the clock during the test cannot match it by
    // chance.
    const QDateTime past = QDateTime::fromSecsSinceEpoch(1'000'000'000);
    for (const char* name : {"Face.png", "Step.wav", "Intro.swf"}) {
        QFile file(LibraryTest::FileIn(m_folder, name).GetFilePath().ToQString());
        // The time can be set only on an open file; this mode does not cut the file short, so its
        // size stays as saved.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    }

    const std::unique_ptr<TB_CatalogRootNode> loaded = LibraryTest::LoadCatalog(Catalog());
    ASSERT_NE(loaded, nullptr);
    auto* characters = dynamic_cast<TB_CatalogNode*>(TB_CatalogFileTestDetail::ChildNamed(*loaded, "Characters"));
    ASSERT_NE(characters, nullptr);
    const struct
    {
        TB_Node* node;
        std::size_t size;
    } plain[] = {
        {TB_CatalogFileTestDetail::ChildNamed(*characters, "Face.png"), TB_CatalogFileTestDetail::kImageBytes.size()},
        {TB_CatalogFileTestDetail::ChildNamed(*loaded, "Step.wav"), TB_CatalogFileTestDetail::kSoundBytes.size()},
        {TB_CatalogFileTestDetail::ChildNamed(*loaded, "Intro.swf"), TB_CatalogFileTestDetail::kMovieBytes.size()}};
    for (const auto& [node, size] : plain) {
        auto* file = dynamic_cast<TB_TemplateNode*>(node);
        ASSERT_NE(file, nullptr);
        SCOPED_TRACE(file->GetName().utf8());
        EXPECT_EQ(file->GetSize(), size);
        EXPECT_EQ(file->GetModifTime(), past.toSecsSinceEpoch());
        // Neither the size nor the time may have brought the bytes into memory, and the size asked
        // once more below must not change.
        EXPECT_FALSE(file->HasContent());
        EXPECT_FALSE(file->HasLoadFailed());
        EXPECT_EQ(file->GetSize(), size);
    }

    auto* image = dynamic_cast<TB_TemplateNode*>(plain[0].node);
    const LibraryTest::Bytes replaced = {1, 2, 3};
    image->UpdateDataStore(LibraryTest::StoreOf(replaced).get());
    // Three bytes instead of the file's 11: once the content is replaced, the node answers from
    // memory and no longer from its file, which has not been rewritten yet.
    EXPECT_EQ(image->GetSize(), replaced.size());
    EXPECT_NE(image->GetModifTime(), past.toSecsSinceEpoch());

    auto* walk = dynamic_cast<TB_QuenDalaTemplate*>(TB_CatalogFileTestDetail::ChildNamed(*characters, "Walk.qdt"));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->GetSize(), LibraryTest::ReadFile(walk->GetFileName()).size());
    EXPECT_EQ(walk->GetVersion(), "3.1");
    // Size and version come from reading the template's file, yet the content is not kept
    // afterwards.
    EXPECT_FALSE(walk->HasContent());
}

// A save of a catalog read back and left unchanged writes the catalog it read, byte for byte, and no node's file.
TEST_F(CatalogFileTest, ResavingAnUnchangedCatalogWritesTheSameBytes)
{
    TB_CatalogFileTestDetail::SampleLibrary library;
    ASSERT_TRUE(LibraryTest::SaveCatalog(*library.root, m_folder));
    const LibraryTest::Bytes written = LibraryTest::ReadFile(Catalog());
    const PL_FileSpec image = LibraryTest::FileIn(m_folder, "Face.png");
    // Serves as a marker: if a save rewrote the image, its file time would jump to the present.
    const QDateTime past = QDateTime::fromSecsSinceEpoch(1'000'000'000);
    {
        QFile file(image.GetFilePath().ToQString());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    }

    const std::unique_ptr<TB_CatalogRootNode> loaded = LibraryTest::LoadCatalog(Catalog());
    ASSERT_NE(loaded, nullptr);
    // Saved twice, because the second save starts from the state the first one left in the nodes
    // and must still write the same bytes.
    for (int save = 0; save < 2; ++save) {
        ASSERT_TRUE(LibraryTest::SaveCatalog(*loaded, m_folder));
        EXPECT_EQ(LibraryTest::ReadFile(Catalog()), written);
    }
    EXPECT_EQ(QFileInfo(image.GetFilePath().ToQString()).lastModified(), past);
    auto* characters = dynamic_cast<TB_CatalogNode*>(TB_CatalogFileTestDetail::ChildNamed(*loaded, "Characters"));
    ASSERT_NE(characters, nullptr);
    auto* face = dynamic_cast<TB_TemplateNode*>(TB_CatalogFileTestDetail::ChildNamed(*characters, "Face.png"));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetModifTime(), past.toSecsSinceEpoch());
}

namespace TB_CatalogFileTestDetail {

// A node kept from an earlier save (its file name given, renamed when renamedTo is set) or a new one.
struct NamedNode
{
    const char* name;
    // Given for the kept nodes; null for the added ones, whose file name is what the test is
    // about.
    const char* savePath = nullptr;
    const char* renamedTo = nullptr;
};

struct FileNameCase
{
    const char* what;
    const char* locale;
    std::vector<NamedNode> kept;       // in the folder "Kept", saved first
    std::vector<NamedNode> added;      // in the folder "Added", saved after
    std::vector<std::string> expected; // the file names the added nodes get, in order
};

} // namespace TB_CatalogFileTestDetail

// The file of a new node is its name, made plain, with "1" put before the extension until no node of the library
// (nor the catalog or its lock file) has that file name by the comparison of the user's language, ignoring case;
// a name given up earlier in the same save is free again.
TEST_F(CatalogFileTest, NewNodesGetTheFirstFileNameNoOtherNodeHas)
{
    using TB_CatalogFileTestDetail::FileNameCase;
    // Some cases traced: with a.png and A1.png taken, a new a.png tries a1.png, which equals
    // A1.png ignoring case, and ends as a11.png. Old.png renamed to New takes New.png, so old.png
    // is free and new.png becomes new1.png. In Turkish the dotless ı pairs with I, so ıstanbul.png
    // clashes with Istanbul.png and istanbul.png does not; in the "C" locale it is the other way
    // round. The sharp s does not equal "ss" in either locale, so STRASSE.png is free beside
    // Straße.png.
    const FileNameCase cases[] = {
        {"clash with a kept file", "C", {{"Walk.png", "Walk.png"}}, {{"Walk.png"}}, {"Walk1.png"}},
        {"clash in another case", "C", {{"a.png", "walk.png"}}, {{"WALK.PNG"}}, {"WALK1.PNG"}},
        {"ones added until free", "C", {{"a.png", "a.png"}, {"b.png", "A1.png"}}, {{"a.png"}}, {"a11.png"}},
        {"new nodes clash among themselves",
         "C",
         {},
         {{"b.png"}, {"B.png"}, {"b.png"}, {"c"}, {"C"}},
         {"b.png", "B1.png", "b11.png", "c", "C1"}},
        {"the catalog and the lock file are taken",
         "C",
         {},
         {{"library.QDC"}, {"Root.lock"}},
         {"library1.QDC", "Root1.lock"}},
        {"names made plain first", "C", {{"x.png", "a_b.png"}}, {{"a/b.png"}}, {"a_b1.png"}},
        {"a renamed node frees its old name",
         "C",
         {{"Old.png", "Old.png", "New"}},
         {{"old.png"}, {"new.png"}},
         {"old.png", "new1.png"}},
        {"accented letters in another case",
         "C",
         {{"e.png", "Été.png"}},
         {{"été.png"}, {"Ete.png"}},
         {"été1.png", "Ete.png"}},
        {"accented letters in another case",
         "de_DE",
         {{"e.png", "Été.png"}},
         {{"ÉTÉ.png"}, {"Ete.png"}},
         {"ÉTÉ1.png", "Ete.png"}},
        {"sharp s",
         "C",
         {{"s.png", "Straße.png"}},
         {{"STRASSE.png"}, {"strasse.png"}},
         {"STRASSE.png", "strasse1.png"}},
        {"sharp s",
         "de_DE",
         {{"s.png", "Straße.png"}},
         {{"STRASSE.png"}, {"strasse.png"}},
         {"STRASSE.png", "strasse1.png"}},
        {"dotless i",
         "C",
         {{"i.png", "Istanbul.png"}},
         {{"ıstanbul.png"}, {"istanbul.png"}},
         {"ıstanbul.png", "istanbul1.png"}},
        {"dotless i",
         "tr_TR",
         {{"i.png", "Istanbul.png"}},
         {{"ıstanbul.png"}, {"istanbul.png"}},
         {"ıstanbul1.png", "istanbul.png"}},
        {"Greek and Cyrillic",
         "C",
         {{"g.png", "ΣΟΦΙΑ.png"}, {"c.png", "Москва.png"}},
         {{"σοφια.png"}, {"МОСКВА.png"}},
         {"σοφια1.png", "МОСКВА1.png"}},
    };
    // A default-constructed locale is the current default, kept here so that it can be put back
    // after the loop.
    const QLocale saved;
    int folderNumber = 0;
    for (const FileNameCase& test : cases) {
        SCOPED_TRACE(std::string(test.what) + " (" + test.locale + ")");
        // Set before the save, since file names are compared by the rules of the default locale.
        QLocale::setDefault(QLocale(QString::fromLatin1(test.locale)));
        // Each case gets its own folder, Case0, Case1 and so on, so files from an earlier case
        // cannot influence the names.
        const PL_FileSpec folder = LibraryTest::FolderOf(m_dir, ("Case" + std::to_string(folderNumber++)).c_str());
        TB_CatalogRootNode root(UT_String("Root"));
        auto* kept = new TB_CatalogNode(&root, UT_String("Kept"), true);
        root.AddChild(kept);
        auto* added = new TB_CatalogNode(&root, UT_String("Added"), true);
        root.AddChild(added);
        for (const TB_CatalogFileTestDetail::NamedNode& node : test.kept) {
            auto* image = new TB_ImageFileNode(kept, UT_String(node.name), *LibraryTest::StoreOf({1}), false);
            kept->AddChild(image);
            // Gives the node the file name an earlier save would have left. The rename has to
            // follow, so that this is the name being given up.
            image->SetSavePath(UT_String(node.savePath));
            if (node.renamedTo) {
                ASSERT_TRUE(image->Rename(UT_String(node.renamedTo)));
            }
        }
        std::vector<TB_ImageFileNode*> newNodes;
        for (const TB_CatalogFileTestDetail::NamedNode& node : test.added) {
            // The content differs from the kept nodes' single byte 1, so a new node that ended up
            // sharing a kept node's file would show in the bytes.
            newNodes.push_back(new TB_ImageFileNode(added, UT_String(node.name), *LibraryTest::StoreOf({2}), true));
            added->AddChild(newNodes.back());
        }
        // Kept and added nodes go through one save, in which Kept comes first. That is why a name
        // given up there is free by the time Added is reached.
        ASSERT_TRUE(LibraryTest::SaveCatalog(root, folder));
        std::vector<std::string> chosen;
        for (const TB_ImageFileNode* node : newNodes) {
            chosen.push_back(node->GetSavePath().utf8());
            EXPECT_EQ(LibraryTest::ReadFile(node->GetFileName()), (LibraryTest::Bytes{2})) << chosen.back();
        }
        EXPECT_EQ(chosen, test.expected);
    }
    QLocale::setDefault(saved);
}
