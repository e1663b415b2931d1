/*
 * Runs the dope sheet window's editing commands over a small fixture scene and checks what they do
 * to the scene, the undo history and the recorded messages. The two large tests hand tables of
 * rows to RunRows, which sets a selection, snapshots the scene, calls the view's implementation
 * while a ModalScript answers its dialogs, checks the result and undoes it, so that the next row
 * meets the same visible content. Selections travel through the global cell iterator, not through
 * arguments. The colour and width tests work on the project's settings and expect the undo history
 * to stay empty. The last test builds no window: it matches the loaded action definitions against
 * the slots of CDopeSheetView.
 */
#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/dopesheet/support/DopeSheetGridFixture.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/support/ScratchHome.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/definitions/RM_LoadDefinitions.h"
#include "uikit/support/FakeColorPicker.h"
#include "uikit/support/ModalScript.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

#include <cctype>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace DS_DopeSheetCommandsTestParts {

UT_String Label(const char* key)
{
    // A null key gives an empty string, so no UT_String is built from a null pointer.
    return key ? UT_LoadString(UT_String(key), "DS_Strings") : UT_String();
}

// A modal step that types into the dialog's edit of that name and presses OK.
ModalScript::Step TypeAndOK(const char* editName, const QString& text)
{
    // The step keeps the bare pointer editName, so callers must pass text that outlives the
    // script, such as a literal. The widget kinds are tried in turn under one object name. A spin
    // box gets text.toInt(), so "3" becomes 3 and text that is no number becomes 0. When no edit
    // has the name, nothing is typed and OK is still pressed.
    return [editName, text](QWidget* modal) {
        if (auto* spin = modal->findChild<QSpinBox*>(QString::fromLatin1(editName)))
            spin->setValue(text.toInt());
        else if (auto* line = modal->findChild<QLineEdit*>(QString::fromLatin1(editName)))
            line->setText(text);
        else if (auto* note = modal->findChild<QTextEdit*>(QString::fromLatin1(editName)))
            note->setPlainText(text);
        // Relies on the dialog giving its button row the object name m_OKCancelButtons; a dialog
        // answered by these steps has to keep that name.
        modal->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"))->OKButton()->click();
    };
}

ModalScript::Step Cancel()
{
    // Presses Cancel without touching an edit, so the rows using it check that a dialog left this
    // way changes nothing.
    return [](QWidget* modal) {
        modal->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"))->CancelButton()->click();
    };
}

// Stands for a second user of the colour picker. Its reactions are empty because the test compares
// just its address with the picker's listener.
class OtherPickerClient : public CUI_ColorPickerListener
{
public:
    void OnColorPickerChange(const CM_Color&) override {}
    void OnColorTypeChange(bool) override {}
};

// Counts the preference changes the scene's observers hear.
class PreferencesCounter : public AS_DopeSheetObserverInterface
{
public:
    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override
    {
        // The comparison adds 1 for a preferences update and 0 for an update of another category.
        heard += data.m_category == AS_DopeSheetUpdateData::kPreferencesCategory;
    }
    int heard = 0;
};

} // namespace DS_DopeSheetCommandsTestParts

// The window's controller over the grid fixture's scene; messages are recorded, dialogs answered by script.
class DS_DopeSheetCommandsTest : public DopeSheetGridFixture
{
public:
    // The rows' checks reach the fixture through a reference.
    using DopeSheetGridFixture::ColumnOf;
    using DopeSheetGridFixture::Ink;
    using DopeSheetGridFixture::Peg;
    using DopeSheetGridFixture::Scan;
    using DopeSheetGridFixture::Scene;
    using DopeSheetGridFixture::Voice;

    void SetUp() override
    {
        // The fixture's scene has to exist before the view is built over it.
        DopeSheetGridFixture::SetUp();
        m_view = std::make_unique<CDopeSheetView>(nullptr);
    }
    void TearDown() override
    {
        // The view goes first, while the scene it shows is still there. Tests that close the sheet
        // themselves leave a null pointer here, and resetting that does nothing.
        m_view.reset();
        DopeSheetGridFixture::TearDown();
    }

public:
    // Needs a live view: after a test has reset m_view this must not be called again.
    DS_DopeSheetViewImpl& Impl() { return *m_view->GetImpl(); }
    UT_UndoRedoManager& History() { return *Project().GetUndoRedoManager(); }

