/*
 * Runs the library's undoable commands through the project's undo manager on a small tree and
 * checks the tree, the notices sent to the views and the files a save leaves. Describe turns the
 * tree, ids included, into text, so the states before a command, after it and after an undo
 * compare as strings. RecordingViews gathers notices until Take empties it, so a test takes them
 * between steps to tell which step sent which. Undoing a delete builds new node objects under the
 * old ids; after that, nodes are looked up by id, not through the fixture's pointers.
 */
#include "LibraryTestSupport.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/library/TB_CatalogCommands.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_CatalogViews.h"
#include "document/library/TB_ImageFileNode.h"
#include "document/library/TB_QuenDalaTemplate.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace TB_CatalogCommandsTestDetail {

// Writes down every notice the commands send, as "kind path [path]".
class RecordingViews : public TB_CatalogViews
{
public:
    void NodeAdded(TB_CatalogNode& parent, TB_Node& node) override
    {
        notices.push_back("added " + parent.GetFullDisplayName().utf8() + " " + node.GetName().utf8());
    }
    // The path and the name are copied into text during the call, because the node may be gone by
    // the time a test reads the notice.
    void NodeAboutToGo(TB_CatalogNode& parent, TB_Node& node) override
    {
        notices.push_back("gone " + parent.GetFullDisplayName().utf8() + " " + node.GetName().utf8());
    }
    // A node without a parent gets "-" in the place of the path, so the notice still has three
    // parts.
    void NodeRenamed(TB_CatalogNode* parent, TB_Node& node) override
    {
        notices.push_back("renamed " + (parent ? parent->GetFullDisplayName().utf8() : std::string("-")) + " " +
                          node.GetName().utf8());
    }
    void NodeMoved(TB_CatalogNode& from, TB_CatalogNode& to, TB_Node& node) override
    {
        notices.push_back("moved " + from.GetFullDisplayName().utf8() + " " + to.GetFullDisplayName().utf8() + " " +
                          node.GetName().utf8());
    }
    // Repaints are only counted and stay out of the notices, so the expected lists need not say
    // how often a command repaints.
    void UpdateUI() override { ++repaints; }

    // The swap leaves the member empty, so the next call returns only what was sent since this
    // one.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(notices);
        return taken;
    }

    std::vector<std::string> notices;
    int repaints = 0;
};

// The tree as text: display path and id of every node, depth first.
void DescribeInto(const TB_Node& node, std::string& text)
{
    // The id is part of the text so that a node rebuilt with the same name but another id makes
    // two descriptions differ. Children are visited in list order, so a change of order shows as
    // well.
    text += node.GetFullDisplayName().utf8() + "#" + node.GetId().AsString().utf8() + "\n";
    if (const auto* folder = dynamic_cast<const TB_CatalogNode*>(&node)) {
        for (auto it = folder->Begin(); it != folder->End(); ++it)
            DescribeInto(**it, text);
    }
}

std::string Describe(const TB_Node& node)
{
    std::string text;
    DescribeInto(node, text);
    return text;
}

// A folder whose record cannot be written: its snapshot fails.
class UnstorableFolder : public TB_CatalogNode
{
public:
    UnstorableFolder(TB_CatalogNode* parent, const char* name) : TB_CatalogNode(parent, UT_String(name), true) {}
    // Throws in the middle of a snapshot. The test that uses it expects the delete command to turn
    // this into a refusal, not to let the exception out.
    void Store(CPersistentStore&) const override { throw std::runtime_error("unstorable"); }
};

} // namespace TB_CatalogCommandsTestDetail

using TB_CatalogCommandsTestDetail::Describe;
using TB_CatalogCommandsTestDetail::RecordingViews;

