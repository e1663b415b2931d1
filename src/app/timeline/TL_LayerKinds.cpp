/*
 * Gives each kind of timeline row its icon, its symbols, its track painting and its reaction to
 * stretch and handle drags, on top of the common row behaviour. The painting methods work back to
 * front, so later calls cover earlier ones, and turn frames into cells through the mapper before
 * multiplying by the cell width. Peg and effect rows also carry m_duration, which may differ from
 * the exposed length: the drop methods change it and the painting methods read it to show where
 * looping begins. Icons and symbols are function-local statics shared by the rows, so no row owns
 * them.
 */
#include "app/timeline/TL_LayerKinds.h"

#include "app/timeline/TL_LayerList.h"
#include "app/timeline/TL_TimelineMapper.h"
#include "app/timeline/toolkit/TL_Bitmap.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SoundLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace TL_LayerKinds_Look {
constexpr unsigned long kBlack = 0x000000;
constexpr unsigned long kWhite = 0xFFFFFF;
// Grey for the exposure past the duration under a selection: pegs use it when the whole row is
// selected, effects when a range of cells is.
constexpr unsigned long kSelectedBeyond = 0xC0C0C0;
// In frames. The stretch drops raise a shorter result to this value, which also keeps negative
// results out of m_duration.
constexpr int kMinimumDuration = 2;

// Marks every `period` cells from cell k while k < end, counted from the track's first cell l.
void DrawLoopMarks(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, int l, int k, int period, int end,
                   unsigned long colour)
{
    // The period must be at least 1 or the loop would not end, which is why callers pass it
    // through std::max. Nothing is drawn when k starts at or past end. With l = 5, k = 8, period 7
    // and end 20, the marks stand at cells 13 and 20.
    for (; k < end; k += period) {
        const int lineX = x + (l + k) * cellWidth;
        toolbox.DrawLine(lineX, y + 2, lineX, y + 15, colour, 0);
    }
}
} // namespace TL_LayerKinds_Look

// ---- Element ----

TL_ElementLayer::TL_ElementLayer(TL_VisualControl* parent, AS_DrawingLevelObj* level, const UT_String& name, int depth,
                                 bool visible, bool hasChildren, bool collapsed, bool showChildren, int startFrame,
                                 int numberOfFrames, unsigned long barColor, bool hasBackgroundColor,
                                 unsigned long backgroundColor, bool excluded, bool bitmap, bool locked,
                                 const UT_String& annotation)
    : TL_Layer(parent, name, depth, visible, hasChildren, collapsed, showChildren, startFrame, numberOfFrames, barColor,
               hasBackgroundColor, backgroundColor, annotation, false, excluded, locked),
      m_level(level), m_bitmap(bitmap)
{
}

const TL_Bitmap& TL_ElementLayer::GetLayerImage() const
{
    // One bitmap per picture, since PredefinedImage fills a bitmap once: a single static would
    // keep showing whichever of the two pictures was made first.
    static TL_Bitmap s_bitmapImage;
    static TL_Bitmap s_vectorImage;
    return m_bitmap ? PredefinedImage(s_bitmapImage, TL_BitmapImplementation::kImageElement)
                    : PredefinedImage(s_vectorImage, TL_BitmapImplementation::kVectorElement);
}

// The tip is the name of the drawing shown at the frame. The text is assigned only once a name is
// found, which keeps the promise that false leaves it untouched.
bool TL_ElementLayer::GetToolTip(int frame, UT_String& text) const
{
    // The negative test must come before the cast to unsigned below, where -1 would turn into a
    // huge frame number.
    if (!m_level || frame < 0)
        return false;
    const UT_String name = m_level->GetCellName(static_cast<unsigned>(frame));
    if (name.empty())
        return false;
    text = name;
    return true;
}

// The returned symbol is shared by the element rows and lives until the program ends, so callers
// must not delete it, and a change made through the pointer shows in every row that uses it.
TL_DrawingSymbol* TL_ElementLayer::GetDrawingSymbol()
{
    static TL_DrawingSymbol s_symbol(nullptr, TL_DrawingSymbol::kStart);
    return &s_symbol;
}

