/*
 * Shows the sound level as a ruler with one box per clip, and turns mouse work on them into
 * pointer moves, scrubbing and clip drags. A press on a box selects its clip and starts a drag
 * operation in the level view; OnPulse then polls the mouse and StopDrag finishes the operation.
 * While a drag runs, the boxes take their frames from it instead of the model. The ruler and the
 * pointer count frames from one, while the model counts from zero, so many conversions add or take
 * one.
 */
#include "app/soundeditor/SE_SoundLevelView.h"

#include "app/soundeditor/SE_Ruler.h"
#include "app/soundeditor/SE_SoundEditorPlayers.h"
#include "app/soundeditor/SE_SoundLevelDlgData.h"
#include "app/soundeditor/SE_SoundLevelDragOperations.h"
#include "app/soundeditor/SE_SoundLevelEditorDlg.h"
#include "graphics/platform/PL_DeviceContext.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace SE_SoundLevelViewDetail {

constexpr int kPointerReach = 12;
constexpr int kRulerGap = 23;
// In pixels from a box's left side and inclusive, so columns 0 to 7 belong to the start edge.
constexpr int kEdgeZone = 7;

} // namespace SE_SoundLevelViewDetail

// The deferrer is a plain QObject that serves as the context for delayed rebuilds.
SE_SoundLevelView::SE_SoundLevelView(SE_SoundLevelDlgData* model, int height)
    : SE_View(s_viewId, UT_Size(0, height), UT_Point(), nullptr, UT_Size(0, height)), m_model(model),
      m_clipHeight(height), m_deferrer(std::make_unique<QObject>())
{
}

SE_SoundLevelView::~SE_SoundLevelView()
{
    StopPulse();
    StopScrubbing();
    // A drag cut short by the editor closing writes nothing.
    m_drag.reset();
    m_model = nullptr;
}

// The ruler must exist before SizeImage, which resizes it. This must run only once, because
// m_clipHeight loses the ruler's height here, just before the boxes are built with it.
void SE_SoundLevelView::OnCreateInit()
{
    m_ruler = new SE_Ruler(m_model);
    m_ruler->SetSuperView(this);
    m_ruler->CreateInit();
    if (m_model)
        m_model->AttachObserver(this);
    SizeImage();
    if (m_model)
        m_model->SetRange(static_cast<float>(m_model->GetFirstStartFrame() + 1),
                          static_cast<float>(m_model->GetLastStopFrame() + 1));
    m_ruler->EnableRange(true);
    m_clipHeight -= SE_Ruler::s_height;
    ReInitDisplayNow();
}

// Leaves 100 spare frames after the last clip as room to drag into. At 4 pixels a frame with the
// last stop at 200, the image is 1200 pixels wide.
void SE_SoundLevelView::SizeImage()
{
    if (!m_model)
        return;
    float const p = m_model->GetPixelPerFrame();
    long const last = m_model->GetLastStopFrame();
    int const width = static_cast<int>(p * (last + 100));
    ResizeImageTo(width, GetImageSize().height);
    // A scroll step is one frame but at least 20 pixels, so a small zoom doesn't make scrolling
    // crawl.
    SetScrollUnit(UT_Point(std::max(static_cast<int>(p), 20), 0));
    m_ruler->ResizeViewTo(width, m_ruler->GetViewSize().height);
    m_ruler->SetRulerData(0, static_cast<float>(last + 100), p, 1, 0);
}

// The image keeps its width during a drag, while the boxes still move to the frames the drag gives
// them.
void SE_SoundLevelView::UpdateDisplay()
{
    if (!m_drag)
        SizeImage();
    for (SE_View* sub : std::vector<SE_View*>(GetSubViews()))
        if (auto* box = dynamic_cast<SE_WaveViewForSoundLevel*>(sub))
            box->UpdateDisplay();
}

// Puts the rebuild off to the event loop and merges repeated requests into one. A box can thus ask
// for it from its own mouse handling without being deleted under its running code.
void SE_SoundLevelView::ReInitDisplay()
{
    if (m_reinitPending)
        return;
    m_reinitPending = true;
    // The deferrer is the timer's context: it dies with the view, and Qt then drops the pending
    // call that holds this pointer.
    QTimer::singleShot(0, m_deferrer.get(), [this] { ReInitDisplayNow(); });
}

