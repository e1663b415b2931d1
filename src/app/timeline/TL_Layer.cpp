/*
 * Draws one timeline row in two parts, a header with toggles, icon and name, and a track with its
 * bar, symbols and drag ghost. The header uses toggle positions that PlaceToggles works out when
 * the size or depth changes, and Draw stores its horizontal origin for later hit testing. The
 * track functions turn frames into cells through the mapper, and VisibleSpan clips bars to the
 * cells on screen. Drag calls only set a ghost range and drop calls clear it; neither changes the
 * frames held in m_track.
 */
#include "app/timeline/TL_Layer.h"

#include "app/timeline/TL_FrameSymbol.h"
#include "app/timeline/TL_LayerList.h"
#include "app/timeline/TL_TimelineMapper.h"
#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_Bitmap.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "foundation/preferences/PR_Preferences.h"

#include <algorithm>

namespace TL_Layer_Look {
constexpr unsigned long kSelectedFill = 0x0094DD;
constexpr unsigned long kChildSelectedFill = 0xA5E09C;
constexpr unsigned long kLockedText = 0x4040FF;
constexpr unsigned long kBlack = 0x000000;
constexpr unsigned long kWhite = 0xFFFFFF;
constexpr unsigned long kOutsideTrack = 0xA0A0A0;
constexpr int kVisibilityButtonX = 10;
constexpr int kVisibilityColumnExtra = 17;

// Adds 32 to each of the three colour bytes. Capping at 255 stops a bright byte from carrying into
// its neighbour: 0xA5E09C becomes 0xC5FFBC, where E0 + 20 would have overflowed.
unsigned long Lighten(unsigned long colour)
{
    unsigned long out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= std::min<unsigned long>(((colour >> shift) & 0xFF) + 32, 255) << shift;
    return out;
}
} // namespace TL_Layer_Look

TL_Layer::TL_Layer(TL_VisualControl* parent, const UT_String& name, int depth, bool visible, bool hasChildren,
                   bool collapsed, bool showChildren, int startFrame, int numberOfFrames, unsigned long barColor,
                   bool hasBackgroundColor, unsigned long backgroundColor, const UT_String& annotation, bool special,
                   bool excluded, bool locked)
    : TL_GenericVisualControl(parent), m_name(name), m_depth(depth), m_locked(locked),
      m_track(startFrame, numberOfFrames, barColor, hasBackgroundColor, backgroundColor), m_visibilityButton(this),
      m_collapseControl(this), m_annotation(annotation), m_special(special), m_excluded(excluded)
{
    m_visibilityButton.SetState(visible);
    m_collapseControl.SetState(
        !hasChildren ? TL_CollapseExpandControl::kNoChildren
                     : (collapsed ? TL_CollapseExpandControl::kCollapsed : TL_CollapseExpandControl::kExpanded));
    m_collapseControl.SetShowChildState(showChildren ? TL_CollapseExpandControl::kChildElementsShown
                                                     : TL_CollapseExpandControl::kChildElementsHidden);
    // In a constructor this runs TL_Layer's own SetSize, whatever the derived class, and through
    // it PlaceToggles. The width stays 0 until the row is laid out.
    SetSize(0, kLayerHeight);
}

int TL_Layer::GetRadioButtonExtent()
{
    const TL_RadioButton probe(nullptr);
    return probe.GetWidth() + 16;
}

void TL_Layer::SetBasicWindow(TL_BasicWindow* window)
{
    // The cached width was measured with the old window's text, so a different window discards it;
    // -1 means not measured. The comparison comes before the base call that takes over the new
    // window.
    if (window != GetBasicWindow())
        m_minimalWidth = -1;
    m_visibilityButton.SetBasicWindow(window);
    m_collapseControl.SetBasicWindow(window);
    TL_GenericVisualControl::SetBasicWindow(window);
}

void TL_Layer::SetSize(int width, int height)
{
    // The layers pane sizes every row at every layout: most of the time nothing changes.
    if (width == GetWidth() && height == GetHeight())
        return;
    TL_GenericVisualControl::SetSize(width, height);
    PlaceToggles();
}

