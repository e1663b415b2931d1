#pragma once

#include "app/soundeditor/SE_DataObserverInterface.h"
#include "app/soundeditor/SE_PlaybackPointerDisplay.h"
#include "app/soundeditor/SE_View.h"

#include <cstdint>
#include <memory>

class MMX_SoundPlayer;
class QObject;
class SE_Ruler;
class SE_SoundLevelDlgData;
class SE_SoundLevelDragOperation;
class SE_SoundLevelEditorDlg;

// The level strip: every clip of the edited level as a box on a frame ruler, with the playback pointer and the
// playback range. Presses select and drag clips, place the pointer or scrub the level's sound; a drag holds its
// provisional frames until the release writes them into the model.
class SE_SoundLevelView : public SE_View, public SE_DataObserverInterface
{
public:
    static constexpr int s_viewId = 0x54726163;

    enum drag_type
    {
        eDragStartFrame = 0,
        eDragStopFrame = 1,
        eDragClip = 2,
    };
    // 0 keeps the pointer's place on screen, 1 brings it into view at the near edge, 2 at the left edge.
    enum PointerScrollType
    {
        eKeep = 0,
        eNearEdge = 1,
        eLeftEdge = 2,
    };

    SE_SoundLevelView(SE_SoundLevelDlgData* model, int height);
    ~SE_SoundLevelView() override;

    void UpdateDisplay();
    // The clip boxes are made again at the next turn of the event loop: the press or release that changed the clip
    // list may be running inside one of them.
    void ReInitDisplay();
    void ReInitDisplayNow();
    void ExtendPlaybackRange();
    void SetPlaybackPointer(int frame, PointerScrollType type);
    int GetPlaybackPointer() const { return m_pointer; }
    // The pointer's x for a 1-based frame.
    int PointerX(int frame) const;
    void Draw(PL_DeviceContext& ctx) override;
    void MouseDown(int x, int y) override;
    void OnUpdateSoundData(SE_UpdateData const& data) override;
    void SetController(SE_SoundLevelEditorDlg* controller) { m_controller = controller; }

    void StartScrubbing();
    void StopScrubbing();
    void DoScrub(int frame);
    bool IsScrubbing() const { return m_scrubbing; }
    bool HasScrubPlayer() const { return m_player != nullptr; }
    void StartDrag(drag_type type, long clip, int x);
    void StopDrag();
    bool InDrag() const { return m_drag != nullptr; }
    SE_Ruler* GetRuler() const { return m_ruler; }

    // What the clip boxes ask.
    SE_SoundLevelDlgData* GetModel() const { return m_model; }
    float GetPixelPerFrame() const;
    long GetFrameRate() const;
    unsigned long GetLooping(long clip) const;
    void GetStartAndStopTime(long clip, float& start, float& stop) const;
    bool BufferIsSelected(long clip) const;
    std::uint32_t GetQuenDalaSoundColor() const;
    void SetSelection(long clip);
    void GetStartAndStopFrame(long clip, long& start, long& stop) const;
    void DrawWave(long clip, PL_DeviceContext& ctx, float pixelsPerSecond, UT_Point const& origin, UT_Size const& size,
                  float from, float to) const;

protected:
    void OnCreateInit() override;
    void OnMouseUp(int x, int y) override;
    void OnPulse() override;

private:
    void SizeImage();
    UT_Rect PointerColumn(int frame) const;

    SE_Ruler* m_ruler = nullptr;
    SE_SoundLevelDlgData* m_model;
    SE_SoundLevelEditorDlg* m_controller = nullptr;
    int m_pointer = 1;
    SE_PlaybackPointerDisplay m_pointerDisplay{true};
    int m_clipHeight;
    bool m_scrubbing = false;
    int m_grabOffset = 0;
    std::unique_ptr<SE_SoundLevelDragOperation> m_drag;
    std::unique_ptr<MMX_SoundPlayer> m_player;
    // The context of the deferred rebuild: gone with the view, so a rebuild never reaches a dead view.
    std::unique_ptr<QObject> m_deferrer;
    bool m_reinitPending = false;
};

// One clip's box on the level strip; its id is the clip index + 1.
class SE_WaveViewForSoundLevel : public SE_View
{
public:
    explicit SE_WaveViewForSoundLevel(int height);

    void SetDisplayData(long clip);
    long GetClip() const { return GetViewId() - 1; }
    void UpdateDisplay();

protected:
    void OnDraw(PL_DeviceContext& ctx) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    bool OnAdjustCursor(int x, int y) override;

private:
    SE_SoundLevelView* Level() const;
    bool ClipExists() const;
    void DrawWave(PL_DeviceContext& ctx);
    void DrawFrameLabel(PL_DeviceContext& ctx, bool selected, long frame, bool start);

    int m_height;
};
