/*
 * Gives the sound level editor one place to read and change the caller's sound cells. The cells
 * are referenced, not copied, so they must outlive this object, and edits reach them at once. A
 * typical setter takes a descriptor copy from Desc, limits the new value, returns if nothing
 * changed, then stores it through WriteDesc and calls Notify with the bit for what changed.
 * Selection, zoom and range are kept here and do not touch the cells. The drawing methods at the
 * end only read the sound.
 */
#include "app/soundeditor/SE_SoundLevelDlgData.h"

#include "app/media/LipSyncDetection.h"
#include "document/media/AS_SoundColElem.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "graphics/platform/PL_DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

SE_DataObserverInterface::~SE_DataObserverInterface()
{
    // The model may be destroyed first. The weak reference has then expired, and the stored
    // pointer must not be used; the same test covers an observer that was not attached.
    if (!m_observedAlive.expired())
        m_observed->DetachObserver(this);
}

SE_SoundLevelDlgData::SE_SoundLevelDlgData(std::vector<AS_DopeSheetSoundCell>& cells, bool& streamed, long frameRate,
                                           unsigned long levelColour)
    : m_cells(&cells), m_streamed(&streamed), m_levelColour(static_cast<std::uint32_t>(levelColour)),
      m_frameRate(frameRate)
{
    // GetPixelPerFrame divides by the rate, and frame counts are multiplied by it.
    if (frameRate <= 0)
        throw std::invalid_argument("SE_SoundLevelDlgData: the frame rate must be positive");
}

SE_SoundLevelDlgData::~SE_SoundLevelDlgData() = default;

void SE_SoundLevelDlgData::AttachObserver(SE_DataObserverInterface* observer)
{
    SE_DataObservable::AttachObserver(observer);
    observer->m_observed = this;
    observer->m_observedAlive = m_alive;
}

void SE_SoundLevelDlgData::DetachObserver(SE_DataObserverInterface* observer)
{
    SE_DataObservable::DetachObserver(observer);
    // An observer remembers one model, so the link is cleared only if it still points here.
    if (observer && observer->m_observed == this) {
        observer->m_observed = nullptr;
        observer->m_observedAlive.reset();
    }
}

AS_DopeSheetSoundCell& SE_SoundLevelDlgData::Cell(long clip) const
{
    // The cast turns a negative clip into a huge number, so this one test rejects -1 as well as an
    // index past the end.
    if (static_cast<unsigned long>(clip) >= m_cells->size())
        throw std::out_of_range("vector [] access out of range");
    return (*m_cells)[static_cast<std::size_t>(clip)];
}

MMX_SoundBufferDesc SE_SoundLevelDlgData::Desc(long clip) const
{
    // The result is a copy: changing it has no effect on the cell until it goes through WriteDesc.
    MMX_SoundBufferDesc desc;
    Cell(clip).GetProperties(&desc);
    return desc;
}

void SE_SoundLevelDlgData::WriteDesc(long clip, MMX_SoundBufferDesc const& desc)
{
    Cell(clip).SetProperties(&desc);
    // The playback list holds copies of the clips' frames.
    DropLevelPlayBack();
}

bool SE_SoundLevelDlgData::Duration(long clip, float& duration) const
{
    MMX_SoundData::SoundFormat format;
    // On failure the output is left untouched, so callers set their own starting value.
    if (!GetSoundFormat(clip, format))
        return false;
    duration = format.duration;
    return true;
}

void SE_SoundLevelDlgData::Notify(std::uint32_t bits)
{
    SE_UpdateData const data{bits};
    UpdateAllObserver(nullptr, data);
}

void SE_SoundLevelDlgData::DropLevelPlayBack()
{
    m_levelPlayBack.reset();
}

float SE_SoundLevelDlgData::GetPixelPerSecond() const
{
    // Zoom 0 gives 12 pixels per second, 0.5 gives 486 and 1 gives 960. The result is above zero
    // over the whole zoom range, so callers can divide by it.
    return m_zoom * 948.0f + 12.0f;
}

float SE_SoundLevelDlgData::GetPixelPerFrame() const
{
    return GetPixelPerSecond() / static_cast<float>(m_frameRate);
}

long SE_SoundLevelDlgData::GetStartFrame(long clip) const
{
    return static_cast<long>(Cell(clip).GetStartFrame());
}

long SE_SoundLevelDlgData::GetStopFrame(long clip) const
{
    return static_cast<long>(Cell(clip).GetStopFrame());
}