// Centres both toggles vertically and shifts the collapse control right by kLayerIndent per level
// of depth. Draw uses these stored positions as they are, so a change of height or depth must come
// through here.
void TL_Layer::PlaceToggles()
{
    const int height = GetHeight();
    m_visibilityButton.SetPosition(TL_Layer_Look::kVisibilityButtonX, (height - m_visibilityButton.GetHeight()) / 2);
    m_collapseControl.SetPosition(m_visibilityButton.GetWidth() + m_depth * kLayerIndent - 3,
                                  (height - m_collapseControl.GetHeight()) / 2);
}

void TL_Layer::SetDepth(int depth)
{
    m_depth = depth;
    // Depth is part of the indent counted by GetMinimalWidth, so the cached width no longer holds.
    m_minimalWidth = -1;
    PlaceToggles();
}

// The has flags take precedence: without children the collapsed argument is ignored, and without
// child elements so is showChildElements.
void TL_Layer::SetHasChildsAndCollapsed(bool hasChildren, bool collapsed, bool hasChildElements, bool showChildElements)
{
    m_collapseControl.SetState(
        !hasChildren ? TL_CollapseExpandControl::kNoChildren
                     : (collapsed ? TL_CollapseExpandControl::kCollapsed : TL_CollapseExpandControl::kExpanded));
    m_collapseControl.SetShowChildState(!hasChildElements   ? TL_CollapseExpandControl::kNoChildElements
                                        : showChildElements ? TL_CollapseExpandControl::kChildElementsShown
                                                            : TL_CollapseExpandControl::kChildElementsHidden);
}

bool TL_Layer::HasChild() const
{
    return m_collapseControl.GetState() != TL_CollapseExpandControl::kNoChildren;
}

bool TL_Layer::IsCollapsed() const
{
    return m_collapseControl.GetState() == TL_CollapseExpandControl::kCollapsed;
}

// Either value replaces kNoChildren, after which HasChild answers true, so call this only for a
// row that has children.
void TL_Layer::SetCollapsed(bool collapsed)
{
    m_collapseControl.SetState(collapsed ? TL_CollapseExpandControl::kCollapsed : TL_CollapseExpandControl::kExpanded);
}

bool TL_Layer::IsShowChildElements() const
{
    // Only the hidden state answers false; a row with no child elements at all also answers true.
    return m_collapseControl.GetShowChildState() != TL_CollapseExpandControl::kChildElementsHidden;
}

void TL_Layer::SetShowChildElements(bool show)
{
    m_collapseControl.SetShowChildState(show ? TL_CollapseExpandControl::kChildElementsShown
                                             : TL_CollapseExpandControl::kChildElementsHidden);
}

void TL_Layer::SetCurrentMode(bool current)
{
    m_current = current;
    // The preference is read here and not while drawing, so a change to it shows on the button
    // only after the next call.
    m_visibilityButton.SetSelected(PR_Preferences::GetInstance()->m_selectionAlwaysVisible && current);
}

// Creates the picture on first use and returns the same bitmap afterwards. Without a window or its
// implementation the bitmap is returned unfilled, and the next call tries again.
const TL_Bitmap& TL_Layer::PredefinedImage(TL_Bitmap& bitmap, TL_BitmapImplementation::Predefined picture) const
{
    if (!bitmap.GetImplementation()) {
        if (TL_BasicWindow* window = GetBasicWindow()) {
            if (TL_BasicWindowImplementation* implementation = window->GetBasicImplementation())
                bitmap.SetImplementation(implementation->CreateBitmapImplementation(picture));
        }
    }
    return bitmap;
}

// ---- Header ----

const TL_Bitmap& TL_Layer::AnnotationImage() const
{
    // One bitmap shared by all layers, filled through the first layer that has a usable window.
    static TL_Bitmap s_image;
    return PredefinedImage(s_image, TL_BitmapImplementation::kCellAnnotation);
}