// Kept apart from the start symbol because the kind is fixed at construction; the same sharing and
// lifetime apply.
TL_DrawingSymbol* TL_ElementLayer::GetRepetitionDrawingSymbol()
{
    static TL_DrawingSymbol s_symbol(nullptr, TL_DrawingSymbol::kRepeat);
    return &s_symbol;
}

// ---- Durations ----

void TL_DurationLayer::DropHandle(int offset, PL_Keyboard::Flags flags)
{
    TL_Layer::DropHandle(offset, flags);
    // The offset is that of the duration's last frame, counted from 0, hence the + 1: offset 9
    // gives a duration of 10.
    m_duration = offset + 1;
    TL_Track& track = GetTrack();
    // The exposure grows to hold the whole duration but is not cut here: with a duration of 10, a
    // track of 6 frames becomes 10, while one of 24 stays and loops past frame 10.
    if (track.GetNumberOfFrames() < m_duration)
        track.SetNumberOfFrames(m_duration);
}

// Shows in advance, by the ghost's colour, that the drop will loop rather than lengthen the
// duration; the test matches the one in DropStretchBarFromEnd.
void TL_DurationLayer::DragStretchBarFromEnd(int offset, PL_Keyboard::Flags flags)
{
    TL_Layer::DragStretchBarFromEnd(offset, flags);
    // Set after the base call, so that this colour is the one that stands.
    if (flags.DragLoopMode() || GetTrack().GetNumberOfFrames() != m_duration)
        SetGhostColor(kLoopGhostColour);
}

// The base handles the drop first, and the frame count compared below is the one the track holds
// after that call. With duration and count both 10, offset 14 means a length of 15 and a duration
// of 10 + 15 - 10 = 15. In loop mode the duration stays at min(15, 10) = 10, and only a length
// under 10 would shorten it.
void TL_DurationLayer::DropStretchBarFromEnd(int offset, PL_Keyboard::Flags flags)
{
    TL_Layer::DropStretchBarFromEnd(offset, flags);
    const int length = std::abs(offset) + 1;
    const int frames = GetTrack().GetNumberOfFrames();
    // A function that already loops keeps its duration; one exposed exactly over it follows the new length.
    if (flags.DragLoopMode() || frames != m_duration)
        m_duration = std::min(length, m_duration);
    else
        m_duration = m_duration + length - frames;
    m_duration = std::max(m_duration, TL_LayerKinds_Look::kMinimumDuration);
}

// ---- Peg ----

TL_PegLayer::TL_PegLayer(TL_VisualControl* parent, const UT_String& name, int depth, bool visible, bool hasChildren,
                         bool collapsed, bool showChildren, int startFrame, int numberOfFrames, unsigned long barColor,
                         bool hasBackgroundColor, unsigned long backgroundColor, const UT_String& annotation,
                         bool excluded, bool locked, int pegDuration, TL_LayerList* layerList)
    : TL_DurationLayer(parent, name, depth, visible, hasChildren, collapsed, showChildren, startFrame, numberOfFrames,
                       barColor, hasBackgroundColor, backgroundColor, annotation, false, excluded, locked),
      m_layerList(layerList)
{
    // An inherited member cannot stand in the initialiser list, so it is set here. The value is
    // taken as given; the minimum is applied only by the stretch drops.
    m_duration = pegDuration;
}

const TL_Bitmap& TL_PegLayer::GetLayerImage() const
{
    static TL_Bitmap s_image;
    return PredefinedImage(s_image, TL_BitmapImplementation::kPegElement);
}

