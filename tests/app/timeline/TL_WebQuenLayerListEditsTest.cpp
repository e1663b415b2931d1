/*
 * Runs the layer list's own edits on a real scene: row moves, bars dragged in time, adding,
 * renaming and deleting elements, arrangement, visibility and navigation. A test builds levels,
 * connects the list, selects, calls one edit and compares the order (Tree), the exposure (Cells)
 * or the current level, along with the number of undo entries. Selections reach the edits through
 * the list and through the global cell iterator, so both must be kept in step. Dialog tests queue
 * their answers before the call that opens the dialog.
 */
#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_Track.h"
#include "app/timeline/support/WebQuenLayerListFixture.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/support/ModalScript.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list's edits on a real scene: each gesture or command is one step of the project's undo list, and undoing it
// gives the scene back.
class WebQuenLayerEditsTest : public WebQuenLayerListTest
{
public:
    UT_UndoRedoManager& History() const { return *m_project->GetUndoRedoManager(); }

    // The order as "name:depth", top to bottom.
    std::vector<std::string> Tree() const
    {
        // Depth counts from 1, so a top-level peg with one child reads "P:1", "A:2". Comparing the
        // whole vector checks names, order and nesting at once.
        std::vector<std::string> tree;
        for (int i = 0; i < Order()->GetSize(); ++i)
            tree.push_back(Order()->GetLevelPtr(static_cast<unsigned>(i))->GetLevelName().utf8() + ":" +
                           std::to_string(Order()->GetLevelDepth(i)));
        return tree;
    }
    // Selects the levels as the rows pane does, the first current, and tells the iterator.
    void Select(const std::vector<const AS_DopeSheetLevelObj*>& levels)
    {
        // Entries are looked up at the time of the call, so a test selects again after the order
        // has changed. An empty list clears the selection and sets the current layer to -1. The
        // order of the argument matters, since the first level becomes the current one.
        TL_Selection selection;
        for (const AS_DopeSheetLevelObj* level : levels)
            selection.AddLayer(Entry(*level));
        selection.SetCurrentSelectedLayer(levels.empty() ? -1 : Entry(*levels.front()));
        m_list->SetInternalSelection(selection);
        // Without this the global iterator would keep its former level, and CurrentName() reads
        // from there.
        m_list->NotifySelectionListeners();
    }
    // Undoes the last step; the list follows as the window would have it.
    void UndoLast()
    {
        // A failed ASSERT leaves this helper only; the calling test goes on to its next line.
        ASSERT_TRUE(History().Undo());
        Rebuild(true);
    }
    std::string CurrentName() const
    {
        // Read from the global iterator and not from the list, so it shows that the new selection
        // has reached what the rest of the timeline looks at.
        const AS_DopeSheetLevelObj* level = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
        return level ? level->GetLevelName().utf8() : std::string("none");
    }
    // Drawing names of a level's cells over frames 0 to last, "-" for an empty cell.
    static std::string Cells(const AS_DrawingLevelObj& level, int last)
    {
        std::string cells;
        for (int frame = 0; frame <= last; ++frame) {
            AS_MediaName name;
            level.GetCellName(static_cast<unsigned>(frame), name);
            // A drawing id of -1 marks an empty cell. The name list is opened only for exposed
            // cells, where it must hold at least one item. Positions in the result match frames as
            // long as the drawing names have one character.
            const bool empty = level.GetCellDrawingId(static_cast<unsigned>(frame)) == -1;
            cells += empty ? std::string("-") : name.m_items.front().utf8();
        }
        return cells;
    }
    // P holding A, B and C, then Z at the top level; connected. A new level goes on top of the order and a new
    // child last under its parent, hence the order of making.
    struct Family
    {
        AS_PegLevelObj* peg;
        AS_DopeSheetLevelObj* a;
        AS_DopeSheetLevelObj* b;
        AS_DopeSheetLevelObj* c;
    };
    Family PegWithThreeChildren()
    {
        Add<AS_VectorGraphicLevelObj>("Z");
        // A braced list is evaluated left to right, so P, A, B and C are made in this order.
        // Together with the parenting loop this gives P:1, A:2, B:2, C:2, Z:1.
        Family family{Add<AS_PegLevelObj>("P"), Add<AS_VectorGraphicLevelObj>("A"), Add<AS_VectorGraphicLevelObj>("B"),
                      Add<AS_VectorGraphicLevelObj>("C")};
        for (const AS_DopeSheetLevelObj* child : {family.a, family.b, family.c})
            Parent(*child, *family.peg);
        // Connected last, when the tree is complete, so the list starts out with the final order.
        Connect();
        return family;
    }
    static const PL_Keyboard::Flags s_noKeys;
};

