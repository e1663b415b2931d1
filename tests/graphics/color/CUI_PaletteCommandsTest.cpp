/*
 * Checks that palette undo commands step the model between two states, or refuse and leave it as
 * it was. An edit lambda changes a SmallPalettes directly and answers the inverse command;
 * UT_UndoRedoManager then executes that command. States are compared as stored bytes, so names,
 * ids, order and styles count as far as they are written, while PaletteListRecorder shows which
 * notices went out. A second table builds commands whose target does not exist or whose arguments
 * cannot be met. The plain tests at the end execute commands by hand and look at single colours
 * and styles.
 */
#include "ColorTestSupport.h"
#include "PaletteDocumentDouble.h"

#include "foundation/commands/GUT_CommandContext.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CUI_AddColorCommand.h"
#include "graphics/color/CUI_AddPaletteCommand.h"
#include "graphics/color/CUI_ClonePaletteCommand.h"
#include "graphics/color/CUI_DragColorCommand.h"
#include "graphics/color/CUI_EditColorCommand.h"
#include "graphics/color/CUI_RemoveColorCommand.h"
#include "graphics/color/CUI_RemovePaletteCommand.h"
#include "graphics/color/CUI_RenameFlavourCommand.h"
#include "graphics/color/CUI_RenamePaletteCommand.h"
#include "graphics/color/CUI_TintPaletteCommand.h"
#include "graphics/color/CUI_TypeChangePaletteCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CUI_PaletteCommandsTestSupport {

using Kinds = std::vector<CM_PaletteListData::PaletteListNotif_t>;
using Kind = CM_PaletteListData;

// Differs from the 4 that PaletteDocumentDouble answers as the current scene, so a restore to the
// command's own scene cannot be mistaken for one to the current scene.
constexpr AS_DopeSheetId kMadeInScene = 7;

// "Skin" with two styles ("Day", "Night" current), five solid colours 101..105 and a texture 106; "Hair" with one.
// The last style is current, as after duplicating a style: removing the last style leaves the one before current.
struct SmallPalettes
{
    // Rows and ids run in step: row 0 is 101, row 4 is 105 and the texture in row 5 is 106. Loops
    // over the solid colours therefore stop at 5. Both styles of "Skin" hold these colours,
    // because Clone runs after they are added.
    SmallPalettes()
    {
        list.SetDocumentContext(&document);
        skin = list.CreateNewPalette(UT_String("Skin"), UT_String("Day"));
        for (int i = 0; i < 5; ++i) {
            std::string const name = "tone " + std::to_string(i);
            // Gives red levels 0, 40, 80, 120 and 160, so the five colours differ in value as well
            // as in id and a swap shows in the stored bytes.
            auto const level = static_cast<std::uint8_t>(40 * i);
            skin->AddColor(MakeSolid(name.c_str(), CM_Rgba(level, 10, 200, 255), 101 + i));
        }
        skin->AddColor(MakeTexture("paper", BM_PixelRgba32{1, 2, 3, 255}, 106));
        skin->Clone(UT_String("Night"));
        hair = list.CreateNewPalette(UT_String("Hair"), UT_String("Day"));
        hair->AddColor(MakeSolid("strand", CM_Rgba(9, 9, 9, 255), 201));
    }

    // The yardstick for "same state" in these tests: two lists count as equal when their stored
    // bodies match byte for byte.
    Bytes Stored() const { return StoredBody(list); }

    CM_PaletteList list;
    PaletteDocumentDouble document;
    CM_Palette* skin = nullptr;
    CM_Palette* hair = nullptr;
};

// Sets the first marker of a solid colour to another colour, keeping its id, so only the value differs.
inline void Repaint(CM_BaseColorObj* object, CM_Rgba rgba)
{
    // The cast to a reference throws std::bad_cast for a texture, so callers pass rows 0 to 4 of
    // "Skin".
    auto& color = dynamic_cast<CM_Color&>(*object);
    CM_GradientData marker = color.GetCurrentVersion().front();
    marker.m_color = rgba;
    color.ModifyColorMarker(marker, false);
}

// An editor's change: it changes the model itself and answers the command that undoes it.
struct EditCase
{
    // Becomes the last part of the googletest name, so it has to be unique in the table and made
    // of letters, digits or underscores.
    char const* name;
    std::function<std::unique_ptr<UT_Command>(SmallPalettes&)> edit;
    // The exact notices, in order, that executing the command must raise; redoKinds holds the same
    // for the command that undo leaves behind for redo.
    Kinds undoKinds;
    Kinds redoKinds;
};

