/*
 * Calls the timeline's layer list directly with drag payloads and checks which drops it accepts
 * and what an accepted drop leaves in the scene. The layers view and the tracks each have a test
 * call, which answers and fills in a DD_DropMode, and a drop call, which is handed that mode; a
 * test runs them in this order unless it makes the mode by hand. Payloads made by Drag() name
 * levels by their entry in the order, so they are built after the scene is put together and
 * connected. Results are read from the order, the cells and the undo count.
 */
#include "app/timeline/TL_Track.h"
#include "app/timeline/support/WebQuenLayerCommandsFixture.h"
#include "app/timeline/toolkit/TL_DDDragObject.h"
#include "document/commands/DD_FileDragAdapter.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragObjectDescriptorList.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/TB_TemplateMgrInterface.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "uikit/dragdrop/DD_DropReceiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The layer list as the drop receiver of the timeline's views, called directly with real payloads.
class WebQuenLayerDropsTest : public WebQuenLayerCommandsTest
{
public:
    // A drag of the levels' columns over the frames, as the exposure sheet or the timeline makes it.
    std::unique_ptr<TL_DDDragObject> Drag(const std::vector<const AS_DopeSheetLevelObj*>& levels, int first, int last)
    {
        // Each column is the level's entry in the order at this moment. A level added or moved
        // afterwards can shift the entries, so a payload must not be made before the order is
        // final.
        AS_COVisIdxCol columns;
        for (const AS_DopeSheetLevelObj* level : levels)
            columns.emplace_back(AS_COVisIdx::kAllLevelsGroup, Entry(*level));
        return std::make_unique<TL_DDDragObject>(*m_scene, *Order(), columns, first, last, m_project.get());
    }
    // The external drop calls take rows, while GetInternalLayer() and the order take entries. This
    // turns a level into the row the drop calls expect.
    int Row(const AS_DopeSheetLevelObj& level) const { return m_list->GetRowOfInternal(Entry(level)); }
    static PL_Keyboard::Flags Keys(uint32_t bits = 0) { return PL_Keyboard::Flags::FromBits(bits); }
    // Both keys must be down together for a link; with neither the tests expect a copy.
    static constexpr uint32_t kLinkKeys = PL_Keyboard::s_option | PL_Keyboard::s_command;
};

} // namespace

TEST_F(WebQuenLayerDropsTest, TheLayersViewTakesLevelsWhereTheyMayGo)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("Ink");
    auto* voice = Add<AS_SoundLevel>("Voice");
    auto* peg = Add<AS_PegLevelObj>("Peg");
    auto* top = Add<AS_VectorGraphicLevelObj>("Top");
    Expose(*ink, {1, 1});
    Connect();
    AS_EffectLevel* clip = nullptr;
    // Adding the clip changes the order, so it comes before the two payloads are made and before
    // the rows in the table are looked up.
    const int parameterRow = m_list->GetRowOfInternal(AddClipWithParameterRow(clip));
    ASSERT_GE(parameterRow, 0);
    const auto sound = Drag({voice}, 0, 0);
    const auto drawing = Drag({ink}, 0, 1);
    // onLayer aims into the row itself. With onLayer false the drop goes between rows: below the
    // given row when after is true, above it when after is false. Row -1 stands for the space
    // below all rows.
    struct Case
    {
        const char* what;
        TL_DDDragObject* drag;
        int row;
        bool onLayer;
        bool after;
        uint32_t keys;
        bool accepted;
    };
    // The same payload is tried on different targets to show that kind and place decide together:
    // the sound is refused inside a peg but accepted next to a top row, and the drawing is
    // accepted inside a peg but not inside another drawing.
    const std::vector<Case> cases{
        {"a sound level onto a peg", sound.get(), Row(*peg), true, false, 0, false},
        {"a drawing level onto a peg", drawing.get(), Row(*peg), true, false, 0, true},
        {"a drawing level onto a drawing level", drawing.get(), Row(*top), true, false, 0, false},
        {"a sound level between top rows", sound.get(), Row(*top), false, true, 0, true},
        {"below all rows", sound.get(), -1, false, false, 0, true},
        {"a level just before a parameter row", drawing.get(), parameterRow, false, false, 0, false},
        {"a link below all rows", drawing.get(), -1, false, false, kLinkKeys, true},
    };
    for (const Case& test : cases) {
        DD_DropMode mode;
        EXPECT_EQ(
            m_list->TestExternalMoveOnLayer(*test.drag, mode, test.row, Keys(test.keys), test.onLayer, test.after),
            test.accepted)
            << test.what;
        // The mode is checked for refused drops as well, because it follows from the keys alone:
        // the sound over the peg is refused and still reads as a copy.
        EXPECT_EQ(mode.m_link, test.keys == kLinkKeys) << test.what;
        EXPECT_EQ(mode.m_copy, test.keys != kLinkKeys) << test.what;
    }
    // While a template is edited nothing may be linked into it.
    m_project->SetCurrentDopeSheet(m_scene, CAnimationSetObj::kTemplateScene);
    // The payload and the place are those of the accepted link in the table, so the template scene
    // is the one thing that can turn the answer to false. The copy that follows shows that the
    // payload itself is still welcome there.
    DD_DropMode link;
    EXPECT_FALSE(m_list->TestExternalMoveOnLayer(*drawing, link, -1, Keys(kLinkKeys), false, false));
    DD_DropMode copy;
    EXPECT_TRUE(m_list->TestExternalMoveOnLayer(*drawing, copy, -1, Keys(), false, false));
}

