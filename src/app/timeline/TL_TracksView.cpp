#include "app/timeline/TL_TracksView.h"

#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerList.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "app/timeline/toolkit/TL_MenuSeparator.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>

TL_Bitmap TL_TracksView::m_otherViewBitmap;
TL_Bitmap TL_TracksView::m_otherViewBitmapMask;

namespace TL_TracksView_Texts {
constexpr int kSplitButtonWidth = 16;
constexpr int kDefaultMaxFrames = 16000;

UT_String Load(const char* key)
{
    return UT_LoadString(UT_String(key), "TL_Strings");
}

TL_SimpleMenuItem Action(const char* action, const char* key)
{
    TL_SimpleMenuItem item{UT_String(action)};
    item.m_text = Load(key);
    return item;
}
} // namespace TL_TracksView_Texts

TL_TracksView::TL_TracksView(bool withSplitButton)
    : m_ruler(nullptr), m_rulerViewport(nullptr), m_tracksControl(nullptr, 0), m_scroll(nullptr), m_timeBar(nullptr),
      m_changeCurrentFrameItem(TL_TracksView_Texts::Action("interactiveplaybackChangecurrentframe",
                                                           "ID_INTERACTIVEPLAYBACK_CHANGECURRENTFRAME")),
      m_playbackRangeMenu(TL_TracksView_Texts::Load("IDS_TL_SET_PLAYBACK_RANGE")),
      m_fitItem(TL_TracksView_Texts::Action("playbackrangeAutomaticfit", "ID_PLAYBACKRANGE_AUTOMATICFIT")),
      m_freeItem(TL_TracksView_Texts::Action("playbackrangeFree", "ID_PLAYBACKRANGE_FREE")),
      m_changeStartItem(TL_TracksView_Texts::Action("changeplaybackstartframe", "ID_CHANGEPLAYBACKSTARTFRAME")),
      m_changeEndItem(TL_TracksView_Texts::Action("changeplaybackendframe", "ID_CHANGEPLAYBACKENDFRAME")),
      m_waveformsItem(TL_TracksView_Texts::Action("showsoundwaveforms", "ID_SHOWSOUNDWAVEFORMS")),
      m_soundPlaybackItem(TL_TracksView_Texts::Action("SoundPlaybackSP", "ID_PLAYSOUND")),
      m_soundScrubbingItem(TL_TracksView_Texts::Action("SoundScrubbingSP", "ID_SOUNDSCRUBBING"))
{
    m_playbackRangeMenu.AddItem(m_fitItem);
    m_playbackRangeMenu.AddItem(m_freeItem);
    m_fitItem.m_checked = true;

    m_ruler.SetMapper(&m_mapper);
    m_tracksControl.SetMapper(&m_mapper);
    m_ruler.SetSize(m_tracksControl.GetWidth(), m_ruler.GetHeight());
    m_tracksControl.SetCellWidth(m_ruler.GetCellWidth());
    if (withSplitButton)
        m_splitButton = std::make_unique<TL_ImageButton>(nullptr);
    m_tracksControl.AddListener(*this);
    m_ruler.AddListener(*this);
    m_rulerViewport.AddListener(*this);
    m_scroll.AddListener(*this);
    m_timeBar.AddListener(*this);
    if (m_splitButton)
        m_splitButton->AddListener(*this);
    m_rulerViewport.SetReference(&m_ruler);
    m_scroll.SetReference(&m_tracksControl);
    m_scroll.SetLeftBottomControl(&m_timeBar);
    m_timeBar.SetCellWidth(m_ruler.GetCellWidth());
}

TL_TracksView::~TL_TracksView()
{
    m_splitButton.reset();
}

