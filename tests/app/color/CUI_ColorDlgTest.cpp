/*
 * Tests the colour panel by driving its handlers, its swatch list and the shared picker against a
 * real project, then comparing palettes, widgets and undo history with what is expected. The
 * fixture builds a project, shows it in a property bar and borrows the bar's panel and swatch
 * list. Message boxes go to a recording handler whose answers can be queued, and modal dialogs are
 * worked by scripted steps that must be set up before the call that opens them. Undo and redo are
 * judged by comparing the palette list's stored bytes. The texture tests add a temporary folder of
 * generated pictures.
 */
#include "app/color/CUI_ColorDlg.h"
#include "app/color/CUI_ColorListBox.h"
#include "app/color/CUI_ColorPickerCtrl.h"
#include "app/shell/CPropertyBar.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/color/CUI_RemovePaletteCommand.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/support/ModalScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace CUI_ColorDlgTestSupport {

using Bytes = std::vector<std::uint8_t>;

// Comparing two results covers whatever Store writes without naming fields. State that Store does
// not write, such as which swatch is selected, has to be checked separately.
Bytes StoredList(CM_PaletteList const& list)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    // The buffer belongs to the local stream, so its bytes are copied out before the function
    // returns.
    list.Store(store);
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Looks expected text up by key, so the tests follow the string table and do not break when a
// wording changes.
UT_String Cui(char const* key)
{
    return UT_LoadString(UT_String(key), "CUI_Strings");
}

// Types the text into the one-line question and presses OK.
ModalScript::Step Answer(QString const& text)
{
    // The text is captured by value because the step runs later, inside the modal dialog, when the
    // caller's argument may be gone. A failed ASSERT_NE leaves this step, not the test that opened
    // the dialog.
    return [text](QWidget* window) {
        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("value"));
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        window->findChild<QPushButton*>(QStringLiteral("default"))->click();
    };
}

// Chooses the files in the open dialog, as typed into its name field.
ModalScript::Step ChooseFiles(QString const& folder, QStringList const& names)
{
    return [folder, names](QWidget* window) {
        // The step works through child widgets of Qt's own file dialog, found by their object
        // names. A native dialog would have no such children.
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(folder);
        // Lets the dialog take in the new folder, which Qt's file model reads in the background,
        // before a name is typed.
        QCoreApplication::processEvents();
        // Several names are quoted and separated by blanks: a.png and b.png become "a.png" "b.png"
        // with a trailing blank, which trimmed() removes below. A single name is typed bare.
        QString typed;
        for (QString const& name : names)
            typed += (names.size() > 1 ? QStringLiteral("\"%1\" ").arg(name) : name);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(typed.trimmed());
        dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open)->click();
    };
}

// A project shown in the property bar, whose colour panel is bound to it.
class CUI_ColorDlgTest : public testing::Test
{
public:
    // Run by the framework before a test and again by hand for the cases of the undo test, so it
    // must be able to start over after TearDown.
    void SetUp() override
    {
        // A question with no queued answer gets 1, the value that the delete palette case uses for
        // Yes. A test that wants No has to queue 0.
        m_handler.SetDefaultAnswer(1);
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        m_project->CreateDefaultPalette();
        // The global project pointer and the current scene are in place before the bar is built
        // and given its document.
        CAnimationSetObj::s_pAS = m_project.get();
        m_project->SetCurrentDopeSheet(m_project->GetDopeSheetAt(0), CAnimationSetObj::kProjectScene);
        m_bar = std::make_unique<CPropertyBar>(nullptr, "bar");
        m_bar->SetWorkingDoc(m_project.get());
        m_bar->DisplayTabGroup(CPropertyBar::kDrawingGroup);
        m_bar->show();
        // The panel and its swatch list are borrowed from the bar, so these pointers dangle once
        // m_bar is reset.
        m_panel = dynamic_cast<CUI_ColorDlg*>(m_bar->GetPanel(CPropertyBar::kColorPanel));
        ASSERT_NE(m_panel, nullptr);
        m_swatches = m_panel->findChild<CUI_ColorListBox*>(QStringLiteral("colorListBox"));
        ASSERT_NE(m_swatches, nullptr);
        ASSERT_EQ(m_panel->GetPaletteList(), List());
        // Whatever the setup filed is dropped, so tests can expect absolute undo counts starting
        // at zero.
        History().ClearAll();
    }
    // The bar goes first, while the palette list and notification proxy its panel observes still
    // exist.
    void TearDown() override
    {
        m_bar.reset();
        // This observable and s_pAS are globals that outlive the fixture. Both are given nulls
        // before the project is destroyed, so that neither carries a pointer to it into the next
        // run.
        AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
        CAnimationSetObj::s_pAS = nullptr;
        m_project.reset();
    }

