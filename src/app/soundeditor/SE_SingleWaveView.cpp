/*
 * Shows the selected clip as a scrollable waveform under a time ruler, and lets the mouse edit its
 * window, stop frame and envelope or scrub its sound. The inner wave view lays everything out as
 * seconds times pixels per second; the outer view adds the ruler and the playback pointer. A press
 * picks one drag operation, each pulse feeds it the mouse, and while it lives the selection
 * getters read from it instead of the model, so layout and drawing follow the edit. Scrubbing
 * takes the same path of press, pulse and release, with a player. OnCreateInit must run before the
 * outer view's display methods.
 */
#include "app/soundeditor/SE_SingleWaveView.h"

#include "app/soundeditor/SE_Ruler.h"
#include "app/soundeditor/SE_SoundBufferDragOperation.h"
#include "app/soundeditor/SE_SoundEditorPlayers.h"
#include "app/soundeditor/SE_SoundLevelDlgData.h"
#include "graphics/platform/PL_DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace SE_SingleWaveViewDetail {

// Both reaches are compared with a strict less-than: 7 pixels away still hits a handle or an edge
// and 8 misses, while the playback pointer can be caught from up to 11.
constexpr int kReach = 8;
constexpr int kPointerReach = 12;
constexpr std::uint32_t kRepeatGrey = 0x969696;
constexpr std::uint32_t kEnvelopeBlue = 0xFF0000;

} // namespace SE_SingleWaveViewDetail

SE_WaveViewWithSel::SE_WaveViewWithSel() : SE_View(0, UT_Size(), UT_Point(), nullptr, UT_Size()) {}

SE_WaveViewWithSel::~SE_WaveViewWithSel() = default;

bool SE_WaveViewWithSel::HasClip() const
{
    // With 3 buffers, selections 0 to 2 pass, -1 and 3 do not. The selection getters below use the
    // model unchecked, so callers test this first.
    return m_model && m_model->GetSelection() >= 0 &&
           static_cast<unsigned long>(m_model->GetSelection()) < m_model->GetNbOfBuffer();
}

float SE_WaveViewWithSel::GetSelectionStartTime() const
{
    return m_drag ? m_drag->GetCurrentStartTime() : m_model->GetStartTime(m_model->GetSelection());
}

float SE_WaveViewWithSel::GetSelectionStopTime() const
{
    return m_drag ? m_drag->GetCurrentStopTime() : m_model->GetStopTime(m_model->GetSelection());
}

long SE_WaveViewWithSel::GetSelectionStopFrame() const
{
    return m_drag ? m_drag->GetCurrentStopFrame() : m_model->GetStopFrame(m_model->GetSelection());
}

bool SE_WaveViewWithSel::GetSelectionEnvelope(MMX_EnvelopeDesc& out) const
{
    return m_drag ? m_drag->GetCurrentEnvelope(out) : m_model->GetEnvelope(m_model->GetSelection(), out);
}

void SE_WaveViewWithSel::UpdateDisplaySize(int height)
{
    if (!HasClip())
        return;
    int const super = GetSuperView() ? GetSuperView()->GetViewSize().width : 0;
    float const pps = m_model->GetPixelPerSecond();
    // The parent's width is the minimum: at 100 pixels per second, 4 seconds give 450 pixels, but
    // 800 in an 800-pixel parent.
    ResizeViewTo(std::max(super, static_cast<int>(pps * (GetNbOfSecondWidth() + 0.5f))), height);
}

float SE_WaveViewWithSel::GetNbOfSecondWidth() const
{
    MMX_SoundData::SoundFormat format;
    if (!HasClip())
        return 0;
    long const clip = m_model->GetSelection();
    m_model->GetSoundFormat(clip, format);
    float const window = GetSelectionStopTime() - GetSelectionStartTime();
    float const loops = static_cast<float>(std::max(1ul, m_model->GetLooping(clip)));
    // The loops replace one pass of the window, and the sum is rounded up to a tenth. A 2.25 s
    // sound with a 0.75 s window looped 3 times takes 2.25 + 2.25 - 0.75 = 3.75, so 3.8 s. A loop
    // count of 0 counts as 1.
    return std::ceil((window * loops + format.duration - window) * 10) / 10;
}