void TL_PegLayer::DrawTrack(TL_GraphicToolbox* toolbox, TL_VisualControl& tracksControl, int x, int y, int cellWidth,
                            bool selected, TL_CellsSelection cells, bool drawGhost, int firstVisibleCell,
                            int visibleCellCount, const TL_TimelineMapper& mapper)
{
    const TL_Track& track = GetTrack();
    // An empty track skips everything, the ghost and the children's mini bar included. The
    // last-frame sums below count on at least one frame.
    if (track.GetNumberOfFrames() <= 0)
        return;
    // Comes before the background so that the peg's own bar lies over the mini bar of its
    // descendants.
    DrawChildrenMiniBar(*toolbox, x, y, cellWidth, firstVisibleCell, visibleCellCount, mapper, m_layerList);
    DrawBackgroundTrack(*toolbox, x, y, cellWidth, selected, cells, firstVisibleCell, visibleCellCount, mapper);
    // First cell of the bar. The two counts below are relative to it and measured in cells, not
    // frames; each maps the last frame it covers and adds 1, so that the cell holding that frame
    // is included.
    const int l = mapper.GetMappedIndex(track.GetStartFrame());
    const int n = mapper.GetMappedIndex(track.GetStartFrame() + track.GetNumberOfFrames() - 1) - l + 1;
    const int d = mapper.GetMappedIndex(track.GetStartFrame() + m_duration - 1) - l + 1;
    // Only an exposure longer than the duration has a looping part. Under a one-to-one mapping,
    // start 5, 20 frames and duration 8 give l = 5, n = 20 and d = 8: the lighter block starts at
    // cell 13 and is 12 cells wide, less one pixel.
    if (n > d) {
        const bool wholeRow = selected && !cells.IsCell();
        const unsigned long bar = track.GetBarColor();
        toolbox->DrawSolidRectangle(x + (l + d) * cellWidth, y + 2, (n - d) * cellWidth - 1, 14,
                                    wholeRow ? TL_LayerKinds_Look::kSelectedBeyond
                                             : TL_GraphicToolbox::CreateLighterColor(bar));
        // Here the marks step by one cell less than the duration: with d = 8 and n = 20 they fall
        // 8 and 15 cells into the bar. A duration of a single cell would give a step of 0, so it
        // is raised to 1.
        TL_LayerKinds_Look::DrawLoopMarks(*toolbox, x, y, cellWidth, l, d, std::max(d - 1, 1), n,
                                          wholeRow ? TL_LayerKinds_Look::kWhite : TL_LayerKinds_Look::kBlack);
    }
    // Drawn after the lighter block, which would otherwise cover the symbols in the looping part.
    DrawTrackSymbols(*toolbox, tracksControl, x, y, cellWidth, selected, cells, firstVisibleCell, visibleCellCount,
                     mapper);
    if (drawGhost)
        DrawTrackGhost(*toolbox, x, y, cellWidth, mapper);
}

// Pulling the start recolours the ghost only on the loop flag; a duration that differs from the
// exposure does not count here, unlike at the end.
void TL_PegLayer::DragStretchBarFromStart(int offset, PL_Keyboard::Flags flags)
{
    TL_Layer::DragStretchBarFromStart(offset, flags);
    if (flags.DragLoopMode())
        SetGhostColor(kLoopGhostColour);
}

// Outside loop mode the duration changes by as much as the dropped length differs from the track's
// count, read after the base call. With duration 8 and a count of 20, offset -24 means a length of
// 25 and a duration of 13; offset -9 means 10, which gives -2 and is raised to 2. In loop mode the
// duration can only shrink.
void TL_PegLayer::DropStretchBarFromStart(int offset, PL_Keyboard::Flags flags)
{
    TL_Layer::DropStretchBarFromStart(offset, flags);
    const int length = std::abs(offset) + 1;
    if (flags.DragLoopMode())
        m_duration = std::min(length, m_duration);
    else
        m_duration = m_duration + length - GetTrack().GetNumberOfFrames();
    m_duration = std::max(m_duration, TL_LayerKinds_Look::kMinimumDuration);
}

// Looks up the symbol for a combination of four states, each with three values. The catalogue
// keeps ownership and is not altered after it is built, so the pointer stays valid until the
// program ends and must not be deleted.
TL_PegSymbol* TL_PegLayer::GetKeyFrameSymbol(TL_PegSymbol::FrameType motionPath, TL_PegSymbol::FrameType rotation,
                                             TL_PegSymbol::FrameType scale, TL_PegSymbol::FrameType childPeg)
{
    // Built on the first call only, by running the lambda once.
    static const std::vector<std::unique_ptr<TL_PegSymbol>> s_catalog = [] {
        std::vector<std::unique_ptr<TL_PegSymbol>> catalog;
        // The four states are the base-3 digits of i, motion path first, giving 3 × 3 × 3 × 3 = 81
        // entries. Entry 59 is 2, 0, 1, 2: 59 / 27 = 2, 59 / 9 % 3 = 0, 59 / 3 % 3 = 1, 59 % 3 =
        // 2. The index computed below must keep the same digit order.
        for (int i = 0; i < 81; ++i)
            catalog.push_back(std::make_unique<TL_PegSymbol>(
                nullptr, static_cast<TL_PegSymbol::FrameType>(i / 27), static_cast<TL_PegSymbol::FrameType>(i / 9 % 3),
                static_cast<TL_PegSymbol::FrameType>(i / 3 % 3), static_cast<TL_PegSymbol::FrameType>(i % 3)));
        return catalog;
    }();
    // Types outside 0 to 2 take the nearest end, which keeps the index within 0 to 80.
    const auto clamp = [](TL_PegSymbol::FrameType type) { return std::clamp(static_cast<int>(type), 0, 2); };
    return s_catalog[static_cast<size_t>(clamp(motionPath) * 27 + clamp(rotation) * 9 + clamp(scale) * 3 +
                                         clamp(childPeg))]
        .get();
}

