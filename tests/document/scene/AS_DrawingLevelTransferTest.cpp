/*
 * Checks how drawing levels hand cells, drawings and level properties to one another through drag
 * and drop. Each cell test builds a source level or a hand-made sequence of labelled frames, drops
 * it into a target with a DD_DropMode, and compares the exposed names, drawing count and content
 * bytes. Two register lists carry object identity, one while the sequence is written and one while
 * it is read, so that repeated drawings stay one object. A shared-cells bank, kept per target
 * level name, records which drawing each source label became. The property test skips the
 * descriptor fields in the store before the level reads its own values.
 */
#include "DrawingLevelTestSupport.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragFrame.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragSequence.h"
#include "document/dragdrop/DD_DrawingUpdateInfo.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/persist/DB_RegisterObjList.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace DrawingLevelTestSupport;

namespace {

// Turns literals into the string type that ExposedNames results are compared with, so an expected
// exposure can be written as one short list, one entry per cell.
std::vector<UT_String> DrawingLevelTransferNames(std::initializer_list<const char*> names)
{
    std::vector<UT_String> result;
    for (const char* name : names)
        result.emplace_back(name);
    return result;
}

std::unique_ptr<AS_VectorGraphicLevelObj> NewLevel(const char* name, DopeSheetLevelId id)
{
    return std::unique_ptr<AS_VectorGraphicLevelObj>(AS_VectorGraphicLevelObj::BuildLevel(UT_String(name), id));
}

// A level whose every named drawing has content, exposed as the pattern says.
std::unique_ptr<AS_VectorGraphicLevelObj> LevelWithContents(const std::vector<const char*>& pattern)
{
    // The level is always called "Src", also when a test uses this helper for its target, so banks
    // and generated names in those tests carry "Src" rather than "Dst".
    auto level = NewLevel("Src", 2001);
    Expose(*level, pattern);
    int seed = 0;
    // The loop runs over drawings, not cells, so a drawing exposed in several cells gets content
    // once. Each drawing receives its own seed: for A, A, -, B there are two drawings, with seeds
    // 1 and 2.
    for (auto it = level->BeginDrawing(); it != level->EndDrawing(); ++it)
        it->second.SetDrawingObj(MakeVectorContent(2, ++seed));
    return level;
}

// Returned by value, so a test can adjust its copy, for example to turn on key frame mode, without
// touching the others. Drawing timing is switched on because without it the dropped drawings are
// not exposed, as the insert test below shows.
DD_DropMode Overwrite()
{
    DD_DropMode mode(DD_DropMode::eOverwrite);
    mode.m_drawingTiming = true;
    return mode;
}

// A sequence of the source cells, dropped into the target through one register list, as a paste does.
bool Drop(AS_DrawingLevelObj& source, long from, long count, AS_DrawingLevelObj& target, long at,
          const DD_DropMode& mode, DD_SharedCellsBankList& banks, const DD_DragMode& drag = DD_DragMode())
{
    // Writing and reading use separate lists, so the read side starts without knowing any object
    // and has to rebuild it from the sequence. Sequence and lists are gone when this returns, so
    // whatever a test inspects afterwards must live in the target or the banks.
    DB_RegisterObjList written;
    std::unique_ptr<DD_DragSequence> sequence(source.CreateSequence(from, count, written, drag));
    DB_RegisterObjList read;
    return target.DropSequence(at, count, *sequence, mode, banks, read);
}

} // namespace

