/*
 * Exercises how a palette list takes in colours saved with a drawing, and the commands that make
 * this undoable. Each table entry maps a colour id to a palette name and a saved colour;
 * RecoverPalette adds the colours the list lacks, and overwrites existing ones only when automatic
 * update is on. With a document and undo recording, the changes of one call become one step in the
 * document's history. Executing a command returns its inverse, so undo and redo are a chain of
 * such calls. The tests check the colours, the notices sent to a recorder and the history
 * together.
 */
#include "graphics/color/CM_PaletteList.h"

#include "ColorTestSupport.h"
#include "PaletteDocumentDouble.h"
#include "foundation/commands/GUT_CommandContext.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/color/CM_EditColorCommand.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_RecoverColors.h"

#include <gtest/gtest.h>

namespace {

using Kind = CM_PaletteListData::PaletteListNotif_t;

CM_Rgba const kRed(255, 0, 0, 255);
CM_Rgba const kGreen(0, 255, 0, 255);
CM_Rgba const kBlue(0, 0, 255, 255);

// Shared set-up: a list tied to a document double, a recorder listening to the list, and a hook
// that notes each scene whose context is restored.
class CM_RecoverPaletteTest : public ::testing::Test
{
protected:
    CM_RecoverPaletteTest() { m_list.SetDocumentContext(&m_document); }

    // The table takes a colour that the drawing saved, with the palette name it gave.
    void Put(long long id, char const* paletteName, std::unique_ptr<CM_BaseColorObj> color)
    {
        // The record gets a raw pointer, and the call to RecoverPalette then takes charge of the
        // object and sets the pointer to null. An entry put in the table but not recovered would
        // keep its colour unfreed.
        m_table[CM_ColorId_t::FromValue(id)] = CM_ColorRecoveryInfo(UT_String(paletteName), color.release());
    }

    // Members are built in this order and destroyed in reverse. The list must exist before the
    // recorder that attaches to it, and it outlives the document and its history.
    CM_PaletteList m_list;
    PaletteDocumentDouble m_document;
    PaletteListRecorder m_recorder{m_list};
    CM_PaletteList::RecoveryTable m_table;
    std::vector<AS_DopeSheetId> m_restored;
    // Replaces the global restore hook for the lifetime of one test. The lambda writes to
    // m_restored, so it is declared after that vector and goes away before it.
    UT_Hook<GUT_CommandContext::RestoreHook>::ScopedOverride m_restoreHook{
        GUT_CommandContext::RestoreSceneHook(), [this](AS_DopeSheetId const& scene) { m_restored.push_back(scene); }};
};

TEST_F(CM_RecoverPaletteTest, MissingColoursGoIntoANewPaletteThatUndoTakesAwayAndRedoBringsBack)
{
    Put(200, "Skin", MakeSolid("cheek", kRed, 200));
    Put(201, "Skin", MakeSolid("nose", kBlue, 201));
    m_list.RecoverPalette(m_table);

    // The list has taken the colours over, so the table must hold no pointer that somebody could
    // free a second time.
    for (auto const& [id, record] : m_table)
        EXPECT_EQ(record.m_color, nullptr);
    CM_Palette* skin = m_list.GetPaletteByName(UT_String("Skin"));
    ASSERT_NE(skin, nullptr);
    // The id is kept because the undo below removes the palette, after which the skin pointer may
    // not be used.
    CM_ColorId_t const skinId = skin->GetPaletteID();
    EXPECT_EQ(skin->GetStyle(0).m_name, UT_String("Recovered"));
    ASSERT_EQ(skin->GetColorCount(), 2u);
    EXPECT_EQ(SolidOf(m_list.FindColor(201)), kBlue);
    // Two colours went into one palette, and that gives one notice and one undo step, not two.
    ASSERT_EQ(m_recorder.m_notices.size(), 1u);
    EXPECT_EQ(m_recorder.m_notices[0].kind, Kind::kColorsAdded);
    EXPECT_EQ(m_recorder.m_notices[0].paletteId, skinId);
    ASSERT_EQ(m_document.m_history.GetUndoCount(), 1u);
    EXPECT_EQ(m_document.m_history.GetUndoLabel(), UT_String("Recover Colours"));

    m_recorder.m_notices.clear();
    ASSERT_TRUE(m_document.m_history.Undo());
    EXPECT_EQ(m_restored, std::vector<AS_DopeSheetId>{AS_DopeSheetId(4)});
    // The step created the palette itself, so undoing it removes the palette along with its
    // colours. Listeners hear of it both before and after the removal.
    EXPECT_EQ(m_list.GetPaletteCount(), 0u);
    EXPECT_EQ(m_list.FindColor(200), nullptr);
    EXPECT_EQ(m_list.FindColor(201), nullptr);
    EXPECT_EQ(m_recorder.Kinds(), (std::vector<Kind>{Kind::kPaletteRemoving, Kind::kPaletteRemoved}));
    EXPECT_EQ(m_recorder.m_notices[0].paletteId, skinId);
    EXPECT_EQ(m_recorder.m_notices[1].paletteId, skinId);

    m_recorder.m_notices.clear();
    ASSERT_TRUE(m_document.m_history.Redo());
    // Redo brings the palette back under its old id, but it is looked up afresh since the earlier
    // object was removed.
    skin = m_list.GetPaletteByName(UT_String("Skin"));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetPaletteID(), skinId);
    ASSERT_EQ(skin->GetColorCount(), 2u);
    EXPECT_EQ(skin->GetColor(0)->GetName(), UT_String("cheek"));
    EXPECT_EQ(SolidOf(m_list.FindColor(200)), kRed);
    EXPECT_EQ(m_recorder.Kinds(), std::vector<Kind>{Kind::kColorsAdded});
    EXPECT_EQ(m_recorder.m_notices[0].paletteId, skinId);

