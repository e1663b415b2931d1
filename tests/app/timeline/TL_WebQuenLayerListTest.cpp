/*
 * Checks that TL_WebQuenLayerList mirrors a scene's composition order as timeline layers, and that
 * selection, visibility and colours travel from the list to the scene, the global cell iterator
 * and the project's settings. A test fills the scene first, then calls Connect, and reads the
 * list's layers and tracks; scene changes made after that show up once the list is rebuilt. Two
 * numberings run side by side: internal indexes match the entries of the order, while rows count
 * just the entries that are shown, so a hidden entry has an internal index but no row. The cell
 * iterator is global and outlives the list and the local observers attached to it, so whatever
 * attaches to it has to detach before it dies.
 */
#include "app/timeline/TL_WebQuenLayerList.h"
#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_Track.h"
#include "app/timeline/support/WebQuenLayerListFixture.h"
#include "app/timeline/toolkit/TL_Listener.h"
#include "document/motion/CFunctionBase.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_ColorTransform.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/color/CM_Color.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Hears the global iterator and writes down whether the list was sending each notification itself.
class LayerListTest_IteratorEar : public AS_CellIteratorObserverInterface
{
public:
    // The list is borrowed and may be null; the ear then records bare codes without the echo mark.
    explicit LayerListTest_IteratorEar(const TL_WebQuenLayerList* list) : m_list(list) {}
    void OnUpdateCellIterator(const AS_CellIteratorObserverData& data) override
    {
        // The flag is read while the call is running, because it tells who is sending only at that
        // moment. Code 1 heard while the flag is off is stored as "1"; code 0 heard while the list
        // is sending is stored as "0 echo".
        m_heard.push_back(std::to_string(data.m_code) + (m_list && m_list->IsNotifyingCellIterator() ? " echo" : ""));
    }
    const TL_WebQuenLayerList* m_list;
    std::vector<std::string> m_heard;
};

// Counts calls whatever the sender or the code, so a test can tell one notification from a
// repeated one.
class WebQuenLayerListTest_Counter : public TL_Listener
{
public:
    void OnNotified(TL_Notifier*, int) override { ++m_count; }
    int m_count = 0;
};

} // namespace

TEST_F(WebQuenLayerListTest, EveryEntryOfTheOrderGetsOneLayerOfItsKindInOrder)
{
    Add<AS_VectorGraphicLevelObj>("Ink");
    Add<AS_PegLevelObj>("Peg");
    Add<AS_CameraLevelObj>("Cam");
    Connect();
    // With nothing collapsed or hidden, both counts agree: three entries in the order, three
    // internal layers and three rows.
    ASSERT_EQ(m_list->GetNumberOfInternalLayers(), Order()->GetSize());
    ASSERT_EQ(m_list->GetNumberOfLayers(), 3);
    for (int i = 0; i < Order()->GetSize(); ++i) {
        const AS_DopeSheetLevelObj* level = Order()->GetLevelPtr(static_cast<unsigned>(i));
        const TL_Layer* layer = m_list->GetInternalLayer(i);
        EXPECT_EQ(layer->GetName(), level->GetDecoratedLevelName());
        // Comparing the two cast results, rather than just requiring a match, also catches a layer
        // of the wrong kind: a peg level must give a peg layer and must not give an element layer
        // as well.
        EXPECT_EQ(dynamic_cast<const TL_ElementLayer*>(layer) != nullptr,
                  dynamic_cast<const AS_DrawingLevelObj*>(level) != nullptr);
        EXPECT_EQ(dynamic_cast<const TL_PegLayer*>(layer) != nullptr,
                  dynamic_cast<const AS_PegLevelObj*>(level) != nullptr);
        EXPECT_EQ(dynamic_cast<const TL_CameraLayer*>(layer) != nullptr,
                  dynamic_cast<const AS_CameraLevelObj*>(level) != nullptr);
    }
}

