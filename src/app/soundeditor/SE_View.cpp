/*
 * Keeps a tree of views in which each node holds its frame, scroll offset and three tri-state
 * switches, and passes changes up and down. Geometry and state changes run down to the sub-views,
 * while refreshes, pulses, cursor requests and change notices climb through the super-views until
 * an override at the root answers. Presses are routed down by hit test, and a press or paint is
 * shifted at each level by frame position and image position. A view can only reach the on state
 * under a super-view that is itself on, so attaching a view also settles its states.
 */
#include "app/soundeditor/SE_View.h"

#include "graphics/platform/PL_DeviceContext.h"

#include <QPainter>

#include <algorithm>

SE_View* SE_View::sLastViewClicked = nullptr;
int SE_View::sClickCount = 1;

SE_View::SE_View()
{
    // With no super-view the switches stay latent until SetSuperView attaches the view.
    Init(-2, UT_Size(), UT_Point(), nullptr, UT_Size());
}

SE_View::SE_View(int id, UT_Size const& viewSize, UT_Point const& position, SE_View* superView,
                 UT_Size const& imageSize)
{
    Init(id, viewSize, position, superView, imageSize);
}

SE_View::SE_View(SE_View const& other)
    : m_id(other.m_id), m_viewSize(other.m_viewSize), m_position(other.m_position), m_binding(other.m_binding),
      m_imageSize(other.m_imageSize), m_scrollUnit(other.m_scrollUnit)
{
    // The copy has no super-view, so on would be untrue for it. Latent lets a later attach switch
    // it on, and off stays off.
    auto latent = [](int state) { return state == eOn ? int(eLatent) : state; };
    m_visible = latent(other.m_visible);
    m_active = latent(other.m_active);
    m_enabled = latent(other.m_enabled);
    ScrollImageTo(other.m_imagePosition.x, other.m_imagePosition.y);
}

SE_View::~SE_View()
{
    // The pulse request travels through the super-view, so it has to go out before the link is
    // cut.
    StopPulse(this);
    DeleteAllSubViews();
    SetSuperView(nullptr);
    if (sLastViewClicked == this)
        sLastViewClicked = nullptr;
}

// Expects a view with no super-view and no sub-views: existing links are overwritten here, neither
// detached nor deleted.
void SE_View::Init(int id, UT_Size const& viewSize, UT_Point const& position, SE_View* superView,
                   UT_Size const& imageSize)
{
    m_id = id;
    m_viewSize = viewSize;
    m_visible = m_active = m_enabled = eLatent;
    m_subViews.clear();
    m_position = UT_Point();
    m_binding = BoolRect();
    m_superView = nullptr;
    // The latent states must be set before this, because attaching turns them on when the
    // super-view is on. When a constructor is running, the hooks called are SE_View's empty ones,
    // not those of a derived class.
    SetSuperView(superView);
    // The caller gives frame coordinates but m_position is kept in the super-view's image
    // coordinates. With the super-view scrolled to x 100, a position of 20 is stored as 120.
    UT_Point target = position;
    if (m_superView) {
        target.x += m_superView->m_imagePosition.x;
        target.y += m_superView->m_imagePosition.y;
    }
    MoveViewTo(target.x, target.y);
    m_imageSize = imageSize;
    m_scrollUnit = UT_Point(1, 1);
    m_imagePosition = UT_Point();
    // The offset does not change, but the super-view still gets its NotifySubChange, now with the
    // final image size in place.
    ScrollImageTo(0, 0);
}

void SE_View::CreateInit()
{
    // Sub-views go first, so OnCreateInit finds them initialised. This loop and the similar ones
    // walk a copy because a hook may add or remove sub-views. The copy holds plain pointers, so a
    // hook must not delete a sibling still waiting its turn.
    for (SE_View* sub : std::vector<SE_View*>(m_subViews))
        sub->CreateInit();
    if (m_superView)
        m_superView->OrientSubView(this);
    OnCreateInit();
}

void SE_View::SetSuperView(SE_View* superView)
{
    if (m_superView)
        m_superView->RemoveSubView(this);
    m_superView = superView;
    // Detaching with null leaves the three states as they were; they are matched again at the next
    // attach.
    if (m_superView) {
        m_superView->AddSubView(this);
        m_superView->OrientSubView(this);
    }
}