std::vector<EditCase> const& EditCases()
{
    // Built on the first call and kept for the run, so the table is ready whenever googletest asks
    // for the parameters.
    static std::vector<EditCase> const cases = {
        {"AddColour",
         [](SmallPalettes& s) {
             // The new colour pushes 103 from row 2 to row 3. The inverse names it by id 150 and
             // not by row.
             CM_BaseColorObj* added = s.skin->InsertColor(MakeSolid("new", CM_Rgba(1, 2, 3, 255), 150), 2);
             return std::make_unique<CUI_RemoveColorCommand>(&s.list, s.skin->GetPaletteID(), added->GetColorID(),
                                                             kMadeInScene);
         },
         {Kind::kColorRemoved},
         {Kind::kColorsAdded}},
        {"RemoveColour",
         [](SmallPalettes& s) {
             // Built before the removal, while row 2 still is colour 103; afterwards row 2 would
             // be 104 and the command would describe the wrong colour.
             auto command = std::make_unique<CUI_AddColorCommand>(&s.list, s.skin->GetPaletteID(), s.skin->GetColor(2),
                                                                  kMadeInScene);
             s.skin->RemoveColor(2);
             return command;
         },
         {Kind::kColorsAdded},
         {Kind::kColorRemoved}},
        {"EditColour",
         [](SmallPalettes& s) {
             // The command has to see the colour before the edit, since undo must bring back both
             // the old value and the old name. Two properties change here, and one kColorModified
             // notice is expected for the pair.
             auto command = std::make_unique<CUI_EditColorCommand>(&s.list, s.skin->GetColor(1), kMadeInScene);
             Repaint(s.skin->GetColor(1), CM_Rgba(250, 0, 0, 128));
             s.skin->GetColor(1)->SetName(UT_String("renamed"));
             return command;
         },
         {Kind::kColorModified},
         {Kind::kColorModified}},
        {"DragColour",
         [](SmallPalettes& s) {
             // The target of Dropped is a gap counted before the colour is taken out: 101 102 103
             // 104 105 becomes 101 103 104 102 105, so the gap at 4 ends up as row 3.
             s.skin->Dropped(1, 4); // the colour of row 1 lands at 3
             // The arguments are the row to move to, then the row to move from: this takes 102
             // from row 3 back to row 1.
             return std::make_unique<CUI_DragColorCommand>(&s.list, s.skin->GetPaletteID(), 1, 3, kMadeInScene);
         },
         {Kind::kColorMoved},
         {Kind::kColorMoved}},
        {"AddPalette",
         [](SmallPalettes& s) {
             CM_Palette* added = s.list.CreateNewPalette(UT_String("Eyes"), UT_String("Day"));
             added->AddColor(MakeSolid("iris", CM_Rgba(0, 90, 0, 255), 301));
             // With false the command removes the whole palette; with true, as in AddStyle, it
             // removes just the current style.
             return std::make_unique<CUI_RemovePaletteCommand>(&s.list, added->GetPaletteID(), false, kMadeInScene);
         },
         {Kind::kPaletteRemoved},
         {Kind::kPaletteAdded}},
        {"RemovePalette",
         [](SmallPalettes& s) {
             CM_ColorId_t const id = s.skin->GetPaletteID();
             // Made while the palette is still in the list, since the command gets no more than an
             // id to find it by.
             auto command = std::make_unique<CUI_AddPaletteCommand>(&s.list, id, kMadeInScene);
             s.list.RemovePalette(id);
             return command;
         },
         {Kind::kPaletteAdded},
         {Kind::kPaletteRemoved}},
        {"AddStyle",
         [](SmallPalettes& s) {
             // The clone becomes the current style, which is the one the command below takes away
             // on undo.
             s.skin->Clone(UT_String("Dusk"));
             return std::make_unique<CUI_RemovePaletteCommand>(&s.list, s.skin->GetPaletteID(), true, kMadeInScene);
         },
         {Kind::kStyleRemoved},
         {Kind::kPaletteRemoving, Kind::kPaletteReverted}},
        {"RemoveStyle",
         [](SmallPalettes& s) {
             // Made before RemoveClone, so that "Night" is still there to be kept. Bringing a
             // style back is announced as kPaletteRemoving then kPaletteReverted and not as an
             // added style, here on undo and in AddStyle on redo.
             auto command = std::make_unique<CUI_ClonePaletteCommand>(&s.list, s.skin->GetPaletteID(), kMadeInScene);
             s.skin->RemoveClone(s.skin->GetCurrentType());
             return command;
         },
         {Kind::kPaletteRemoving, Kind::kPaletteReverted},
         {Kind::kStyleRemoved}},
        {"RenamePalette",
         [](SmallPalettes& s) {
             auto command = std::make_unique<CUI_RenamePaletteCommand>(&s.list, s.skin->GetPaletteID(), kMadeInScene);
             s.skin->SetName(UT_String("Face"));
             return command;
         },
         {Kind::kPaletteRenamed},
         {Kind::kPaletteRenamed}},
        {"RenameStyle",
         [](SmallPalettes& s) {
             // Made while the current style is still called "Night", the name undo has to restore.
             auto command = std::make_unique<CUI_RenameFlavourCommand>(&s.list, s.skin->GetPaletteID(), kMadeInScene);
             s.skin->SetStyleName(UT_String("Morning"));
             return command;
         },
         {Kind::kStyleRenamed},
         {Kind::kStyleRenamed}},
        {"ChangeStyle",
         [](SmallPalettes& s) {
             auto command =
                 std::make_unique<CUI_TypeChangePaletteCommand>(&s.list, s.skin->GetPaletteID(), kMadeInScene);
             // Switches from "Night" (1) to "Day" (0); the command was made first, so it can still
             // learn that 1 was current.
             s.skin->SetCurrentType(0);
             return command;
         },
         {Kind::kCurrentStyleChanged},
         {Kind::kCurrentStyleChanged}},
        {"Tint",
         [](SmallPalettes& s) {
             // An untinted copy made by storing the palette and loading it again, taken before the
             // repaint because it supplies the colours undo returns to.
             auto copy = std::make_unique<CM_Palette>();
             LoadBody(*copy, StoredBody(*s.skin));
             for (std::size_t i = 0; i < 5; ++i)
                 Repaint(s.skin->GetColor(i), CM_Rgba(255, 255, 0, 255));
             // The copy is destroyed when this lambda returns, before Undo runs, so the case can
             // pass only if the command takes what it needs from the copy in its constructor.
             return std::make_unique<CUI_TintPaletteCommand>(&s.list, s.skin->GetPaletteID(), copy.get(), kMadeInScene);
         },
         {Kind::kPaletteTinted},
         {Kind::kPaletteTinted}},
    };
    return cases;
}