TEST_F(WebQuenLayerListTest, DrawingCellsShowNewDrawingsRepeatsAndEmptyCells)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("Ink");
    // One drawing number per frame, with -1 for an empty cell. Frames 1 and 2 repeat the 5 of
    // frame 0 and get the repetition symbol; frame 3 has no symbol. Frame 4 holds 5 again, but its
    // neighbour on the left is empty, so it counts as a new drawing and not as a repeat.
    Expose(*ink, {5, 5, 5, -1, 5});
    Connect();
    const TL_Track& track = m_list->GetLayer(0)->GetTrack();
    ASSERT_EQ(track.GetNumberOfFrames(), 5);
    TL_FrameSymbol* drawing = TL_ElementLayer::GetDrawingSymbol();
    TL_FrameSymbol* repeat = TL_ElementLayer::GetRepetitionDrawingSymbol();
    const std::vector<TL_FrameSymbol*> expected{drawing, repeat, repeat, nullptr, drawing};
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(track.GetFrameSymbol(frame), expected[static_cast<size_t>(frame)]) << "frame " << frame;
}

TEST_F(WebQuenLayerListTest, TheRowsFollowCollapsedParentsHiddenChildElementsAndStaticCameras)
{
    struct Case
    {
        const char* what;
        // Runs after the parenting and before Connect, so the list meets the collapsed or hidden
        // state on its first build. The arguments are the test, the outer peg and the inner peg.
        std::function<void(WebQuenLayerListTest&, AS_PegLevelObj&, AS_PegLevelObj&)> arrange;
        std::vector<std::string> rows;
    };
    // Order under test: Peg ⟶ { Inner ⟶ { Deep }, Ink }, Top, Cam.
    const std::vector<Case> cases{
        {"all open",
         [](WebQuenLayerListTest&, AS_PegLevelObj&, AS_PegLevelObj&) {},
         {"Peg", "Inner", "Deep", "Ink", "Top", "Cam"}},
        {"a collapsed inner peg hides only its own children",
         [](WebQuenLayerListTest& t, AS_PegLevelObj&, AS_PegLevelObj& inner) {
             // Deep disappears, but Ink stays: it follows Inner's subtree in the order and belongs
             // to Peg, which is still open.
             t.Order()->SetCollapsed(t.Entry(inner), true);
         },
         {"Peg", "Inner", "Ink", "Top", "Cam"}},
        {"collapsed peg hides its subtree",
         [](WebQuenLayerListTest& t, AS_PegLevelObj& peg, AS_PegLevelObj&) {
             t.Order()->SetCollapsed(t.Entry(peg), true);
         },
         {"Peg", "Top", "Cam"}},
        {"a collapsed entry under a collapsed one does not reset the hiding",
         [](WebQuenLayerListTest& t, AS_PegLevelObj& peg, AS_PegLevelObj& inner) {
             t.Order()->SetCollapsed(t.Entry(peg), true);
             // Inner's subtree ends before Ink. If the inner collapse replaced the outer one, the
             // hiding would stop there and Ink would come back as a row although Peg is collapsed.
             t.Order()->SetCollapsed(t.Entry(inner), true);
         },
         {"Peg", "Top", "Cam"}},
        {"child elements off hides elements, not pegs",
         [](WebQuenLayerListTest& t, AS_PegLevelObj& peg, AS_PegLevelObj&) {
             // The flag reaches direct children only. Ink goes because its parent is Peg; Deep is
             // an element too, but its parent Inner still shows its elements.
             t.Order()->SetShowChildElements(t.Entry(peg), false);
         },
         {"Peg", "Inner", "Deep", "Top", "Cam"}},
    };
    for (const Case& test : cases) {
        // Each case needs a fresh scene, so the fixture is set up and torn down by hand. The test
        // framework also calls SetUp before the body and TearDown after it, so the fixture has to
        // cope with two of either in a row.
        SetUp();
        // Levels are added from the bottom upwards: Cam comes first and ends as the last row, Peg
        // comes last and ends as the first.
        auto* cam = Add<AS_CameraLevelObj>("Cam");
        Add<AS_VectorGraphicLevelObj>("Top");
        auto* deep = Add<AS_VectorGraphicLevelObj>("Deep");
        auto* inner = Add<AS_PegLevelObj>("Inner");
        auto* ink = Add<AS_VectorGraphicLevelObj>("Ink");
        auto* peg = Add<AS_PegLevelObj>("Peg");
        Parent(*deep, *inner);
        Parent(*inner, *peg);
        Parent(*ink, *peg);
        static_cast<void>(cam);
        test.arrange(*this, *peg, *inner);
        Connect();
        std::vector<std::string> names = RowNames();
        EXPECT_EQ(names, test.rows) << test.what;
        // The order and the list each decide what is visible. A hidden entry has a negative row,
        // so the sign must agree with the order's answer for each entry, not just for the names
        // compared above.
        for (int i = 0; i < Order()->GetSize(); ++i)
            EXPECT_EQ(Order()->IsTimelineVisible(i), m_list->GetRowOfInternal(i) >= 0) << test.what << " entry " << i;
        TearDown();
    }
}