    // The undo made by the redo must work as well, so the chain of inverses is followed one link
    // further.
    ASSERT_TRUE(m_document.m_history.Undo());
    EXPECT_EQ(m_list.GetPaletteCount(), 0u);
}

TEST_F(CM_RecoverPaletteTest, UndoInAPaletteThatKeepsOtherColoursRemovesOnlyTheRecoveredOne)
{
    CM_Palette* skin = m_list.CreateNewPalette(UT_String("Skin"), UT_String("s"));
    // This colour was there before the recovery, so it must survive the undo and keep the palette
    // alive with it.
    skin->AddColor(MakeSolid("old", kGreen, 300));
    Put(301, "Skin", MakeSolid("new", kRed, 301));
    m_list.RecoverPalette(m_table);
    ASSERT_EQ(skin->GetColorCount(), 2u);

    m_recorder.m_notices.clear();
    ASSERT_TRUE(m_document.m_history.Undo());
    ASSERT_EQ(m_list.GetPaletteCount(), 1u);
    ASSERT_EQ(skin->GetColorCount(), 1u);
    EXPECT_EQ(skin->GetColor(0)->GetName(), UT_String("old"));
    EXPECT_EQ(m_list.FindColor(301), nullptr);
    // The palette stays, so no palette removal is reported. Listeners get kColorsAdded for it, the
    // same kind as when the colour came in.
    EXPECT_EQ(m_recorder.Kinds(), std::vector<Kind>{Kind::kColorsAdded});
    EXPECT_EQ(m_recorder.m_notices[0].paletteId, skin->GetPaletteID());
}

TEST_F(CM_RecoverPaletteTest, ColourWithoutPaletteNameGoesToTheRecoveredPalette)
{
    // An existing palette is no fallback for colours without a name. Both go together into one new
    // palette, which makes two in all.
    m_list.CreateNewPalette(UT_String("Skin"), UT_String("s"));
    Put(400, "", MakeSolid("lost", kRed, 400));
    Put(401, "", MakeSolid("found", kBlue, 401));
    m_list.RecoverPalette(m_table);
    CM_Palette* recovered = m_list.GetPaletteByName(UT_String("Recovered"));
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(recovered->GetStyle(0).m_name, UT_String("Recovered"));
    EXPECT_EQ(recovered->GetColorCount(), 2u);
    EXPECT_EQ(m_list.GetPaletteCount(), 2u);
}

