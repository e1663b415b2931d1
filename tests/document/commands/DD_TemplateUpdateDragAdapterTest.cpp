/*
 * Checks how a template payload updates the drawings of a project level that was made from an
 * older version of that template. The fixture builds a library scene and a project scene, links
 * their drawings by template ids, and wraps the library level in an adapter through a drawing
 * payload. The tests first query for records, one for each drawing concerned, may change the
 * authorisation in them, and then pass the same records to the drop. Contents are compared as
 * bytes, so a drawing that was merely renamed or relinked does not pass for an updated one. Undo
 * and redo run through the command that the drop returns.
 */
#include "document/commands/DD_TemplateUpdateDragAdapter.h"

#include "DragDropTestSupport.h"
#include "document/commands/DD_DragUtil.h"
#include "document/commands/DD_DrawingDragAdapter.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragSequence.h"
#include "document/dragdrop/DD_DrawingUpdateInfo.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

using namespace DragDropTest;
using Bytes = std::vector<unsigned char>;
using UpdateIds = std::tuple<UT_Id, UT_Id, UT_Id>;

// One template with two of its versions: the project's drawings start out on the old version,
// while the drop mode names the new one. The two version ids must differ, or the checks on the
// version after an update could not tell a changed drawing from a declined one.
const UT_Id kUpdateTemplate = UT_Id::FromValue(0x4100);
const UT_Id kUpdateOldVersion = UT_Id::FromValue(0x4101);
const UT_Id kUpdateNewVersion = UT_Id::FromValue(0x4102);

// A library scene whose level "Ink" is the template (drawings a, b, c), and a level "Ink" of the project made from
// an older version of it (drawings a and b, changed since).
class DD_TemplateUpdate : public DragDropCommandTest
{
protected:
    // The order matters: the template level has to exist before the project's drawings can be
    // linked to it, since each link copies the template drawing id of the drawing with the same
    // name. Drawing c gets no counterpart in the project level, which is what makes it new to an
    // update. The seeds start at 10 and 50 so that the project's a and b hold other content than
    // the template's a and b.
    void SetUp() override
    {
        DragDropCommandTest::SetUp();
        m_library = AddEmptyScene("Library");
        m_template = AddInk(*m_library, {"a", "b", "c"}, 10);
        m_scene = AddEmptyScene("Shot");
        m_level = AddInk(*m_scene, {"a", "b"}, 50);
        for (const char* name : {"a", "b"})
            Drawing(name).SetTemplateId(m_template->GetDrawing(UT_String(name))->GetTemplateDrawingId(),
                                        kUpdateTemplate, kUpdateOldVersion);
        m_project->SetCurrentDopeSheet(m_scene->GetId());
        m_mode.SetTemplateSource(kUpdateTemplate, kUpdateNewVersion);
    }
    // Builds an "Ink" level with the named drawings exposed and gives each drawing content of its
    // own. The seed is raised before it is used: with seed 10 and three drawings the contents are
    // made from 11, 12 and 13, and with seed 50 and two drawings from 51 and 52. The two ranges
    // must not overlap, or an update could copy equal content and the comparison would prove
    // nothing.
    AS_DrawingLevelObj* AddInk(CDopeSheetObj& scene, const std::vector<const char*>& names, int seed)
    {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(
            Append(scene, AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), scene.GetNextLevelId())));
        DrawingLevelTestSupport::Expose(*level, names);
        for (auto it = level->BeginDrawing(); it != level->EndDrawing(); ++it)
            it->second.SetDrawingObj(DrawingLevelTestSupport::MakeVectorContent(2, ++seed));
        return level;
    }
    AS_DopeSheetDrawingObj& Drawing(const char* name) const { return *m_level->GetDrawing(UT_String(name)); }
    Bytes Content(const AS_DrawingLevelObj& level, const char* name) const
    {
        return DrawingLevelTestSupport::ContentBytes(level.GetDrawing(UT_String(name))->GetDrawingObj());
    }
    // Gathers template drawing id, template id and version id, in that order, so that one
    // comparison shows whether undo restored the whole link. Element 2 of the tuple is the
    // version, which the tests read by itself with std::get<2>.
    UpdateIds IdsOf(const char* name) const
    {
        const AS_DopeSheetDrawingObj& drawing = Drawing(name);
        return {drawing.GetTemplateDrawingId(), drawing.GetTemplateId(), drawing.GetTemplateVersionId()};
    }
    // The template as the library hands it out: a drawing payload of its level.
    std::unique_ptr<DD_TemplateUpdateDragAdapter> Template() const
    {
        // The adapter is built from lists taken out of a local payload with the Release calls, so
        // they outlive the payload, which ends with this method. Each call gives a fresh adapter,
        // and a test can alter one without touching the next.
        DD_DrawingDragAdapter payload(m_library, m_template);
        auto* levels = dynamic_cast<DD_DragLevelList*>(payload.ReleaseDragDataObject());
        auto* descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(payload.ReleaseDragObjectDescriptor());
        return std::make_unique<DD_TemplateUpdateDragAdapter>(levels, descriptors);
    }
    // Both corners of the selection are the same cell, frame 0 of column 0. Column 0 is the
    // project's "Ink", the one level that SetUp puts into this scene.
    AS_CellIterator At() const
    {
        AS_CellIterator iterator(m_scene, m_scene->GetSPCompositionOrder());
        iterator.SetSelection(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 0), 0,
                              AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 0));
        return iterator;
    }

    // The scenes are handed to the project in AddEmptyScene and the levels to their scenes in
    // Append. These pointers are for access and the fixture deletes none of them.
    CDopeSheetObj* m_library = nullptr;
    AS_DrawingLevelObj* m_template = nullptr;
    CDopeSheetObj* m_scene = nullptr;
    AS_DrawingLevelObj* m_level = nullptr;
    DD_DropMode m_mode;
};

