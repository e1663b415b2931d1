#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/DS_DialogSupport.h"
#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/dopesheet/DS_SoundEditing.h"
#include "app/dopesheet/support/DopeSheetGridFixture.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_SoundLevel.h"
#include "foundation/support/ScratchHome.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The exposure-sheet window over the grid fixture's project, with the application's actions loaded, so that each
// command is validated as a menu does: by its action id, through its target and update slot.
class DS_WindowCommandsTest : public DopeSheetGridFixture
{
protected:
    void SetUp() override
    {
        DopeSheetGridFixture::SetUp();
        UseMenus();
        m_view.reset(qobject_cast<CDopeSheetView*>(
            QDS_PanelCreators::Create(UT_String(QDS_PanelCreators::s_exposureSheet), nullptr)));
        ASSERT_NE(m_view, nullptr);
        m_view->resize(900, 600);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }

    void TearDown() override
    {
        m_view.reset();
        DopeSheetGridFixture::TearDown();
    }

    DS_DopeSheetViewImpl& Impl() { return *m_view->GetImpl(); }

    // Selects frames first..last of the column (one cell when equal), the first current.
    void Select(int first, int last, int column, int lastColumn = -1)
    {
        AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
        cells.SetSelection(AS_COVisIdx::kExposureGroup, first, column, last, lastColumn < 0 ? column : lastColumn);
        cells.SetCurrentPos(first, AS_COVisIdx(AS_COVisIdx::kExposureGroup, column));
        AS_GlobalCellIteratorObservable.CopySelection(cells);
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
        QTest::qWait(5);
    }

    struct State
    {
        bool enabled = false;
        bool on = false;
        QString text;
    };
    // The command's state as its action shows it once validated.
    State Validate(const char* id)
    {
        GUT_Action* action = DT_ToolHost::Get().GetAccelerators()->GetAction(QString::fromLatin1(id));
        EXPECT_NE(action, nullptr) << id;
        if (!action)
            return {};
        if (action->GetTarget().GetName().empty()) {
            // The edit commands go along the chain of command, which starts at the sheet when it has the focus.
            GUT_CmdUI state;
            GUT_NullTarget::ValidateAction(m_view.get(), action->GetSlot(), action->GetUpdateSlot(), state);
            return {state.IsEnabled(), state.IsOn(), state.GetText().ToQString()};
        }
        action->validateAction();
        return {action->GetQAction()->isEnabled(), action->GetQAction()->isChecked(), action->GetQAction()->text()};
    }

    static QString Text(const char* key) { return DS_DialogSupport::LoadText(key).ToQString(); }

    ScratchHome m_home;
    std::unique_ptr<CDopeSheetView> m_view;
};

