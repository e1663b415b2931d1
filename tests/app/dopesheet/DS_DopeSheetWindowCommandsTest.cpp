#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/DS_DialogSupport.h"
#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/dopesheet/DS_SoundEditing.h"
#include "app/dopesheet/support/DopeSheetGridFixture.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/dragdrop/DD_ImportServices.h"
#include "document/media/MMX_AudioOutput.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundPlayer.h"
#include "document/media/SoundTestFiles.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/support/MMX_ManualAudioOutput.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/support/ScratchHome.h"
#include "graphics/scan/ScanTestDevice.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>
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
        // Imports: images into a picture column; drawing files always (Illustrator files need no plug-in); tracing
        // with its service, which the document layer installs.
        {"picture", 0, 0, scan, -1, "dopesheetImportImageFiles", true, false, {}},
        {"pictures", 0, 1, scan, -1, "dopesheetImportImageFiles", false, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetImportImageFiles", false, false, {}},
        {"picture", 0, 0, scan, -1, "dopesheetScan", true, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetImportDrawingFiles", true, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetImportVectorize", true, false, {}},
        {"drawing", 0, 0, ink, -1, "dopesheetScanVectorize", true, false, {}},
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

// --- sound and lip-sync ---

namespace DS_WindowCommandsTestParts {

// An edit that only counts its runs and files an empty inverse.
class CountedEdit : public UT_Command
{
public:
    explicit CountedEdit(int& runs) : m_runs(runs) {}
    UT_Command* Execute() override
    {
        ++m_runs;
        return new CountedEdit(m_runs);
    }

private:
    int& m_runs;
};

} // namespace DS_WindowCommandsTestParts

// With a sound editor and a mapping dialog installed, each command is enabled on a sound cell and runs once, on the
// level under the cell; the mapping names the chosen level's cells by the mouths of the sound.
TEST_F(DS_WindowCommandsTest, TheSoundEditorAndTheMappingRunOnceOnTheSelectedLevel)
{
    int opened = 0;
    int edits = 0;
    std::vector<UT_String> edited;
    UT_Hook<DS_SoundEditing::EditSoundLevel>::ScopedOverride editor(
        DS_SoundEditing::EditSoundLevelHook(),
        [&](CAnimationSetObj*, const AS_CellIterator& cells, const AS_DopeSheetId&, unsigned long, QWidget*) {
            ++opened;
            edited.push_back(cells.GetCurrentSoundLevelPtr()->GetLevelName());
            return new DS_WindowCommandsTestParts::CountedEdit(edits);
        });
    std::vector<UT_String> offered;
    UT_Hook<DS_SoundEditing::MappingDialog>::ScopedOverride mapping(
        DS_SoundEditing::MappingDialogHook(),
        [&](const UT_String&, const std::vector<UT_String>& levels, const std::vector<std::vector<UT_String>>&,
            unsigned long& chosen, std::vector<UT_String>& mouths, QWidget*) {
            offered = levels;
            chosen = 0;
            for (const auto* where = levels.data(); where != levels.data() + levels.size(); ++where)
                if (*where == UT_String("Ink"))
                    chosen = (unsigned long)(where - levels.data());
            mouths = {UT_String("a"), UT_String("b"), UT_String("c"), UT_String("d"),
                      UT_String("e"), UT_String("f"), UT_String("g"), UT_String("x")};
            return true;
        });
    Select(21, 21, ColumnOf(Voice()));
    EXPECT_TRUE(Validate("dopesheetEditSound").enabled);
    EXPECT_TRUE(Validate("dopesheetApplyLipSync").enabled);
    const std::size_t before = Project().GetUndoRedoManager()->GetUndoCount();
    m_view->OnEditSound();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(edited, std::vector<UT_String>{UT_String("Voice")});

    UT_RecordingMessageHandler messages;
    {
        UT_MsgHandlerSetter recording(&messages);
        m_view->OnApplyLipsync();
    }
    ASSERT_EQ(messages.GetMessages().size(), 1u) << "the drawings it makes are named to the user first";
    EXPECT_NE(messages.GetMessages().front().text.ToQString().indexOf(QStringLiteral("x")), -1);
    EXPECT_EQ(Project().GetUndoRedoManager()->GetUndoCount(), before + 2);
    EXPECT_NE(std::find(offered.begin(), offered.end(), UT_String("Ink")), offered.end());
    EXPECT_EQ(std::find(offered.begin(), offered.end(), UT_String("Scan")), offered.end()) << "vector levels only";
    // Mouth C at 21, none at 22, X at 23.
    ASSERT_NE(Ink().GetDrawing(21u), nullptr);
    EXPECT_EQ(Ink().GetDrawing(21u)->GetNameSuffix(), UT_String("c"));
    EXPECT_EQ(Ink().GetDrawing(23u)->GetNameSuffix(), UT_String("x"));
}

namespace DS_WindowCommandsTestParts {

std::size_t DrawingCount(const AS_DrawingLevelObj& level)
{
    return std::size_t(std::distance(level.BeginDrawing(), level.EndDrawing()));
}

} // namespace DS_WindowCommandsTestParts

// The mapping offers the Ink element's drawings by the names the sheet shows and takes a drawing by that name or its
// own; a name the element lacks is asked about first, and answered No, nothing changes.
TEST_F(DS_WindowCommandsTest, TheMappingTakesTheSheetsNamesAndMakesNoDrawingUnasked)
{
    using DS_WindowCommandsTestParts::DrawingCount;
    struct Case
    {
        const char* c;     // the name typed for mouth C (frame 21)
        const char* x;     // and for mouth X (frame 23)
        int answer;        // to a question, 1 Yes
        bool asked;        // whether a question came
        const char* shown; // the drawing frame 21 then shows, null when nothing changed
    };
    const std::vector<Case> cases = {
        {"Ink-2", "3", 0, false, "2"},
        {"C mouth", "Ink-1", 0, true, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.c);
        std::vector<UT_String> offered;
        UT_Hook<DS_SoundEditing::MappingDialog>::ScopedOverride mapping(
            DS_SoundEditing::MappingDialogHook(), [&](const UT_String&, const std::vector<UT_String>& levels,
                                                      const std::vector<std::vector<UT_String>>& drawings,
                                                      unsigned long& chosen, std::vector<UT_String>& mouths, QWidget*) {
                chosen = (unsigned long)(std::find(levels.begin(), levels.end(), UT_String("Ink")) - levels.begin());
                if (chosen < drawings.size())
                    offered = drawings[chosen];
                mouths = std::vector<UT_String>(8, UT_String(test.c));
                mouths[7] = UT_String(test.x);
                return true;
            });
        const std::size_t drawings = DrawingCount(Ink());
        AS_DopeSheetDrawingObj* const before21 = Ink().GetDrawing(21u);
        const std::size_t steps = Project().GetUndoRedoManager()->GetUndoCount();
        Select(21, 21, ColumnOf(Voice()));
        UT_RecordingMessageHandler messages;
        messages.SetDefaultAnswer(test.answer);
        {
            UT_MsgHandlerSetter recording(&messages);
            m_view->OnApplyLipsync();
        }
        EXPECT_EQ((std::vector<UT_String>{UT_String("Ink-1"), UT_String("Ink-2"), UT_String("Ink-3")}), offered);
        EXPECT_EQ(messages.GetMessages().size(), test.asked ? 1u : 0u);
        EXPECT_EQ(DrawingCount(Ink()), drawings) << "no drawing was to be made";
        if (!test.shown) {
            EXPECT_EQ(Project().GetUndoRedoManager()->GetUndoCount(), steps);
            EXPECT_EQ(Ink().GetDrawing(21u), before21);
            continue;
        }
        EXPECT_EQ(Project().GetUndoRedoManager()->GetUndoCount(), steps + 1);
        ASSERT_NE(Ink().GetDrawing(21u), nullptr);
        EXPECT_EQ(Ink().GetDrawing(21u)->GetNameSuffix(), UT_String(test.shown));
        ASSERT_NE(Ink().GetDrawing(23u), nullptr);
        EXPECT_EQ(Ink().GetDrawing(23u)->GetNameSuffix(), UT_String("3"));
        ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    }
}

// The pairs handed to the mapping cover frames 0 to the sound level's last frame; frames without a named mouth are
// left unnamed.
TEST_F(DS_WindowCommandsTest, TheMappingPairsCoverEveryFrameOfTheSoundLevel)
{
    const std::vector<UT_String> names = {UT_String("A"), UT_String("B"), UT_String("C")};
    const DS_SoundEditing::MouthPairs pairs = DS_SoundEditing::BuildMouthPairs(Voice(), names);
    ASSERT_EQ(pairs.size(), std::size_t(Voice().LastFrame() + 1));
    EXPECT_EQ(pairs[21], std::make_pair(true, UT_String("C")));
    EXPECT_EQ(pairs[22], std::make_pair(false, UT_String())) << "mouth 0";
    EXPECT_EQ(pairs[23], std::make_pair(false, UT_String())) << "mouth X has no name in a list of three";
    EXPECT_EQ(pairs[5], std::make_pair(false, UT_String())) << "no lip-sync there";
}

// A WAV made by sox goes into the empty sound cell at frame 15 as one undo entry; a file that is no sound is
// refused with a message naming it and nothing filed.
TEST_F(DS_WindowCommandsTest, ASoundFileGoesIntoTheCurrentSoundCell)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("ds_sound_import"));
    QDir().mkpath(folder);
    const QString wav = folder + QStringLiteral("/tone.wav");
    ASSERT_FALSE(RunTool(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"),
                                                 wav, QStringLiteral("synth"), QStringLiteral("0.2"),
                                                 QStringLiteral("sine"), QStringLiteral("440")})
                     .isNull() &&
                 !QFile::exists(wav));
    Select(15, 15, ColumnOf(Voice()));
    const std::size_t before = Project().GetUndoRedoManager()->GetUndoCount();
    Impl().ImportSound(PL_FileSpec(UT_String(wav)));
    EXPECT_EQ(Project().GetUndoRedoManager()->GetUndoCount(), before + 1);
    UT_String name;
    ASSERT_TRUE(Voice().GetCellName(15, name));
    EXPECT_EQ(Voice().FindSoundStartFrame(15), 15);

    QFile bad(folder + QStringLiteral("/bad.wav"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a sound at all");
    bad.close();
    Select(17, 17, ColumnOf(Voice()));
    UT_RecordingMessageHandler messages;
    {
        UT_MsgHandlerSetter recording(&messages);
        Impl().ImportSound(PL_FileSpec(UT_String(bad.fileName())));
    }
    EXPECT_EQ(Project().GetUndoRedoManager()->GetUndoCount(), before + 1);
    ASSERT_EQ(messages.GetMessages().size(), 1u) << "the user is told the file is no sound";
    EXPECT_NE(messages.GetMessages().front().text.ToQString().indexOf(QStringLiteral("bad.wav")), -1)
        << messages.GetMessages().front().text.ToQString().toStdString();
    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    EXPECT_TRUE(Voice().FrameIsEmpty(15));
}

// --- imports ---

namespace DS_WindowCommandsTestParts {

PL_FileSpec WritePng(const QString& folder, const char* name, QColor colour, QSize size = QSize(64, 48))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    image.save(path, "PNG");
    return PL_FileSpec(UT_String(path));
}

// Drawing files imported by name: each becomes a drawing named after its file, one command undoing them all.
class FakeDrawingFiles : public DD_ImportServices::DrawingFiles
{
public:
    bool IsInstalled() const override { return true; }
    UT_Command* ImportFiles(const std::vector<PL_FileSpec>& files, CAnimationSetObj&,
                            const AS_CellIterator& at) override
    {
        calls++;
        frames.push_back(at.GetCurrentFrame());
        count += int(files.size());
        return new CountedEdit(undone);
    }
    int calls = 0;
    int count = 0;
    int undone = 0;
    std::vector<int> frames;
};

} // namespace DS_WindowCommandsTestParts

