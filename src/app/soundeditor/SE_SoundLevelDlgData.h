#pragma once

#include "app/soundeditor/SE_DataObserverInterface.h"
#include "document/media/MMX_EnvelopeDesc.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundBufferDesc.h"
#include "document/media/MMX_SoundData.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/shared/OB_Observable.h"
#include "foundation/shared/UT_Hook.h"
#include "foundation/strings/UT_String.h"
#include "foundation/units/UT_Point.h"
#include "foundation/units/UT_Size.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class AS_SoundColElem;
class PL_DeviceContext;
class QWidget;

using SE_DataObservable =
    OB_Observable<SE_DataObserverInterface, const SE_UpdateData, &SE_DataObserverInterface::OnUpdateSoundData>;

// The model behind the sound level editor: the clips of one sound level (a private copy the caller owns, with the
// level's streamed flag), the editor's selection, zoom, playback range and scrubbing flag. Every change goes through
// it, is clamped so that the clips stay in start order without overlapping, and is told to the observers as one
// word of change bits.
//
// Clip frames are 0-based with an exclusive stop frame; the playback range is 1-based. Times are seconds into the
// clip's sound. An index that is not below the clip count throws std::out_of_range.
class SE_SoundLevelDlgData : public SE_DataObservable
{
public:
    // Asks for the sound files to import, starting in the folder given; empty when the user cancels.
    using SoundFileChooser =
        std::function<std::vector<PL_FileSpec>(PL_FileSpec const& folder, UT_String const& filter, QWidget* parent)>;
    // The open-file dialog named "SoundImport"; tests put in their own choice.
    static UT_Hook<SoundFileChooser>& SoundFileChooserHook();

    // A frame rate of 0 or less throws std::invalid_argument: every frame computation divides by it.
    SE_SoundLevelDlgData(std::vector<AS_DopeSheetSoundCell>& cells, bool& streamed, long frameRate,
                         unsigned long levelColour);
    ~SE_SoundLevelDlgData() override;

    // The observer leaves this model by itself when it is destroyed.
    void AttachObserver(SE_DataObserverInterface* observer);
    void DetachObserver(SE_DataObserverInterface* observer);

    // Queries.
    unsigned long GetNbOfBuffer() const { return static_cast<unsigned long>(m_cells->size()); }
    long GetFrameRate() const { return m_frameRate; }
    std::uint32_t GetQuenDalaSoundColor() const { return m_levelColour; }
    int GetSelection() const { return m_selection; }
    float GetZoomFactor() const { return m_zoom; }
    float GetPixelPerSecond() const;
    float GetPixelPerFrame() const;
    long GetStartFrame(long clip) const;
    long GetStopFrame(long clip) const;
    long GetFirstStartFrame() const;
    long GetLastStopFrame() const;
    float GetStartTime(long clip) const;
    float GetStopTime(long clip) const;
    float GetVolume(long clip) const;
    unsigned long GetLooping(long clip) const;
    // True when the envelope has at least one point.
    bool GetEnvelope(long clip, MMX_EnvelopeDesc& out) const;
    bool GetSoundFormat(long clip, MMX_SoundData::SoundFormat& out) const;
    void GetFileName(long clip, UT_String& out) const;
    MMX_SoundBuffer* GetSoundBuffer(long clip) const;
    void GetRange(float& start, float& stop) const;
    void GetPlaybackRangeSelection(long& start, long& stop) const;
    bool ScrubbingEnabled() const { return m_scrubbing; }
    bool Streamed() const { return *m_streamed; }
    bool LipSyncExistAtFrame(long frame) const;
    bool LipSyncExistForSound(long clip) const;
    bool LipSynchIsValidForSound(long clip) const;
    bool GetLipSyncInfo(long frame, UT_String& name, int& mouth) const;