void SE_View::AddSubView(SE_View* sub)
{
    // The order of this array is the stacking order: Draw goes from front to back of it, so later
    // views paint on top, and FindEnabledView searches from the end.
    m_subViews.push_back(sub);
}

void SE_View::RemoveSubView(SE_View* sub)
{
    auto found = std::find(m_subViews.begin(), m_subViews.end(), sub);
    if (found != m_subViews.end())
        m_subViews.erase(found);
}

void SE_View::DeleteAllSubViews()
{
    // Each sub-view leaves the array itself when destroyed.
    while (!m_subViews.empty())
        delete m_subViews.back();
}

SE_View* SE_View::FindView(int id)
{
    return const_cast<SE_View*>(static_cast<SE_View const*>(this)->FindView(id));
}

// Searches depth first, the view itself before its sub-views, so with duplicate ids the first one
// in that order wins.
SE_View const* SE_View::FindView(int id) const
{
    if (m_id == id)
        return this;
    for (SE_View const* sub : m_subViews)
        if (SE_View const* found = sub->FindView(id))
            return found;
    return nullptr;
}

void SE_View::SetScrollUnit(UT_Point const& unit)
{
    // A unit of 0 would stop AutoScrollImage from moving, and a negative one would turn its
    // direction round.
    m_scrollUnit = UT_Point(std::max(1, unit.x), std::max(1, unit.y));
    if (m_superView)
        m_superView->NotifySubChange(this);
}

void SE_View::ResizeViewTo(int width, int height)
{
    // The absolute forms work out a difference and call the relative virtual, so overriding the
    // relative one catches both.
    ResizeViewBy(width - m_viewSize.width, height - m_viewSize.height);
}

void SE_View::MoveViewTo(int x, int y)
{
    MoveViewBy(x - m_position.x, y - m_position.y);
}

void SE_View::ResizeImageTo(int width, int height)
{
    ResizeImageBy(width - m_imageSize.width, height - m_imageSize.height);
}

void SE_View::ScrollImageTo(int x, int y)
{
    // Goes to the position even if it lies outside the image; ScrollPinnedImageTo is the form that
    // clamps.
    ScrollImageBy(x - m_imagePosition.x, y - m_imagePosition.y);
}

bool SE_View::ScrollPinnedImageTo(int x, int y)
{
    return ScrollPinnedImageBy(x - m_imagePosition.x, y - m_imagePosition.y);
}

bool SE_View::PointInView(int x, int y) const
{
    // The right and bottom edges are outside: a view at 10 with width 5 covers 10 to 14, so
    // adjoining views never share a point.
    return m_position.x <= x && x < m_position.x + m_viewSize.width && m_position.y <= y &&
           y < m_position.y + m_viewSize.height;
}

void SE_View::MoveViewBy(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    m_position.x += dx;
    m_position.y += dy;
    for (SE_View* sub : std::vector<SE_View*>(m_subViews))
        sub->MoveViewBy(dx, dy);
}

void SE_View::ResizeViewBy(int dw, int dh)
{
    m_viewSize.width += dw;
    m_viewSize.height += dh;
    for (SE_View* sub : std::vector<SE_View*>(m_subViews))
        sub->UpdateStateSuperSize(dw, dh);
    // Comes after the size change, since a larger frame may now reach past the end of the image.
    ReconcileFrameAndImage();
}

void SE_View::UpdateStateSuperSize(int dw, int dh)
{
    int moveX = 0, moveY = 0, growX = 0, growY = 0;
    // Bound to the right only, a view moves by dw; bound to both sides, it keeps its position and
    // grows by dw; without a right binding, its width and x stay as they are. The vertical axis
    // works the same way.
    if (m_binding.right)
        (m_binding.left ? growX : moveX) = dw;
    if (m_binding.bottom)
        (m_binding.top ? growY : moveY) = dh;
    if (moveX != 0 || moveY != 0)
        MoveViewBy(moveX, moveY);
    if (growX != 0 || growY != 0)
        ResizeViewBy(growX, growY);
}

void SE_View::UpdateStateSuperScroll(int dx, int dy)
{
    int const moveX = (m_binding.left || m_binding.right) ? -dx : 0;
    int const moveY = (m_binding.top || m_binding.bottom) ? -dy : 0;
    if (moveX != 0 || moveY != 0)
        MoveViewBy(moveX, moveY);
}