    // Asked of the project on each call, so it follows a change of the scene's list. A test that
    // swaps lists must keep the old pointer itself.
    CM_PaletteList* List() const { return m_project->GetCurrentPaletteList(); }
    UT_UndoRedoManager& History() { return *m_project->GetUndoRedoManager(); }
    // Looks the panel's palette id up in the project's list. A null result means the panel still
    // names a palette that the list no longer holds, which is what the null checks after deleting
    // and undoing look for.
    CM_Palette* Current() const { return List()->GetPalette(m_panel->GetCurrentPaletteId()); }
    QComboBox* Combo(char const* name) { return m_panel->findChild<QComboBox*>(QString::fromLatin1(name)); }
    // Takes the update handler as a member pointer and gives it a fresh command object, so that no
    // state from an earlier query shows through.
    bool Enabled(void (CUI_ColorDlg::*update)(GUT_CmdUI*))
    {
        GUT_CmdUI cmd;
        (m_panel->*update)(&cmd);
        return cmd.IsEnabled();
    }
    // Sends a real mouse click, so the selection takes the same path as a user's. The row must
    // exist.
    void ClickSwatch(int row)
    {
        // visualItemRect is in viewport coordinates, so a row scrolled out of sight would put the
        // click outside the viewport.
        m_swatches->scrollToItem(m_swatches->item(row));
        QTest::mouseClick(m_swatches->viewport(), Qt::LeftButton, {},
                          m_swatches->visualItemRect(m_swatches->item(row)).center());
    }
    // Two palettes, the second current, and a clean history.
    void MakeSecondPalette()
    {
        m_panel->OnDuplicatePalette();
        // Drops the entry and messages of the duplication, leaving the action under test alone in
        // the records.
        History().ClearAll();
        m_handler.Clear();
    }

    // Declaration order matters here: m_setter holds the address of m_handler and is destroyed
    // before it, and m_bar is destroyed before m_project should TearDown not have released them.
    UT_RecordingMessageHandler m_handler;
    UT_MsgHandlerSetter m_setter{&m_handler};
    std::unique_ptr<CAnimationSetObj> m_project;
    std::unique_ptr<CPropertyBar> m_bar;
    CUI_ColorDlg* m_panel = nullptr;
    CUI_ColorListBox* m_swatches = nullptr;
    // The stored palettes just before the action. It is a member so that the case lambdas, which
    // are built before the loop takes the bytes, can reach it through the fixture.
    Bytes m_before;
};

} // namespace CUI_ColorDlgTestSupport

using namespace CUI_ColorDlgTestSupport;

// Binding must leave the combo boxes, the swatch list, the panel's colour id and the global pen in
// agreement, with the first colour selected although nothing was clicked.
TEST_F(CUI_ColorDlgTest, BindsToTheProjectsPalettesAndShowsTheFirstColourOfTheCurrentPalette)
{
    ASSERT_GT(List()->GetPaletteCount(), 0u);
    CM_Palette* const palette = List()->GetPalette(std::size_t(0));
    EXPECT_EQ(m_panel->GetCurrentPaletteId(), palette->GetPaletteID());
    EXPECT_EQ(Combo("paletteNameList")->count(), static_cast<int>(List()->GetPaletteCount()));
    EXPECT_EQ(Combo("paletteNameList")->currentText(), palette->GetName().ToQString());
    EXPECT_EQ(Combo("paletteStyleList")->count(), static_cast<int>(palette->GetStyleCount()));
    EXPECT_EQ(m_swatches->count(), static_cast<int>(palette->GetColorCount()));
    EXPECT_EQ(m_swatches->currentRow(), 0);
    EXPECT_EQ(m_panel->GetCurrentColorId(), palette->GetColor(0)->GetColorID());
    EXPECT_EQ(GR_GlobalPenStyleObservable().GetPenStyle().GetColorID(), palette->GetColor(0)->GetColorID());
    EXPECT_TRUE(m_panel->isEnabled());
}