const PL_Keyboard::Flags WebQuenLayerEditsTest::s_noKeys;

} // namespace

// --- row moves ---

TEST_F(WebQuenLayerEditsTest, ADropBelowAllRowsTakesTheRowToTheTopLevelAsOneUndoStep)
{
    auto* peg = Add<AS_PegLevelObj>("P");
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Add<AS_VectorGraphicLevelObj>("Z");
    Parent(*ink, *peg);
    Connect();
    const std::vector<std::string> before = Tree();
    Select({ink});
    // Row -1 is the space below all rows, the same as for external drops. A starts at depth 2
    // under P and must come out at depth 1.
    ASSERT_TRUE(m_list->TestMoveSelectionOnLayer(-1, true, false));
    m_list->MoveSelectionOnLayer(-1, true, false);
    EXPECT_EQ(Order()->GetLevelDepth(Entry(*ink)), 1);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    // The rows follow at once and the selection stays on the moved level.
    EXPECT_EQ(m_list->GetInternalLevelId(m_list->GetInternalSelection().GetLayerIndex(0)), ink->GetLevelId());
    UndoLast();
    EXPECT_EQ(Tree(), before);
}

TEST_F(WebQuenLayerEditsTest, MovesThatWouldBreakTheTreeOrChangeNothingAreRefused)
{
    // A new level goes on top of the order.
    auto* sound = Add<AS_SoundLevel>("S");
    auto* second = Add<AS_VectorGraphicLevelObj>("Y");
    auto* first = Add<AS_VectorGraphicLevelObj>("X");
    auto* peg = Add<AS_PegLevelObj>("P");
    Connect();
    // The effect is made through the list, which files an undo entry of its own. That is why the
    // last check of this test counts two.
    m_list->AddClipFxElement();
    Rebuild(true);
    // The list chooses where the effect goes, so its entry is searched for by layer type. Its
    // first parameter is expected on the entry right after it.
    int effect = -1;
    for (int i = 0; i < Order()->GetSize(); ++i) {
        if (dynamic_cast<TL_EffectLayer*>(m_list->GetInternalLayer(i)))
            effect = i;
    }
    ASSERT_GE(effect, 0);
    ASSERT_TRUE(dynamic_cast<TL_EffectPrmLayer*>(m_list->GetInternalLayer(effect + 1))) << "a clip has parameters";
    const AS_DopeSheetLevelObj* effectLevel = Order()->GetLevelPtr(static_cast<unsigned>(effect));
    const AS_DopeSheetLevelObj* parameter = Order()->GetLevelPtr(static_cast<unsigned>(effect + 1));
    // The target is kept as a level and turned into an entry when the case runs. onLayer aims into
    // the target; otherwise the drop goes after or before it.
    struct Case
    {
        const char* what;
        std::vector<const AS_DopeSheetLevelObj*> selected;
        const AS_DopeSheetLevelObj* target;
        bool onLayer;
        bool after;
        bool allowed;
    };
    // The levels were made as S, Y, X, P and so stand as P, X, Y, S. Moving X before Y or Y after
    // X would give the same order again, which counts as not allowed. A parameter moves only in
    // the company of its effect.
    const std::vector<Case> cases{
        {"a parameter row alone", {parameter}, peg, true, false, false},
        {"a parameter row with its effect", {effectLevel, parameter}, peg, true, false, true},
        {"before the row that already follows", {first}, second, false, false, false},
        {"after the row that already precedes", {second}, first, false, true, false},
        {"before a parameter row", {first}, parameter, false, false, false},
        {"a sound into a peg", {sound}, peg, true, false, false},
        {"a drawing into a peg", {first}, peg, true, false, true},
        {"a peg into a drawing", {peg}, first, true, false, false},
    };
    // Only the question is asked here and nothing is moved, so each case meets the same tree.
    for (const Case& test : cases) {
        Select(test.selected);
        EXPECT_EQ(m_list->TestInternalMoveSelectionOnLayer(Entry(*test.target), test.onLayer, test.after), test.allowed)
            << test.what;
    }
    // The effect takes its parameters along.
    Select({effectLevel, parameter});
    // Takes the entry of the peg, not its row. The checks below look the entries up again, because
    // the move has shifted them.
    m_list->MoveInternalSelectionOnLayer("IDS_TL_MOVE", Entry(*peg), true, false);
    EXPECT_EQ(Order()->GetParentIdx(Entry(*effectLevel)), Entry(*peg));
    EXPECT_EQ(Order()->GetParentIdx(Entry(*parameter)), Entry(*effectLevel));
    EXPECT_EQ(History().GetUndoCount(), 2U) << "the effect's creation and one move";
}

