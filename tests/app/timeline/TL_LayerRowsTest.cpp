/*
 * Draws timeline rows of several kinds on small pictures and checks single pixels, then drives
 * such rows through drags, drops, presses and setters and checks the state they report. Headers
 * come from Draw and tracks from DrawTrack, where a cell is 10 pixels wide here, so frame 5 starts
 * at x = 50. A drag builds a ghost and leaves the track as it is; a cancel or the matching drop
 * takes the ghost away again. Pixel checks compare colours without their alpha byte.
 */
#include "app/timeline/support/FakeLayerList.h"
#include "app/timeline/support/TimelineCanvas.h"
#include "app/timeline/toolkit/TimelineToolkitTestSupport.h"

#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_TimelineMapper.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "app/timeline/toolkit/TL_Listener.h"
#include "foundation/preferences/PR_Preferences.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr QRgb kLayerRowsBlack = 0x000000;
constexpr QRgb kLayerRowsGrey = 0xA0A0A0;
constexpr QRgb kLayerRowsWhite = 0xFFFFFF;

// The timeline's colours are 0x00BBGGRR and a QRgb is 0xAARRGGBB. QColor::rgb() sets the alpha
// byte to 0xFF for an opaque colour, so without the mask no result would equal the constants
// above.
QRgb LayerRows_Rgb(unsigned long colour)
{
    return TL_GraphicToolbox::ToQColor(colour).rgb() & 0xFFFFFF;
}

// Filled with a colour no row uses.
class LayerRowsCanvas : public TimelineCanvas
{
public:
    LayerRowsCanvas(int width, int height) : TimelineCanvas(width, height, QColor(1, 2, 3)) {}
};

// A track control stand-in: symbols only need a parent.
class LayerRowsTrackArea : public PlainTimelineControl
{
public:
    LayerRowsTrackArea() : PlainTimelineControl(nullptr) {}
};

// With the default start and length the bar covers frames 2 to 11. The pixel positions and ghost
// numbers in the tests below rest on that, so a changed default moves them too.
std::unique_ptr<TL_ElementLayer> LayerRows_Element(int depth, bool locked, bool excluded, int start = 2,
                                                   int frames = 10)
{
    auto layer =
        std::make_unique<TL_ElementLayer>(nullptr, nullptr, UT_String("Walk"), depth, true, false, false, true, start,
                                          frames, FakeLayerList::kBar, false, 0, excluded, false, locked, UT_String());
    layer->SetSize(300, TL_Layer::GetLayerHeight());
    return layer;
}

// A sound row that hears a waveform from the test instead of a sound level.
class LayerRowsSound : public TL_SoundLayer
{
public:
    LayerRowsSound(TL_LayerList* list, MMX_SoundData::WaveForm pairs)
        : TL_SoundLayer(nullptr, UT_String("voice"), 1, true, false, false, true, 0, 4, FakeLayerList::kBar, false, 0,
                        UT_String(), false, nullptr, list),
          m_pairs(std::move(pairs))
    {
    }

protected:
    // The two numbers of the request are ignored and the same pairs come back for each, so the
    // wave's height depends on the test alone.
    void ReadWaveForm(int, int, MMX_SoundData::WaveForm& pairs) const override { pairs = m_pairs; }

private:
    MMX_SoundData::WaveForm m_pairs;
};

} // namespace

TEST(TimelineLayerRows, HeaderIndentsTwentyPixelsPerDepthLevel)
{
    std::vector<int> nameStarts;
    for (int depth : {1, 3}) {
        LayerRowsCanvas canvas(300, 19);
        auto layer = LayerRows_Element(depth, false, false);
        layer->Draw(&canvas.Toolbox(), 0, 0, 0, 0, 300, 19);
        const QRgb text = LayerRows_Rgb(canvas.Toolbox().GetTextColor());
        // The toggles of a row of depth 1 start here: button width + 1 * 20 - 3. Both depths are
        // searched from the same column, so the two results can be subtracted.
        const int column = layer->GetVisibilityButton().GetWidth() + 17;
        nameStarts.push_back(canvas.FirstColumnOf(text, column + 1, 3, 16));
    }
    // A colour that is not found gives -1, so the first result must be positive before the
    // difference means a distance. From depth 1 to 3 it is 2 * 20 = 40 pixels.
    ASSERT_GT(nameStarts[0], 0);
    EXPECT_EQ(nameStarts[1] - nameStarts[0], 40);
}