class CUI_PaletteCommandsEditTest : public testing::TestWithParam<EditCase>
{
protected:
    // Declared before the recorder and the history: members are destroyed in reverse order, so the
    // recorder can still detach from the list and the commands, which hold a pointer to it, go
    // first.
    SmallPalettes m_palettes;
    PaletteListRecorder m_recorder{m_palettes.list};
    UT_UndoRedoManager m_history;
    std::vector<AS_DopeSheetId> m_restored;
    // Last member, so it is destroyed before m_restored, the vector its lambda writes to.
    UT_Hook<GUT_CommandContext::RestoreHook>::ScopedOverride m_restoreHook{
        GUT_CommandContext::RestoreSceneHook(), [this](AS_DopeSheetId const& scene) { m_restored.push_back(scene); }};
};

// Takes one edit through undo, redo and undo again. The second undo matters because it executes a
// command made by the redo, not the one the edit returned.
TEST_P(CUI_PaletteCommandsEditTest, UndoAndRedoStepBetweenTheStatesWithTheirNotices)
{
    Bytes const before = m_palettes.Stored();
    m_history.AddUndo(GetParam().edit(m_palettes), UT_String("edit"));
    Bytes const after = m_palettes.Stored();
    // Guards the table: an edit that changed nothing would make the comparisons below pass without
    // testing a command.
    ASSERT_NE(before, after);

    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(m_palettes.Stored(), before);
    // The recorder was not cleared after the edit, so this also requires that changing the model
    // directly sends no notice; the list must hold the command's own notices and nothing else.
    EXPECT_EQ(m_recorder.Kinds(), GetParam().undoKinds);
    // One entry means that the undo restored the scene once, and that it was the scene given to
    // the command.
    EXPECT_EQ(m_restored, std::vector<AS_DopeSheetId>{kMadeInScene});

    // Drops the undo notices so that the next comparison sees those of the redo alone.
    m_recorder.m_notices.clear();
    ASSERT_TRUE(m_history.Redo());
    EXPECT_EQ(m_palettes.Stored(), after);
    EXPECT_EQ(m_recorder.Kinds(), GetParam().redoKinds);

    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(m_palettes.Stored(), before);
    EXPECT_EQ(m_history.GetRedoCount(), 1u);
    // Covers the notices of the redo and of the second undo, since the list was last cleared
    // before the redo. None may carry -1 as its palette id.
    for (PaletteNotice const& notice : m_recorder.m_notices)
        EXPECT_NE(notice.paletteId, CM_ColorId_t(-1));
}

