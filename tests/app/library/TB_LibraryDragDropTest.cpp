/*
 * Checks what the library tree and the contents list accept, and what a drop or a paste then does
 * to the project and its undo stack. No system drag runs: the scripted tree and list create a drag
 * source that calls a test's script, the script plays the target with the payload it is given, and
 * its return value counts as the action taken. The selection made before dragObject decides the
 * payload. Other tests skip the drag and hand a payload straight to DropObject or DragOver, or go
 * through copy and paste.
 */
#include "ContentsListFixture.h"

#include "document/commands/DD_DrawingDragAdapter.h"
#include "document/dragdrop/DD_DragMessage.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/dragdrop/DD_DragSource.h"
#include "uikit/dragdrop/DD_NativeDragSource.h"

#include <QApplication>
#include <QClipboard>

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace TB_LibraryDragDropTestDetail {

using Script = std::function<DD_DropMode(const DD_DropMode& offered, const DD_DragObject& payload)>;

std::string DragDropText(const char* key)
{
    return UT_LoadString(UT_String(key), "TB_Strings").utf8();
}

// Stands in for the window system: the drag runs the test's script, which plays the targets, and answers what it
// returns as the action taken.
class ScriptedDragSource : public DD_NativeDragSource
{
public:
    // Keeps a reference to the widget's script, not a copy, so a script assigned after the widget
    // was created is the one that runs. The source must not outlive the widget.
    ScriptedDragSource(DD_DragSource& owner, Script& script) : DD_NativeDragSource(owner), m_script(script) {}
    DD_DropMode DoDragAndDrop(const DD_DropMode& permitted, const DD_DragObject& payload) override
    {
        return m_script(permitted, payload);
    }

private:
    Script& m_script;
};

class ScriptedTree : public TB_LeftTreeCtrl
{
public:
    using TB_LeftTreeCtrl::TB_LeftTreeCtrl;
    // Must be set before a drag starts, since calling an empty std::function throws
    // std::bad_function_call. It stays set after the drag, so a script that captured locals by
    // reference must be replaced before the next one.
    Script script;

protected:
    // The one point where this tree differs from its base: only the native source is replaced, so
    // selecting, building the payload and handling the result run the normal code.
    DD_NativeDragSource* CreateNativeDragSource(DD_DragSource& source) override
    {
        return new ScriptedDragSource(source, script);
    }
};

class ScriptedList : public TB_RightListCtrl
{
public:
    using TB_RightListCtrl::TB_RightListCtrl;
    Script script;

protected:
    DD_NativeDragSource* CreateNativeDragSource(DD_DragSource& source) override
    {
        return new ScriptedDragSource(source, script);
    }
};

// Tests the flags in the order move, copy, link, so a mode with several set is named by the first:
// copy and move together read "move". DD_DropMode takes its flags as copy, move, link, so
// DD_DropMode(true, false, false) reads "copy".
const char* ModeText(const DD_DropMode& mode)
{
    if (mode.m_move)
        return "move";
    if (mode.m_copy)
        return "copy";
    if (mode.m_link)
        return "link";
    return "none";
}

// What a level holds, as text: per frame the exposed drawing's name and the bytes of its stored content.
std::vector<std::string> LevelRecords(const AS_DrawingLevelObj& level)
{
    std::vector<std::string> records;
    // LastFrame is included, so a level whose last frame is 1 gives two records. A frame without a
    // drawing gives "-", which keeps record positions equal to frame numbers.
    for (int frame = 0; frame <= level.LastFrame(); ++frame) {
        const AS_DopeSheetDrawingObj* drawing = level.GetDrawing(static_cast<unsigned>(frame));
        std::string record = drawing ? drawing->GetName().utf8() : std::string("-");
        if (drawing && drawing->GetDrawingObj()) {
            DB_MemFile file;
            {
                // The block ends the store before the file is read, so that nothing it still holds
                // is missing from the length or the bytes.
                CPersistentStore store(file, false);
                store.StoreObject(drawing->GetDrawingObj());
            }
            record += " " + std::to_string(file.GetLength()) + ":" +
                      std::string(reinterpret_cast<const char*>(file.GetBuffer()), file.GetLength());
        }
        records.push_back(record);
    }
    return records;
}

} // namespace TB_LibraryDragDropTestDetail

using TB_LibraryDragDropTestDetail::DragDropText;
using TB_LibraryDragDropTestDetail::ModeText;