TEST(DrawingTransfer, RepeatedCellsDropAsOneDrawingEach)
{
    auto source = LevelWithContents({"A", "A", "-", "B"});
    source->SetCellAnnotation(3, UT_String("note"));
    auto target = NewLevel("Dst", 2002);
    DD_SharedCellsBankList banks;
    ASSERT_TRUE(Drop(*source, 0, 4, *target, 0, Overwrite(), banks));
    EXPECT_EQ(ExposedNames(*target), DrawingLevelTransferNames({"A", "A", "-", "B"}));
    // Four cells, but only two drawings: the second A reuses the drawing made for the first, and
    // "-" is a cell without a drawing.
    EXPECT_EQ(target->GetCommonDrawing()->GetDrawingCount(), 2u);
    EXPECT_EQ(target->GetCellAnnotation(3), UT_String("note"));
    EXPECT_EQ(ContentBytes(target->GetDrawing(0u)->GetDrawingObj()),
              ContentBytes(source->GetDrawing(0u)->GetDrawingObj()));
    // The target's drawing must count as modified after the drop, although its bytes equal the
    // source's.
    EXPECT_TRUE(target->GetDrawing(0u)->IsDrawingModified());
    ASSERT_NE(banks.FindBank(UT_String("Dst")), nullptr);
    // The bank is looked up by the name of the target level, and inside it by source label. B was
    // free in the target, so it maps to itself.
    EXPECT_EQ(banks.FindBank(UT_String("Dst"))->FindCell(UT_String("B")), UT_String("B"));
}

// Cells exposing one drawing carry its content once; every later cell carries the register list's back-reference to
// it, byte for byte as the list writes a repeat, and a paste through a stream reads them all as that one drawing.
TEST(DrawingTransfer, CellsRepeatingADrawingCarryItsContentOnceThenBackReferences)
{
    auto source = LevelWithContents({"A", "A", "A"});
    DB_RegisterObjList written;
    std::unique_ptr<DD_DragSequence> sequence(source->CreateSequence(0, 3, written, DD_DragMode()));
    ASSERT_EQ(sequence->CountFrames(), 3u);
    DB_MemFile repeatStream;
    CPersistentStore repeat(repeatStream, true);
    // This must come after CreateSequence. By then the list already knows the content, so it
    // writes just the back-reference; done first, it would write the whole content and the
    // comparison below would mean nothing.
    written.StoreRegisteredObj(source->GetDrawing(0u)->GetDrawingObj(), repeat);
    const std::vector<unsigned char> repeatBytes(repeatStream.GetBuffer(),
                                                 repeatStream.GetBuffer() + repeatStream.GetLength());
    std::vector<std::vector<unsigned char>> carried;
    for (unsigned i = 0; i < 3; ++i) {
        auto* frame = dynamic_cast<DD_DragFrame*>(sequence->GetFrame(i));
        ASSERT_NE(frame, nullptr);
        auto* data = dynamic_cast<DD_DragDataStore*>(frame->GetDataFrame());
        ASSERT_NE(data, nullptr);
        // The bytes are copied out of the frame's store up to its stored size, so the three
        // payloads can be compared after the loop.
        carried.emplace_back(data->GetBuffer(), data->GetBuffer() + data->GetStoreSize());
    }
    EXPECT_GT(carried[0].size(), repeatBytes.size());
    EXPECT_EQ(carried[1], repeatBytes);
    EXPECT_EQ(carried[2], repeatBytes);

    DB_MemFile stream;
    CPersistentStore out(stream, true);
    out.StoreObject(sequence.get());
    // The file was just written to its end; it has to go back to the start before a second store
    // can load the sequence from it.
    stream.Reset();
    CPersistentStore in(stream, true);
    std::unique_ptr<CPersistentObjBase> loaded(in.LoadDynamic());
    ASSERT_NE(loaded, nullptr);
    auto target = NewLevel("Dst", 2002);
    DD_SharedCellsBankList banks;
    DB_RegisterObjList read;
    ASSERT_TRUE(target->DropSequence(0, 3, *loaded, Overwrite(), banks, read));
    EXPECT_EQ(ExposedNames(*target), DrawingLevelTransferNames({"A", "A", "A"}));
    EXPECT_EQ(target->GetCommonDrawing()->GetDrawingCount(), 1u);
    // The argument of GetDrawing is a cell, not a drawing number: cell 2 is valid although the
    // level holds one drawing, and it must lead to the content that only the first frame carried.
    EXPECT_EQ(ContentBytes(target->GetDrawing(2u)->GetDrawingObj()),
              ContentBytes(source->GetDrawing(0u)->GetDrawingObj()));
}