TEST_F(WebQuenLayerDropsTest, LevelsDroppedOnTheLayersViewBecomeNewLevelsInOneUndoStep)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("Ink");
    Expose(*ink, {1, 2, 2});
    Connect();
    const auto drag = Drag({ink}, 0, 2);
    // Taken before the drop, so that the checks compare against the real count instead of a fixed
    // number.
    const int levels = Order()->GetSize();
    DD_DropMode mode;
    // The test call is more than a question: it sets the mode that the drop on the next line
    // relies on. Calling the drop with an untouched mode would test something else.
    ASSERT_TRUE(m_list->TestExternalMoveOnLayer(*drag, mode, -1, Keys(), false, false));
    m_list->ExternalMoveOnLayer(*drag, mode, -1, Keys(), false, false);
    Rebuild(true);
    EXPECT_EQ(Order()->GetSize(), levels + 1);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(LastLabel(), "internal timeline drop (left part)");
    EXPECT_EQ(m_list->GetInternalSelection().GetNumberOfLayers(), 0);
    UndoLast();
    EXPECT_EQ(Order()->GetSize(), levels);
}

TEST_F(WebQuenLayerDropsTest, TheTracksShowWhereEachDraggedLevelLands)
{
    auto* c = Add<AS_VectorGraphicLevelObj>("C");
    auto* d = Add<AS_VectorGraphicLevelObj>("D");
    Expose(*c, {1});
    Expose(*d, {1});
    Connect();
    // A drag hovering from another window shows its descriptor only: two drawing levels, the first running over
    // frames 4 to 6 and 8, the second over 10 and 11.
    DD_DragLevelDescriptorList levels;
    // The first argument of AddSequence() is the gap since the end of the previous sequence, not a
    // frame. The first run starts at 4 and lasts 3 frames, so it ends after frame 6; a gap of 1
    // then puts the single frame at 8. The second level starts its own count at 0, hence 10 is a
    // frame there.
    auto* first = new DD_DragVectorLevelDescriptor(0);
    first->AddSequence(4, 3);
    first->AddSequence(1, 1);
    auto* second = new DD_DragVectorLevelDescriptor(0);
    second->AddSequence(10, 2);
    levels.AddObjectDescriptor(first, true);
    levels.AddObjectDescriptor(second, true);
    TL_DDDragObject drag(levels);
    // The first frame is the earliest over both levels. The frame count is the span of the first
    // level, 4 to 8, which is 5 with the hole at 7 included; the span over both levels would be 8.
    EXPECT_EQ(m_list->GetDragObjectNumberOfLayers(drag), 2);
    EXPECT_EQ(m_list->GetDragObjectFirstFrame(drag), 4);
    EXPECT_EQ(m_list->GetDragObjectNumberOfFrames(drag), 5);
    DD_DropMode mode;
    // Onto the upper row: the first level lands there, the second on the entry after it in the order.
    const int upper = std::min(Entry(*c), Entry(*d));
    ASSERT_TRUE(m_list->TestExternalMoveOnTrack(drag, mode, m_list->GetRowOfInternal(upper), Keys(), 20, false));
    EXPECT_TRUE(mode.m_copy);
    EXPECT_EQ(mode.m_writeMode, DD_DropMode::eInsert);
    // Distances between the levels are kept. The drop is at frame 20 and the payload begins at 4,
    // so everything shifts by 16: the first level shows at 20 with length 5, the second at 10 + 16
    // = 26 with length 2.
    EXPECT_EQ(m_list->GetInternalLayer(upper)->GetGhostStartFrame(), 20);
    EXPECT_EQ(m_list->GetInternalLayer(upper)->GetGhostLength(), 5);
    EXPECT_EQ(m_list->GetInternalLayer(upper + 1)->GetGhostStartFrame(), 26);
    EXPECT_EQ(m_list->GetInternalLayer(upper + 1)->GetGhostLength(), 2);
}