// Selection outranks the other states: a selected row ignores both m_childSelected and m_excluded.
// On an unselected row the two combine, the excluded look being a lighter shade of whichever fill
// was chosen.
unsigned long TL_Layer::HeaderFill(const TL_GraphicToolbox& toolbox) const
{
    if (m_selected)
        return m_current ? toolbox.GetSelectionColor() : TL_Layer_Look::kSelectedFill;
    const unsigned long fill = m_childSelected ? TL_Layer_Look::kChildSelectedFill : toolbox.GetFaceColor();
    return m_excluded ? TL_Layer_Look::Lighten(fill) : fill;
}

unsigned long TL_Layer::HeaderTextColour(const TL_GraphicToolbox& toolbox) const
{
    // Tested before selection, so a locked row keeps its text colour even when selected.
    if (m_locked)
        return TL_Layer_Look::kLockedText;
    return m_selected ? toolbox.GetSelectedTextColor() : toolbox.GetTextColor();
}

void TL_Layer::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height)
{
    const int left = originX + GetPositionX();
    const int top = originY + GetPositionY();
    const int w = GetWidth();
    const int h = GetHeight();
    const unsigned long fill = HeaderFill(*toolbox);
    toolbox->DrawBox(left, top, w, h, toolbox->GetHilightColor(), fill, toolbox->GetShadowColor(), true, true);
    m_collapseControl.Draw(toolbox, left, top, x, y, width, height);

    // The indent counts from depth 1, which adds nothing; depth 3 adds two steps of kLayerIndent.
    // GetMinimalWidth uses the same (m_depth - 1) rule, so change both together.
    const int indentedX = left + m_visibilityButton.GetWidth() + TL_Layer_Look::kVisibilityColumnExtra +
                          (m_depth - 1) * kLayerIndent + m_collapseControl.GetWidth();
    const TL_Bitmap& icon = GetLayerImage();
    toolbox->DrawBitmap(indentedX + 7, top + (h - icon.GetHeight()) / 2, icon);
    toolbox->DrawText(indentedX + icon.GetWidth() + 14, top + 2, h - 8, m_name, HeaderTextColour(*toolbox),
                      m_special ? static_cast<unsigned long>(TL_GraphicToolbox::kItalic) : 0UL);
    if (!m_annotation.empty()) {
        const TL_Bitmap& mark = AnnotationImage();
        toolbox->DrawBitmap(left + w - mark.GetWidth() - 10, top + (h - mark.GetHeight()) / 2, mark);
    }
    // Drawn after the icon, name and annotation so that it covers whatever part of them has
    // scrolled beneath the column.
    DrawVisibilityColumn(*toolbox, top, fill);
    if (m_lineMode == kLineTop)
        toolbox->DrawLine(left, top, left + w, top, toolbox->GetSelectionColor(), 0);
    else if (m_lineMode == kLineBottom)
        toolbox->DrawLine(left, top + h - 1, left + w, top + h - 1, toolbox->GetSelectionColor(), 0);
    // OnLeftButtonDown needs this to find where the visibility button was last painted.
    m_lastXOrigin = originX;
}

// The visibility column stays at the left of the pane however far the row is scrolled.
void TL_Layer::DrawVisibilityColumn(TL_GraphicToolbox& toolbox, int top, unsigned long fill)
{
    const int h = GetHeight();
    // The left edge of the row's visible part, not of the row itself; this is what pins the column
    // while the row scrolls.
    const int left = GetVisibleRectangle(UT_Rect(0, 0, GetWidth(), h)).Left();
    const int extent = m_visibilityButton.GetWidth() + TL_Layer_Look::kVisibilityColumnExtra;
    toolbox.DrawBox(left, top, extent, h, toolbox.GetHilightColor(), fill, toolbox.GetShadowColor(), true, true);
    // Paints over the last pixel column of the box, then the two lines put back the highlight at
    // the top and the shadow at the bottom, so the column runs into the rest of the row without a
    // vertical edge.
    toolbox.DrawSolidRectangle(left + extent - 1, top, 1, h, fill);
    toolbox.DrawLine(left + extent - 1, top, left + extent, top, toolbox.GetHilightColor(), 0);
    toolbox.DrawLine(left + extent - 2, top + h - 1, left + extent, top + h - 1, toolbox.GetShadowColor(), 0);
    m_visibilityButton.Draw(&toolbox, left, top, 0, 0, m_visibilityButton.GetWidth(), m_visibilityButton.GetHeight());
}