    // Selects frames top to bottom of columns left to right, the position at their top-left cell.
    void Select(int top, int left, int bottom, int right)
    {
        // The selection and position are put together on a local iterator and handed to the global
        // one by a single CopySelection. Select(0, c, 2, c) covers frames 0 to 2 with the position
        // at frame 0, which is why the row that renames one of several selected cells expects "7 1
        // 1 2 - 3".
        AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
        cells.SetSelection(AS_COVisIdx::kExposureGroup, top, left, bottom, right);
        cells.SetCurrentPos(top, AS_COVisIdx(AS_COVisIdx::kExposureGroup, left));
        AS_GlobalCellIteratorObservable.CopySelection(cells);
    }
    void Select(int frame, int column) { Select(frame, column, frame, column); }

    // Rows are written as positional initialisers, so the order of these fields is part of each
    // table. setUp and check may be null, and spendsIds can be left off at the end, where it stays
    // false.
    struct Row
    {
        const char* name;
        std::function<void(DS_DopeSheetCommandsTest&)> setUp;
        std::function<void(DS_DopeSheetViewImpl&)> act;
        // Answers for the dialogs that act opens, in order. RunRows expects none to be left over,
        // so a row that lists an answer also states that its dialog appears.
        std::vector<ModalScript::Step> dialogs;
        // The label of the one entry the command files; none when it must file none.
        std::optional<UT_String> label;
        // Runs after act and before the undo, so it sees the scene as the command left it.
        std::function<void(DS_DopeSheetCommandsTest&)> check;
        // New drawings and levels spend ids that undo does not give back, and undone new levels stay in the scene
        // marked deleted: then the live content is compared instead of the bytes.
        bool spendsIds = false;
    };

    // What the user sees of the scene: each live level's name, visibility and, for drawing levels, its exposure.
    std::string LiveContent()
    {
        // Builds one line of text in composition order, so a changed order shows as well as a
        // changed name. With Ink alone the text would be "Ink[1 1 1 2 - 3]; ", and with Ink hidden
        // "Ink(h)[1 1 1 2 - 3]; ".
        std::string content;
        const AS_SPCompositionOrder* order = Scene().GetSPCompositionOrder();
        for (int entry = 0; entry < order->GetSize(); ++entry) {
            const AS_DopeSheetLevelObj* level = order->GetLevelPtr(unsigned(entry));
            // Entries without a level are skipped, which keeps them out of the comparison.
            if (!level)
                continue;
            content += level->GetLevelName().ToQString().toStdString() + (order->IsLevelVisible(entry) ? "" : "(h)");
            // Levels of other kinds, such as pegs and sounds, add their name and visibility alone,
            // so a change inside them does not show in this text.
            if (const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(level))
                content += "[" + Exposed(*drawings) + "]";
            content += "; ";
        }
        return content;
    }

    // Runs each row on the fixture as it stands, then undoes it: the scene must come back byte for byte.
    void RunRows(const std::vector<Row>& rows)
    {
        // The ASSERT macros below return from this function, so a command that files the wrong
        // number of entries or cannot be undone ends the table. The remaining rows would otherwise
        // start from a scene that was not restored.
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            if (row.setUp)
                row.setUp(*this);
            // The snapshots come after setUp, so whatever setUp changes belongs to the starting
            // state and is not held against the command.
            const std::vector<unsigned char> before = SceneBytes(Scene());
            const std::string beforeContent = LiveContent();
            const std::size_t entries = History().GetUndoCount();
            {
                // The script lives for the length of act alone and is gone before check runs. An
                // answer still pending means that an expected dialog never opened.
                ModalScript script(row.dialogs);
                row.act(Impl());
                EXPECT_EQ(script.Pending(), 0u);
            }
            if (row.check)
                row.check(*this);
            // A row without a label must leave both the history count and the scene bytes as they
            // were. It then skips the undo, since there is no entry of its own to take back.
            if (!row.label) {
                EXPECT_EQ(History().GetUndoCount(), entries);
                EXPECT_EQ(SceneBytes(Scene()), before);
                continue;
            }
            // Exactly one entry is required, because a single Undo follows. A command that filed
            // two would be taken back by half, and the comparison below would blame the undo.
            ASSERT_EQ(History().GetUndoCount(), entries + 1);
            EXPECT_EQ(History().GetUndoLabel(), *row.label);
            ASSERT_TRUE(History().Undo());
            // The weaker comparison is for rows that create drawings or levels. The others must
            // restore the very bytes, which also covers state that LiveContent does not print.
            if (row.spendsIds)
                EXPECT_EQ(LiveContent(), beforeContent);
            else
                EXPECT_EQ(SceneBytes(Scene()), before);
            // Drops the command just undone, so the next row begins without a redo entry from this
            // one.
            History().ClearRedoList();
        }
    }

    ScratchHome m_home;
    UT_RecordingMessageHandler m_messages;
    // Holds the address of m_messages, so it has to be declared after it. Members are destroyed in
    // reverse order, so the setter goes before the handler it points to.
    UT_MsgHandlerSetter m_setter{&m_messages};
    std::unique_ptr<CDopeSheetView> m_view;
};