void TL_TracksView::SetImplementation(TL_BasicWindowImplementation* implementation)
{
    TL_BasicWindow::SetImplementation(static_cast<TL_WindowImplementation*>(implementation));
    m_scroll.SetBasicWindow(this);
    m_ruler.SetBasicWindow(this);
    m_rulerViewport.SetBasicWindow(this);
    m_timeBar.SetBasicWindow(this);
    if (m_splitButton)
        m_splitButton->SetBasicWindow(this);
    m_scroll.SetPosition(0, m_ruler.GetHeight());
    m_scroll.SetXScrollIncrement(m_ruler.GetCellWidth());
    m_scroll.SetYScrollIncrement(TL_Layer::GetLayerHeight());
    m_ruler.SetPosition(0, 0);
    m_rulerViewport.SetPosition(0, 0);
    if (m_splitButton && implementation) {
        if (!m_otherViewBitmap.GetImplementation())
            m_otherViewBitmap.SetImplementation(
                implementation->CreateBitmapImplementation(TL_BitmapImplementation::kSeparateView));
        m_splitButton->SetBitmap(&m_otherViewBitmap);
    }
}

void TL_TracksView::SetLayerList(TL_LayerList* list)
{
    m_layerList = list;
    m_tracksControl.SetLayerList(list);
    m_ruler.SetLastFrame(list ? std::max(list->GetNumberOfFrames(true), 0) : 0);
}

// ---- State ----

void TL_TracksView::SetCurrentFrame(int frame, bool refresh)
{
    m_ruler.SetCurrentFrame(frame, refresh);
    m_tracksControl.SetCurrentFrame(frame, refresh);
    UpdateControlsWidth();
}

void TL_TracksView::SetStartFrameRange(int frame, bool refresh)
{
    m_ruler.SetStartFrameRange(frame);
    UpdateControlsWidth();
    if (refresh)
        m_rulerViewport.Refresh();
}

void TL_TracksView::SetEndFrameRange(int frame, bool refresh)
{
    m_ruler.SetEndFrameRange(frame);
    UpdateControlsWidth();
    if (refresh)
        m_rulerViewport.Refresh();
}

void TL_TracksView::SetPlaybackRangeFree(bool free, bool refresh)
{
    m_freeItem.m_checked = free;
    m_fitItem.m_checked = !free;
    m_ruler.SetPlaybackRangeFree(free);
    if (refresh)
        m_rulerViewport.Refresh();
}

void TL_TracksView::SetYScrollPosition(int y, bool refresh)
{
    m_lastY = y;
    m_scroll.SetYScrollPosition(y);
    if (refresh)
        m_scroll.RefreshScrollablePortion();
}

// ---- Layout ----

int TL_TracksView::GetMaximumControlsWidth()
{
    const int w = std::max({m_ruler.GetMinimalWidth(), m_scroll.GetPortionWidth(), m_tracksControl.GetMinimalWidth()});
    const int cw = std::max(m_ruler.GetCellWidth(), 1);
    const int fill = cw * ((w + cw - 1) / cw) + cw;
    const int maxFrames = m_layerList ? m_layerList->GetMaxNumberOfFrames() : TL_TracksView_Texts::kDefaultMaxFrames;
    const int all = cw * (m_mapper.GetMappedIndex(maxFrames - 1) + 1);
    return std::min(fill, all);
}

int TL_TracksView::UpdateControlsWidth()
{
    const int width = GetMaximumControlsWidth();
    if (width == m_tracksControl.GetWidth())
        return 0;
    m_tracksControl.SetSize(width, m_tracksControl.GetHeight());
    m_scroll.UpdateFromContentSize();
    m_ruler.SetSize(width, m_ruler.GetHeight());
    return 1;
}

void TL_TracksView::OnSizeChanged()
{
    const int rulerHeight = m_ruler.GetHeight();
    m_scroll.SetSize(GetWidth(), GetHeight() - rulerHeight);
    m_rulerViewport.SetSize(GetWidth() - TL_TracksView_Texts::kSplitButtonWidth, rulerHeight);
    m_tracksControl.SetSize(GetMaximumControlsWidth(),
                            std::max(m_scroll.GetPortionHeight(), m_tracksControl.GetMinimalHeight()));
    m_scroll.UpdateFromContentSize();
    m_ruler.SetSize(m_tracksControl.GetWidth(), rulerHeight);
    if (m_splitButton) {
        m_splitButton->SetPosition(m_rulerViewport.GetWidth(), 0);
        m_splitButton->SetSize(TL_TracksView_Texts::kSplitButtonWidth, rulerHeight);
    }
}

