#pragma once

// moc cannot read the standard headers that the model's id types bring in.
#ifndef Q_MOC_RUN
#include "app/library/TB_ItemCol.h"
#include "foundation/shared/UT_SharedPtr.h"
#endif

#include <QWidget>

#include <map>
#include <memory>

class AS_MediaObj;
class CAnimationSetObj;
class MMX_FrameRenderer;
class MMX_SoundPlayer;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPixmap;
class QSlider;
class QTimer;
class QToolButton;
class QVBoxLayout;
class SR_BitMapCanvasQImage;
class SR_BitMapRenderer;
class TB_TemplateNode;

// The template browser's preview: renders what the tree or the list selected (a template, image or movie of a
// catalog, a scene of the project, or one drawing) in software, keeps rendered frames up to a memory bound, and
// plays them at the project's frame rate. Looking changes nothing: a template is loaded and rendered through a
// camera of the preview's own. A sound file of the library plays its sound with ▶, the slider following its frames.
class TB_PreviewCtrl : public QWidget
{
    Q_OBJECT

public:
    static constexpr char s_objectName[] = "Template Browser Preview Ctrl";
    // Rendered frames are kept up to this many bytes, counted as width × height × 4 each.
    static constexpr long long s_cacheBytes = 20000000;

    TB_PreviewCtrl(TB_ItemCol& items, QWidget* parent);
    ~TB_PreviewCtrl() override;

    void SetAnimationSet(CAnimationSetObj* project) { m_project = project; }
    void SelectItem(const TB_ItemId& id);
    TB_ItemId GetSelectedItemId() const { return m_selected; }
    void ClearSelection() { SelectItem(0); }
    void Refresh();
    void RedrawPreview();
    void DrawFrame(int frame);
    void Enable();
    void StopTimer();
    void ClearPixmapCache();
    void SizeUI(bool show);

    int GetFrameCount() const { return m_frameCount; }
    int GetCurrentFrame() const { return m_currentFrame; }
    std::size_t GetCachedFrameCount() const { return m_cache.size(); }
    int GetPictureWidth() const { return m_pictureWidth; }
    int GetPictureHeight() const { return m_pictureHeight; }
    QTimer* GetTimer() const { return m_timer; }
    QLabel* GetLabel() const { return m_label; }
    QToolButton* GetPlayButton() const { return m_playStop; }
    QSlider* GetSlider() const { return m_slider; }
    QCheckBox* GetEnableBox() const { return m_enable; }

public slots:
    void OnTimeout();
    void OnPlay();
    void OnStop();
    void OnPlayStop(bool on);
    void OnEnableButton(bool on);
    void OnFrameSliderValueChanged(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LetGoOfMedia();
    void Choose(const TB_ItemId& id);
    // A sound file of the library: ▶ plays it, the slider following its frames; false when it cannot be read.
    bool ChooseSound(const TB_TemplateNode& node);
    bool Render(int frame);
    void ShowEmpty();
    // Sets the renderer up for the picture size when the canvas has another.
    void SetupRenderer();

    TB_ItemCol& m_items;
    CAnimationSetObj* m_project = nullptr;
    QTimer* m_timer;
    QVBoxLayout* m_vertical;
    QHBoxLayout* m_horizontal;
    QSlider* m_slider;
    QToolButton* m_playStop;
    QCheckBox* m_enable;
    QLabel* m_label;
    int m_pictureWidth = 40;
    int m_pictureHeight = 40;
    TB_ItemId m_selected;
    UT_SharedPtr<AS_MediaObj> m_media;
    // The player of a sound file shown; its time is that of the frame shown while it plays.
    std::unique_ptr<MMX_SoundPlayer> m_soundPlayer;
    int m_frameCount = 0;
    int m_currentFrame = 0;
    std::unique_ptr<SR_BitMapCanvasQImage> m_canvas;
    std::unique_ptr<SR_BitMapRenderer> m_renderer;
    std::unique_ptr<MMX_FrameRenderer> m_frameRenderer;
    std::map<int, std::unique_ptr<QPixmap>> m_cache;
    bool m_playable = true;
    bool m_enabled = true;
};