// Runs the same checks on a payload of the single drawing b and on one of the whole level. The
// descriptor and the data must agree: one level, one sequence, no gap in front, and a length of 1
// for the single drawing or 3 for a, b and c.
TEST_F(DD_TemplateUpdate, ADrawingPayloadHoldsOneLevelWithOneSequence)
{
    for (const bool one : {true, false}) {
        const std::unique_ptr<DD_DrawingDragAdapter> payload =
            one ? std::make_unique<DD_DrawingDragAdapter>(m_library, m_template, m_template->GetDrawing(UT_String("b")))
                : std::make_unique<DD_DrawingDragAdapter>(m_library, m_template);
        const auto& descriptors = dynamic_cast<const DD_DragLevelDescriptorList&>(*payload->GetDragObjectDescriptor());
        const auto& levels = dynamic_cast<const DD_DragLevelList&>(*payload->GetDragDataObject());
        ASSERT_EQ(descriptors.CountObjectDescriptor(), 1u);
        ASSERT_EQ(levels.CountLevel(), 1u);
        EXPECT_EQ(levels.GetName(), UT_String("Ink"));
        const auto& descriptor = dynamic_cast<const DD_DragLevelDescriptor&>(*descriptors.GetObjectDescriptor(0));
        EXPECT_EQ(descriptor.GetDepth(), 1);
        ASSERT_EQ(descriptor.CountSequences(), 1u);
        // Starts at -1, a value the expected gap of 0 cannot be confused with, so the check fails
        // if GetSequence leaves it unset.
        long gap = -1;
        long length = 0;
        descriptor.GetSequence(0, gap, length);
        EXPECT_EQ(gap, 0);
        EXPECT_EQ(length, one ? 1 : 3);
        ASSERT_EQ(levels.GetLevel(0)->CountSequences(), 1u);
        const auto* sequence = dynamic_cast<const DD_DragSequence*>(levels.GetLevel(0)->GetSequence(0));
        ASSERT_NE(sequence, nullptr);
        // Ties the two lists together: the frames in the data have to match the length that the
        // descriptor announced, not just the expected constant.
        EXPECT_EQ(sequence->CountFrames(), unsigned(length));
        EXPECT_NE(levels.GetLevel(0)->GetProperties(), nullptr);
    }
}