void SE_SoundLevelView::ReInitDisplayNow()
{
    // Cleared first, so a request made during the rebuild queues another one.
    m_reinitPending = false;
    // Walks a copy of the list, so deleting subviews can't upset the loop. The ruler is kept
    // because it holds the range and scale.
    for (SE_View* sub : std::vector<SE_View*>(GetSubViews()))
        if (sub != m_ruler)
            delete sub;
    unsigned long const count = m_model ? m_model->GetNbOfBuffer() : 0;
    for (unsigned long i = 0; i < count; ++i) {
        auto* box = new SE_WaveViewForSoundLevel(m_clipHeight);
        box->CreateInit();
        box->SetSuperView(this);
        box->MoveViewBy(0, SE_SoundLevelViewDetail::kRulerGap);
        box->SetDisplayData(static_cast<long>(i));
    }
    Refresh();
}

// Only widens the range. With clips from frame 0 to 48, a range of 5 to 30 becomes 1 to 49, while
// 1 to 60 stays as it is.
void SE_SoundLevelView::ExtendPlaybackRange()
{
    if (!m_model)
        return;
    float start = 0, stop = 0;
    m_model->GetRange(start, stop);
    float const newStart = std::min(start, static_cast<float>(m_model->GetFirstStartFrame() + 1));
    float const newStop = std::max(stop, static_cast<float>(m_model->GetLastStopFrame() + 1));
    if (newStart == start && newStop == stop)
        return;
    m_model->SetRange(newStart, newStop);
    m_ruler->EnableRange(true);
}

// The pointer stands in the middle of its frame: frame 10 at 4 pixels a frame gives x = 42.
int SE_SoundLevelView::PointerX(int frame) const
{
    return static_cast<int>((frame + 0.5) * GetPixelPerFrame());
}

UT_Rect SE_SoundLevelView::PointerColumn(int frame) const
{
    return m_pointerDisplay.Column(PointerX(frame), GetImagePosition().y + 1,
                                   GetImagePosition().y + GetViewSize().height - 1);
}

// Frames are one-based here and anything lower becomes 1. The controller hears only of a real
// change, but scrolling is tried even when the frame stays the same.
void SE_SoundLevelView::SetPlaybackPointer(int frame, PointerScrollType type)
{
    frame = std::max(frame, 1);
    int const x = PointerX(frame);
    // Needs the old pointer position, so it runs before m_pointer is replaced.
    bool const scrolled = ScrollPointerIntoView(x, PointerX(m_pointer), type);
    if (frame != m_pointer) {
        int const old = m_pointer;
        m_pointer = frame;
        if (!scrolled) {
            // Only the pointer's old and new columns change.
            if (old >= 0)
                RefreshImageRect(PointerColumn(old));
            RefreshImageRect(PointerColumn(frame));
        }
        if (m_controller)
            m_controller->SetFramePointer();
    }
    if (scrolled)
        Refresh();
}

// The base class draws first, so the pointer lies on top of the ruler and the boxes.
void SE_SoundLevelView::Draw(PL_DeviceContext& ctx)
{
    SE_View::Draw(ctx);
    if (m_pointer < 0 || !IsVisible())
        return;
    // Without a model there is no scale to place the pointer by, so it is put back to -1, which
    // means no pointer.
    if (!m_model) {
        m_pointer = -1;
        return;
    }
    FocusDraw(ctx);
    int const top = GetImagePosition().y;
    m_pointerDisplay.DrawPointer(ctx, top + 1, top + GetViewSize().height - 1, PointerX(m_pointer));
}

// Only presses on the ruler are handled here; others go to SE_View. The pointer is tested before
// the range ends, so it wins when they lie close together.
void SE_SoundLevelView::MouseDown(int x, int y)
{
    int const X = x + GetImagePosition().x;
    int const Y = y + GetImagePosition().y;
    if (!m_model || FindEnabledView(X, Y) != m_ruler)
        return SE_View::MouseDown(x, y);
    float start = 0, stop = 0;
    m_model->GetRange(start, stop);
    auto near = [&](float value) {
        return std::abs(X - m_ruler->GetValuePosition(value)) < SE_SoundLevelViewDetail::kPointerReach;
    };
    // The half matches PointerX, which draws the pointer in mid-frame.
    if (near(m_pointer + 0.5f)) {
        m_scrubbing = true;
        StartScrubbing();
        StartPulse();
        // The player counts frames from zero, the pointer from one.
        DoScrub(m_pointer - 1);
        sLastViewClicked = this;
    } else if (near(start) || near(stop))
        SE_View::MouseDown(x, y);
    else {
        // A press away from the pointer and both range ends just moves the pointer there, without
        // starting a scrub.
        SetPlaybackPointer(static_cast<int>(m_ruler->CalcValue(X)), eNearEdge);
        sLastViewClicked = this;
    }
}