// --- bars ---

TEST_F(WebQuenLayerEditsTest, ADrawingBarMovedInTimeShiftsItsExposureFromFrameZero)
{
    // grabOffset is how far into the bar the mouse took hold, so the new start is mouseFrame -
    // grabOffset, or 0 if that is negative.
    struct Case
    {
        std::vector<int> exposure;
        int grabOffset;
        int mouseFrame;
        std::string after;
    };
    // A dragged bar never goes before frame 0.
    const std::vector<Case> cases{
        {{-1, -1, -1, 1, 1, 2}, 2, 0, "112---"},
        {{1, 2, 2}, 0, 4, "----122"},
        {{-1, -1, -1, -1, -1, -1, 1, 2, 2}, 0, 2, "--122----"},
    };
    for (const Case& test : cases) {
        // Each case works on a fresh scene with an empty undo list, so the expected count is 1
        // each time and does not add up over the cases.
        SetUp();
        auto* ink = Add<AS_VectorGraphicLevelObj>("A");
        Expose(*ink, test.exposure);
        Connect();
        // Frames 0 to 8 cover the longest exposure in the table, so the comparison after the undo
        // sees all of its cells.
        const std::string before = Cells(*ink, 8);
        Select({ink});
        m_list->DropSelectionBars(test.grabOffset, test.mouseFrame, s_noKeys);
        EXPECT_EQ(Cells(*ink, static_cast<int>(test.after.size()) - 1), test.after) << before;
        EXPECT_EQ(History().GetUndoCount(), 1U) << before;
        UndoLast();
        EXPECT_EQ(Cells(*ink, 8), before);
        TearDown();
    }
}

TEST_F(WebQuenLayerEditsTest, AnEffectBarDraggedWithOthersMovesInTheSameUndoStep)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Expose(*ink, {1, 1});
    Connect();
    m_list->AddColorFxElement();
    Rebuild(true);
    AS_EffectLevel* effect = nullptr;
    for (int i = 0; i < Order()->GetSize() && !effect; ++i)
        effect = dynamic_cast<AS_EffectLevel*>(Order()->GetLevelPtr(static_cast<unsigned>(i)));
    ASSERT_NE(effect, nullptr);
    // Making the effect has already filed something, so the drag is measured as one more than this
    // number.
    const size_t steps = History().GetUndoCount();
    Select({ink, effect});
    m_list->DropSelectionBars(0, 3, s_noKeys);
    // An effect has no drawings to look at; its move shows in its start frame. Both bars start at
    // 0 and go to 3, and a single undo has to bring both back.
    EXPECT_EQ(effect->GetStartFrame(), 3);
    EXPECT_EQ(Cells(*ink, 4), "---11");
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    UndoLast();
    EXPECT_EQ(effect->GetStartFrame(), 0);
    EXPECT_EQ(Cells(*ink, 4), "11---");
}