// Query, decline one drawing, update: the declined one keeps its content, the others change; undo puts back
// contents and template ids.
TEST_F(DD_TemplateUpdate, AConfirmedUpdateChangesWhatWasAllowedAndUndoesWhole)
{
    const std::unique_ptr<DD_TemplateUpdateDragAdapter> update = Template();
    DD_DrawingUpdateInfoCol records;
    records.SetDrawingRule(false, true);
    ASSERT_TRUE(update->QueryUpdateDrawings(m_mode, m_level, records));
    EXPECT_EQ(records.GetTemplateLevelName(), UT_String("Ink"));
    ASSERT_EQ(records.GetInfos().size(), 3u); // c is new, a and b exist
    EXPECT_TRUE(records.GetInfos()[0].m_isNew);
    // The record of b is found by its drawing id, because only the place of the new drawing, in
    // front, has been checked. Setting the authorisation to 0 declines the drawing; the other two
    // records keep what the query gave them.
    for (DD_DrawingUpdateInfo& record : records.GetInfos())
        if (record.m_drawingId == Drawing("b").GetDrawingId())
            record.m_authorisation = 0;

    // Taken before the drop, as the level is changed in place. The bytes of b serve to show that
    // it was left alone, those of a and its ids to show that undo brings them back.
    const Bytes a = Content(*m_level, "a");
    const Bytes b = Content(*m_level, "b");
    const UpdateIds aIds = IdsOf("a");
    UT_Command* undo = update->DropToLevel(m_project.get(), *m_scene, At(), m_mode, m_level, records);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(Content(*m_level, "a"), Content(*m_template, "a"));
    EXPECT_EQ(Content(*m_level, "b"), b);
    ASSERT_NE(m_level->GetDrawing(UT_String("c")), nullptr);
    EXPECT_EQ(Content(*m_level, "c"), Content(*m_template, "c"));
    // The version moves on only where the content did: a is now on the new version, while the
    // declined b keeps the old one and so still counts as made from the older template.
    EXPECT_EQ(std::get<2>(IdsOf("a")), kUpdateNewVersion);
    EXPECT_EQ(std::get<2>(IdsOf("b")), kUpdateOldVersion);

    // The drop has already made the change, so the command goes into the history as done and the
    // first step tried is Undo. The sequence is undo, redo, undo: the second undo shows that redo
    // left the command able to go back once more. Drawing c has to vanish and reappear along with
    // the content of a.
    History().AddUndo(undo, UT_String("Update"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Content(*m_level, "a"), a);
    EXPECT_EQ(IdsOf("a"), aIds);
    EXPECT_EQ(m_level->GetDrawing(UT_String("c")), nullptr);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Content(*m_level, "a"), Content(*m_template, "a"));
    EXPECT_EQ(std::get<2>(IdsOf("a")), kUpdateNewVersion);
    ASSERT_NE(m_level->GetDrawing(UT_String("c")), nullptr);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(IdsOf("a"), aIds);

    // Declining everything changes nothing, and gives no command.
    for (DD_DrawingUpdateInfo& record : records.GetInfos())
        record.m_authorisation = 0;
    // A fresh adapter is used, with the records of the earlier query. The history stands at undone
    // here, so a holds its first content again, and that is what the last check compares with.
    const std::unique_ptr<DD_TemplateUpdateDragAdapter> again = Template();
    EXPECT_EQ(again->DropToLevel(m_project.get(), *m_scene, At(), m_mode, m_level, records), nullptr);
    EXPECT_EQ(Content(*m_level, "a"), a);
}

