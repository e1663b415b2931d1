/*
 * Runs the timeline's commands by slot name, the way menus and keys reach them, against a small
 * real scene. The fixture builds project, scene, settings and panel in that order; Select sets
 * rows and cursor, State reads a command's enabled flag, check and text, and Perform carries it
 * out. Results are then read from the scene's cells, the layer list and the undo count. Two
 * further tests need no scene: one calls the handler's slots without a timeline, the other
 * compares the action definitions with the slots that exist.
 */
#include "app/timeline/TL_TimelineCommandQT.h"
#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/support/WebQuenLayerCommandsFixture.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/definitions/RM_LoadDefinitions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDomDocument>
#include <QMetaMethod>
#include <QWidget>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The handler as the application makes it: inside the timeline panel, over a scene of two drawing elements "A"
// (on top) and "B", each exposed over four frames.
class TimelineCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        // The project is also published through a global, which TearDown sets back to null.
        CAnimationSetObj::s_pAS = m_project.get();
        m_scene = m_project->GetDopeSheetAt(0);
        m_project->SetCurrentDopeSheet(m_scene, CAnimationSetObj::kProjectScene);
        // Empties the new scene of its levels. Index 0 is deleted again and again because the rest
        // move up after each deletion.
        while (m_scene->GetSPCompositionOrder()->GetSize() > 0)
            m_scene->DeleteLevel(m_scene->GetSPCompositionOrder()->GetLevelId(0), false);
        // A level added later ends up on top, so "B" goes in first and "A" gets index 0.
        for (const char* name : {"B", "A"}) {
            const DopeSheetLevelId id = m_scene->GetNextLevelId();
            m_scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String(name), id));
            // Drawing 1 fills frames 0 and 1, drawing 2 frames 2 and 3; the cell tests below write
            // this as 1122.
            WebQuenLayerListTest::Expose(*dynamic_cast<AS_DrawingLevelObj*>(m_scene->GetLevelPtr(id)), {1, 1, 2, 2});
        }
        AS_GlobalCellIteratorObservable.Initialize(m_scene, m_scene->GetSPCompositionOrder());
        m_settings = std::make_unique<SPO_SettingsMgr>(m_project.get());
        m_panel = std::make_unique<TL_TimelinePanel>(nullptr);
        m_panel->ConnectToDataSet(m_project.get(), &AS_GlobalCellIteratorObservable, m_settings.get());
        // The list is brought up to date at once, so a test starts with both rows in place.
        Rebuild();
    }
    void TearDown() override
    {
        // The panel goes first because it was connected to the settings and the project, and the
        // settings go before the project they were built on. The globals are cleared last, so the
        // next test does not find this scene.
        m_panel.reset();
        m_settings.reset();
        m_project.reset();
        CAnimationSetObj::s_pAS = nullptr;
        AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
    }

    TL_WebQuenLayerList& List() { return m_panel->GetLayerList(); }
    QObject* Handler() { return &m_panel->GetCommandHandler(); }
    UT_UndoRedoManager& History() { return *m_project->GetUndoRedoManager(); }
    void Rebuild()
    {
        // The list is marked before the update, so that Update rebuilds it after the scene was
        // changed directly.
        List().MarkForUpdate(true);
        List().Update(true);
    }
    AS_SPCompositionOrder& Order() { return *m_scene->GetSPCompositionOrder(); }
    AS_DrawingLevelObj& Level(int internal)
    {
        // The index is the place in the composition order, 0 on top. The result of the cast is
        // used without a test, so the level must be a drawing element.
        return *dynamic_cast<AS_DrawingLevelObj*>(
            m_scene->GetSPCompositionOrder()->GetLevelPtr(static_cast<unsigned>(internal)));
    }
    // Whole rows selected by internal index, the first current, at frame 0.
    void Select(const std::vector<int>& internals)
    {
        TL_Selection selection;
        for (int internal : internals)
            selection.AddLayer(internal);
        // An empty selection has no current layer, which is written as -1. The cursor still needs
        // a row, so it goes to row 0 in that case.
        const int current = internals.empty() ? -1 : internals.front();
        selection.SetCurrentSelectedLayer(current);
        AS_GlobalCellIteratorObservable.SetCurrentPos(
            0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, current < 0 ? 0 : current));
        List().SetInternalSelection(selection);
        // The listeners are told only after cursor and selection are both in place.
        List().NotifySelectionListeners();
    }
    // The command's state as the action framework reads it: through the meta-object, starting from enabled.
    GUT_CmdUI State(const char* slot)
    {
        GUT_CmdUI ui;
        // The leading "1" is the mark Qt's SLOT macro puts before a slot's signature; the action
        // framework is given names in that form.
        GUT_NullTarget::ValidateAction(Handler(), std::string("1") + slot, ui);
        return ui;
    }
    void Perform(const char* slot) { GUT_NullTarget::PerformAction(Handler(), std::string("1") + slot); }
    static UT_String Feature(const char* pattern, const char* feature)
    {
        // The pattern is a loaded text with a place for the feature's name, so the expected
        // wording follows the string table rather than being fixed here.
        return UT_FormatMessage(UT_LoadString(UT_String(pattern), nullptr).c_str(),
                                UT_LoadString(UT_String(feature), nullptr));
    }

    std::unique_ptr<CAnimationSetObj> m_project;
    // Owned by m_project; valid only while the project lives.
    CDopeSheetObj* m_scene = nullptr;
    std::unique_ptr<SPO_SettingsMgr> m_settings;
    std::unique_ptr<TL_TimelinePanel> m_panel;
};

} // namespace