// Library/Characters (Face.png, Walk.qdt, Hands/), Library/Props, registered with the project's media manager.
class CatalogCommandTest : public CatalogFileTest
{
protected:
    // The base goes first because m_project is used here. Only the root is inserted into the media
    // manager by hand; the tests later find the other nodes there by their ids too.
    void SetUp() override
    {
        CatalogFileTest::SetUp();
        m_root = std::make_unique<TB_CatalogRootNode>(UT_String("Library"));
        m_project->GetMediaManager()->InsertTemplateNode(m_root.get());
        m_characters = new TB_CatalogNode(m_root.get(), UT_String("Characters"), true);
        m_root->AddChild(m_characters);
        m_face = new TB_ImageFileNode(m_characters, UT_String("Face.png"), *LibraryTest::StoreOf({1, 2, 3}), true);
        m_characters->AddChild(m_face);
        m_walk = new TB_QuenDalaTemplate(m_characters, UT_String("Walk.qdt"), *LibraryTest::LevelDrag());
        m_characters->AddChild(m_walk);
        m_hands = new TB_CatalogNode(m_characters, UT_String("Hands"), true);
        m_characters->AddChild(m_hands);
        m_props = new TB_CatalogNode(m_root.get(), UT_String("Props"), true);
        m_root->AddChild(m_props);
    }
    void TearDown() override
    {
        // The tree is destroyed first, while what the base set up is still there.
        m_root.reset();
        CatalogFileTest::TearDown();
    }

    // The node registered now under the id of a node of the set-up: an undo rebuilds nodes under their old ids.
    TB_Node& Node(const UT_Id& id) const
    {
        auto* node = dynamic_cast<TB_Node*>(m_project->GetMediaManager()->FindTemplateNode(id));
        EXPECT_NE(node, nullptr);
        return *node;
    }

    UT_UndoRedoManager& History() { return *m_project->GetUndoRedoManager(); }
    // The commands built here take the id of the scene that is current when they are made.
    AS_DopeSheetId Scene() const { return m_project->GetCurrentDopeSheet()->GetId(); }

    // Owns the whole tree. The raw pointers below are borrowed from it and are of no use once
    // their node has been deleted, even if an undo brings the node back.
    std::unique_ptr<TB_CatalogRootNode> m_root;
    TB_CatalogNode* m_characters = nullptr;
    TB_ImageFileNode* m_face = nullptr;
    TB_QuenDalaTemplate* m_walk = nullptr;
    TB_CatalogNode* m_hands = nullptr;
    TB_CatalogNode* m_props = nullptr;
    RecordingViews m_views;
};

