/*
 * Holds three panes in step by listening to them and to the layer list. A pane's notification
 * mostly does not say what changed, so its handler compares the panes' values, takes the first
 * difference it finds and carries the sender's value to the others. That works only if the extra
 * tracks pane is kept up to date while hidden too, which is why the setters write to it regardless
 * and merely hold back its redraw. Scroll positions are set on the panes directly, while frames
 * and playback ranges go through the virtual setters.
 */
#include "app/timeline/TL_Timeline.h"

#include "app/timeline/TL_LayerList.h"
#include "app/timeline/toolkit/TL_SplitterWindowImplementation.h"

namespace TL_Timeline_Columns {
// Counted from 0 in the order the constructor creates the pane implementations, so the two have to
// change together.
constexpr int kExtraTracksColumn = 1;
} // namespace TL_Timeline_Columns

// Each pane gets its implementation before it is used further, then names the other two as
// drag-excluded windows. The extra column starts hidden, in agreement with m_extraViewShown being
// false.
TL_Timeline::TL_Timeline(TL_SplitterWindowImplementation* implementation)
    : TL_SplitterWindow(implementation), m_tracksView(true), m_extraTracksView(false)
{
    // The order of the implementations fixes the columns: layers, extra tracks, tracks.
    m_layersView.SetImplementation(implementation->CreateBasicWindowImplementation());
    m_extraTracksView.SetImplementation(implementation->CreateBasicWindowImplementation());
    m_tracksView.SetImplementation(implementation->CreateBasicWindowImplementation());
    m_layersView.AddDragExcludeWindow(&m_tracksView);
    m_layersView.AddDragExcludeWindow(&m_extraTracksView);
    m_tracksView.AddDragExcludeWindow(&m_layersView);
    m_tracksView.AddDragExcludeWindow(&m_extraTracksView);
    m_extraTracksView.AddDragExcludeWindow(&m_layersView);
    m_extraTracksView.AddDragExcludeWindow(&m_tracksView);
    m_layersView.AddListener(*this);
    m_extraTracksView.AddListener(*this);
    m_tracksView.AddListener(*this);
    ShowBasicWindow(TL_Timeline_Columns::kExtraTracksColumn, false);
}

// Null is accepted: the panes are then given null and the registration with the list is skipped.
// OnNotified also calls this with the list already held, to hand it to the panes again after it
// has changed.
void TL_Timeline::SetLayerList(TL_LayerList* list)
{
    m_layerList = list;
    if (list) {
        list->AddListener(*this);
        list->SetLayersView(&m_layersView);
        list->SetTracksView(&m_tracksView);
    }
    m_layersView.SetLayerList(list);
    m_tracksView.SetLayerList(list);
    m_extraTracksView.SetLayerList(list);
}

// Sizes are brought up to date before the panes are invalidated, so that they repaint with the new
// extents.
void TL_Timeline::Update()
{
    UpdateForContentSize();
    m_layersView.Invalidate();
    m_tracksView.Invalidate();
    if (m_extraViewShown)
        m_extraTracksView.Invalidate();
}

void TL_Timeline::UpdateForContentSize()
{
    m_layersView.OnSizeChanged();
    m_tracksView.OnSizeChanged();
    m_extraTracksView.OnSizeChanged();
}

// ---- Setters the binding replaces ----

void TL_Timeline::SetPlaybackStartFrame(int frame, bool redraw)
{
    // The pane in which the change began already holds the value and is skipped, so only the one
    // that lags is set. A hidden extra pane still takes the value, without a redraw; otherwise the
    // start frames would differ at the next notification and be taken for a new change.
    if (m_tracksView.GetStartFrameRange() != frame)
        m_tracksView.SetStartFrameRange(frame, redraw);
    if (m_extraTracksView.GetStartFrameRange() != frame)
        m_extraTracksView.SetStartFrameRange(frame, redraw && m_extraViewShown);
}

