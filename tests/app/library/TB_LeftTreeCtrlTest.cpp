/*
 * Builds a library tree over a project and two global libraries and compares what the tree holds
 * with indented text. The fixture fills the project and the libraries first, then connects the
 * tree and builds its items, so a test starts from a complete tree. A test then changes the
 * document by command, notification or direct call, and reads the result from the items, the
 * captions, the icons or the calls recorded by the contents pane. The last test checks a whole
 * browser frame as it gains and loses the project.
 */
#include "LibraryFixture.h"

#include "app/library/TB_Frame.h"
#include "app/library/TB_LeftTreeCtrl.h"
#include "app/library/TB_PreviewCtrl.h"
#include "app/library/TB_RightPane.h"
#include "document/commands/DC_SceneCommands.h"
#include "document/library/TB_CatalogCommands.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_MediaObj.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

namespace TB_LeftTreeCtrlTestDetail {

// What the tree asks of the contents list, as text.
class RecordingPane : public TB_RightPane
{
public:
    void Update(const TB_ItemId& id) override { calls.push_back("update " + std::to_string(id.Get())); }
    void RefreshForAdd(const TB_ItemId&, TB_Node& node) override { calls.push_back("add " + node.GetName().utf8()); }
    void RefreshForRemove(const TB_ItemId&, const TB_ItemId&) override { calls.push_back("remove"); }
    void RefreshForRename(const TB_ItemId&, const TB_ItemId&) override { calls.push_back("rename"); }
    void ClearListCtrl() override { calls.push_back("clear"); }
    // Holds the calls of the whole test, set-up included, since nothing clears it; a check reads
    // the last entry.
    std::vector<std::string> calls;
};

// Appends one line per item, parent before children, indented two spaces for each step of depth:
// Hands, inside Characters inside Global A, has depth 2 and gets four spaces.
void DescribeItem(const QTreeWidgetItem* item, int depth, std::string& text)
{
    text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + item->text(0).toStdString();
    // The mark follows the indicator policy and not the child count, so Walk Loop still reads
    // "Walk Loop +" after its only listed level is gone.
    if (item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)
        text += " +";
    text += "\n";
    for (int i = 0; i < item->childCount(); ++i)
        DescribeItem(item->child(i), depth + 1, text);
}

} // namespace TB_LeftTreeCtrlTestDetail

// A project of two scenes ("Scene 1" holding the drawing level Ink and a peg, "Walk Cycle" holding Legs listed
// twice), a template Jump loaded into it, and two global libraries.
class LeftTreeTest : public LibraryProjectFixture
{
protected:
    // Order matters here: the document is complete before the tree is built, and the tree knows
    // its pane and project before CrtlSyncToRootNodes asks for the items.
    void SetUp() override
    {
        LibraryProjectFixture::SetUp();
        m_scene = m_project->GetDopeSheetAt(0);
        AddExposedLevel(*m_scene, "Ink", 2);
        // No expected text lists this peg: it is here to show that the tree leaves pegs out.
        AddLevel<AS_PegLevelObj>(*m_scene, "Peg");
        m_walk = AddScene("Walk Cycle");
        m_legs = AddExposedLevel(*m_walk, "Legs", 3);
        m_globalA = AddLibrary("Global A");
        m_characters = AddFolder(*m_globalA, "Characters");
        m_hands = AddFolder(*m_characters, "Hands");
        m_props = AddFolder(*m_globalA, "Props");
        m_jump = AddTemplate(*m_props, "Jump.qdt", 4);
        m_globalB = AddLibrary("Global B");
        m_media = m_project->GetMediaManager()->FindOrAddTemplate(*m_jump);
        // Clears the flags once the nodes are built and the template is loaded, so a flag found
        // set by a test was raised after this point.
        for (TB_Node* node : std::initializer_list<TB_Node*>{m_globalA, m_characters, m_hands, m_props, m_jump})
            node->SetModif(false);
        m_jumpVersion = m_jump->GetVersionId();

        m_preview = std::make_unique<TB_PreviewCtrl>(m_items, nullptr);
        m_tree = std::make_unique<TB_LeftTreeCtrl>(m_items, m_preview.get(), nullptr);
        m_tree->SetRightPane(&m_pane);
        m_preview->SetAnimationSet(m_project.get());
        m_tree->ConnectToAnimationSet(m_project.get());
        m_tree->CrtlSyncToRootNodes();
        m_tree->resize(300, 500);
        m_tree->show();
    }
    void TearDown() override
    {
        // The tree holds a pointer to the preview, so it goes first; both go before the base
        // fixture takes down its own part.
        m_tree.reset();
        m_preview.reset();
        LibraryProjectFixture::TearDown();
    }

    std::string Describe() const
    {
        std::string text;
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            TB_LeftTreeCtrlTestDetail::DescribeItem(m_tree->topLevelItem(i), 0, text);
        return text;
    }

    void Select(const TB_Node& node) { m_tree->setCurrentItem(m_tree->GetItemFromGuid(node.GetId())); }