// A template of two vector levels, "Ink" then "Sketch", whose drawings stand for the same template drawings: once
// the level's namesake "Ink" gave its records, "Sketch" adds none and changes none.
TEST_F(DD_TemplateUpdate, ALaterTemplateLevelOfAnotherNameKeepsTheRecordsOfTheNamesake)
{
    auto* sketch = dynamic_cast<AS_DrawingLevelObj*>(
        Append(*m_library, AS_VectorGraphicLevelObj::BuildLevel(UT_String("Sketch"), m_library->GetNextLevelId())));
    DrawingLevelTestSupport::Expose(*sketch, {"a", "b"});
    for (const char* name : {"a", "b"}) {
        AS_DopeSheetDrawingObj* drawing = sketch->GetDrawing(UT_String(name));
        // Both sketch drawings are made from seed 90, which no drawing of "Ink" uses, while their
        // template drawing ids are those of the a and b in "Ink". The two levels therefore compete
        // for the same project drawings with different content.
        drawing->SetDrawingObj(DrawingLevelTestSupport::MakeVectorContent(2, 90));
        drawing->SetTemplateId(m_template->GetDrawing(UT_String(name))->GetTemplateDrawingId(), kUpdateTemplate,
                               kUpdateNewVersion);
    }
    // Alone, "Sketch" does give records of the level's drawings.
    DD_DrawingDragAdapter alone(m_library, sketch);
    // This is the control for the test: it shows that "Sketch" can yield records for this level.
    // Without it, the unchanged records further down might just mean that "Sketch" never matched
    // anything.
    DD_TemplateUpdateDragAdapter sketchOnly(
        dynamic_cast<DD_DragLevelList*>(alone.ReleaseDragDataObject()),
        dynamic_cast<DD_DragLevelDescriptorList*>(alone.ReleaseDragObjectDescriptor()));
    DD_DrawingUpdateInfoCol fromSketch;
    fromSketch.SetDrawingRule(false, true);
    ASSERT_TRUE(sketchOnly.QueryUpdateDrawings(m_mode, m_level, fromSketch));
    ASSERT_FALSE(fromSketch.GetInfos().empty());

    // Declared before the combined adapter and so destroyed after it, which keeps the level and
    // descriptor lent to its lists alive as long as they are in use. The lists are reached with
    // Get and not Release here, so the payload keeps them.
    const DD_DrawingDragAdapter second(m_library, sketch);
    const std::unique_ptr<DD_TemplateUpdateDragAdapter> both = Template();
    auto* levels = dynamic_cast<DD_DragLevelList*>(both->GetDragDataObject());
    auto* descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(both->GetDragObjectDescriptor());
    const auto* secondLevels = dynamic_cast<const DD_DragLevelList*>(second.GetDragDataObject());
    const auto* secondDescriptors = dynamic_cast<const DD_DragLevelDescriptorList*>(second.GetDragObjectDescriptor());
    // Level and descriptor are added as a pair, both at the end, so that index 1 means "Sketch" in
    // either list.
    levels->AddLevel(secondLevels->GetLevel(0), false);
    descriptors->AddObjectDescriptor(const_cast<DD_DragObjectDescriptor*>(secondDescriptors->GetObjectDescriptor(0)),
                                     false);
    DD_DrawingUpdateInfoCol records;
    records.SetDrawingRule(false, true);
    ASSERT_TRUE(both->QueryUpdateDrawings(m_mode, m_level, records));
    // The level name and the records come from different levels: the name is that of the last
    // level read, "Sketch", while all three records, for a, b and c, still carry a template name
    // that starts with "Ink".
    EXPECT_EQ(records.GetTemplateLevelName(), UT_String("Sketch"));
    ASSERT_EQ(records.GetInfos().size(), 3u);
    for (const DD_DrawingUpdateInfo& record : records.GetInfos()) {
        EXPECT_TRUE(record.m_sameLevelName);
        EXPECT_TRUE(record.m_templateName.utf8().starts_with("Ink")) << record.m_templateName.utf8();
    }
}