TEST_F(CM_RecoverPaletteTest, ColourThatLostItsIdTakesTheDrawingsIdAndAName)
{
    // The colour itself carries id -1, so the table key 77 becomes its id. Its own name is dropped
    // for a fixed one that depends on whether it is a colour or a texture.
    Put(77, "Skin", MakeSolid("whatever", kRed, -1));
    Put(78, "Skin", MakeTexture("cloth", {1, 2, 3, 255}, -1));
    m_list.RecoverPalette(m_table);
    CM_BaseColorObj const* color = m_list.FindColor(77);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetColorID(), CM_ColorId_t(77));
    EXPECT_EQ(color->GetName(), UT_String("Deleted Colour"));
    CM_BaseColorObj const* texture = m_list.FindColor(78);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), UT_String("Deleted Texture"));
}

TEST_F(CM_RecoverPaletteTest, ColoursTheDocumentHasChangeNothingWithoutAutomaticUpdate)
{
    CM_Palette* skin = m_list.CreateNewPalette(UT_String("Skin"), UT_String("s"));
    skin->AddColor(MakeSolid("face", kGreen, 500));
    Put(500, "Skin", MakeSolid("face", kRed, 500));
    // The list knows the eraser colour although no palette here holds it. It has to count as
    // present, or its empty palette name would lead to a "Recovered" palette and a count of 2.
    Put(CM_kEraserColorId, "", MakeSolid("eraser", kBlue, CM_kEraserColorId));
    m_list.RecoverPalette(m_table);

    EXPECT_EQ(SolidOf(m_list.FindColor(500)), kGreen);
    EXPECT_EQ(SolidOf(m_list.FindColor(CM_kEraserColorId)), CM_Rgba(255, 255, 255, 255));
    // The recorder has listened from the start, so this also shows that creating a palette and
    // adding a colour directly send no notice.
    EXPECT_TRUE(m_recorder.m_notices.empty());
    EXPECT_TRUE(m_document.m_history.IsUndoListEmpty());
    EXPECT_EQ(m_list.GetPaletteCount(), 1u);
    // Saved colours that were not needed are taken from the table too, so the caller has nothing
    // left to free.
    for (auto const& [id, record] : m_table)
        EXPECT_EQ(record.m_color, nullptr);
}

TEST_F(CM_RecoverPaletteTest, AutomaticUpdateOfColoursThatAreAlreadySoLeavesNoStepAndNoNotice)
{
    // A project opened with its own drawings: every saved colour equals the palette's.
    CM_Palette* skin = m_list.CreateNewPalette(UT_String("Skin"), UT_String("s"));
    skin->AddColor(MakeSolid("face", kGreen, 700));
    auto gradient = std::make_unique<CM_Color>(UT_String("sky"), CM_Color::kLinearGradient, 701, true);
    gradient->AddColorMarker(CM_GradientData(0.0, kRed));
    gradient->AddColorMarker(CM_GradientData(1.0, kBlue));
    skin->AddColor(std::move(gradient));
    m_list.SetAutomaticColorUpdate(true);

    Put(700, "Skin", MakeSolid("face", kGreen, 700));
    // A second object with the same type and markers as the palette's gradient. Equality has to be
    // judged by content, since the two are different objects.
    auto saved = std::make_unique<CM_Color>(UT_String("sky"), CM_Color::kLinearGradient, 701, true);
    saved->AddColorMarker(CM_GradientData(0.0, kRed));
    saved->AddColorMarker(CM_GradientData(1.0, kBlue));
    Put(701, "Skin", std::move(saved));
    m_list.RecoverPalette(m_table);

    EXPECT_TRUE(m_document.m_history.IsUndoListEmpty());
    EXPECT_TRUE(m_recorder.m_notices.empty());
    EXPECT_EQ(SolidOf(m_list.FindColor(700)), kGreen);

    // One colour that differs is still updated, as one step.
    Put(700, "Skin", MakeSolid("face", kRed, 700));
    m_list.RecoverPalette(m_table);
    EXPECT_EQ(SolidOf(m_list.FindColor(700)), kRed);
    EXPECT_EQ(m_document.m_history.GetUndoCount(), 1u);
}