// Returns null when the press misses the button. As the button is painted at the pane's left edge,
// its horizontal range is shifted by the origin of the last Draw: with the button at 10, 16 pixels
// wide, and an origin of -30, x from 40 to 55 hits.
TL_VisualControl* TL_Layer::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    const int buttonX = m_visibilityButton.GetPositionX();
    const int buttonY = m_visibilityButton.GetPositionY();
    const bool inColumns = x >= buttonX - m_lastXOrigin && x < buttonX + m_visibilityButton.GetWidth() - m_lastXOrigin;
    if (!inColumns || y < buttonY || y >= buttonY + m_visibilityButton.GetHeight())
        return nullptr;
    return m_visibilityButton.OnLeftButtonDown(x - buttonX, y - buttonY, flags);
}

// Adds up the widths of the header's parts and caches the sum, since measuring text needs a
// toolbox. SetDepth and a change of window reset the cache; anything else that alters a part's
// width must do so too.
int TL_Layer::GetMinimalWidth() const
{
    if (m_minimalWidth >= 0)
        return m_minimalWidth;
    int nameWidth = 0;
    TL_BasicWindow* window = GetBasicWindow();
    if (window) {
        TL_GraphicToolbox toolbox(window);
        int nameHeight = 0;
        toolbox.ComputeTextDimensions(GetHeight() - 4, m_name, nameWidth, nameHeight,
                                      m_special ? static_cast<unsigned long>(TL_GraphicToolbox::kItalic) : 0UL);
    }
    // Room for the mark is counted whether or not the row has an annotation.
    const TL_Bitmap& mark = AnnotationImage();
    const int width = m_visibilityButton.GetWidth() + (m_depth - 1) * kLayerIndent + m_collapseControl.GetWidth() +
                      GetLayerImage().GetWidth() + nameWidth + mark.GetWidth() + 48;
    // Without a window the name counted as 0, so that sum is not kept and a later call measures
    // again.
    if (window)
        m_minimalWidth = width;
    return width;
}

// ---- Track ----

TL_Layer::Span TL_Layer::VisibleSpan(const TL_TimelineMapper& mapper, int startFrame, int frames, int firstVisibleCell,
                                     int visibleCellCount)
{
    // Clips a run of frames to the visible cells. With one frame per cell, 20 frames from 5 cover
    // cells 5 to 24; if 8 cells are visible from 10, the span is first 10, count 8, with neither
    // edge. A run starting at 12 loses the two cells before it and gets at most 6.
    const int s = mapper.GetMappedIndex(startFrame);
    const int e = mapper.GetMappedIndex(startFrame + frames - 1);
    Span span;
    span.first = std::max(s, firstVisibleCell);
    const int remaining = s > firstVisibleCell ? visibleCellCount - (s - firstVisibleCell) : visibleCellCount;
    // Zero or negative when the run is off screen: a run ending in cell 4 with cell 10 first
    // visible gives 4 - 10 + 1 = -5. Callers must test the count before using it as a width.
    span.count = std::min(e - span.first + 1, remaining);
    span.leftEdge = span.first == s;
    // True only if the span reaches the run's end and the next frame falls in a new cell; clipped
    // bars are thus drawn with an open end.
    span.rightEdge = span.first + span.count == mapper.GetMappedIndex(startFrame + frames);
    return span;
}