// ---- Camera ----

TL_CameraLayer::TL_CameraLayer(TL_VisualControl* parent, const UT_String& name, int depth, bool visible,
                               bool hasChildren, bool collapsed, bool showChildren, int startFrame, int numberOfFrames,
                               unsigned long barColor, bool hasBackgroundColor, unsigned long backgroundColor,
                               const UT_String& annotation, bool special, bool excluded, TL_LayerList* layerList)
    : TL_Layer(parent, name, depth, visible, hasChildren, collapsed, showChildren, startFrame, numberOfFrames, barColor,
               hasBackgroundColor, backgroundColor, annotation, special, excluded, false),
      m_layerList(layerList)
{
}

const TL_Bitmap& TL_CameraLayer::GetLayerImage() const
{
    static TL_Bitmap s_image;
    return PredefinedImage(s_image, TL_BitmapImplementation::kCameraElement);
}

// Adds the selected cells and a mini bar beneath the common track painting, which must come last
// because it also draws the symbols and the ghost.
void TL_CameraLayer::DrawTrack(TL_GraphicToolbox* toolbox, TL_VisualControl& tracksControl, int x, int y, int cellWidth,
                               bool selected, TL_CellsSelection cells, bool drawGhost, int firstVisibleCell,
                               int visibleCellCount, const TL_TimelineMapper& mapper)
{
    if (selected && cells.IsCell())
        DrawTrackSelectedCells(*toolbox, x, y, cellWidth, cells, mapper);
    // This bar spans the effective range of the whole layer list, not the camera's own track;
    // without a list it is left out.
    if (m_layerList)
        DrawMiniBar(*toolbox, x, y, cellWidth, firstVisibleCell, visibleCellCount, mapper,
                    m_layerList->GetEffectiveStartFrame(), m_layerList->GetEffectiveNumberOfFrames(false));
    TL_Layer::DrawTrack(toolbox, tracksControl, x, y, cellWidth, selected, cells, drawGhost, firstVisibleCell,
                        visibleCellCount, mapper);
}

// ---- Effect ----

TL_EffectLayer::TL_EffectLayer(TL_VisualControl* parent, const UT_String& name, int depth, bool visible,
                               bool hasChildren, bool collapsed, bool showChildren, int startFrame, int numberOfFrames,
                               unsigned long barColor, bool hasBackgroundColor, unsigned long backgroundColor,
                               const UT_String& annotation, bool excluded, TL_LayerList* layerList, int effectDuration,
                               bool hasParameters)
    : TL_DurationLayer(parent, name, depth, visible, hasChildren, collapsed, showChildren, startFrame, numberOfFrames,
                       barColor, hasBackgroundColor, backgroundColor, annotation, false, excluded, false),
      m_layerList(layerList), m_hasParameters(hasParameters)
{
    m_duration = effectDuration;
}

const TL_Bitmap& TL_EffectLayer::GetLayerImage() const
{
    static TL_Bitmap s_image;
    return PredefinedImage(s_image, TL_BitmapImplementation::kEffectElement);
}

TL_KeyFrameSymbol* TL_EffectLayer::GetKeyFrameSymbol()
{
    static TL_KeyFrameSymbol s_symbol(nullptr);
    return &s_symbol;
}