// A browser whose tree and list run their drags through the test's scripts, beside a second library Locked whose
// root is locked and holds the folder Shelf.
class LibraryDragDrop : public ContentsListFixture
{
protected:
    void SetUp() override
    {
        ContentsListFixture::SetUp();
        // The folder goes in while the library is still open; the lock set on the root then covers
        // Shelf as well.
        m_locked = AddLibrary("Locked");
        m_shelf = AddFolder(*m_locked, "Shelf");
        m_locked->Lock(true);
        m_preview = std::make_unique<TB_PreviewCtrl>(m_items, nullptr);
        m_tree = std::make_unique<TB_LibraryDragDropTestDetail::ScriptedTree>(m_items, m_preview.get(), nullptr);
        m_list = std::make_unique<TB_LibraryDragDropTestDetail::ScriptedList>(m_items, *m_preview, nullptr);
        // Tree and list point to each other, so both must exist before either is told of the
        // other.
        m_tree->SetRightPane(m_list.get());
        m_list->SetLeftPane(m_tree.get());
        m_list->ConnectToAnimationSet(m_project.get());
        m_tree->ConnectToAnimationSet(m_project.get());
        m_preview->SetAnimationSet(m_project.get());
        m_tree->CrtlSyncToRootNodes();
        // MessageAt needs the position of items on screen, and Qt gives an empty rectangle for one
        // inside a collapsed parent. The tall window serves the same end.
        m_tree->expandAll();
        m_tree->resize(300, 900);
        m_tree->show();
        m_list->resize(400, 400);
        m_list->show();
    }
    void TearDown() override
    {
        // The tree lets go of the list before the list is destroyed. The preview goes last because
        // both widgets use it.
        m_tree->SetRightPane(nullptr);
        m_list.reset();
        m_tree.reset();
        m_preview.reset();
        ContentsListFixture::TearDown();
    }

    TB_LeftTreeCtrlItem* ItemOf(const TB_Node& node) const { return m_tree->GetItemFromGuid(node.GetId()); }
    // Finds the item of a level in the fixture's scene; a null level finds the item of the scene
    // itself, whose entry matches a default level id.
    TB_LeftTreeCtrlItem* LevelItem(const AS_DopeSheetLevelObj* level) const
    {
        const TB_ItemId id = m_items.FindIf([&](const TB_ItemEntry& entry) {
            return !entry.second.HasNodeId() &&
                   TB_EqualLevelId(m_scene->GetId(), level ? level->GetCommonLevelId() : AS_CommonLevelId())(entry);
        });
        return m_items.At(id).GetTreeItem();
    }
    DD_DragMessage MessageAt(QTreeWidgetItem* item, bool copyKey, bool linkKey = false) const
    {
        const QPoint centre = m_tree->visualItemRect(item).center();
        return DD_DragMessage(copyKey, false, linkKey, centre.x(), centre.y());
    }
    // What the tree answers over the item, for the payload of a drag from the selected tree item.
    std::string OverFromTree(QTreeWidgetItem* source, QTreeWidgetItem* target, bool copyKey)
    {
        m_tree->setCurrentItem(source);
        // "no drag" survives only if the tree did not start a drag, since the script overwrites
        // it. This tells a refused source from a refused target, which reads "none".
        std::string answer = "no drag";
        m_tree->script = [&](const DD_DropMode&, const DD_DragObject& payload) {
            answer = ModeText(m_tree->DragOver(MessageAt(target, copyKey), *payload.GetDragObjectDescriptor()));
            return DD_DropMode(false, false, false);
        };
        m_tree->dragObject();
        return answer;
    }
    std::unique_ptr<DD_DragObject> LevelPayload() const
    {
        return std::make_unique<DD_DrawingDragAdapter>(m_scene, m_ink);
    }
    UT_UndoRedoManager& Undo() const { return *m_project->GetUndoRedoManager(); }
    std::size_t DrawingCount() const
    {
        return static_cast<std::size_t>(std::distance(m_ink->BeginDrawing(), m_ink->EndDrawing()));
    }

    TB_CatalogRootNode* m_locked = nullptr;
    TB_CatalogNode* m_shelf = nullptr;
    TB_ItemCol m_items;
    std::unique_ptr<TB_PreviewCtrl> m_preview;
    std::unique_ptr<TB_LibraryDragDropTestDetail::ScriptedTree> m_tree;
    std::unique_ptr<TB_LibraryDragDropTestDetail::ScriptedList> m_list;
};