// Every palette, style and colour action: its change, one undo entry under its label, and undo and redo giving the
// palette list's stored bytes of before and after.
TEST_F(CUI_ColorDlgTest, EachActionFilesOneUndoEntryThatRestoresTheStoredPalettes)
{
    // One row of the table: setUp prepares state that must not be counted, act performs the
    // action, label is the string key of the expected undo entry, and changed tells whether the
    // action took effect.
    struct Case
    {
        char const* name;
        std::function<void(CUI_ColorDlgTest&)> setUp;
        std::function<void(CUI_ColorDlgTest&)> act;
        char const* label;
        std::function<bool(CUI_ColorDlgTest&)> changed;
    };
    // The lambdas capture these counts by reference. The loop fills them after setUp and before
    // act, so changed compares with the state the action started from.
    std::size_t palettes = 0;
    std::size_t colours = 0;
    std::size_t styles = 0;
    auto none = [](CUI_ColorDlgTest&) {};
    std::vector<Case> const cases = {
        {"add palette", none, [](CUI_ColorDlgTest& t) { t.m_panel->OnAddPalette(); }, "IDS_CUI_ADD_PALETTE",
         [&](CUI_ColorDlgTest& t) {
             // A new palette starts with one colour, and the swatch list must already show that
             // palette.
             return t.List()->GetPaletteCount() == palettes + 1 && t.Current()->GetColorCount() == 1 &&
                    t.m_swatches->count() == 1;
         }},
        {"duplicate palette", none, [](CUI_ColorDlgTest& t) { t.m_panel->OnDuplicatePalette(); },
         "IDS_CUI_DUPLICATE_PALETTE",
         [&](CUI_ColorDlgTest& t) {
             return t.List()->GetPaletteCount() == palettes + 1 && t.Current()->GetColorCount() == colours;
         }},
        {"rename palette through an empty and a taken name", [](CUI_ColorDlgTest& t) { t.MakeSecondPalette(); },
         [](CUI_ColorDlgTest& t) {
             QString const taken = t.List()->GetPalette(std::size_t(0))->GetName().ToQString();
             // The first two answers are refused with a message each and the question comes back,
             // so three answers give two messages and one rename. Pending() of 0 proves that all
             // three were asked for.
             ModalScript script({Answer(QString()), Answer(taken), Answer(QStringLiteral("Skin"))});
             t.m_panel->OnRenamePalette();
             EXPECT_EQ(script.Pending(), 0u);
             ASSERT_EQ(t.m_handler.GetMessages().size(), 2u);
             EXPECT_EQ(t.m_handler.GetMessages()[0].text, Cui("IDS_NAME_EMPTY"));
             EXPECT_EQ(t.m_handler.GetMessages()[1].text, Cui("IDS_NAME_EXIST"));
         },
         "IDS_CUI_RENAME_PALETTE",
         [](CUI_ColorDlgTest& t) {
             return t.Current()->GetName() == UT_String("Skin") &&
                    t.Combo("paletteNameList")->currentText() == QStringLiteral("Skin");
         }},
        {"delete palette (Yes)", [](CUI_ColorDlgTest& t) { t.MakeSecondPalette(); },
         [](CUI_ColorDlgTest& t) {
             // Queued here and not in setUp, because the loop clears the handler between the two.
             t.m_handler.QueueAnswer(1);
             t.m_panel->OnDeletePalette();
         },
         "IDS_CUI_DELETE_PALETTE",
         [&](CUI_ColorDlgTest& t) {
             // With the duplicate there are 2 palettes before the action and 1 after it. The panel
             // must have moved to the first colour of a palette that still exists.
             return t.List()->GetPaletteCount() == palettes - 1 && t.Current() != nullptr &&
                    t.m_panel->GetCurrentColorId() == t.Current()->GetColor(0)->GetColorID();
         }},
        {"clone style", none, [](CUI_ColorDlgTest& t) { t.m_panel->OnDuplicateStyle(); }, "IDS_CUI_DUPLICATE_STYLE",
         [&](CUI_ColorDlgTest& t) {
             return t.Current()->GetStyleCount() == styles + 1 &&
                    t.Combo("paletteStyleList")->count() == static_cast<int>(styles + 1);
         }},
        {"rename style", none,
         [](CUI_ColorDlgTest& t) {
             ModalScript script({Answer(QStringLiteral("Night"))});
             t.m_panel->OnRenameStyle();
         },
         "IDS_CUI_RENAME_STYLE",
         [](CUI_ColorDlgTest& t) { return t.Combo("paletteStyleList")->currentText() == QStringLiteral("Night"); }},
        {"delete style",
         [](CUI_ColorDlgTest& t) {
             // A lone style cannot be deleted, so a second one is made and its entry cleared. The
             // count in styles is taken afterwards and includes the copy.
             t.m_panel->OnDuplicateStyle();
             t.History().ClearAll();
         },
         [](CUI_ColorDlgTest& t) { t.m_panel->OnDeleteStyle(); }, "IDS_CUI_DELETE_STYLE",
         [&](CUI_ColorDlgTest& t) { return t.Current()->GetStyleCount() == styles - 1; }},
        {"change style",
         [](CUI_ColorDlgTest& t) {
             // The copy gives the palette another style to switch from. Selecting index 0 is then
             // a real change that files an entry.
             t.m_panel->OnDuplicateStyle();
             t.History().ClearAll();
         },
         [](CUI_ColorDlgTest& t) { t.m_panel->OnSelchangePaletteTypeName(0); }, "IDS_CUI_STYLE_CHANGE",
         [](CUI_ColorDlgTest& t) { return t.Current()->GetCurrentType() == 0; }},
        {"tint offset", none,
         [](CUI_ColorDlgTest& t) {
             ModalScript script({[](QWidget* window) {
                 // Any offset that alters the colours would do, since the case checks that the
                 // stored bytes differ and not which colours result.
                 window->findChild<QSlider*>(QStringLiteral("rSlider"))->setValue(40);
                 ModalScript::Click(window, QStringLiteral("OK"));
             }});
             t.m_panel->OnTintOffsetDlg();
             EXPECT_EQ(script.Pending(), 0u);
         },
         "IDS_CUI_OFFSET_STYLE", [&](CUI_ColorDlgTest& t) { return StoredList(*t.List()) != t.m_before; }},
        {"tint blend", none,
         [](CUI_ColorDlgTest& t) {
             ModalScript script({[](QWidget* window) {
                 window->findChild<QSlider*>(QStringLiteral("blendingSlider"))->setValue(50);
                 ModalScript::Click(window, QStringLiteral("OK"));
             }});
             t.m_panel->OnTintBlendDlg();
             EXPECT_EQ(script.Pending(), 0u);
         },
         "IDS_CUI_BLEND_STYLE", [&](CUI_ColorDlgTest& t) { return StoredList(*t.List()) != t.m_before; }},
        {"add colour", none, [](CUI_ColorDlgTest& t) { t.m_panel->OnAddColor(); }, "IDS_CUI_ADD_COLOR",
         [&](CUI_ColorDlgTest& t) {
             return t.Current()->GetColorCount() == colours + 1 && t.m_swatches->count() == int(colours + 1) &&
                    t.m_swatches->currentRow() == int(colours);
         }},
        {"remove colour", [](CUI_ColorDlgTest& t) { t.ClickSwatch(2); },
         [](CUI_ColorDlgTest& t) { t.m_panel->OnRemoveColor(); }, "IDS_CUI_DELETE_COLOR",
         [&](CUI_ColorDlgTest& t) {
             // Removing index 2 moves the former index 3 into its place. The selected row stays 2,
             // and the panel must name the colour now found there, not the removed one.
             return t.Current()->GetColorCount() == colours - 1 && t.m_swatches->currentRow() == 2 &&
                    t.m_panel->GetCurrentColorId() == t.Current()->GetColor(2)->GetColorID();
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp, so each case first tears that project down and
        // builds a new one. The last project is left for the framework's own TearDown.
        TearDown();
        SetUp();
        c.setUp(*this);
        m_handler.Clear();
        // Taken after the case's setUp, so that palettes or styles made there belong to the
        // starting state.
        palettes = List()->GetPaletteCount();
        colours = Current()->GetColorCount();
        styles = Current()->GetStyleCount();
        Bytes const before = StoredList(*List());
        m_before = before;
        std::size_t const entries = History().GetUndoCount();
        c.act(*this);
        EXPECT_TRUE(c.changed(*this));
        // Fatal, because the undo and redo below would otherwise act on the wrong entry. It ends
        // the whole test, so later cases do not run.
        ASSERT_EQ(History().GetUndoCount(), entries + 1);
        EXPECT_EQ(History().GetUndoLabel(), Cui(c.label));
        Bytes const after = StoredList(*List());
        ASSERT_TRUE(History().Undo());
        // Undo must give back the exact bytes, ids and order included as far as they are stored.
        // The checks that follow make sure that the widgets went back along with the model.
        EXPECT_EQ(StoredList(*List()), before);
        EXPECT_NE(Current(), nullptr);
        EXPECT_EQ(Combo("paletteNameList")->count(), static_cast<int>(List()->GetPaletteCount()));
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(StoredList(*List()), after);
        EXPECT_EQ(m_swatches->count(), static_cast<int>(Current()->GetColorCount()));
    }
}

TEST_F(CUI_ColorDlgTest, DeletingAPaletteAnsweredNoChangesNothing)
{
    // A second palette is needed: with just one, deletion returns before asking and the warning
    // would never appear.
    MakeSecondPalette();
    Bytes const before = StoredList(*List());
    m_handler.QueueAnswer(0);
    m_panel->OnDeletePalette();
    EXPECT_EQ(StoredList(*List()), before);
    EXPECT_EQ(History().GetUndoCount(), 0u);
    ASSERT_EQ(m_handler.GetMessages().size(), 1u);
    EXPECT_EQ(m_handler.GetMessages()[0].text, Cui("IDS_CUI_DELETE_PALETTE_WARN"));
}

TEST_F(CUI_ColorDlgTest, ActionsTheEnableRulesDisableDoNothingEvenWhenReached)
{
    // One palette, one style: deleting either is disabled and, reached all the same, does nothing.
    ASSERT_EQ(List()->GetPaletteCount(), 1u);
    // The handlers are asked first through their update functions and then called directly, since
    // a call can reach them without passing the enable check.
    EXPECT_FALSE(Enabled(&CUI_ColorDlg::OnUpdateDeletePalette));
    EXPECT_FALSE(Enabled(&CUI_ColorDlg::OnUpdateDeleteStyle));
    EXPECT_TRUE(Enabled(&CUI_ColorDlg::OnUpdateDuplicatePalette));
    Bytes const before = StoredList(*List());
    m_panel->OnDeletePalette();
    m_panel->OnDeleteStyle();
    EXPECT_EQ(StoredList(*List()), before);
    // An empty message list shows that the refusal comes before the question, not from its answer.
    EXPECT_TRUE(m_handler.GetMessages().empty());

    // A palette of one colour keeps it.
    m_panel->OnAddPalette();
    History().ClearAll();
    ASSERT_EQ(Current()->GetColorCount(), 1u);
    EXPECT_FALSE(Enabled(&CUI_ColorDlg::OnUpdateRemoveColor));
    m_panel->OnRemoveColor();
    EXPECT_EQ(Current()->GetColorCount(), 1u);
    EXPECT_EQ(History().GetUndoCount(), 0u);
    // Adding a palette made two, so deletion is now allowed although removing the sole colour is
    // not.
    EXPECT_TRUE(Enabled(&CUI_ColorDlg::OnUpdateDeletePalette));
}

TEST_F(CUI_ColorDlgTest, NamesOfNewPalettesCountDuplicationsToo)
{
    // The duplicate uses up number 1 although its own name is not built from it, so the palette
    // added next is expected to carry 2.
    m_panel->OnDuplicatePalette();
    m_panel->OnAddPalette();
    UT_String const expected = UT_FormatMessage(Cui("IDS_CUI_NEW_COLOR").c_str(), 2);
    EXPECT_EQ(Current()->GetName(), expected);
}

TEST_F(CUI_ColorDlgTest, ANewColourTakesANameNoColourOfThePaletteHas)
{
    // Colours named as the first new ones would be.
    for (int k = 0; k < 2; ++k)
        Current()
            ->GetColor(static_cast<std::size_t>(k))
            ->SetName(UT_FormatMessage(Cui("IDS_CUI_NEW_COLOR").c_str(), k + 1));
    // The loop above gave the first two colours the names numbered 1 and 2. A plain counter
    // starting at 1 would repeat them, so both additions have to step past names in use.
    m_panel->OnAddColor();
    m_panel->OnAddColor();
    // A set keeps equal names once, so its size matches the colour count only when no two names
    // are alike.
    std::set<UT_String> names;
    for (std::size_t k = 0; k < Current()->GetColorCount(); ++k)
        names.insert(Current()->GetColor(k)->GetName());
    EXPECT_EQ(names.size(), Current()->GetColorCount()) << "two swatches read alike";
}

TEST_F(CUI_ColorDlgTest, ShowingAndHidingNamesSwitchesTheSwatchList)
{
    EXPECT_TRUE(m_swatches->IsTextShown());
    GUT_CmdUI cmd;
    m_panel->OnUpdateShowHideColorName(&cmd);
    EXPECT_TRUE(cmd.IsChecked());
    m_panel->OnShowHideColorName();
    EXPECT_FALSE(m_swatches->IsTextShown());
    m_panel->OnUpdateShowHideColorName(&cmd);
    EXPECT_FALSE(cmd.IsChecked());
    // Showing names is a matter of view and must not add to the undo history.
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

// ---- Notices from elsewhere ----

TEST_F(CUI_ColorDlgTest, AColourRemovedByUndoLeavesThePanelAndTheModelInStep)
{
    m_panel->OnAddColor();
    CM_ColorId_t const added = m_panel->GetCurrentColorId();
    // Counted with the new colour in place. From 10 colours count is 11; after the undo 10 remain
    // and the last one has index 9, which is count - 2.
    std::size_t const count = Current()->GetColorCount();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Current()->GetColorCount(), count - 1);
    EXPECT_EQ(List()->FindColor(added), nullptr);
    EXPECT_EQ(m_swatches->count(), static_cast<int>(count - 1));
    // The row lookup gives -1 for a colour that is not listed.
    EXPECT_EQ(m_swatches->RowOfColor(added), -1);
    EXPECT_EQ(m_panel->GetCurrentColorId(), Current()->GetColor(count - 2)->GetColorID());
    EXPECT_EQ(m_swatches->currentRow(), static_cast<int>(count - 2));
}

TEST_F(CUI_ColorDlgTest, UndoingAnImportedPalettesArrivalUnloadsItAndShowsTheFirstPalette)
{
    // An import adds a palette and files its removal.
    CM_Palette* const imported = List()->CreateNewPalette(UT_String("Imported"), UT_String("Normal"));
    auto color = std::make_unique<CM_Color>(UT_String("ink"), CM_Color::kSolid, 0, false);
    color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(1, 2, 3, 255)));
    imported->AddColor(std::move(color));
    // The colour is added before this notice, so the panel finds one swatch to show when it
    // switches to the palette.
    List()->Notify(CM_PaletteListData(CM_PaletteListData::kPaletteAdded, imported->GetPaletteID()));
    EXPECT_EQ(m_panel->GetCurrentPaletteId(), imported->GetPaletteID());
    EXPECT_EQ(m_swatches->count(), 1);
    // The filed command is itself the removal, so undoing the import means running it. The panel
    // then has to leave a palette that disappears while it is current.
    History().AddUndo(std::make_unique<CUI_RemovePaletteCommand>(List(), imported->GetPaletteID(), false,
                                                                 m_project->GetCurrentDopeSheet()->GetId()),
                      UT_String("Import"));
    ASSERT_TRUE(History().Undo());
    ASSERT_EQ(List()->GetPaletteCount(), 1u);
    CM_Palette* const first = List()->GetPalette(std::size_t(0));
    EXPECT_EQ(m_panel->GetCurrentPaletteId(), first->GetPaletteID());
    EXPECT_EQ(m_swatches->count(), static_cast<int>(first->GetColorCount()));
    EXPECT_EQ(Combo("paletteNameList")->count(), 1);
    EXPECT_EQ(m_panel->GetCurrentColorId(), first->GetColor(0)->GetColorID());
}