long SE_SoundLevelDlgData::GetFirstStartFrame() const
{
    return m_cells->empty() ? 0 : GetStartFrame(0);
}

long SE_SoundLevelDlgData::GetLastStopFrame() const
{
    // Takes the last cell as the one that ends last, which relies on the cells being in frame
    // order. FitStopFrame relies on the same order.
    return m_cells->empty() ? 0 : GetStopFrame(static_cast<long>(m_cells->size()) - 1);
}

float SE_SoundLevelDlgData::GetStartTime(long clip) const
{
    return Desc(clip).m_startTime;
}

float SE_SoundLevelDlgData::GetStopTime(long clip) const
{
    return Desc(clip).m_stopTime;
}

float SE_SoundLevelDlgData::GetVolume(long clip) const
{
    return Desc(clip).m_volume;
}

unsigned long SE_SoundLevelDlgData::GetLooping(long clip) const
{
    return Desc(clip).m_loopCount;
}

bool SE_SoundLevelDlgData::GetEnvelope(long clip, MMX_EnvelopeDesc& out) const
{
    // Binding the reference to a member of the temporary descriptor keeps the whole descriptor
    // alive until the function ends.
    MMX_EnvelopeDesc const& envelope = Desc(clip).m_envelope;
    out.m_points = envelope.m_points;
    out.m_maxPoints = envelope.m_maxPoints;
    return !out.m_points.empty();
}

bool SE_SoundLevelDlgData::GetSoundFormat(long clip, MMX_SoundData::SoundFormat& out) const
{
    MMX_SoundBuffer const* buffer = Cell(clip).GetSoundBuffer();
    return buffer && buffer->GetSoundFormat(out);
}

void SE_SoundLevelDlgData::GetFileName(long clip, UT_String& out) const
{
    MMX_SoundBuffer const* buffer = Cell(clip).GetSoundBuffer();
    // Without a buffer, the name stored in the cell is used, so a clip whose sound is missing can
    // still be named.
    out = buffer ? buffer->GetSoundName() : Cell(clip).GetSoundName();
}

MMX_SoundBuffer* SE_SoundLevelDlgData::GetSoundBuffer(long clip) const
{
    return Cell(clip).GetSoundBuffer();
}

void SE_SoundLevelDlgData::GetRange(float& start, float& stop) const
{
    start = m_rangeStart;
    stop = m_rangeStop;
}

void SE_SoundLevelDlgData::GetPlaybackRangeSelection(long& start, long& stop) const
{
    start = static_cast<long>(m_rangeStart);
    stop = static_cast<long>(m_rangeStop);
}

// Finds the first clip that covers the frame, or null in a gap. The stop frame is excluded: a clip
// from 10 to 20 covers 10 to 19, and frame 20 can belong to the clip that follows. Negative frames
// are turned away first, as the unsigned cast would make them large positive ones.
AS_DopeSheetSoundCell* SE_SoundLevelDlgData::CoveringCell(long frame) const
{
    if (frame < 0)
        return nullptr;
    auto const at = static_cast<unsigned long>(frame);
    for (AS_DopeSheetSoundCell& cell : *m_cells) {
        if (cell.GetStartFrame() <= at && at < cell.GetStopFrame())
            return &cell;
    }
    return nullptr;
}

bool SE_SoundLevelDlgData::LipSyncExistAtFrame(long frame) const
{
    AS_DopeSheetSoundCell const* cell = CoveringCell(frame);
    return cell && cell->LipSyncInfoExist();
}

bool SE_SoundLevelDlgData::LipSyncExistForSound(long clip) const
{
    return Cell(clip).LipSyncInfoExist();
}

bool SE_SoundLevelDlgData::LipSynchIsValidForSound(long clip) const
{
    return Cell(clip).LipSyncIsValid();
}

bool SE_SoundLevelDlgData::GetLipSyncInfo(long frame, UT_String& name, int& mouth) const
{
    AS_DopeSheetSoundCell const* cell = CoveringCell(frame);
    // When no clip covers the frame, the result is false and both outputs stay as they were.
    return cell && cell->GetLipSyncInfo(frame, mouth, name);
}

void SE_SoundLevelDlgData::SetSelection(int clip)
{
    // Returning on an unchanged value lets an observer set the same selection again without
    // starting another round of updates.
    if (clip == m_selection)
        return;
    m_selection = clip;
    Notify(SE_UpdateData::eSelection);
}