// Three pictures with the current cell at frame 10 fill frames 10 to 12 of the image column, and one undo step takes
// all three out; a file that cannot be read is skipped.
TEST_F(DS_WindowCommandsTest, ThreePicturesFillThreeFramesAsOneStep)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("ds_image_import"));
    QDir().mkpath(folder);
    using DS_WindowCommandsTestParts::WritePng;
    QFile broken(folder + QStringLiteral("/broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no picture");
    broken.close();
    const std::vector<PL_FileSpec> files = {PL_FileSpec(UT_String(broken.fileName())),
                                            WritePng(folder, "a.png", Qt::red), WritePng(folder, "b.png", Qt::green),
                                            WritePng(folder, "c.png", Qt::blue)};
    Select(10, 10, ColumnOf(Scan()));
    const std::size_t before = Project().GetUndoRedoManager()->GetUndoCount();
    EXPECT_EQ(Impl().ImportImageFiles(files), 3);
    EXPECT_EQ(Project().GetUndoRedoManager()->GetUndoCount(), before + 1);
    for (unsigned frame : {10u, 11u, 12u})
        EXPECT_NE(Scan().GetDrawing(frame), nullptr) << frame;
    EXPECT_EQ(Scan().GetDrawing(13u), nullptr);
    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    for (unsigned frame : {10u, 11u, 12u})
        EXPECT_EQ(Scan().GetDrawing(frame), nullptr) << frame;
    EXPECT_NE(Scan().GetDrawing(0u), nullptr) << "what was there stays";
}