TEST_F(LibraryDragDrop, TheTreeAnswersByTargetSourceAndKeys)
{
    TB_LeftTreeCtrlItem* props = ItemOf(*m_props);
    TB_LeftTreeCtrlItem* boxes = ItemOf(*m_boxes);
    TB_LeftTreeCtrlItem* root = ItemOf(*m_library);
    TB_LeftTreeCtrlItem* shelf = ItemOf(*m_shelf);
    TB_LeftTreeCtrlItem* ink = LevelItem(m_ink);
    TB_LeftTreeCtrlItem* scene = LevelItem(nullptr);
    ASSERT_TRUE(props && boxes && root && shelf && ink && scene);
    struct Case
    {
        QTreeWidgetItem* source;
        QTreeWidgetItem* target;
        bool copyKey;
        const char* expected;
    };
    // Each row gives the source, the target, the copy key and the answer. A folder moves without
    // the key and is copied with it, as Boxes to the library root shows with "move" and "copy".
    // Boxes already lies in Props, so moving it there is "none" while a copy is still allowed.
    const std::vector<Case> cases = {
        {boxes, props, false, "none"},                                 // onto its own parent
        {boxes, props, true, "copy"},   {props, boxes, false, "none"}, // onto its descendant
        {props, boxes, true, "none"},   {props, props, true, "none"},  {boxes, root, false, "move"},
        {boxes, root, true, "copy"},    {boxes, shelf, false, "none"}, // a locked library takes nothing
        {shelf, props, false, "copy"},                                 // nothing leaves a locked library
        {root, props, true, "no drag"},                                // a library root is never dragged
        {ink, props, false, "copy"},                                   // scene levels become a template
        {ink, ink, false, "copy"},                                     // a level takes levels
        {ink, scene, false, "copy"},    {props, scene, false, "none"}, // a folder has no place in a scene
        {props, ink, true, "none"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(OverFromTree(test.source, test.target, test.copyKey), test.expected)
            << test.source->text(0).toStdString() << " -> " << test.target->text(0).toStdString() << " copy "
            << test.copyKey;
    }
    // From elsewhere: levels always, files only with the copy key; the link key links into a scene.
    const std::unique_ptr<DD_DragObject> levels = LevelPayload();
    const std::unique_ptr<DD_DragObject> sky(m_image->ConvertToDragObject());
    const DD_DragObjectDescriptor& levelsDescriptor = *levels->GetDragObjectDescriptor();
    const DD_DragObjectDescriptor& skyDescriptor = *sky->GetDragObjectDescriptor();
    EXPECT_STREQ(ModeText(m_tree->DragOver(MessageAt(props, false), levelsDescriptor)), "copy");
    EXPECT_STREQ(ModeText(m_tree->DragOver(MessageAt(props, false), skyDescriptor)), "none");
    EXPECT_STREQ(ModeText(m_tree->DragOver(MessageAt(props, true), skyDescriptor)), "copy");
    EXPECT_STREQ(ModeText(m_tree->DragOver(MessageAt(ink, false), skyDescriptor)), "none");
    EXPECT_STREQ(ModeText(m_tree->DragOver(MessageAt(scene, false, true), skyDescriptor)), "link");
    // The project item refuses the file even with the copy key, which was enough for the folder
    // Props.
    EXPECT_STREQ(ModeText(m_tree->DragOver(MessageAt(m_tree->GetProjectItem(), true), skyDescriptor)), "none");
}

TEST_F(LibraryDragDrop, TheListTakesCopiesOnItsEmptyPartOnly)
{
    // The list shows the folder selected in the tree, and that folder is where a drop on the list
    // would go.
    m_tree->setCurrentItem(ItemOf(*m_props));
    const std::unique_ptr<DD_DragObject> levels = LevelPayload();
    const std::unique_ptr<DD_DragObject> sky(m_image->ConvertToDragObject());
    const DD_DragObjectDescriptor& levelsDescriptor = *levels->GetDragObjectDescriptor();
    const DD_DragObjectDescriptor& skyDescriptor = *sky->GetDragObjectDescriptor();
    const DD_DragMessage empty(false, false, false, 350, 350);
    const DD_DragMessage emptyWithCopy(true, false, false, 350, 350);
    const QPoint onRow = m_list->ListView()->visualItemRect(m_list->ListView()->topLevelItem(0)).center();
    m_list->setMode(UI_MultipleListView::eList);
    // The copy key is held, so a refusal here comes from the row under the pointer and not from a
    // missing key.
    const DD_DragMessage overRow(true, false, false, onRow.x(), onRow.y());
    EXPECT_STREQ(ModeText(m_list->DragEnter(empty, levelsDescriptor)), "copy");
    EXPECT_STREQ(ModeText(m_list->DragEnter(empty, skyDescriptor)), "none");
    EXPECT_STREQ(ModeText(m_list->DragEnter(emptyWithCopy, skyDescriptor)), "copy");
    EXPECT_STREQ(ModeText(m_list->DragOver(overRow, levelsDescriptor)), "none");
    EXPECT_EQ(m_list->CanRenderWith(levelsDescriptor), 1);
    // A row dragged within the list lands only as a copy.
    m_list->setSelected(m_list->Rows().front(), true);
    std::string withoutKey;
    std::string withKey;
    m_list->script = [&](const DD_DropMode&, const DD_DragObject& payload) {
        withoutKey = ModeText(m_list->DragEnter(empty, *payload.GetDragObjectDescriptor()));
        withKey = ModeText(m_list->DragEnter(emptyWithCopy, *payload.GetDragObjectDescriptor()));
        return DD_DropMode(false, false, false);
    };
    m_list->dragObject();
    EXPECT_EQ(withoutKey, "none");
    EXPECT_EQ(withKey, "copy");
    // Nothing lands while a level is shown, nor in a locked library.
    m_tree->setCurrentItem(LevelItem(m_ink));
    // The same point and payload were accepted above; only the selection in the tree has changed.
    EXPECT_STREQ(ModeText(m_list->DragEnter(empty, levelsDescriptor)), "none");
    m_tree->setCurrentItem(ItemOf(*m_shelf));
    EXPECT_STREQ(ModeText(m_list->DragEnter(empty, levelsDescriptor)), "none");
}

TEST_F(LibraryDragDrop, SceneLevelsDroppedOnACatalogMakeATemplateInOneLabelledStep)
{
    m_tree->setCurrentItem(LevelItem(m_ink));
    m_tree->script = [&](const DD_DropMode& offered, const DD_DragObject& payload) {
        // Levels leave a scene only as copies: move and link are not offered to the target.
        EXPECT_TRUE(offered.m_copy && !offered.m_move && !offered.m_link);
        const DD_DropMode copy(true, false, false);
        // This DropObject names no target, so the DragOver before it tells the tree which item the
        // drop is for.
        m_tree->DragOver(MessageAt(ItemOf(*m_boxes), false), *payload.GetDragObjectDescriptor());
        EXPECT_TRUE(m_tree->DropObject(copy, const_cast<DD_DragObject&>(payload)));
        return copy;
    };
    m_tree->dragObject();
    ASSERT_EQ(m_boxes->CountChildren(), 1u);
    const TB_Node* made = *m_boxes->Begin();
    EXPECT_EQ(made->GetFileType(), TB_Node::kTemplate);
    EXPECT_EQ(made->GetName().utf8(), "Ink.qdt");
    EXPECT_EQ(Undo().GetUndoLabel().utf8(), DragDropText("IDS_TB_COPY_LABEL"));
    // One undo removes the template again, so the whole drag was filed as a single step.
    Undo().Undo();
    EXPECT_EQ(m_boxes->CountChildren(), 0u);
}

TEST_F(LibraryDragDrop, ATemplateMadeFromALevelGivesTheSameRecordsWhenDroppedIntoANewScene)
{
    m_tree->setCurrentItem(LevelItem(m_ink));
    m_tree->script = [&](const DD_DropMode&, const DD_DragObject& payload) {
        const DD_DropMode copy(true, false, false);
        m_tree->DragOver(MessageAt(ItemOf(*m_boxes), false), *payload.GetDragObjectDescriptor());
        EXPECT_TRUE(m_tree->DropObject(copy, const_cast<DD_DragObject&>(payload)));
        return copy;
    };
    m_tree->dragObject();
    ASSERT_EQ(m_boxes->CountChildren(), 1u);
    auto* made = dynamic_cast<TB_QuenDalaTemplate*>(*m_boxes->Begin());
    ASSERT_NE(made, nullptr);

    CDopeSheetObj* second = AddScene("Second");
    // The new scene gets its tree entry from this call, which the search below depends on.
    m_tree->CrtlSyncToRootNodes();
    const std::unique_ptr<DD_DragObject> payload(made->ConvertToDragObject());
    const TB_ItemId sceneId = m_items.FindIf([&](const TB_ItemEntry& entry) {
        return !entry.second.HasNodeId() && TB_EqualLevelId(second->GetId(), AS_CommonLevelId())(entry);
    });
    // This form of DropObject gets the target as an argument, so no DragOver has to come first.
    ASSERT_TRUE(
        m_tree->DropObject(m_items.At(sceneId), TB_ItemCol::Empty(), DD_DropMode(true, false, false), *payload));
    const AS_SPCompositionOrder& order = *second->GetSPCompositionOrder();
    ASSERT_EQ(order.GetSize(), 1);
    const auto* copy = dynamic_cast<const AS_DrawingLevelObj*>(order.GetLevelPtr(0u));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLevelName().utf8(), "Ink");
    const std::vector<std::string> source = TB_LibraryDragDropTestDetail::LevelRecords(*m_ink);
    // Fixing the size first keeps two empty lists from passing as equal.
    ASSERT_EQ(source.size(), 2u);
    EXPECT_GT(source.front().size(), 100u) << "the red box's stroke is part of the record";
    // Names and stored bytes must agree frame by frame, after the way from level to template and
    // back to a level.
    EXPECT_EQ(TB_LibraryDragDropTestDetail::LevelRecords(*copy), source);
}

