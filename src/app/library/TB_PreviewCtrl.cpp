/*
 * Shows the selected library or project item as a picture and plays through its frames, with sound
 * for sound files. SelectItem drops everything held for the old item, Choose finds the frame count
 * and media of the new one, Enable derives the state of the controls, and RedrawPreview draws.
 * Enable has to run before drawing because DrawFrame relies on the playable flag it computes.
 * During playback the timer only moves the slider, and the slider's signal sets the frame and
 * redraws. Drawn frames are cached by number for the current item and size.
 */
#include "app/library/TB_PreviewCtrl.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/library/TB_Node.h"
#include "document/library/TB_TemplateNode.h"
#include "document/media/MMX_AudioOutput.h"
#include "document/media/MMX_QTSoundDataIterator.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundPlayer.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/MMX_FrameRenderer.h"
#include "document/scene/MMX_RenderUtil.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "uikit/resources/RM_GetResource.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace TB_PreviewCtrlDetail {

// Uses the palette's base colour at full opacity, so the picture has no transparent areas.
VS_RGBA Background(const QWidget& widget)
{
    const QColor base = widget.palette().color(QPalette::Base);
    return VS_RGBA(static_cast<uint8_t>(base.red()), static_cast<uint8_t>(base.green()),
                   static_cast<uint8_t>(base.blue()), 255);
}

// The frames a scene shows: its last visible frame + 1.
int FrameCountOf(CDopeSheetObj* scene)
{
    AS_CellIterator cells(scene, scene->GetSPCompositionOrder());
    // A scene with nothing visible has zero frames, which later leaves the slider and play button
    // disabled.
    if (!cells.BeginVisibleFullIteration(true))
        return 0;
    return cells.GetBottomFrame() + 1;
}

} // namespace TB_PreviewCtrlDetail

TB_PreviewCtrl::TB_PreviewCtrl(TB_ItemCol& items, QWidget* parent)
    : QWidget(parent), m_items(items), m_timer(new QTimer(this)), m_canvas(std::make_unique<SR_BitMapCanvasQImage>()),
      m_renderer(std::make_unique<SR_BitMapRenderer>(true, true, false, false, true, true, false)),
      m_frameRenderer(std::make_unique<MMX_FrameRenderer>())
{
    setObjectName(QString::fromLatin1(s_objectName));
    // Uses the initial picture size until the first resize lets SizeUI compute the real one.
    m_frameRenderer->Setup(true, static_cast<unsigned>(m_pictureWidth), static_cast<unsigned>(m_pictureHeight),
                           m_canvas.get(), nullptr, m_renderer.get(), 32);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("preview label"));
    m_label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_label->setAutoFillBackground(true);

    m_vertical = new QVBoxLayout(this);
    m_vertical->setContentsMargins(0, 0, 0, 0);
    m_vertical->setSpacing(6);
    // The control may get smaller than its controls: below 75 by 60 it hides them.
    m_vertical->setSizeConstraint(QLayout::SetNoConstraint);
    // The expanding spacer pushes the row of controls to the bottom. The label is not part of the
    // layout: SizeUI places it by hand in the space above.
    m_vertical->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_horizontal = new QHBoxLayout();
    m_horizontal->setContentsMargins(5, 5, 5, 5);
    m_horizontal->setSpacing(6);
    m_vertical->addLayout(m_horizontal);

    m_enable = new QCheckBox(this);
    m_enable->setObjectName(QStringLiteral("enable button"));
    m_enable->setFixedSize(20, 20);
    // Set before the signals are connected, so checking the box here does not start a refresh on a
    // half-built control.
    m_enable->setChecked(true);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("frame slider"));
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_playStop = new QToolButton(this);
    m_playStop->setObjectName(QStringLiteral("Play-Stop"));
    m_playStop->setFixedSize(20, 20);
    m_playStop->setCheckable(true);
    m_playStop->setIcon(RM_LoadFadeToggleWhiteIconSet(UT_String("icons/TemplateBrowserLib/play.png"),
                                                      UT_String("icons/TemplateBrowserLib/stop.png"),
                                                      palette().color(QPalette::Button).rgba()));
    m_horizontal->addWidget(m_enable);
    m_horizontal->addWidget(m_slider);
    m_horizontal->addWidget(m_playStop);

    connect(m_playStop, &QToolButton::toggled, this, &TB_PreviewCtrl::OnPlayStop);
    connect(m_enable, &QCheckBox::toggled, this, &TB_PreviewCtrl::OnEnableButton);
    connect(m_slider, &QSlider::valueChanged, this, &TB_PreviewCtrl::OnFrameSliderValueChanged);
    connect(m_timer, &QTimer::timeout, this, &TB_PreviewCtrl::OnTimeout);
    Enable();
    RedrawPreview();
}

