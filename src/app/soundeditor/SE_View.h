#pragma once

#include "foundation/units/UT_Point.h"
#include "foundation/units/UT_Rect.h"
#include "foundation/units/UT_Size.h"
#include "uikit/resources/RM_CursorManager.h"

#include <QString>

#include <memory>
#include <vector>

class PL_DeviceContext;

// Which sides of its super-view a view follows when the super-view is resized or scrolled.
struct BoolRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One node of the sound editor's retained view tree: a frame inside its super-view, a scrollable image, bindings to
// the super-view's sides and three tri-state switches (visible, active, enabled) that follow the super-view. A view
// owns its sub-views. Frame coordinates have (0, 0) at the frame's top-left; image coordinates add the image
// position. The tree knows nothing about sound; the hosting widget is the root.
class SE_View
{
public:
    // The tri-states: latent is "switched on here, waiting for the super-view".
    enum State : int
    {
        eOff = 0,
        eOn = 1,
        eLatent = 2,
    };

    SE_View();
    // The position is given in the super-view's frame coordinates.
    SE_View(int id, UT_Size const& viewSize, UT_Point const& position, SE_View* superView, UT_Size const& imageSize);
    // Copies the geometry and the states (on turned into latent), but neither the super-view nor the sub-views.
    SE_View(SE_View const& other);
    SE_View& operator=(SE_View const&) = delete;
    virtual ~SE_View();

    // The view whose OnMouseDown took the last press, and 1 for a single press or 2 for a double click.
    static SE_View* sLastViewClicked;
    static int sClickCount;

    void Init(int id, UT_Size const& viewSize, UT_Point const& position, SE_View* superView, UT_Size const& imageSize);
    virtual void CreateInit();

    int GetViewId() const { return m_id; }
    void SetViewId(int id) { m_id = id; }
    SE_View* GetSuperView() const { return m_superView; }
    void SetSuperView(SE_View* superView);
    std::vector<SE_View*> const& GetSubViews() const { return m_subViews; }
    void DeleteAllSubViews();
    SE_View* FindView(int id);
    SE_View const* FindView(int id) const;

    // Geometry.
    UT_Size GetViewSize() const { return m_viewSize; }
    UT_Point GetViewPosition() const { return m_position; }
    UT_Size GetImageSize() const { return m_imageSize; }
    UT_Point GetImagePosition() const { return m_imagePosition; }
    UT_Point GetScrollUnit() const { return m_scrollUnit; }
    BoolRect GetBinding() const { return m_binding; }
    void SetBinding(BoolRect const& binding) { m_binding = binding; }
    void SetScrollUnit(UT_Point const& unit);
    void ResizeViewTo(int width, int height);
    void MoveViewTo(int x, int y);
    void ResizeImageTo(int width, int height);
    void ScrollImageTo(int x, int y);
    bool ScrollPinnedImageTo(int x, int y);
    // The point in the super-view's image coordinates.
    bool PointInView(int x, int y) const;
    // Scrolls by one unit towards a point outside the frame (frame coordinates); true when it scrolled.
    bool AutoScrollImage(UT_Point const& point);
    static int CalcPinnedScrollDelta(int delta, int position, int frame, int image);

    // States.
    bool IsVisible() const { return m_visible == eOn; }
    bool IsActive() const { return m_active == eOn && IsVisible(); }
    bool IsEnabled() const { return m_enabled == eOn && IsVisible(); }
    int VisibleState() const { return m_visible; }
    int ActiveState() const { return m_active; }
    int EnabledState() const { return m_enabled; }