TEST(TimelineLayerRows, LockedExcludedAndSpecialLooks)
{
    const auto drawn = [](TL_Layer& layer) {
        auto canvas = std::make_unique<LayerRowsCanvas>(300, 19);
        layer.Draw(&canvas->Toolbox(), 0, 0, 0, 0, 300, 19);
        return canvas;
    };
    auto plain = LayerRows_Element(1, false, false);
    auto plainCanvas = drawn(*plain);
    const QRgb face = LayerRows_Rgb(plainCanvas->Toolbox().GetFaceColor());
    EXPECT_EQ(plainCanvas->Pixel(280, 9), face);
    EXPECT_EQ(plainCanvas->FirstColumnOf(0x4040FF & 0xFFFFFF, 40, 3, 16), -1);

    auto locked = LayerRows_Element(1, true, false);
    // 0x4040FF is 0x00BBGGRR: red 255, green 64, blue 64.
    EXPECT_GT(drawn(*locked)->FirstColumnOf(qRgb(255, 64, 64) & 0xFFFFFF, 40, 3, 16), 0) << "the name is red";
    locked->SetSelectedMode(true);
    EXPECT_GT(drawn(*locked)->FirstColumnOf(qRgb(255, 64, 64) & 0xFFFFFF, 40, 3, 16), 0) << "also when selected";

    auto excluded = LayerRows_Element(1, false, true);
    // Each channel rises by 32 and stops at 255: a channel of 240 would reach 272 and is held at
    // 255.
    const QRgb lighter =
        qRgb(std::min(qRed(face) + 32, 255), std::min(qGreen(face) + 32, 255), std::min(qBlue(face) + 32, 255)) &
        0xFFFFFF;
    EXPECT_EQ(drawn(*excluded)->Pixel(280, 9), lighter);

    auto special = LayerRows_Element(1, false, false);
    special->SetSpecialFlag(true);
    // plainCanvas was drawn before plain becomes selected further down, so the two pictures differ
    // through the special flag alone.
    EXPECT_NE(drawn(*special)->Image(), plainCanvas->Image()) << "the name is slanted";

    plain->SetSelectedMode(true);
    // This is the ghost colour 0x0094DD in the other byte order: red 0xDD, green 0x94, blue 0.
    EXPECT_EQ(drawn(*plain)->Pixel(280, 9), qRgb(0xDD, 0x94, 0x00) & 0xFFFFFF) << "selected, not current";
}

TEST(TimelineLayerRows, ABarCutByTheViewHasNoEdgeAtTheCut)
{
    TL_TimelineMapper mapper;
    LayerRowsTrackArea area;
    const QRgb bar = LayerRows_Rgb(FakeLayerList::kBar);
    const QRgb lighter = LayerRows_Rgb(TL_GraphicToolbox::CreateLighterColor(FakeLayerList::kBar));
    const QRgb darker = LayerRows_Rgb(TL_GraphicToolbox::CreateDarkerColor(FakeLayerList::kBar));
    auto layer = LayerRows_Element(1, false, false); // frames 2 .. 11
    {
        LayerRowsCanvas whole(200, 19);
        // Twenty cells are visible from frame 0, so the bar runs from x = 2 * 10 = 20 to 12 * 10 -
        // 1 = 119, with a lighter first and a darker last column.
        layer->DrawTrack(&whole.Toolbox(), area, 0, 0, 10, false, TL_CellsSelection(), false, 0, 20, mapper);
        EXPECT_EQ(whole.Pixel(20, 8), lighter);
        EXPECT_EQ(whole.Pixel(119, 8), darker);
        EXPECT_EQ(whole.Pixel(60, 8), bar);
    }
    LayerRowsCanvas cut(200, 19);
    // The view shows four cells from frame 5, which fill x = 50 to 89; positions still count from
    // frame 0. The bar goes on beyond both ends, so columns 50 and 89 keep the plain bar colour.
    // An edge there would look like the real start or end of the bar.
    layer->DrawTrack(&cut.Toolbox(), area, 0, 0, 10, false, TL_CellsSelection(), false, 5, 4, mapper);
    EXPECT_EQ(cut.Pixel(50, 8), bar) << "cut at the left";
    EXPECT_EQ(cut.Pixel(89, 8), bar) << "cut at the right";
    EXPECT_EQ(cut.Pixel(95, 8), qRgb(1, 2, 3) & 0xFFFFFF) << "nothing past the visible cells";
}