void SE_WaveViewWithSel::CalcSelRect(UT_Rect& window, UT_Rect& loops, float pps) const
{
    window = loops = UT_Rect();
    if (!HasClip())
        return;
    float const t0 = GetSelectionStartTime();
    float const t1 = GetSelectionStopTime();
    float const n = static_cast<float>(std::max(1ul, m_model->GetLooping(m_model->GetSelection())));
    int const bottom = GetViewSize().height - 7;
    // The first rectangle covers one pass, the second all of them. At 100 pixels per second, a
    // window from 1 to 2 s looped 3 times gives 100 to 201 and 100 to 401.
    window = UT_Rect(static_cast<int>(t0 * pps), 8, static_cast<int>(t1 * pps + 1), bottom);
    loops = UT_Rect(window.Left(), 8, static_cast<int>((t0 + (t1 - t0) * n) * pps + 1), bottom);
}

int SE_WaveViewWithSel::StopFrameMarker(UT_Rect const& loops, float pps) const
{
    long const clip = m_model->GetSelection();
    long const frames = GetSelectionStopFrame() - m_model->GetStartFrame(clip);
    // Counted in frames from the start, not taken from the stop time, so the marker need not meet
    // the window's right edge: 50 frames at 25 per second and 100 pixels per second put it 200
    // pixels right of loops.Left().
    return loops.Left() + static_cast<int>(static_cast<float>(frames) / m_model->GetFrameRate() * pps);
}

bool SE_WaveViewWithSel::DoPointHitDetection(int x, int y, UT_Point const& p)
{
    return std::abs(x - p.x) < SE_SingleWaveViewDetail::kReach && std::abs(y - p.y) < SE_SingleWaveViewDetail::kReach;
}

bool SE_WaveViewWithSel::DoLineHitDetection(int x, int y, UT_Point const& a, UT_Point const& b)
{
    // The strict test also keeps zero-width segments out of the division below; EnvelopeLine makes
    // one when its first point lies on the left edge. From (0, 10) to (100, 60), x = 50 gives
    // lineY 35, so y from 28 to 42 hits.
    if (!(a.x < x && x < b.x))
        return false;
    int const lineY = static_cast<int>(a.y + static_cast<double>(x - a.x) * (b.y - a.y) / (b.x - a.x));
    return DoPointHitDetection(x, y, UT_Point(x, lineY));
}

std::vector<SE_WaveViewWithSel::Handle> SE_WaveViewWithSel::Handles(UT_Rect const& loops, float pps) const
{
    // Two bands of height d with a gap between them. For loops from 8 to 98, cy is 53 and d is 41:
    // left levels 0 to 1 run from y 49 up to 8, right levels from 98 up to 57.
    int const cy = (loops.Top() + loops.Bottom()) / 2;
    int const d = (loops.Bottom() - loops.Top() - 8) / 2;
    MMX_EnvelopeDesc envelope;
    std::vector<Handle> handles;
    // Without an envelope each band gets one handle at full level on the left edge; index -1 says
    // that no stored point is behind it.
    if (!GetSelectionEnvelope(envelope))
        return {{UT_Point(loops.Left(), cy - 4 - d), -1, true},
                {UT_Point(loops.Left(), loops.Bottom() - d), -1, false}};
    for (std::size_t i = 0; i < envelope.m_points.size(); ++i) {
        auto const& point = envelope.m_points[i];
        int const x = static_cast<int>(loops.Left() + point.m_time * pps);
        handles.push_back({UT_Point(x, static_cast<int>(cy - 4 - point.m_left * d)), static_cast<int>(i), true});
        handles.push_back(
            {UT_Point(x, static_cast<int>(loops.Bottom() - point.m_right * d)), static_cast<int>(i), false});
    }
    return handles;
}

std::vector<UT_Point> SE_WaveViewWithSel::EnvelopeLine(UT_Rect const& loops, float pps, bool left) const
{
    std::vector<UT_Point> line;
    for (Handle const& handle : Handles(loops, pps))
        if (handle.left == left)
            line.push_back(handle.at);
    // The first level is held back to the left edge and the last one on to the right edge: points
    // at 150 and 250 in loops from 100 to 401 give 100, 150, 250, 401.
    line.insert(line.begin(), UT_Point(loops.Left(), line.front().y));
    if (line.back().x < loops.Right())
        line.push_back(UT_Point(loops.Right(), line.back().y));
    return line;
}