TEST_F(TimelineCommandTest, TheSelectionDecidesWhichCommandsAreEnabled)
{
    // The selection is a list of row indices, so {0, 1} is both elements and {} is none.
    struct Case
    {
        std::vector<int> selected;
        const char* slot;
        bool enabled;
    };
    // Commands for one element are off for two rows as well as for none. Row 0 is already on top,
    // so it cannot go further to the front, and row 1 is at the bottom, so it cannot go further
    // back.
    const std::vector<Case> cases{
        {{}, "OnDeselectAll()", false},
        {{}, "OnHideAll()", false},
        {{}, "OnChangeElementBkColor()", false},
        {{}, "OnInsertLevelAnnotation()", false},
        {{0, 1}, "OnDeselectAll()", true},
        {{0, 1}, "OnHideAll()", true},
        {{0, 1}, "OnChangeElementBkColor()", false},
        {{0, 1}, "OnElementSendBackward()", false},
        {{0}, "OnChangeElementBkColor()", true},
        {{0}, "OnElementSendBackward()", true},
        {{0}, "OnElementBringToFront()", false},
        {{1}, "OnElementBringToFront()", true},
        {{1}, "OnElementSendToBack()", false},
        {{}, "OnChangeElementColor()", false},
        {{}, "OnDefaultElementColor()", false},
        {{0, 1}, "OnChangeElementColor()", false},
        {{0, 1}, "OnDefaultElementColor()", false},
        {{0}, "OnChangeElementColor()", true},
        {{0}, "OnDefaultElementColor()", true},
        {{0, 1}, "OnDuplicateDrawing()", true},
        {{1}, "OnUpdateDrawingsFromTemplate()", true},
        // No update slot, or one that sets nothing: enabled while the timeline answers.
        {{}, "OnShowAll()", true},
        {{}, "OnClearPeg()", true},
        {{}, "OnUniformLeftKeyframe()", true},
        {{}, "OnAddExposureKeyframe()", true},
        {{}, "OnLockAll()", true},
    };
    for (const Case& test : cases) {
        // The selection is set anew for each case, so the order of the table does not matter.
        Select(test.selected);
        EXPECT_EQ(State(test.slot).IsEnabled(), test.enabled) << test.slot << " with " << test.selected.size();
    }
}

TEST_F(TimelineCommandTest, TheNoteCommandSaysEditOnlyWhileTheElementHasANote)
{
    const UT_String insert = UT_LoadString(UT_String("IDS_INSERT_ANNOT"), "DS_Strings");
    const UT_String update = UT_LoadString(UT_String("IDS_UPDATE_ANNOT"), "DS_Strings");
    Select({0});
    EXPECT_EQ(State("OnInsertLevelAnnotation()").GetText().utf8(), insert.utf8());
    // The note goes to the selected element. The list is then rebuilt and the row selected again
    // before the text is read.
    List().InsertSelectionAnnotation(UT_String("redo the arm"));
    Rebuild();
    Select({0});
    EXPECT_EQ(State("OnInsertLevelAnnotation()").GetText().utf8(), update.utf8());
    // Row 0 still has its note, but with two rows selected the command goes back to the insert
    // text.
    Select({1, 0});
    EXPECT_EQ(State("OnInsertLevelAnnotation()").GetText().utf8(), insert.utf8()) << "two layers: nothing to edit";
}