// Commands take colours, styles and palettes out and put them back; this makes sure the result is
// still a list that can be read. The fresh list must consume all the bytes and store the same ones
// again.
TEST_P(CUI_PaletteCommandsEditTest, ListStoredAfterUndoAndRedoReadsBackIdentical)
{
    m_history.AddUndo(GetParam().edit(m_palettes), UT_String("edit"));
    ASSERT_TRUE(m_history.Undo());
    ASSERT_TRUE(m_history.Redo());
    Bytes const stored = m_palettes.Stored();

    CM_PaletteList reopened;
    EXPECT_EQ(LoadBody(reopened, stored), 0u);
    EXPECT_EQ(StoredBody(reopened), stored);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CUI_PaletteCommandsEditTest, testing::ValuesIn(EditCases()),
                         [](testing::TestParamInfo<EditCase> const& info) { return std::string(info.param.name); });

// A command whose target has gone: after the setup breaks it, undo refuses, changes nothing and keeps both lists.
struct StaleCase
{
    char const* name;
    // Answers a command that cannot be carried out, either because its target was removed after it
    // was made or because its arguments never fitted.
    std::function<std::unique_ptr<UT_Command>(SmallPalettes&)> make;
};

std::vector<StaleCase> const& StaleCases()
{
    static std::vector<StaleCase> const cases = {
        {"RemoveColourGone",
         [](SmallPalettes& s) {
             // "Skin" has ids 101 to 106, so 999 finds no colour although the palette itself
             // exists.
             return std::make_unique<CUI_RemoveColorCommand>(&s.list, s.skin->GetPaletteID(), 999, kMadeInScene);
         }},
        {"AddColourPaletteGone",
         [](SmallPalettes& s) {
             auto command = std::make_unique<CUI_AddColorCommand>(&s.list, s.hair->GetPaletteID(), s.hair->GetColor(0),
                                                                  kMadeInScene);
             // Removed after the command was made, so the command holds a good colour but has no
             // palette to put it in.
             s.list.RemovePalette(s.hair->GetPaletteID());
             return command;
         }},
        {"AddColourIdInUse",
         [](SmallPalettes& s) {
             // Colour 101 has not been removed, so adding it again would put the same id in the
             // palette twice.
             return std::make_unique<CUI_AddColorCommand>(&s.list, s.skin->GetPaletteID(), s.skin->GetColor(0),
                                                          kMadeInScene);
         }},
        {"DragPastTheColours",
         [](SmallPalettes& s) {
             // Row 9 as the target lies beyond the six rows 0 to 5; the source row 0 is valid. The
             // next case turns this round, with a good target and -1 as the source.
             return std::make_unique<CUI_DragColorCommand>(&s.list, s.skin->GetPaletteID(), 9, 0, kMadeInScene);
         }},
        {"DragNegative",
         [](SmallPalettes& s) {
             return std::make_unique<CUI_DragColorCommand>(&s.list, s.skin->GetPaletteID(), 0, -1, kMadeInScene);
         }},
        {"AddPaletteThatIsThere",
         [](SmallPalettes& s) {
             // The palette is still in the list, so adding it back would give two palettes with
             // one id.
             return std::make_unique<CUI_AddPaletteCommand>(&s.list, s.skin->GetPaletteID(), kMadeInScene);
         }},
        {"AddPaletteNeverSaved",
         [](SmallPalettes& s) { return std::make_unique<CUI_AddPaletteCommand>(&s.list, 4242, kMadeInScene); }},
        {"RemovePaletteGone",
         [](SmallPalettes& s) {
             return std::make_unique<CUI_RemovePaletteCommand>(&s.list, 4242, false, kMadeInScene);
         }},
        {"RemoveOnlyStyle",
         [](SmallPalettes& s) {
             // "Hair" has a single style and true asks for a style to be removed, which would
             // leave the palette without one.
             return std::make_unique<CUI_RemovePaletteCommand>(&s.list, s.hair->GetPaletteID(), true, kMadeInScene);
         }},
        {"ClonePaletteGone",
         [](SmallPalettes& s) {
             auto command = std::make_unique<CUI_ClonePaletteCommand>(&s.list, s.hair->GetPaletteID(), kMadeInScene);
             s.list.RemovePalette(s.hair->GetPaletteID());
             return command;
         }},
        {"RenamePaletteGone",
         [](SmallPalettes& s) { return std::make_unique<CUI_RenamePaletteCommand>(&s.list, 4242, kMadeInScene); }},
        {"RenameStyleGone",
         [](SmallPalettes& s) {
             // Makes style 1 current, so the command is made for that style. Removing it leaves
             // one style, at index 0, and index 1 no longer exists when undo runs.
             s.skin->SetCurrentType(1);
             auto command = std::make_unique<CUI_RenameFlavourCommand>(&s.list, s.skin->GetPaletteID(), kMadeInScene);
             s.skin->RemoveClone(1);
             return command;
         }},
        {"ChangeToStyleGone",
         [](SmallPalettes& s) {
             s.skin->SetCurrentType(1);
             auto command =
                 std::make_unique<CUI_TypeChangePaletteCommand>(&s.list, s.skin->GetPaletteID(), kMadeInScene);
             s.skin->RemoveClone(1);
             return command;
         }},
        {"TintWithoutCopy",
         [](SmallPalettes& s) {
             return std::make_unique<CUI_TintPaletteCommand>(&s.list, s.skin->GetPaletteID(), nullptr, kMadeInScene);
         }},
        {"TintPaletteGone",
         [](SmallPalettes& s) {
             // Passes a real palette as the copy, so the missing palette id is the sole reason to
             // refuse.
             return std::make_unique<CUI_TintPaletteCommand>(&s.list, 4242, s.skin, kMadeInScene);
         }},
    };
    return cases;
}