void SE_WaveViewWithSel::OnDraw(PL_DeviceContext& ctx)
{
    if (!HasClip())
        return;
    float const pps = m_model->GetPixelPerSecond();
    UT_Rect window, loops;
    CalcSelRect(window, loops, pps);
    ctx.ChangeBrush(m_model->GetQuenDalaSoundColor());
    ctx.ChangePen(m_model->GetQuenDalaSoundColor(), 1);
    ctx.FillRect(window);
    DrawWave(ctx, pps);
    DrawEnvelope(ctx, loops, pps);
    ctx.ChangeFont(PL_DeviceContext::Font());
    // Labels count frames from 1, so stored frame 0 shows as 1.
    DrawFrameTab(ctx, 0x00FF00, m_model->GetStartFrame(m_model->GetSelection()) + 1, loops.Left(), true);
    DrawFrameTab(ctx, 0x00FFFF, GetSelectionStopFrame() + 1, StopFrameMarker(loops, pps), false);
}

void SE_WaveViewWithSel::DrawWave(PL_DeviceContext& ctx, float pps)
{
    UT_Rect clip;
    if (!GetPaintClipRect(ctx, clip))
        return;
    long const selected = m_model->GetSelection();
    float const left = static_cast<float>(std::max(0, clip.Left()));
    float const right = static_cast<float>(std::min(clip.Right() + 1, GetViewSize().width));
    auto piece = [&](float x0, float x1, float from, float to, std::uint32_t colour) {
        if (!(x0 < right && x1 > left))
            return;
        float start = x0;
        // When the repaint area cuts a piece on the left, the hidden sound is skipped as well, or
        // the wave would shift: at 100 pixels per second, 200 hidden pixels advance the start by 2
        // s.
        if (left > x0) {
            from += (left - x0) / pps;
            start = left;
        }
        int const width = static_cast<int>(std::min(x1, right) - start);
        if (width > 0)
            m_model->DrawWave(selected, ctx, pps, UT_Point(static_cast<int>(start), 0),
                              UT_Size(width, GetViewSize().height), from, to, colour, true);
    };
    MMX_SoundData::SoundFormat format;
    m_model->GetSoundFormat(selected, format);
    float const t0 = GetSelectionStartTime();
    float const t1 = GetSelectionStopTime();
    unsigned long const n = m_model->GetLooping(selected);
    if (n <= 1)
        return piece(0, format.duration * pps, 0, format.duration, 0);
    float const window = (t1 - t0) * pps;
    // The sound up to the window's end, the repeats in grey, then the rest moved right by the
    // added passes. A window of 1 to 2 s in a 3 s sound, looped 3 times at 100 pixels per second,
    // gives 0 to 200, grey 200 to 300 and 300 to 400, then 400 to 500.
    piece(0, t1 * pps, 0, t1, 0);
    for (unsigned long i = 1; i < n; ++i) {
        float const x = t1 * pps + (i - 1) * window;
        piece(x, x + window, t0, t1, SE_SingleWaveViewDetail::kRepeatGrey);
    }
    if (t1 < format.duration) {
        float const x = t1 * pps + (n - 1) * window;
        piece(x, x + (format.duration - t1) * pps, t1, format.duration + (n - 1) * (t1 - t0), 0);
    }
}

void SE_WaveViewWithSel::DrawEnvelope(PL_DeviceContext& ctx, UT_Rect const& loops, float pps)
{
    ctx.ChangePen(SE_SingleWaveViewDetail::kEnvelopeBlue, 1);
    MMX_EnvelopeDesc envelope;
    bool const hasPoints = GetSelectionEnvelope(envelope);
    for (bool const left : {true, false}) {
        // Without points only the lower band shows its full-level line.
        if (!hasPoints && left)
            continue;
        std::vector<UT_Point> const line = EnvelopeLine(loops, pps, left);
        ctx.MoveTo(line.front());
        for (UT_Point const& p : line)
            ctx.LineTo(p);
    }
    for (Handle const& handle : Handles(loops, pps)) {
        UT_Rect const box(handle.at.x - 4, handle.at.y - 4, handle.at.x + 4, handle.at.y + 4);
        ctx.ChangeBrush(0xFFFFFF);
        ctx.FillRect(box);
        ctx.FrameRect(box);
    }
}