TEST(DrawingTransfer, OneSequenceDroppedIntoTwoLevelsGivesTheSecondItsOwnCopies)
{
    auto source = LevelWithContents({"A"});
    auto first = NewLevel("One", 2002);
    auto second = NewLevel("Two", 2003);
    DB_RegisterObjList written;
    std::unique_ptr<DD_DragSequence> sequence(source->CreateSequence(0, 1, written, DD_DragMode()));
    // Both drops share the banks and the read list on purpose. The list has already met the
    // content when the second level asks for it, and the second level must still end up with an
    // object of its own: different pointers, equal bytes.
    DD_SharedCellsBankList banks;
    DB_RegisterObjList read;
    first->DropSequence(0, 1, *sequence, Overwrite(), banks, read);
    second->DropSequence(0, 1, *sequence, Overwrite(), banks, read);
    GR_DrawingObj* one = first->GetDrawing(0u)->GetDrawingObj();
    GR_DrawingObj* two = second->GetDrawing(0u)->GetDrawingObj();
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    EXPECT_EQ(ContentBytes(one), ContentBytes(two));
}

TEST(DrawingTransfer, SameNamedDrawingIsReplacedOrJoinedByTheDrawingMode)
{
    auto source = LevelWithContents({"3"});
    // Source and target come from the same helper and would hold equal content, so the source gets
    // another one. Otherwise a replaced drawing could not be told from a kept one.
    source->GetDrawing(0u)->SetDrawingObj(MakeVectorContent(5, 9));
    for (int drawingMode : {1, 2}) {
        auto target = LevelWithContents({"3"});
        std::vector<unsigned char> const old = ContentBytes(target->GetDrawing(0u)->GetDrawingObj());
        // With eNoCell the test looks at the drawings and the bank alone. Mode 1 puts the dropped
        // content into the existing "3"; mode 2 leaves "3" alone and adds the dropped drawing
        // under the next free number, "4".
        DD_DropMode mode(DD_DropMode::eNoCell);
        mode.m_drawingMode = drawingMode;
        DD_SharedCellsBankList banks;
        Drop(*source, 0, 1, *target, 0, mode, banks);
        const DD_SharedCellsBank::Cell* kept = banks.FindBank(UT_String("Src"))->GetCell(UT_String("3"));
        ASSERT_NE(kept, nullptr);
        if (drawingMode == 1) {
            EXPECT_EQ(target->GetCommonDrawing()->GetDrawingCount(), 1u);
            EXPECT_NE(ContentBytes(target->GetDrawing(0u)->GetDrawingObj()), old);
            // The replaced content lives on for undo.
            ASSERT_NE(kept->m_oldContent, nullptr);
            // Putting the kept store back through the recorded drawing id must restore the former
            // content byte for byte, so both id and store have to describe the replaced drawing.
            target->SetDrawingFromDataStore(kept->m_drawingId, kept->m_oldContent.get());
            EXPECT_EQ(ContentBytes(target->GetDrawing(0u)->GetDrawingObj()), old);
        } else {
            EXPECT_EQ(target->GetCommonDrawing()->GetDrawingCount(), 2u);
            EXPECT_EQ(kept->m_newName, UT_String("4"));
            EXPECT_EQ(ContentBytes(target->GetDrawing(0u)->GetDrawingObj()), old);
        }
    }
}