TEST_F(WebQuenLayerDropsTest, TheTracksRefuseForeignKindsTheyCannotHold)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("Ink");
    auto* voice = Add<AS_SoundLevel>("Voice");
    auto* camera = Add<AS_CameraLevelObj>("Cam");
    auto* other = Add<AS_CameraLevelObj>("Cam2");
    Expose(*ink, {1, 1});
    Connect();
    struct Case
    {
        const char* what;
        std::vector<const AS_DopeSheetLevelObj*> dragged;
        const AS_DopeSheetLevelObj* onto;
        bool accepted;
    };
    // The second case drops a level's cells on the track they came from and is accepted, so the
    // refusals around it come from the kinds involved and not from the payload being made outside
    // the list.
    const std::vector<Case> cases{
        {"a foreign camera on a camera track", {other}, camera, false},
        {"vector cells on a vector track", {ink}, ink, true},
        {"vector cells on a sound track", {ink}, voice, false},
    };
    for (const Case& test : cases) {
        const auto drag = Drag(test.dragged, 0, 1);
        DD_DropMode mode;
        EXPECT_EQ(m_list->TestExternalMoveOnTrack(*drag, mode, Row(*test.onto), Keys(), 3, false), test.accepted)
            << test.what;
    }
}

TEST_F(WebQuenLayerDropsTest, WholeBarsOfTheOwnSelectionMoveOneStartFrameStepPerLayer)
{
    auto* a = Add<AS_VectorGraphicLevelObj>("A");
    auto* b = Add<AS_VectorGraphicLevelObj>("B");
    Expose(*a, {1, 1, 2});
    Expose(*b, {3, 3});
    Connect();
    SelectRows({a, b});
    // The payload comes from the list's own selection, unlike those of Drag(), and the later calls
    // pass true as their last argument. That is what makes the drop a move instead of a copy.
    std::unique_ptr<TL_DragObject> drag(m_list->CreateSelectionDragObject(false, false));
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(m_list->GetDragObjectNumberOfLayers(*drag), 2);
    DD_DropMode mode;
    ASSERT_TRUE(m_list->TestExternalMoveOnTrack(*drag, mode, Row(*a), Keys(), 5, true));
    EXPECT_TRUE(mode.m_move);
    // The drop names the row of A only, yet B moves along in its own row. Both bars start at 0 and
    // land at 5, so A's 1, 1, 2 fills frames 5 to 7 and B's 3, 3 fills 5 and 6, with the old
    // frames left empty.
    m_list->ExternalMoveOnTrack(*drag, mode, Row(*a), Keys(), 5, 5, true);
    Rebuild(true);
    EXPECT_EQ(Cells(*a, 7), "-----112");
    EXPECT_EQ(Cells(*b, 6), "-----33");
    EXPECT_EQ(History().GetUndoCount(), 2U);
}