void TL_TracksView::OnPaint(TL_GraphicToolbox* toolbox, const UT_Rect& rect)
{
    NotifyListeners(kAboutToPaint);
    TL_BasicWindow::OnPaint(toolbox, rect);
    const int stripHeight = m_rulerViewport.GetHeight();
    if (rect.Bottom() > m_scroll.GetPositionY()) {
        const int top = std::max(rect.Top(), stripHeight);
        m_scroll.Draw(toolbox, 0, 0, rect.Left() - m_scroll.GetPositionX(), top - m_scroll.GetPositionY(),
                      rect.Right() - rect.Left(), rect.Bottom() - top);
    }
    if (rect.Top() >= stripHeight)
        return;
    const int stripWidth = m_rulerViewport.GetWidth();
    if (rect.Left() < stripWidth)
        m_rulerViewport.Draw(toolbox, 0, 0, 0, 0, stripWidth, stripHeight);
    if (rect.Right() <= stripWidth)
        return;
    if (m_splitButton)
        m_splitButton->Draw(toolbox, 0, 0, 0, 0, m_splitButton->GetWidth(), m_splitButton->GetHeight());
    else
        toolbox->DrawBox(stripWidth, 0, GetWidth() - stripWidth, stripHeight, toolbox->GetHilightColor(),
                         toolbox->GetFaceColor(), toolbox->GetDarkShadowColor(), true, true);
}

// The marker keeps its column on screen, unless that scrolls before the start or past the end of the ruler.
void TL_TracksView::UpdateCellWidth()
{
    const int currentFrame = m_ruler.GetCurrentFrame();
    const int oldCell = m_mapper.GetMappedIndex(currentFrame);
    const int oldWidth = m_ruler.GetCellWidth();
    const int oldX = m_rulerViewport.GetXPortionPosition();
    m_mapper.SetFramesPerCell(m_timeBar.GetFramesPerCell());
    const int cw = m_timeBar.GetCellWidth();
    m_ruler.SetCellWidth(cw);
    m_tracksControl.SetCellWidth(cw);
    const int width = GetMaximumControlsWidth();
    m_tracksControl.SetSize(width, m_tracksControl.GetHeight());
    m_ruler.SetSize(width, m_ruler.GetHeight());
    const int wanted = m_mapper.GetMappedIndex(currentFrame) * cw + oldX - oldCell * oldWidth;
    const int x = std::max(std::min(wanted, m_ruler.GetWidth() - m_rulerViewport.GetWidth()), 0);
    m_rulerViewport.SetXPortionPosition(x);
    m_rulerViewport.Refresh();
    m_scroll.UpdateFromContentSize();
    m_scroll.SetXScrollPosition(x);
    m_scroll.RefreshScrollablePortion();
    m_scroll.SetXScrollIncrement(cw);
}

void TL_TracksView::OnScrolled()
{
    if (m_scroll.GetXScrollPosition() != m_rulerViewport.GetXPortionPosition()) {
        m_rulerViewport.SetXPortionPosition(m_scroll.GetXScrollPosition());
        m_rulerViewport.Refresh();
    }
    if (m_scroll.IsInAutomaticScroll()) {
        UpdateControlsWidth();
        m_rulerViewport.Refresh();
    }
    const int y = m_scroll.GetYScrollPosition();
    if (y == m_lastY)
        return;
    m_lastY = y;
    NotifyListeners(kChanged);
}