TEST(DrawingTransfer, KeyFrameOverwriteRunsTheLastDroppedDrawingOn)
{
    auto source = LevelWithContents({"C", "C"});
    auto target = NewLevel("Dst", 2002);
    // X is held over cells 0 to 3. Dropping two cells at 0 in key frame mode affects that whole
    // exposure, so the computed range is 4 and not 2, and the last dropped drawing, C, fills cells
    // 2 and 3 while Y stays put.
    Expose(*target, {"X", "X", "X", "X", "Y"});
    DD_DropMode mode = Overwrite();
    mode.m_autoExtendExposure = true;
    mode.m_keyframeMode = true;
    EXPECT_EQ(target->ComputeDropSequenceRange(0, 2, mode), 4);
    DD_SharedCellsBankList banks;
    Drop(*source, 0, 2, *target, 0, mode, banks);
    EXPECT_EQ(ExposedNames(*target), DrawingLevelTransferNames({"C", "C", "C", "C", "Y"}));
}

TEST(DrawingTransfer, WithoutDrawingTimingAnInsertOnlyExtendsThePreviousExposure)
{
    auto source = LevelWithContents({"Q", "Q", "Q"});
    auto target = NewLevel("Dst", 2002);
    Expose(*target, {"A", "A", "B"});
    DD_DropMode mode(DD_DropMode::eInsert);
    // With timing off, Q is never exposed. The insert at cell 2 opens three cells, and auto-extend
    // fills them with the A before it: A A B becomes A A A A A B.
    mode.m_drawingTiming = false;
    mode.m_autoExtendExposure = true;
    DD_SharedCellsBankList banks;
    Drop(*source, 0, 3, *target, 2, mode, banks);
    EXPECT_EQ(ExposedNames(*target), DrawingLevelTransferNames({"A", "A", "A", "A", "A", "B"}));
}

TEST(DrawingTransfer, AllDrawingsTravelAfterTheCells)
{
    auto source = LevelWithContents({"A", "B", "C"});
    source->CreateDrawing(UT_String("unexposed"));
    DD_DragMode drag;
    drag.SetAllDrawings(true);
    DB_RegisterObjList written;
    std::unique_ptr<DD_DragSequence> sequence(source->CreateSequence(0, 2, written, drag));
    // Two frames come from the cells asked for, then four from the level's drawings A, B, C and
    // "unexposed": 2 + 4 = 6. The last index, 5, is therefore the drawing that no cell shows.
    ASSERT_EQ(sequence->CountFrames(), 6u);
    EXPECT_EQ(static_cast<DD_DragFrame*>(sequence->GetFrame(5))->GetLabel(), UT_String("unexposed"));
    unsigned count = 0;
    // The count comes back through the last argument and covers drawings rather than cells, so the
    // unexposed one is included.
    std::unique_ptr<DD_DragSequence> drawings(source->CreateDrawingSequence(nullptr, written, count));
    EXPECT_EQ(count, 4u);
}

TEST(DrawingTransfer, DroppedDrawingWithoutPivotTakesTheLevelsPivot)
{
    auto source = LevelWithContents({"A"});
    auto target = NewLevel("Dst", 2002);
    // The level's pivot has three coordinates and the drawing's two, so x and y alone arrive in
    // the dropped content.
    target->SetRotationPivot(C3DPoint{10.0f, 20.0f, 0.0f});
    DD_SharedCellsBankList banks;
    Drop(*source, 0, 1, *target, 0, Overwrite(), banks);
    auto* dropped = static_cast<GR_VectorDrawingObj*>(target->GetDrawing(0u)->GetDrawingObj());
    ASSERT_TRUE(dropped->HasPivot());
    EXPECT_EQ(dropped->GetPivot(), GR_Point2d(10.0, 20.0));
    std::unique_ptr<GR_VectorDrawingObj> own(MakeVectorContent(1, 1));
    own->SetPivot(GR_Point2d(1.0, 1.0));
    // A pivot the drawing already has wins: the level's 10, 20 must not overwrite 1, 1.
    target->CopyPivotToDrawing(own.get());
    EXPECT_EQ(own->GetPivot(), GR_Point2d(1.0, 1.0));
}