void SE_WaveViewWithSel::DrawFrameTab(PL_DeviceContext& ctx, std::uint32_t colour, long label, int edge,
                                      bool rightOfEdge)
{
    UT_String const text(QString::number(label));
    int fontHeight = 0, descent = 0;
    ctx.GetFontInfo(fontHeight, descent);
    int const textWidth = ctx.GetTextSize(text);
    int const height = GetViewSize().height;
    ctx.ChangeBrush(colour);
    ctx.ChangePen(colour, 1);
    int tabLeft = 0;
    if (rightOfEdge) {
        ctx.FillRect(UT_Rect(edge, 8, edge + 2, height));
        ctx.FillRect(UT_Rect(edge + 1, 8, edge + textWidth + 5, fontHeight + 12));
        tabLeft = edge + 1;
    } else {
        ctx.FillRect(UT_Rect(edge - 2, 8, edge, height));
        ctx.FillRect(UT_Rect(edge - textWidth - 4, 8, edge, fontHeight + 12));
        tabLeft = edge - textWidth - 4;
    }
    ctx.ChangePen(0, 1);
    ctx.DrawText(text, UT_Point(tabLeft + 2, fontHeight + 10 - descent), 0);
}

void SE_WaveViewWithSel::OnMouseDown(int x, int y)
{
    if (!HasClip() || m_drag)
        return;
    long const clip = m_model->GetSelection();
    float const pps = m_model->GetPixelPerSecond();
    UT_Rect window, loops;
    CalcSelRect(window, loops, pps);
    UT_Point const press(x, y);
    // The first match wins: stop marker, handles, window edges, envelope lines, window interior.
    // The marker and the edges test x alone, so they can be caught at any height.
    if (std::abs(x - StopFrameMarker(loops, pps)) < SE_SingleWaveViewDetail::kReach)
        return StartDrag(new SE_SoundBufferDragStopFrame(m_model, clip));
    MMX_EnvelopeDesc envelope;
    bool const hasPoints = GetSelectionEnvelope(envelope);
    Handle const* hit = nullptr;
    // Kept in a local because hit points into it. With stored points the first handle in reach
    // wins; without them the later one does, so the lower default handle beats the upper.
    std::vector<Handle> const handles = Handles(loops, pps);
    for (Handle const& handle : handles)
        if (DoPointHitDetection(x, y, handle.at) && (!hit || !hasPoints))
            hit = &handle;
    if (hit)
        return StartDrag(new SE_SoundBufferDragEnvelopePoint(m_model, clip, press, hit->point, hit->left, loops));
    bool const nearRight = std::abs(x - window.Right()) < SE_SingleWaveViewDetail::kReach;
    bool const nearLeft = std::abs(x - window.Left()) < SE_SingleWaveViewDetail::kReach;
    using Drag = SE_SoundBufferDragStartStopTime;
    // Both edges of a narrow window can be in reach, as with edges at 100 and 106 and a press at
    // 103; the drag then gets a kind of its own.
    if (nearLeft)
        return StartDrag(new Drag(m_model, clip, press, nearRight ? Drag::eStartOrStopTime : Drag::eStartTime));
    if (nearRight)
        return StartDrag(new Drag(m_model, clip, press, Drag::eStopTime));
    for (bool const left : {true, false}) {
        std::vector<UT_Point> const line = EnvelopeLine(loops, pps, left);
        for (std::size_t i = 1; i < line.size(); ++i)
            if (DoLineHitDetection(x, y, line[i - 1], line[i]))
                return StartDrag(new SE_SoundBufferDragEnvelopePoint(m_model, clip, press, -1, left, loops));
    }
    if (window.Left() <= x && x <= window.Right() && window.Top() <= y && y <= window.Bottom())
        StartDrag(new Drag(m_model, clip, press, Drag::eWindow));
}

void SE_WaveViewWithSel::StartDrag(SE_SoundBufferDragOperation* drag)
{
    m_drag.reset(drag);
    StartPulse();
}