// The expected strings are to be read against the starting column "1 1 1 2 - 3": drawing 1 is held
// on frames 0 to 2, drawing 2 is on frame 3, frame 4 is empty and drawing 3 is on frame 5. Frames
// count from 0.
TEST_F(DS_DopeSheetCommandsTest, CellAndExposureCommands)
{
    namespace parts = DS_DopeSheetCommandsTestParts;
    using T = DS_DopeSheetCommandsTest;
    const DD_DropMode insert(DD_DropMode::eInsert);
    // Makes a check from the expected column text. The inner function takes the test as an
    // argument, since a row is run with a reference to it.
    auto ink = [](const char* expected) { return [expected](T& t) { EXPECT_EQ(Exposed(t.Ink()), expected); }; };
    const int inkColumn = ColumnOf(Ink());
    // The column number is copied into each row's function. One lookup serves the whole table
    // because each row's change is undone before the next.
    auto at = [inkColumn](int frame) { return [frame, inkColumn](T& t) { t.Select(frame, inkColumn); }; };
    auto span = [inkColumn](int top, int bottom) {
        return [top, bottom, inkColumn](T& t) { t.Select(top, inkColumn, bottom, inkColumn); };
    };
    // Stops the test at once if the fixture's column differs, since nearly all the expected texts
    // below are worked out from it.
    ASSERT_EQ(Exposed(Ink()), "1 1 1 2 - 3");
    // Setting or extending an exposure pushes later cells down: drawing 2 held for 2 frames gives
    // "1 1 1 2 2 - 3". An argument of -1 makes DopeSheetAddExposure ask for the number. The frame
    // typed for SetExposureTo counts from 1, so "5" ends the hold at frame 4 counted from 0. A
    // drag to frame -3 leaves one frame of the hold. Messages are not cleared between these rows,
    // so the refused rename's count of 1 also requires that no earlier row recorded one.
    RunRows({
        {"empty cells after the current one go below it",
         at(1),
         [&](DS_DopeSheetViewImpl& impl) { impl.DopeSheetAddEmptyCell(insert, 2, false); },
         {},
         parts::Label("IDS_ADD_EMPTY_CELL"),
         ink("1 1 - - 1 2 - 3")},
        {"empty cells before the current one push it down",
         at(1),
         [&](DS_DopeSheetViewImpl& impl) { impl.DopeSheetAddEmptyCell(insert, 2, true); },
         {},
         parts::Label("IDS_ADD_EMPTY_CELL"),
         ink("1 - - 1 1 2 - 3")},
        {"a named cell is a new drawing",
         at(3),
         [&](DS_DopeSheetViewImpl& impl) { impl.DopeSheetCreateNamedCell(insert, 1, true); },
         {},
         parts::Label("IDS_CREATE_NAMED_CELL"),
         [](T& t) {
             // The new drawing is inserted before the current cell, so drawing 2 moves from frame
             // 3 to frame 4 and frame 3 must carry another name.
             EXPECT_NE(t.Ink().GetDrawing(3u)->GetNameSuffix(), UT_String("2"));
             EXPECT_EQ(t.Ink().GetDrawing(4u)->GetNameSuffix(), UT_String("2"));
         },
         true},
        {"renaming a cell to its name in other case changes nothing",
         at(3),
         [](DS_DopeSheetViewImpl& impl) { impl.RenameCell(UT_String("2"), false); },
         {},
         std::nullopt,
         nullptr},
        {"an empty name for a named cell changes nothing",
         at(3),
         [](DS_DopeSheetViewImpl& impl) { impl.RenameCell(UT_String(), false); },
         {},
         std::nullopt,
         nullptr},
        {"renaming one cell of several selected renames the current one",
         span(0, 2),
         [](DS_DopeSheetViewImpl& impl) { impl.RenameCell(UT_String("7"), false); },
         {},
         parts::Label("IDS_DS_CHANGE_CELL_LABEL"),
         ink("7 1 1 2 - 3"),
         true},
        {"with the exposure key the whole exposure takes the name",
         at(0),
         [](DS_DopeSheetViewImpl& impl) { impl.RenameCell(UT_String("7"), true); },
         {},
         parts::Label("IDS_DS_CHANGE_CELL_LABEL"),
         ink("7 7 7 2 - 3"),
         true},
        {"set exposure 2 on drawing 2",
         at(3),
         [](DS_DopeSheetViewImpl& impl) { impl.DopeSheetAddExposure(2); },
         {},
         parts::Label("IDS_CHANGE_EXPOSURE"),
         ink("1 1 1 2 2 - 3")},
        {"set exposure other, typed in its dialog",
         at(3),
         [](DS_DopeSheetViewImpl& impl) { impl.DopeSheetAddExposure(-1); },
         {parts::TypeAndOK("m_framesEdit", "3")},
         parts::Label("IDS_CHANGE_EXPOSURE"),
         ink("1 1 1 2 2 2 - 3")},
        {"set exposure other, cancelled",
         at(3),
         [](DS_DopeSheetViewImpl& impl) { impl.DopeSheetAddExposure(-1); },
         {parts::Cancel()},
         std::nullopt,
         nullptr},
        {"one frame more",
         at(2),
         [](DS_DopeSheetViewImpl& impl) { impl.AddExposure(); },
         {},
         parts::Label("IDS_ADD_EXPOSURE"),
         ink("1 1 1 1 2 - 3")},
        {"one frame less",
         at(0),
         [](DS_DopeSheetViewImpl& impl) { impl.RemoveExposure(); },
         {},
         parts::Label("IDS_REMOVE_EXPOSURE"),
         ink("1 1 2 - 3")},
        {"one frame less of a drawing held once does nothing",
         at(3),
         [](DS_DopeSheetViewImpl& impl) { impl.RemoveExposure(); },
         {},
         std::nullopt,
         nullptr},
        {"extending an empty cell holds the drawing above it",
         at(4),
         [](DS_DopeSheetViewImpl& impl) { impl.SetExposureTo(); },
         {},
         parts::Label("IDS_CHANGE_EXPOSURE"),
         ink("1 1 1 2 2 - 3")},
        {"extending one cell asks up to which frame",
         at(3),
         [](DS_DopeSheetViewImpl& impl) { impl.SetExposureTo(); },
         {parts::TypeAndOK("m_frameEdit", "5")},
         parts::Label("IDS_CHANGE_EXPOSURE"),
         ink("1 1 1 2 2 - 3")},
        {"a drag above the start of an exposure sets it to 1",
         at(1),
         [inkColumn](DS_DopeSheetViewImpl& impl) { impl.DragExposureCallBack(inkColumn, 1, inkColumn, -3); },
         {},
         parts::Label("IDS_CHANGE_EXPOSURE"),
         ink("1 2 - 3")},
        {"a cycle repeats the selection",
         span(0, 3),
         [](DS_DopeSheetViewImpl& impl) { impl.CreateCycle(2); },
         {},
         parts::Label("IDS_DS_CREATE_CYCLE"),
         nullptr},
        {"copy files nothing", span(0, 3), [](DS_DopeSheetViewImpl& impl) { impl.Copy(); }, {}, std::nullopt, nullptr},
        {"cut empties the cells",
         span(0, 1),
         [](DS_DopeSheetViewImpl& impl) { impl.Cut(); },
         {},
         parts::Label("IDS_EDIT_CUT"),
         ink("- - 1 2 - 3")},
        {"delete closes the gap",
         span(0, 1),
         [](DS_DopeSheetViewImpl& impl) {
             DD_DropMode mode(DD_DropMode::eInsert);
             // Remove and shift closes the gap: without frames 0 and 1 the column reads "1 2 - 3".
             // The cut and clear rows use the same selection and keep both places as "- -".
             mode.m_removeMode = DD_DropMode::eRemoveAndShift;
             impl.DopeSheetDeleteCell(true, mode);
         },
         {},
         parts::Label("IDS_DELETE_CELLS"),
         ink("1 2 - 3")},
        {"clear leaves empty cells",
         span(0, 1),
         [](DS_DopeSheetViewImpl& impl) { impl.DopeSheetClearCell(); },
         {},
         parts::Label("IDS_DS_CLEAR_CELL"),
         ink("- - 1 2 - 3")},
        {"the locked drawing gets unlocked",
         at(3),
         [](DS_DopeSheetViewImpl& impl) { impl.LockDrawing(); },
         {},
         parts::Label("IDS_DS_UNLOCK"),
         [](T& t) { EXPECT_FALSE(t.Ink().GetDrawing(3u)->IsDrawingLocked()); }},
        {"an unlocked drawing gets locked",
         at(0),
         [](DS_DopeSheetViewImpl& impl) { impl.LockDrawing(); },
         {},
         parts::Label("IDS_DS_LOCK"),
         [](T& t) { EXPECT_TRUE(t.Ink().GetDrawing(0u)->IsDrawingLocked()); }},
        {"a cell note from its dialog",
         at(3),
         [](DS_DopeSheetViewImpl& impl) { impl.InsertCellAnnotation(); },
         {parts::TypeAndOK("m_annotationEdit", "slow in")},
         parts::Label("IDS_DS_MOD_CELL_NOTE"),
         [](T& t) { EXPECT_EQ(t.Ink().GetCellAnnotation(3), UT_String("slow in")); }},
        {"renaming a drawing renames every cell showing it",
         at(1),
         [](DS_DopeSheetViewImpl& impl) { impl.DopeSheetRenameCell(); },
         {parts::TypeAndOK("m_nameEdit", "A1")},
         parts::Label("IDS_RENAME_DRAWING"),
         ink("A1 A1 A1 2 - 3")},
        {"renaming a drawing to another case of its name is refused",
         at(1),
         [](DS_DopeSheetViewImpl& impl) { impl.DopeSheetRenameCell(); },
         {parts::TypeAndOK("m_nameEdit", "2")},
         std::nullopt,
         [](T& t) { EXPECT_EQ(t.m_messages.GetMessages().size(), 1u); }},
        {"blank frames across all columns",
         at(1),
         [](DS_DopeSheetViewImpl& impl) { impl.DopeSheetAddFrame(2, 1, false); },
         {},
         parts::Label("IDS_ADD_EMPTY_CELL"),
         [](T& t) {
             // Two blank frames go in at frame 1 of both columns, and the cells from frame 1 on
             // move down by two. Both holds are split, so drawing 1 shows on frame 0 and again on
             // frames 3 and 4.
             EXPECT_EQ(Exposed(t.Ink()), "1 - - 1 1 2 - 3");
             EXPECT_EQ(Exposed(t.Scan()), "A - - A");
         },
         true},
    });
}

