#include "app/dopesheet/DS_SoundEditing.h"
#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_Track.h"
#include "app/timeline/support/WebQuenLayerCommandsFixture.h"
#include "app/timeline/toolkit/TL_BasicWindowQT.h"
#include "app/timeline/toolkit/TimelineToolkitTestSupport.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/support/FakeColorPicker.h"
#include "uikit/support/ModalScript.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The property commands, the number dialog of a real drawing window answered as a user does.
class WebQuenLayerPropertiesTest : public WebQuenLayerCommandsTest
{
public:
    void SetUp() override
    {
        WebQuenLayerCommandsTest::SetUp();
        m_backEnd = new TL_BasicWindowQT();
        m_window = std::make_unique<RecordingBasicWindow>(m_backEnd);
        m_backEnd->CreateQTWindow(&m_parent, 0);
    }
    void TearDown() override
    {
        m_window.reset();
        WebQuenLayerCommandsTest::TearDown();
    }

    // What the number dialog showed: its value and bounds.
    struct Asked
    {
        std::string value;
        int bottom = 0;
        int top = 0;
    };
    // Runs the command with its number dialog answered by the text (OK), or cancelled when the text is empty.
    template <class Command> Asked Answer(const QString& text, Command command)
    {
        Asked asked;
        ModalScript script({[&asked, text](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("value"));
            ASSERT_NE(edit, nullptr);
            asked.value = edit->text().toStdString();
            if (const auto* bounds = qobject_cast<const QIntValidator*>(edit->validator())) {
                asked.bottom = bounds->bottom();
                asked.top = bounds->top();
            }
            if (text.isEmpty()) {
                modal->close();
                return;
            }
            edit->setText(text);
            modal->findChild<QPushButton*>(QStringLiteral("default"))->click();
        }});
        command(*m_window);
        EXPECT_EQ(script.Pending(), 0U);
        Rebuild(true);
        return asked;
    }
    // A peg of the duration whose bar runs frames frames from start, looping.
    AS_PegLevelObj* LoopingPeg(int duration, int frames, int start = 0)
    {
        auto* peg = Add<AS_PegLevelObj>("P");
        peg->SetPegDuration(duration);
        peg->SetStartFrame(start);
        peg->SetLoopFlag(true);
        peg->SetLoopType(AS_PegLevelObj::eFixedLength);
        peg->SetLoopValue(frames);
        return peg;
    }
    TL_Layer& LayerOf(const AS_DopeSheetLevelObj& level) const { return *m_list->GetInternalLayer(Entry(level)); }

    QWidget m_parent;
    TL_BasicWindowQT* m_backEnd = nullptr;
    std::unique_ptr<RecordingBasicWindow> m_window;
};

} // namespace

TEST_F(WebQuenLayerPropertiesTest, APegBarTakesWholeLoopsThatShareTheirBoundaryFrame)
{
    AS_PegLevelObj* peg = LoopingPeg(4, 10);
    Connect();
    SelectRows({peg});
    ASSERT_TRUE(m_list->IsChangeNumberOfLoopsPossible());
    struct Case
    {
        const char* typed;
        const char* shown;
        int frames;
    };
    // 0 (or less) loops make one.
    const std::vector<Case> cases{{"5", "3", 16}, {"0", "5", 4}, {"2", "1", 7}};
    for (const Case& test : cases) {
        const Asked asked = Answer(QString::fromLatin1(test.typed),
                                   [this](TL_BasicWindow& window) { m_list->ChangeNumberOfLoops(window); });
        EXPECT_EQ(asked.value, test.shown) << test.typed;
        EXPECT_EQ(peg->Range(), test.frames) << test.typed;
        EXPECT_EQ(peg->GetPegDuration(), 4) << test.typed;
    }
    EXPECT_EQ(LastLabel(), Text("IDS_TL_CHANGE_DURATION", "TL_Strings"));
    UndoLast();
    EXPECT_EQ(peg->Range(), 4);
    // Cancelled: nothing changes.
    const size_t steps = History().GetUndoCount();
    Answer(QString(), [this](TL_BasicWindow& window) { m_list->ChangeNumberOfLoops(window); });
    EXPECT_EQ(History().GetUndoCount(), steps);
}