void TL_Layer::DrawTrack(TL_GraphicToolbox* toolbox, TL_VisualControl& tracksControl, int x, int y, int cellWidth,
                         bool selected, TL_CellsSelection cells, bool drawGhost, int firstVisibleCell,
                         int visibleCellCount, const TL_TimelineMapper& mapper)
{
    // The layers go from back to front: bar and selection fill, then symbols, which turn white to
    // show on the black fill, then the ghost over both.
    DrawBackgroundTrack(*toolbox, x, y, cellWidth, selected, cells, firstVisibleCell, visibleCellCount, mapper);
    if (m_track.GetNumberOfFrames() > 0)
        DrawTrackSymbols(*toolbox, tracksControl, x, y, cellWidth, selected, cells, firstVisibleCell, visibleCellCount,
                         mapper);
    if (drawGhost)
        DrawTrackGhost(*toolbox, x, y, cellWidth, mapper);
}

void TL_Layer::DrawBackgroundTrack(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, bool selected,
                                   const TL_CellsSelection& cells, int firstVisibleCell, int visibleCellCount,
                                   const TL_TimelineMapper& mapper) const
{
    // An empty track still goes on when selected, because a selected cell range can lie outside
    // the track's frames.
    if (m_track.GetNumberOfFrames() <= 0 && !selected)
        return;
    const Span span =
        VisibleSpan(mapper, m_track.GetStartFrame(), m_track.GetNumberOfFrames(), firstVisibleCell, visibleCellCount);
    const unsigned long bar = m_track.GetBarColor();
    if (span.count > 0)
        toolbox.DrawBox(x + span.first * cellWidth, y + 1, span.count * cellWidth, 16,
                        TL_GraphicToolbox::CreateLighterColor(bar), bar, TL_GraphicToolbox::CreateDarkerColor(bar),
                        span.leftEdge, span.rightEdge);
    if (!selected)
        return;
    // A cell range replaces the selection bars, and it is drawn before the count test below so
    // that it appears even when the bar itself is off screen.
    if (cells.IsCell()) {
        DrawTrackSelectedCells(toolbox, x, y, cellWidth, cells, mapper);
        return;
    }
    if (span.count <= 0)
        return;
    const int from = x + span.first * cellWidth;
    const int to = x + (span.first + span.count) * cellWidth;
    // Each selection bar is three lines thick and stays within the 16-pixel box: rows y + 1 to y +
    // 3 at the top and y + 14 to y + 16 at the bottom.
    for (int line = 0; line < 3; ++line) {
        if (ShouldDrawTopSelectionBar())
            toolbox.DrawLine(from, y + 1 + line, to, y + 1 + line, TL_Layer_Look::kBlack, 0);
        if (ShouldDrawBottomSelectionBar())
            toolbox.DrawLine(from, y + 14 + line, to, y + 14 + line, TL_Layer_Look::kBlack, 0);
    }
}

// Fills cells p up to but not including q, one pixel short at both ends: cells 3 to 5 at width 10
// start at x + 31 and are 18 wide. An empty or reversed range draws nothing, which
// DrawTrackSelectedCells relies on.
void TL_Layer::FillCells(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, int p, int q, unsigned long colour)
{
    if (q > p)
        toolbox.DrawSolidRectangle(x + p * cellWidth + 1, y + 2, (q - p) * cellWidth - 2, 14, colour);
}

void TL_Layer::DrawCellSeparators(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, int first, int last)
{
    // Draws a line on the last pixel column of each cell except the last one, so a single selected
    // cell has no separator.
    for (int cell = first; cell < last; ++cell) {
        const int lineX = x + (cell + 1) * cellWidth - 1;
        toolbox.DrawLine(lineX, y + 2, lineX, y + 15, TL_Layer_Look::kWhite, 0);
    }
}