void SE_SoundLevelDlgData::SetZoomFactor(float zoom)
{
    // Limited before the comparison, so asking for 1.2 when the zoom is already 1 notifies nobody.
    zoom = std::clamp(zoom, 0.0f, 1.0f);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    Notify(SE_UpdateData::eZoom);
}

void SE_SoundLevelDlgData::SetRange(float start, float stop)
{
    if (stop < start + 1.0f)
        stop = start + 1.0f;
    if (start < 1.0f)
        start = 1.0f;
    if (start == m_rangeStart && stop == m_rangeStop)
        return;
    m_rangeStart = start;
    m_rangeStop = stop;
    Notify(SE_UpdateData::eRange);
}

void SE_SoundLevelDlgData::SetSoundDesc(long clip, MMX_SoundBufferDesc const& desc)
{
    WriteDesc(clip, desc);
}

// Returns the start time that a request would lead to, without storing it, so a drag can preview
// it. A request at or past the stop is refused, not limited: for a window of 2 to 5, -1 gives 0, 4
// gives 4 and 6 gives the present start, 2.
float SE_SoundLevelDlgData::ClipStartTime(long clip, float time) const
{
    time = std::max(time, 0.0f);
    MMX_SoundBufferDesc const desc = Desc(clip);
    return time >= desc.m_stopTime ? desc.m_startTime : time;
}

// The counterpart for the stop time. For a window of 2 to 5 in a sound of 8 seconds, 1 gives the
// present stop, 5, and 9 gives 8. Without a known duration there is no upper limit.
float SE_SoundLevelDlgData::ClipStopTime(long clip, float time) const
{
    MMX_SoundBufferDesc const desc = Desc(clip);
    if (time < desc.m_startTime)
        return desc.m_stopTime;
    float duration = 0;
    if (Duration(clip, duration))
        time = std::min(time, duration);
    return time;
}

void SE_SoundLevelDlgData::FitStopFrame(long clip, MMX_SoundBufferDesc& desc) const
{
    // The clip lasts as long as its loops play, shorter as well as longer, up to the next clip.
    double const window = double(desc.m_stopTime) - double(desc.m_startTime);
    // Two loops of 1.5 seconds at 24 frames per second make 72 frames, so a clip starting at frame
    // 10 stops at 82. The small amount subtracted before rounding up keeps a float error such as
    // 72.0004 from adding a frame, and the clip gets at least one frame before the limit below.
    double const frames = double(desc.m_loopCount) * window * double(m_frameRate);
    auto const reach = static_cast<long>(desc.m_startFrame) + std::max(1L, static_cast<long>(std::ceil(frames - 1e-3)));
    desc.m_stopFrame = static_cast<std::uint32_t>(reach);
    auto const next = static_cast<std::size_t>(clip) + 1;
    // Runs last so that the next clip wins: if it starts at frame 60, the stop frame 82 becomes
    // 60.
    if (next < m_cells->size() && (*m_cells)[next].GetStartFrame() < desc.m_stopFrame)
        desc.m_stopFrame = (*m_cells)[next].GetStartFrame();
}

void SE_SoundLevelDlgData::SetStartTime(long clip, float time)
{
    time = ClipStartTime(clip, time);
    MMX_SoundBufferDesc desc = Desc(clip);
    // A refused time ends here too, because ClipStartTime then returns the present start.
    if (time == desc.m_startTime)
        return;
    desc.m_startTime = time;
    // Must follow the change of the window, which it reads from the descriptor. The cell is
    // written before Notify so that observers read the new values.
    FitStopFrame(clip, desc);
    WriteDesc(clip, desc);
    Notify(SE_UpdateData::eTimeWindow);
}

void SE_SoundLevelDlgData::SetStopTime(long clip, float time)
{
    time = ClipStopTime(clip, time);
    MMX_SoundBufferDesc desc = Desc(clip);
    if (time == desc.m_stopTime)
        return;
    desc.m_stopTime = time;
    FitStopFrame(clip, desc);
    WriteDesc(clip, desc);
    Notify(SE_UpdateData::eTimeWindow);
}