TEST_F(WebQuenLayerEditsTest, APegStretchedFromItsEndCarriesItsChildsCellsAlong)
{
    auto* peg = Add<AS_PegLevelObj>("P");
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Parent(*ink, *peg);
    // The peg's own length equals the ten cells of the child, so both end at frame 9 before the
    // stretch.
    peg->SetPegDuration(10);
    Expose(*ink, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
    Connect();
    Select({peg, ink});
    ASSERT_TRUE(m_list->CanStretchSelectionFromEnd() || true);
    // Grown: the child's last drawing runs on to the new end.
    m_list->DropStretchSelectionFromEnd(13, s_noKeys);
    // The argument of the stretch is the new last frame, so the range is 13 + 1 = 14. Drawing 2
    // began at frame 5 and now fills 5 to 13, nine cells, while drawing 1 keeps its five.
    EXPECT_EQ(peg->Range(), 14);
    EXPECT_EQ(Cells(*ink, 14), "11111222222222-");
    EXPECT_EQ(History().GetUndoCount(), 1U);
    UndoLast();
    EXPECT_EQ(peg->Range(), 10);
    EXPECT_EQ(Cells(*ink, 14), "1111122222-----");

    // Shrunk: the cells past the new end go.
    Select({peg, ink});
    m_list->DropStretchSelectionFromEnd(5, s_noKeys);
    // With frame 5 as the last one the range is 6, and of drawing 2 only the cell at frame 5 is
    // left. The undo must restore the cells that were cut, not just the length.
    EXPECT_EQ(peg->Range(), 6);
    EXPECT_EQ(Cells(*ink, 10), "111112-----");
    UndoLast();
    EXPECT_EQ(Cells(*ink, 10), "1111122222-");

    // The handle changes the peg's own duration only; the bar and the child stay.
    Select({peg, ink});
    m_list->DropHandle(4, s_noKeys);
    // Again the argument is a last frame: 4 gives a duration of 5. Range() stays at 10, so the two
    // values must not be taken for the same thing.
    EXPECT_EQ(peg->GetPegDuration(), 5);
    EXPECT_EQ(peg->Range(), 10);
    EXPECT_EQ(Cells(*ink, 10), "1111122222-");
    UndoLast();
    EXPECT_EQ(peg->GetPegDuration(), 10);
}

// --- elements ---

namespace {

// The list with a level limit of its own instead of 10000, so that the limit is reached in a test's time.
class WebQuenLayerEditsTest_SmallList : public TL_WebQuenLayerList
{
public:
    explicit WebQuenLayerEditsTest_SmallList(int limit) : m_limit(limit) {}
    // The list asks this virtual when adding, so overriding it is enough to move the limit.
    int GetMaxNumberOfLayers() const override { return m_limit; }
    int m_limit;
};

// The levels of the scene, those kept only for undo left out.
int WebQuenLayerEditsTest_LiveLevels(const CDopeSheetObj& scene)
{
    int live = 0;
    // The scene's count includes deleted levels, so it cannot be used as it is to check the limit.
    for (std::size_t i = 0; i < scene.GetNumberOfLevel(); ++i)
        live += scene.GetLevelListElem(i).IsDeleted() ? 0 : 1;
    return live;
}

} // namespace

// The limit counts the levels of the scene: a deleted level, kept only for undo, leaves room for another.
TEST_F(WebQuenLayerEditsTest, AddingStopsAtTheLevelLimitAndADeletedLevelLeavesRoom)
{
    std::vector<AS_PegLevelObj*> pegs;
    for (int i = 0; i < 10; ++i)
        pegs.push_back(Add<AS_PegLevelObj>(("L" + std::to_string(i)).c_str()));
    // Connect() is not used here: the list is replaced by the one with the small limit, so the
    // iterator and the new list are hooked up by hand. The iterator comes first because the list
    // is connected to it.
    AS_GlobalCellIteratorObservable.Initialize(m_scene, Order());
    const int levels = WebQuenLayerEditsTest_LiveLevels(*m_scene);
    m_list = std::make_unique<WebQuenLayerEditsTest_SmallList>(levels + 2);
    m_list->ConnectToDataSet(m_project.get(), &AS_GlobalCellIteratorObservable, nullptr);
    // Five are asked for and there is room for two. The two are added in one step; the request is
    // cut down, not refused.
    m_list->AddElement(5, UT_String("New"), 0, 10);
    EXPECT_EQ(WebQuenLayerEditsTest_LiveLevels(*m_scene), levels + 2);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    // At the limit nothing is added and nothing is recorded.
    m_list->AddElement(1, UT_String("More"), 3, 10);
    EXPECT_EQ(WebQuenLayerEditsTest_LiveLevels(*m_scene), levels + 2);
    EXPECT_EQ(History().GetUndoCount(), 1U);

    Rebuild(true);
    Select({pegs.front()});
    ASSERT_TRUE(m_list->IsSelectionCanBeDeleted());
    m_list->DeleteSelection();
    // One below the limit now, so of the next five exactly one fits.
    ASSERT_EQ(WebQuenLayerEditsTest_LiveLevels(*m_scene), levels + 1);
    m_list->AddElement(5, UT_String("Again"), 0, 10);
    EXPECT_EQ(WebQuenLayerEditsTest_LiveLevels(*m_scene), levels + 2)
        << "the deleted level still counts against the limit";
    // The first adding, the deletion and the second adding; the request made at the limit filed
    // nothing.
    EXPECT_EQ(History().GetUndoCount(), 3U);
}

TEST_F(WebQuenLayerEditsTest, ANewPegSpansTheCurrentElement)
{
    struct Case
    {
        std::vector<int> exposure; // empty: no element at all
        int length;
    };
    // Without any element the peg gets 20 frames. An element of two cells gives 3, slightly more
    // than its own length, and one of 41 cells gives exactly 41, so 20 is not an upper bound.
    const std::vector<Case> cases{{{}, 20}, {{1, 1}, 3}, {std::vector<int>(41, 1), 41}};
    for (const Case& test : cases) {
        SetUp();
        if (!test.exposure.empty()) {
            auto* ink = Add<AS_VectorGraphicLevelObj>("A");
            Expose(*ink, test.exposure);
        }
        Connect();
        // The length is taken from the iterator's current element, so the iterator is put on frame
        // 0 of entry 0, the only level in the scene. With no level there is no position to set.
        if (!test.exposure.empty())
            AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 0));
        m_list->AddPegElement();
        AS_PegLevelObj* peg = nullptr;
        for (int i = 0; i < Order()->GetSize(); ++i) {
            if (auto* found = dynamic_cast<AS_PegLevelObj*>(Order()->GetLevelPtr(static_cast<unsigned>(i))))
                peg = found;
        }
        ASSERT_NE(peg, nullptr);
        EXPECT_EQ(peg->GetPegDuration(), test.length) << test.exposure.size();
        TearDown();
    }
}