TEST_F(TimelineCommandTest, ScrubbingWaitsForPlaybackButStillTellsItsState)
{
    // At the start scrubbing is on and playback is off. The command is disabled for want of
    // playback, yet its text already offers to turn scrubbing off.
    GUT_CmdUI scrub = State("OnSoundScrubbing()");
    EXPECT_FALSE(scrub.IsEnabled());
    EXPECT_TRUE(scrub.IsOn());
    EXPECT_FALSE(scrub.IsChecked()) << "a menu shows the state by its text, not a check mark";
    EXPECT_EQ(scrub.GetText().utf8(), Feature("IDS_COMMON_TURNONOFF_OFF", "IDS_PLAYOPTIONS_SOUNDSCRUBBING").utf8());
    EXPECT_EQ(State("OnSoundPlayback()").GetText().utf8(),
              Feature("IDS_COMMON_TURNONOFF_ON", "IDS_PLAYOPTIONS_SOUNDPLAYBACK").utf8());

    // Playback is switched on first, since scrubbing is not available without it. The second call
    // then turns scrubbing from on to off.
    Perform("OnSoundPlayback()");
    Perform("OnSoundScrubbing()");
    scrub = State("OnSoundScrubbing()");
    EXPECT_TRUE(scrub.IsEnabled());
    EXPECT_FALSE(scrub.IsOn());
    EXPECT_EQ(scrub.GetText().utf8(), Feature("IDS_COMMON_TURNONOFF_ON", "IDS_PLAYOPTIONS_SOUNDSCRUBBING").utf8());
    EXPECT_EQ(State("OnSoundPlayback()").GetText().utf8(),
              Feature("IDS_COMMON_TURNONOFF_OFF", "IDS_PLAYOPTIONS_SOUNDPLAYBACK").utf8());
}

TEST_F(TimelineCommandTest, FitAndFreeAreARadioPairAndOnlyAFreeRangeTakesItsEnds)
{
    // Free comes twice with the fit between, so the pair is seen to switch in both directions
    // whatever the starting state.
    for (const char* choose : {"OnPlaybackRangeFree()", "OnPlaybackRangeAutomaticFit()", "OnPlaybackRangeFree()"}) {
        Perform(choose);
        const bool free = std::string(choose) == "OnPlaybackRangeFree()";
        EXPECT_EQ(State("OnPlaybackRangeFree()").IsChecked(), free) << choose;
        EXPECT_EQ(State("OnPlaybackRangeAutomaticFit()").IsChecked(), !free) << choose;
        EXPECT_EQ(State("OnChangePlaybackStartFrame()").IsEnabled(), free) << choose;
        EXPECT_EQ(State("OnChangePlaybackEndFrame()").IsEnabled(), free) << choose;
    }
}

TEST_F(TimelineCommandTest, WaveformsTextFollowsTheirState)
{
    // The text names what the command would do next: Show while the waveforms are hidden, Hide
    // once they are shown.
    EXPECT_EQ(State("OnShowSoundWaveforms()").GetText().utf8(),
              Feature("IDS_COMMON_SHOWHIDE_SHOW", "IDS_VIEWTIMELINE_WAVEFORMS").utf8());
    Perform("OnShowSoundWaveforms()");
    const GUT_CmdUI shown = State("OnShowSoundWaveforms()");
    EXPECT_TRUE(shown.IsOn());
    EXPECT_EQ(shown.GetText().utf8(), Feature("IDS_COMMON_SHOWHIDE_HIDE", "IDS_VIEWTIMELINE_WAVEFORMS").utf8());
}

TEST_F(TimelineCommandTest, HideAllShowAllAndAddExposureEditTheSceneOneUndoStepEach)
{
    Select({0});
    // The undo count is compared with this start value, because building the scene may have left
    // steps of its own.
    const std::size_t before = History().GetUndoCount();
    Perform("OnHideAll()");
    Rebuild();
    EXPECT_TRUE(Order().IsSceneVisible(0));
    EXPECT_FALSE(Order().IsSceneVisible(1)) << "every element but the selected one is hidden";
    EXPECT_EQ(History().GetUndoCount(), before + 1);

    Perform("OnShowAll()");
    Rebuild();
    EXPECT_TRUE(Order().IsSceneVisible(1));
    EXPECT_EQ(History().GetUndoCount(), before + 2);

    Select({0});
    Perform("OnAddExposure()");
    // One more frame of drawing 1 is put in at frame 0 and the rest moves right, from 1122 to
    // 11122. The argument 4 is the last frame read, so five cells come back, with a dash for an
    // empty one.
    EXPECT_EQ(WebQuenLayerCommandsTest::Cells(Level(0), 4), "11122");
    EXPECT_EQ(WebQuenLayerCommandsTest::Cells(Level(1), 4), "1122-") << "only the selected element";
    EXPECT_EQ(History().GetUndoCount(), before + 3);
    EXPECT_EQ(History().GetUndoLabel().utf8(), "Add Frame");
    // One undo takes back the added frame and nothing else: the row reads as before, with its
    // fifth cell empty again.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(WebQuenLayerCommandsTest::Cells(Level(0), 4), "1122-");
}