void TL_TracksView::OnNotified(TL_Notifier* notifier, int code)
{
    if (notifier == &m_tracksControl) {
        if (UpdateControlsWidth())
            m_rulerViewport.Refresh();
        m_scroll.RefreshScrollablePortion();
        NotifyListeners(kChanged);
    } else if (notifier == &m_timeBar) {
        UpdateCellWidth();
    } else if (notifier == &m_ruler) {
        if (code == kSelectorMoved && UpdateControlsWidth()) {
            m_rulerViewport.Refresh();
            m_scroll.RefreshScrollablePortion();
        }
        NotifyListeners(code);
    } else if (notifier == &m_rulerViewport) {
        m_scroll.SetXScrollPosition(m_rulerViewport.GetXPortionPosition());
        UpdateControlsWidth();
        m_tracksControl.Refresh();
    } else if (notifier == &m_scroll) {
        OnScrolled();
    } else if (m_splitButton && notifier == m_splitButton.get()) {
        NotifyListeners(kChanged);
    }
}

// ---- Mouse ----

TL_VisualControl* TL_TracksView::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    if (y >= m_rulerViewport.GetHeight())
        return m_scroll.OnLeftButtonDown(x - m_scroll.GetPositionX(), y - m_scroll.GetPositionY(), flags);
    if (TL_VisualControl* kept = m_rulerViewport.OnLeftButtonDown(x, y, flags))
        return kept;
    if (m_splitButton)
        return m_splitButton->OnLeftButtonDown(x - m_splitButton->GetPositionX(), y - m_splitButton->GetPositionY(),
                                               flags);
    return nullptr;
}

void TL_TracksView::OnRightButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    m_rulerViewport.OnRightButtonDown(x, y, flags);
    if (m_splitButton)
        m_splitButton->OnRightButtonDown(x - m_splitButton->GetPositionX(), y - m_splitButton->GetPositionY(), flags);
    m_scroll.OnRightButtonDown(x - m_scroll.GetPositionX(), y - m_scroll.GetPositionY(), flags);
}

void TL_TracksView::OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    m_rulerViewport.OnLeftButtonUp(x, y, flags, capture);
    m_scroll.OnLeftButtonUp(x - m_scroll.GetPositionX(), y - m_scroll.GetPositionY(), flags, capture);
}

void TL_TracksView::OnLeftDoubleClick(int x, int y, PL_Keyboard::Flags flags)
{
    if (y < m_rulerViewport.GetHeight()) {
        m_rulerViewport.OnLeftDoubleClick(x, y, flags);
        if (m_splitButton)
            m_splitButton->OnLeftDoubleClick(x - m_splitButton->GetPositionX(), y - m_splitButton->GetPositionY(),
                                             flags);
        return;
    }
    m_scroll.OnLeftDoubleClick(x - m_scroll.GetPositionX(), y - m_scroll.GetPositionY(), flags);
}

void TL_TracksView::OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    m_rulerViewport.OnMouseMove(x, y, flags, capture);
    m_scroll.OnMouseMove(x - m_scroll.GetPositionX(), y - m_scroll.GetPositionY(), flags, capture);
    if (!capture && !GetDragObject() && x >= m_rulerViewport.GetWidth() && y < m_rulerViewport.GetHeight()) {
        const UT_String tip = TL_TracksView_Texts::Load("IDS_TL_SPLIT");
        ShowToolTip(&tip);
    }
}

void TL_TracksView::OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    m_rulerViewport.OnMouseTimer(x, y, flags, capture);
    m_scroll.OnMouseTimer(x - m_scroll.GetPositionX(), y - m_scroll.GetPositionY(), flags, capture);
}

void TL_TracksView::OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    m_scroll.OnContinueMouseOperation(x - m_scroll.GetPositionX(), y - m_scroll.GetPositionY(), flags, capture);
}

void TL_TracksView::OnPauseMouseOperation(TL_VisualControl* capture)
{
    m_scroll.OnPauseMouseOperation(capture);
}

void TL_TracksView::OnExternalDrop(unsigned long dropKinds)
{
    m_scroll.OnExternalDrop(dropKinds);
}

// ---- Menu and commands ----