    CDopeSheetObj* m_scene = nullptr;
    CDopeSheetObj* m_walk = nullptr;
    AS_DrawingLevelObj* m_legs = nullptr;
    TB_CatalogRootNode* m_globalA = nullptr;
    TB_CatalogNode* m_characters = nullptr;
    TB_CatalogNode* m_hands = nullptr;
    TB_CatalogNode* m_props = nullptr;
    TB_QuenDalaTemplate* m_jump = nullptr;
    TB_CatalogRootNode* m_globalB = nullptr;
    AS_MediaObj* m_media = nullptr;
    UT_Id m_jumpVersion = 0;
    // Shared by the preview and the tree, and declared before them so that it outlives both.
    TB_ItemCol m_items;
    TB_LeftTreeCtrlTestDetail::RecordingPane m_pane;
    std::unique_ptr<TB_PreviewCtrl> m_preview;
    std::unique_ptr<TB_LeftTreeCtrl> m_tree;
    UT_RecordingMessageHandler m_messages;
    // Declared after the handler it points to, so it is destroyed first; both exist before SetUp
    // runs.
    UT_MsgHandlerSetter m_messageSetter{&m_messages};
};

TEST_F(LeftTreeTest, ShowsTheProjectThenTheLibrariesWithScenesBeforeTemplateScenes)
{
    // Legs is listed twice in its scene and appears once here. Props has no mark although it holds
    // Jump.qdt, because templates are not shown as children of a folder.
    EXPECT_EQ(Describe(), "Project +\n"
                          "  " +
                              m_scene->GetName().utf8() +
                              " +\n"
                              "    Ink\n"
                              "    Drawing\n"
                              "  Walk Cycle +\n"
                              "    Legs\n"
                              "  Jump.qdt +\n"
                              "    Hero\n"
                              "Global A +\n"
                              "  Characters +\n"
                              "    Hands\n"
                              "  Props\n"
                              "Global B\n");
    EXPECT_EQ(m_tree->currentItem(), m_tree->topLevelItem(0));
}

TEST_F(LeftTreeTest, ExpandingATemplateSceneLeavesTheLibraryUnmodified)
{
    // The template's scene was filled while the tree was built: the template was loaded, never opened for editing.
    EXPECT_FALSE(m_globalA->IsSomethingModified());
    EXPECT_FALSE(m_jump->IsVersionModif());
    EXPECT_EQ(m_jump->GetVersionId(), m_jumpVersion);
    EXPECT_FALSE(m_media->IsEdited());
    QTreeWidgetItem* project = m_tree->topLevelItem(0);
    // Index 2 is Jump.qdt, after the two scenes of the project. Opening it and selecting its level
    // Hero must not mark the library either.
    project->child(2)->setExpanded(true);
    m_tree->setCurrentItem(project->child(2)->child(0));
    EXPECT_FALSE(m_globalA->IsSomethingModified());
}

TEST_F(LeftTreeTest, CaptionsFollowTheSelection)
{
    // The spy starts after the set-up, so it holds only captions caused by the selections below.
    QSignalSpy captions(m_tree.get(), &TB_LeftTreeCtrl::ChangeParentName);
    QTreeWidgetItem* project = m_tree->topLevelItem(0);
    m_tree->setCurrentItem(project->child(1)->child(0));
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.last().at(0).toString().toStdString(), "Library: Project : Walk Cycle : Legs");
    Select(*m_hands);
    EXPECT_EQ(captions.last().at(0).toString().toStdString(), "Library: Global A\\Characters\\Hands");
    EXPECT_EQ(m_pane.calls.back(), "update " + std::to_string(m_tree->GetSelectedItemId().Get()));
}

TEST_F(LeftTreeTest, FollowsScenesLevelsAndMedia)
{
    AS_DopeSheetNotifProxy& proxy = *m_project->GetDopeSheetNotifProxy();
    CDopeSheetObj* added = AddScene("Run");
    proxy.NotifyDopeSheet(nullptr, AS_DopeSheetUpdateData::kSceneAdded, *added);
    // Execute hands back a command that the unique_ptr deletes at once. No notification is sent by
    // hand here: the rename has to reach the tree by itself.
    std::unique_ptr<UT_Command>(DC_RenameScene(m_project.get(), m_walk->GetId(), UT_String("Walk Loop")).Execute());
    AS_DrawingLevelObj* feet = AddExposedLevel(*added, "Feet", 1);
    AddLevel<AS_PegLevelObj>(*added, "Body");
    {
        AS_DopeSheetUpdateData data(AS_DopeSheetUpdateData::kLevelsAdded, AS_DopeSheetUpdateData::kLevelCategory);
        data.m_dopeSheet = added;
        // Body was added right after Feet, so its id is taken to be the next one. One message thus
        // names a drawing level and a peg, and only Feet may appear in the tree.
        data.m_commonLevelIds = {feet->GetCommonLevelId(), AS_CommonLevelId(feet->GetLevelId() + 1)};
        proxy.UpdateAllObserver(nullptr, data);
    }
    {
        // Legs stays in the scene; only the announcement is sent. The tree must drop the item on
        // this message, not wait for the level to go.
        AS_DopeSheetUpdateData data(AS_DopeSheetUpdateData::kLevelsAboutToBeRemoved,
                                    AS_DopeSheetUpdateData::kLevelCategory);
        data.m_dopeSheet = m_walk;
        data.m_commonLevelIds = {m_legs->GetCommonLevelId()};
        proxy.UpdateAllObserver(nullptr, data);
    }
    AS_DopeSheetUpdateData gone(AS_DopeSheetUpdateData::kSceneAboutToBeDeleted, AS_DopeSheetUpdateData::kSceneCategory);
    gone.m_dopeSheet = m_scene;
    proxy.UpdateAllObserver(nullptr, gone);
    // A second template loaded into the project.
    TB_QuenDalaTemplate* crawl = AddTemplate(*m_props, "Crawl.qdt", 2);
    m_project->GetMediaManager()->FindOrAddTemplate(*crawl);
    // Run stands after Jump.qdt because later arrivals join at the end; a tree built afresh puts
    // scenes before template scenes.
    EXPECT_EQ(Describe(), "Project +\n"
                          "  Walk Loop +\n"
                          "  Jump.qdt +\n"
                          "    Hero\n"
                          "  Run +\n"
                          "    Feet\n"
                          "  Crawl.qdt +\n"
                          "    Hero\n"
                          "Global A +\n"
                          "  Characters +\n"
                          "    Hands\n"
                          "  Props\n"
                          "Global B\n");
}