TEST(TimelineLayerRows, ARangeAcrossATrackIsGreyBlackGreyWithWhiteSeparators)
{
    TL_TimelineMapper mapper;
    LayerRowsTrackArea area;
    auto layer = LayerRows_Element(1, false, false); // frames 2 .. 11
    LayerRowsCanvas canvas(200, 19);
    // The range covers cells 0 to 14 and the bar cells 2 to 11: x = 15 is in cell 1 before the
    // bar, 55 in cell 5 on it and 135 in cell 13 behind it. A separator takes the last column of
    // its cell, 59 for cell 5. Cell 14 ends at 149 and has no selected neighbour to be parted
    // from.
    layer->DrawTrack(&canvas.Toolbox(), area, 0, 0, 10, true, TL_CellsSelection(0, 15), false, 0, 20, mapper);
    EXPECT_EQ(canvas.Pixel(15, 8), kLayerRowsGrey);
    EXPECT_EQ(canvas.Pixel(55, 8), kLayerRowsBlack);
    EXPECT_EQ(canvas.Pixel(135, 8), kLayerRowsGrey);
    EXPECT_EQ(canvas.Pixel(59, 8), kLayerRowsWhite) << "between cells 5 and 6";
    EXPECT_NE(canvas.Pixel(149, 8), kLayerRowsWhite) << "no separator after the last cell";

    auto empty = LayerRows_Element(1, false, false, 2, 0);
    LayerRowsCanvas none(200, 19);
    empty->DrawTrack(&none.Toolbox(), area, 0, 0, 10, true, TL_CellsSelection(3, 2), false, 0, 20, mapper);
    EXPECT_EQ(none.Pixel(35, 8), kLayerRowsGrey) << "a row without frames shows its range grey";
}

TEST(TimelineLayerRows, PegLoopsPastItsDurationWithMarksAndNothingWithoutFrames)
{
    TL_TimelineMapper mapper;
    LayerRowsTrackArea area;
    FakeLayerList list;
    TL_PegLayer& peg = list.AddPeg("peg", 1, 0, 10, 4);
    const QRgb lighter = LayerRows_Rgb(TL_GraphicToolbox::CreateLighterColor(FakeLayerList::kBar));
    LayerRowsCanvas canvas(200, 19);
    // The exposure is 10 frames, so the marks fall at 4 * 10 = 40 and 7 * 10 = 70, and a further
    // one would be at 100, where the bar has ended. x = 25 lies in the first pass and x = 55 in a
    // repeat, which is lighter.
    peg.DrawTrack(&canvas.Toolbox(), area, 0, 0, 10, false, TL_CellsSelection(), false, 0, 20, mapper);
    // d = 4 cells of duration, then marks every d − 1 = 3 cells from there.
    EXPECT_EQ(canvas.Pixel(40, 8), kLayerRowsBlack);
    EXPECT_EQ(canvas.Pixel(70, 8), kLayerRowsBlack);
    EXPECT_EQ(canvas.Pixel(55, 8), lighter);
    EXPECT_EQ(canvas.Pixel(25, 8), LayerRows_Rgb(FakeLayerList::kBar));

    LayerRowsCanvas selected(200, 19);
    peg.DrawTrack(&selected.Toolbox(), area, 0, 0, 10, true, TL_CellsSelection(), false, 0, 20, mapper);
    EXPECT_EQ(selected.Pixel(55, 8), 0xC0C0C0u);
    EXPECT_EQ(selected.Pixel(70, 8), kLayerRowsWhite);

    TL_PegLayer& empty = list.AddPeg("empty", 1, 0, 0, 4);
    LayerRowsCanvas none(200, 19);
    // An element row without frames shows its range in grey, but a peg without frames must leave
    // the canvas untouched by it.
    empty.DrawTrack(&none.Toolbox(), area, 0, 0, 10, true, TL_CellsSelection(0, 3), false, 0, 20, mapper);
    EXPECT_EQ(none.FirstColumnOf(kLayerRowsGrey, 0, 0, 19), -1) << "a peg without frames draws nothing";
}