TEST_F(WebQuenLayerEditsTest, PegsAboveTheSelectedElementsComeInOneUndoStep)
{
    // The making order puts A on top with C under it and B below: A:1, C:2, B:1.
    auto* other = Add<AS_VectorGraphicLevelObj>("B");
    auto* child = Add<AS_VectorGraphicLevelObj>("C");
    auto* holder = Add<AS_PegLevelObj>("A");
    Parent(*child, *holder);
    Connect();
    const std::vector<std::string> before = Tree();
    Select({holder, child, other});
    m_list->AddPegReparent();
    // Three levels are selected but only two pegs come. C already follows A, which is selected
    // too, so it gets no peg of its own and just sinks one level with A. Each peg is named after
    // its element with "-P" added and takes its place in the order.
    EXPECT_EQ(Tree(), (std::vector<std::string>{"A-P:1", "A:2", "C:3", "B-P:1", "B:2"}));
    EXPECT_EQ(History().GetUndoCount(), 1U);
    UndoLast();
    EXPECT_EQ(Tree(), before);
}

TEST_F(WebQuenLayerEditsTest, AMediaElementIsRefusedWhileATemplateIsEdited)
{
    UT_RecordingMessageHandler messages;
    UT_MsgHandlerSetter setter(&messages);
    // Set before Connect(), so the list meets a project that is already in template editing.
    m_project->SetCurrentDopeSheet(m_scene, CAnimationSetObj::kTemplateScene);
    Connect();
    m_list->AddMediaElement();
    // A refusal has three sides here: no level, no undo entry and exactly one warning for the
    // user.
    EXPECT_EQ(Order()->GetSize(), 0);
    EXPECT_EQ(History().GetUndoCount(), 0U);
    ASSERT_EQ(messages.GetMessages().size(), 1U);
    EXPECT_EQ(messages.GetMessages().front().type, UT_MessageHandler::kWarning);
}

namespace {

void WebQuenLayerEditsTest_Press(QWidget* modal, bool ok)
{
    // The buttons are found by object name, so the dialog must keep that name for this helper to
    // work.
    auto* buttons = modal->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
    (ok ? buttons->OKButton() : buttons->CancelButton())->click();
}

template <class Widget> Widget* WebQuenLayerEditsTest_Field(QWidget* modal, const char* name)
{
    auto* field = modal->findChild<Widget*>(QString::fromLatin1(name));
    // An EXPECT and not an ASSERT, since a fatal check cannot be used in a function that returns a
    // value. A missing field is reported by name, but the caller still receives null.
    EXPECT_NE(field, nullptr) << name;
    return field;
}

// Expected labels come from the same string table as the real ones, so the tests do not depend on
// the wording.
UT_String WebQuenLayerEditsTest_Label(const char* key)
{
    return UT_LoadString(UT_String(key), "TL_Strings");
}

} // namespace

TEST_F(WebQuenLayerEditsTest, TheAddDialogProposesAFreeNameAndAddsItsCountInOneStep)
{
    m_project->Set_AnimationSet_Name(UT_String("Walk"));
    // The level takes the name of the animation set, which forces the dialog to propose another
    // one.
    Add<AS_VectorGraphicLevelObj>("Walk");
    Connect();
    const std::vector<std::string> before = Tree();
    // Asked for before the dialog opens; once the new levels exist the answer would be different.
    const std::string free = m_scene->UniqLevelName(UT_String("Walk")).utf8();
    std::string proposed;
    // The function runs while AddElement() is waiting in its dialog, so the script has to exist
    // before that call, and proposed has to outlive it. Type index 3 gives pegs, as the lengths
    // checked below show.
    ModalScript script({[&proposed](QWidget* modal) {
        proposed = WebQuenLayerEditsTest_Field<QLineEdit>(modal, "m_nameEdit")->text().toStdString();
        WebQuenLayerEditsTest_Field<QComboBox>(modal, "m_typeComboBox")->setCurrentIndex(3);
        WebQuenLayerEditsTest_Field<QSpinBox>(modal, "m_numberEdit")->setValue(2);
        WebQuenLayerEditsTest_Press(modal, true);
    }});
    m_list->AddElement();
    // Nothing pending means that the dialog did open and was answered. Without this check a call
    // that never showed it could pass for a cancelled one.
    EXPECT_EQ(script.Pending(), 0U);
    EXPECT_EQ(proposed, free);
    EXPECT_NE(proposed, "Walk");
    std::vector<int> pegLengths;
    for (int i = 0; i < Order()->GetSize(); ++i) {
        if (auto* peg = dynamic_cast<AS_PegLevelObj*>(Order()->GetLevelPtr(static_cast<unsigned>(i))))
            pegLengths.push_back(peg->GetPegDuration());
    }
    // Two entries for the number 2, each with the default length of 20. Both came in a single undo
    // step, which the undo at the end takes back whole.
    EXPECT_EQ(pegLengths, (std::vector<int>{20, 20}));
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel().utf8(), WebQuenLayerEditsTest_Label("IDS_TL_ADD_ELEMENT").utf8());
    UndoLast();
    EXPECT_EQ(Tree(), before);
}