    // Drawing helpers.
    void FocusDraw(PL_DeviceContext& ctx);
    void CalcOrigin(UT_Point& point);
    SE_View* FindEnabledView(int x, int y) const;
    // The part of the context's drawing area the current paint may change, in the context's coordinates; false when
    // nothing may be drawn.
    static bool GetPaintClipRect(PL_DeviceContext const& ctx, UT_Rect& rect);
    void StartPulse() { StartPulse(this); }
    void StopPulse() { StopPulse(this); }
    // Brings a playback pointer at x into view: kind 0 keeps it where oldX was on screen, 1 scrolls it in at the near
    // edge, 2 at the left edge. True when a scroll was asked for, whether or not the image could move.
    bool ScrollPointerIntoView(int x, int oldX, int kind);
    // Redraws a rectangle given in this view's image coordinates at the next paint.
    void RefreshImageRect(UT_Rect const& rect);

    virtual void MoveViewBy(int dx, int dy);
    virtual void ResizeViewBy(int dw, int dh);
    virtual void SetActive(bool on);
    virtual void SetEnable(bool on);
    virtual void SetVisible(bool on);
    virtual void ChangeCursor(RM_CursorManager::Cursor cursor);
    virtual bool GetGraphicContext(PL_DeviceContext& ctx);
    virtual void ReleaseGraphicContext(PL_DeviceContext& ctx);
    // The mouse in the hosting widget's coordinates; false when unknown.
    virtual bool GetCursorPosition(UT_Point& point);
    virtual void UpdateStateSuperSize(int dw, int dh);
    virtual void UpdateStateSuperScroll(int dx, int dy);
    // Frame coordinates of the view it is called on.
    virtual void MouseDown(int x, int y);
    // Widget coordinates.
    virtual void MouseUp(int x, int y);
    virtual bool AdjustCursor(int x, int y);
    virtual void FindToolTip(int x, int y, QString& text, UT_Rect& rect);
    virtual void Refresh();
    // A rectangle in the hosting widget's coordinates.
    virtual void RefreshRect(UT_Rect const& rect);
    virtual void Draw(PL_DeviceContext& ctx);
    virtual void CWnd2ViewPoint(UT_Point& point);
    virtual void View2CWndPoint(UT_Point& point);
    virtual void Global2CWndPoint(UT_Point& point);
    virtual void CWnd2GlobalPoint(UT_Point& point);
    virtual void ResizeImageBy(int dw, int dh);
    virtual void ScrollImageBy(int dx, int dy);
    virtual bool ScrollPinnedImageBy(int dx, int dy);
    virtual void NotifySubChange(SE_View* sub);
    virtual void AddSubView(SE_View* sub);
    virtual void RemoveSubView(SE_View* sub);
    virtual void OrientSubView(SE_View* sub);
    virtual void SuperSetVisible(bool on);
    virtual void SuperSetActivate(bool on);
    virtual void SuperSetEnable(bool on);
    virtual void StopPulse(SE_View* view);
    virtual void StartPulse(SE_View* view);
    virtual void ReconcileFrameAndImage();

protected:
    // The host widget runs the pulse of the views it holds.
    friend class SE_ScrollerQt;

    void OrientAllSubViews();
    // The raw states, for the host widget, which switches its own root without a super-view.
    int m_visible = eLatent;
    int m_active = eLatent;
    int m_enabled = eLatent;

    virtual void OnCreateInit() {}
    virtual void OnActive() {}
    virtual void OnDeactivate() {}
    virtual void OnEnabled() {}
    virtual void OnDisable() {}
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnDraw(PL_DeviceContext&) {}
    virtual void OnMouseDown(int, int) {}
    virtual void OnMouseUp(int, int) {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    virtual void OnMouseWithin() {}
    virtual bool OnAdjustCursor(int, int) { return false; }
    virtual void OnFindToolTip(int, int, QString&, UT_Rect&) {}
    virtual void OnPulse() {}

private:
    int m_id = -2;
    UT_Size m_viewSize;
    UT_Point m_position;
    BoolRect m_binding;
    SE_View* m_superView = nullptr;
    UT_Size m_imageSize;
    UT_Point m_imagePosition;
    UT_Point m_scrollUnit{1, 1};
    std::vector<SE_View*> m_subViews;
};