void SE_WaveViewWithSel::OnPulse()
{
    UT_Point mouse;
    if (!m_drag)
        return StopPulse();
    if (!GetCursorPosition(mouse))
        return;
    CWnd2ViewPoint(mouse);
    m_drag->MouseDragged(mouse);
    UpdateDisplaySize(GetViewSize().height);
    Refresh();
    if (SE_View* super = GetSuperView()) {
        // Converts to the parent's view coordinates: 500 in this view, placed at 0 in an image
        // scrolled by 300, becomes 200. This runs on each pulse, so the mouse need not move for
        // the parent to be asked to scroll.
        UT_Point const inSuper(mouse.x + GetViewPosition().x - super->GetImagePosition().x,
                               mouse.y + GetViewPosition().y - super->GetImagePosition().y);
        if (super->AutoScrollImage(inSuper))
            Refresh();
    }
}

void SE_WaveViewWithSel::OnMouseUp(int, int)
{
    StopPulse();
    // Moved out first, so m_drag is null during MouseUp and the getters read the model again, as
    // the size update below needs.
    if (std::unique_ptr<SE_SoundBufferDragOperation> drag = std::move(m_drag))
        drag->MouseUp();
    UpdateDisplaySize(GetViewSize().height);
    Refresh();
}

bool SE_WaveViewWithSel::OnAdjustCursor(int x, int y)
{
    if (!HasClip() || m_drag)
        return false;
    float const pps = m_model->GetPixelPerSecond();
    UT_Rect window, loops;
    CalcSelRect(window, loops, pps);
    for (Handle const& handle : Handles(loops, pps))
        if (DoPointHitDetection(x, y, handle.at))
            return false;
    auto near = [x](int edge) { return std::abs(x - edge) < SE_SingleWaveViewDetail::kReach; };
    if (!near(window.Left()) && !near(window.Right()) && !near(StopFrameMarker(loops, pps)))
        return false;
    ChangeCursor(RM_CursorManager::SizeHor);
    return true;
}

SE_SingleWaveView::SE_SingleWaveView(int height)
    : SE_View(s_viewId, UT_Size(0, height), UT_Point(), nullptr, UT_Size(0, height)), m_waveHeight(height)
{
}

SE_SingleWaveView::~SE_SingleWaveView()
{
    StopPulse();
    StopScrubbing();
}

void SE_SingleWaveView::OnCreateInit()
{
    m_ruler = new SE_Ruler(nullptr);
    m_ruler->SetSuperView(this);
    m_ruler->CreateInit();
    m_wave = new SE_WaveViewWithSel();
    m_wave->SetSuperView(this);
    m_wave->CreateInit();
    m_wave->MoveViewBy(0, SE_Ruler::s_height + 1);
    m_wave->SetDisplayData(nullptr);
    // Turns the full height into the wave's share, 106 of 128 for instance, so this must happen
    // just once and before the size update.
    m_waveHeight -= SE_Ruler::s_height;
    m_wave->UpdateDisplaySize(m_waveHeight);
    SetScrollUnit(UT_Point(20, 0));
}

void SE_SingleWaveView::SetDisplayData(SE_SoundLevelDlgData* model)
{
    m_playbackTime = -1;
    m_model = model;
    m_wave->SetDisplayData(model);
    m_wave->UpdateDisplaySize(m_waveHeight);
    ScrollImageTo(0, 0);
}

void SE_SingleWaveView::UpdateDisplay()
{
    if (m_model) {
        float const pps = m_model->GetPixelPerSecond();
        // The ruler's unit is a millisecond: at 100 pixels per second it is 0.1 pixel wide and
        // worth 0.001, so values read from the ruler are seconds.
        m_ruler->SetRulerData(0, static_cast<float>(m_model->GetLastStopFrame() + 100), pps / 1000, 0.001f, 3);
        ResizeImageTo(static_cast<int>((m_wave->GetNbOfSecondWidth() + 0.5f) * pps), GetImageSize().height);
    }
    m_wave->UpdateDisplaySize(m_waveHeight);
}

void SE_SingleWaveView::ResizeImageBy(int dw, int dh)
{
    SE_View::ResizeImageBy(dw, dh);
    if (m_ruler)
        m_ruler->ResizeViewBy(dw, 0);
}

int SE_SingleWaveView::PointerX(float seconds) const
{
    return static_cast<int>(seconds * (m_model ? m_model->GetPixelPerSecond() : 0));
}