TEST_F(WebQuenLayerListTest, ACameraWithAFixedFieldOfViewShowsNoFrames)
{
    auto* cam = Add<AS_CameraLevelObj>("Cam");
    // The track is empty while the field of view is constant, yet the camera keeps its row. Once
    // the view may change, the track covers the camera's whole range.
    cam->SetConstantFOV(true);
    Connect();
    ASSERT_EQ(m_list->GetNumberOfLayers(), 1);
    EXPECT_EQ(m_list->GetLayer(0)->GetTrack().GetNumberOfFrames(), 0);
    cam->SetConstantFOV(false);
    Rebuild(true);
    EXPECT_EQ(m_list->GetLayer(0)->GetTrack().GetNumberOfFrames(), cam->Range());
}

TEST_F(WebQuenLayerListTest, UpdateWithNothingMarkedChangesNothing)
{
    Add<AS_VectorGraphicLevelObj>("Ink");
    Connect();
    m_list->SetSelection(TL_Selection(0));
    // The scene now holds two levels while the list was built from one. An update that rebuilt
    // without a mark would show two rows here.
    Add<AS_VectorGraphicLevelObj>("Late");
    m_list->Update(false);
    EXPECT_EQ(m_list->GetNumberOfLayers(), 1);
    EXPECT_EQ(m_list->GetInternalSelection().GetNumberOfLayers(), 1);
}

TEST_F(WebQuenLayerListTest, LayersAndTheSelectionSurviveARebuildByLevelId)
{
    auto* a = Add<AS_VectorGraphicLevelObj>("A");
    auto* b = Add<AS_VectorGraphicLevelObj>("B");
    Expose(*a, {1, 2, 3});
    Connect();
    const int bEntry = Entry(*b);
    // Kept to compare addresses later: a rebuild has to reuse the layer object of a level that is
    // still there, not make an equal one.
    TL_Layer* bLayer = m_list->GetInternalLayer(bEntry);
    TL_Selection selection;
    // The selection is given in rows, but it is read back below in internal indexes, hence the
    // conversion here and the comparison with the entry there.
    selection.AddLayer(m_list->GetRowOfInternal(bEntry), TL_CellsSelection(1, 2));
    m_list->SetSelection(selection);

    Add<AS_VectorGraphicLevelObj>("C");
    Rebuild(true);
    // The entry is asked for again because adding C can shift the positions. A selection kept by
    // index instead of level id would now point at another level.
    const int moved = Entry(*b);
    EXPECT_EQ(m_list->GetInternalLayer(moved), bLayer);
    const TL_Selection kept = m_list->GetInternalSelection();
    ASSERT_EQ(kept.GetNumberOfLayers(), 1);
    EXPECT_EQ(kept.GetLayerIndex(0), moved);
    EXPECT_EQ(kept.GetCellsAt(0), TL_CellsSelection(1, 2));
    EXPECT_TRUE(bLayer->IsSelected());
    EXPECT_TRUE(bLayer->IsCurrent());
    EXPECT_TRUE(AS_GlobalCellIteratorObservable.IsLevelSelected(b->GetLevelId()));

    m_scene->DeleteLevel(b->GetLevelId(), false);
    Rebuild(true);
    // The selection of a removed level is dropped; it must not pass to whichever layer now stands
    // at the old index.
    EXPECT_EQ(m_list->GetInternalSelection().GetNumberOfLayers(), 0);
    EXPECT_EQ(m_list->FindInternalLayerIndexFromLevelId(b->GetLevelId()), -1);
}