void SE_View::ResizeImageBy(int dw, int dh)
{
    m_imageSize.width += dw;
    m_imageSize.height += dh;
    ReconcileFrameAndImage();
    // The super-view may hear twice: once from a scroll made by ReconcileFrameAndImage and once
    // here for the new size.
    if (m_superView)
        m_superView->NotifySubChange(this);
}

void SE_View::ReconcileFrameAndImage()
{
    // Pulls the image back when the frame shows space past its end. Image 500, frame 300 and
    // position 300 give 200; an image smaller than the frame gives 0.
    auto pull = [](int image, int position, int frame) {
        return image < position + frame ? std::max(0, image - frame) : position;
    };
    int const x = pull(m_imageSize.width, m_imagePosition.x, m_viewSize.width);
    int const y = pull(m_imageSize.height, m_imagePosition.y, m_viewSize.height);
    if (x != m_imagePosition.x || y != m_imagePosition.y)
        ScrollImageTo(x, y);
}

void SE_View::ScrollImageBy(int dx, int dy)
{
    m_imagePosition.x += dx;
    m_imagePosition.y += dy;
    for (SE_View* sub : std::vector<SE_View*>(m_subViews))
        sub->UpdateStateSuperScroll(dx, dy);
    if (m_superView)
        m_superView->NotifySubChange(this);
}

// Trims a scroll step so that the position lands between 0 and the limit. With image 500 and frame
// 300 the limit is 200: from position 150 a step of 100 becomes 50, and a step of -200 becomes
// -150. An image smaller than the frame has limit 0.
int SE_View::CalcPinnedScrollDelta(int delta, int position, int frame, int image)
{
    if (delta + position < 0)
        return -position;
    int const limit = std::max(image, frame) - frame;
    return limit < delta + position ? limit - position : delta;
}

bool SE_View::ScrollPinnedImageBy(int dx, int dy)
{
    // An axis with no requested movement is left alone, even if its position is out of range.
    if (dx != 0)
        dx = CalcPinnedScrollDelta(dx, m_imagePosition.x, m_viewSize.width, m_imageSize.width);
    if (dy != 0)
        dy = CalcPinnedScrollDelta(dy, m_imagePosition.y, m_viewSize.height, m_imageSize.height);
    if (dx == 0 && dy == 0)
        return false;
    ScrollImageBy(dx, dy);
    return true;
}

bool SE_View::ScrollPointerIntoView(int x, int oldX, int kind)
{
    if (kind == 0) {
        if (x == oldX)
            return false;
        ScrollPinnedImageBy(x - oldX, 0);
        return true;
    }
    // With frame width 300 and image position 100, an x of 450 asks for position 150 under kind 1
    // and 450 under kind 2. An x of exactly 400 counts as in view. Both kinds also ask for y 0.
    if (x < m_imagePosition.x)
        ScrollPinnedImageTo(x, 0);
    else if (x > m_imagePosition.x + m_viewSize.width)
        ScrollPinnedImageTo(kind == 2 ? x : x - m_viewSize.width, 0);
    else
        return false;
    return true;
}

bool SE_View::AutoScrollImage(UT_Point const& point)
{
    // A point on the far edge itself does not scroll: with width 300, x 300 gives no step and 301
    // gives one unit.
    auto step = [](int value, int extent, int unit) { return value < 0 ? -unit : (value > extent ? unit : 0); };
    int const dx = step(point.x, m_viewSize.width, m_scrollUnit.x);
    int const dy = step(point.y, m_viewSize.height, m_scrollUnit.y);
    if (dx == 0 && dy == 0)
        return false;
    return ScrollPinnedImageBy(dx, dy);
}

