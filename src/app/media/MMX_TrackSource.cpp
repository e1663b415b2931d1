/*
 * Supplies an encoder with the video and sound samples of an exported movie, one request at a
 * time. GetProperty answers what the source knows itself, such as the duration, and looks other
 * codes up in a size table before CopySetting fetches their bytes from the export settings.
 * GetData fills the request with pointers to buffers and descriptions that the source owns, so a
 * sample has to be used before the next request overwrites it. Exceptions thrown while a sample is
 * made become result codes there.
 */
#include "app/media/MMX_TrackSource.h"

#include "app/media/MMX_BitmapExporter.h"
#include "app/media/MMX_QuickTimeCanvas.h"
#include "document/media/AS_SoundCol.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundTrackDataIterator.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/CAnimationSetObj.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/imagecodec/QT_Exception.h"
#include "graphics/renderer/SR_BitMapRenderer.h"

#include <QImage>

#include <climits>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace MMX_TrackSourceParts {

// Frame n starts at time n * 100, and the track's time scale is the frame rate times 100: at 24
// frames a second the scale is 2400 and frame 3 starts at 300.
constexpr std::int64_t kVideoUnitsPerFrame = 100;
constexpr int kChannels = 2;
constexpr int kBits = 16;
// 44100 is 0xAC44, placed in the upper half of a 16.16 fixed-point number; it has to agree with
// s_rate.
constexpr std::uint32_t kSoundRate16_16 = 0xAC440000u;
constexpr std::uint32_t kSigned16 = QT_FourCharCode("twos");

struct SettingSize
{
    std::uint32_t property;
    // Passed to CopySetting unchanged, so kWhole must keep the same value as
    // MMX_TrackSource::s_wholeSetting.
    int size;
};

// The settings a video encoder may ask for, and the bytes each takes; the rest are not answered.
constexpr int kWhole = -1;
constexpr SettingSize kVideoSettings[] = {
    {QT_FourCharCode("ksim"), 4},      {QT_FourCharCode("pref"), 4},      {QT_FourCharCode("sequ"), 4},
    {QT_FourCharCode("wndw"), 4},      {QT_FourCharCode("cmfr"), 4},      {QT_FourCharCode("cflg"), 2},
    {QT_FourCharCode("tprl"), 12},     {QT_FourCharCode("sptl"), 14},     {QT_FourCharCode("drat"), 16},
    {QT_FourCharCode("xprc"), 44},     {QT_FourCharCode("ssta"), kWhole}, {QT_FourCharCode("iflt"), kWhole},
    {QT_FourCharCode("ctyl"), kWhole}, {QT_FourCharCode("clut"), kWhole}, {QT_FourCharCode("cdec"), kWhole},
};
constexpr SettingSize kSoundSettings[] = {
    {QT_FourCharCode("ssct"), 4}, {QT_FourCharCode("ssrt"), 4},      {QT_FourCharCode("sscc"), 2},
    {QT_FourCharCode("ssss"), 2}, {QT_FourCharCode("cdec"), kWhole},
};

// A linear search; null means the property is not in the table, which the callers answer with
// s_parameter.
template <std::size_t N> const SettingSize* Find(const SettingSize (&table)[N], std::uint32_t property)
{
    for (const SettingSize& entry : table) {
        if (entry.property == property)
            return &entry;
    }
    return nullptr;
}

// Turns a whole number into 16.16 fixed point: 640 becomes 41943040. The shift is done unsigned,
// and the value has to stay below 32768 for the result to remain positive.
std::int32_t Fixed16(int value)
{
    return std::int32_t(std::uint32_t(value) << 16);
}

// A failure of the layer below as the code the encoder understands.
int CodeOf(const std::exception_ptr& failure)
{
    // Rethrowing lets the catch clauses sort the failure by type: a QT_Exception keeps its own
    // code, and anything else is reported as s_memoryFull.
    try {
        std::rethrow_exception(failure);
    } catch (const QT_Exception& exception) {
        return exception.m_error;
    } catch (...) {
        return MMX_TrackSource::s_memoryFull;
    }
}

} // namespace MMX_TrackSourceParts

MMX_TrackSource::~MMX_TrackSource() = default;

// Null settings, an absent track kind and an absent property all give s_parameter, and answer is
// then left untouched.
int MMX_TrackSource::CopySetting(std::uint32_t kind, std::uint32_t property, int size, void* answer) const
{
    if (m_settings == nullptr)
        return s_parameter;
    const auto track = m_settings->values.find(kind);
    if (track == m_settings->values.end())
        return s_parameter;
    const auto setting = track->second.find(property);
    if (setting == track->second.end())
        return s_parameter;
    const std::vector<std::uint8_t>& bytes = setting->second;
    // Here answer must point to an existing vector, whose contents are replaced; for other sizes
    // it must point to at least size writable bytes.
    if (size == s_wholeSetting) {
        *static_cast<std::vector<std::uint8_t>*>(answer) = bytes;
        return s_noErr;
    }
    // A setting shorter than its property is refused rather than read past.
    if (bytes.size() < std::size_t(size))
        return s_parameter;
    // A setting longer than its property is cut: of 6 stored bytes, a 4-byte property receives the
    // first 4.
    std::memcpy(answer, bytes.data(), std::size_t(size));
    return s_noErr;
}