TEST_F(DS_DopeSheetCommandsTest, ElementCommands)
{
    namespace parts = DS_DopeSheetCommandsTestParts;
    using T = DS_DopeSheetCommandsTest;
    const int inkColumn = ColumnOf(Ink());
    const int scanColumn = ColumnOf(Scan());
    const int voiceColumn = ColumnOf(Voice());
    // Scan must not already be the first column, or the row that moves it to column 0 would pass
    // without a move.
    ASSERT_GT(scanColumn, 0);
    const int columns = int(Impl().GetVisibleNumber());
    auto at = [](int column) { return [column](T& t) { t.Select(0, column); }; };
    // Counts visible columns, not levels of the scene. An added level without a column of its own
    // would not change this number.
    auto levels = [](T& t) { return std::size_t(t.Impl().GetVisibleNumber()); };
    const std::size_t startLevels = levels(*this);
    // Checks for one message or none and then clears the record, so that a later row's count
    // starts from zero.
    auto warned = [](bool expected) {
        return [expected](T& t) {
            EXPECT_EQ(t.m_messages.GetMessages().size(), expected ? 1u : 0u);
            t.m_messages.Clear();
        };
    };
    // For the arrange commands the labels and the resulting order tell the direction, not the
    // method names: ElementBringToFront files the send-to-back label and brings Scan to column 0,
    // and ElementSendBackward files the send-forward label. The rename rows show that the label
    // depends on the element's kind, since the drawing and the sound element file different ones.
    RunRows({
        {"an unknown kind of element makes no command",
         at(inkColumn),
         [](DS_DopeSheetViewImpl& impl) {
             // Four kinds are tried within one row, so none of the four calls may file an entry,
             // change the scene or record a message. The 6 refused here is accepted as the third
             // argument of DopeSheetAddFxLevel further down.
             for (int kind : {-1, 6, 8, 42})
                 impl.DopeSheetAddLevel(1, UT_String("Odd"), kind, 10);
         },
         {},
         std::nullopt,
         warned(false)},
        {"a drawing element comes without warning",
         at(inkColumn),
         [](DS_DopeSheetViewImpl& impl) { impl.DopeSheetAddLevel(2, UT_String("Run"), 0, 10); },
         {},
         parts::Label("IDS_ADD_ELEMENT"),
         [startLevels, levels](T& t) {
             // The row asks for two elements, so two more columns must appear, while the history
             // still gains a single entry for both.
             EXPECT_EQ(levels(t), startLevels + 2);
             EXPECT_EQ(t.m_messages.GetMessages().size(), 0u);
         },
         true},
        {"a peg is added with the warning",
         at(inkColumn),
         [](DS_DopeSheetViewImpl& impl) { impl.DopeSheetAddLevel(1, UT_String("Rig"), 3, 20); },
         {},
         parts::Label("IDS_ADD_ELEMENT"),
         warned(true),
         true},
        {"an effect is added with the warning",
         at(inkColumn),
         [](DS_DopeSheetViewImpl& impl) { impl.DopeSheetAddFxLevel(1, UT_String("Tint"), 6, 0); },
         {},
         parts::Label("IDS_DS_CREATE_EFFECT"),
         warned(true),
         true},
        {"clone the current element",
         at(inkColumn),
         [](DS_DopeSheetViewImpl& impl) { impl.CloneColumn(); },
         {},
         parts::Label("IDS_DS_CLONE_ELEMENT"),
         [startLevels, levels](T& t) { EXPECT_EQ(levels(t), startLevels + 1); },
         true},
        {"hide the current element",
         at(inkColumn),
         [](DS_DopeSheetViewImpl& impl) { impl.HideCurrent(); },
         {},
         parts::Label("IDS_HIDE_ELEMENT"),
         [columns](T& t) { EXPECT_EQ(int(t.Impl().GetVisibleNumber()), columns - 1); }},
        {"hide all others",
         at(inkColumn),
         [](DS_DopeSheetViewImpl& impl) { impl.HideAllOthers(); },
         {},
         parts::Label("IDS_DS_HIDE_ALL_OTHERS"),
         [](T& t) { EXPECT_EQ(t.Impl().GetVisibleNumber(), 1u); }},
        {"show all with nothing hidden files nothing",
         at(inkColumn),
         [](DS_DopeSheetViewImpl& impl) { impl.ShowAll(); },
         {},
         std::nullopt,
         nullptr},
        {"the window's send-to-back puts the element first",
         at(scanColumn),
         [](DS_DopeSheetViewImpl& impl) { impl.ElementBringToFront(); },
         {},
         parts::Label("IDS_DS_ARRANGE_SEND_TO_BACK"),
         [](T& t) { EXPECT_EQ(t.ColumnOf(t.Scan()), 0); }},
        {"the window's bring-forward moves it one column right",
         at(0),
         [](DS_DopeSheetViewImpl& impl) { impl.ElementSendBackward(); },
         {},
         parts::Label("IDS_DS_ARRANGE_SEND_FORWARD"),
         nullptr},
        {"rename a drawing element: the caption is the label",
         at(inkColumn),
         [](DS_DopeSheetViewImpl& impl) { impl.DopeSheetRenameLevel(); },
         {parts::TypeAndOK("m_nameEdit", "Line")},
         parts::Label("IDS_RENAME_DRAWING_ELEMENT"),
         [](T& t) { EXPECT_EQ(t.Ink().GetLevelName(), UT_String("Line")); }},
        {"rename to the present name files nothing",
         at(inkColumn),
         [](DS_DopeSheetViewImpl& impl) { impl.DopeSheetRenameLevel(); },
         {parts::TypeAndOK("m_nameEdit", "Ink")},
         std::nullopt,
         nullptr},
        {"rename a sound element: its caption is the label",
         at(voiceColumn),
         [](DS_DopeSheetViewImpl& impl) { impl.DopeSheetRenameLevel(); },
         {parts::TypeAndOK("m_nameEdit", "Speech")},
         parts::Label("IDS_RENAME_SOUND_ELEMENT"),
         [](T& t) { EXPECT_EQ(t.Voice().GetLevelName(), UT_String("Speech")); }},
        {"an element note",
         at(inkColumn),
         [](DS_DopeSheetViewImpl& impl) { impl.InsertLevelAnnotation(); },
         {parts::TypeAndOK("m_annotationEdit", "walk cycle")},
         parts::Label("IDS_DS_MOD_ELEMENT_NOTE"),
         [](T& t) { EXPECT_EQ(t.Ink().GetAnnotation(), UT_String("walk cycle")); }},
        {"a cancelled note files nothing",
         at(inkColumn),
         [](DS_DopeSheetViewImpl& impl) { impl.InsertLevelAnnotation(); },
         {parts::Cancel()},
         std::nullopt,
         nullptr},
        {"delete the current element",
         at(inkColumn),
         [](DS_DopeSheetViewImpl& impl) { impl.DopeSheetDeleteElement(); },
         {},
         parts::Label("IDS_DELETE_ELEMENT"),
         [columns](T& t) { EXPECT_EQ(int(t.Impl().GetVisibleNumber()), columns - 1); },
         true},
        // Undoing the deletion brings the element back as a new object: nothing may follow that reads the fixture's.
    });
}