class CUI_PaletteCommandsStaleTest : public testing::TestWithParam<StaleCase>
{
protected:
    SmallPalettes m_palettes;
    PaletteListRecorder m_recorder{m_palettes.list};
    UT_UndoRedoManager m_history;
};

// A refusal must leave four things alone: the stored list, the observers, the undo list, which
// keeps its command, and the redo list, which gains none.
TEST_P(CUI_PaletteCommandsStaleTest, RefusesAndChangesNothing)
{
    m_history.AddUndo(GetParam().make(m_palettes), UT_String("stale"));
    // Some cases change the palettes while they make the command; clearing here leaves the check
    // below with what the undo itself sends.
    m_recorder.m_notices.clear();
    Bytes const before = m_palettes.Stored();

    EXPECT_FALSE(m_history.Undo());
    EXPECT_EQ(m_palettes.Stored(), before);
    EXPECT_TRUE(m_recorder.m_notices.empty());
    EXPECT_EQ(m_history.GetUndoCount(), 1u);
    EXPECT_EQ(m_history.GetRedoCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CUI_PaletteCommandsStaleTest, testing::ValuesIn(StaleCases()),
                         [](testing::TestParamInfo<StaleCase> const& info) { return std::string(info.param.name); });

// Pins down the argument order of the drag command: (1, 4) takes the colour in row 4 to row 1,
// giving 101 105 102 103 104 106, and its inverse takes it from row 1 back to row 4.
TEST(CUI_PaletteCommands, DragMovesTheSourceColourOntoTheTargetIndexBothWays)
{
    SmallPalettes s;
    CM_ColorId_t const fourth = s.skin->GetColor(4)->GetColorID();
    std::unique_ptr<UT_Command> up(new CUI_DragColorCommand(&s.list, s.skin->GetPaletteID(), 1, 4, kMadeInScene));
    // Execute returns the inverse as a raw pointer that the caller owns, hence the unique_ptr
    // around each result, even the last one that is not used.
    std::unique_ptr<UT_Command> down(up->Execute());
    EXPECT_EQ(s.skin->GetColor(1)->GetColorID(), fourth);
    std::unique_ptr<UT_Command> again(down->Execute());
    EXPECT_EQ(s.skin->GetColor(4)->GetColorID(), fourth);
}

TEST(CUI_PaletteCommands, UndoingAnAddedColourRemovesItWithNoObserverAndRedoPutsItBackWithItsId)
{
    SmallPalettes s;
    CM_BaseColorObj* added = s.skin->InsertColor(MakeSolid("new", CM_Rgba(1, 2, 3, 255), 150), 1);
    std::unique_ptr<UT_Command> remove(
        new CUI_RemoveColorCommand(&s.list, s.skin->GetPaletteID(), added->GetColorID(), kMadeInScene));
    std::unique_ptr<UT_Command> add(remove->Execute());
    // Find answers a row, and the colour count when the id is not there: 6 here, after the seventh
    // colour was removed.
    EXPECT_EQ(s.skin->Find(150), s.skin->GetColorCount());
    EXPECT_EQ(s.list.FindColor(150), nullptr);
    std::unique_ptr<UT_Command> again(add->Execute());
    EXPECT_EQ(s.skin->Find(150), 1u);
}

TEST(CUI_PaletteCommands, UndoingAStyleRemovalBringsBackEveryStyleWithTheOneThatWasCurrent)
{
    SmallPalettes s;
    s.skin->Clone(UT_String("C"));
    // Makes a middle style current; with the last one current, a command that went for the last
    // style would pass as well.
    s.skin->SetCurrentType(1); // Day, Night, C with Night current
    std::unique_ptr<UT_Command> remove(
        new CUI_RemovePaletteCommand(&s.list, s.skin->GetPaletteID(), true, kMadeInScene));
    std::unique_ptr<UT_Command> reverse(remove->Execute());
    // The cast picks the lookup by id; a plain integer, as in GetPalette(0) below, picks the
    // lookup by position.
    CM_Palette* skin = s.list.GetPalette(CM_ColorId_t(s.skin->GetPaletteID()));
    ASSERT_EQ(skin->GetStyleCount(), 2u);
    EXPECT_EQ(skin->GetStyle(1).m_name, UT_String("C"));
    // "C" has moved from index 2 to 1, so the current index stays 1 but now means another style.
    EXPECT_EQ(skin->GetCurrentType(), 1u);

    std::unique_ptr<UT_Command> redo(reverse->Execute());
    // Looked up again, by position, because bringing back a style announces the palette as
    // removing and reverted; the earlier pointer is not relied on.
    skin = s.list.GetPalette(0);
    ASSERT_EQ(skin->GetStyleCount(), 3u);
    EXPECT_EQ(skin->GetStyle(1).m_name, UT_String("Night"));
    EXPECT_EQ(skin->GetCurrentType(), 1u);
}

TEST(CUI_PaletteCommands, TintPairsColoursByIdSkipsTheMissingAndLeavesTexturesAlone)
{
    SmallPalettes s;
    auto copy = std::make_unique<CM_Palette>();
    LoadBody(*copy, StoredBody(*s.skin));
    Bytes const texture = StoredBody(*s.skin->GetColor(5));
    for (std::size_t i = 0; i < 5; ++i)
        Repaint(s.skin->GetColor(i), CM_Rgba(255, 255, 0, 255));
    // Moves 101 behind 105, so the rows are 102 103 104 105 101 106. Pairing by row would now give
    // colours the wrong values.
    s.skin->Dropped(0, 5); // reorder: the copy's order no longer matches
    // The cast selects removal by id rather than by row. Colour 103 is now in the copy but not in
    // the palette, and 160 below is the opposite case.
    s.skin->RemoveColor(CM_ColorId_t(103));
    s.skin->AddColor(MakeSolid("late", CM_Rgba(7, 7, 7, 255), 160));

    std::unique_ptr<UT_Command> tint(
        new CUI_TintPaletteCommand(&s.list, s.skin->GetPaletteID(), copy.get(), kMadeInScene));
    std::unique_ptr<UT_Command> reverse(tint->Execute());
    // 103 is left out because it was removed. Each of the others must have gone from the repainted
    // yellow back to its value in the copy.
    for (int id : {101, 102, 104, 105})
        EXPECT_EQ(SolidOf(s.list.FindColor(id)), SolidOf(copy->GetColor(copy->Find(id)))) << id;
    EXPECT_EQ(SolidOf(s.list.FindColor(160)), CM_Rgba(7, 7, 7, 255));
    // The texture was stored before the changes, so equal bytes show that the tint passed over it,
    // although the copy holds a 106 as well.
    EXPECT_EQ(StoredBody(*s.list.FindColor(106)), texture);
}

} // namespace CUI_PaletteCommandsTestSupport