TEST_F(WebQuenLayerPropertiesTest, TheMostLoopsNeverPassTheLastFrame)
{
    // From frame 1, 5333 loops of 3 frames would end on frame 16000, one past the last (15999).
    AS_PegLevelObj* peg = LoopingPeg(4, 10, 1);
    Connect();
    SelectRows({peg});
    const Asked asked =
        Answer(QStringLiteral("6000"), [this](TL_BasicWindow& window) { m_list->ChangeNumberOfLoops(window); });
    EXPECT_EQ(asked.bottom, 0);
    EXPECT_EQ(asked.top, 5332);
    EXPECT_LE(peg->GetStartFrame() + peg->Range() - 1, 15999);
}

TEST_F(WebQuenLayerPropertiesTest, AnEffectBarTakesWholeLoopsOfItsDuration)
{
    Connect();
    AS_EffectLevel* effect = AddEffect();
    ASSERT_NE(effect, nullptr);
    effect->SetFunctionDuration(4);
    effect->SetRange(12);
    Rebuild(true);
    SelectRows({effect});
    const Asked asked =
        Answer(QStringLiteral("2"), [this](TL_BasicWindow& window) { m_list->ChangeNumberOfLoops(window); });
    EXPECT_EQ(asked.value, "3");
    EXPECT_EQ(effect->Range(), 8);
}

TEST_F(WebQuenLayerPropertiesTest, ADurationThatMakesNoLoopLeavesTheBarAsItIs)
{
    AS_PegLevelObj* peg = LoopingPeg(4, 10);
    Connect();
    AS_EffectLevel* effect = AddEffect();
    ASSERT_NE(effect, nullptr);
    const size_t steps = History().GetUndoCount();
    const int effectFrames = effect->Range();
    // As the rows hold them: a peg cycle of one frame, an effect of none.
    SelectRows({peg});
    dynamic_cast<TL_PegLayer&>(LayerOf(*peg)).SetPegDuration(1);
    Answer(QStringLiteral("3"), [this](TL_BasicWindow& window) { m_list->ChangeNumberOfLoops(window); });
    SelectRows({effect});
    dynamic_cast<TL_EffectLayer&>(LayerOf(*effect)).SetEffectDuration(0);
    Answer(QStringLiteral("3"), [this](TL_BasicWindow& window) { m_list->ChangeNumberOfLoops(window); });
    EXPECT_EQ(peg->Range(), 10);
    EXPECT_EQ(effect->Range(), effectFrames);
    EXPECT_EQ(History().GetUndoCount(), steps);
}

TEST_F(WebQuenLayerPropertiesTest, TheStartFrameIsAskedFromOneAndKeepsTheBarBeforeTheLastFrame)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Expose(*ink, {1, 2, 3});
    Connect();
    SelectRows({ink});
    const Asked asked =
        Answer(QStringLiteral("3"), [this](TL_BasicWindow& window) { m_list->ChangeBarStartFrame(window); });
    EXPECT_EQ(asked.value, "1");
    EXPECT_EQ(asked.bottom, 1);
    EXPECT_EQ(asked.top, 16000 - 3 + 1);
    EXPECT_EQ(Cells(*ink, 5), "--123-");
    EXPECT_EQ(History().GetUndoCount(), 1U);
    UndoLast();
    EXPECT_EQ(Cells(*ink, 5), "123---");
}

TEST_F(WebQuenLayerPropertiesTest, ALoopingPegShortenedBelowItsCycleShortensTheCycle)
{
    struct Case
    {
        int duration;
        int barFrames;
        const char* typed;
        int cycle;
    };
    // A cycle filling the bar follows it; a shorter one stays unless the bar gets shorter than it.
    const std::vector<Case> cases{{4, 10, "3", 3}, {4, 10, "20", 4}, {10, 10, "6", 6}};
    for (const Case& test : cases) {
        SetUp();
        AS_PegLevelObj* peg = LoopingPeg(test.duration, test.barFrames);
        Connect();
        SelectRows({peg});
        Answer(QString::fromLatin1(test.typed), [this](TL_BasicWindow& window) { m_list->ChangeDuration(window); });
        EXPECT_EQ(peg->Range(), std::stoi(test.typed)) << test.typed;
        EXPECT_EQ(peg->GetPegDuration(), test.cycle) << test.typed;
        TearDown();
    }
}

