#pragma once

#include "app/soundeditor/SE_PlaybackPointerDisplay.h"
#include "app/soundeditor/SE_View.h"
#include "document/media/MMX_EnvelopeDesc.h"

#include <memory>
#include <vector>

class MMX_SoundPlayer;
class SE_Ruler;
class SE_SoundBufferDragOperation;
class SE_SoundLevelDlgData;

// The selected clip drawn over its whole sound: the time window highlighted, its loop repetitions, the first and
// last frame labels and the volume envelope of both channels. Presses start the clip drags; values shown come from
// the running drag first, so the strip follows the mouse before the release writes anything.
class SE_WaveViewWithSel : public SE_View
{
public:
    SE_WaveViewWithSel();
    ~SE_WaveViewWithSel() override;

    void SetDisplayData(SE_SoundLevelDlgData* model) { m_model = model; }
    void UpdateDisplaySize(int height);
    float GetNbOfSecondWidth() const;
    bool HasClip() const;
    bool InDrag() const { return m_drag != nullptr; }
    float GetSelectionStartTime() const;
    float GetSelectionStopTime() const;
    long GetSelectionStopFrame() const;
    bool GetSelectionEnvelope(MMX_EnvelopeDesc& out) const;
    void CalcSelRect(UT_Rect& window, UT_Rect& loops, float pixelsPerSecond) const;
    int StopFrameMarker(UT_Rect const& loops, float pixelsPerSecond) const;
    static bool DoPointHitDetection(int x, int y, UT_Point const& p);
    static bool DoLineHitDetection(int x, int y, UT_Point const& a, UT_Point const& b);

protected:
    void OnDraw(PL_DeviceContext& ctx) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    bool OnAdjustCursor(int x, int y) override;
    void OnPulse() override;

private:
    struct Handle
    {
        UT_Point at;
        int point;
        bool left;
    };
    // The envelope handles in hit order: per point the upper before the lower; the two defaults without points.
    std::vector<Handle> Handles(UT_Rect const& loops, float pixelsPerSecond) const;
    // The polyline of one band, from the loops' left edge to their right.
    std::vector<UT_Point> EnvelopeLine(UT_Rect const& loops, float pixelsPerSecond, bool left) const;
    void DrawWave(PL_DeviceContext& ctx, float pixelsPerSecond);
    void DrawEnvelope(PL_DeviceContext& ctx, UT_Rect const& loops, float pixelsPerSecond);
    void DrawFrameTab(PL_DeviceContext& ctx, std::uint32_t colour, long label, int edge, bool rightOfEdge);
    void StartDrag(SE_SoundBufferDragOperation* drag);

    SE_SoundLevelDlgData* m_model = nullptr;
    std::unique_ptr<SE_SoundBufferDragOperation> m_drag;
};

// The clip strip's top view: the seconds ruler over the selected clip, with the playback pointer and scrubbing.
class SE_SingleWaveView : public SE_View
{
public:
    static constexpr int s_viewId = 0x53576176;
    enum PointerScrollType
    {
        eKeep = 0,
        eNearEdge = 1,
        eLeftEdge = 2,
    };

    explicit SE_SingleWaveView(int height);
    ~SE_SingleWaveView() override;

    void SetDisplayData(SE_SoundLevelDlgData* model);
    void UpdateDisplay();
    void ResizeImageBy(int dw, int dh) override;
    void SetPlaybackPointer(float seconds, PointerScrollType type);
    void ResetPlayBackPointer() { m_playbackTime = 0; }
    float GetPlaybackPointer() const { return m_playbackTime; }
    void Draw(PL_DeviceContext& ctx) override;
    void MouseDown(int x, int y) override;
    SE_Ruler* GetRuler() const { return m_ruler; }
    SE_WaveViewWithSel* GetWaveView() const { return m_wave; }
    bool IsScrubbing() const { return m_scrubbing; }

    void StartScrubbing(float position);
    void StopScrubbing();
    void DoScrub(float seconds);

protected:
    void OnCreateInit() override;
    void OnMouseUp(int x, int y) override;
    void OnPulse() override;

private:
    int PointerX(float seconds) const;
    UT_Rect PointerColumn(float seconds) const;

    SE_Ruler* m_ruler = nullptr;
    SE_WaveViewWithSel* m_wave = nullptr;
    SE_SoundLevelDlgData* m_model = nullptr;
    float m_playbackTime = 0;
    SE_PlaybackPointerDisplay m_pointerDisplay{true};
    int m_waveHeight;
    bool m_scrubbing = false;
    std::unique_ptr<MMX_SoundPlayer> m_player;
};