TEST_F(CM_RecoverPaletteTest, AutomaticUpdateOverwritesColoursAndUndoRestoresThem)
{
    CM_Palette* skin = m_list.CreateNewPalette(UT_String("Skin"), UT_String("s"));
    skin->AddColor(MakeSolid("face", kGreen, 600));
    // The last argument makes this texture a tile, and the saved one below is not, so IsTile()
    // tells which state is in force.
    skin->AddColor(MakeTexture("cloth", {1, 1, 1, 255}, 601, true));
    m_list.SetAutomaticColorUpdate(true);

    auto gradient = std::make_unique<CM_Color>(UT_String("face"), CM_Color::kLinearGradient, 600, true);
    gradient->AddColorMarker(CM_GradientData(0.0, kRed));
    gradient->AddColorMarker(CM_GradientData(1.0, kBlue));
    Put(600, "Skin", std::move(gradient));
    Put(601, "Skin", MakeTexture("cloth", {9, 9, 9, 255}, 601, false));
    // This id is new to the document, so one call has to overwrite two colours and add a third,
    // all within a single undo step.
    Put(602, "Skin", MakeSolid("added", kBlue, 602));
    m_list.RecoverPalette(m_table);

    // These references are used across undo and redo. That works because an update changes the
    // existing object in place and does not replace it.
    auto const& face = dynamic_cast<CM_Color const&>(*m_list.FindColor(600));
    auto const& cloth = dynamic_cast<CM_Texture const&>(*m_list.FindColor(601));
    EXPECT_EQ(face.GetColorType(), CM_Color::kLinearGradient);
    EXPECT_EQ(face.GetColor(1.0), kBlue);
    EXPECT_FALSE(cloth.IsTile());
    EXPECT_EQ(skin->GetColorCount(), 3u);
    // Only the palette notice is sent on recovery; the two overwritten colours get no
    // kColorModified of their own here, unlike in the undo below.
    EXPECT_EQ(m_recorder.Kinds(), std::vector<Kind>{Kind::kColorsAdded});
    ASSERT_EQ(m_document.m_history.GetUndoCount(), 1u);

    m_recorder.m_notices.clear();
    ASSERT_TRUE(m_document.m_history.Undo());
    EXPECT_EQ(face.GetColorType(), CM_Color::kSolid);
    // A solid colour gives the same answer at each position, so asking at 1.0 returns green where
    // the gradient gave its end colour, blue.
    EXPECT_EQ(face.GetColor(1.0), kGreen);
    EXPECT_TRUE(cloth.IsTile());
    EXPECT_EQ(m_list.FindColor(602), nullptr);
    EXPECT_EQ(skin->GetColorCount(), 2u);
    // The undo also takes colour 602 out, which may send notices of another kind, so only the
    // edits are counted: one for 600 and one for 601.
    std::size_t edits = 0;
    for (PaletteNotice const& notice : m_recorder.m_notices)
        if (notice.kind == Kind::kColorModified) {
            EXPECT_EQ(notice.paletteId, skin->GetPaletteID());
            ++edits;
        }
    EXPECT_EQ(edits, 2u);

    ASSERT_TRUE(m_document.m_history.Redo());
    EXPECT_EQ(face.GetColorType(), CM_Color::kLinearGradient);
    EXPECT_FALSE(cloth.IsTile());
    EXPECT_EQ(SolidOf(m_list.FindColor(602)), kBlue);
}

TEST_F(CM_RecoverPaletteTest, WithoutUndoRecordingTheChangeStaysAndNoStepIsMade)
{
    // The argument turns undo recording off. The list still has a document, so the empty history
    // at the end is due to this flag alone.
    CM_PaletteList list(false);
    list.SetDocumentContext(&m_document);
    list.SetAutomaticColorUpdate(true);
    CM_Palette* skin = list.CreateNewPalette(UT_String("Skin"), UT_String("s"));
    skin->AddColor(MakeSolid("face", kGreen, 700));
    CM_PaletteList::RecoveryTable table;
    table[700] = CM_ColorRecoveryInfo(UT_String("Skin"), MakeSolid("face", kRed, 700).release());
    table[701] = CM_ColorRecoveryInfo(UT_String("Skin"), MakeSolid("new", kRed, 701).release());
    list.RecoverPalette(table);
    EXPECT_EQ(SolidOf(list.FindColor(700)), kRed);
    EXPECT_NE(list.FindColor(701), nullptr);
    EXPECT_TRUE(m_document.m_history.IsUndoListEmpty());
}