void SE_SoundLevelView::OnMouseUp(int, int)
{
    m_scrubbing = false;
    StopPulse();
    StopScrubbing();
}

// Polls the cursor, so scrubbing and dragging go on while the mouse rests or leaves the view. When
// neither is under way, the pulse stops itself.
void SE_SoundLevelView::OnPulse()
{
    UT_Point mouse;
    if (!GetCursorPosition(mouse))
        return;
    CWnd2ViewPoint(mouse);
    if (m_scrubbing) {
        int const frame = static_cast<int>(m_ruler->CalcValue(mouse.x));
        // A frame is played only when the mouse reaches a new one, so a resting mouse doesn't
        // repeat the sound.
        if (frame != m_pointer) {
            DoScrub(frame - 1);
            SetPlaybackPointer(frame, eNearEdge);
        }
    } else if (m_drag) {
        float const p = GetPixelPerFrame();
        // Taking off the grab offset keeps the clip from jumping to the mouse, and the half frame
        // rounds to the nearest frame. At 4 pixels a frame, a press at x = 43 gives frame 9 and
        // offset 7. Unmoved, 43 - 7 + 2 = 38 still gives 9; at x = 46 the sum is 41, which gives
        // 10.
        int const at = static_cast<int>(mouse.x - m_grabOffset + p * 0.5f);
        m_drag->MouseDragged(static_cast<long>(m_ruler->CalcValue(at)));
        UpdateDisplay();
        Refresh();
        // Autoscroll works in view coordinates, so the scroll position is taken off again.
        UT_Point const inFrame(mouse.x - GetImagePosition().x, mouse.y - GetImagePosition().y);
        if (AutoScrollImage(inFrame))
            Refresh();
    } else {
        StopPulse();
        StopScrubbing();
    }
}

// With scrubbing switched off m_player stays null, and DoScrub then does nothing while the pointer
// still moves.
void SE_SoundLevelView::StartScrubbing()
{
    if (!m_model || !m_model->ScrubbingEnabled())
        return;
    try {
        m_player = SE_CreateLevelPlayer(*m_model, 0);
        m_player->StartFrameMode();
    } catch (...) {
        // Without sound the pointer still follows the mouse.
        m_player.reset();
    }
}

void SE_SoundLevelView::DoScrub(int frame)
{
    if (m_player && m_model)
        m_player->DoFrameMode(frame, static_cast<float>(m_model->GetFrameRate()));
}

void SE_SoundLevelView::StopScrubbing()
{
    if (!m_player)
        return;
    // Frame mode is ended while the player still exists.
    m_player->StopFrameMode();
    m_player.reset();
}

// Expects x in image coordinates. The grab offset is the distance from the frame's zero-based
// position to the mouse, which OnPulse takes off again.
void SE_SoundLevelView::StartDrag(drag_type type, long clip, int x)
{
    float const p = GetPixelPerFrame();
    long const frame = static_cast<long>(m_ruler->CalcValue(x) - 1);
    m_grabOffset = static_cast<int>(x - frame * p);
    switch (type) {
    case eDragStartFrame:
        m_drag = std::make_unique<SE_SoundLevelDragStartFrame>(m_model, clip, frame);
        break;
    case eDragStopFrame:
        // The stop frame is one past the last frame of the clip. Pressing in frame 9 must
        // therefore report 10 while the mouse is still, and one frame less offset does that.
        m_grabOffset -= static_cast<int>(p);
        m_drag = std::make_unique<SE_SoundLevelDragStopFrame>(m_model, clip, frame);
        break;
    case eDragClip:
        m_drag = std::make_unique<SE_SoundLevelDragClip>(m_model, clip, frame);
        break;
    }
    StartPulse();
}

// Also reached by a release that ends no drag, such as after a double click; the operation is then
// null and only the redraw remains.
void SE_SoundLevelView::StopDrag()
{
    StopPulse();
    // Out of the member first: the model's notification re-lays the boxes out from the model.
    if (std::unique_ptr<SE_SoundLevelDragOperation> drag = std::move(m_drag))
        drag->MouseUp();
    UpdateDisplay();
    Refresh();
}

void SE_SoundLevelView::OnUpdateSoundData(SE_UpdateData const& data)
{
    // The match is exact, so the combined bits sent when a clip is erased do nothing here.
    if (data.m_bits == SE_UpdateData::eClipFrames)
        UpdateDisplay();
}

float SE_SoundLevelView::GetPixelPerFrame() const
{
    return m_model ? m_model->GetPixelPerFrame() : 1.0f;
}