// The part of the range before the track and after it is grey, the part on it black.
void TL_Layer::DrawTrackSelectedCells(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth,
                                      const TL_CellsSelection& cells, const TL_TimelineMapper& mapper) const
{
    const int t = mapper.GetMappedIndex(cells.GetStartCell());
    const int h = mapper.GetMappedIndex(cells.GetStartCell() + cells.GetNumberOfCells() - 1);
    const int u = h + 1;
    const int a = mapper.GetMappedIndex(m_track.GetStartFrame());
    const int b = mapper.GetMappedIndexCeil(m_track.GetStartFrame() + m_track.GetNumberOfFrames());
    // The min and max calls split the range at the track's ends. With one frame per cell, cells 3
    // to 12 selected and a track on 5 to 9 give grey 3 to 4, black 5 to 9 and grey 10 to 12. If
    // the range misses the track, the parts that do not apply come out reversed and are skipped.
    FillCells(toolbox, x, y, cellWidth, t, std::min(a, u), TL_Layer_Look::kOutsideTrack);
    FillCells(toolbox, x, y, cellWidth, std::max(a, t), std::min(u, b), TL_Layer_Look::kBlack);
    FillCells(toolbox, x, y, cellWidth, std::max(b, t), u, TL_Layer_Look::kOutsideTrack);
    DrawCellSeparators(toolbox, x, y, cellWidth, t, h);
}

void TL_Layer::DrawTrackSymbols(TL_GraphicToolbox& toolbox, TL_VisualControl& tracksControl, int x, int y,
                                int cellWidth, bool selected, const TL_CellsSelection& cells, int firstVisibleCell,
                                int visibleCellCount, const TL_TimelineMapper& mapper) const
{
    const Span span =
        VisibleSpan(mapper, m_track.GetStartFrame(), m_track.GetNumberOfFrames(), firstVisibleCell, visibleCellCount);
    const int s = mapper.GetMappedIndex(m_track.GetStartFrame());
    TL_BasicWindow* window = tracksControl.GetBasicWindow();
    // Here i counts cells from the track's first cell, as GetFrameSymbol expects, and s + i is the
    // cell on the timeline. A count of zero or less ends the loop at once.
    for (int i = span.first - s; i < span.first - s + span.count; ++i) {
        TL_FrameSymbol* symbol = m_track.GetFrameSymbol(i);
        if (!symbol)
            continue;
        // The selection is held in frames, so the cell is mapped back to a frame, not below 0,
        // before the test. With no cell range, a selected row gives every symbol the selected
        // look.
        const bool look =
            selected && (!cells.IsCell() || cells.IsCellIncluded(std::max(mapper.GetReverseMappedIndex(s + i), 0)));
        // The same symbol object may serve many cells, so all of its state is set again for each
        // one; anything left out would carry over from the cell drawn before.
        symbol->SetBasicWindow(window);
        symbol->SetParent(&tracksControl);
        symbol->SetPosition((s + i) * cellWidth, 0);
        symbol->SetSize(cellWidth, kLayerHeight);
        symbol->SetSelectMode(look);
        symbol->Draw(&toolbox, x, y, 0, 0, cellWidth, kLayerHeight);
    }
}

void TL_Layer::DrawTrackGhost(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth,
                              const TL_TimelineMapper& mapper) const
{
    if (m_ghostLength == 0)
        return;
    // The last frame is mapped on its own, rather than the length, so the ghost covers whole cells
    // from its first frame's cell to its last frame's cell.
    const int first = mapper.GetMappedIndex(m_ghostStart);
    const int last = mapper.GetMappedIndex(m_ghostStart + m_ghostLength - 1);
    toolbox.DrawSolidRectangle(x + first * cellWidth, y + 2, (last - first + 1) * cellWidth, 14, m_ghostColor);
}

void TL_Layer::DrawMiniBar(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, int firstVisibleCell,
                           int visibleCellCount, const TL_TimelineMapper& mapper, int startFrame, int frameCount) const
{
    // Children that cover no frames reach this as a count below 1.
    if (frameCount < 1)
        return;
    const Span span = VisibleSpan(mapper, startFrame, frameCount, firstVisibleCell, visibleCellCount);
    if (span.count <= 0)
        return;
    const unsigned long bar = m_track.GetBarColor();
    toolbox.DrawBox(x + span.first * cellWidth, y + 6, span.count * cellWidth, 6,
                    TL_GraphicToolbox::CreateLighterColor(bar), bar, TL_GraphicToolbox::CreateDarkerColor(bar),
                    span.leftEdge, span.rightEdge);
}