    // Changes.
    void SetSelection(int clip);
    void SetZoomFactor(float zoom);
    // The range spans at least one frame and starts at frame 1 or later.
    void SetRange(float start, float stop);
    // Writes the description as it is, unchecked and untold.
    void SetSoundDesc(long clip, MMX_SoundBufferDesc const& desc);
    void SetStartTime(long clip, float time);
    void SetStopTime(long clip, float time);
    // Moves the time window as a whole, kept inside the sound.
    void SetStartTimeStopTime(long clip, float start, float stop);
    // Limited to 0 .. 10; a negative index does nothing.
    void SetVolume(long clip, float volume);
    void SetEnvelope(long clip, MMX_EnvelopeDesc const& envelope);
    // More loops lengthen the clip up to the next clip; fewer leave its stop frame.
    void SetLooping(long clip, long count);
    void SetLipSyncInfo(long frame, int mouth);
    void SetLipSyncInfo(long frame, UT_String const& name);
    void ComputeLipSync(long clip, QWidget* parent);
    void SetScrubbing(bool on) { m_scrubbing = on; }
    void SetStreamed(bool on) { *m_streamed = on; }
    // One mix entry per clip, in clip order; rebuilt at every call, dropped at every change of the clip list.
    std::vector<AS_SoundColElem>* InitLevelPlayBack();

    // Time clamps: a refused request answers the current value.
    float ClipStartTime(long clip, float time) const;
    float ClipStopTime(long clip, float time) const;

    // Placement of clips on the level's frames.
    long ClipStartFrame(int clip, long frame) const;
    long ClipStopFrame(int clip, long frame) const;
    void SetStartFrame(int clip, long frame);
    void SetStopFrame(int clip, long frame);
    // Clip index to new start frame; all moves apply as one change or, when two clips would meet, none does.
    void MoveSounds(std::map<int, long> const& moves);
    // How the playback range follows one moved clip.
    void CalculateNewRange(unsigned long clip, unsigned long position, long oldStart, long oldStop, long newStart,
                           long newStop, float& rangeStart, float& rangeStop) const;
    bool InsertIsOK(long frame) const;
    void EraseSoundBuffer(int clip);
    void ImportSoundBuffer(long frame, QWidget* parent);

    // Draws the clip's waveform between two times into the rectangle at origin of the size given, in the colour
    // (0x00BBGGRR); two lines of the left and right channel for a stereo sound or when asked, else one.
    void DrawWave(long clip, PL_DeviceContext& dc, float pixelsPerSecond, UT_Point const& origin, UT_Size const& size,
                  float startTime, float stopTime, std::uint32_t colour, bool twoChannels) const;

private:
    AS_DopeSheetSoundCell& Cell(long clip) const;
    MMX_SoundBufferDesc Desc(long clip) const;
    void WriteDesc(long clip, MMX_SoundBufferDesc const& desc);
    // The stop frame where the clip's loops of its time window end, or the next clip's start frame when nearer.
    void FitStopFrame(long clip, MMX_SoundBufferDesc& desc) const;
    // The sound's length in seconds; false when its format is unknown.
    bool Duration(long clip, float& duration) const;
    // The first clip that covers the frame, or null.
    AS_DopeSheetSoundCell* CoveringCell(long frame) const;
    void Notify(std::uint32_t bits);
    void DropLevelPlayBack();
    // Both range ends follow one clip edge moving from one frame to another.
    static void FollowEdge(float& rangeEnd, long from, long to);
    // Moves one edge of a clip to a frame already clamped, the playback range following it.
    void MoveClipEdge(int clip, long frame, std::uint32_t MMX_SoundBufferDesc::*edge);
    // One imported file inserted at the frame; false when the import must end.
    bool ImportOneFile(PL_FileSpec const& file, long frame, QWidget* parent);
    static void DrawChannel(PL_DeviceContext& dc, MMX_SoundBuffer::WaveFormRange const& pairs, long right, double x0,
                            double step, double scale, long centreY, bool firstChannel);

    std::vector<AS_DopeSheetSoundCell>* m_cells;
    std::unique_ptr<std::vector<AS_SoundColElem>> m_levelPlayBack;
    bool* m_streamed;
    std::uint32_t m_levelColour;
    long m_frameRate;
    float m_zoom = 1.0f;
    int m_selection = -1;
    float m_rangeStart = 0;
    float m_rangeStop = 0;
    bool m_scrubbing = false;
    // Observers hold it weakly, to know whether the model they would leave still lives.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};