TB_PreviewCtrl::~TB_PreviewCtrl()
{
    ClearPixmapCache();
    LetGoOfMedia();
}

// Gives up the sound player and the media object of the current item. The pointer is kept aside
// before the member is cleared, because the media manager must still be told which object is
// released. With nothing held it does nothing.
void TB_PreviewCtrl::LetGoOfMedia()
{
    m_soundPlayer.reset();
    AS_MediaObj* media = m_media.Get();
    m_media = UT_SharedPtr<AS_MediaObj>();
    if (media && m_project && m_project->GetMediaManager())
        m_project->GetMediaManager()->ReleaseMediaObj(media);
}

// Replaces the shown item. Choosing the same id again returns at once, so a forced reload has to
// go through Refresh.
void TB_PreviewCtrl::SelectItem(const TB_ItemId& id)
{
    if (id == m_selected)
        return;
    // Cleared before StopTimer, which calls Enable: with no selection the controls are switched
    // off while the old media is taken apart. It stays 0 if Choose finds nothing to show.
    m_selected = 0;
    StopTimer();
    LetGoOfMedia();
    m_frameCount = 0;
    m_currentFrame = 0;
    // The cache key is the frame number alone, so pictures of the old item would otherwise appear
    // for the new one.
    ClearPixmapCache();
    m_renderer->FreeTextureMemory();
    if (m_project)
        Choose(id);
    Enable();
    RedrawPreview();
}

// Finds out how many frames the item has and acquires what is needed to show them. The selection
// is set only on success, apart from the switched-off case. Drawings are tested first, then
// scenes, then sound files, and other templates last.
void TB_PreviewCtrl::Choose(const TB_ItemId& id)
{
    m_frameCount = 0;
    if (!m_enabled) {
        // Remembered for when the preview is switched on again.
        m_selected = id;
        return;
    }
    const TB_ItemElem& element = m_items.At(id);
    if (element.GetDrawingId() != -1) {
        // A single frame is drawn, but Enable leaves the slider and play button off.
        m_frameCount = 1;
        m_selected = id;
        return;
    }
    if (element.IsDopeSheet()) {
        if (CDopeSheetObj* scene = element.GetDopeSheet()) {
            m_frameCount = TB_PreviewCtrlDetail::FrameCountOf(scene);
            m_selected = id;
        }
        return;
    }
    const auto* node = dynamic_cast<const TB_TemplateNode*>(element.GetNode());
    // A sound gets a player but no media object. Render therefore returns false for it and the
    // label stays empty while the slider runs.
    if (node && node->GetFileType() == TB_Node::kSoundFile) {
        if (ChooseSound(*node))
            m_selected = id;
        return;
    }
    if (!node || !m_project->GetMediaManager())
        return;
    AS_MediaManager& manager = *m_project->GetMediaManager();
    AS_MediaObj* media = manager.FindOrAddTemplate(*node);
    AS_CellIterator cells;
    if (!media || !media->Load() || !media->GetCellIterator(cells) || !cells.BeginVisibleFullIteration(true)) {
        // Once the manager has handed out the object, each failure must give it back. On success
        // it is kept until LetGoOfMedia.
        if (media)
            manager.ReleaseMediaObj(media);
        return;
    }
    // The bottom frame counts from zero: a last visible frame of 23 means 24 frames.
    m_frameCount = cells.GetBottomFrame() + 1;
    m_media = UT_SharedPtr<AS_MediaObj>(media);
    m_selected = id;
}