TEST_F(LibraryDragDrop, ATemplateDroppedOnALevelGivesItsDrawingsOnlyWhenSomethingChanges)
{
    const std::unique_ptr<DD_DragObject> jump(m_jump->ConvertToDragObject());
    const TB_ItemElem& level = m_items.At(LevelItem(m_ink)->GetItemId());
    const std::size_t before = DrawingCount();
    ASSERT_TRUE(m_tree->DropObject(level, TB_ItemCol::Empty(), DD_DropMode(true, false, false), *jump));
    // The template's three drawings come in new, remembering the template they came from.
    ASSERT_EQ(DrawingCount(), before + 3);
    // Drawings "1" and "2" were in Ink before the drop and are passed over; what remains came from
    // the template.
    for (auto it = m_ink->BeginDrawing(); it != m_ink->EndDrawing(); ++it) {
        if (it->first != m_ink->FindDrawing(UT_String("1")) && it->first != m_ink->FindDrawing(UT_String("2"))) {
            EXPECT_EQ(it->second.GetTemplateId(), m_jump->GetId());
        }
    }
    EXPECT_EQ(Undo().GetUndoLabel().utf8(), "Drop Template") << "the label speaks the user's words";
    // Levels that bring no drawing change nothing: no step is filed and the drop says it took nothing.
    AS_DrawingLevelObj* empty = AddLevel<AS_VectorGraphicLevelObj>(*m_scene, "Empty");
    DD_DrawingDragAdapter nothing(m_scene, empty);
    // Counted after the empty level was added, so the difference shows the drop alone.
    const std::size_t steps = Undo().GetUndoCount();
    EXPECT_FALSE(m_tree->DropObject(level, TB_ItemCol::Empty(), DD_DropMode(true, false, false), nothing));
    EXPECT_EQ(Undo().GetUndoCount(), steps);
    // This undo has to hit the template drop; had the empty drop filed a step, the count would
    // still be three too high.
    Undo().Undo();
    EXPECT_EQ(DrawingCount(), before);
}