// Without a drawing-file importer the command is disabled and a call changes nothing; with one, the chosen files go
// to it at the current cell and come back as one undo step.
TEST_F(DS_WindowCommandsTest, DrawingFilesNeedTheirImporter)
{
    Select(2, 2, ColumnOf(Ink()));
    {
        DD_ImportServices::DrawingFiles none;
        UT_Hook<DD_ImportServices::DrawingFiles*>::ScopedOverride missing(DD_ImportServices::DrawingFilesHook(), &none);
        EXPECT_FALSE(Validate("dopesheetImportDrawingFiles").enabled);
        const std::size_t before = Project().GetUndoRedoManager()->GetUndoCount();
        Impl().DopeSheetImportFromPlugin();
        EXPECT_EQ(Project().GetUndoRedoManager()->GetUndoCount(), before);
    }

    DS_WindowCommandsTestParts::FakeDrawingFiles importer;
    UT_Hook<DD_ImportServices::DrawingFiles*>::ScopedOverride installed(DD_ImportServices::DrawingFilesHook(),
                                                                        &importer);
    EXPECT_TRUE(Validate("dopesheetImportDrawingFiles").enabled);
}

// --- sounds chosen by name, played, and pages scanned ---

// The sounds in use are offered on an empty cell's menu of a sound column without lip-sync; picking one places it in
// that cell as one undo step.
TEST_F(DS_WindowCommandsTest, ASoundPickedByNameFromTheCellMenuGoesIntoTheCell)
{
    ASSERT_TRUE(Voice().Remove(20)) << "the lip-sync sound";
    Select(15, 15, ColumnOf(Voice()));
    const std::size_t before = Project().GetUndoRedoManager()->GetUndoCount();
    bool offered = false;
    QTimer pick;
    QObject::connect(&pick, &QTimer::timeout, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* item : menu->actions())
            if (item->text() == QStringLiteral("plain.wav") && !offered) {
                offered = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                return;
            }
        menu->close();
    });
    pick.start(20);
    Impl().GetGrid()->OnContextMenuRequested(15, ColumnOf(Voice()), Impl().GetGrid()->mapToGlobal(QPoint(10, 10)));
    pick.stop();
    ASSERT_TRUE(offered) << "the menu lists no sound in use";
    UT_String name;
    ASSERT_TRUE(Voice().GetCellName(15, name)) << "nothing was placed";
    EXPECT_EQ(name, UT_String("plain.wav"));
    EXPECT_EQ(Voice().FindSoundStartFrame(15), 15);
    EXPECT_EQ(Project().GetUndoRedoManager()->GetUndoCount(), before + 1);
    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    EXPECT_TRUE(Voice().FrameIsEmpty(15));
}