void TL_Layer::DrawChildrenMiniBar(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, int firstVisibleCell,
                                   int visibleCellCount, const TL_TimelineMapper& mapper,
                                   const TL_LayerList* list) const
{
    if (!list)
        return;
    const int index = list->GetIndexForLayer(*this);
    const int start = list->GetChildsStartFrame(index);
    // The end frame is inclusive, hence the + 1: children from 4 to 9 make 6 frames.
    DrawMiniBar(toolbox, x, y, cellWidth, firstVisibleCell, visibleCellCount, mapper, start,
                list->GetChildsEndFrame(index) - start + 1);
}

// ---- Ghosts ----

void TL_Layer::StartGhost(int start, int length, unsigned long colour)
{
    m_ghostStart = start;
    m_ghostLength = length;
    m_ghostColor = colour;
}

void TL_Layer::ClearGhost()
{
    // The start has to be reset as well, because GetMaximumFrame adds both values: a start of 50
    // left behind with length 0 would still answer 49 for a shorter track.
    m_ghostStart = 0;
    m_ghostLength = 0;
}

void TL_Layer::DragBar(int grabOffset, int frame, const TL_CellsSelection& cells, PL_Keyboard::Flags)
{
    // Subtracting the grab offset keeps the bar under the pointer at the point where it was
    // seized: grabbed 3 frames in and dragged to frame 12, the ghost starts at 9. A cell selection
    // drags only as many frames as it holds.
    StartGhost(frame - grabOffset, cells.IsCell() ? cells.GetNumberOfCells() : m_track.GetNumberOfFrames(),
               kGhostColour);
}

void TL_Layer::DropBar(int, int, const TL_CellsSelection&, PL_Keyboard::Flags)
{
    ClearGhost();
}

void TL_Layer::DragOverwrite(int frame, int length)
{
    StartGhost(frame, length, kGhostColour);
}

void TL_Layer::DragStretchBarFromStart(int offset, PL_Keyboard::Flags)
{
    // The offset counts from the track's last frame, which stays fixed. For a track of 10 frames
    // from 5, offset -9 gives start 5 and length 10, and offset -4 gives start 10 and length 5.
    StartGhost(m_track.GetStartFrame() + m_track.GetNumberOfFrames() - 1 + offset, 1 - offset, kGhostColour);
}

void TL_Layer::DragStretchBarFromEnd(int offset, PL_Keyboard::Flags)
{
    // Here the offset counts from the first frame, which stays fixed: 0 leaves one frame and 9
    // gives ten.
    StartGhost(m_track.GetStartFrame(), offset + 1, kGhostColour);
}

void TL_Layer::DropStretchBarFromStart(int, PL_Keyboard::Flags)
{
    ClearGhost();
}

void TL_Layer::DropStretchBarFromEnd(int, PL_Keyboard::Flags)
{
    ClearGhost();
}

void TL_Layer::DragHandle(int offset, PL_Keyboard::Flags)
{
    // The same range as a stretch from the end, told apart by its ghost colour.
    StartGhost(m_track.GetStartFrame(), offset + 1, kHandleGhostColour);
}

void TL_Layer::DropHandle(int, PL_Keyboard::Flags)
{
    ClearGhost();
}

bool TL_Layer::GetToolTip(int, UT_String&) const
{
    // False means no tip; the string is left untouched.
    return false;
}

// Returns the last frame, inclusive: 10 frames from 5 end at 14. With a ghost of 10 frames from 9
// the answer is 18, so a drag past the end of the track is counted.
int TL_Layer::GetMaximumFrame(bool withGhost) const
{
    const int end = m_track.GetStartFrame() + m_track.GetNumberOfFrames();
    if (!withGhost)
        return end - 1;
    return std::max(end, m_ghostStart + m_ghostLength) - 1;
}