// Decodes the sound stored in the node and expresses its length in project frames, so that the
// slider and timer can treat it like a scene.
bool TB_PreviewCtrl::ChooseSound(const TB_TemplateNode& node)
{
    const int rate = m_project->GetFrameRate();
    const std::unique_ptr<DD_DragDataStore> bytes(node.GetDataStore());
    auto sound = UT_SharedPtr<MMX_SoundData>(new MMX_SoundData());
    // Tested from left to right, so the buffer is touched only if it exists and is not empty. A
    // frame rate of zero or less gives no usable length.
    if (rate <= 0 || !bytes || bytes->GetStoreSize() == 0 ||
        !sound->ImportFile_priv(reinterpret_cast<const char*>(bytes->GetBuffer()), bytes->GetStoreSize(),
                                node.GetName()))
        return false;
    try {
        std::unique_ptr<MMX_SoundPlayer> player =
            MMX_SoundPlayer::CreateSoundPlayer(new MMX_QTSoundDataIterator(sound));
        const double seconds = static_cast<double>(player->GetSampleCount()) / MMX_AudioOutput::s_rate;
        // A partly filled last frame counts as a whole one: 2.51 seconds at 24 frames a second
        // give 60.24, so 61. The small subtraction keeps rounding noise from adding a frame, so
        // 60.0000001 stays 60.
        m_frameCount = static_cast<int>(std::ceil(seconds * rate - 1e-6));
        m_soundPlayer = std::move(player);
        return m_frameCount > 0;
    } catch (const std::exception&) {
        // A sound that cannot be decoded shows nothing to play.
        m_frameCount = 0;
        return false;
    }
}

void TB_PreviewCtrl::Refresh()
{
    // Copied first because ClearSelection runs before the id is used again. Without that clearing
    // SelectItem would see an unchanged id and return.
    const TB_ItemId remembered = m_selected;
    ClearSelection();
    SelectItem(remembered);
}

void TB_PreviewCtrl::RedrawPreview()
{
    if (isVisible())
        DrawFrame(m_currentFrame);
}

// Brings the playable flag, button and slider in line with the selection, frame count and timer.
// It has to be called after each change to one of these.
void TB_PreviewCtrl::Enable()
{
    // isHidden is true only for a control that was hidden itself, as SizeUI does when space is
    // short. A parent that is not shown yet does not count.
    m_playable = !m_playStop->isHidden() && m_selected != TB_ItemId(0) && m_project && m_enabled;
    const bool movable = m_playable && m_frameCount > 1;
    // Without the blockers, setting the check mark would call OnPlayStop and setting the value
    // would trigger a redraw, both from within a mere update.
    const QSignalBlocker blockButton(m_playStop);
    const QSignalBlocker blockSlider(m_slider);
    m_playStop->setEnabled(movable);
    m_playStop->setChecked(m_timer->isActive());
    m_slider->setEnabled(movable);
    if (movable) {
        m_slider->setRange(0, m_frameCount - 1);
        m_slider->setValue(m_currentFrame);
    } else {
        m_slider->setRange(0, 1);
        m_slider->setValue(0);
    }
}

void TB_PreviewCtrl::ShowEmpty()
{
    m_label->setPixmap(QPixmap());
    m_label->setBackgroundRole(QPalette::Window);
}