// Moves a window that sticks out of the sound back inside and keeps its length where it fits. In a
// sound of 10 seconds, -1 to 2 becomes 0 to 3, and 8 to 12 becomes 6 to 10. The clip's stop frame
// is not refitted here.
void SE_SoundLevelDlgData::SetStartTimeStopTime(long clip, float start, float stop)
{
    MMX_SoundBufferDesc desc = Desc(clip);
    if (start < 0) {
        // The stop has to be shifted while start still holds the negative amount.
        stop -= start;
        start = 0;
    }
    float duration = 0;
    if (Duration(clip, duration) && stop > duration) {
        // A window longer than the sound starts at its beginning.
        start = std::max(duration - (stop - start), 0.0f);
        stop = duration;
    }
    // Written as a negation so that a NaN is refused along with an empty or reversed window.
    if (!(start < stop) || (start == desc.m_startTime && stop == desc.m_stopTime))
        return;
    desc.m_startTime = start;
    desc.m_stopTime = stop;
    WriteDesc(clip, desc);
    Notify(SE_UpdateData::eTimeWindow);
}

void SE_SoundLevelDlgData::SetVolume(long clip, float volume)
{
    // A negative clip is ignored here instead of throwing in Cell; an index past the end still
    // throws.
    if (clip < 0)
        return;
    MMX_SoundBufferDesc desc = Desc(clip);
    volume = std::clamp(volume, 0.0f, 10.0f);
    if (volume == desc.m_volume)
        return;
    desc.m_volume = volume;
    // No Notify follows, so observers do not hear of a new volume.
    WriteDesc(clip, desc);
}

void SE_SoundLevelDlgData::SetEnvelope(long clip, MMX_EnvelopeDesc const& envelope)
{
    MMX_SoundBufferDesc desc = Desc(clip);
    // Only the points are compared: a different m_maxPoints alone is not written.
    if (envelope.m_points == desc.m_envelope.m_points)
        return;
    desc.m_envelope.m_points = envelope.m_points;
    desc.m_envelope.m_maxPoints = envelope.m_maxPoints;
    WriteDesc(clip, desc);
    Notify(SE_UpdateData::eEnvelope);
}

void SE_SoundLevelDlgData::SetLooping(long clip, long count)
{
    MMX_SoundBufferDesc desc = Desc(clip);
    float duration = 0;
    // If the duration is unknown it stays 0, and the limit depends on the window alone.
    Duration(clip, duration);
    float const window = desc.m_stopTime - desc.m_startTime;
    // The loops may play up to some 24000 seconds of sound; a longer sound still plays once.
    if (window > 0)
        count = std::min(count, std::max(static_cast<long>((24000.0 - duration) / window), 1L));
    count = std::clamp(count, 1L, static_cast<long>(std::numeric_limits<std::uint32_t>::max()));
    if (static_cast<unsigned long>(count) == desc.m_loopCount)
        return;
    desc.m_loopCount = static_cast<std::uint32_t>(count);
    FitStopFrame(clip, desc);
    WriteDesc(clip, desc);
    Notify(SE_UpdateData::eLooping);
}

void SE_SoundLevelDlgData::SetLipSyncInfo(long frame, int mouth)
{
    // A frame that no clip covers is silently ignored.
    if (AS_DopeSheetSoundCell* cell = CoveringCell(frame))
        cell->SetLipSyncInfo(frame, mouth, true);
}

void SE_SoundLevelDlgData::SetLipSyncInfo(long frame, UT_String const& name)
{
    if (AS_DopeSheetSoundCell* cell = CoveringCell(frame))
        cell->SetLipSyncInfo(frame, name);
}

void SE_SoundLevelDlgData::ComputeLipSync(long clip, QWidget* parent)
{
    DetectLipSync({&Cell(clip)}, static_cast<double>(m_frameRate), parent);
}

// Builds a fresh list on each call. The model owns it, so the returned pointer is valid only until
// the next call or the next WriteDesc, which drops the list.
std::vector<AS_SoundColElem>* SE_SoundLevelDlgData::InitLevelPlayBack()
{
    auto list = std::make_unique<std::vector<AS_SoundColElem>>();
    list->reserve(m_cells->size());
    for (AS_DopeSheetSoundCell const& cell : *m_cells) {
        // A clip whose sound was not found has nothing to play.
        if (cell.GetSoundBuffer())
            list->emplace_back(cell.GetSoundBuffer());
    }
    m_levelPlayBack = std::move(list);
    return m_levelPlayBack.get();
}