TEST_F(CUI_ColorDlgTest, AnotherSceneWithItsOwnPalettesRebindsThePanel)
{
    CDopeSheetObj* const scene = m_project->GetCurrentDopeSheet();
    CM_PaletteList* const first = List();
    // A local list that the scene and the panel point to for a while. It is destroyed when the
    // body ends, before TearDown releases the bar.
    CM_PaletteList other;
    CM_Palette* const palette = other.CreateNewPalette(UT_String("Other"), UT_String("Day"));
    auto color = std::make_unique<CM_Color>(UT_String("sky"), CM_Color::kSolid, 0, false);
    color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(10, 20, 200, 255)));
    palette->AddColor(std::move(color));
    scene->SetPalList(&other);
    AS_DopeSheetUpdateData data(AS_DopeSheetUpdateData::kCurrentSceneChanged, AS_DopeSheetUpdateData::kSceneCategory);
    // The panel is expected to rebind on this notice of a scene change, after the scene has been
    // given its other list.
    m_project->GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, data);
    EXPECT_EQ(m_panel->GetPaletteList(), &other);
    EXPECT_EQ(m_panel->GetCurrentPaletteId(), palette->GetPaletteID());
    EXPECT_EQ(m_swatches->count(), 1);
    EXPECT_EQ(Combo("paletteNameList")->currentText(), QStringLiteral("Other"));
    // The project's list is put back and announced before other goes out of scope, so the panel
    // does not keep a pointer to a destroyed list.
    scene->SetPalList(first);
    m_project->GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, data);
    EXPECT_EQ(m_panel->GetPaletteList(), first);
}