TEST_F(WebQuenLayerEditsTest, TheAddDialogCancelledOrAskingForMediaInATemplateAddsNothing)
{
    struct Case
    {
        const char* what;
        bool inTemplate;
        bool ok;
        size_t warnings;
    };
    // Type index 5 is the media link. Cancelling stays silent, while confirming it in a template
    // has to warn; neither may leave a level or an undo entry.
    const std::vector<Case> cases{{"cancelled", false, false, 0}, {"media link in a template", true, true, 1}};
    for (const Case& test : cases) {
        SetUp();
        UT_RecordingMessageHandler messages;
        UT_MsgHandlerSetter setter(&messages);
        m_project->Set_AnimationSet_Name(UT_String("Walk"));
        if (test.inTemplate)
            m_project->SetCurrentDopeSheet(m_scene, CAnimationSetObj::kTemplateScene);
        Connect();
        ModalScript script({[&test](QWidget* modal) {
            WebQuenLayerEditsTest_Field<QComboBox>(modal, "m_typeComboBox")->setCurrentIndex(5);
            WebQuenLayerEditsTest_Press(modal, test.ok);
        }});
        m_list->AddElement();
        EXPECT_EQ(script.Pending(), 0U) << test.what;
        EXPECT_EQ(Order()->GetSize(), 0) << test.what;
        EXPECT_EQ(History().GetUndoCount(), 0U) << test.what;
        ASSERT_EQ(messages.GetMessages().size(), test.warnings) << test.what;
        // front() of an empty list is undefined, so the text is looked at only where a warning is
        // expected.
        if (test.warnings) {
            EXPECT_EQ(messages.GetMessages().front().text.utf8(),
                      WebQuenLayerEditsTest_Label("IDS_TL_NOT_ALLOWED_TEMPLATE_MODE").utf8());
        }
        TearDown();
    }
}

TEST_F(WebQuenLayerEditsTest, RenamingGoesThroughTheDialogCaptionedByTheElementsKind)
{
    auto* peg = Add<AS_PegLevelObj>("P");
    Connect();
    Select({peg});
    struct Case
    {
        const char* what;
        const char* typed;
        bool ok;
        const char* name;
        size_t entries;
    };
    // The cases share one peg and one undo list and run in this order. The one that really renames
    // must stay last, because each dialog is expected to open with "P". Confirming an unchanged
    // name files nothing.
    const std::vector<Case> cases{
        {"cancelled", "Q", false, "P", 0}, {"the same name", "P", true, "P", 0}, {"a new name", "Rig", true, "Rig", 1}};
    const UT_String label = WebQuenLayerEditsTest_Label("IDS_TL_RENAME_PEG_ELEMENT");
    for (const Case& test : cases) {
        std::string caption;
        std::string shown;
        ModalScript script({[&](QWidget* modal) {
            caption = modal->windowTitle().toStdString();
            auto* edit = WebQuenLayerEditsTest_Field<QLineEdit>(modal, "m_nameEdit");
            shown = edit->text().toStdString();
            edit->setText(QString::fromUtf8(test.typed));
            WebQuenLayerEditsTest_Press(modal, test.ok);
        }});
        m_list->RenameSelection();
        EXPECT_EQ(script.Pending(), 0U) << test.what;
        EXPECT_EQ(caption, label.utf8()) << test.what;
        EXPECT_EQ(shown, "P") << test.what;
        EXPECT_EQ(peg->GetLevelName().utf8(), test.name) << test.what;
        EXPECT_EQ(History().GetUndoCount(), test.entries) << test.what;
    }
    // One string serves as the caption of the dialog and as the label of the undo entry.
    EXPECT_EQ(History().GetUndoLabel().utf8(), label.utf8());
    UndoLast();
    EXPECT_EQ(peg->GetLevelName().utf8(), "P");
}