TEST_F(LeftTreeTest, CatalogEditsAndLocksShowInTheTree)
{
    // A catalog with templates only shows no expand mark until a sub-catalog joins it.
    auto fresh = std::make_unique<TB_CatalogNode>(m_props, UT_String("Trees"), true);
    TB_NewNodeCommand add(fresh.get(), m_tree.get(), m_props->GetId(), UT_String(), AS_DopeSheetId());
    ASSERT_TRUE(m_project->GetUndoRedoManager()->ExecuteCommand(&add, UT_String("new")));
    // Hands is the only folder in Characters, so deleting it must also take the expand mark off
    // its parent.
    TB_DeleteNodeCommand remove(*m_hands, m_tree.get(), AS_DopeSheetId());
    ASSERT_TRUE(m_project->GetUndoRedoManager()->ExecuteCommand(&remove, UT_String("delete")));
    const std::string afterEdits = Describe();
    EXPECT_NE(afterEdits.find("  Props +\n    Trees\n"), std::string::npos) << afterEdits;
    EXPECT_NE(afterEdits.find("  Characters\n"), std::string::npos) << afterEdits;
    ASSERT_TRUE(m_project->GetUndoRedoManager()->Undo());
    ASSERT_TRUE(m_project->GetUndoRedoManager()->Undo());
    EXPECT_EQ(Describe().find("Trees"), std::string::npos);
    EXPECT_NE(Describe().find("  Characters +\n    Hands\n"), std::string::npos);

    // Locked and unlocked globals have icons of their own; the selected item shows the open one.
    TB_LeftTreeCtrlItem* b = m_tree->GetItemFromGuid(m_globalB->GetId());
    // Icons are compared as images of one size, since QImage compares by content. The item is not
    // selected yet, so this is the plain icon.
    const QImage unlocked = m_tree->GetItemPixmap(b).pixmap(16, 16).toImage();
    m_globalB->Lock(true);
    const QImage locked = m_tree->GetItemPixmap(b).pixmap(16, 16).toImage();
    m_tree->setCurrentItem(b);
    const QImage lockedSelected = m_tree->GetItemPixmap(b).pixmap(16, 16).toImage();
    // Without this check a missing unlocked icon would pass as different from the locked one.
    EXPECT_FALSE(unlocked.isNull());
    EXPECT_NE(unlocked, locked);
    EXPECT_NE(locked, lockedSelected);
    EXPECT_FALSE(m_tree->IsItemRenameEnabled(b));
    EXPECT_TRUE(m_tree->IsItemRenameEnabled(m_tree->GetItemFromGuid(m_characters->GetId())));
}

TEST_F(LeftTreeTest, BrowserWindowBuildsNoItemsWithoutAProjectAndAllOfThemWithOne)
{
    TB_Frame browser(nullptr);
    EXPECT_EQ(browser.GetTree()->topLevelItemCount(), 0);
    browser.ConnectToAnimationSet(m_project.get());
    // One item for the project and one for each of the two libraries.
    EXPECT_EQ(browser.GetTree()->topLevelItemCount(), 3);
    EXPECT_EQ(browser.GetTree()->currentItem(), browser.GetTree()->topLevelItem(0));
    const std::size_t items = browser.GetItems().Size();
    browser.ConnectToAnimationSet(nullptr);
    EXPECT_EQ(browser.GetTree()->topLevelItemCount(), 0);
    EXPECT_EQ(browser.GetItems().Size(), 0u);
    browser.ConnectToAnimationSet(m_project.get());
    // The same count as the first time shows that disconnecting left nothing behind and
    // reconnecting doubled nothing.
    EXPECT_EQ(browser.GetItems().Size(), items);
    EXPECT_EQ(browser.objectName().toStdString(), "Library");
}