TEST(TimelineLayerRows, AFullScaleWaveformRisesTwelvePixelsAndSelectionMarksStayOffItsBase)
{
    TL_TimelineMapper mapper;
    LayerRowsTrackArea area;
    FakeLayerList list;
    // The 40 pairs match four cells of 10 pixels. The wave stands on y = 15 and reaches 15 - 12 =
    // 3, so y = 2 stays free.
    LayerRowsSound sound(&list, MMX_SoundData::WaveForm(40, {127, 127}));
    LayerRowsCanvas canvas(60, 19);
    sound.DrawTrack(&canvas.Toolbox(), area, 0, 0, 10, false, TL_CellsSelection(), false, 0, 4, mapper);
    EXPECT_EQ(canvas.Pixel(20, 15), kLayerRowsBlack);
    EXPECT_EQ(canvas.Pixel(20, 3), kLayerRowsBlack);
    EXPECT_NE(canvas.Pixel(20, 2), kLayerRowsBlack);
    EXPECT_FALSE(sound.ShouldDrawBottomSelectionBar());
    EXPECT_TRUE(sound.ShouldDrawTopSelectionBar());

    LayerRowsCanvas range(60, 19);
    // The range (1, 1) is cell 1, x = 10 to 19. The wave turns white inside it and stays black at
    // x = 25 in cell 2.
    sound.DrawTrack(&range.Toolbox(), area, 0, 0, 10, true, TL_CellsSelection(1, 1), false, 0, 4, mapper);
    EXPECT_EQ(range.Pixel(15, 5), kLayerRowsWhite) << "over the selected cell";
    EXPECT_EQ(range.Pixel(25, 5), kLayerRowsBlack) << "beside it";
}

TEST(TimelineLayerRows, GhostsOfEveryDrag)
{
    auto layer = LayerRows_Element(1, false, false); // frames 2 .. 11
    struct Case
    {
        const char* what;
        std::function<void(TL_Layer&)> drag;
        int start;
        int length;
        unsigned long colour;
    };
    // The first DragBar number is the place held within the dragged piece and the second the frame
    // it is dragged to: 7 - 2 = 5 and 7 - 1 = 6. The length is that of the range, or of the whole
    // bar without one. A stretch from the start counts back from the last frame: 11 - 3 = 8, which
    // leaves frames 8 to 11. End and handle offsets count from frame 2, so offset 5 gives 6 frames
    // and offset 4 gives 5.
    const std::vector<Case> cases = {
        {"bar with a range", [](TL_Layer& l) { l.DragBar(2, 7, TL_CellsSelection(3, 4), PL_Keyboard::Flags()); }, 5, 4,
         0x0094DD},
        {"whole bar", [](TL_Layer& l) { l.DragBar(1, 7, TL_CellsSelection(), PL_Keyboard::Flags()); }, 6, 10, 0x0094DD},
        {"overwrite", [](TL_Layer& l) { l.DragOverwrite(3, 6); }, 3, 6, 0x0094DD},
        {"start", [](TL_Layer& l) { l.DragStretchBarFromStart(-3, PL_Keyboard::Flags()); }, 8, 4, 0x0094DD},
        {"end", [](TL_Layer& l) { l.DragStretchBarFromEnd(5, PL_Keyboard::Flags()); }, 2, 6, 0x0094DD},
        {"handle", [](TL_Layer& l) { l.DragHandle(4, PL_Keyboard::Flags()); }, 2, 5, 0x800000},
    };
    for (const Case& c : cases) {
        c.drag(*layer);
        EXPECT_EQ(layer->GetGhostStartFrame(), c.start) << c.what;
        EXPECT_EQ(layer->GetGhostLength(), c.length) << c.what;
        EXPECT_EQ(layer->GetGhostColor(), c.colour) << c.what;
        // With true the ghost counts as well: the whole bar moved to 6 reaches 6 + 10 - 1 = 15. A
        // ghost that ends inside the bar leaves the maximum at the bar's own last frame, 12 - 1 =
        // 11.
        EXPECT_EQ(layer->GetMaximumFrame(true), std::max(12, c.start + c.length) - 1) << c.what;
        layer->CancelGhostSelection();
        EXPECT_EQ(layer->GetGhostLength(), 0) << c.what;
        EXPECT_EQ(layer->GetMaximumFrame(true), 11) << c.what;
    }
}