// --- video ---

MMX_VideoTrackSource::MMX_VideoTrackSource(const MMX_ExportSettings* settings, int width, int height, int depth,
                                           AS_SceneExportIterator& frames, VL_DrawingView* view)
    : MMX_TrackSource(settings), m_frames(&frames), m_view(view), m_width(width), m_height(height), m_depth(depth)
{
}

MMX_VideoTrackSource::~MMX_VideoTrackSource()
{
    // The exporter renders with the renderer into the canvas: it goes first.
    m_exporter.reset();
    m_renderer.reset();
    m_canvas.reset();
}

// The property decides what answer must point to: an MMX_TimeRecord, a bool, a 32-bit fixed-point
// number, or the bytes or vector that CopySetting writes.
int MMX_VideoTrackSource::GetProperty(std::uint32_t property, void* answer) const
{
    using namespace MMX_TrackSourceParts;
    // The duration ends one unit before the end of the last frame: 48 frames at 24 a second give
    // 4799 at scale 2400, and 4799 / 100 is still frame 47. Without an animation set the scale is
    // 0.
    if (property == s_duration) {
        *static_cast<MMX_TimeRecord*>(answer) = {
            std::int64_t(m_frames->GetTotalNbOfFrames()) * kVideoUnitsPerFrame - 1,
            std::int32_t(m_frames->GetAnimationSet() ? m_frames->GetAnimationSet()->GetFrameRate() * 100 : 0), 0};
        return s_noErr;
    }
    if (property == s_useConfiguredSettings) {
        *static_cast<bool*>(answer) = true;
        return s_noErr;
    }
    if (property == QT_FourCharCode("wdth") || property == QT_FourCharCode("hegt")) {
        *static_cast<std::int32_t*>(answer) = Fixed16(property == QT_FourCharCode("wdth") ? m_width : m_height);
        return s_noErr;
    }
    const SettingSize* setting = Find(kVideoSettings, property);
    return setting ? CopySetting(s_kind, property, setting->size, answer) : s_parameter;
}

// Builds the canvas, then the renderer, then the exporter that uses both. RenderSample takes a
// non-null m_exporter as the sign that all is ready, so it must be set last; after a failure the
// next request tries again.
int MMX_VideoTrackSource::Prepare()
{
    auto canvas = std::make_unique<MMX_QuickTimeCanvas>();
    // The canvas has 32 bits a pixel whatever m_depth says; the depth only sets the renderer's
    // last flag.
    if (m_width <= 0 || m_height <= 0 || !canvas->Create(unsigned(m_width), unsigned(m_height), 32))
        return s_memoryFull;
    m_canvas = std::move(canvas);
    m_renderer = std::make_unique<SR_BitMapRenderer>(true, true, true, true, true, true, m_depth == 32);
    m_exporter = std::make_unique<MMX_BitmapExporter>(m_renderer.get(), m_canvas.get(), *m_frames, m_view);
    const QImage& image = *m_canvas->GetImage();
    // Kept in a member because each answered request carries a pointer to it.
    m_description = {image.width(), image.height(), image.depth(), int(image.bytesPerLine()), image.sizeInBytes()};
    return s_noErr;
}

int MMX_VideoTrackSource::RenderSample(MMX_ExportDataRequest& request)
{
    using MMX_TrackSourceParts::kVideoUnitsPerFrame;
    if (!m_exporter) {
        const int prepared = Prepare();
        if (prepared != s_noErr)
            return prepared;
    }
    // Rounds down to the start of a frame: a request for time 250 renders frame 2 and answers with
    // time 200.
    const std::int64_t frame = request.requestedTime / kVideoUnitsPerFrame;
    // The sign is tested on the time and not on the frame, because division rounds toward zero and
    // -50 would pass as frame 0. The upper limit keeps the cast to int from losing bits, and
    // rendering comes last so that it runs only for frames in range.
    if (request.requestedTime < 0 || frame > INT32_MAX || !m_exporter->RenderFrame(int(frame)))
        return s_endOfData;
    request.actualTime = frame * kVideoUnitsPerFrame;
    request.dataPtr = m_canvas->GetImage()->constBits();
    request.dataSize = m_description.dataSize;
    request.description = &m_description;
    request.descriptionType = s_kind;
    request.descriptionSeed = 1;
    request.actualSampleCount = 1;
    request.durationPerSample = int(kVideoUnitsPerFrame);
    request.sampleFlags = 0;
    return s_noErr;
}