long SE_SoundLevelView::GetFrameRate() const
{
    return m_model ? m_model->GetFrameRate() : 1;
}

// The model isn't tested here: the boxes call this only after ClipExists has found one.
unsigned long SE_SoundLevelView::GetLooping(long clip) const
{
    return m_model->GetLooping(clip);
}

void SE_SoundLevelView::GetStartAndStopTime(long clip, float& start, float& stop) const
{
    start = m_model->GetStartTime(clip);
    stop = m_model->GetStopTime(clip);
}

bool SE_SoundLevelView::BufferIsSelected(long clip) const
{
    return m_model && m_model->GetSelection() == clip;
}

std::uint32_t SE_SoundLevelView::GetQuenDalaSoundColor() const
{
    return m_model->GetQuenDalaSoundColor();
}

void SE_SoundLevelView::SetSelection(long clip)
{
    m_model->SetSelection(static_cast<int>(clip));
}

// Lets the boxes show the place a drag proposes without the caller knowing whether one is running.
void SE_SoundLevelView::GetStartAndStopFrame(long clip, long& start, long& stop) const
{
    if (m_drag)
        return m_drag->GetStartAndStopFrame(clip, start, stop);
    start = m_model->GetStartFrame(clip);
    stop = m_model->GetStopFrame(clip);
}

void SE_SoundLevelView::DrawWave(long clip, PL_DeviceContext& ctx, float pixelsPerSecond, UT_Point const& origin,
                                 UT_Size const& size, float from, float to) const
{
    m_model->DrawWave(clip, ctx, pixelsPerSecond, origin, size, from, to, 0, false);
}

SE_WaveViewForSoundLevel::SE_WaveViewForSoundLevel(int height)
    : SE_View(0, UT_Size(0, height), UT_Point(), nullptr, UT_Size()), m_height(height)
{
}

SE_SoundLevelView* SE_WaveViewForSoundLevel::Level() const
{
    return static_cast<SE_SoundLevelView*>(GetSuperView());
}

bool SE_WaveViewForSoundLevel::ClipExists() const
{
    // Between a change of the clip list and the rebuild, a box may name a clip that is gone.
    SE_SoundLevelView const* level = Level();
    return GetViewId() > 0 && level && level->GetModel() &&
           static_cast<unsigned long>(GetClip()) < level->GetModel()->GetNbOfBuffer();
}

// The view id is the clip index plus one, which leaves 0 for a box that has no clip yet.
void SE_WaveViewForSoundLevel::SetDisplayData(long clip)
{
    SetViewId(static_cast<int>(clip + 1));
    UpdateDisplay();
}

void SE_WaveViewForSoundLevel::UpdateDisplay()
{
    if (!ClipExists())
        return;
    long start = 0, stop = 0;
    Level()->GetStartAndStopFrame(GetClip(), start, stop);
    float const p = Level()->GetPixelPerFrame();
    // The extra frame matches the one-based ruler. A clip from 0 to 48 at 4 pixels a frame starts
    // at x = 4 and is 192 pixels wide.
    MoveViewTo(static_cast<int>(p * (start + 1)), GetViewPosition().y);
    ResizeViewTo(static_cast<int>(p * (stop - start)), m_height);
}

void SE_WaveViewForSoundLevel::OnDraw(PL_DeviceContext& ctx)
{
    if (!ClipExists())
        return;
    SE_SoundLevelView* level = Level();
    bool const selected = level->BufferIsSelected(GetClip());
    UT_Size const size = GetViewSize();
    // The selection fill goes down first, so the wave and the labels stay visible over it.
    if (selected) {
        ctx.ChangeBrush(level->GetQuenDalaSoundColor());
        ctx.ChangePen(level->GetQuenDalaSoundColor(), 1);
        ctx.FillRect(UT_Rect(0, 1, size.width, size.height - 1));
    }
    DrawWave(ctx);
    ctx.ChangeFont(PL_DeviceContext::Font());
    long start = 0, stop = 0;
    level->GetStartAndStopFrame(GetClip(), start, stop);
    DrawFrameLabel(ctx, selected, start + 1, true);
    DrawFrameLabel(ctx, selected, stop + 1, false);
}