UT_Rect SE_SingleWaveView::PointerColumn(float seconds) const
{
    // Has to cover the span that Draw gives the pointer, or a moved pointer would leave traces.
    return m_pointerDisplay.Column(PointerX(seconds), GetImagePosition().y + 1,
                                   GetImagePosition().y + GetViewSize().height - 1);
}

void SE_SingleWaveView::SetPlaybackPointer(float t, PointerScrollType type)
{
    if (t == -1 || !m_model || !m_wave->HasClip()) {
        m_playbackTime = -1;
        return Refresh();
    }
    float const t0 = m_wave->GetSelectionStartTime();
    float const t1 = m_wave->GetSelectionStopTime();
    float const n = static_cast<float>(std::max(1ul, m_model->GetLooping(m_model->GetSelection())));
    // A window from 1 to 2 s looped 3 times allows 1 to 4 s, so 6 becomes 4.
    t = std::clamp(t, t0, t0 + (t1 - t0) * n);
    int const x = PointerX(t);
    // Comes before m_playbackTime changes, because it needs the old position too. After a scroll
    // the whole view is repainted; otherwise just the old and new pointer columns are.
    bool const scrolled = ScrollPointerIntoView(x, PointerX(m_playbackTime), type);
    if (t != m_playbackTime) {
        float const old = m_playbackTime;
        m_playbackTime = t;
        if (!scrolled) {
            if (old >= 0)
                RefreshImageRect(PointerColumn(old));
            RefreshImageRect(PointerColumn(t));
        }
    }
    if (scrolled)
        Refresh();
}

void SE_SingleWaveView::Draw(PL_DeviceContext& ctx)
{
    // The base draws first, so that the pointer lies over the ruler and the wave.
    SE_View::Draw(ctx);
    if (m_playbackTime < 0 || !m_model || !IsVisible())
        return;
    FocusDraw(ctx);
    int const top = GetImagePosition().y;
    m_pointerDisplay.DrawPointer(ctx, top + 1, top + GetViewSize().height - 1, PointerX(m_playbackTime));
}

void SE_SingleWaveView::MouseDown(int x, int y)
{
    if (!m_model || !m_wave->HasClip())
        return;
    int const X = x + GetImagePosition().x;
    int const Y = y + GetImagePosition().y;
    if (FindEnabledView(X, Y) != m_ruler)
        return SE_View::MouseDown(x, y);
    if (std::abs(X - PointerX(m_playbackTime)) < SE_SingleWaveViewDetail::kPointerReach) {
        m_scrubbing = true;
        // The player counts from the window's start: a pointer at 2.5 s in a window that starts at
        // 1 s begins at 1.5.
        StartScrubbing(m_playbackTime - m_wave->GetSelectionStartTime());
        StartPulse();
    } else
        SetPlaybackPointer(m_ruler->CalcValue(X), eNearEdge);
    // Ruler presses bypass the base MouseDown, so the view registers itself here; otherwise the
    // release would not reach OnMouseUp and scrubbing would go on.
    sLastViewClicked = this;
}

void SE_SingleWaveView::OnMouseUp(int, int)
{
    m_scrubbing = false;
    StopPulse();
    StopScrubbing();
}

void SE_SingleWaveView::OnPulse()
{
    UT_Point mouse;
    if (!m_scrubbing) {
        StopPulse();
        return StopScrubbing();
    }
    if (!GetCursorPosition(mouse))
        return;
    CWnd2ViewPoint(mouse);
    DoScrub(m_ruler->CalcValue(mouse.x));
}

void SE_SingleWaveView::StartScrubbing(float position)
{
    // Leaving without a player, here or after an exception, stops just the sound: m_scrubbing is
    // already set, so the pointer still follows the mouse.
    if (!m_model || !m_model->ScrubbingEnabled())
        return;
    try {
        m_player = SE_CreateClipPlayer(*m_model, m_model->GetSelection());
        m_player->StartScrubbing(position, 2);
    } catch (...) {
        m_player.reset();
    }
}

void SE_SingleWaveView::DoScrub(float seconds)
{
    if (m_player)
        m_player->DoScrubbing(seconds - m_wave->GetSelectionStartTime());
    SetPlaybackPointer(seconds, eNearEdge);
}

void SE_SingleWaveView::StopScrubbing()
{
    // Release, pulse and destructor can all end up here, so a second call has to do nothing.
    if (!m_player)
        return;
    m_player->StopScrubbing();
    m_player.reset();
}