// Unlike a peg, an effect with no frames still goes through the background, symbol and ghost
// steps; only the part past the duration needs a non-empty track.
void TL_EffectLayer::DrawTrack(TL_GraphicToolbox* toolbox, TL_VisualControl& tracksControl, int x, int y, int cellWidth,
                               bool selected, TL_CellsSelection cells, bool drawGhost, int firstVisibleCell,
                               int visibleCellCount, const TL_TimelineMapper& mapper)
{
    if (selected && cells.IsCell())
        DrawTrackSelectedCells(*toolbox, x, y, cellWidth, cells, mapper);
    DrawChildrenMiniBar(*toolbox, x, y, cellWidth, firstVisibleCell, visibleCellCount, mapper, m_layerList);
    DrawBackgroundTrack(*toolbox, x, y, cellWidth, selected, cells, firstVisibleCell, visibleCellCount, mapper);
    if (GetTrack().GetNumberOfFrames() > 0)
        DrawBeyondDuration(*toolbox, x, y, cellWidth, selected, cells, mapper);
    DrawTrackSymbols(*toolbox, tracksControl, x, y, cellWidth, selected, cells, firstVisibleCell, visibleCellCount,
                     mapper);
    if (drawGhost)
        DrawTrackGhost(*toolbox, x, y, cellWidth, mapper);
}

// The exposure past the duration, where the effect loops: lighter, with a mark where each loop starts.
void TL_EffectLayer::DrawBeyondDuration(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, bool selected,
                                        const TL_CellsSelection& cells, const TL_TimelineMapper& mapper) const
{
    const TL_Track& track = GetTrack();
    // All three are absolute cells: l is the first of the bar, o the one just past the exposure
    // and t the one just past the duration. Start 5, 20 frames and duration 8 give 5, 25 and 13
    // under a one-to-one mapping.
    const int l = mapper.GetMappedIndex(track.GetStartFrame());
    const int o = mapper.GetMappedIndexCeil(track.GetStartFrame() + track.GetNumberOfFrames());
    const int t = mapper.GetMappedIndexCeil(track.GetStartFrame() + m_duration);
    const bool range = selected && cells.IsCell();
    if (o > t)
        toolbox.DrawSolidRectangle(x + t * cellWidth, y + 2, (o - t) * cellWidth - 1, 14,
                                   range ? TL_LayerKinds_Look::kSelectedBeyond
                                         : TL_GraphicToolbox::CreateLighterColor(track.GetBarColor()));
    if (range) {
        const int c0 = mapper.GetMappedIndex(cells.GetStartCell());
        const int c1 = mapper.GetMappedIndex(cells.GetStartCell() + cells.GetNumberOfCells() - 1);
        // Splits the selected cells at t: for cells 10 to 15 and t = 13, 10 to 12 turn black and
        // 13 to 15 grey. When the selection lies wholly on one side, the other call gets a start
        // at or past its end, an empty range.
        FillCells(toolbox, x, y, cellWidth, c0, std::min(t, c1 + 1), TL_LayerKinds_Look::kBlack);
        FillCells(toolbox, x, y, cellWidth, std::max(t, c0), c1 + 1, TL_LayerKinds_Look::kSelectedBeyond);
        // Follows both fills, which would otherwise paint over the white lines.
        DrawCellSeparators(toolbox, x, y, cellWidth, c0, c1);
    }
    // The marks take offsets from l, hence the subtractions: l = 5, t = 13 and o = 25 put them at
    // cells 13 and 21, a full duration apart. When the duration outlasts the exposure, t - l is
    // already past o - l and no mark is drawn.
    if (o != t)
        TL_LayerKinds_Look::DrawLoopMarks(toolbox, x, y, cellWidth, l, t - l, std::max(t - l, 1), o - l,
                                          range ? TL_LayerKinds_Look::kWhite : TL_LayerKinds_Look::kBlack);
}

// The loop flag plays no part in the new duration here; the difference in length is always carried
// over. With duration 8 and a count of 20 after the base call, offset -22 means a length of 23 and
// a duration of 11.
void TL_EffectLayer::DropStretchBarFromStart(int offset, PL_Keyboard::Flags flags)
{
    TL_Layer::DropStretchBarFromStart(offset, flags);
    m_duration = std::max(m_duration + std::abs(offset) + 1 - GetTrack().GetNumberOfFrames(),
                          TL_LayerKinds_Look::kMinimumDuration);
}