// Every update rule of the window over the fixture's cells: what each command shows enabled, checked and reads.
TEST_F(DS_WindowCommandsTest, EachCommandShowsTheStateItsRuleGivesOverTheFixturesCells)
{
    // Without the sound editor and the mapping dialog, their commands are off whatever the cell.
    UT_Hook<DS_SoundEditing::EditSoundLevel>::ScopedOverride noEditor(DS_SoundEditing::EditSoundLevelHook(), {});
    UT_Hook<DS_SoundEditing::MappingDialog>::ScopedOverride noMapping(DS_SoundEditing::MappingDialogHook(), {});
    UT_String plain;
    Voice().GetCellName(5, plain);
    const QString select = Text("IDS_SELECT_SOUND") + QStringLiteral(" ") + plain.ToQString();
    const QString remove = Text("IDS_DELETE_SOUND") + QStringLiteral(" ") + plain.ToQString();
    const int ink = ColumnOf(Ink());
    const int scan = ColumnOf(Scan());
    const int voice = ColumnOf(Voice());
    const int peg = ColumnOf(Peg());
    struct Case
    {
        const char* where;
        int first, last, column, lastColumn;
        const char* id;
        bool enabled;
        bool on;
        QString text; // empty: not checked
    };
    const std::vector<Case> cases = {
        // Sound cells: a plain sound at frame 5, nothing at 15, a lip-sync sound at 21 (mouth C).
        {"sound", 5, 5, voice, -1, "dopesheetImportSound", false, false, {}},
        {"no sound", 15, 15, voice, -1, "dopesheetImportSound", true, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetImportSound", false, false, {}},
        {"sound", 5, 5, voice, -1, "dopesheetSelectSound", true, false, select},
        {"no sound", 15, 15, voice, -1, "dopesheetSelectSound", false, false, {}},
        {"sound", 5, 5, voice, -1, "dopesheetSelectSoundFromStart", true, false, {}},
        {"no sound", 15, 15, voice, -1, "dopesheetSelectSoundToEnd", false, false, {}},
        {"sound", 5, 5, voice, -1, "dopesheetRemoveSound", true, false, remove},
        {"no sound", 15, 15, voice, -1, "dopesheetPlaySound", true, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetPlaySound", false, false, {}},
        {"no sound", 15, 15, voice, -1, "dopesheetPlayOneSound", false, false, {}},
        {"sound", 5, 5, voice, -1, "dopesheetPlayOneSound", true, false, {}},
        {"sound, silent", 5, 5, voice, -1, "dopesheetStopSound", false, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetStopAllSound", true, false, {}},
        {"sound", 5, 5, voice, -1, "dopesheetEditSound", false, false, {}},
        {"lip-sync", 21, 21, voice, -1, "dopesheetApplyLipSync", false, false, {}},
        {"lip-sync", 21, 21, voice, -1, "dopesheetShowLipSync", true, true, {}},
        {"sound", 5, 5, voice, -1, "dopesheetShowLipSync", true, false, {}},
        {"no sound", 15, 15, voice, -1, "dopesheetShowLipSync", false, false, {}},
        {"lip-sync", 21, 21, voice, -1, "dopesheetMouthA", true, false, {}},
        {"sound", 5, 5, voice, -1, "dopesheetMouthX", false, false, {}},
        // Imports: images into a picture column, drawing files and tracing only with their services installed.
        {"picture", 0, 0, scan, -1, "dopesheetImportImageFiles", true, false, {}},
        {"pictures", 0, 1, scan, -1, "dopesheetImportImageFiles", false, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetImportImageFiles", false, false, {}},
        {"picture", 0, 0, scan, -1, "dopesheetScan", true, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetImportDrawingFiles", false, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetImportVectorize", false, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetScanVectorize", false, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetSelectScanner", true, false, {}},
        // Cells.
        {"drawing", 0, 0, ink, -1, "dopesheetInsertBlankFrame", true, false, {}},
        {"sound", 5, 5, voice, -1, "dopesheetInsertBlankFrame", true, false, {}},
        {"peg", 0, 0, peg, -1, "dopesheetInsertBlankFrame", false, false, {}},
        {"drawings", 0, 2, ink, -1, "dopesheetInsertBlankFrame", false, false, {}},
        {"empty cell", 4, 4, ink, -1, "dopesheetRemoveBlankFrame", true, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetRemoveBlankFrame", false, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetClearDrawing", true, false, {}},
        {"locked drawing", 3, 3, ink, -1, "dopesheetClearDrawing", false, false, {}},
        {"picture", 0, 0, scan, -1, "dopesheetClearDrawing", false, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetEditCell", true, false, {}},
        {"sound", 5, 5, voice, -1, "dopesheetEditCell", false, false, {}},
        {"drawings", 0, 2, ink, -1, "dopesheetEditCell", false, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetAddUnnamedCells", true, false, {}},
        {"two columns", 0, 0, scan, ink, "dopesheetAddUnnamedCells", false, false, {}},
        {"drawing", 0, 0, ink, -1, "clear", true, false, Text("IDS_DELETE_CELLS")},
        {"drawing", 0, 0, ink, -1, "copy", true, false, Text("IDS_DS_COPY_CELLS")},
        {"empty cell", 4, 4, ink, -1, "copy", false, false, Text("IDS_DS_EDIT_COPY")},
        {"empty cell", 4, 4, ink, -1, "cut", false, false, Text("IDS_EDIT_CUT")},
        {"drawing", 0, 0, ink, -1, "dopesheetExposure2", true, false, {}},
        {"sound", 5, 5, voice, -1, "dopesheetExposure2", false, false, {}},
        // Display switches show their state as a check mark.
        {"drawing", 0, 0, ink, -1, "dopesheetShowLevelName", true, Impl().GetShowLevelName(), {}},
        {"drawing", 0, 0, ink, -1, "dopesheetExposureAsBars", true, Impl().GetShowTimingAsBar(), {}},
        {"drawing", 0, 0, ink, -1, "dopesheetShowNotes", true, Impl().GetShowNotes(), {}},
        {"drawing", 0, 0, ink, -1, "addMediaElement", true, false, {}},
    };
    for (const Case& c : cases) {
        Select(c.first, c.last, c.column, c.lastColumn);
        const State state = Validate(c.id);
        EXPECT_EQ(state.enabled, c.enabled) << c.id << " on " << c.where;
        EXPECT_EQ(state.on, c.on) << c.id << " on " << c.where;
        if (!c.text.isEmpty()) {
            EXPECT_EQ(state.text, c.text) << c.id << " on " << c.where;
        }
    }
}

// The cell menu of a sound column, opened as the user opens it on an empty cell, shows the commands in the states
// their rules give.
TEST_F(DS_WindowCommandsTest, TheSoundCellMenuShowsEachCommandsState)
{
    std::vector<std::pair<QString, bool>> seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* item : menu->actions())
            if (!item->isSeparator())
                seen.emplace_back(item->text(), item->isEnabled());
        menu->close();
    });
    watch.start(20);
    Impl().GetGrid()->OnContextMenuRequested(15, ColumnOf(Voice()), Impl().GetGrid()->mapToGlobal(QPoint(10, 10)));
    watch.stop();
    const auto shown = [&seen](const char* id) {
        const QString text = DT_ToolHost::Get().GetAccelerators()->GetAction(QString::fromLatin1(id))->text();
        for (const auto& [item, enabled] : seen)
            if (item == text)
                return std::optional<bool>(enabled);
        return std::optional<bool>();
    };
    EXPECT_EQ(shown("dopesheetPlayOneSound"), std::optional<bool>(false)) << "no sound under the cell";
    EXPECT_EQ(shown("dopesheetPlaySound"), std::optional<bool>(true));
    EXPECT_EQ(shown("dopesheetStopAllSound"), std::optional<bool>(true));
    EXPECT_EQ(shown("dopesheetShowLipSync"), std::optional<bool>(false));
    EXPECT_EQ(shown("dopesheetMouthA"), std::optional<bool>(false));
}