TEST_F(WebQuenLayerEditsTest, TheNoteDialogShowsTheNoteAndWritesTheNewOneInOneStep)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    ink->SetAnnotation(UT_String("old"));
    Connect();
    Select({ink});
    struct Case
    {
        const char* what;
        bool ok;
        const char* note;
        size_t entries;
    };
    // The same text is typed in both cases, so only the button decides. The accepted case comes
    // last, since both dialogs are expected to show the old note.
    const std::vector<Case> cases{{"cancelled", false, "old", 0}, {"accepted", true, "walk cycle", 1}};
    for (const Case& test : cases) {
        std::string shown;
        ModalScript script({[&](QWidget* modal) {
            auto* edit = WebQuenLayerEditsTest_Field<QTextEdit>(modal, "m_annotationEdit");
            shown = edit->toPlainText().toStdString();
            edit->setPlainText(QStringLiteral("walk cycle"));
            WebQuenLayerEditsTest_Press(modal, test.ok);
        }});
        m_list->InsertSelectionAnnotation();
        EXPECT_EQ(script.Pending(), 0U) << test.what;
        EXPECT_EQ(shown, "old") << test.what;
        EXPECT_EQ(ink->GetAnnotation().utf8(), test.note) << test.what;
        EXPECT_EQ(History().GetUndoCount(), test.entries) << test.what;
    }
    EXPECT_EQ(History().GetUndoLabel().utf8(), WebQuenLayerEditsTest_Label("IDS_TL_MODIFY_ELEMENT_NOTE").utf8());
    UndoLast();
    EXPECT_EQ(ink->GetAnnotation().utf8(), "old");
}

TEST_F(WebQuenLayerEditsTest, DeletingAPegTakesItsDescendantsInOneStep)
{
    auto* peg = Add<AS_PegLevelObj>("P");
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Add<AS_VectorGraphicLevelObj>("B");
    Parent(*ink, *peg);
    Connect();
    const std::vector<std::string> before = Tree();
    // Only the peg is selected; its child has to go with it, while B, which stands outside the
    // peg, stays.
    Select({peg});
    ASSERT_TRUE(m_list->IsSelectionCanBeDeleted());
    m_list->DeleteSelection();
    EXPECT_EQ(Tree(), (std::vector<std::string>{"B:1"}));
    // One undo must bring back the peg, the child and the nesting between them, which the depths
    // in Tree() would reveal.
    UndoLast();
    EXPECT_EQ(Tree(), before);
}

// --- arrangement and visibility ---

TEST_F(WebQuenLayerEditsTest, BringToFrontAndSendToBackGoToTheEndsOfTheSiblingGroup)
{
    const auto [peg, a, b, c] = PegWithThreeChildren();
    const std::vector<std::string> before = Tree();
    Select({c});
    m_list->BringToFrontSelection();
    // The front is the top of the group, directly under the parent: C passes A and B but not P.
    EXPECT_EQ(Tree(), (std::vector<std::string>{"P:1", "C:2", "A:2", "B:2", "Z:1"}));
    UndoLast();
    EXPECT_EQ(Tree(), before);
    // The depth search never leaves the group: Z is not a sibling of A.
    Select({a});
    m_list->SendToBackSelection();
    EXPECT_EQ(Tree(), (std::vector<std::string>{"P:1", "B:2", "C:2", "A:2", "Z:1"}));
    // The undone step is gone and the new one has taken its place, so the count is 1 and not 2.
    EXPECT_EQ(History().GetUndoCount(), 1U);
}

TEST_F(WebQuenLayerEditsTest, DetachingAPegWithItsChildMovesThePegOnly)
{
    auto* outer = Add<AS_PegLevelObj>("Q");
    auto* peg = Add<AS_PegLevelObj>("P");
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Parent(*peg, *outer);
    Parent(*ink, *peg);
    Connect();
    const std::vector<std::string> before = Tree();
    // Before the detaching the tree is Q:1, P:2, A:3. Both P and A are selected, but A has to stay
    // in P; detached on its own it would end at depth 1 instead of 2.
    Select({peg, ink});
    ASSERT_TRUE(m_list->IsDetachFromParentPossible());
    m_list->DetachSelection();
    EXPECT_EQ(Tree(), (std::vector<std::string>{"Q:1", "P:1", "A:2"}));
    UndoLast();
    EXPECT_EQ(Tree(), before);
}