TEST_F(WebQuenLayerListTest, RowSelectionReachesTheIteratorAndComesBackFromIt)
{
    auto* peg = Add<AS_PegLevelObj>("Peg");
    auto* ink = Add<AS_VectorGraphicLevelObj>("Ink");
    auto* top = Add<AS_VectorGraphicLevelObj>("Top");
    Expose(*ink, {1, 1, 2, 2});
    Expose(*top, {1});
    static_cast<void>(peg);
    Connect();
    LayerListTest_IteratorEar ear(m_list.get());
    AS_GlobalCellIteratorObservable.AttachObserver(&ear);

    // Rows → internal → iterator.
    const int inkRow = m_list->GetRowOfInternal(Entry(*ink));
    // The cells cover frames 1 and 2, which the iterator reports below as its top and bottom
    // frame. Ink has four exposed frames, so both lie inside it.
    m_list->SetSelection(TL_Selection(inkRow, TL_CellsSelection(1, 2)));
    // SetSelection is followed by this call in each place where the test expects the iterator to
    // have changed.
    m_list->NotifySelectionListeners();
    EXPECT_TRUE(AS_GlobalCellIteratorObservable.IsLevelSelected(ink->GetLevelId()));
    EXPECT_FALSE(AS_GlobalCellIteratorObservable.IsLevelSelected(top->GetLevelId()));
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetTopFrame(), 1);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetBottomFrame(), 2);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelId(), ink->GetLevelId());
    // The other observers hear the selection, then the position as the list's own echo.
    EXPECT_EQ(ear.m_heard, (std::vector<std::string>{"1", "0 echo"}));

    // Iterator → internal → rows, as when the exposure sheet selects.
    AS_GlobalCellIteratorObservable.SetSelection(AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, Entry(*top)));
    // Code 1 is the one the ear heard for a selection above. It is sent by hand with no sender, as
    // a change from outside the list.
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
    TL_Selection rows = m_list->GetSelection();
    ASSERT_EQ(rows.GetNumberOfLayers(), 1);
    EXPECT_EQ(rows.GetLayerIndex(0), m_list->GetRowOfInternal(Entry(*top)));
    // The ear is local and the observable is global; left attached, it would be called after its
    // lifetime ended.
    AS_GlobalCellIteratorObservable.DetachObserver(&ear);

    // An empty selection empties the iterator's.
    m_list->SetSelection(TL_Selection());
    m_list->NotifySelectionListeners();
    EXPECT_TRUE(AS_GlobalCellIteratorObservable.IsEmptySelection());
}

// A whole layer chosen in the timeline is written onto the iterator at its current cell, marked whole, and read
// back whole by a rebuild that takes the selection from the iterator; a range of cells stays a range.
TEST_F(WebQuenLayerListTest, AWholeLayerStaysWholeThroughTheIterator)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("Ink");
    Expose(*ink, {1, 1, 2, 2});
    Connect();
    const int inkRow = m_list->GetRowOfInternal(Entry(*ink));
    // Frame 2 makes a lost mark visible. If the layer came back as a plain range, it would be the
    // single cell at frame 2 instead of start 0 and length 4.
    AS_GlobalCellIteratorObservable.SetCurrentFrame(2);
    struct Case
    {
        const char* name;
        TL_Selection rows;
        bool whole;
    } const cases[] = {
        {"whole layer", TL_Selection(inkRow), true},
        {"cells", TL_Selection(inkRow, TL_CellsSelection(1, 2)), false},
    };
    for (const Case& c : cases) {
        m_list->SetSelection(c.rows);
        m_list->NotifySelectionListeners();
        EXPECT_EQ(AS_GlobalCellIteratorObservable.IsWholeLevels(), c.whole) << c.name;
        // Replaces the list's own selection with what the iterator holds; without it the checks
        // below would only see the value that was just set.
        m_list->ReflectCellIteratorSelection();
        const TL_Selection back = m_list->GetSelection();
        ASSERT_EQ(back.GetNumberOfLayers(), 1) << c.name;
        EXPECT_EQ(back.HasCellSelected(), !c.whole) << c.name;
        // A whole layer counts from frame 0 over Ink's four exposed frames. The range case starts
        // at frame 1 and has two frames.
        EXPECT_EQ(m_list->GetSelectionStartFrame(), c.whole ? 0 : 1) << c.name;
        EXPECT_EQ(m_list->GetSelectionNumberOfFrames(), c.whole ? 4 : 2) << c.name;
    }
}