// ---- Effect parameters ----

TL_EffectPrmLayer::TL_EffectPrmLayer(TL_VisualControl* parent, const UT_String& name, int depth, bool visible,
                                     bool hasChildren, bool collapsed, bool showChildren, int startFrame,
                                     int numberOfFrames, unsigned long barColor, bool hasBackgroundColor,
                                     unsigned long backgroundColor, const UT_String& annotation, bool excluded,
                                     bool nextLayerFixed, TL_LayerList* layerList)
    : TL_Layer(parent, name, depth, visible, hasChildren, collapsed, showChildren, startFrame, numberOfFrames, barColor,
               hasBackgroundColor, backgroundColor, annotation, true, excluded, false),
      m_layerList(layerList), m_nextLayerFixed(nextLayerFixed)
{
}

const TL_Bitmap& TL_EffectPrmLayer::GetLayerImage() const
{
    static TL_Bitmap s_image;
    return PredefinedImage(s_image, TL_BitmapImplementation::kEffectParamElement);
}

void TL_EffectPrmLayer::DrawTrack(TL_GraphicToolbox* toolbox, TL_VisualControl& tracksControl, int x, int y,
                                  int cellWidth, bool selected, TL_CellsSelection cells, bool drawGhost,
                                  int firstVisibleCell, int visibleCellCount, const TL_TimelineMapper& mapper)
{
    // Painted first, so that the mini bar and the common track painting lie over the selected
    // cells.
    if (selected && cells.IsCell())
        DrawTrackSelectedCells(*toolbox, x, y, cellWidth, cells, mapper);
    DrawChildrenMiniBar(*toolbox, x, y, cellWidth, firstVisibleCell, visibleCellCount, mapper, m_layerList);
    TL_Layer::DrawTrack(toolbox, tracksControl, x, y, cellWidth, selected, cells, drawGhost, firstVisibleCell,
                        visibleCellCount, mapper);
}

// ---- Media ----

TL_MediaLayer::TL_MediaLayer(TL_VisualControl* parent, const UT_String& name, int depth, bool visible, bool hasChildren,
                             bool collapsed, bool showChildren, int startFrame, int numberOfFrames,
                             unsigned long barColor, bool hasBackgroundColor, unsigned long backgroundColor,
                             const UT_String& annotation, bool excluded, bool locked)
    : TL_Layer(parent, name, depth, visible, hasChildren, collapsed, showChildren, startFrame, numberOfFrames, barColor,
               hasBackgroundColor, backgroundColor, annotation, false, excluded, locked)
{
}

const TL_Bitmap& TL_MediaLayer::GetLayerImage() const
{
    static TL_Bitmap s_image;
    return PredefinedImage(s_image, TL_BitmapImplementation::kMediaElement);
}

// ---- Sound ----

TL_SoundLayer::TL_SoundLayer(TL_VisualControl* parent, const UT_String& name, int depth, bool visible, bool hasChildren,
                             bool collapsed, bool showChildren, int startFrame, int numberOfFrames,
                             unsigned long barColor, bool hasBackgroundColor, unsigned long backgroundColor,
                             const UT_String& annotation, bool excluded, AS_SoundLevel* level, TL_LayerList* layerList)
    : TL_Layer(parent, name, depth, visible, hasChildren, collapsed, showChildren, startFrame, numberOfFrames, barColor,
               hasBackgroundColor, backgroundColor, annotation, false, excluded, false),
      m_level(level), m_layerList(layerList)
{
}

const TL_Bitmap& TL_SoundLayer::GetLayerImage() const
{
    static TL_Bitmap s_image;
    return PredefinedImage(s_image, TL_BitmapImplementation::kSoundElement);
}

// The choice belongs to the layer list, so it holds for all the sound rows that share it; a row
// without a list draws no waveform.
bool TL_SoundLayer::DrawsWaveform() const
{
    return m_layerList && m_layerList->MustDrawSoundWaveforms();
}