// Takes each command through do, undo, redo and undo again, comparing notices and tree text at
// each stage. Redo has to send the same notices as the first run.
TEST_F(CatalogCommandTest, EachCommandDoesUndoesAndRedoesWithItsNotices)
{
    struct Case
    {
        const char* name;
        // Called inside the loop, just before the command runs, so the nodes are looked up in the
        // tree as the earlier cases left it. After "delete catalog" has been undone, Walk.qdt is a
        // new object that only its id still finds.
        std::function<std::unique_ptr<UT_Command>()> make;
        std::vector<std::string> doNotices;
        std::vector<std::string> undoNotices;
    };
    // Ids stay; the objects are rebuilt by undo.
    const UT_Id characters = m_characters->GetId();
    const UT_Id walk = m_walk->GetId();
    const UT_Id face = m_face->GetId();
    const UT_Id hands = m_hands->GetId();
    const UT_Id props = m_props->GetId();
    // Has Props as its parent but is not among its children. The command is given the name
    // "Rocks", and that name, not "Trees", appears in the notices. freshOwner frees the node at
    // the end of the test, so the command must not take it over.
    auto* fresh = new TB_CatalogNode(m_props, UT_String("Trees"), true);
    std::unique_ptr<TB_Node> freshOwner(fresh);
    // The notices show the state a step leads to: a rename reports the new name when done and the
    // old one when undone, and a move swaps its two folders on undo.
    const Case cases[] = {
        {"new catalog",
         [&] { return std::make_unique<TB_NewNodeCommand>(fresh, &m_views, props, UT_String("Rocks"), Scene()); },
         {"added Library/Props Rocks"},
         {"gone Library/Props Rocks"}},
        {"delete catalog",
         [&] { return std::make_unique<TB_DeleteNodeCommand>(Node(characters), &m_views, Scene()); },
         {"gone Library Characters"},
         {"added Library Characters"}},
        {"delete template",
         [&] { return std::make_unique<TB_DeleteNodeCommand>(Node(walk), &m_views, Scene()); },
         {"gone Library/Characters Walk.qdt"},
         {"added Library/Characters Walk.qdt"}},
        {"rename",
         [&] { return std::make_unique<TB_RenameNodeCommand>(hands, UT_String("Arms"), &m_views, Scene()); },
         {"renamed Library/Characters Arms"},
         {"renamed Library/Characters Hands"}},
        {"move",
         [&] { return std::make_unique<TB_MoveNodeCommand>(Node(face), props, &m_views, Scene()); },
         {"moved Library/Characters Library/Props Face.png"},
         {"moved Library/Props Library/Characters Face.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Describe(*m_root);
        const std::unique_ptr<UT_Command> command = c.make();
        ASSERT_TRUE(History().ExecuteCommand(command.get(), UT_String(c.name)));
        const std::string after = Describe(*m_root);
        EXPECT_NE(after, before);
        EXPECT_EQ(m_views.Take(), c.doNotices);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(m_views.Take(), c.undoNotices);
        // Kept apart from "before" because an undone delete changes the order: the root's children
        // go from Characters, Props to Props, Characters. The second undo is therefore compared
        // with the first one.
        const std::string undone = Describe(*m_root);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(m_views.Take(), c.doNotices);
        EXPECT_EQ(Describe(*m_root), after);
        ASSERT_TRUE(History().Undo());
        // Drops the notices of the second undo, which would otherwise turn up in the next case's
        // list.
        m_views.Take();
        EXPECT_EQ(Describe(*m_root), undone);
        // A deleted or moved node comes back as the last child; everything else is as it was.
        if (std::string(c.name) == "new catalog" || std::string(c.name) == "rename") {
            EXPECT_EQ(undone, before);
        }
        // Nothing is saved in this test, so the library still counts as modified even where an
        // undo has brought its text back.
        EXPECT_TRUE(m_root->IsSomethingModified());
        // With an empty history the next case's Undo can reach only its own command.
        History().ClearAll();
    }
    EXPECT_GT(m_views.repaints, 0);
}

TEST_F(CatalogCommandTest, DeletedCatalogComesBackWithItsSubtreeAndIdsAsLastChild)
{
    // Taken from the folder itself but with full paths, so equality later proves names, ids, child
    // order and place in the tree together.
    const std::string characters = Describe(*m_characters);
    const UT_Id walkId = m_walk->GetId();
    TB_DeleteNodeCommand command(*m_characters, &m_views, Scene());
    ASSERT_TRUE(History().ExecuteCommand(&command, UT_String("delete")));
    // The template lies inside the deleted folder, so this shows that the whole subtree leaves the
    // media manager, not just the folder the command was given.
    EXPECT_EQ(m_project->GetMediaManager()->FindTemplateNode(walkId), nullptr);
    ASSERT_TRUE(History().Undo());
    ASSERT_EQ(m_root->CountChildren(), 2u);
    const TB_Node* last = *(m_root->End() - 1);
    EXPECT_EQ(Describe(*last), characters);
    EXPECT_EQ(last->GetParent(), m_root.get());
    // Every node of the subtree is registered again, under its old id.
    auto* walk = dynamic_cast<TB_QuenDalaTemplate*>(m_project->GetMediaManager()->FindTemplateNode(walkId));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->GetParent()->GetParent(), m_root.get());
    // The library was never saved, so there is no file to read the template from: its content has
    // to come back with the undo.
    EXPECT_TRUE(walk->HasContent());
}

// A deleted node's file is removed by the next save. An undo in between has to call that removal
// off, or the save would delete a file the restored node still names.
TEST_F(CatalogCommandTest, SaveAfterUndoneDeleteKeepsTheFileTheNodeNames)
{
    // The first save gives the node its save path and writes the file that the later steps watch.
    ASSERT_TRUE(LibraryTest::SaveCatalog(*m_root, m_folder));
    const UT_String savePath = m_walk->GetSavePath();
    const UT_Id walkId = m_walk->GetId();
    ASSERT_FALSE(savePath.empty());
    const PL_FileSpec file = LibraryTest::FileIn(m_folder, savePath.utf8().c_str());
    const LibraryTest::Bytes bytes = LibraryTest::ReadFile(file);
    TB_DeleteNodeCommand command(*m_walk, &m_views, Scene());
    ASSERT_TRUE(History().ExecuteCommand(&command, UT_String("delete")));
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(LibraryTest::SaveCatalog(*m_root, m_folder));
    EXPECT_EQ(LibraryTest::ReadFile(file), bytes);
    // Deleted again and saved, the file goes.
    auto* walk = m_project->GetMediaManager()->FindTemplateNode(walkId);
    TB_DeleteNodeCommand again(*dynamic_cast<TB_Node*>(walk), &m_views, Scene());
    ASSERT_TRUE(History().ExecuteCommand(&again, UT_String("delete")));
    ASSERT_TRUE(LibraryTest::SaveCatalog(*m_root, m_folder));
    EXPECT_TRUE(LibraryTest::ReadFile(file).empty());
}

TEST_F(CatalogCommandTest, CommandsThatWouldChangeNothingAreRefusedAndKeepTheHistory)
{
    // Succeeds and leaves one entry labelled "rename", against which the refused commands below
    // are measured.
    TB_RenameNodeCommand first(m_hands->GetId(), UT_String("Arms"), &m_views, Scene());
    ASSERT_TRUE(History().ExecuteCommand(&first, UT_String("rename")));
    m_views.Take();
    const std::string before = Describe(*m_root);

    const UT_Id handsId = m_hands->GetId();
    // The folder is called "Arms" by now, so this name differs only in case.
    TB_RenameNodeCommand caseOnly(handsId, UT_String("ARMS"), &m_views, Scene());
    // Hands lies inside Characters; the move would make the folder its own descendant.
    TB_MoveNodeCommand intoItself(*m_characters, m_hands->GetId(), &m_views, Scene());
    TB_MoveNodeCommand toSameFolder(*m_walk, m_characters->GetId(), &m_views, Scene());
    // No node has the id 999. This constructor accepts that, and the refusal comes on execution.
    TB_NewNodeCommand intoGone(m_props, &m_views, UT_Id(999), UT_String(), Scene());
    auto* unstorable = new TB_CatalogCommandsTestDetail::UnstorableFolder(m_props, "Broken");
    m_props->AddChild(unstorable);
    TB_DeleteNodeCommand failingSnapshot(*unstorable, &m_views, Scene());
    // Built while the image still exists. The image is then deleted behind the command's back, so
    // the command must notice at execution that its node is gone.
    TB_DeleteNodeCommand gone(*m_face, &m_views, Scene());
    m_characters->DeleteChild(m_face);
    TB_RenameNodeCommand renameGone(UT_Id(12345), UT_String("X"), &m_views, Scene());
    // Taken after Broken was added and the image deleted, both without a command. The tree must
    // keep this text through all seven refusals.
    const std::string withBroken = Describe(*m_root);
    for (UT_Command* command : std::initializer_list<UT_Command*>{&caseOnly, &intoItself, &toSameFolder,
                                                                  &failingSnapshot, &gone, &renameGone, &intoGone}) {
        EXPECT_FALSE(History().ExecuteCommand(command, UT_String("refused")));
        EXPECT_EQ(History().GetUndoCount(), 1u);
        EXPECT_EQ(History().GetUndoLabel().utf8(), "rename");
        EXPECT_EQ(Describe(*m_root), withBroken);
    }
    // Also covers the direct AddChild and DeleteChild above, which send no notices to the views.
    EXPECT_TRUE(m_views.Take().empty());
    EXPECT_NE(before, withBroken);
}

TEST_F(CatalogCommandTest, NewNodeFromADragIsMadeByTheDestination)
{
    const auto drag = LibraryTest::LevelDrag();
    // No node is handed in here: the folder makes one from the drag, and the check below expects a
    // template for this drag.
    TB_NewNodeCommand command(*drag, &m_views, m_props->GetId(), UT_String("Jump"), Scene(), nullptr);
    EXPECT_GT(command.GetSize(), 12u);
    ASSERT_TRUE(History().ExecuteCommand(&command, UT_String("add")));
    ASSERT_EQ(m_props->CountChildren(), 1u);
    EXPECT_NE(dynamic_cast<TB_QuenDalaTemplate*>(*m_props->Begin()), nullptr);
    EXPECT_EQ(m_views.Take().size(), 1u);
    // In this form an unknown destination already fails in the constructor, unlike the form that
    // takes a finished node.
    EXPECT_THROW(TB_NewNodeCommand(*drag, &m_views, UT_Id(777), UT_String("Jump"), Scene(), nullptr),
                 std::runtime_error);
}

TEST_F(CatalogCommandTest, UpdateReplacesContentAndVersionAndUndoBringsThemBack)
{
    const std::unique_ptr<DD_DragDataStore> oldContent(m_walk->GetDataStore());
    const UT_Id oldVersion = m_walk->GetVersionId();
    const UT_Id newVersion = UT_Id::FromValue(0x0102030405060708LL);
    // Set beforehand so that the command, which is given false for this node, has something to
    // change and the undo something to bring back.
    m_face->SetVersionModif(true);
    TB_UpdateNodeCommand command(m_walk->GetId(), LibraryTest::StoreOf({9, 8, 7}), newVersion, m_face->GetId(), false,
                                 &m_views, Scene());
    // The size is that of the new content, three bytes here; without content it is 0, as further
    // down.
    EXPECT_EQ(command.GetSize(), 3u);
    ASSERT_TRUE(History().ExecuteCommand(&command, UT_String("update")));
    const std::unique_ptr<DD_DragDataStore> updated(m_walk->GetDataStore());
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(updated->GetStoreSize(), 3u);
    EXPECT_EQ(m_walk->GetVersionId(), newVersion);
    EXPECT_FALSE(m_face->IsVersionModif());
    // An update changes the node in place, so m_walk stays valid through the undo, unlike after a
    // delete.
    ASSERT_TRUE(History().Undo());
    const std::unique_ptr<DD_DragDataStore> restored(m_walk->GetDataStore());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetStoreSize(), oldContent->GetStoreSize());
    EXPECT_EQ(m_walk->GetVersionId(), oldVersion);
    EXPECT_TRUE(m_face->IsVersionModif());
    // An update without content changes only the other template's flag.
    TB_UpdateNodeCommand flagOnly(m_walk->GetId(), nullptr, newVersion, m_face->GetId(), false, &m_views, Scene());
    EXPECT_EQ(flagOnly.GetSize(), 0u);
    ASSERT_TRUE(History().ExecuteCommand(&flagOnly, UT_String("flag")));
    EXPECT_EQ(m_walk->GetVersionId(), oldVersion);
    EXPECT_FALSE(m_face->IsVersionModif());
}