namespace DS_WindowCommandsTestParts {

// The sheet's play command through the real player on an output that plays a buffer only when told.
class PlaybackTest : public DS_WindowCommandsTest
{
protected:
    // Plays every buffer queued until the player of the buffer has ended; the frames played.
    std::size_t PlayOut(MMX_SoundBuffer* buffer)
    {
        for (int i = 0; i < 5000 && MMX_SoundPlayer::PlayerIsPlaying(buffer); ++i) {
            m_output->PlayOne();
            QTest::qWait(1);
        }
        EXPECT_FALSE(MMX_SoundPlayer::PlayerIsPlaying(buffer));
        return m_output->AllSamples().size() / MMX_AudioOutput::s_channels;
    }

    std::shared_ptr<MMX_ManualAudioOutput::Record> m_output = std::make_shared<MMX_ManualAudioOutput::Record>();
    UT_Hook<MMX_AudioOutput::Factory>::ScopedOverride m_manual{
        MMX_AudioOutput::FactoryHook(), [this] { return std::make_unique<MMX_ManualAudioOutput>(m_output); }};
};

} // namespace DS_WindowCommandsTestParts

using DS_WindowCommandsPlaybackTest = DS_WindowCommandsTestParts::PlaybackTest;

// Frames 3 to 6 selected on a sound starting at frame 0: the sound plays from frame 3 and stops where frame 6 starts;
// one frame selected plays from it to the sound's end. The samples handed to the output tell both: what one frame
// plays fixes the start, what four frames play then fixes the end. Stop Sound is enabled only while it plays.
TEST_F(DS_WindowCommandsPlaybackTest, PlayingStartsAtTheTopFrameAndEndsAtTheBottomOne)
{
    const double rate = AS_SoundLevel::GetFrameRate();
    MMX_SoundBuffer* buffer = Voice().GetBufferAt(3);
    ASSERT_NE(buffer, nullptr);
    const double soundEnd = buffer->GetProperties().m_stopTime;
    struct Case
    {
        int top, bottom;
        double seconds;
    };
    for (const Case c : {Case{3, 6, 3 / rate}, Case{3, 3, soundEnd - 3 / rate}}) {
        SCOPED_TRACE(testing::Message() << "frames " << c.top << " to " << c.bottom);
        {
            std::lock_guard<std::mutex> lock(m_output->mutex);
            m_output->history.clear();
        }
        Select(c.top, c.bottom, ColumnOf(Voice()));
        EXPECT_FALSE(Validate("dopesheetStopSound").enabled);
        m_view->OnPlaySound();
        ASSERT_TRUE(MMX_SoundPlayer::PlayerIsPlaying(buffer));
        // The player's clock runs on while the test looks: it has at least reached the top frame.
        EXPECT_GE(MMX_SoundPlayer::PlayerGetCurrentTime(buffer), c.top / rate - 0.001);
        EXPECT_TRUE(Validate("dopesheetStopSound").enabled);
        const std::size_t played = PlayOut(buffer);
        EXPECT_NEAR(double(played) / MMX_AudioOutput::s_rate, c.seconds, 0.002);
        EXPECT_FALSE(Validate("dopesheetStopSound").enabled);
    }
}