TEST_F(WebQuenLayerDropsTest, MovedCellsLeaveTheirPlaceInTwoStepsOrStayWhenNothingLands)
{
    auto* a = Add<AS_VectorGraphicLevelObj>("A");
    auto* voice = Add<AS_SoundLevel>("Voice");
    Expose(*a, {1, 2, 3, 4, -1, -1, -1});
    Connect();
    Select({{a, {1, 2}}}, 1);
    std::unique_ptr<TL_DragObject> drag(m_list->CreateSelectionDragObject(false, false));
    ASSERT_NE(drag, nullptr);
    DD_DropMode mode;
    ASSERT_TRUE(m_list->TestExternalMoveOnTrack(*drag, mode, Row(*a), Keys(), 4, true));
    ASSERT_TRUE(mode.m_move);
    m_list->ExternalMoveOnTrack(*drag, mode, Row(*a), Keys(), 4, 3, true);
    Rebuild(true);
    // Taking the cells out and putting them in are filed separately, so two undos are needed below
    // to get the old exposure back.
    EXPECT_EQ(History().GetUndoCount(), 2U);
    EXPECT_EQ(LastLabel(), "internal timeline drop");
    const std::string moved = Cells(*a, 6);
    EXPECT_NE(moved, "1234---");
    UndoLast();
    UndoLast();
    EXPECT_EQ(Cells(*a, 6), "1234---");

    // The cells were taken out for a drop that lands nothing (sound cells cannot go into a drawing column): they
    // are put back, and nothing is filed.
    Select({{a, {1, 2}}}, 1);
    const auto foreign = Drag({voice}, 0, 1);
    // The mode is still the move set by the test call above; only the payload is swapped for the
    // sound's. The count is noted here, after the two undos, as the value the failed drop must
    // leave unchanged.
    const std::size_t entries = History().GetUndoCount();
    m_list->ExternalMoveOnTrack(*foreign, mode, Row(*a), Keys(), 4, 3, true);
    Rebuild(true);
    EXPECT_EQ(Cells(*a, 6), "1234---");
    EXPECT_EQ(History().GetUndoCount(), entries);
}

TEST_F(WebQuenLayerDropsTest, ATemplateDroppedWithoutTheLibraryIsRefusedWithAMessage)
{
    // Locals are destroyed in reverse order: the handler is unset before the recorder it points to
    // goes away, and the library hook is restored last.
    UT_Hook<TB_TemplateMgrInterface*>::ScopedOverride const noLibrary(TB_TemplateMgrInterface::Hook(), nullptr);
    UT_RecordingMessageHandler messages;
    UT_MsgHandlerSetter const setter(&messages);
    auto* ink = Add<AS_VectorGraphicLevelObj>("Ink");
    Expose(*ink, {1});
    Connect();
    DD_DropReceiver receiver;
    const int levels = Order()->GetSize();
    for (bool onTracks : {false, true}) {
        TL_DDDragObject drag(*new DD_FileDragAdapter(new DD_DragFile(UT_Id::FromValue(0x7701), UT_String("Walk")),
                                                     new DD_DragTemplateFileDescriptor()),
                             receiver);
        // No test call comes first, so the mode is made by hand. The refusal therefore has to come
        // from the drop itself, on the layers view and on the tracks alike, with one message for
        // each.
        DD_DropMode mode(true, false, false);
        if (onTracks)
            m_list->ExternalMoveOnTrack(drag, mode, Row(*ink), Keys(), 0, 0, false);
        else
            m_list->ExternalMoveOnLayer(drag, mode, -1, Keys(), false, false);
        EXPECT_EQ(messages.GetMessages().size(), onTracks ? 2U : 1U);
    }
    EXPECT_EQ(messages.GetMessages().back().text.utf8(), Text("IDS_TL_NO_TEMPLATE_LIBRARY", "TL_Strings"));
    EXPECT_EQ(Order()->GetSize(), levels);
    EXPECT_EQ(Cells(*ink, 1), "1-");
    EXPECT_EQ(History().GetUndoCount(), 0U);
}