// Tri-state switching, shared by visible, active and enabled; only visibility refreshes.
namespace SE_ViewStates {

template <typename OnFn, typename SubFn>
void SwitchOn(SE_View* superView, int superState, int& state, bool refresh, SE_View* view,
              std::vector<SE_View*> const& subs, OnFn onHook, SubFn subCall)
{
    // Only an off view changes here. Under a super-view that is on it becomes on and its hook
    // runs; otherwise it becomes latent and waits for SuperSwitch.
    if (state == SE_View::eOff) {
        if (superView && superState == SE_View::eOn) {
            state = SE_View::eOn;
            if (refresh)
                view->Refresh();
            onHook();
        } else
            state = SE_View::eLatent;
    }
    if (state == SE_View::eOn)
        for (SE_View* sub : std::vector<SE_View*>(subs))
            subCall(sub, true);
}

template <typename OffFn, typename SubFn>
void SwitchOff(int& state, bool refresh, SE_View* view, std::vector<SE_View*> const& subs, OffFn offHook, SubFn subCall)
{
    // Remembered because the state is overwritten before the hook is decided. A latent view goes
    // off without a hook, as its on hook has no counterpart to undo.
    bool const wasOn = state == SE_View::eOn;
    // Sub-views are switched off while this view is still on, the reverse of switching on, so a
    // sub-view's hooks run inside the on period of its super-view.
    if (wasOn)
        for (SE_View* sub : std::vector<SE_View*>(subs))
            subCall(sub, false);
    if (state != SE_View::eOff) {
        if (refresh)
            view->Refresh();
        state = SE_View::eOff;
        if (wasOn)
            offHook();
    }
}

// Moves a view between latent and on as its super-view changes. A view that is off stays off,
// which is how an explicit switch-off outlasts the super-view being hidden and shown again. No
// refresh is asked for here.
template <typename OnFn, typename OffFn, typename SubFn>
void SuperSwitch(bool on, int& state, std::vector<SE_View*> const& subs, OnFn onHook, OffFn offHook, SubFn subCall)
{
    if (on) {
        if (state == SE_View::eLatent) {
            state = SE_View::eOn;
            onHook();
        }
        if (state == SE_View::eOn)
            for (SE_View* sub : std::vector<SE_View*>(subs))
                subCall(sub, true);
    } else if (state == SE_View::eOn) {
        for (SE_View* sub : std::vector<SE_View*>(subs))
            subCall(sub, false);
        state = SE_View::eLatent;
        offHook();
    }
}

} // namespace SE_ViewStates

void SE_View::SetVisible(bool on)
{
    auto sub = [](SE_View* v, bool b) { v->SuperSetVisible(b); };
    // A missing super-view is passed as off, so a root gets no further than latent through this
    // call.
    if (on)
        SE_ViewStates::SwitchOn(
            m_superView, m_superView ? m_superView->m_visible : eOff, m_visible, true, this, m_subViews,
            [this] { OnShow(); }, sub);
    else
        SE_ViewStates::SwitchOff(
            m_visible, true, this, m_subViews, [this] { OnHide(); }, sub);
}

void SE_View::SetActive(bool on)
{
    auto sub = [](SE_View* v, bool b) { v->SuperSetActivate(b); };
    if (on)
        SE_ViewStates::SwitchOn(
            m_superView, m_superView ? m_superView->m_active : eOff, m_active, false, this, m_subViews,
            [this] { OnActive(); }, sub);
    else
        SE_ViewStates::SwitchOff(
            m_active, false, this, m_subViews, [this] { OnDeactivate(); }, sub);
}

void SE_View::SetEnable(bool on)
{
    auto sub = [](SE_View* v, bool b) { v->SuperSetEnable(b); };
    if (on)
        SE_ViewStates::SwitchOn(
            m_superView, m_superView ? m_superView->m_enabled : eOff, m_enabled, false, this, m_subViews,
            [this] { OnEnabled(); }, sub);
    else
        SE_ViewStates::SwitchOff(
            m_enabled, false, this, m_subViews, [this] { OnDisable(); }, sub);
}

void SE_View::SuperSetVisible(bool on)
{
    SE_ViewStates::SuperSwitch(
        on, m_visible, m_subViews, [this] { OnShow(); }, [this] { OnHide(); },
        [](SE_View* v, bool b) { v->SuperSetVisible(b); });
}

void SE_View::SuperSetActivate(bool on)
{
    SE_ViewStates::SuperSwitch(
        on, m_active, m_subViews, [this] { OnActive(); }, [this] { OnDeactivate(); },
        [](SE_View* v, bool b) { v->SuperSetActivate(b); });
}