void SE_SoundLevelDlgData::DrawWave(long clip, PL_DeviceContext& dc, float pixelsPerSecond, UT_Point const& origin,
                                    UT_Size const& size, float startTime, float stopTime, std::uint32_t colour,
                                    bool twoChannels) const
{
    MMX_SoundBuffer const* buffer = Cell(clip).GetSoundBuffer();
    int const height = size.height;
    // One line runs through the middle, or two at a quarter and three quarters of the height: for
    // an origin of 0 and a height of 200 they lie at 100, or at 50 and 150.
    long const middle = origin.y + (height >> 1);
    long const upper = origin.y + (height >> 2);
    long const lower = origin.y + 3 * (height >> 2);
    long const right = origin.x + size.width;
    MMX_SoundData::SoundFormat format;
    bool const known = buffer && buffer->GetSoundFormat(format);
    bool const twoLines = twoChannels || (known && format.channels == 2);

    dc.SetAntiAliasing(false);
    dc.ChangePen(colour, 1);
    auto const flatLines = [&] {
        for (long y : twoLines ? std::vector<long>{upper, lower} : std::vector<long>{middle}) {
            dc.MoveTo(UT_Point(origin.x, static_cast<int>(y)));
            dc.LineTo(UT_Point(static_cast<int>(right), static_cast<int>(y)));
        }
    };
    MMX_SoundBuffer::WaveFormRange pairs;
    float span = 0;
    bool stereo = false;
    if (!buffer || !buffer->IsDisplayable()) {
        flatLines();
    } else {
        startTime = std::clamp(startTime, 0.0f, format.duration);
        // A negative stop time means the end of the sound.
        if (stopTime < 0 || stopTime > format.duration)
            stopTime = format.duration;
        if (buffer->GetWaveFormAmplitude(pairs, startTime, stopTime, span, stereo)) {
            auto const count = pairs.second - pairs.first;
            if (count <= 0) {
                // Nothing to scale the run by: the sound shows as silence.
                flatLines();
            } else {
                // The width of one pair in pixels. At 100 pixels per second, 4000 pairs over 2
                // seconds give 0.05, so 20 pairs share a pixel column.
                double const step = static_cast<double>(pixelsPerSecond) * span / static_cast<double>(count);
                if (stereo || twoChannels) {
                    // Two channels get half the scale of one, because each has half the height: a
                    // value of 128 reaches a quarter of the height from its centre here, and half
                    // the height in the single run below.
                    DrawChannel(dc, pairs, right, origin.x, step, height * (1.0 / 512.0), upper, true);
                    DrawChannel(dc, pairs, right, origin.x, step, height * (1.0 / 512.0), lower, false);
                } else {
                    DrawChannel(dc, pairs, right, origin.x, step, height * (1.0 / 256.0), middle, true);
                }
            }
        }
    }
    dc.SetAntiAliasing(true);
}

// Draws one channel as a connected line, folding the pairs that fall in the same pixel column into
// their lowest and highest value, so short peaks stay visible at low zoom.
void SE_SoundLevelDlgData::DrawChannel(PL_DeviceContext& dc, MMX_SoundBuffer::WaveFormRange const& pairs, long right,
                                       double x0, double step, double scale, long centreY, bool firstChannel)
{
    auto const at = [&](double x, double value) {
        return UT_Point(static_cast<int>(x), static_cast<int>(value * scale + static_cast<double>(centreY)));
    };
    dc.MoveTo(UT_Point(static_cast<int>(x0), static_cast<int>(centreY)));
    double x = x0;
    bool fresh = true;
    int low = 0;
    int high = 0;
    for (auto pair = pairs.first; pair != pairs.second && x < static_cast<double>(right); ++pair) {
        int const value = firstChannel ? pair->first : pair->second;
        // The first pair of a column restarts both extremes; the later ones only widen them.
        low = fresh ? value : std::min(value, low);
        high = fresh ? value : std::max(value, high);
        double const next = x + step;
        // The column is complete when the next pair lands on another pixel. With a step of 0.25
        // from x 0, the fourth pair triggers the drawing of column 0.
        if (static_cast<int>(x) != static_cast<int>(next)) {
            dc.LineTo(at(x, low));
            // With several pairs in the column, the stroke covers low to high and ends on the last
            // value, from which the line to the next column starts. A single pair needs only the
            // one line.
            if (!fresh) {
                dc.LineTo(at(x, high));
                dc.LineTo(at(x, value));
            }
            fresh = true;
        } else {
            fresh = false;
        }
        x = next;
    }
}