TEST_F(WebQuenLayerPropertiesTest, TheBackgroundColourReachesThePickerRedLowestAndPicksChangeOnlyIt)
{
    FakeColorPicker picker;
    UT_Hook<UI_ColorPickerService*>::ScopedOverride const installed(UI_ColorPickerService::Hook(), &picker);
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Expose(*ink, {1});
    PR_UserColorSettings& settings = *m_project->GetTimelineSettings();
    PR_UserColorSettings::ColumnSettings background;
    background.red = 0x99;
    background.green = 0x66;
    background.blue = 0x33;
    settings.SetBackgroundColorForLevelObj(*ink, background);
    Connect();
    SelectRows({ink});
    TL_Track& track = LayerOf(*ink).GetTrack();
    ASSERT_EQ(track.GetBackgroundColor(), 0x336699UL);
    const unsigned long bar = track.GetBarColor();
    const PR_UserColorSettings::ColumnSettings barSetting = settings.GetSettingForLevelObj(*ink);

    m_list->ChangeBackgroundColor(*m_window);
    EXPECT_TRUE(picker.m_shown);
    EXPECT_FALSE(picker.m_allowGradient);
    EXPECT_EQ(picker.m_listener, m_list.get());
    EXPECT_EQ((std::vector<int>{picker.m_color.r, picker.m_color.g, picker.m_color.b}),
              (std::vector<int>{0x99, 0x66, 0x33}));

    picker.Pick(CM_Rgba(0x10, 0x20, 0x30, 255));
    EXPECT_EQ(track.GetBackgroundColor(), 0x302010UL);
    const PR_UserColorSettings::ColumnSettings stored = settings.GetBackgroundColorForLevelObj(*ink);
    EXPECT_EQ((std::vector<int>{stored.red, stored.green, stored.blue}), (std::vector<int>{0x10, 0x20, 0x30}));
    EXPECT_EQ(track.GetBarColor(), bar);
    EXPECT_EQ(settings.GetSettingForLevelObj(*ink), barSetting);
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

TEST_F(WebQuenLayerPropertiesTest, CollapsingFollowsTheFirstSelectedEntry)
{
    // A new level goes on top of the order.
    auto* second = Add<AS_PegLevelObj>("Q");
    auto* first = Add<AS_PegLevelObj>("P");
    Connect();
    Order()->SetCollapsed(Entry(*first), true);
    Rebuild(true);
    SelectRows({second, first});
    m_list->CollapseExpand();
    EXPECT_FALSE(Order()->IsCollapsed(Entry(*first)));
    EXPECT_FALSE(Order()->IsCollapsed(Entry(*second)));
    m_list->CollapseExpand();
    EXPECT_TRUE(Order()->IsCollapsed(Entry(*first)));
    EXPECT_TRUE(Order()->IsCollapsed(Entry(*second)));
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

TEST_F(WebQuenLayerPropertiesTest, HidingTakesThePegsAlongAndShowingLeavesThemHidden)
{
    auto* peg = Add<AS_PegLevelObj>("P");
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Connect();
    Order()->SetSceneVisible(Entry(*peg), true);
    Order()->SetSceneVisible(Entry(*ink), true);
    Rebuild(true);
    SelectRows({peg, ink});
    m_list->ShowHide();
    EXPECT_FALSE(Order()->IsSceneVisible(Entry(*peg)));
    EXPECT_FALSE(Order()->IsSceneVisible(Entry(*ink)));
    ASSERT_EQ(History().GetUndoCount(), 1U);
    Rebuild(true);
    m_list->ShowHide();
    EXPECT_FALSE(Order()->IsSceneVisible(Entry(*peg)));
    EXPECT_TRUE(Order()->IsSceneVisible(Entry(*ink)));
    EXPECT_EQ(History().GetUndoCount(), 2U);
    UndoLast();
    UndoLast();
    EXPECT_TRUE(Order()->IsSceneVisible(Entry(*peg)));
    EXPECT_TRUE(Order()->IsSceneVisible(Entry(*ink)));
}

TEST_F(WebQuenLayerPropertiesTest, ExtendingThreeFilledLevelsAsksOnceAndAllEndAtTheChosenFrame)
{
    auto* a = Add<AS_VectorGraphicLevelObj>("A");
    auto* b = Add<AS_VectorGraphicLevelObj>("B");
    auto* c = Add<AS_VectorGraphicLevelObj>("C");
    Expose(*a, {1, 2, 2});
    Expose(*b, {3, 3, 4});
    Expose(*c, {5, 6, 7});
    Connect();
    SelectRows({a, b, c}, 2);
    bool isPeg = true;
    bool askFrame = false;
    ASSERT_TRUE(m_list->IsExtendPossible(isPeg, askFrame));
    EXPECT_FALSE(isPeg);
    int shown = 0;
    ModalScript script({[&shown](QWidget* modal) {
        auto* frame = Field<QSpinBox>(modal, "m_frameEdit");
        shown = frame->value();
        frame->setValue(5);
        Press(modal, true);
    }});
    m_list->ExtendLevel();
    EXPECT_EQ(script.Pending(), 0U);
    EXPECT_EQ(shown, 3) << "the dialog opens at the current frame, counted from 1";
    EXPECT_EQ(Cells(*a, 5), "12222-");
    EXPECT_EQ(Cells(*b, 5), "33444-");
    EXPECT_EQ(Cells(*c, 5), "56777-");
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(LastLabel(), Text("IDS_CHANGE_EXPOSURE", "DS_Strings"));
    UndoLast();
    EXPECT_EQ(Cells(*a, 5), "122---");
    EXPECT_EQ(Cells(*c, 5), "567---");
}

TEST_F(WebQuenLayerPropertiesTest, AnEmptyCurrentCellFillsTheGapWithoutADialog)
{
    auto* a = Add<AS_VectorGraphicLevelObj>("A");
    auto* empty = Add<AS_VectorGraphicLevelObj>("E");
    auto* peg = Add<AS_PegLevelObj>("P");
    Expose(*a, {1, 2});
    Expose(*empty, {-1, -1, -1});
    peg->SetPegDuration(3);
    Connect();
    SelectRows({a, empty, peg}, 5);
    ModalScript none({});
    m_list->ExtendLevel();
    EXPECT_EQ(Cells(*a, 6), "122222-");
    EXPECT_EQ(Cells(*empty, 6), "-------") << "nothing exposed before: nothing to extend";
    EXPECT_EQ(peg->Range(), 6) << "the peg runs to the current frame";
    ASSERT_EQ(History().GetUndoCount(), 1U);
    UndoLast();
    EXPECT_EQ(Cells(*a, 6), "12-----");
    EXPECT_EQ(peg->Range(), 3);

    // Everything reaches the frame already: no step.
    SelectRows({peg}, 1);
    m_list->ExtendLevel();
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

TEST_F(WebQuenLayerPropertiesTest, AParameterRowWithoutItsEffectLeavesTheSelectionIncomplete)
{
    Connect();
    m_list->AddClipFxElement();
    Rebuild(true);
    int effect = -1;
    for (int i = 0; i < m_list->GetNumberOfInternalLayers() && effect < 0; ++i) {
        if (dynamic_cast<TL_EffectLayer*>(m_list->GetInternalLayer(i)))
            effect = i;
    }
    ASSERT_GE(effect, 0);
    ASSERT_TRUE(dynamic_cast<TL_EffectPrmLayer*>(m_list->GetInternalLayer(effect + 1)));
    const AS_DopeSheetLevelObj* effectLevel = Order()->GetLevelPtr(static_cast<unsigned>(effect));
    const AS_DopeSheetLevelObj* parameter = Order()->GetLevelPtr(static_cast<unsigned>(effect + 1));
    SelectRows({parameter});
    EXPECT_FALSE(m_list->IsSelectionComplete());
    EXPECT_FALSE(m_list->IsSelectionCanBeDeleted());
    SelectRows({effectLevel, parameter});
    EXPECT_TRUE(m_list->IsSelectionComplete());
    SelectRows({});
    EXPECT_TRUE(m_list->IsSelectionComplete());
}

TEST_F(WebQuenLayerPropertiesTest, PropertyAndPegCommandsAreOfferedByTheSelectedLayers)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    auto* empty = Add<AS_VectorGraphicLevelObj>("E");
    AS_PegLevelObj* peg = LoopingPeg(4, 10);
    Expose(*ink, {1, 1});
    Connect();
    struct Case
    {
        const char* what;
        std::vector<const AS_DopeSheetLevelObj*> selected;
        int frame;
        bool start, duration, loops, extendPeg, pegSelected, drawingSelected;
    };
    const std::vector<Case> cases{
        {"a drawing", {ink}, 1, true, false, false, false, false, true},
        {"a drawing without frames", {empty}, 1, false, false, false, false, false, true},
        {"a peg ending after the frame", {peg}, 4, true, true, true, false, true, false},
        {"a peg ending before the frame", {peg}, 12, true, true, true, true, true, false},
        {"two layers", {peg, ink}, 12, false, false, false, true, true, true},
    };
    for (const Case& test : cases) {
        SelectRows(test.selected, test.frame);
        EXPECT_EQ(m_list->IsChangeBarStartFramePossible(), test.start) << test.what;
        EXPECT_EQ(m_list->IsChangeDurationPossible(), test.duration) << test.what;
        EXPECT_EQ(m_list->IsChangeNumberOfLoopsPossible(), test.loops) << test.what;
        EXPECT_EQ(m_list->IsExtendPegPossible(), test.extendPeg) << test.what;
        EXPECT_EQ(m_list->HasAtLeastOnePegSelected(), test.pegSelected) << test.what;
        EXPECT_EQ(m_list->HasAtLeastOneDrawingSelected(), test.drawingSelected) << test.what;
        EXPECT_FALSE(m_list->IsEditSelectionPossible()) << test.what;
    }
}

TEST_F(WebQuenLayerPropertiesTest, EffectParametersAndWaveformsToggleWithoutUndoSteps)
{
    Connect();
    AS_EffectLevel* effect = AddEffect(true);
    ASSERT_NE(effect, nullptr);
    const size_t steps = History().GetUndoCount();
    SelectRows({effect});
    ASSERT_TRUE(m_list->IsShowEffectParametersPossible());
    const bool shown = m_list->IsShowingEffectParameters();
    m_list->ShowEffectParameters();
    EXPECT_EQ(Order()->IncludeChildGroups(Entry(*effect)), !shown);
    m_list->ShowEffectParameters();
    EXPECT_EQ(Order()->IncludeChildGroups(Entry(*effect)), shown);
    m_list->HideAllEffectsParameters();
    EXPECT_FALSE(Order()->IncludeChildGroups(Entry(*effect)));
    m_list->ShowAllEffectsParameters();
    EXPECT_TRUE(Order()->IncludeChildGroups(Entry(*effect)));

    EXPECT_FALSE(m_list->MustDrawSoundWaveforms());
    m_list->ShowSoundWaveform();
    EXPECT_TRUE(m_list->MustDrawSoundWaveforms());
    m_list->ShowSoundWaveform();
    EXPECT_FALSE(m_list->MustDrawSoundWaveforms());
    EXPECT_EQ(History().GetUndoCount(), steps);
}

namespace TL_WebQuenLayerListPropertiesTestDetail {

// Does nothing and undoes to itself: what an accepted sound level edit hands back stands in for the edit.
class NoEdit : public UT_Command
{
public:
    UT_Command* Execute() override { return new NoEdit(); }
};

} // namespace TL_WebQuenLayerListPropertiesTestDetail

TEST_F(WebQuenLayerPropertiesTest, TheSoundLevelEditorOpensOnTheOneSelectedSoundLayerAndItsEditIsOneStep)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Expose(*ink, {1, 1});
    auto* voice = Add<AS_SoundLevel>("Voice");
    MMX_SoundWriter writer(false, 22050, 16, 1);
    std::vector<std::int16_t> samples(11025, 1000);
    writer.AddSamples(reinterpret_cast<const unsigned char*>(samples.data()), samples.size());
    unsigned long size = 0;
    const unsigned char* image = writer.GetData(size);
    voice->Import(m_project->GetSoundFileManager()->CreateWithPtr(UT_String("tone.wav"), image, size), 0);
    Connect();

    int opened = 0;
    unsigned long colourSeen = 0;
    bool accept = true;
    UT_Hook<DS_SoundEditing::EditSoundLevel>::ScopedOverride editor(
        DS_SoundEditing::EditSoundLevelHook(),
        [&](CAnimationSetObj*, const AS_CellIterator&, const AS_DopeSheetId&, unsigned long colour,
            QWidget*) -> UT_Command* {
            ++opened;
            colourSeen = colour;
            return accept ? new TL_WebQuenLayerListPropertiesTestDetail::NoEdit() : nullptr;
        });
    SelectRows({ink}, 1);
    EXPECT_FALSE(m_list->IsEditSelectionPossible()) << "not a sound layer";
    SelectRows({voice, ink}, 1);
    EXPECT_FALSE(m_list->IsEditSelectionPossible()) << "two layers";
    SelectRows({voice}, 1);
    ASSERT_TRUE(m_list->IsEditSelectionPossible());

    const std::size_t steps = History().GetUndoCount();
    m_list->EditSelection();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(colourSeen, LayerOf(*voice).GetTrack().GetBarColor());
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), UT_LoadString(UT_String("IDS_EDIT_SOUND"), "DS_Strings"));
    accept = false; // cancelled: nothing recorded
    m_list->EditSelection();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);

    UT_Hook<DS_SoundEditing::EditSoundLevel>::ScopedOverride noEditor(DS_SoundEditing::EditSoundLevelHook(), {});
    EXPECT_FALSE(m_list->IsEditSelectionPossible());
}