void SE_View::SuperSetEnable(bool on)
{
    SE_ViewStates::SuperSwitch(
        on, m_enabled, m_subViews, [this] { OnEnabled(); }, [this] { OnDisable(); },
        [](SE_View* v, bool b) { v->SuperSetEnable(b); });
}

void SE_View::OrientSubView(SE_View* sub)
{
    // A latent super-view counts as off. Visibility comes last, so OnShow finds the other two
    // settled; IsEnabled and IsActive also need visibility and can still be false inside OnEnabled
    // and OnActive.
    sub->SuperSetEnable(m_enabled == eOn);
    sub->SuperSetActivate(m_active == eOn);
    sub->SuperSetVisible(m_visible == eOn);
}

void SE_View::OrientAllSubViews()
{
    for (SE_View* sub : std::vector<SE_View*>(m_subViews))
        OrientSubView(sub);
}

// Forwarded to the super-view; the host widget answers.
void SE_View::ChangeCursor(RM_CursorManager::Cursor cursor)
{
    if (m_superView)
        m_superView->ChangeCursor(cursor);
}

bool SE_View::GetGraphicContext(PL_DeviceContext& ctx)
{
    // Fails at a root that does not override it, so callers must check the result before drawing.
    return m_superView && m_superView->GetGraphicContext(ctx);
}

void SE_View::ReleaseGraphicContext(PL_DeviceContext& ctx)
{
    if (m_superView)
        m_superView->ReleaseGraphicContext(ctx);
}

bool SE_View::GetCursorPosition(UT_Point& point)
{
    return m_superView && m_superView->GetCursorPosition(point);
}

void SE_View::Refresh()
{
    if (m_superView)
        m_superView->Refresh();
}

void SE_View::RefreshRect(UT_Rect const& rect)
{
    if (m_superView)
        m_superView->RefreshRect(rect);
}

void SE_View::RefreshImageRect(UT_Rect const& rect)
{
    UT_Point topLeft = rect.topLeft;
    UT_Point bottomRight = rect.bottomRight;
    View2CWndPoint(topLeft);
    View2CWndPoint(bottomRight);
    RefreshRect(UT_Rect(topLeft, bottomRight));
}

void SE_View::Global2CWndPoint(UT_Point& point)
{
    if (m_superView)
        m_superView->Global2CWndPoint(point);
}

void SE_View::CWnd2GlobalPoint(UT_Point& point)
{
    if (m_superView)
        m_superView->CWnd2GlobalPoint(point);
}

void SE_View::StartPulse(SE_View* view)
{
    if (m_superView)
        m_superView->StartPulse(view);
}

void SE_View::StopPulse(SE_View* view)
{
    if (m_superView)
        m_superView->StopPulse(view);
}

void SE_View::NotifySubChange(SE_View*) {}

void SE_View::CWnd2ViewPoint(UT_Point& point)
{
    // Each level adds its scroll and takes off its position, up to the root. With a root at 0
    // scrolled to 100 and an unscrolled view at 120, widget x 50 becomes 30. View2CWndPoint is the
    // exact inverse, and the two must change together.
    point.x += m_imagePosition.x;
    point.y += m_imagePosition.y;
    if (m_superView)
        m_superView->CWnd2ViewPoint(point);
    point.x -= m_position.x;
    point.y -= m_position.y;
}

void SE_View::View2CWndPoint(UT_Point& point)
{
    point.x += m_position.x;
    point.y += m_position.y;
    if (m_superView)
        m_superView->View2CWndPoint(point);
    point.x -= m_imagePosition.x;
    point.y -= m_imagePosition.y;
}

void SE_View::CalcOrigin(UT_Point& point)
{
    point = UT_Point();
    CWnd2ViewPoint(point);
}

void SE_View::FocusDraw(PL_DeviceContext& ctx)
{
    UT_Point origin;
    CalcOrigin(origin);
    // CalcOrigin gives the widget's corner in image coordinates; negated, it is where image point
    // (0, 0) falls in the widget. In the example of CWnd2ViewPoint that is -20, so the origin is
    // set to 20.
    ctx.SetOrigin(UT_Point(-origin.x, -origin.y));
}