TEST_F(CUI_ColorDlgTest, AnUnboundPanelForgetsEverythingAndAnEmptyListBindsToAnEmptyPanel)
{
    m_bar->SetWorkingDoc(nullptr);
    EXPECT_EQ(m_panel->GetPaletteList(), nullptr);
    EXPECT_FALSE(m_panel->isEnabled());
    EXPECT_EQ(m_swatches->count(), 0);
    EXPECT_NE(CUI_ColorPickerCtrl::GetInstance()->GetListener(), m_panel);
    // Unbinding a panel that is already unbound must do no harm.
    m_panel->SetWorkingDoc(nullptr);

    CM_PaletteList empty;
    m_panel->InitNewPalettes(&empty);
    EXPECT_EQ(Combo("paletteNameList")->count(), 0);
    EXPECT_EQ(Combo("paletteStyleList")->count(), 0);
    GUT_CmdUI cmd;
    m_panel->OnUpdateDuplicatePalette(&cmd);
    EXPECT_FALSE(cmd.IsEnabled());
    // With no palette there is nothing to add a colour to or remove one from. Adding a palette
    // still works, and the count of 1 shows that the two calls before it created none.
    m_panel->OnAddColor();
    m_panel->OnRemoveColor();
    m_panel->OnAddPalette();
    EXPECT_EQ(empty.GetPaletteCount(), 1u);
    // Unbinds the panel from the local list before that list is destroyed.
    m_panel->InitNewPalettes(nullptr);
}