void TL_TracksView::FillMenu(TL_Menu& menu, int x, int y)
{
    if (m_layerList && m_layerList->GetSelection().GetNumberOfLayers() == 0) {
        menu.AddItem(m_changeCurrentFrameItem);
        menu.AddItem(TL_MenuSeparator::GetGlobalInstance());
        menu.AddItem(m_playbackRangeMenu);
        menu.AddItem(m_changeStartItem);
        menu.AddItem(m_changeEndItem);
        menu.AddItem(TL_MenuSeparator::GetGlobalInstance());
        menu.AddItem(m_waveformsItem);
        menu.AddItem(m_soundPlaybackItem);
        menu.AddItem(m_soundScrubbingItem);
    }
    m_scroll.FillMenu(menu, x - m_scroll.GetPositionX(), y - m_scroll.GetPositionY());
}

void TL_TracksView::ExecuteMenuCommand(int id)
{
    m_scroll.ExecuteMenuCommand(id);
}

// Frames are shown counted from 1; every dialog opens at the current frame.
bool TL_TracksView::AskFrame(const char* caption, const char* label, int& frame)
{
    int value = m_ruler.GetCurrentFrame() + 1;
    const int last = m_layerList ? m_layerList->GetMaxNumberOfFrames() : TL_TracksView_Texts::kDefaultMaxFrames;
    if (!ShowIntegerInputDialog(TL_TracksView_Texts::Load(caption), TL_TracksView_Texts::Load(label), 1, last, value))
        return false;
    frame = value - 1;
    return true;
}

void TL_TracksView::ChangeCurrentFrame()
{
    int frame = 0;
    if (!AskFrame("IDS_TL_CHANGE_CURRENT_FRAME", "IDS_TL_SET_CURRENT_FRAME", frame))
        return;
    m_tracksControl.SetCurrentFrame(frame, true);
    m_ruler.SetCurrentFrame(frame, true);
    UpdateControlsWidth();
    NotifyListeners(kChanged);
}

void TL_TracksView::ChangePlaybackStartFrame()
{
    int frame = 0;
    if (!AskFrame("IDS_TL_CHANGE_PLAYBACK_START_FRAME", "IDS_TL_SET_CURRENT_PLAYBACK_START_FRAME", frame))
        return;
    m_ruler.SetStartFrameRange(frame);
    if (m_ruler.GetEndFrameRange() < frame)
        m_ruler.SetEndFrameRange(frame);
    m_rulerViewport.Refresh();
    NotifyListeners(kChanged);
}

void TL_TracksView::ChangePlaybackEndFrame()
{
    int frame = 0;
    if (!AskFrame("IDS_TL_CHANGE_PLAYBACK_END_FRAME", "IDS_TL_SET_CURRENT_PLAYBACK_END_FRAME", frame))
        return;
    m_ruler.SetEndFrameRange(frame);
    if (frame < m_ruler.GetStartFrameRange())
        m_ruler.SetStartFrameRange(frame);
    UpdateControlsWidth();
    m_rulerViewport.Refresh();
    m_scroll.RefreshScrollablePortion();
    NotifyListeners(kChanged);
}

void TL_TracksView::PlaybackRangeAutomaticFit()
{
    m_fitItem.m_checked = true;
    m_freeItem.m_checked = false;
    if (m_layerList) {
        const int start = m_layerList->GetEffectiveStartFrame();
        m_ruler.SetStartFrameRange(start);
        m_ruler.SetEndFrameRange(start + std::max(1, m_layerList->GetEffectiveNumberOfFrames(true)) - 1);
    }
    m_ruler.SetPlaybackRangeFree(false);
    m_rulerViewport.Refresh();
    NotifyListeners(kChanged);
}

void TL_TracksView::PlaybackRangeFree()
{
    m_fitItem.m_checked = false;
    m_freeItem.m_checked = true;
    m_ruler.SetPlaybackRangeFree(true);
    m_rulerViewport.Refresh();
    NotifyListeners(kChanged);
}