TEST_F(LibraryDragDrop, ATemplateDroppedOnASceneFollowsItsLastVisibleColumn)
{
    const std::unique_ptr<DD_DragObject> jump(m_jump->ConvertToDragObject());
    const AS_SPCompositionOrder& order = *m_scene->GetSPCompositionOrder();
    // The visible count doubles as the index of the next column: with two columns at 0 and 1, a
    // new last one gets index 2.
    const int columns = order.GetVisibleSize(AS_COVisIdx::kExposureGroup);
    const TB_ItemElem& scene = m_items.At(LevelItem(nullptr)->GetItemId());
    ASSERT_TRUE(m_tree->DropObject(scene, TB_ItemCol::Empty(), DD_DropMode(true, false, false), *jump));
    ASSERT_EQ(order.GetVisibleSize(AS_COVisIdx::kExposureGroup), columns + 1);
    // GetLevelPtr wants an entry index, so the position among visible columns is converted first.
    const int entry = order.ToEntryIdx(AS_COVisIdx(AS_COVisIdx::kExposureGroup, columns));
    EXPECT_EQ(order.GetLevelPtr(static_cast<unsigned>(entry))->GetLevelName().utf8(), "Hero");
    EXPECT_EQ(Undo().GetUndoLabel().utf8(), "Drop Template") << "the label speaks the user's words";
}