TEST_F(WebQuenLayerListTest, AHiddenSelectedChildIsReportedAndTheRangeCoversACollapsedPeg)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("Ink");
    auto* peg = Add<AS_PegLevelObj>("Peg");
    Parent(*ink, *peg);
    Order()->SetCollapsed(Entry(*peg), true);
    Connect();
    ASSERT_EQ(RowNames(), (std::vector<std::string>{"Peg"}));
    TL_Selection internal;
    // Ink has no row while Peg is collapsed, so it can only be selected by its entry in the order.
    internal.AddLayer(Entry(*ink));
    internal.SetCurrentSelectedLayer(Entry(*ink));
    m_list->SetInternalSelection(internal);
    EXPECT_TRUE(m_list->ChildIsSelected(0));

    // Selecting the peg's own row replaces the internal selection, so the hidden child is no
    // longer selected itself, though the range below still takes it in.
    m_list->SetSelection(TL_Selection(0));
    EXPECT_FALSE(m_list->ChildIsSelected(0));
    AS_COVisIdxCol entries;
    ASSERT_TRUE(m_list->GetSelectedLayerRange(entries, true, false, false));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].GetIndex(), Entry(*peg));
    EXPECT_EQ(entries[1].GetIndex(), Entry(*ink));
    entries.clear();
    // Only the last argument differs from the call above. With it set, the collapsed peg no longer
    // brings its hidden child along, and one entry remains instead of two.
    ASSERT_TRUE(m_list->GetSelectedLayerRange(entries, true, false, true));
    EXPECT_EQ(entries.size(), 1u);
}

TEST_F(WebQuenLayerListTest, TheSelectedIteratorTakesTheFirstAdjacentRun)
{
    for (const char* name : {"F", "E", "D", "C", "B", "A"})
        Expose(*Add<AS_VectorGraphicLevelObj>(name), {1, 2});
    Connect();
    TL_Selection internal;
    // Added out of order on purpose. Sorted, the entries form the runs {2, 3} and {5}, with 4 as
    // the gap. The first run is the lowest by position, not the first added, so 5 is left out
    // although it was added first.
    for (int entry : {5, 2, 3})
        internal.AddLayer(entry);
    m_list->SetInternalSelection(internal);
    AS_CellIterator selected;
    ASSERT_TRUE(m_list->GetSelectedIterator(selected));
    EXPECT_TRUE(selected.IsLevelSelected(AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 2)));
    EXPECT_TRUE(selected.IsLevelSelected(AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 3)));
    EXPECT_FALSE(selected.IsLevelSelected(AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 4)));
    EXPECT_FALSE(selected.IsLevelSelected(AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 5)));
}

TEST_F(WebQuenLayerListTest, MarkingFollowsWhatTheSceneChangeTouched)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("Ink");
    Connect();
    EXPECT_FALSE(m_list->IsUpdatePending());
    AS_DopeSheetUpdateData drawing(AS_DopeSheetUpdateData::kDrawingRenamed, AS_DopeSheetUpdateData::kDrawingCategory);
    // The change names the level it touched, and that level has a layer in the list.
    drawing.m_level = ink;
    m_list->OnUpdateDopeSheet(drawing);
    EXPECT_TRUE(m_list->IsUpdatePending());
    // Clears the mark, so that the next check shows what the removal notice does and not what is
    // left from the drawing.
    m_list->Update(true);
    EXPECT_FALSE(m_list->IsUpdatePending());

    AS_DopeSheetUpdateData removed(AS_DopeSheetUpdateData::kLevelsRemoved, AS_DopeSheetUpdateData::kLevelCategory);
    // A notice that levels were removed does not mark the list by itself; the change of the
    // composition order further down does.
    m_list->OnUpdateDopeSheet(removed);
    EXPECT_FALSE(m_list->IsUpdatePending());

    // The order's own change reaches the list as an observer of the project and is heard by the panes.
    WebQuenLayerListTest_Counter panes;
    m_list->AddListener(panes);
    AS_DopeSheetUpdateData order(AS_DopeSheetUpdateData::kCompositionOrderChanged,
                                 AS_DopeSheetUpdateData::kCompositionOrderCategory);
    order.m_dopeSheet = m_scene;
    // Sent through the project's proxy, not by calling the list directly as above, so this also
    // proves that Connect attached the list there.
    m_project->GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, order);
    EXPECT_TRUE(m_list->IsUpdatePending());
    EXPECT_EQ(panes.m_count, 1);
    // The counter is local and the list outlives it, so it has to leave before the test returns.
    m_list->RemoveListener(panes);
}