TEST_F(CatalogCommandTest, AMoveToAnotherLibraryDeletesTheOldFileOnlyWhenTheOldLibraryCommits)
{
    const PL_FileSpec otherFolder = LibraryTest::FolderOf(m_dir, "Other");
    auto other = std::make_unique<TB_CatalogRootNode>(UT_String("Other"));
    // Registered because the move names its destination by id.
    m_project->GetMediaManager()->InsertTemplateNode(other.get());
    ASSERT_TRUE(LibraryTest::SaveCatalog(*m_root, m_folder));
    ASSERT_TRUE(LibraryTest::SaveCatalog(*other, otherFolder));
    const PL_FileSpec oldFile = LibraryTest::FileIn(m_folder, m_walk->GetSavePath().utf8().c_str());
    const LibraryTest::Bytes bytes = LibraryTest::ReadFile(oldFile);
    ASSERT_FALSE(bytes.empty());

    TB_MoveNodeCommand move(*m_walk, other->GetId(), &m_views, Scene());
    ASSERT_TRUE(History().ExecuteCommand(&move, UT_String("move")));
    // Doing the move hangs the same object under the other root, so m_walk is still good, but the
    // other library owns it now.
    ASSERT_EQ(m_walk->GetParent(), other.get());
    // The new library commits first: the template is written there, and the old copy stays until its own commit.
    ASSERT_TRUE(LibraryTest::SaveCatalog(*other, otherFolder));
    EXPECT_EQ(LibraryTest::ReadFile(LibraryTest::FileIn(otherFolder, m_walk->GetSavePath().utf8().c_str())), bytes);
    // Until the old library is saved, its catalog on disk still lists this template, so removing
    // the file earlier would leave that catalog naming a missing file.
    EXPECT_EQ(LibraryTest::ReadFile(oldFile), bytes);
    ASSERT_TRUE(LibraryTest::SaveCatalog(*m_root, m_folder));
    EXPECT_TRUE(LibraryTest::ReadFile(oldFile).empty());
    // Taken out of the manager before the local root is destroyed at the end of the test.
    m_project->GetMediaManager()->RemoveTemplateNode(other->GetId());
}