// Draws one frame of the selected item into the shared canvas, without touching the label. False
// means there is no picture, and DrawFrame then shows the empty label.
bool TB_PreviewCtrl::Render(int frame)
{
    const TB_ItemElem& element = m_items.At(m_selected);
    const VS_RGBA background = TB_PreviewCtrlDetail::Background(*this);
    if (element.HasNodeId()) {
        return m_media && MMX_RenderUtil::RenderMediaAsSceneOrDrawing(m_canvas.get(), background, m_renderer.get(),
                                                                      *m_frameRenderer, m_media.Get(),
                                                                      static_cast<unsigned>(frame));
    }
    if (element.GetDrawingId() != -1) {
        AS_DopeSheetDrawingObj* drawing = element.GetDrawingObj();
        CDopeSheetObj* scene = element.GetDopeSheet();
        if (!drawing || !scene)
            return false;
        MMX_RenderUtil::RenderDrawing(drawing, scene->GetPalList(), m_canvas.get(), background, m_renderer.get());
        return true;
    }
    if (element.IsDopeSheet()) {
        CDopeSheetObj* scene = element.GetDopeSheet();
        if (!scene)
            return false;
        m_frameRenderer->SetRenderScene(scene);
        m_frameRenderer->Render(frame);
        // The scene is attached only for this one frame, so the renderer keeps no pointer to a
        // scene that may be gone later.
        m_frameRenderer->SetRenderScene(nullptr);
        return true;
    }
    return false;
}

// Shows a frame from the cache or renders and stores it. The cache is valid only for one item at
// one size, which is why SelectItem and SizeUI both clear it.
void TB_PreviewCtrl::DrawFrame(int frame)
{
    if (!m_playable) {
        ShowEmpty();
        return;
    }
    const auto cached = m_cache.find(frame);
    if (cached != m_cache.end()) {
        m_label->setPixmap(*cached->second);
        return;
    }
    if (!Render(frame) || !m_canvas->GetImage()) {
        ShowEmpty();
        return;
    }
    auto pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(*m_canvas->GetImage()));
    m_label->setPixmap(*pixmap);
    // Estimated at four bytes per pixel: a picture of 200 by 150 counts as 120,000 bytes.
    const long long frameBytes = static_cast<long long>(m_pictureWidth) * m_pictureHeight * 4;
    // The whole cache goes at once rather than frame by frame: rendering again is cheaper than bookkeeping.
    if (static_cast<long long>(m_cache.size()) * frameBytes > s_cacheBytes)
        ClearPixmapCache();
    // Stored after the possible clearing, so the frame just drawn is kept even when the rest is
    // thrown away.
    m_cache[frame] = std::move(pixmap);
}

void TB_PreviewCtrl::ClearPixmapCache()
{
    m_cache.clear();
}

// Stops picture and sound together. Enable then reads the stopped timer and releases the play
// button without sending its signal.
void TB_PreviewCtrl::StopTimer()
{
    m_timer->stop();
    if (m_soundPlayer)
        m_soundPlayer->Stop();
    Enable();
}

// Starts playback from the current frame, or from the beginning if the last one is showing. It
// stops first, so a sound already running is not played on top.
void TB_PreviewCtrl::OnPlay()
{
    StopTimer();
    const int rate = m_project ? m_project->GetFrameRate() : 0;
    // Below one frame a second there is no playback.
    if (m_frameCount > 1 && rate > 0) {
        m_timer->setSingleShot(false);
        // Whole milliseconds, rounded down: 24 frames a second give an interval of 41.
        m_timer->start(1000 / rate);
    }
    // StopTimer has just released the play button; with the timer running this call presses it
    // again. If playback could not start, the button stays up.
    Enable();
    // Done before the seek, so the sound begins at zero as well.
    if (m_currentFrame == m_frameCount - 1) {
        m_currentFrame = 0;
        RedrawPreview();
    }
    // An active timer also proves that the rate is above zero, so the division is valid. Frame 12
    // at 24 frames a second seeks to 0.5 seconds.
    if (m_soundPlayer && m_timer->isActive()) {
        m_soundPlayer->Seek(static_cast<float>(m_currentFrame) / static_cast<float>(rate));
        m_soundPlayer->Play();
    }
}

void TB_PreviewCtrl::OnTimeout()
{
    // The last frame stays visible for one interval and then playback stops; it does not loop.
    if (m_currentFrame >= m_frameCount - 1) {
        StopTimer();
        return;
    }
    ++m_currentFrame;
    // Emits valueChanged, which leads to OnFrameSliderValueChanged and so to the redraw.
    m_slider->setValue(m_currentFrame);
}