void SE_View::Draw(PL_DeviceContext& ctx)
{
    if (m_visible != eOn)
        return;
    try {
        FocusDraw(ctx);
        UT_Rect const frame(m_imagePosition.x, m_imagePosition.y, m_imagePosition.x + m_viewSize.width,
                            m_imagePosition.y + m_viewSize.height);
        // Only this view's own drawing is skipped when its frame is out of sight; the sub-views
        // are still visited and test themselves.
        if (ctx.RectIsVisible(frame))
            OnDraw(ctx);
        for (SE_View* sub : std::vector<SE_View*>(m_subViews)) {
            // Sets the origin for overrides of Draw that do not set it themselves. It is not
            // restored after the loop, so code drawing after this method needs its own FocusDraw.
            sub->FocusDraw(ctx);
            sub->Draw(ctx);
        }
    } catch (...) {
        // A view that cannot draw leaves the rest of the strip drawn.
    }
}

SE_View* SE_View::FindEnabledView(int x, int y) const
{
    // Runs from the topmost view down. A disabled or hidden view is passed over, so the press
    // reaches whatever lies beneath it.
    for (auto it = m_subViews.rbegin(); it != m_subViews.rend(); ++it)
        if ((*it)->PointInView(x, y) && (*it)->IsEnabled())
            return *it;
    return nullptr;
}

void SE_View::MouseDown(int x, int y)
{
    x += m_imagePosition.x;
    y += m_imagePosition.y;
    // The point is now in image coordinates, the same as the sub-view's position, and the
    // difference is the sub-view's frame coordinate. The innermost view that is hit gets the
    // press.
    if (SE_View* sub = FindEnabledView(x, y))
        return sub->MouseDown(x - sub->m_position.x, y - sub->m_position.y);
    sLastViewClicked = this;
    OnMouseDown(x, y);
}

bool SE_View::AdjustCursor(int x, int y)
{
    x += m_imagePosition.x;
    y += m_imagePosition.y;
    if (SE_View* sub = FindEnabledView(x, y))
        return sub->AdjustCursor(x - sub->m_position.x, y - sub->m_position.y);
    return OnAdjustCursor(x, y);
}

void SE_View::MouseUp(int x, int y)
{
    // A release is not routed by hit test: it goes to the view this is called on, so a drag can
    // end outside the frame, with coordinates beyond it.
    UT_Point point(x, y);
    CWnd2ViewPoint(point);
    OnMouseUp(point.x, point.y);
}

void SE_View::FindToolTip(int x, int y, QString& text, UT_Rect& rect)
{
    x += m_imagePosition.x;
    y += m_imagePosition.y;
    if (SE_View* sub = FindEnabledView(x, y)) {
        // The rectangle comes in as this view's frame and is narrowed to the sub-view's at each
        // level. With left 10, sub-view position 120 and scroll 100, the new left is 30.
        int const left = rect.Left() + sub->m_position.x - m_imagePosition.x;
        int const top = rect.Top() + sub->m_position.y - m_imagePosition.y;
        rect = UT_Rect(left, top, left + sub->m_viewSize.width, top + sub->m_viewSize.height);
        return sub->FindToolTip(x - sub->m_position.x, y - sub->m_position.y, text, rect);
    }
    OnFindToolTip(x, y, text, rect);
}

bool SE_View::GetPaintClipRect(PL_DeviceContext const& ctx, UT_Rect& rect)
{
    if (!ctx.GetClipRect(rect))
        return false;
    QPainter const* painter = ctx.GetPainter();
    if (!painter || !painter->hasClipping())
        return true;
    // The paint's clip is in device pixels; the context's rectangle is the viewport less the origin.
    QRect const clip = painter->clipBoundingRect().toAlignedRect();
    UT_Point const origin = ctx.GetOrigin();
    // Subtracting the origin brings the clip into the context's coordinates: a clip edge at 50
    // with origin 20 becomes 30.
    int const left = std::max(rect.Left(), clip.left() - origin.x);
    int const top = std::max(rect.Top(), clip.top() - origin.y);
    int const right = std::min(rect.Right(), clip.right() - origin.x);
    int const bottom = std::min(rect.Bottom(), clip.bottom() - origin.y);
    rect = UT_Rect(left, top, right, bottom);
    // Equal edges still count as drawable. The rectangle has been overwritten even when the result
    // is false, so it must not be used then.
    return left <= right && top <= bottom;
}