TEST(DrawingTransfer, DroppedLabelsThatCannotBeFileNamesGetNumbers)
{
    auto target = NewLevel("Dst", 2002);
    DD_DragSequence sequence;
    // The frames have no content, just labels, so this is about naming alone. None of the three
    // labels can be kept, and the drop numbers the drawings in order of arrival.
    for (const char* label : {"..", "a/b", ""})
        sequence.AddFrame(new DD_DragFrame(nullptr, false, UT_String(label), UT_Id(), UT_Id(0), UT_Id(0), UT_String()),
                          true);
    DD_SharedCellsBankList banks;
    DB_RegisterObjList read;
    target->DropSequence(0, 3, sequence, Overwrite(), banks, read);
    EXPECT_EQ(ExposedNames(*target), DrawingLevelTransferNames({"1", "2", "3"}));
}

// A drop remembers the drawings it found by name; a drawing it makes on the way must be found by the later cells,
// under its own label and under the same label in other case.
TEST(DrawingTransfer, LabelsRepeatedInOtherCaseFindTheDrawingTheDropMade)
{
    struct Case
    {
        int drawingMode;
        std::vector<UT_String> exposed;
        std::size_t drawings;
    };
    // In mode 1 a label differing only in case joins the existing drawing, so x and y remain. In
    // mode 0 the first X clashes with x and becomes "1", and Y becomes "2". The last X must find
    // "1" again instead of making a fifth drawing.
    const Case cases[] = {
        {1, DrawingLevelTransferNames({"x", "x", "x", "y", "y", "x"}), 2u},
        {0, DrawingLevelTransferNames({"x", "1", "x", "y", "2", "1"}), 4u},
    };
    for (const Case& c : cases) {
        // Level, sequence, banks and read list are made anew for each case, since names remembered
        // from the first drop would change the outcome of the second.
        auto target = NewLevel("Dst", 2002);
        DD_DragSequence sequence;
        for (const char* label : {"x", "X", "x", "y", "Y", "X"})
            sequence.AddFrame(
                new DD_DragFrame(nullptr, false, UT_String(label), UT_Id(), UT_Id(0), UT_Id(0), UT_String()), true);
        DD_DropMode mode = Overwrite();
        mode.m_drawingMode = c.drawingMode;
        DD_SharedCellsBankList banks;
        DB_RegisterObjList read;
        target->DropSequence(0, 6, sequence, mode, banks, read);
        EXPECT_EQ(ExposedNames(*target), c.exposed) << "drawing mode " << c.drawingMode;
        EXPECT_EQ(target->GetCommonDrawing()->GetDrawingCount(), c.drawings) << "drawing mode " << c.drawingMode;
    }
}