// Draws only the part that needs painting, one pass per loop of the sound, and skips loops outside
// it.
void SE_WaveViewForSoundLevel::DrawWave(PL_DeviceContext& ctx)
{
    UT_Rect clip;
    if (!GetPaintClipRect(ctx, clip))
        return;
    SE_SoundLevelView* level = Level();
    float const left = static_cast<float>(std::max(0, clip.Left()));
    float const right = static_cast<float>(std::min(clip.Right() + 1, GetViewSize().width));
    // Pixels per second: 24 frames a second at 4 pixels a frame make 96.
    float const pps = static_cast<float>(level->GetFrameRate()) * level->GetPixelPerFrame();
    float t0 = 0, t1 = 0;
    level->GetStartAndStopTime(GetClip(), t0, t1);
    // A loop count of zero still draws the sound once.
    unsigned long const loops = std::max(1ul, level->GetLooping(GetClip()));
    float const loopWidth = (t1 - t0) * pps;
    for (unsigned long i = 0; i < loops; ++i) {
        float const x = i * loopWidth;
        if (!(x < right && x + loopWidth > left))
            continue;
        float start = x;
        float time = t0;
        // When the painted part begins inside a loop, the sound time moves on by the same
        // distance. At 96 pixels a second, a loop at x = 96 painted from 150 starts 54 / 96 =
        // 0.5625 seconds after t0.
        if (left > x) {
            start = left;
            time = t0 + (left - x) / pps;
        }
        int const width = static_cast<int>(right - start);
        if (width > 0)
            level->DrawWave(GetClip(), ctx, pps, UT_Point(static_cast<int>(start), 0),
                            UT_Size(width, GetViewSize().height - 1), time, t1);
    }
}

void SE_WaveViewForSoundLevel::DrawFrameLabel(PL_DeviceContext& ctx, bool selected, long frame, bool start)
{
    std::uint32_t const colour = !selected ? 0xC8C8C8 : (start ? 0x00FF00 : 0x00FFFF);
    UT_String const text(QString::number(frame));
    int fontHeight = 0, descent = 0;
    ctx.GetFontInfo(fontHeight, descent);
    int const tab = ctx.GetTextSize(text) + 4;
    int const tabHeight = fontHeight + 4;
    int const width = GetViewSize().width;
    int const height = GetViewSize().height;
    // Both tabs fit inside only if the box is at least two tabs wide. With a text 20 pixels wide a
    // tab takes 24, so a box under 48 pixels puts its tabs outside, the start to the left and the
    // stop to the right, where they can't cover each other.
    bool const inside = width >= 2 * tab;
    ctx.ChangeBrush(colour);
    ctx.ChangePen(colour, 1);
    int tabLeft = 0;
    if (start) {
        ctx.FillRect(UT_Rect(0, 0, 2, height));
        tabLeft = inside ? 1 : -tab;
    } else {
        ctx.FillRect(UT_Rect(width - 2, 0, width, height));
        tabLeft = inside ? width - tab : width;
    }
    ctx.FillRect(UT_Rect(tabLeft, 6, tabLeft + tab, tabHeight + 6));
    ctx.ChangePen(0, 1);
    ctx.DrawText(text, UT_Point(tabLeft + 2, tabHeight + 4 - descent), 0);
}

void SE_WaveViewForSoundLevel::OnMouseDown(int x, int)
{
    if (sClickCount != 1 || !ClipExists())
        return;
    SE_SoundLevelView* level = Level();
    // Selected before the drag starts, because MoveSounds refuses to move anything without a
    // selected clip.
    level->SetSelection(GetClip());
    int const width = GetViewSize().width;
    // The start edge is tested first and wins in a narrow box: at a width of 10, columns 0 to 7
    // drag the start, 8 and 9 the stop, and none the whole clip.
    SE_SoundLevelView::drag_type const type =
        x <= SE_SoundLevelViewDetail::kEdgeZone
            ? SE_SoundLevelView::eDragStartFrame
            : (x > width - 8 ? SE_SoundLevelView::eDragStopFrame : SE_SoundLevelView::eDragClip);
    // The box's own position is added because StartDrag works in the level view's coordinates.
    level->StartDrag(type, GetClip(), x + GetViewPosition().x);
}

void SE_WaveViewForSoundLevel::OnMouseUp(int, int)
{
    if (SE_SoundLevelView* level = Level())
        level->StopDrag();
}

bool SE_WaveViewForSoundLevel::OnAdjustCursor(int x, int)
{
    SE_SoundLevelView* level = Level();
    if (!ClipExists() || level->InDrag() || !level->BufferIsSelected(GetClip()))
        return false;
    // Uses the same limits as OnMouseDown, so the resize cursor shows just where a press would
    // take an edge. The two must change together.
    if (x > SE_SoundLevelViewDetail::kEdgeZone && x <= GetViewSize().width - 8)
        return false;
    ChangeCursor(RM_CursorManager::SizeHor);
    return true;
}