// The track id is filled in first, so the request carries it even when rendering fails.
int MMX_VideoTrackSource::GetData(MMX_ExportDataRequest& request)
{
    request.trackId = GetTrackId();
    try {
        return RenderSample(request);
    } catch (...) {
        return MMX_TrackSourceParts::CodeOf(std::current_exception());
    }
}

// --- sound ---

MMX_AudioTrackSource::MMX_AudioTrackSource(const MMX_ExportSettings* settings, const AS_SoundCol& column, int lastFrame,
                                           int frameRate)
    : MMX_TrackSource(settings),
      m_mixer(std::make_unique<MMX_SoundTrackDataIterator>(true, s_rate, MMX_TrackSourceParts::kBits,
                                                           MMX_TrackSourceParts::kChannels, frameRate)),
      m_buffer(std::size_t(s_bufferFrames) * MMX_TrackSourceParts::kChannels), m_lastFrame(lastFrame),
      m_frameRate(frameRate)
{
    using namespace MMX_TrackSourceParts;
    m_mixer->AddBuffers(column);
    m_mixer->Begin(s_rate, kBits, kChannels);
    // The description repeats the format given to the mixer from the same constants; change them
    // together, or the encoder will misread the buffer.
    m_description.dataFormat = kSigned16;
    m_description.channels = kChannels;
    m_description.sampleSize = kBits;
    m_description.sampleRate = kSoundRate16_16;
}

// Defined here, where MMX_SoundTrackDataIterator is a complete type, as the unique_ptr that
// deletes it requires.
MMX_AudioTrackSource::~MMX_AudioTrackSource() = default;

int MMX_AudioTrackSource::GetProperty(std::uint32_t property, void* answer) const
{
    using namespace MMX_TrackSourceParts;
    // Counts sample frames up to the end of the last frame: lastFrame 47 at 24 frames a second
    // gives 48 * 44100 / 24 = 88200, two seconds. The widening of m_lastFrame keeps the product in
    // 64 bits.
    if (property == s_duration) {
        *static_cast<MMX_TimeRecord*>(answer) = {(std::int64_t(m_lastFrame) + 1) * s_rate / m_frameRate, s_rate, 0};
        return s_noErr;
    }
    if (property == s_useConfiguredSettings) {
        *static_cast<bool*>(answer) = true;
        return s_noErr;
    }
    const SettingSize* setting = Find(kSoundSettings, property);
    return setting ? CopySetting(s_kind, property, setting->size, answer) : s_parameter;
}

int MMX_AudioTrackSource::FillSample(MMX_ExportDataRequest& request)
{
    // In 64 bits: past half an hour the products leave 32.
    const std::int64_t time = request.requestedTime;
    // Compares time / timeScale with m_lastFrame / m_frameRate by cross-multiplying, so nothing is
    // rounded. With a scale of 44100, 24 frames a second and last frame 47 the limit is 86362.5:
    // time 86362 is answered and 86363 is the end.
    if (time < 0 || time >= std::int64_t(m_mixer->GetSampleCount()) ||
        time * m_frameRate >= std::int64_t(request.timeScale) * m_lastFrame)
        return s_endOfData;
    request.trackId = GetTrackId();
    // m_position is where the mixer will read next. Requests that follow on from each other need
    // no seek, and neither does a first request at time 0.
    if (time != m_position) {
        m_mixer->Seek(static_cast<unsigned long>(time));
        m_position = time;
    }
    // Goes in as the room in the buffer, in sample frames, and afterwards holds the number
    // delivered, which may be smaller for the last block.
    unsigned long frames = s_bufferFrames;
    if (!m_mixer->FillNextBuffer(m_buffer.data(), frames))
        return s_endOfData;
    m_position += std::int64_t(frames);
    request.actualTime = time;
    request.dataPtr = m_buffer.data();
    // Sample frames become bytes: a full block of 256 is 256 * 2 channels * 2 bytes = 1024.
    request.dataSize = std::int64_t(frames) * MMX_TrackSourceParts::kChannels * (MMX_TrackSourceParts::kBits / 8);
    request.description = &m_description;
    request.descriptionType = s_kind;
    request.descriptionSeed = 1;
    request.actualSampleCount = int(frames);
    request.durationPerSample = 1;
    request.sampleFlags = 0;
    return s_noErr;
}

int MMX_AudioTrackSource::GetData(MMX_ExportDataRequest& request)
{
    try {
        return FillSample(request);
    } catch (...) {
        return MMX_TrackSourceParts::CodeOf(std::current_exception());
    }
}