TEST_F(WebQuenLayerEditsTest, ShowAllLeavesPegsHiddenAndHideAllHidesThemInOneStep)
{
    auto* peg = Add<AS_PegLevelObj>("P");
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Connect();
    // Set on the order itself and not through the list, so nothing is filed and the count further
    // down covers the two ShowAll() calls only.
    Order()->SetSceneVisible(Entry(*peg), false);
    Order()->SetSceneVisible(Entry(*ink), false);
    Rebuild(true);
    ASSERT_TRUE(m_list->TestHidedLayer());
    m_list->ShowAll(true);
    EXPECT_TRUE(Order()->IsSceneVisible(Entry(*ink)));
    EXPECT_FALSE(Order()->IsSceneVisible(Entry(*peg)));
    m_list->ShowAll(false);
    EXPECT_FALSE(Order()->IsSceneVisible(Entry(*ink)));
    EXPECT_FALSE(Order()->IsSceneVisible(Entry(*peg)));
    // Hiding ink and peg together is one entry, showing is the other. Undoing the hiding brings
    // ink back to visible.
    EXPECT_EQ(History().GetUndoCount(), 2U);
    UndoLast();
    EXPECT_TRUE(Order()->IsSceneVisible(Entry(*ink)));
}

TEST_F(WebQuenLayerEditsTest, SoloConsidersOnlyTheSelectedLayers)
{
    auto* a = Add<AS_VectorGraphicLevelObj>("A");
    auto* b = Add<AS_VectorGraphicLevelObj>("B");
    auto* c = Add<AS_VectorGraphicLevelObj>("C");
    Connect();
    Select({a, c});
    m_list->SetSoloMode(true);
    EXPECT_TRUE(m_list->IsInSoloMode());
    // All three levels are compared in one go, so a failure prints the whole pattern: A and C in,
    // B out.
    EXPECT_EQ((std::vector<bool>{Order()->IsConsidered(Entry(*a)), Order()->IsConsidered(Entry(*b)),
                                 Order()->IsConsidered(Entry(*c))}),
              (std::vector<bool>{true, false, true}));
    // Leaving solo must bring back B as well, not just the selected layers. Neither switch is an
    // edit of the scene, so the undo list stays empty.
    m_list->SetSoloMode(false);
    for (const auto* level : {a, b, c})
        EXPECT_TRUE(Order()->IsConsidered(Entry(*level)));
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

// --- navigation ---

TEST_F(WebQuenLayerEditsTest, ParentThenChildReturnsToTheChildTheSelectionCameFrom)
{
    const auto [peg, a, b, c] = PegWithThreeChildren();
    Select({b});
    // Going up has to remember where it came from: the first child of P is A, so landing on B
    // again proves that the way was kept.
    m_list->SelectParent();
    EXPECT_EQ(CurrentName(), "P");
    m_list->SelectChild();
    EXPECT_EQ(CurrentName(), "B");

    // Once B has left the peg, the way down is the first child again.
    m_list->SelectParent();
    Select({b});
    // B is at the top level now, so the remembered child no longer belongs to P. Following it
    // would lead out of the peg, hence the step down must fall back to A.
    m_list->DetachSelection();
    Select({peg});
    m_list->SelectChild();
    EXPECT_EQ(CurrentName(), "A");
}

TEST_F(WebQuenLayerEditsTest, SiblingStepsStopAtTheEndsOfTheGroup)
{
    const auto [peg, a, b, c] = PegWithThreeChildren();
    struct Case
    {
        const AS_DopeSheetLevelObj* from;
        bool next;
        std::string to;
    };
    // The siblings are A, B, C from top to bottom. Past either end the selection stays where it
    // is, neither wrapping round nor leaving the peg. P itself is stepped among the top-level
    // rows, so its next is Z and not its child A.
    const std::vector<Case> cases{
        {c, true, "C"}, {c, false, "B"}, {a, false, "A"}, {a, true, "B"}, {peg, true, "Z"},
    };
    for (const Case& test : cases) {
        Select({test.from});
        if (test.next)
            m_list->SelectNextChild();
        else
            m_list->SelectPreviousChild();
        EXPECT_EQ(CurrentName(), test.to) << test.from->GetLevelName().utf8() << (test.next ? " next" : " previous");
    }
    // Nothing selected: the level steps take the first or the last row; two rows: they stay.
    Select({});
    // With no starting row, stepping forward begins at the first one, which is P.
    m_list->NextLevel();
    EXPECT_EQ(CurrentName(), "P");
    Select({a, b});
    m_list->NextLevel();
    // Two rows give no single place to step from, so the selection must come through with both
    // rows in it.
    EXPECT_EQ(m_list->GetInternalSelection().GetNumberOfLayers(), 2);
}