TEST_F(WebQuenLayerListTest, ADestroyedListIsNoLongerCalledByTheProjectOrTheIterator)
{
    Add<AS_VectorGraphicLevelObj>("Ink");
    Connect();
    // The project and the global iterator live on, so the list must have left both by the end of
    // its destructor.
    m_list.reset();
    // Under the address sanitizer a call into the freed list fails the test.
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
    AS_DopeSheetUpdateData order(AS_DopeSheetUpdateData::kCompositionOrderChanged,
                                 AS_DopeSheetUpdateData::kCompositionOrderCategory);
    order.m_dopeSheet = m_scene;
    m_project->GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, order);
    SUCCEED();
}

TEST_F(WebQuenLayerListTest, APegShowsItsOwnKeysAndThoseOfThePegsBelowIt)
{
    // Two pegs of 10 frames, each keyed at its first and last frame; the parent gains a rotation key at frame 3,
    // the child a scale key at frame 5.
    const auto build = [this](const char* name) {
        // The id is taken before the level exists and is then used to fetch the level back from
        // the scene, so the pointer returned is the one the scene holds.
        const DopeSheetLevelId id = m_scene->GetNextLevelId();
        m_scene->AddLevel(AS_PegLevelObj::BuildPeg(UT_String(name), id, 10));
        return dynamic_cast<AS_PegLevelObj*>(m_scene->GetLevelPtr(id));
    };
    AS_PegLevelObj* child = build("Child");
    AS_PegLevelObj* peg = build("Peg");
    Parent(*child, *peg);
    Connect();
    const TL_Track& track = m_list->GetInternalLayer(Entry(*peg))->GetTrack();
    ASSERT_GE(track.GetNumberOfFrames(), 10);
    // Frame 4 has no key before or after the change and serves as the reference. Frames 3 and 5
    // must look like it first, or the differences checked later would prove nothing.
    const std::vector<TL_FrameSymbol*> plain{track.GetFrameSymbol(3), track.GetFrameSymbol(5)};
    EXPECT_EQ(plain[0], track.GetFrameSymbol(4));
    EXPECT_EQ(plain[1], track.GetFrameSymbol(4));
    EXPECT_NE(track.GetFrameSymbol(0), track.GetFrameSymbol(4)) << "the first frame's keys are not shown";

    peg->GetPegCommon()->GetAttributes().rotationAngle.Get()->AddPoint(false, false, 3.0, 45.0, false);
    child->GetPegCommon()->GetAttributes().scaleEW.Get()->AddPoint(false, false, 5.0, 2.0, false);
    // The track reference taken earlier stays usable because a rebuild keeps the layer of a level
    // that is still in the scene.
    Rebuild(true);
    EXPECT_NE(track.GetFrameSymbol(3), track.GetFrameSymbol(4)) << "the peg's own key is not shown";
    EXPECT_NE(track.GetFrameSymbol(5), track.GetFrameSymbol(4)) << "the key of the peg below is not shown";
    // A key of the peg itself and one from a peg below it use different symbols, so the two can be
    // told apart.
    EXPECT_NE(track.GetFrameSymbol(3), track.GetFrameSymbol(5));
}

TEST_F(WebQuenLayerListTest, AnEffectShowsAKeyMarkOnEachKeyedFrameOfItsSpan)
{
    const DopeSheetLevelId id = m_scene->GetNextLevelId();
    m_scene->AddLevel(AS_EffectLevel::BuildLevel(UT_String("Tint"), id, new FX_ColorTransform()));
    auto* effect = dynamic_cast<AS_EffectLevel*>(m_scene->GetLevelPtr(id));
    // With this start, track frame 0 stands for scene frame 10 and track frame 19 for scene frame
    // 29.
    effect->SetStartFrame(10);
    effect->SetRange(40);
    Connect();
    const TL_Track& track = m_list->GetInternalLayer(Entry(*effect))->GetTrack();
    // A new colour transform keys its first and last frame; the frames are counted from the bar's start.
    for (int frame : {0, 19})
        EXPECT_EQ(track.GetFrameSymbol(frame), TL_EffectLayer::GetKeyFrameSymbol()) << frame;
    // Frames 1 and 5 lie between the two keys; 20 and 39 lie after the second key but still within
    // the span of 40. None is keyed, so each gives null.
    for (int frame : {1, 5, 20, 39})
        EXPECT_EQ(track.GetFrameSymbol(frame), nullptr) << frame;
}