void TB_PreviewCtrl::OnStop()
{
    StopTimer();
}

void TB_PreviewCtrl::OnPlayStop(bool on)
{
    if (on)
        OnPlay();
    else
        OnStop();
}

void TB_PreviewCtrl::OnEnableButton(bool on)
{
    // Set before the refresh, because Choose reads it. When switched off, the item is remembered
    // without loading, and switching on again loads that same item.
    m_enabled = on;
    Refresh();
}

// Common entry for the user moving the slider and for the timer. Changes made by Enable do not
// arrive here because it blocks the signal.
void TB_PreviewCtrl::OnFrameSliderValueChanged(int value)
{
    m_currentFrame = value;
    RedrawPreview();
}

void TB_PreviewCtrl::resizeEvent(QResizeEvent* event)
{
    // Painting is held back until the controls, their state and the picture agree, so no
    // half-finished layout shows.
    setUpdatesEnabled(false);
    // A size of 75 by 60 is the smallest that keeps the controls. This comes before Enable, which
    // reads whether the play button is hidden.
    SizeUI(event->size().width() > 74 && event->size().height() > 59);
    QWidget::resizeEvent(event);
    Enable();
    RedrawPreview();
    setUpdatesEnabled(true);
}

// Shows or hides the controls and fits the picture into the space above them, keeping its
// proportions. If the space is too small, the old picture size stays in force.
void TB_PreviewCtrl::SizeUI(bool show)
{
    // The cached pictures have the old size.
    ClearPixmapCache();
    for (QWidget* control : std::initializer_list<QWidget*>{m_enable, m_playStop, m_slider, m_label})
        control->setVisible(show);
    if (!show)
        return;
    m_horizontal->activate();
    const int areaWidth = width() - 10;
    const int areaHeight = height() - m_horizontal->sizeHint().height() - 12;
    if (areaWidth <= 1 || areaHeight <= 1)
        return;
    const TB_ItemElem& element = m_items.At(m_selected);
    // Nodes and scenes take the camera's proportions; a drawing, or a project without a camera
    // height, gets a square.
    double aspect = 1.0;
    if ((element.HasNodeId() || element.IsDopeSheet()) && m_project && m_project->GetCameraHeight() > 0)
        aspect = static_cast<double>(m_project->GetCameraWidth()) / m_project->GetCameraHeight();
    int pictureWidth = areaWidth;
    int pictureHeight = areaHeight;
    // The tighter side decides. An area of 200 by 100 has ratio 2, so a 4:3 camera is limited by
    // height and gives 133 by 100, or 132 by 99 after the subtraction below. The label then starts
    // at 39 across and 5 down.
    if (aspect > static_cast<double>(areaWidth) / areaHeight)
        pictureHeight = static_cast<int>(areaWidth / aspect);
    else
        pictureWidth = static_cast<int>(areaHeight * aspect);
    // Never below 1, so the canvas does not get an empty size in a very flat or narrow area.
    m_pictureWidth = std::max(1, pictureWidth - 1);
    m_pictureHeight = std::max(1, pictureHeight - 1);
    m_label->setGeometry(5 + (areaWidth - m_pictureWidth) / 2, 5 + (areaHeight - m_pictureHeight) / 2, m_pictureWidth,
                         m_pictureHeight);
    SetupRenderer();
}

// Sets the renderer up again only if the picture size has really changed, so a resize that leads
// to the same picture costs nothing here.
void TB_PreviewCtrl::SetupRenderer()
{
    const auto size = m_frameRenderer->GetCanvasSize();
    if (size.first != static_cast<unsigned>(m_pictureWidth) || size.second != static_cast<unsigned>(m_pictureHeight))
        m_frameRenderer->Setup(true, static_cast<unsigned>(m_pictureWidth), static_cast<unsigned>(m_pictureHeight),
                               m_canvas.get(), nullptr, m_renderer.get(), 32);
}