void TL_Timeline::SetPlaybackEndFrame(int frame, bool redraw)
{
    if (m_tracksView.GetEndFrameRange() != frame)
        m_tracksView.SetEndFrameRange(frame, redraw);
    if (m_extraTracksView.GetEndFrameRange() != frame)
        m_extraTracksView.SetEndFrameRange(frame, redraw && m_extraViewShown);
}

void TL_Timeline::SetPlaybackFreeRange(bool free, bool redraw)
{
    if (m_tracksView.IsPlaybackRangeFree() != free)
        m_tracksView.SetPlaybackRangeFree(free, redraw);
    if (m_extraTracksView.IsPlaybackRangeFree() != free)
        m_extraTracksView.SetPlaybackRangeFree(free, redraw && m_extraViewShown);
}

// The second argument is ignored: the layers and tracks panes are told to redraw whatever the
// caller passes, and the extra pane only while it is shown.
void TL_Timeline::SetCurrentFrame(int frame, bool)
{
    if (m_layersView.GetCurrentFrame() != frame)
        m_layersView.SetCurrentFrame(frame, true);
    m_tracksView.SetCurrentFrame(frame, true);
    m_extraTracksView.SetCurrentFrame(frame, m_extraViewShown);
}

// ---- Keeping the panes in step ----

void TL_Timeline::RepaintPanes(bool layers, bool tracks)
{
    if (layers)
        m_layersView.Update();
    if (tracks)
        m_tracksView.Update();
    if (m_extraViewShown)
        m_extraTracksView.Update();
}

// The drag and paint codes are handled first, whoever sent them; after that the sender decides.
// Comparing the panes as TL_Notifier pointers matches the base-class address that arrives here.
void TL_Timeline::OnNotified(TL_Notifier* notifier, int code)
{
    if (code == TL_Notifier::kSelectorDragStarted) {
        StartDragCurrentFrame();
        return;
    }
    if (code == TL_Notifier::kSelectorDragEnded) {
        StopDragCurrentFrame();
        return;
    }
    if (code == TL_Notifier::kAboutToPaint) {
        // Data comes before sizes, because the content's extent depends on the rows. No pane is
        // invalidated here, as a paint is already on its way.
        if (m_layerList)
            m_layerList->Update(false);
        m_layersView.UpdateData(false);
        UpdateForContentSize();
        return;
    }
    if (notifier == static_cast<TL_Notifier*>(&m_layersView)) {
        OnLayersViewChanged();
    } else if (notifier == static_cast<TL_Notifier*>(&m_tracksView)) {
        OnTracksViewChanged(code);
    } else if (notifier == static_cast<TL_Notifier*>(&m_extraTracksView)) {
        OnExtraTracksViewChanged(code);
    } else if (m_layerList && notifier == m_layerList) {
        SetLayerList(m_layerList);
        // A fitted range depends on the list's content and is worked out again; a free range is
        // left alone.
        if (!m_tracksView.IsPlaybackRangeFree())
            AdjustPlaybackRange(true);
        Update();
    }
}

void TL_Timeline::OnLayersViewChanged()
{
    // An equal position means there is no scroll to carry over. If the layers pane went from 20 to
    // 40, the tracks pane still has 20 and both tracks panes are moved to 40.
    const int y = m_layersView.GetYScrollPosition();
    if (y == m_tracksView.GetYScrollPosition())
        return;
    m_tracksView.SetYScrollPosition(y, true);
    m_extraTracksView.SetYScrollPosition(y, m_extraViewShown);
    RepaintPanes(true, true);
}