// A template whose level properties are damaged: the query answers false and keeps the records it had, and the
// update changes nothing.
TEST_F(DD_TemplateUpdate, ADamagedTemplateIsReportedAndChangesNothing)
{
    // Filled first by an intact template, so that the failed query has something to lose. The
    // count must be above 0, or keeping the records could not be told from having none.
    DD_DrawingUpdateInfoCol records;
    records.SetDrawingRule(false, true);
    ASSERT_TRUE(Template()->QueryUpdateDrawings(m_mode, m_level, records));
    const std::size_t earlier = records.GetInfos().size();
    ASSERT_GT(earlier, 0u);

    const std::unique_ptr<DD_TemplateUpdateDragAdapter> damaged = Template();
    auto* levels = dynamic_cast<DD_DragLevelList*>(damaged->GetDragDataObject());
    ASSERT_NE(levels, nullptr);
    // A level id, then a name said to be far longer than the bytes left.
    const unsigned char garbage[] = {1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 'x'};
    // Allocated as an array on the heap and released to the data store, since the store is to take
    // the bytes over; the constant array on the stack could not be given away.
    auto bytes = std::make_unique<unsigned char[]>(sizeof garbage);
    std::copy(std::begin(garbage), std::end(garbage), bytes.get());
    levels->GetLevel(0)->SetProperties(new DD_DragDataStore(bytes.release(), sizeof garbage), true);
    EXPECT_FALSE(damaged->QueryUpdateDrawings(m_mode, m_level, records));
    EXPECT_EQ(records.GetInfos().size(), earlier);

    const Bytes a = Content(*m_level, "a");
    const std::size_t levelCount = m_scene->GetNumberOfLevel();
    // The result is put in a unique_ptr before it is compared, so that a command returned against
    // expectation is freed and the test fails without a leak. The checks after it look at the
    // level count as well, since a failed drop must not leave a partly built level behind.
    EXPECT_EQ(
        std::unique_ptr<UT_Command>(damaged->DropToLevel(m_project.get(), *m_scene, At(), m_mode, m_level, records)),
        nullptr);
    EXPECT_EQ(Content(*m_level, "a"), a);
    EXPECT_EQ(m_level->GetDrawing(UT_String("c")), nullptr);
    EXPECT_EQ(m_scene->GetNumberOfLevel(), levelCount);
}

// A template's other kinds are read too, in a scene of their own: the user's scene gets no level, nothing is told.
TEST_F(DD_TemplateUpdate, OtherKindsOfTheTemplateAreReadOutsideTheUsersScene)
{
    // Uses a library scene apart from that of the fixture, filled with levels of each kind that
    // AddEveryKind knows. The payload is written to a memory stream and read back, so the update
    // works on stored data and not on objects of the live scene.
    CDopeSheetObj* library = AddEmptyScene("Rig");
    AddEveryKind(*library);
    auto* ink = dynamic_cast<AS_DrawingLevelObj*>(library->FindLevelWithName(UT_String("Ink")));
    const DD_CellItrDragAdapter everything(*library, *library->GetSPCompositionOrder(), AllColumns(*library), 0, 5,
                                           DD_DragMode());
    DB_MemFile stream;
    {
        CPersistentStore store(stream, true);
        DD_DragUtil::StoreDragObjectToStore(store, everything, DD_DropMode());
    }
    DD_DropMode read;
    std::unique_ptr<DD_DragObject> payload = ReadPayload(stream, read);
    const std::unique_ptr<DD_TemplateUpdateDragAdapter> update = std::make_unique<DD_TemplateUpdateDragAdapter>(
        dynamic_cast<DD_DragLevelList*>(payload->ReleaseDragDataObject()),
        dynamic_cast<DD_DragLevelDescriptorList*>(payload->ReleaseDragObjectDescriptor()));

    const std::size_t levels = m_scene->GetNumberOfLevel();
    // Emptied right before the drop, because building the scenes and their levels may have been
    // recorded too. What is counted afterwards belongs to the drop alone.
    m_recorder.kinds.clear();
    DD_DropMode mode;
    mode.SetTemplateSource(kUpdateTemplate, kUpdateNewVersion);
    // No records are passed this time, so the drop runs without a query before it. Although the
    // payload holds sounds, pegs, effects and more, the scene must still have its single level,
    // now with the drawing "1" from the template's "Ink".
    std::unique_ptr<UT_Command> undo(update->DropToLevel(m_project.get(), *m_scene, At(), mode, m_level));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(m_scene->GetNumberOfLevel(), levels);
    EXPECT_EQ(m_scene->GetSPCompositionOrder()->GetSize(), 1);
    EXPECT_EQ(std::count(m_recorder.kinds.begin(), m_recorder.kinds.end(), int(AS_DopeSheetUpdateData::kLevelsAdded)),
              0);
    EXPECT_EQ(Content(*m_level, "1"), Content(*ink, "1"));
}

} // namespace