TEST_F(CM_RecoverPaletteTest, ListWithoutDocumentRecoversWithoutUndo)
{
    // No document is set, so there is no history to put a step into. The recovery must go through
    // without one.
    CM_PaletteList list;
    CM_PaletteList::RecoveryTable table;
    table[710] = CM_ColorRecoveryInfo(UT_String("Skin"), MakeSolid("new", kRed, 710).release());
    list.RecoverPalette(table);
    EXPECT_NE(list.FindColor(710), nullptr);
}

TEST_F(CM_RecoverPaletteTest, RecoveredColourGetsAValueForEveryStyleOfItsPalette)
{
    CM_Palette* skin = m_list.CreateNewPalette(UT_String("Skin"), UT_String("day"));
    skin->AddColor(MakeSolid("old", kGreen, 800));
    skin->Clone(UT_String("night"));
    skin->Clone(UT_String("dusk"));
    // Three styles exist and the last Clone made index 2 current. Choosing 1 makes the palette's
    // index match the one saved in the colour.
    skin->SetCurrentType(1);

    // The drawing saved its colour with two values, the second current.
    auto saved = MakeSolid("new", kBlue, 801);
    // Adds a second value and selects it, then paints only that one red. The colour now holds blue
    // and red, so the checks can tell which value was carried over.
    saved->AddCurrent();
    saved->SetCurrent(1);
    auto marker = saved->GetCurrentVersion()[0];
    marker.m_color = kRed;
    saved->ModifyColorMarker(marker, false);
    Put(801, "Skin", std::move(saved));
    m_list.RecoverPalette(m_table);

    auto const& recovered = dynamic_cast<CM_Color const&>(*m_list.FindColor(801));
    // Two values must grow to three. Style 1 shows the saved red, and the added third value is red
    // as well and not the blue of the first.
    EXPECT_EQ(recovered.Size(), 3u);
    EXPECT_EQ(recovered.GetVersionIndex(), 1u);
    EXPECT_EQ(recovered.GetColor(), kRed);
    skin->SetCurrentType(2);
    EXPECT_EQ(recovered.GetColor(), kRed);

    // Undo and redo bring it back with its values fitted again.
    ASSERT_TRUE(m_document.m_history.Undo());
    ASSERT_TRUE(m_document.m_history.Redo());
    // The undo took the colour out, so it is looked up anew. The palette's current style is 2 by
    // now, and the colour that comes back must follow that and not the index 1 it was saved with.
    auto const& again = dynamic_cast<CM_Color const&>(*m_list.FindColor(801));
    EXPECT_EQ(again.Size(), 3u);
    EXPECT_EQ(again.GetVersionIndex(), 2u);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CM_EditColorCommandTest : public CM_RecoverPaletteTest
{
};

TEST_F(CM_EditColorCommandTest, InverseRestoresTheEditAndItsInverseTheEditAgain)
{
    CM_Palette* skin = m_list.CreateNewPalette(UT_String("Skin"), UT_String("s"));
    auto* face = static_cast<CM_Color*>(skin->AddColor(MakeSolid("face", kGreen, 900)));

    // The command records the colour's state when it is constructed, so it must be created before
    // the edit that it is meant to take back.
    CM_EditColorCommand before(&m_list, face, 6);
    face->SetName(UT_String("cheek"));
    face->ChangeColorType(CM_Color::kRadialGradient);
    auto marker = face->GetCurrentVersion()[0];
    marker.m_color = kRed;
    face->ModifyColorMarker(marker, false);

    // Execute is called directly here and not through the history, so the context is restored by
    // hand. The hook receives 6, the scene given to the constructor.
    before.RestoreContext();
    EXPECT_EQ(m_restored, std::vector<AS_DopeSheetId>{AS_DopeSheetId(6)});
    // Execute puts the old state back and returns a new command holding the state it replaced,
    // here "cheek", radial and red. The caller owns that command.
    std::unique_ptr<UT_Command> redo(before.Execute());
    EXPECT_EQ(face->GetName(), UT_String("face"));
    EXPECT_EQ(face->GetColorType(), CM_Color::kSolid);
    EXPECT_EQ(face->GetColor(), kGreen);
    ASSERT_EQ(m_recorder.m_notices.size(), 1u);
    EXPECT_EQ(m_recorder.m_notices[0].kind, Kind::kColorModified);
    EXPECT_EQ(m_recorder.m_notices[0].colorId, CM_ColorId_t(900));
    EXPECT_EQ(m_recorder.m_notices[0].paletteId, skin->GetPaletteID());

    ASSERT_NE(redo, nullptr);
    std::unique_ptr<UT_Command> undo(redo->Execute());
    EXPECT_EQ(face->GetName(), UT_String("cheek"));
    EXPECT_EQ(face->GetColorType(), CM_Color::kRadialGradient);
    EXPECT_EQ(face->GetColor(), kRed);
    ASSERT_NE(undo, nullptr);
}

TEST_F(CM_EditColorCommandTest, ColourThatLeftTheDocumentLeavesNoColorAlone)
{
    CM_Palette* skin = m_list.CreateNewPalette(UT_String("Skin"), UT_String("s"));
    CM_BaseColorObj* face = skin->AddColor(MakeSolid("face", kGreen, 910));
    CM_EditColorCommand command(&m_list, face, 6);
    // The command must look the colour up by id when it runs. The pointer it was built from is no
    // longer to be used after this removal.
    skin->RemoveColor(CM_ColorId_t(910));

    std::unique_ptr<UT_Command> inverse(command.Execute());
    auto const& noColor = dynamic_cast<CM_Color const&>(*m_list.FindColor(CM_kNoColorId));
    EXPECT_EQ(noColor.GetName(), UT_String("NoColor"));
    EXPECT_EQ(noColor.GetColor(), kRed);
    EXPECT_TRUE(m_recorder.m_notices.empty());

    // The saved state travels on: once the colour is back, the inverse applies it.
    ASSERT_NE(inverse, nullptr);
    // A different object under the same id 910. Its name and colour are replaced by the saved
    // ones, so the state belongs to the id and not to the object.
    auto* back = static_cast<CM_Color*>(skin->AddColor(MakeSolid("other", kBlue, 910)));
    // The returned inverse is not needed, and wrapping it in a temporary pointer frees it at once.
    std::unique_ptr<UT_Command>(inverse->Execute());
    EXPECT_EQ(back->GetName(), UT_String("face"));
    EXPECT_EQ(back->GetColor(), kGreen);
}

TEST_F(CM_EditColorCommandTest, BuiltInColourItselfCanBeEdited)
{
    // This colour belongs to no palette, yet the command must find it through the list and restore
    // it like the others.
    auto* eraser = m_list.FindColor(CM_kEraserColorId);
    CM_EditColorCommand command(&m_list, eraser, 6);
    static_cast<CM_Color*>(eraser)->ChangeColorType(CM_Color::kLinearGradient);
    std::unique_ptr<UT_Command>(command.Execute());
    EXPECT_EQ(static_cast<CM_Color*>(eraser)->GetColorType(), CM_Color::kSolid);
}

class CM_RecoverColorsTest : public CM_RecoverPaletteTest
{
};

TEST_F(CM_RecoverColorsTest, RemoveModeSkipsColoursNoPaletteHolds)
{
    // The records hold plain pointers, so this object has to stay alive while the command uses
    // them.
    auto gone = MakeSolid("gone", kRed, 1000);
    std::vector<CM_ColorRecoveryInfo> records{CM_ColorRecoveryInfo(UT_String("Skin"), gone.get())};
    // The third argument selects the mode: true takes the recorded colours out of their palettes,
    // false puts them in.
    CM_RecoverColors command(&records, nullptr, true, &m_list, 4);
    std::unique_ptr<UT_Command> inverse(command.Execute());
    ASSERT_NE(inverse, nullptr);
    // The inverse adds back what was removed. Nothing was removed, so it must not bring in colour
    // 1000.
    std::unique_ptr<UT_Command>(inverse->Execute());
    EXPECT_EQ(m_list.FindColor(1000), nullptr);
    EXPECT_TRUE(m_recorder.m_notices.empty());
}

TEST_F(CM_RecoverColorsTest, AddModeDoesNotRepeatAnIdAPaletteHolds)
{
    CM_Palette* skin = m_list.CreateNewPalette(UT_String("Skin"), UT_String("s"));
    skin->AddColor(MakeSolid("present", kGreen, 1100));
    auto twin = MakeSolid("twin", kRed, 1100);
    // The record names its palette by pointer here and not by name. The twin shares id 1100 with
    // the colour that the palette already has.
    std::vector<CM_ColorRecoveryInfo> records{CM_ColorRecoveryInfo(skin, twin.get())};
    CM_RecoverColors command(&records, nullptr, false, &m_list, 4);
    // Adding the twin would give the palette two colours with one id, so the command leaves it out
    // and the count stays at 1.
    std::unique_ptr<UT_Command> inverse(command.Execute());
    EXPECT_EQ(skin->GetColorCount(), 1u);
    EXPECT_EQ(SolidOf(m_list.FindColor(1100)), kGreen);

    // Its undo must not take away the colour that was there before.
    std::unique_ptr<UT_Command>(inverse->Execute());
    EXPECT_EQ(SolidOf(m_list.FindColor(1100)), kGreen);
}

TEST_F(CM_RecoverColorsTest, StoredCommandReadsBackItsRecordsAndPalettes)
{
    auto color = MakeSolid("c", kRed, 1200);
    std::vector<CM_ColorRecoveryInfo> records{CM_ColorRecoveryInfo(UT_String("Skin"), color.get())};
    CM_Palette palette(UT_String("Skin"), UT_String("s"), nullptr);
    std::vector<CM_Palette*> palettes{&palette};
    CM_RecoverColors command(&records, &palettes, false, &m_list, 4);
    // StreamOut returns an object of the command's own class that stands for it in storage, and
    // the caller must free it.
    std::unique_ptr<CPersistentObjBase> snapshot(command.StreamOut());
    ASSERT_NE(dynamic_cast<CM_RecoverColors*>(snapshot.get()), nullptr);
    Bytes const stored = StoredBody(*snapshot);
    // The stored form begins with the record count, then for each record the palette name and the
    // colour behind its two-byte type id.
    Bytes const expectedStart = Concat({Le32(1), StoredString("Skin"), Bytes{121, 0}});
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), stored.begin()));

    CM_RecoverColors loaded;
    EXPECT_EQ(LoadBody(loaded, stored), 0u);
    ASSERT_EQ(loaded.GetLoadedRecords().size(), 1u);
    EXPECT_EQ(loaded.GetLoadedRecords()[0].m_paletteName, UT_String("Skin"));
    EXPECT_EQ(loaded.GetLoadedRecords()[0].m_color->GetColorID(), CM_ColorId_t(1200));
    ASSERT_EQ(loaded.GetLoadedPalettes().size(), 1u);
    // The palettes are stored in full after the records, so their ids survive the round trip.
    EXPECT_EQ(loaded.GetLoadedPalettes()[0]->GetPaletteID(), palette.GetPaletteID());
    EXPECT_EQ(StoredBody(loaded), stored);

    // Each shorter length must throw, from none to one byte missing, whether the cut falls in the
    // records or in the palettes.
    for (std::size_t length = 0; length < stored.size(); ++length) {
        CM_RecoverColors truncated;
        EXPECT_THROW(LoadBody(truncated, Bytes(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(length))),
                     DB_Exception)
            << "length " << length;
    }
}

TEST_F(CM_RecoverColorsTest, RecordOfAnObjectThatIsNotAColourKeepsNoColour)
{
    CM_Palette notAColour(UT_String("x"), UT_String("s"), nullptr);
    // One record whose object is a well-formed palette, followed by a palette count of 0. The
    // object must be read to its end so that the count after it is found, and only then is the
    // record dropped, without an exception.
    Bytes const body = Concat({Le32(1), StoredString("Skin"), Bytes{122, 0}, StoredBody(notAColour), Le32(0)});
    CM_RecoverColors loaded;
    EXPECT_EQ(LoadBody(loaded, body), 0u);
    EXPECT_TRUE(loaded.GetLoadedRecords().empty());
}

} // namespace