TEST_F(LibraryDragDrop, ADragIsOneStepNamedByTheActionAndNoneWhenNothingLanded)
{
    m_tree->setCurrentItem(ItemOf(*m_props));
    m_list->setSelected(m_list->Rows().front(), true);
    const std::size_t steps = Undo().GetUndoCount();
    struct Case
    {
        DD_DropMode taken;
        std::string label;
    };
    const std::vector<Case> cases = {{DD_DropMode(true, false, false), DragDropText("IDS_TB_COPY_LABEL")},
                                     {DD_DropMode(false, true, false), DragDropText("IDS_TB_MOVE_LABEL")},
                                     {DD_DropMode(false, false, true), DragDropText("IDS_TB_LINK_LABEL")}};
    // The script makes the same copy in each round and only its answer differs, so the label is
    // shown to follow the answer and not the work done.
    for (const Case& test : cases) {
        m_list->script = [&](const DD_DropMode& offered, const DD_DragObject& payload) {
            EXPECT_TRUE(offered.m_copy && offered.m_move && offered.m_link);
            // While the drag runs, the tree can learn the dragged row from its right pane.
            EXPECT_EQ(m_tree->GetRightPane()->GetDragItemId(), m_list->GetSelectedItemId());
            // The target's work: a copy of the row into Boxes.
            m_tree->DropObject(m_items.At(ItemOf(*m_boxes)->GetItemId()), TB_ItemCol::Empty(),
                               DD_DropMode(true, false, false), const_cast<DD_DragObject&>(payload));
            return test.taken;
        };
        m_list->dragObject();
        EXPECT_EQ(Undo().GetUndoLabel().utf8(), test.label);
        EXPECT_EQ(m_list->GetDragItemId(), TB_ItemId(0));
        EXPECT_FALSE(m_list->IsDragging());
    }
    // Three drags give three steps: the command of each drop is folded into the step of its drag.
    EXPECT_EQ(Undo().GetUndoCount(), steps + 3);
    // A drag that lands nowhere, or whose target throws, leaves no step and no open group.
    m_list->script = [](const DD_DropMode&, const DD_DragObject&) { return DD_DropMode(false, false, false); };
    m_list->dragObject();
    m_list->script = [](const DD_DropMode&, const DD_DragObject&) -> DD_DropMode {
        throw std::runtime_error("target failed");
    };
    // The exception passes through dragObject to the caller, and the group opened for the drag
    // must still be closed on the way.
    EXPECT_THROW(m_list->dragObject(), std::runtime_error);
    EXPECT_FALSE(Undo().IsUndoMarkOpen());
    EXPECT_EQ(Undo().GetUndoCount(), steps + 3);
}

TEST_F(LibraryDragDrop, CopiedCatalogsAndLevelsPasteIntoCatalogs)
{
    // Boxes is copied while selected; selecting the library root afterwards makes that the target
    // of the paste.
    m_tree->setCurrentItem(ItemOf(*m_boxes));
    m_tree->copy();
    m_tree->setCurrentItem(ItemOf(*m_library));
    GUT_CmdUI paste;
    m_tree->updatePaste(&paste);
    EXPECT_TRUE(paste.IsEnabled());
    m_tree->paste();
    std::vector<std::string> names;
    for (auto it = m_library->Begin(); it != m_library->End(); ++it)
        names.push_back((*it)->GetName().utf8());
    // The copy joins the root after Props, while the original Boxes stays inside Props.
    EXPECT_EQ(names, (std::vector<std::string>{"Props", "Boxes"}));
    // A level copied in the tree pastes into a folder as a template; a locked library takes no paste.
    m_tree->setCurrentItem(LevelItem(m_ink));
    m_tree->copy();
    m_tree->setCurrentItem(ItemOf(*m_shelf));
    // The clipboard holds the same level that pastes below; only the locked target turns the
    // command off.
    m_tree->updatePaste(&paste);
    EXPECT_FALSE(paste.IsEnabled());
    m_tree->setCurrentItem(ItemOf(*m_boxes));
    // Pasting through the list goes into the folder selected in the tree, here Boxes.
    m_list->paste();
    ASSERT_EQ(m_boxes->CountChildren(), 1u);
    EXPECT_EQ((*m_boxes->Begin())->GetName().utf8(), "Ink.qdt");
    EXPECT_EQ(m_list->Rows().size(), 1u);
}