// With no drawing from a template, OK in the validation dialog authorises nothing: no command, no entry.
TEST_F(DS_DopeSheetCommandsTest, UpdateFromTemplateWithNothingAuthorisedFilesNothing)
{
    Select(0, ColumnOf(Ink()));
    const std::size_t entries = History().GetUndoCount();
    ModalScript script({[](QWidget* modal) {
        modal->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"))->OKButton()->click();
    }});
    Impl().UpdateDrawingsFromTemplate();
    // Shows that the dialog really opened and was answered. Without this, a command that returned
    // early would also leave the entry count unchanged and pass.
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(History().GetUndoCount(), entries);
}

// Colour and width are settings of the project, not undo steps.
TEST_F(DS_DopeSheetCommandsTest, DefaultColourAndWidthResetTheColumnWithoutAnUndoEntry)
{
    PR_UserColorSettings& settings = *Project().GetTimelineSettings();
    const PR_Preferences& preferences = *PR_Preferences::GetInstance();
    // Pairs each level with the preference its colour must return to: the two drawing levels share
    // one and the sound level has its own.
    const struct
    {
        AS_DopeSheetLevelObj* level;
        unsigned colour;
    } cases[] = {{&Ink(), preferences.m_drawingColor},
                 {&Scan(), preferences.m_drawingColor},
                 {&Voice(), preferences.m_soundColor}};
    for (const auto& c : cases) {
        // Starts from a width and a colour set by hand, so the reset has something to undo; the
        // width must go from 150 back to 100.
        PR_UserColorSettings::ColumnSettings wide;
        wide.width = 150;
        wide.red = 1;
        settings.SetSettingForLevelObj(*c.level, wide);
        Select(0, ColumnOf(*c.level));
        Impl().DefaultElementColor();
        const PR_UserColorSettings::ColumnSettings after = settings.GetSettingForLevelObj(*c.level);
        EXPECT_EQ(after.width, 100u);
        // Packs the channels with red in the lowest byte, as the preference value holds them. Red
        // 200, green 100 and blue 50 would give 200 + 25600 + 3276800 = 3302600, which is
        // 0x3264C8.
        EXPECT_EQ(after.red | (after.green << 8) | (after.blue << 16), c.colour)
            << c.level->GetLevelName().ToQString().toStdString();
    }
    settings.SetColumnWidth(Ink(), 170);
    // The width was written to the settings, and this call is what the test relies on to carry it
    // over to the grid's column.
    Impl().UpdateOneElement(&Ink());
    EXPECT_EQ(Impl().GetGrid()->columnWidth(ColumnOf(Ink())), 170);
    // No Select has come since the loop ended on the sound column, yet Ink's width must return to
    // 100 in the settings and in the grid. The reset is therefore not limited to the current
    // column.
    Impl().ResetWidth();
    EXPECT_EQ(settings.GetColumnWidth(Ink()), 100u);
    EXPECT_EQ(Impl().GetGrid()->columnWidth(ColumnOf(Ink())), 100);
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

// The window's colour command hands the current column's colour to the picker; each pick is stored on the element
// the sheet is on, keeping its width, with no undo entry and the scene untouched.
TEST_F(DS_DopeSheetCommandsTest, ColourPickerStoresEachPickOnTheCurrentElement)
{
    namespace parts = DS_DopeSheetCommandsTestParts;
    FakeColorPicker picker;
    // Declared after the picker, so it is destroyed first and the override ends before the picker
    // it points to is gone.
    UT_Hook<UI_ColorPickerService*>::ScopedOverride const installed(UI_ColorPickerService::Hook(), &picker);
    PR_UserColorSettings& settings = *Project().GetTimelineSettings();
    // The three channels differ from one another, so a swapped pair would show when the picker's
    // colour is compared.
    PR_UserColorSettings::ColumnSettings wide;
    wide.width = 150;
    wide.red = 10;
    wide.green = 20;
    wide.blue = 30;
    settings.SetSettingForLevelObj(Scan(), wide);
    const PR_UserColorSettings::ColumnSettings inkBefore = settings.GetSettingForLevelObj(Ink());
    const std::vector<unsigned char> sceneBefore = SceneBytes(Scene());
    Select(0, ColumnOf(Scan()));

    m_view->OnChangeElementColor();
    // The cast gives the address of the listener base inside the implementation object, which is
    // the pointer the picker holds.
    EXPECT_EQ(picker.m_listener, static_cast<CUI_ColorPickerListener*>(&Impl()));
    EXPECT_EQ(picker.m_color, CM_Rgba(10, 20, 30, 255));
    EXPECT_FALSE(picker.m_allowGradient);
    EXPECT_TRUE(picker.m_shown);

    // Attached just around the pick, so the count covers neither the set-up above nor the later
    // pick. The counter is a local object and must be detached before it goes out of scope.
    parts::PreferencesCounter counter;
    Project().GetDopeSheetNotifProxy()->AttachObserver(&counter);
    // The alpha of 128 has no place in the expected settings, which take over red, green and blue
    // alone. The colour type change that follows must not store or announce anything, so the
    // counter stays at 1.
    picker.Pick(CM_Rgba(200, 100, 50, 128));
    picker.m_listener->OnColorTypeChange(true);
    Project().GetDopeSheetNotifProxy()->DetachObserver(&counter);
    // Copied from the starting settings, so the comparison also requires the width of 150 to
    // survive the pick.
    PR_UserColorSettings::ColumnSettings expected = wide;
    expected.red = 200;
    expected.green = 100;
    expected.blue = 50;
    EXPECT_EQ(settings.GetSettingForLevelObj(Scan()), expected);
    EXPECT_EQ(settings.GetSettingForLevelObj(Ink()), inkBefore);
    EXPECT_EQ(counter.heard, 1);

    // The picker stays open while the user moves on: a later pick colours the element now current.
    Select(0, ColumnOf(Ink()));
    picker.Pick(CM_Rgba(1, 2, 3, 255));
    const PR_UserColorSettings::ColumnSettings ink = settings.GetSettingForLevelObj(Ink());
    EXPECT_EQ(ink.width, inkBefore.width);
    EXPECT_EQ(std::vector<int>({ink.red, ink.green, ink.blue}), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(settings.GetSettingForLevelObj(Scan()), expected);

    EXPECT_EQ(History().GetUndoCount(), 0u);
    EXPECT_EQ(SceneBytes(Scene()), sceneBefore);
    // Closes the sheet while the picker is still alive and installed, so that its release of the
    // picker can be observed. The history and scene checks come before this.
    m_view.reset();
    EXPECT_EQ(picker.m_listener, nullptr) << "a closed sheet must not stay the picker's listener";
    EXPECT_FALSE(picker.m_shown);
}

// A picker another client has taken since is not closed by the sheet going away.
TEST_F(DS_DopeSheetCommandsTest, ClosingTheSheetLeavesAPickerAnotherClientTook)
{
    namespace parts = DS_DopeSheetCommandsTestParts;
    FakeColorPicker picker;
    UT_Hook<UI_ColorPickerService*>::ScopedOverride const installed(UI_ColorPickerService::Hook(), &picker);
    Select(0, ColumnOf(Ink()));
    m_view->OnChangeElementColor();
    parts::OtherPickerClient swatch;
    // Takes the picker over while the sheet is still open. From here on the sheet is no longer its
    // listener, so destroying it must neither clear the listener nor hide the picker.
    picker.SetListener(&swatch, false);
    m_view.reset();
    EXPECT_EQ(picker.m_listener, &swatch);
    EXPECT_TRUE(picker.m_shown);
}

// Every action of the sheet's element, cell and exposure commands reaches a slot of the window, and its update slot.
TEST(DS_DopeSheetCommandActionsTest, EachActionNamesSlotsTheWindowHas)
{
    // The slots are looked up in the class's static meta object, so no window or scene is needed.
    UI_Accelerators accelerators;
    QObject owner;
    RM_LoadActions(UT_String("actions.xml"), accelerators, &owner);
    // Ids are gathered from both modes and all their categories; the set keeps an id listed more
    // than once from being checked twice.
    std::set<QString> ids;
    for (UI_Accelerators::Mode mode : {UI_Accelerators::Global, UI_Accelerators::Other}) {
        std::set<QString> categories;
        accelerators.GetCategories(mode, categories);
        for (const QString& category : categories) {
            std::set<QString> inCategory;
            accelerators.GetActionIds(mode, category, inCategory);
            ids.insert(inCategory.begin(), inCategory.end());
        }
    }
    for (const QString& id : ids) {
        const GUT_Action* action = accelerators.GetAction(id);
        // Passes over ids with another prefix, ids without an action and actions aimed at a target
        // other than DopeSheetView.
        if (!id.startsWith(QStringLiteral("dopesheet")) || !action || action->GetTarget().GetName() != "DopeSheetView")
            continue;
        // Works on copies, so cutting off the code leaves the action alone. Qt's SLOT macro puts a
        // digit in front, so "1Cut()" becomes "Cut()". A C++ name cannot begin with a digit, so no
        // part of a name is lost.
        for (std::string slot : {action->GetSlot(), action->GetUpdateSlot()}) {
            // Slot names carry Qt's slot code in front.
            if (!slot.empty() && std::isdigit(static_cast<unsigned char>(slot.front())))
                slot.erase(0, 1);
            // indexOfSlot gives -1 for a signature the class does not have. An empty slot or
            // update slot matches none either, so each checked action must name both.
            EXPECT_GE(CDopeSheetView::staticMetaObject.indexOfSlot(QMetaObject::normalizedSignature(slot.c_str())), 0)
                << id.toStdString() << " " << slot;
        }
    }
    // Keeps the test from passing on an empty list: if the definitions gave no ids, the loop above
    // would check nothing.
    EXPECT_EQ(ids.count(QStringLiteral("dopesheetSetExposure")), 1u);
}