TEST_F(TimelineCommandTest, DuplicateDrawingAndDeleteReachTheSelectedCells)
{
    Select({0});
    // Select leaves the cursor at frame 0, so the frame is set afterwards. Frame 1 is the second
    // cell of drawing 1.
    AS_GlobalCellIteratorObservable.SetCurrentFrame(1);
    const std::size_t before = History().GetUndoCount();
    Perform("OnDuplicateDrawing()");
    // Only the cell under the cursor gets the copy; frame 0 keeps drawing 1. The star stands for
    // the new drawing's name, which the test does not fix.
    EXPECT_TRUE(WebQuenLayerCommandsTest::Matches(WebQuenLayerCommandsTest::Cells(Level(0), 4), "1*22-"));
    // The star would also match the old name, so the ids are compared to prove that the drawing is
    // a new one.
    EXPECT_NE(Level(0).GetCellDrawingId(1), Level(0).GetCellDrawingId(0));
    EXPECT_EQ(History().GetUndoCount(), before + 1);
    EXPECT_EQ(History().GetUndoLabel().utf8(), "Duplicate Drawing");
}

// The Edit commands walk the chain of command up from a pane of the timeline to its dock window, which hands them to
// the timeline: they act on the timeline's cells and stop there, disabled when no cell is selected.
TEST_F(TimelineCommandTest, TheEditCommandsFromAPaneReachTheTimelinesCellsAndStopThere)
{
    // The pane stands for the focus: the chain starts at it and goes up through its parents.
    QWidget* pane = m_panel->GetPanes()->findChildren<QWidget*>().value(0);
    // value(0) gives null for an empty list, and without a pane there would be no start for the
    // chain.
    ASSERT_NE(pane, nullptr);
    GUT_NullTarget::SetActiveView(pane);
    // Unlike State, this names no target, so the slot is looked up along the chain from the active
    // view.
    const auto edit = [](const char* slot) {
        GUT_CmdUI ui;
        GUT_NullTarget::ValidateAction(nullptr, std::string("1") + slot, ui);
        return ui.IsEnabled();
    };
    Select({});
    for (const char* slot : {"cut()", "copy()", "OnClear()", "OnEditCutSpecial()", "deselect()"})
        EXPECT_FALSE(edit(slot)) << slot << " with no cell selected";
    // Select All needs no earlier selection, so it stays enabled where the others are not.
    EXPECT_TRUE(edit("selectAll()"));

    // Frames 2 and 3 of the first row.
    TL_Selection cells;
    // Frames count from 0 here, so 1 and 2 are the second and third cells: the end of drawing 1
    // and the start of drawing 2.
    cells.AddLayer(0, TL_CellsSelection(1, 2));
    cells.SetCurrentSelectedLayer(0);
    AS_GlobalCellIteratorObservable.SetCurrentPos(1, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 0));
    List().SetInternalSelection(cells);
    List().NotifySelectionListeners();
    for (const char* slot : {"cut()", "copy()", "OnClear()", "OnEditCutSpecial()", "deselect()"})
        EXPECT_TRUE(edit(slot)) << slot << " with cells selected";
    const std::size_t before = History().GetUndoCount();
    GUT_NullTarget::PerformAction(nullptr, "1OnClear()");
    // 1122 becomes 1--2: the two cells are emptied in place and the last one does not move left.
    EXPECT_EQ(WebQuenLayerCommandsTest::Cells(Level(0), 3), "1--2") << "Delete did not empty the selected cells";
    EXPECT_EQ(WebQuenLayerCommandsTest::Cells(Level(1), 3), "1122") << "Delete reached the other row";
    EXPECT_EQ(History().GetUndoCount(), before + 1);
    GUT_NullTarget::PerformAction(nullptr, "1selectAll()");
    EXPECT_EQ(List().GetSelection().GetNumberOfLayers(), List().GetNumberOfLayers());
    // The active view is a global that outlasts this test, so it is cleared before the pane goes
    // away with the panel.
    GUT_NullTarget::SetActiveView(nullptr);
}