TEST_F(WebQuenLayerListTest, TheShownFlagReachesTheSceneAsOneUndoStepOrJoinsAGroup)
{
    Add<AS_VectorGraphicLevelObj>("Ink");
    auto* other = Add<AS_VectorGraphicLevelObj>("Paint");
    Connect();
    UT_UndoRedoManager& undo = *m_project->GetUndoRedoManager();
    // This changes the layer alone; the scene's flag follows with the next call. Without a group,
    // that call runs at once and leaves exactly one undo step.
    m_list->GetLayer(0)->SetVisibility(false);
    m_list->UpdateLayerShowState(0);
    EXPECT_FALSE(Order()->IsSceneVisible(m_list->GetInternalIndex(0)));
    ASSERT_EQ(undo.GetUndoCount(), 1U);
    undo.Undo();
    EXPECT_TRUE(Order()->IsSceneVisible(m_list->GetInternalIndex(0)));

    // Gathered: nothing changes until the group runs.
    UT_ComplexCommand group;
    m_list->GetInternalLayer(Entry(*other))->SetVisibility(false);
    // With a group given, the change is added to it instead of being run, so the scene still shows
    // the level until Execute.
    m_list->UpdateInternalLayerShowState(Entry(*other), &group);
    EXPECT_TRUE(Order()->IsSceneVisible(Entry(*other)));
    // Execute hands back the command that reverses the group, and the caller owns it.
    std::unique_ptr<UT_Command> inverse(group.Execute());
    EXPECT_FALSE(Order()->IsSceneVisible(Entry(*other)));
    ASSERT_TRUE(inverse);
    // Running the inverse yields another inverse, which nobody needs; the temporary owner frees it
    // at once.
    std::unique_ptr<UT_Command>(inverse->Execute());
    EXPECT_TRUE(Order()->IsSceneVisible(Entry(*other)));
}

// Stands in for the colour picker by sending a colour with a single marker at position 0. The call
// carries no target, so SetColorPickerTarget has to come first.
static void WebQuenLayerListTest_Pick(TL_WebQuenLayerList& list, CM_Rgba rgba)
{
    CM_Color color;
    color.AddColorMarker(CM_GradientData(0.0, rgba));
    list.OnColorPickerChange(color);
}

TEST_F(WebQuenLayerListTest, ThePickedColourGoesToTheBarOrTheBackgroundAndIntoTheProjectsSettings)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("Ink");
    Connect();
    m_list->SetSelection(TL_Selection(0));
    PR_UserColorSettings& settings = *m_project->GetTimelineSettings();
    const TL_Track& track = m_list->GetLayer(0)->GetTrack();

    m_list->SetColorPickerTarget(0);
    WebQuenLayerListTest_Pick(*m_list, CM_Rgba(0x11, 0x22, 0x33, 0x80));
    // The track packs red into the lowest byte and blue into the highest, so 0x11, 0x22, 0x33
    // becomes 0x332211. The alpha of 0x80 does not appear in the value.
    EXPECT_EQ(track.GetBarColor(), 0x332211UL);
    const PR_UserColorSettings::ColumnSettings bar = settings.GetSettingForLevelObj(*ink);
    EXPECT_EQ((std::vector<int>{bar.red, bar.green, bar.blue}), (std::vector<int>{0x11, 0x22, 0x33}));
    // Target 0 sets the bar only and must not create a background entry in the settings.
    EXPECT_FALSE(settings.HasBackgroundColorForLevelObj(*ink));

    m_list->SetColorPickerTarget(1);
    WebQuenLayerListTest_Pick(*m_list, CM_Rgba(0x44, 0x55, 0x66, 0xFF));
    EXPECT_EQ(track.GetBackgroundColor(), 0x665544UL);
    // The second pick goes to the background and leaves the bar as the first pick set it.
    EXPECT_EQ(track.GetBarColor(), 0x332211UL);
    ASSERT_TRUE(settings.HasBackgroundColorForLevelObj(*ink));
    EXPECT_EQ(settings.GetBackgroundColorForLevelObj(*ink).blue, 0x66);
    // Colours are settings, not edits.
    EXPECT_EQ(m_project->GetUndoRedoManager()->GetUndoCount(), 0U);
}