TEST(TimelineLayerRows, DurationsFollowStretchesAndHandlesNeverBelowTwo)
{
    const PL_Keyboard::Flags plain;
    const PL_Keyboard::Flags loop = PL_Keyboard::Flags::FromBits(PL_Keyboard::s_command);
    // If these keys did not mean loop mode, the loop cases below would run the plain path instead.
    ASSERT_TRUE(loop.DragLoopMode());
    enum Kind
    {
        kPeg,
        kEffect
    };
    enum Op
    {
        kEnd,
        kStart,
        kHandle
    };
    struct Case
    {
        Kind kind;
        Op op;
        int frames;
        int duration;
        int offset;
        bool loopMode;
        int expectedDuration;
        int expectedFrames;
    };
    // An end offset of 14 asks for 15 frames. A start offset of -11 asks for 12, two more than 10,
    // so a duration of 6 becomes 8; -1 asks for 2, eight fewer, and 6 - 8 is lifted to 2. Loop
    // mode at the end keeps the duration but still caps it: offset 0 leaves one frame, so 10 falls
    // to the minimum of 2. Stretches leave the track at 10 frames; a handle dropped beyond the
    // exposure lengthens it.
    const std::vector<Case> cases = {
        {kPeg, kEnd, 10, 10, 14, false, 15, 10},    // exposed over its duration: follows the new length
        {kPeg, kEnd, 10, 10, 14, true, 10, 10},     // loop mode keeps it
        {kPeg, kEnd, 10, 6, 4, false, 5, 10},       // already looping: capped at the new length
        {kPeg, kEnd, 10, 10, 0, false, 2, 10},      // never below 2
        {kPeg, kEnd, 10, 10, 0, true, 2, 10},       //
        {kPeg, kStart, 10, 6, -11, false, 8, 10},   // grows with the start
        {kPeg, kStart, 10, 6, -11, true, 6, 10},    //
        {kPeg, kStart, 10, 6, -1, false, 2, 10},    //
        {kEffect, kStart, 10, 6, -11, true, 8, 10}, // effects ignore loop mode at the start
        {kEffect, kEnd, 10, 10, 14, true, 10, 10},  //
        {kEffect, kEnd, 10, 10, 14, false, 15, 10}, //
        {kPeg, kHandle, 10, 6, 14, false, 15, 15},  // the exposure grows to the handle
        {kPeg, kHandle, 10, 6, 3, false, 4, 10},    //
    };
    FakeLayerList list;
    for (const Case& c : cases) {
        // A drop changes the duration for good, so each case gets a new layer. The list is
        // declared outside the loop and outlives the layers that are given its address.
        std::unique_ptr<TL_DurationLayer> layer;
        if (c.kind == kPeg)
            layer = std::make_unique<TL_PegLayer>(nullptr, UT_String("p"), 1, true, false, false, true, 0, c.frames, 0,
                                                  false, 0, UT_String(), false, false, c.duration, &list);
        else
            layer = std::make_unique<TL_EffectLayer>(nullptr, UT_String("e"), 1, true, false, false, true, 0, c.frames,
                                                     0, false, 0, UT_String(), false, &list, c.duration, false);
        const PL_Keyboard::Flags flags = c.loopMode ? loop : plain;
        if (c.op == kEnd) {
            layer->DragStretchBarFromEnd(c.offset, flags);
            // The ghost is green in loop mode or when the duration already differs from the
            // exposure. Its colour is read before the drop, which ends the ghost.
            const bool green = c.loopMode || c.frames != c.duration;
            EXPECT_EQ(layer->GetGhostColor(), green ? 0x008000u : 0x0094DDu) << &c - cases.data();
            layer->DropStretchBarFromEnd(c.offset, flags);
        } else if (c.op == kStart) {
            layer->DragStretchBarFromStart(c.offset, flags);
            layer->DropStretchBarFromStart(c.offset, flags);
        } else {
            layer->DragHandle(c.offset, flags);
            layer->DropHandle(c.offset, flags);
        }
        // c is a reference into the vector, so the pointer difference is the index of the case;
        // with a copied c it would mean nothing. The handle frame is read as the duration.
        EXPECT_EQ(layer->GetHandleFrame(), c.expectedDuration) << "case " << &c - cases.data();
        EXPECT_EQ(layer->GetTrack().GetNumberOfFrames(), c.expectedFrames) << "case " << &c - cases.data();
        EXPECT_EQ(layer->GetGhostLength(), 0) << "case " << &c - cases.data();
    }
}