// Before SetTimeline, or once the panel cleared it, every action slot does nothing and every update slot disables.
TEST(TimelineCommandUnboundTest, EverySlotIsSafeWithoutATimeline)
{
    TL_TimelineCommandQT handler;
    const QMetaObject& meta = TL_TimelineCommandQT::staticMetaObject;
    int slotCount = 0;
    // Starting at methodOffset leaves out inherited slots. QObject's deleteLater is one of them,
    // and it must not be called on a handler that lives on the stack.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() != QMetaMethod::Slot)
            continue;
        ++slotCount;
        // A slot without parameters is an action. The others take a GUT_CmdUI pointer and set a
        // command's state.
        if (method.parameterCount() == 0) {
            EXPECT_TRUE(method.invoke(&handler, Qt::DirectConnection)) << method.methodSignature().constData();
            continue;
        }
        GUT_CmdUI ui;
        // The state starts as enabled, so a slot that leaves it alone fails the check. The direct
        // connection runs the slot before invoke returns, so ui can be read at once.
        ui.SetEnabled(true);
        EXPECT_TRUE(method.invoke(&handler, Qt::DirectConnection, Q_ARG(GUT_CmdUI*, &ui)));
        EXPECT_FALSE(ui.IsEnabled()) << method.methodSignature().constData();
    }
    // Without this check an empty slot list would pass, as the loop would have nothing to call.
    EXPECT_GT(slotCount, 100) << "the slots are known to the meta-object";
    EXPECT_FALSE(handler.IsDeletePossible());
    handler.OnDelete();
}

// Every action of the file has one target, and each slot it names exists on the timeline's handler.
TEST(TimelineCommandActionsTest, NoIdHasTwoTargetsAndTheTimelineSlotsExist)
{
    QDomDocument document;
    const RM_DefinitionFileKind kind{"action-def", "action-def", "cannot open", "cannot parse"};
    const QDomElement root = RM_OpenDefinitionFile(UT_String("actions.xml"), kind, document);
    std::map<QString, std::set<QString>> targets;
    const QDomNodeList actions = root.elementsByTagName(QStringLiteral("action"));
    for (int i = 0; i < actions.count(); ++i) {
        const QDomElement action = actions.at(i).toElement();
        // The set merges equal targets, so an id may be repeated as long as its target stays the
        // same. A missing target attribute counts as an empty name and differs from a given one.
        targets[action.attribute(QStringLiteral("id"))].insert(action.attribute(QStringLiteral("target")));
    }
    for (const auto& [id, names] : targets)
        EXPECT_EQ(names.size(), 1u) << id.toStdString();

    UI_Accelerators accelerators;
    QObject owner;
    RM_LoadActions(UT_String("actions.xml"), accelerators, &owner);
    int timelineActions = 0;
    for (const auto& [id, names] : targets) {
        const GUT_Action* action = accelerators.GetAction(id);
        // Ids that were not loaded as actions, and actions for another target, are passed over.
        if (!action || action->GetTarget().GetName() != TL_CommandHandlerQT::kTargetName)
            continue;
        ++timelineActions;
        std::string slot = action->GetSlot();
        // The stored slot may begin with Qt's digit mark, which is not part of the signature and
        // has to go before the lookup.
        if (!slot.empty() && std::isdigit(static_cast<unsigned char>(slot.front())))
            slot.erase(0, 1);
        // indexOfSlot compares exact signatures, so the spacing is normalised first; -1 would mean
        // that there is no such slot.
        EXPECT_GE(TL_TimelineCommandQT::staticMetaObject.indexOfSlot(QMetaObject::normalizedSignature(slot.c_str())), 0)
            << id.toStdString() << " " << slot;
    }
    // If no action named this target, the loop above would have checked nothing.
    EXPECT_GT(timelineActions, 0);
    // An id may be absent or belong to another target. The count is tested first, so operator[]
    // does not add an empty entry whose first element would then be read.
    for (const char* kept : {"addVectorElement", "addImageElement", "addSoundElement", "addMediaElement"})
        EXPECT_EQ(targets.count(QString::fromLatin1(kept)) == 0 ||
                      *targets[QString::fromLatin1(kept)].begin() != TL_CommandHandlerQT::kTargetName,
                  true)
            << kept << " stays the exposure sheet's";
}