// Does its own painting instead of calling the common one, and has no symbol step, so the tracks
// control goes unused.
void TL_SoundLayer::DrawTrack(TL_GraphicToolbox* toolbox, TL_VisualControl&, int x, int y, int cellWidth, bool selected,
                              TL_CellsSelection cells, bool drawGhost, int firstVisibleCell, int visibleCellCount,
                              const TL_TimelineMapper& mapper)
{
    DrawBackgroundTrack(*toolbox, x, y, cellWidth, selected, cells, firstVisibleCell, visibleCellCount, mapper);
    // Between background and ghost: the bar must not hide the waveform, and a drag must stay
    // visible over it.
    if (DrawsWaveform() && GetTrack().GetNumberOfFrames() > 0)
        DrawWaveform(*toolbox, x, y, cellWidth, selected, cells, firstVisibleCell, visibleCellCount, mapper);
    if (drawGhost)
        DrawTrackGhost(*toolbox, x, y, cellWidth, mapper);
}

// Replaces whatever pairs held. Without a level the result is empty, which the drawing shows as a
// flat line. The stereo answer is required by the call but not used.
void TL_SoundLayer::ReadWaveForm(int first, int last, MMX_SoundData::WaveForm& pairs) const
{
    pairs.clear();
    bool stereo = false;
    if (m_level)
        m_level->GetWaveFormAmplitude(first, last, pairs, stereo);
}

// One column per pixel, as high as the loudest pair under it: full scale (127) rises 12 pixels.
void TL_SoundLayer::DrawWaveform(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, bool selected,
                                 const TL_CellsSelection& cells, int firstVisibleCell, int visibleCellCount,
                                 const TL_TimelineMapper& mapper) const
{
    const TL_Track& track = GetTrack();
    // Limits the work to cells that are both exposed and visible, so only that stretch of sound is
    // read.
    const Span span =
        VisibleSpan(mapper, track.GetStartFrame(), track.GetNumberOfFrames(), firstVisibleCell, visibleCellCount);
    if (span.count <= 0)
        return;
    const int o = span.first;
    const int e = o + span.count - 1;
    const int width = span.count * cellWidth;
    MMX_SoundData::WaveForm pairs;
    ReadWaveForm(mapper.GetReverseMappedIndex(o), mapper.GetReverseMappedIndex(e), pairs);
    const int n = static_cast<int>(pairs.size());
    // Pairs per pixel: above 1 a column covers several pairs, below 1 several columns share one.
    // With no pairs it is 0 and every peak stays 0.
    const float ratio = static_cast<float>(n) / static_cast<float>(width);
    const int base = y + 15;
    for (int i = 0; i < width; ++i) {
        // Column i covers pairs a up to but not including b. For 800 pairs over 200 pixels, column
        // 10 takes 40 to 43. Capping at n guards against float rounding past the end.
        int a = std::min(static_cast<int>(std::floor(static_cast<float>(i) * ratio)), n);
        int b = std::min(static_cast<int>(std::floor(static_cast<float>(i + 1) * ratio)), n);
        // With fewer pairs than pixels a column can fall between two steps and would show a gap,
        // so it borrows one pair. For 50 pairs over 200 pixels, column 4 has a = b = 1 and reads
        // pair 1. The n - 1 cap covers a column that lands on the very end.
        if (a == b && n > 0) {
            a = std::min(a, n - 1);
            b = a + 1;
        }
        int peak = 0;
        for (int p = a; p < b; ++p) {
            const auto& pair = pairs[static_cast<size_t>(p)];
            // The two values are averaged before the sign is dropped: 90 and 38 give 64, and so do
            // -90 and -38.
            peak = std::max(peak, std::abs((pair.first + pair.second) / 2));
        }
        // A selected row without a cell range is white throughout; with a range, only the columns
        // over selected cells are. Column 37 at 10 pixels per cell belongs to cell o + 3, which is
        // mapped back to a frame because the selection is kept in frames.
        bool white = selected;
        if (selected && cells.IsCell())
            white = cells.IsCellIncluded(mapper.GetReverseMappedIndex(o + i / cellWidth));
        const int columnX = x + o * cellWidth + i;
        // Multiplying before dividing matters in whole numbers: a peak of 64 rises 64 * 13 / 128 =
        // 6 pixels, whereas 64 / 128 would already be 0.
        toolbox.DrawLine(columnX, base, columnX, base - peak * 13 / 128,
                         white ? TL_LayerKinds_Look::kWhite : TL_LayerKinds_Look::kBlack, 0);
    }
}
