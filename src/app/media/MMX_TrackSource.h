#pragma once

#include "graphics/imagecodec/QT_Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class AS_SceneExportIterator;
class AS_SoundCol;
class MMX_BitmapExporter;
class MMX_QuickTimeCanvas;
class MMX_SoundTrackDataIterator;
class SR_BitMapRenderer;
class VL_DrawingView;

// The settings an encoder was configured with, as the exporter hands them in: per track kind ('vide', 'soun') the
// raw bytes of each setting by its code.
struct MMX_ExportSettings
{
    std::map<std::uint32_t, std::map<std::uint32_t, std::vector<std::uint8_t>>> values;
};

// A duration or a point in time: value units of 1/scale seconds.
struct MMX_TimeRecord
{
    std::int64_t value = 0;
    std::int32_t scale = 0;
    std::int32_t base = 0;
};

// How the pixels of a video sample are laid out.
struct MMX_ImageDescription
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t depth = 0;
    std::int32_t bytesPerRow = 0;
    std::int64_t dataSize = 0;
};

// How the samples of a sound sample are laid out.
struct MMX_SoundDescription
{
    std::int32_t descriptionSize = 36;
    std::uint32_t dataFormat = 0;
    std::int16_t channels = 0;
    std::int16_t sampleSize = 0;
    std::uint32_t sampleRate = 0; // 16.16 fixed point
};

// One request of the encoder for the sample at a time, and the source's answer.
struct MMX_ExportDataRequest
{
    // Asked: the time in the track's time scale, and the scale.
    std::int64_t requestedTime = 0;
    std::int32_t timeScale = 0;
    // Answered.
    std::int32_t trackId = 0;
    std::int64_t actualTime = 0;
    const void* dataPtr = nullptr;
    std::int64_t dataSize = 0;
    const void* description = nullptr;
    std::uint32_t descriptionType = 0;
    std::int32_t descriptionSeed = 0;
    std::int32_t actualSampleCount = 0;
    std::int32_t durationPerSample = 0;
    std::int32_t sampleFlags = 0;
};

// A track of an exported movie that an encoder pulls. Answers are result codes: 0, s_endOfData when the track has
// no more samples, s_parameter for a property it does not answer, s_memoryFull when it could not make what it
// needs, or the code of a failure of the layer below.
class MMX_TrackSource
{
public:
    static constexpr int s_noErr = 0;
    static constexpr int s_endOfData = -39;
    static constexpr int s_parameter = -50;
    static constexpr int s_memoryFull = -108;

    // Properties every source answers: the track's duration (an MMX_TimeRecord) and whether the encoder keeps its
    // configured settings (a bool, always true).
    static constexpr std::uint32_t s_duration = QT_FourCharCode("dura");
    static constexpr std::uint32_t s_useConfiguredSettings = QT_FourCharCode("ucfg");

    // The settings are not owned and may be null (every setting missing).
    explicit MMX_TrackSource(const MMX_ExportSettings* settings) : m_settings(settings) {}
    virtual ~MMX_TrackSource();
    MMX_TrackSource(const MMX_TrackSource&) = delete;
    MMX_TrackSource& operator=(const MMX_TrackSource&) = delete;

    // Writes the property's value at answer: a fixed number of bytes, or a std::vector<std::uint8_t> for the
    // properties whose value has no fixed size.
    virtual int GetProperty(std::uint32_t property, void* answer) const = 0;
    virtual int GetData(MMX_ExportDataRequest& request) = 0;

    std::int32_t GetTrackId() const { return m_trackId; }
    void SetTrackId(std::int32_t id) { m_trackId = id; }

protected:
    // How a setting is handed over: so many bytes, or a copy of all of them in a vector.
    static constexpr int s_wholeSetting = -1;
    // The setting of the track kind: s_parameter when the settings lack it.
    int CopySetting(std::uint32_t kind, std::uint32_t property, int size, void* answer) const;

private:
    std::int32_t m_trackId = 0;
    const MMX_ExportSettings* m_settings = nullptr;
};

// The video track: every exported frame is one sample of 100 time units, rendered on request into one canvas.
class MMX_VideoTrackSource : public MMX_TrackSource
{
public:
    static constexpr std::uint32_t s_kind = QT_FourCharCode("vide");

    // Nothing is rendered until the first request. The frames and the view are not owned; the view may be null.
    MMX_VideoTrackSource(const MMX_ExportSettings* settings, int width, int height, int depth,
                         AS_SceneExportIterator& frames, VL_DrawingView* view);
    ~MMX_VideoTrackSource() override;

    int GetProperty(std::uint32_t property, void* answer) const override;
    int GetData(MMX_ExportDataRequest& request) override;

private:
    int Prepare();
    int RenderSample(MMX_ExportDataRequest& request);

    AS_SceneExportIterator* m_frames = nullptr;
    VL_DrawingView* m_view = nullptr;
    std::unique_ptr<SR_BitMapRenderer> m_renderer;
    std::unique_ptr<MMX_QuickTimeCanvas> m_canvas;
    std::unique_ptr<MMX_BitmapExporter> m_exporter;
    MMX_ImageDescription m_description;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_depth = 0;
};

// The sound track: the export's sound cells mixed into 44100 Hz 16-bit stereo, delivered up to 256 sample frames at
// a time; it ends where the last exported frame begins.
class MMX_AudioTrackSource : public MMX_TrackSource
{
public:
    static constexpr std::uint32_t s_kind = QT_FourCharCode("soun");
    static constexpr int s_rate = 44100;
    static constexpr int s_bufferFrames = 256;

    // Throws std::invalid_argument for a frame rate of 0 or less.
    MMX_AudioTrackSource(const MMX_ExportSettings* settings, const AS_SoundCol& column, int lastFrame, int frameRate);
    ~MMX_AudioTrackSource() override;

    int GetProperty(std::uint32_t property, void* answer) const override;
    int GetData(MMX_ExportDataRequest& request) override;

    const MMX_SoundDescription& GetDescription() const { return m_description; }

private:
    int FillSample(MMX_ExportDataRequest& request);

    std::unique_ptr<MMX_SoundTrackDataIterator> m_mixer;
    std::int64_t m_position = 0;
    std::vector<std::int16_t> m_buffer;
    MMX_SoundDescription m_description;
    std::int32_t m_lastFrame = 0;
    std::int32_t m_frameRate = 0;
};