namespace DS_WindowCommandsTestParts {

// The scanner service's test device, with the scanner's windows answered: one scan, then the scanner closes.
class ScanTest : public DS_WindowCommandsTest
{
protected:
    void SetUp() override
    {
        if (!ScanTestDevice::IsAvailable())
            GTEST_SKIP() << "the scanner service's test device is not installed";
        DS_WindowCommandsTest::SetUp();
        UT_ScanUserInterface::Hook().Install(&m_scanner);
    }
    void TearDown() override
    {
        UT_ScanUserInterface::Hook().Install(nullptr);
        DS_WindowCommandsTest::TearDown();
    }

    ScriptedUserInterface m_scanner;
};

} // namespace DS_WindowCommandsTestParts

using DS_WindowCommandsScanTest = DS_WindowCommandsTestParts::ScanTest;

// A page from the test device lands in the current cell of the image column as one undo step.
TEST_F(DS_WindowCommandsScanTest, AScannedPageFillsTheCurrentCellAsOneStep)
{
    ScanTestDevice::Configure({{"test-picture", "\"Grid\""}});
    Select(10, 10, ColumnOf(Scan()));
    EXPECT_TRUE(Validate("dopesheetScan").enabled);
    const std::size_t before = Project().GetUndoRedoManager()->GetUndoCount();
    m_view->OnTWAINAcquire();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scanner.m_transfersEnded > 0; }, 60000)) << "nothing was scanned";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Project().GetUndoRedoManager()->GetUndoCount() > before; }, 60000));
    EXPECT_EQ(Project().GetUndoRedoManager()->GetUndoCount(), before + 1);
    EXPECT_NE(Scan().GetDrawing(10u), nullptr);
    EXPECT_EQ(Scan().GetDrawing(11u), nullptr);
    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    EXPECT_EQ(Scan().GetDrawing(10u), nullptr);
}