TEST(DrawingTransfer, TemplateUpdateByIdChangesOnlyDrawingsOfThatTemplate)
{
    auto target = LevelWithContents({"1", "2"});
    UT_Id const template1 = UT_Id();
    UT_Id const template2 = UT_Id();
    UT_Id const fromTemplate = UT_Id();
    // Both drawings have the same id within their template and differ in the template id alone. An
    // update that matched on the first id only would change both, so this setup shows that the
    // template is compared too.
    target->GetDrawing(0u)->SetTemplateId(fromTemplate, template1, UT_Id(0));
    target->GetDrawing(1u)->SetTemplateId(fromTemplate, template2, UT_Id(0));
    std::vector<unsigned char> const untouched = ContentBytes(target->GetDrawing(1u)->GetDrawingObj());

    DB_RegisterObjList written;
    std::unique_ptr<GR_VectorDrawingObj> update(MakeVectorContent(7, 5));
    std::unique_ptr<GR_VectorDrawingObj> added(MakeVectorContent(1, 6));
    DD_DragSequence sequence;
    // Frame "1" carries the ids of the target's first drawing and updates it. The frame after it
    // has an id of its own that no drawing in the target has, so it is offered as an addition.
    sequence.AddFrame(new DD_DragFrame(AS_DrawingLevelObj::StoreDrawingToDataStore(update.get(), written, nullptr),
                                       true, UT_String("1"), fromTemplate, template1, UT_Id(0), UT_String()),
                      true);
    sequence.AddFrame(new DD_DragFrame(AS_DrawingLevelObj::StoreDrawingToDataStore(added.get(), written, nullptr), true,
                                       UT_String("new"), UT_Id(), template1, UT_Id(0), UT_String()),
                      true);
    DD_DropMode mode(DD_DropMode::eNoCell);
    mode.SetTemplateSource(template1, UT_Id(0));
    DD_DrawingUpdateInfoCol infos(true, false, UT_String("Tmpl"));
    target->QueryUpdateDrawings(sequence, mode, infos);
    // In their order: the drawing to add (drawing -1) before the one to change.
    ASSERT_EQ(infos.GetInfos().size(), 2u);
    EXPECT_TRUE(infos.GetInfos()[0].m_isNew);
    // The listed name joins the level name and the label, while the drawing itself is later found
    // under plain "new".
    EXPECT_EQ(infos.GetInfos()[0].m_name, UT_String("Src-new"));
    EXPECT_EQ(infos.GetInfos()[1].m_drawingId, target->GetCellDrawingId(0));

    DD_SharedCellsBankList banks;
    DB_RegisterObjList read;
    std::set<CPersistentObjBase*> loaded;
    std::set<CPersistentObjBase*> used;
    // The query has to come first, because the update works from the infos it filled. Contents it
    // reads are reported in loaded, and those that ended up in a drawing in used.
    EXPECT_TRUE(target->UpdateDrawings(sequence, banks, read, mode, infos, loaded, used));
    EXPECT_EQ(ContentBytes(target->GetDrawing(0u)->GetDrawingObj()), ContentBytes(update.get()));
    EXPECT_EQ(ContentBytes(target->GetDrawing(1u)->GetDrawingObj()), untouched);
    AS_DopeSheetDrawingObj* made = target->GetDrawing(UT_String("new"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ContentBytes(made->GetDrawingObj()), ContentBytes(added.get()));
    EXPECT_EQ(used.size(), 2u);
    // Contents in used belong to the level by now and must not be deleted here; loaded ones that
    // went unused are left to the caller.
    for (CPersistentObjBase* content : loaded) {
        if (!used.count(content))
            delete content;
    }
}

TEST(DrawingTransfer, LevelPropertiesTravelAfterTheLevelsOwnAndApplyOnlyWhenAsked)
{
    auto source = NewLevel("Src", 2001);
    source->SetAnnotation(UT_String("background"));
    source->SetOffset(C3DPoint{1.0f, 2.0f, 3.0f});
    source->SetRotationPivot(C3DPoint{4.0f, 5.0f, 0.0f});
    const std::unique_ptr<DD_DragDataStore> properties(source->CreateLevelProperties());
    ASSERT_TRUE(properties);
    // The drag descriptor reads the id, name and shared-data id before it hands the store to the level.
    auto skipDescriptor = [&properties] {
        // Each drop reads the store onward from where the descriptor ends, so the store is rewound
        // and the three fields are read again before every drop. Their order and types must match
        // how they were written, or the level would start at the wrong byte.
        properties->RestartStore();
        DopeSheetLevelId id = 0;
        UT_String name;
        AS_CommonLevelId common;
        properties->GetStore() >> id >> name >> common;
        EXPECT_EQ(id, 2001);
        EXPECT_EQ(name, UT_String("Src"));
    };

    auto target = NewLevel("Dst", 2002);
    skipDescriptor();
    // With false the level keeps its empty annotation and zero offset; the same store applied with
    // true then brings over annotation, offset and pivot.
    target->DropProperties(properties.get(), false);
    EXPECT_TRUE(target->GetAnnotation().empty());
    EXPECT_EQ(target->GetOffset().GetX(), 0.0f);

    skipDescriptor();
    target->DropProperties(properties.get(), true);
    EXPECT_EQ(target->GetAnnotation(), UT_String("background"));
    EXPECT_EQ(target->GetOffset().GetZ(), 3.0f);
    EXPECT_EQ(target->GetRotationPivot().GetY(), 5.0f);
}