TEST_F(CUI_ColorDlgTest, ADestroyedPanelLeavesNoObserverBehind)
{
    // From here on m_panel and m_swatches dangle. The project stays alive so that its palette list
    // and scene proxy can still send notices.
    m_bar.reset();
    // Notices after the panel is gone reach nobody freed (ASan would tell).
    List()->Notify(
        CM_PaletteListData(CM_PaletteListData::kPaletteRenamed, List()->GetPalette(std::size_t(0))->GetPaletteID()));
    GR_GlobalPenStyleObservable().NotifyPenChanged(2);
    AS_DopeSheetUpdateData data(AS_DopeSheetUpdateData::kCurrentSceneChanged, AS_DopeSheetUpdateData::kSceneCategory);
    m_project->GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, data);
    EXPECT_EQ(CUI_ColorPickerCtrl::GetInstance()->GetListener(), nullptr);
}

// ---- The picker ----

TEST_F(CUI_ColorDlgTest, ARunOfPickerChangesIsOneEditEntryAndSelectingTheSwatchAgainStartsAnother)
{
    ClickSwatch(3);
    CUI_ColorPickerCtrl* const picker = CUI_ColorPickerCtrl::GetInstance();
    ASSERT_EQ(picker->GetListener(), m_panel);
    CM_ColorId_t const edited = m_panel->GetCurrentColorId();
    Bytes const before = StoredList(*List());
    // Red runs through 0, 10, 20 and so on up to 190 at i = 19, which fits an unsigned char. All
    // twenty changes must share one entry, and the live colour must show the last value.
    for (int i = 0; i < 20; ++i) {
        CM_Color color(UT_String("picked"), CM_Color::kSolid, 0, false);
        color.AddColorMarker(CM_GradientData(0.0, CM_Rgba(static_cast<unsigned char>(10 * i), 0, 0, 255)));
        picker->OnColorChange(color);
    }
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoLabel(), Cui("IDS_CUI_EDIT_COLOR"));
    auto const* live = dynamic_cast<CM_Color const*>(List()->FindColor(edited));
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->GetColor().r, 190);

    // Leaving the swatch and returning ends the run, so the next change opens a second entry. Both
    // undos together must lead back to the bytes from before the first change.
    ClickSwatch(4);
    ClickSwatch(3);
    CM_Color again(UT_String("picked"), CM_Color::kSolid, 0, false);
    again.AddColorMarker(CM_GradientData(0.0, CM_Rgba(0, 77, 0, 255)));
    picker->OnColorChange(again);
    EXPECT_EQ(History().GetUndoCount(), 2u);
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StoredList(*List()), before);
}