TEST(TimelineLayerRows, TogglesHitTestsAndStates)
{
    auto layer = std::make_unique<TL_PegLayer>(nullptr, UT_String("p"), 2, false, true, true, false, 0, 4, 0, false, 0,
                                               UT_String(), false, false, 4, nullptr);
    layer->SetSize(300, 19);
    EXPECT_TRUE(layer->IsCollapsed());
    EXPECT_FALSE(layer->IsShowChildElements());
    EXPECT_FALSE(layer->IsShown());
    const TL_CollapseExpandControl& toggles = layer->GetCollapseExpandControl();
    const int x = toggles.GetPositionX();
    const int y = toggles.GetPositionY();
    EXPECT_EQ(x, layer->GetVisibilityButton().GetWidth() + 2 * 20 - 3);
    EXPECT_EQ(y, 3);
    // Measured from x and y, the collapse toggle answers from 10 to 22 across and down to 12, both
    // ends included. The other toggle lies to its left and no longer answers at 10, so the two do
    // not share a press.
    EXPECT_TRUE(layer->TestCollapseControlHit(x + 10, y));
    EXPECT_TRUE(layer->TestCollapseControlHit(x + 22, y + 12));
    EXPECT_FALSE(layer->TestCollapseControlHit(x + 9, y));
    EXPECT_FALSE(layer->TestCollapseControlHit(x + 23, y));
    EXPECT_TRUE(layer->TestShowChildControlHit(x, y + 12, false));
    EXPECT_FALSE(layer->TestShowChildControlHit(x + 10, y, false));

    layer->SetHasChildsAndCollapsed(false, false, false, false);
    for (int px = x - 5; px < x + 30; ++px)
        EXPECT_FALSE(layer->TestCollapseControlHit(px, y + 5)) << px;
    EXPECT_FALSE(layer->HasChild());

    // The visibility toggle flips on every press it is handed and tells once each time.
    struct Count : TL_Listener
    {
        void OnNotified(TL_Notifier*, int code) override { codes.push_back(code); }
        std::vector<int> codes;
    } count;
    TL_RadioButton& button = layer->GetVisibilityButton();
    button.AddListener(count);
    // The button flips even for a press at -100, because it does not test the position itself.
    // That is left to the layer, whose own OnLeftButtonDown below hands on a press over the button
    // and holds back one at x = 200.
    EXPECT_EQ(button.OnLeftButtonDown(-100, -100, PL_Keyboard::Flags()), nullptr);
    EXPECT_TRUE(layer->IsShown());
    button.OnLeftButtonDown(0, 0, PL_Keyboard::Flags());
    EXPECT_FALSE(layer->IsShown());
    EXPECT_EQ(count.codes, (std::vector<int>{0, 0}));
    EXPECT_EQ(layer->OnLeftButtonDown(button.GetPositionX() + 1, button.GetPositionY() + 1, PL_Keyboard::Flags()),
              nullptr);
    EXPECT_TRUE(layer->IsShown()) << "a press on the toggle reaches it";
    layer->OnLeftButtonDown(200, 5, PL_Keyboard::Flags());
    EXPECT_TRUE(layer->IsShown()) << "elsewhere it does not";
}

TEST(TimelineLayerRows, CurrentLookFollowsThePreference)
{
    PR_Preferences& preferences = *PR_Preferences::GetInstance();
    // The preferences object is shared by the whole process, so the old value is put back at the
    // end. A failed EXPECT does not leave the test and the last line still runs; an ASSERT inside
    // the loop could skip it.
    const bool kept = preferences.m_selectionAlwaysVisible;
    auto layer = LayerRows_Element(1, false, false);
    for (bool visible : {true, false}) {
        preferences.m_selectionAlwaysVisible = visible;
        layer->SetCurrentMode(true);
        EXPECT_TRUE(layer->IsCurrent());
        EXPECT_EQ(layer->GetVisibilityButton().IsSelected(), visible);
    }
    preferences.m_selectionAlwaysVisible = kept;
}

TEST(TimelineLayerRows, TheMinimalWidthFollowsTheNameDepthAndLook)
{
    RecordingBasicWindow window(new RecordingWindowImplementation);
    auto layer = LayerRows_Element(1, false, false);
    // The window is declared before the layer, so it is destroyed after the layer that was given
    // its address.
    layer->SetBasicWindow(&window);
    const int plain = layer->GetMinimalWidth();
    // Asked again without a change, the width stays the same. After each setter below the next
    // answer must already show the new name, depth or look, so a width kept from an earlier call
    // may not survive them.
    EXPECT_EQ(layer->GetMinimalWidth(), plain);
    layer->SetName(UT_String("A much longer element name"));
    const int longer = layer->GetMinimalWidth();
    EXPECT_GT(longer, plain);
    layer->SetDepth(3);
    EXPECT_EQ(layer->GetMinimalWidth(), longer + 40);
    layer->SetSpecialFlag(true);
    EXPECT_NE(layer->GetMinimalWidth(), longer + 40) << "italic text is measured with a space after it";
}