// The order of the tests matters, since one notification settles one difference. A moved selector
// is known by its code; the rest is found by comparing the tracks pane with the layers pane, the
// split flag and the extra pane.
void TL_Timeline::OnTracksViewChanged(int code)
{
    const int y = m_tracksView.GetYScrollPosition();
    if (code == TL_Notifier::kSelectorMoved) {
        SetCurrentFrame(m_tracksView.GetCurrentFrame(), true);
    } else if (y != m_layersView.GetYScrollPosition()) {
        m_layersView.SetYScrollPosition(y, true);
        m_extraTracksView.SetYScrollPosition(y, m_extraViewShown);
        RepaintPanes(true, true);
    } else if (m_tracksView.GetExtraTracksViewButtonState() != m_extraViewShown) {
        // The button's state differs from the flag, so the split was toggled. The flag is true
        // during ShowBasicWindow both ways: set before the column appears, cleared after it has
        // gone.
        if (!m_extraViewShown) {
            m_extraViewShown = true;
            m_extraTracksView.Invalidate();
            ShowBasicWindow(TL_Timeline_Columns::kExtraTracksColumn, true);
        } else {
            ShowBasicWindow(TL_Timeline_Columns::kExtraTracksColumn, false);
            m_extraViewShown = false;
        }
    } else if (m_tracksView.IsPlaybackRangeFree() != m_extraTracksView.IsPlaybackRangeFree()) {
        // Both panes must agree on the free state before the range is adjusted.
        SetPlaybackFreeRange(m_tracksView.IsPlaybackRangeFree(), true);
        AdjustPlaybackRange(true);
    } else if (m_tracksView.GetStartFrameRange() != m_extraTracksView.GetStartFrameRange()) {
        // If the start was moved from 1 to 10 here, the extra pane still has 1; afterwards both
        // have 10 and the next notification gets past this test.
        SetPlaybackStartFrame(m_tracksView.GetStartFrameRange(), true);
        RepaintPanes(false, true);
    } else if (m_tracksView.GetEndFrameRange() != m_extraTracksView.GetEndFrameRange()) {
        SetPlaybackEndFrame(m_tracksView.GetEndFrameRange(), true);
        RepaintPanes(false, true);
    } else {
        // Nothing compared above differs, so what is left is to bring the other pane's controls to
        // the right width and repaint.
        m_extraTracksView.UpdateControlsWidth();
        if (m_extraViewShown)
            m_extraTracksView.Invalidate();
        RepaintPanes(false, true);
    }
}

// Mirrors OnTracksViewChanged with the extra pane as the source. It has no test for the split
// button, but also compares the current frames, so a frame change arriving without the selector
// code is still carried over.
void TL_Timeline::OnExtraTracksViewChanged(int code)
{
    const int y = m_extraTracksView.GetYScrollPosition();
    if (code == TL_Notifier::kSelectorMoved) {
        SetCurrentFrame(m_extraTracksView.GetCurrentFrame(), true);
    } else if (y != m_layersView.GetYScrollPosition()) {
        m_layersView.SetYScrollPosition(y, true);
        m_tracksView.SetYScrollPosition(y, true);
        m_layersView.Update();
        m_tracksView.Update();
        m_extraTracksView.Update();
    } else if (m_tracksView.GetCurrentFrame() != m_extraTracksView.GetCurrentFrame()) {
        SetCurrentFrame(m_extraTracksView.GetCurrentFrame(), true);
        RepaintPanes(true, true);
    } else if (m_tracksView.IsPlaybackRangeFree() != m_extraTracksView.IsPlaybackRangeFree()) {
        SetPlaybackFreeRange(m_extraTracksView.IsPlaybackRangeFree(), true);
        AdjustPlaybackRange(true);
    } else if (m_tracksView.GetStartFrameRange() != m_extraTracksView.GetStartFrameRange()) {
        SetPlaybackStartFrame(m_extraTracksView.GetStartFrameRange(), true);
        RepaintPanes(false, true);
    } else if (m_tracksView.GetEndFrameRange() != m_extraTracksView.GetEndFrameRange()) {
        SetPlaybackEndFrame(m_extraTracksView.GetEndFrameRange(), true);
        RepaintPanes(false, true);
    } else {
        m_tracksView.UpdateControlsWidth();
        m_tracksView.Invalidate();
        m_extraTracksView.Update();
        m_tracksView.Update();
    }
}