TEST_F(CUI_ColorDlgTest, SwitchingTheColourToAGradientAndBackKeepsTheSelectedMarkersColour)
{
    ClickSwatch(1);
    CUI_ColorPickerCtrl* const picker = CUI_ColorPickerCtrl::GetInstance();
    CM_ColorId_t const edited = m_panel->GetCurrentColorId();
    // Fetched once and read after each switch, so the test also relies on edits changing the
    // colour object in place and not replacing it.
    auto const* live = dynamic_cast<CM_Color const*>(List()->FindColor(edited));
    ASSERT_NE(live, nullptr);
    picker->OnGradient(true);
    EXPECT_TRUE(m_panel->IsGradient());
    EXPECT_NE(live->GetColorType(), CM_Color::kSolid);
    CM_Rgba const markerColour(40, 160, 90, 255);
    picker->SetMarkerColor(markerColour);
    // Back to solid, the colour takes the marker's value and not the one it had before the
    // gradient. The two switches and the marker change count as a single edit.
    picker->OnGradient(false);
    EXPECT_EQ(live->GetColorType(), CM_Color::kSolid);
    EXPECT_EQ(live->GetColor().g, markerColour.g);
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

TEST_F(CUI_ColorDlgTest, ChoosingASwatchGivesThePenItsColour)
{
    ClickSwatch(5);
    CM_ColorId_t const chosen = Current()->GetColor(5)->GetColorID();
    EXPECT_EQ(m_panel->GetCurrentColorId(), chosen);
    EXPECT_EQ(GR_GlobalPenStyleObservable().GetPenStyle().GetColorID(), chosen);
    // Choosing a swatch prepares an edit but files nothing. The undo entry appears with the first
    // actual change.
    EXPECT_TRUE(m_panel->IsEditPending());
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

// ---- Textures ----

class CUI_ColorDlgTextureTest : public CUI_ColorDlgTest
{
protected:
    // Writes a picture of one flat colour into the temporary folder and returns its full path. The
    // tests reach it again by name through the file dialog.
    QString Picture(char const* name, int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(QColor(30, 120, 200));
        QString const path = m_folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QTemporaryDir m_folder;
};

TEST_F(CUI_ColorDlgTextureTest, ThreePicturesGiveThreeTexturesTheLastSelectedEachItsOwnEntry)
{
    for (char const* name : {"a.png", "b.png", "c.png"})
        Picture(name, 16, 8);
    std::size_t const count = Current()->GetColorCount();
    {
        ModalScript script({ChooseFiles(m_folder.path(), {"a.png", "b.png", "c.png"})});
        m_panel->OnAddTexture();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(Current()->GetColorCount(), count + 3);
    EXPECT_EQ(History().GetUndoCount(), 3u);
    EXPECT_EQ(History().GetUndoLabel(), Cui("IDS_CUI_ADD_TEXTURE"));
    // The three textures are appended: with 10 colours before, they take indexes 10, 11 and 12,
    // and the last is count + 2.
    auto const* last = dynamic_cast<CM_Texture const*>(Current()->GetColor(count + 2));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(m_panel->GetCurrentColorId(), last->GetColorID());
    EXPECT_EQ(m_swatches->currentRow(), static_cast<int>(count + 2));
    ASSERT_NE(last->GetBitmap(), nullptr);
    EXPECT_EQ(last->GetBitmap()->GetWidth(), 16u);
    EXPECT_TRUE(m_handler.GetMessages().empty());
}

TEST_F(CUI_ColorDlgTextureTest, ATruncatedPictureGivesOneMessageAndNoTexture)
{
    QString const path = Picture("broken.png", 32, 32);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A PNG's signature and header chunk take 33 bytes, so 40 bytes still announce a 32 by 32
    // picture but hold no pixel data. The failure comes from decoding, not from an unknown file
    // type.
    ASSERT_TRUE(file.resize(40));
    file.close();
    Bytes const before = StoredList(*List());
    {
        ModalScript script({ChooseFiles(m_folder.path(), {"broken.png"})});
        m_panel->OnAddTexture();
    }
    EXPECT_EQ(StoredList(*List()), before);
    EXPECT_EQ(History().GetUndoCount(), 0u);
    ASSERT_EQ(m_handler.GetMessages().size(), 1u);
    // The single message has to name the file, so that a user who chose several can tell which one
    // failed.
    EXPECT_NE(m_handler.GetMessages()[0].text.ToQString().indexOf(QStringLiteral("broken.png")), -1);
}

TEST_F(CUI_ColorDlgTextureTest, AcceptingTheDialogWithoutANewFileKeepsThePictureAndAppliesNameAndTiling)
{
    Picture("wood.png", 128, 32);
    {
        ModalScript script({ChooseFiles(m_folder.path(), {"wood.png"})});
        m_panel->OnAddTexture();
    }
    // Drops the entry for adding the texture, so the edit is the one entry counted below.
    History().ClearAll();
    auto const* texture = dynamic_cast<CM_Texture const*>(List()->FindColor(m_panel->GetCurrentColorId()));
    ASSERT_NE(texture, nullptr);
    // Kept to compare addresses later: accepting without a new file must keep this very bitmap,
    // not an equal copy.
    BM_Bitmap const* const picture = texture->GetBitmap();
    Bytes const before = StoredList(*List());
    QString width;
    QString height;
    {
        ModalScript script({[&](QWidget* window) {
            // The label named "height" carries the picture's width and the one named "width" its
            // height, so the 128 by 32 picture reads 128 from the first.
            width = window->findChild<QLabel*>(QStringLiteral("height"))->text();
            height = window->findChild<QLabel*>(QStringLiteral("width"))->text();
            EXPECT_NE(window->findChild<QLabel*>(QStringLiteral("preview"))->pixmap().isNull(), true);
            window->findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("Oak"));
            window->findChild<QCheckBox*>(QStringLiteral("tile"))->setChecked(false);
            ModalScript::Click(window, QStringLiteral("OK"));
        }});
        // For a texture this handler opens the texture dialog, whose name and tile fields the
        // script fills in.
        m_panel->OnShowColorPicker();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(width, QStringLiteral("128"));
    EXPECT_EQ(height, QStringLiteral("32"));
    EXPECT_EQ(texture->GetName(), UT_String("Oak"));
    EXPECT_FALSE(texture->IsTile());
    EXPECT_EQ(texture->GetBitmap(), picture);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoLabel(), Cui("IDS_CUI_EDIT_TEXTURE"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StoredList(*List()), before);
}

TEST_F(CUI_ColorDlgTextureTest, ATextureWhosePictureIsGoneOpensTheDialogShowingNoSize)
{
    // The cast gives the null pointer a type, which selects the constructor that takes a bitmap.
    auto texture = std::make_unique<CM_Texture>(UT_String("lost"), static_cast<BM_Bitmap*>(nullptr), true);
    CM_Texture* const lost = texture.get();
    // release() gives up the test's ownership, and lost remains as a plain pointer for comparing
    // ids.
    m_panel->AddColorData(texture.release());
    ASSERT_EQ(m_panel->GetCurrentColorId(), lost->GetColorID());
    QString shown;
    {
        ModalScript script({[&](QWidget* window) {
            shown = window->findChild<QLabel*>(QStringLiteral("height"))->text() + QLatin1Char('x') +
                    window->findChild<QLabel*>(QStringLiteral("width"))->text();
            ModalScript::Click(window, QStringLiteral("Cancel"));
        }});
        m_panel->OnShowTextureEdit();
    }
    EXPECT_EQ(shown, QStringLiteral("0x0"));
    // History was last cleared in SetUp, so 0 shows that neither adding the texture through
    // AddColorData nor cancelling the dialog files an entry.
    EXPECT_EQ(History().GetUndoCount(), 0u);
}
