// Frame keeping of the painter canvas: the survey, the damage and the repair of a kept frame.
#include "render/qpainter/VS_CanvasCG.h"

#include "graphics/canvas/VS_LiveEdit.h"
#include "render/qpainter/VS_CanvasCGPrints.h"
#include "render/qpainter/VS_SideBySide.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <span>
#include <utility>

namespace {

// A margin of device pixels around each primitive's reach: antialiasing and rounding spill that far at most.
constexpr int kPrintMargin = 2;
// How many primitives the notes of recordings not played lately may hold in all (some 80 bytes each).
constexpr std::size_t kIdleNotePrints = std::size_t{1} << 16;
// How many notes may come, and how many frames may pass, before the notes are looked over again.
constexpr std::size_t kNoteSweepGrowth = 1024;
constexpr std::uint64_t kNoteSweepFrames = 32;
// The side of a tile of the damage, in device pixels.
constexpr int kDamageTile = 16;
// How many large fills' reaches are kept, and how far out a fill's outline may lie for its reach to be worked out.
constexpr std::size_t kKeptFineReaches = 8;
constexpr qreal kFineReachLimit = 16384;
// The damage is its box when its tiles cover this share of the box or more.
constexpr std::pair<std::size_t, std::size_t> kWholeDamageShare{7, 8};
// A fill is large when its box covers this share of the picture or more.
constexpr qint64 kFineReachShare = 16;

// The picture takes the window's own format where the window draws into an image of 32 bits, so that laying it
// there copies pixels without converting them.
QImage::Format FrameFormat(QPainter& window)
{
    QPaintEngine* engine = window.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image) {
        const QImage::Format format = static_cast<QImage*>(device)->format();
        if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
            return format;
    }
    return QImage::Format_ARGB32_Premultiplied;
}

} // namespace

void VS_CanvasCG::SetKeepsFrames(bool keeps)
{
    m_keepsFrames = keeps;
    if (!keeps) {
        m_frame = QImage();
        m_lastPrints.clear();
        m_lastPrintsValid = false;
        m_recordingNotes.Clear();
        m_groupNotes.Clear();
    }
}

// The window painter as SetCurrentCGContext sets it up, over the whole widget, on a raster engine, one device pixel a
// pixel, an opaque background: there the picture gives the pixels the window would.
bool VS_CanvasCG::CanKeepFrame(QPainter& window) const
{
    if (!m_keepsFrames || !m_widget || !window.isActive() || !window.paintEngine() ||
        window.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const int width = m_widget->width();
    const int height = m_widget->height();
    if (width <= 0 || height <= 0 || m_x != 0 || m_y != 0 || m_width != static_cast<uint32_t>(width) ||
        m_height != static_cast<uint32_t>(height))
        return false;
    return m_background.a == 255 && m_widget->devicePixelRatioF() == 1.0 && window.opacity() == 1.0 &&
           window.compositionMode() == QPainter::CompositionMode_SourceOver &&
           window.combinedTransform() == QTransform(1.0, 0.0, 0.0, -1.0, 0.0, height);
}

// A frame drawn while an edit follows the pointer is drawn directly: what it shows changes at every step, and it is
// drawn aliased, where a survey costs about what it saves. The picture and its notes stay those of the last kept
// frame, against which the next one is drawn.
bool VS_CanvasCG::BeginKeptFrame()
{
    if (m_drawing || m_context || !s_context || VS_LiveEdit::IsOn() || !CanKeepFrame(*s_context))
        return false;
    QPainter& window = *s_context;
    const QSize size(m_widget->width(), m_widget->height());
    const QImage::Format format = FrameFormat(window);
    if (m_frame.size() != size || m_frame.format() != format) {
        m_frame = QImage(size, format);
        m_lastPrintsValid = false;
    }
    if (m_frame.isNull() || !m_framePainter.begin(&m_frame))
        return false;
    SetCurrentCGContext::SetUpWindowPainter(m_framePainter, m_frame.height());
    m_framePainter.setRenderHints(m_framePainter.renderHints(), false);
    m_framePainter.setRenderHints(window.renderHints(), true);
    m_windowContext = &window;
    m_context = &m_framePainter;
    m_context->setClipRect(QRectF(m_x, m_y, m_width, m_height), Qt::IntersectClip);
    m_pass = Pass::Survey;
    m_prints.clear();
    m_printsComplete = true;
    m_repairs = 0;
    m_lastDamage = QRect();
    m_clipHash = 0;
    m_clipHashes.clear();
    m_openRecordings.clear();
    ClearPlays();
    m_groups.clear();
    m_groupDepth = 0;
    m_nextTag = 0;
    ++m_keptFrames;
    CountDraw();
    m_drawing = true;
    m_strokeLayers.BeginFrame();
    BeginLiveFrame();
    // Every pass starts from this state.
    m_context->save();
    ClearToBackground();
    return true;
}

bool VS_CanvasCG::NextKeptPass()
{
    DrawHeld();
    if (m_pass == Pass::Survey) {
        m_surveyed = std::move(m_prints);
        m_prints.clear();
        const QRect damage = Damage();
        if (damage.isEmpty()) {
            m_pass = Pass::Done;
            return false;
        }
        BeginRepair(damage);
        return true;
    }
    if (m_pass != Pass::Repair)
        return false;
    if (m_prints == m_surveyed) {
        m_pass = Pass::Done;
        return false;
    }
    // A drawable drew otherwise than it was surveyed: the frame is drawn whole, and the next one too when that one
    // again differs from its survey.
    ++m_differingRepairs;
    m_surveyed = std::move(m_prints);
    m_prints.clear();
    if (m_repairs >= 2) {
        m_printsComplete = false;
        m_pass = Pass::Done;
        return false;
    }
    ClearDamageTiles(true);
    BeginRepair(m_frame.rect());
    return true;
}

void VS_CanvasCG::BeginRepair(const QRect& damage)
{
    ++m_repairs;
    m_damage = damage;
    m_damageRegion = m_damageWhole ? QRegion(damage) : RegionOfDamageTiles();
    m_tiledRepairs += m_damageWhole ? 0 : 1;
    m_lastDamage |= damage;
    m_pass = Pass::Repair;
    m_clipHash = 0;
    m_clipHashes.clear();
    m_openRecordings.clear();
    m_repairPlay = 0;
    m_repairGroup = 0;
    m_groupDepth = 0;
    // A second repair draws the whole frame, against the first repair's prints.
    m_repairTakesSurvey = m_repairs == 1;
    m_context->restore();
    m_context->save();
    // The damage is in device pixels.
    const QTransform world = m_context->worldTransform();
    m_context->setWorldTransform(QTransform());
    m_context->setClipRect(damage, Qt::IntersectClip);
    m_context->setWorldTransform(world);
    ClearToBackground();
}

void VS_CanvasCG::EndKeptFrame()
{
    if (m_pass == Pass::Direct)
        return;
    if (m_pass != Pass::Done)
        m_surveyed = std::move(m_prints);
    DrawHeld();
    m_context->restore();
    EndLiveFrame();
    m_framePainter.end();
    m_lastPrints = std::move(m_surveyed);
    m_lastPrintsValid = m_printsComplete;
    m_prints.clear();
    m_surveyed.clear();
    m_openRecordings.clear();
    ClearPlays();
    m_groups.clear();
    m_playFlats.clear();
    ForgetOldRecordingNotes();
    ForgetOldGroupNotes();
    m_pass = Pass::Direct;
    m_drawing = false;
    m_context = nullptr;
    m_strokeLayers.EndFrame();
    QPainter& window = *m_windowContext;
    m_windowContext = nullptr;
    // As a frame drawn directly leaves the window's painter.
    window.setClipRect(QRectF(m_x, m_y, m_width, m_height), Qt::IntersectClip);
    window.save();
    window.setWorldTransform(QTransform());
    window.setCompositionMode(QPainter::CompositionMode_Source);
    window.drawImage(QPoint(0, 0), m_frame);
    window.restore();
}

std::uint64_t VS_CanvasCG::FullRecordingKey(std::uint64_t key, std::uint64_t state) const
{
    return VS_Fingerprint().Add(key).Add(state).Add(PaintStateKey()).Value();
}

bool VS_CanvasCG::ReplaysRecording(std::uint64_t key)
{
    if (m_pass == Pass::Survey)
        return SurveyReplaysRecording(key);
    if (m_pass == Pass::Repair)
        return RepairReplaysRecording(key);
    return false;
}

bool VS_CanvasCG::SurveyReplaysRecording(std::uint64_t key)
{
    const std::uint64_t state = RecordingStateKey();
    // Notes of a recording that plays another would hide a change of the other.
    for (OpenRecording& open : m_openRecordings)
        open.notable = false;
    const bool notable = state != 0 && m_printsComplete && m_openRecordings.empty();
    const std::uint64_t full = FullRecordingKey(key, state);
    const std::size_t play = m_plays.size();
    RecordingPlay met;
    met.key = full;
    met.first = m_prints.size();
    met.tag = std::exchange(m_nextTag, 0);
    if (met.tag != 0 && notable)
        met.stateBefore = TaggedStateKey(state);
    m_plays.push_back(std::move(met));
    ++m_playCount;
    if (notable) {
        if (auto* found = m_recordingNotes.Find(full)) {
            const RecordingNote& note = *found->note;
            m_prints.insert(m_prints.end(), note.prints.begin(), note.prints.end());
            RestorePaintState(note.paintAfter);
            found->lastFrame = m_keptFrames;
            ++m_replayedRecordings;
            m_plays.back().Take(note);
            return true;
        }
        m_playFlats.clear();
    }
    m_openRecordings.push_back(OpenRecording{full, state, m_prints.size(), notable, play});
    return false;
}

std::uint64_t VS_CanvasCG::TaggedStateKey(std::uint64_t state) const
{
    return VS_Fingerprint().Add(state).Add(PaintStateKey()).Value();
}

bool VS_CanvasCG::TakesTaggedRecording(std::uint64_t tag)
{
    if (m_pass != Pass::Repair || tag == 0 || !m_repairTakesSurvey || !m_openRecordings.empty() ||
        m_repairPlay >= m_playCount)
        return false;
    const RecordingPlay play = *PlayAt(m_repairPlay);
    if (play.tag != tag || !play.noted || play.stateBefore == 0 || m_prints.size() != play.first)
        return false;
    const std::uint64_t state = RecordingStateKey();
    if (state == 0 || TaggedStateKey(state) != play.stateBefore ||
        !TakesSurveyedPrints(play.first, play.end, play.reach))
        return false;
    ++m_repairPlay;
    RestorePaintState(play.paintAfter);
    // As the recording's own replay leaves the canvas.
    ClearArrays();
    return true;
}

bool VS_CanvasCG::RepairReplaysRecording(std::uint64_t key)
{
    m_nextTag = 0;
    const std::size_t index = m_repairPlay++;
    for (OpenRecording& open : m_openRecordings)
        open.notable = false;
    const std::uint64_t state = RecordingStateKey();
    const std::uint64_t full = FullRecordingKey(key, state);
    const std::optional<RecordingPlay> play = PlayAt(index);
    // The survey's play stands for this one when both began alike, where the repair has drawn what the survey did.
    const bool alike = m_repairTakesSurvey && m_openRecordings.empty() && play && play->noted && play->key == full &&
                       state != 0 && m_prints.size() == play->first;
    if (alike && TakesSurveyedPrints(play->first, play->end, play->reach)) {
        RestorePaintState(play->paintAfter);
        return true;
    }
    OpenRecording open{full, state, m_prints.size(), alike};
    open.flats = play ? play->flats : nullptr;
    open.playFirst = play ? play->first : 0;
    m_openRecordings.push_back(open);
    return false;
}

void VS_CanvasCG::EndOfRecording()
{
    if (m_openRecordings.empty())
        return;
    const OpenRecording open = m_openRecordings.back();
    m_openRecordings.pop_back();
    if (!open.notable || m_pass != Pass::Survey || !m_printsComplete || open.firstPrint > m_prints.size() ||
        RecordingStateKey() != open.state)
        return;
    auto& slot = m_recordingNotes.Emplace(open.key);
    slot.lastFrame = m_keptFrames;
    RecordingNote& note = *slot.note;
    note.prints.assign(m_prints.begin() + static_cast<std::ptrdiff_t>(open.firstPrint), m_prints.end());
    note.reach = ReachOf(open.firstPrint);
    note.flats = std::make_shared<const std::vector<FlatNote>>(std::move(m_playFlats));
    m_playFlats.clear();
    note.paintAfter = CurrentPaintState();
    m_plays[open.play].Take(note);
}

bool VS_CanvasCG::BeginRecordingGroup(std::uint64_t key)
{
    if (++m_groupDepth > 1 || (m_pass != Pass::Survey && m_pass != Pass::Repair))
        return false;
    const bool taken = m_pass == Pass::Survey ? SurveyBeginsGroup(key) : RepairBeginsGroup(key);
    // A group taken is not ended by its drawable.
    if (taken)
        --m_groupDepth;
    return taken;
}

void VS_CanvasCG::EndRecordingGroup()
{
    if (m_groupDepth == 0 || --m_groupDepth > 0)
        return;
    if (m_pass == Pass::Survey && m_openGroup < m_groups.size())
        SurveyEndsGroup();
}

bool VS_CanvasCG::SurveyBeginsGroup(std::uint64_t key)
{
    const std::uint64_t state = RecordingStateKey();
    GroupPlay group;
    group.key = FullRecordingKey(key, state);
    group.state = state;
    group.first = m_prints.size();
    group.firstPlay = m_playCount;
    m_openGroup = m_groups.size();
    m_openGroupNotable = state != 0 && m_printsComplete && m_openRecordings.empty();
    auto* found = m_openGroupNotable ? m_groupNotes.Find(group.key) : nullptr;
    if (!found) {
        m_groups.push_back(group);
        return false;
    }
    const GroupNote& note = *found->note;
    m_prints.insert(m_prints.end(), note.prints.begin(), note.prints.end());
    m_playCount += note.plays.size();
    m_takenPlays.push_back(TakenPlays{group.firstPlay, m_playCount, m_plays.size(), group.first, &note.plays});
    RestorePaintState(note.paintAfter);
    found->lastFrame = m_keptFrames;
    ++m_replayedGroups;
    group.end = m_prints.size();
    group.endPlay = m_playCount;
    group.reach = note.reach;
    group.paintAfter = note.paintAfter;
    group.selfContained = true;
    m_groups.push_back(group);
    return true;
}

void VS_CanvasCG::SurveyEndsGroup()
{
    GroupPlay& group = m_groups[m_openGroup];
    group.end = m_prints.size();
    group.endPlay = m_playCount;
    group.reach = ReachOf(group.first);
    group.paintAfter = CurrentPaintState();
    group.selfContained = m_openGroupNotable && m_printsComplete && m_openRecordings.empty() &&
                          group.first <= group.end && RecordingStateKey() == group.state;
    if (!group.selfContained)
        return;
    auto& slot = m_groupNotes.Emplace(group.key);
    slot.lastFrame = m_keptFrames;
    GroupNote& note = *slot.note;
    note.prints.assign(m_prints.begin() + static_cast<std::ptrdiff_t>(group.first), m_prints.end());
    // No group is taken within one open: its plays are the frame's last own ones.
    note.plays.assign(m_plays.end() - static_cast<std::ptrdiff_t>(group.endPlay - group.firstPlay), m_plays.end());
    // A play that was not noted has no end of its own. The recordings' notes go when they are not played for a while,
    // the group's stay while it is met.
    note.flatOwners.clear();
    for (RecordingPlay& play : note.plays) {
        play.first -= group.first;
        play.end = play.noted ? play.end - group.first : play.first;
        if (play.owner && *play.owner)
            note.flatOwners.push_back(*play.owner);
        play.owner = nullptr;
    }
    note.reach = group.reach;
    note.paintAfter = group.paintAfter;
}

bool VS_CanvasCG::RepairBeginsGroup(std::uint64_t key)
{
    const std::size_t index = m_repairGroup++;
    if (index >= m_groups.size() || !m_repairTakesSurvey || !m_openRecordings.empty())
        return false;
    const GroupPlay& group = m_groups[index];
    if (!group.selfContained || m_prints.size() != group.first || m_repairPlay != group.firstPlay)
        return false;
    const std::uint64_t state = RecordingStateKey();
    if (state == 0 || group.key != FullRecordingKey(key, state) ||
        !TakesSurveyedPrints(group.first, group.end, group.reach))
        return false;
    m_repairPlay = group.endPlay;
    RestorePaintState(group.paintAfter);
    ++m_repairGroupSkips;
    return true;
}

std::optional<VS_CanvasCG::RecordingPlay> VS_CanvasCG::PlayAt(std::size_t index) const
{
    if (index >= m_playCount)
        return std::nullopt;
    const auto after =
        std::upper_bound(m_takenPlays.begin(), m_takenPlays.end(), index,
                         [](std::size_t place, const TakenPlays& taken) { return place < taken.firstPlay; });
    if (after == m_takenPlays.begin())
        return m_plays[index];
    const TakenPlays& taken = *(after - 1);
    if (index >= taken.endPlay)
        return m_plays[index - (taken.endPlay - taken.ownBefore)];
    RecordingPlay play = (*taken.plays)[index - taken.firstPlay];
    play.first += taken.firstPrint;
    play.end += taken.firstPrint;
    return play;
}

void VS_CanvasCG::ClearPlays()
{
    m_plays.clear();
    m_takenPlays.clear();
    m_playCount = 0;
}

// A group's notes are those of the layers of a drawing as they are: once the group has not been met in the last two
// frames it is let go.
void VS_CanvasCG::ForgetOldGroupNotes()
{
    m_groupNotes.EraseIf([&](const auto& slot) { return slot.lastFrame + 2 < m_keptFrames; });
}

// A survey notes each flat object a play to be noted begins at its top; a repair may leave it out, and so may a
// drawing limited to a window.
bool VS_CanvasCG::PlaysFlatObject(const VS_Vector& min, const VS_Vector& max)
{
    if (m_pass == Pass::Direct && !m_directWindow.isNull() && !ReachesDirectWindow(min, max)) {
        ++m_windowSkips;
        return false;
    }
    if (m_openRecordings.empty())
        return true;
    OpenRecording& open = m_openRecordings.back();
    if (open.flatDepth == 0 && open.notable) {
        if (m_pass == Pass::Repair && RepairSkipsFlatObject())
            return false;
        if (m_pass == Pass::Survey) {
            m_flatFirst = m_prints.size();
            m_flatBeganCaptured = CaptureRecordedState(m_flatBegan, true);
        }
    }
    ++open.flatDepth;
    return true;
}

bool VS_CanvasCG::ReachesDirectWindow(const VS_Vector& min, const VS_Vector& max)
{
    if (!m_context || (min.x == 0.0f && min.y == 0.0f && max.x == 0.0f && max.y == 0.0f))
        return true;
    qreal left = std::numeric_limits<qreal>::max();
    qreal top = left;
    qreal right = -left;
    qreal bottom = -left;
    for (const VS_Vector& corner : {VS_Vector(min.x, min.y, min.z), VS_Vector(min.x, max.y, min.z),
                                    VS_Vector(max.x, min.y, min.z), VS_Vector(max.x, max.y, min.z)}) {
        const QPointF at = Map(corner);
        left = std::min(left, at.x());
        right = std::max(right, at.x());
        top = std::min(top, at.y());
        bottom = std::max(bottom, at.y());
    }
    // A fill's pixels reach as far as one unit beyond its points, as Skips has it.
    const std::optional<QRect> device =
        NearDeviceBounds(m_context->combinedTransform(), QRectF(QPointF(left, top), QPointF(right, bottom)), 1.0);
    return !device || device->intersects(m_directWindow);
}

void VS_CanvasCG::EndOfFlatObject()
{
    if (m_openRecordings.empty() || m_openRecordings.back().flatDepth == 0)
        return;
    OpenRecording& open = m_openRecordings.back();
    if (--open.flatDepth == 0 && open.notable && m_pass == Pass::Survey)
        NoteFlatObjectEnd();
}

void VS_CanvasCG::NoteFlatObjectEnd()
{
    const OpenRecording& open = m_openRecordings.back();
    RecordedState now;
    const bool selfContained =
        m_flatBeganCaptured && m_flatFirst >= open.firstPrint && CaptureRecordedState(now, true) && now == m_flatBegan;
    m_playFlats.push_back(FlatNote{m_flatFirst - open.firstPrint, m_prints.size() - open.firstPrint,
                                   ReachOf(m_flatFirst), CurrentPaintState(), selfContained});
}

bool VS_CanvasCG::RepairSkipsFlatObject()
{
    OpenRecording& open = m_openRecordings.back();
    if (!open.flats || open.nextFlat >= open.flats->size()) {
        open.notable = false;
        return false;
    }
    const FlatNote& flat = (*open.flats)[open.nextFlat++];
    if (m_prints.size() != open.playFirst + flat.first) {
        // The repair draws otherwise than the survey: it takes nothing more of it.
        open.notable = false;
        m_repairTakesSurvey = false;
        return false;
    }
    if (!flat.selfContained || !TakesSurveyedPrints(open.playFirst + flat.first, open.playFirst + flat.end, flat.reach))
        return false;
    RestorePaintState(flat.paintAfter);
    return true;
}

bool VS_CanvasCG::TakesSurveyedPrints(std::size_t first, std::size_t end, const QRect& reach)
{
    if (DamageReaches(reach) || first > end || end > m_surveyed.size())
        return false;
    m_prints.insert(m_prints.end(), m_surveyed.begin() + static_cast<std::ptrdiff_t>(first),
                    m_surveyed.begin() + static_cast<std::ptrdiff_t>(end));
    ++m_repairSkips;
    return true;
}

QRect VS_CanvasCG::ReachOf(std::size_t first) const
{
    QRect reach;
    for (std::size_t i = first; i < m_prints.size(); ++i)
        reach |= m_prints[i].bounds;
    return reach;
}

// Notes live while their recordings are played. One not played in the last two frames is kept a while longer, the
// most lately played first, while such notes hold no more than kIdleNotePrints primitives in all: a layer that an
// undo brings back is recorded anew, and its survey meets the note of the layer's first recording.
//
// Looking over every note costs a frame of ten thousand layers a walk of ten thousand notes: the notes are looked over
// only once they have grown by kNoteSweepGrowth since the last look, or kNoteSweepFrames frames after it.
void VS_CanvasCG::ForgetOldRecordingNotes()
{
    if (m_recordingNotes.Size() < m_notesAtLastSweep + kNoteSweepGrowth &&
        m_keptFrames < m_lastNoteSweep + kNoteSweepFrames)
        return;
    m_lastNoteSweep = m_keptFrames;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> idle;
    m_recordingNotes.ForEach([&](const auto& slot) {
        if (slot.lastFrame + 2 < m_keptFrames)
            idle.emplace_back(slot.lastFrame, slot.key);
    });
    std::sort(idle.begin(), idle.end(), std::greater<>());
    std::size_t kept = 0;
    for (const auto& [lastFrame, key] : idle) {
        auto* found = m_recordingNotes.Find(key);
        kept += found->note->prints.size();
        if (kept > kIdleNotePrints)
            m_recordingNotes.Erase(*found);
    }
    m_notesAtLastSweep = m_recordingNotes.Size();
}

VS_CanvasCG::PaintState VS_CanvasCG::CurrentPaintState() const
{
    return PaintState{GetFlatColor(), m_strokeColor, m_fillColor, m_lineWidth};
}

void VS_CanvasCG::RestorePaintState(const PaintState& state)
{
    StoreFlatColor(state.flat);
    m_strokeColor = state.stroke;
    m_fillColor = state.fill;
    m_lineWidth = state.lineWidth;
}

namespace {

std::uint64_t ColourBits(const VS_RGBA& c)
{
    return std::uint64_t{c.r} | std::uint64_t{c.g} << 8 | std::uint64_t{c.b} << 16 | std::uint64_t{c.a} << 24;
}

} // namespace

std::uint64_t VS_CanvasCG::PaintStateKey() const
{
    return VS_Fingerprint()
        .Add(ColourBits(GetFlatColor()))
        .Add(ColourBits(m_strokeColor))
        .Add(ColourBits(m_fillColor))
        .Add(static_cast<double>(m_lineWidth))
        .Value();
}

bool VS_CanvasCG::RecordedState::operator==(const RecordedState& other) const
{
    return painter == other.painter && std::memcmp(matrices, other.matrices, sizeof matrices) == 0 &&
           std::memcmp(words, other.words, sizeof words) == 0;
}

bool VS_CanvasCG::CaptureRecordedState(RecordedState& state, bool arrays) const
{
    if (!m_context || m_path || m_refId != 0 || !m_stencilPaths.empty() || m_rowKeeping || IsRecording() ||
        GetStencilDepth() != 0 || (!arrays && (m_vertices || m_colors)))
        return false;
    state.painter =
        PainterState{m_context->combinedTransform(), static_cast<std::uint64_t>(m_context->renderHints().toInt()),
                     static_cast<std::uint64_t>(m_context->compositionMode()), m_context->opacity(), m_clipHash};
    float* matrix = state.matrices;
    for (const VS_Matrix* source : {&m_projection, &m_model, &m_viewport}) {
        for (int i = 0; i < 16; ++i)
            *matrix++ = (*source)[i];
    }
    const std::uint64_t pointSize = static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(GetPointSize()));
    const std::uint64_t words[] = {
        static_cast<std::uint64_t>(m_clipHashes.size()),
        ColourBits(m_background),
        static_cast<std::uint64_t>(m_antiAlias) | static_cast<std::uint64_t>(m_liveFrame) << 1 |
            static_cast<std::uint64_t>(GetTransparency()) << 2 | static_cast<std::uint64_t>(GetSmoothing()) << 3 |
            static_cast<std::uint64_t>(IsAlphaFirst()) << 4,
        static_cast<std::uint64_t>(GetBlendMode()) | static_cast<std::uint64_t>(GetStoredDepthTest()) << 16 |
            static_cast<std::uint64_t>(GetStencilMode()) << 32,
        static_cast<std::uint64_t>(GetColorRefId()),
        pointSize,
        static_cast<std::uint64_t>(GetSavedStateCount()),
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_x)) |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_y)) << 32,
        static_cast<std::uint64_t>(m_width) | static_cast<std::uint64_t>(m_height) << 32,
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_frame.width())) |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_frame.height())) << 32};
    static_assert(sizeof words == sizeof state.words);
    std::memcpy(state.words, words, sizeof words);
    return true;
}

// Thousands of recordings (a layer each) are met in one state: its fingerprint is taken again only when the state
// differs, bit for bit, from the one it was last taken of.
std::uint64_t VS_CanvasCG::RecordingStateKey() const
{
    RecordedState state;
    if (!CaptureRecordedState(state, false))
        return 0;
    if (m_lastRecordingKey != 0 && state == m_lastRecordingState)
        return m_lastRecordingKey;
    VS_Fingerprint key;
    key.Add(StateHash(state.painter.transform));
    for (const float element : state.matrices)
        key.Add(static_cast<double>(element));
    for (const std::uint64_t word : state.words)
        key.Add(word);
    const std::uint64_t value = key.Value();
    m_lastRecordingState = state;
    m_lastRecordingKey = value == 0 ? 1 : value;
    return m_lastRecordingKey;
}

bool VS_CanvasCG::Skips(std::uint64_t content, const QRectF& bounds, qreal reach, bool held)
{
    if (m_pass == Pass::Done)
        return true;
    const QTransform transform = m_context->combinedTransform();
    if (m_pass == Pass::Direct) {
        if (m_directWindow.isNull())
            return false;
        const std::optional<QRect> device = NearDeviceBounds(transform, bounds, reach);
        return device && !device->intersects(m_directWindow);
    }
    return NotePrint(VS_Fingerprint().Add(content).Add(StateHash(transform)).Value(),
                     DeviceBounds(transform, bounds, reach), held);
}

bool VS_CanvasCG::SkipsUnprinted()
{
    if (m_pass == Pass::Direct || m_pass == Pass::Done)
        return m_pass == Pass::Done;
    m_printsComplete = false;
    return NotePrint(0, m_frame.rect());
}

bool VS_CanvasCG::NotePrint(std::uint64_t hash, const QRect& bounds, bool held)
{
    m_printPartial = false;
    m_segmentBoxesKept = false;
    if (m_pass == Pass::Done)
        return true;
    m_prints.push_back(Print{hash, bounds});
    if (m_pass == Pass::Survey || !DamageReaches(bounds))
        return true;
    // A damage of one rectangle clips by the repair's own clip.
    m_printPartial = !m_damageWhole && !DamageCovers(bounds);
    if (m_printPartial)
        m_printClip = DamageWithin(bounds);
    if (!held)
        DrawHeld();
    return false;
}

// In a repair clipped by no path, onto the picture: its clip is the damage within the picture, the same for every
// primitive so held.
bool VS_CanvasCG::HoldsFills() const
{
    return m_pass == Pass::Repair && m_clipHash == 0 && m_context == &m_framePainter &&
           VS_SideBySide::PaintsAsItsImage(*m_context);
}

void VS_CanvasCG::DrawHeld()
{
    if (!m_held.IsEmpty())
        m_held.Draw(m_frame, m_damage & m_frame.rect());
}

bool VS_CanvasCG::PainterState::operator==(const PainterState& other) const
{
    const qreal mine[] = {transform.m11(), transform.m12(), transform.m13(), transform.m21(), transform.m22(),
                          transform.m23(), transform.m31(), transform.m32(), transform.m33(), opacity};
    const qreal theirs[] = {other.transform.m11(), other.transform.m12(), other.transform.m13(), other.transform.m21(),
                            other.transform.m22(), other.transform.m23(), other.transform.m31(), other.transform.m32(),
                            other.transform.m33(), other.opacity};
    // Bit for bit, as the fingerprint takes them.
    return std::memcmp(mine, theirs, sizeof mine) == 0 && hints == other.hints && composition == other.composition &&
           clipHash == other.clipHash;
}

// What of the painter's state decides a primitive's pixels besides its own pen or colour. Runs of thousands of
// primitives share one state: its fingerprint is taken again only when the state changed.
std::uint64_t VS_CanvasCG::StateHash(const QTransform& transform) const
{
    const PainterState state{transform, static_cast<std::uint64_t>(m_context->renderHints().toInt()),
                             static_cast<std::uint64_t>(m_context->compositionMode()), m_context->opacity(),
                             m_clipHash};
    if (m_stateHashValid && state == m_lastState)
        return m_lastStateHash;
    m_lastState = state;
    m_lastStateHash = VS_Fingerprint()
                          .Add(state.transform)
                          .Add(state.hints)
                          .Add(state.composition)
                          .Add(state.opacity)
                          .Add(state.clipHash)
                          .Value();
    m_stateHashValid = true;
    return m_lastStateHash;
}

QRect VS_CanvasCG::DeviceBounds(const QTransform& transform, const QRectF& bounds, qreal reach) const
{
    return NearDeviceBounds(transform, bounds, reach).value_or(m_frame.rect());
}

std::optional<QRect> VS_CanvasCG::NearDeviceBounds(const QTransform& transform, const QRectF& bounds, qreal reach)
{
    const QRectF grown = bounds.normalized().adjusted(-reach, -reach, reach, reach);
    const QRectF device = transform.mapRect(grown);
    constexpr qreal kFar = 1e9;
    if (!std::isfinite(device.left()) || !std::isfinite(device.right()) || !std::isfinite(device.top()) ||
        !std::isfinite(device.bottom()) || std::abs(device.left()) > kFar || std::abs(device.right()) > kFar ||
        std::abs(device.top()) > kFar || std::abs(device.bottom()) > kFar)
        return std::nullopt;
    return device.toAlignedRect().adjusted(-kPrintMargin, -kPrintMargin, kPrintMargin, kPrintMargin);
}

namespace {

using KeyedPrint = std::pair<std::uint64_t, std::uint32_t>;

// About how many prints share a bucket of the first sorting pass, and the most buckets it takes.
constexpr std::size_t kPrintsPerBucket = 4;
constexpr int kMostBucketBits = 16;
constexpr std::ptrdiff_t kLongestInsertionSort = 16;

// A bucket holds a few prints, mostly: sorted in place, in order of fingerprint and place.
void SortBucket(std::vector<KeyedPrint>::iterator first, std::vector<KeyedPrint>::iterator last)
{
    // Prints of one fingerprint, drawn again and again, may fill a bucket.
    if (last - first > kLongestInsertionSort) {
        std::sort(first, last);
        return;
    }
    for (auto place = first; place != last; ++place) {
        const KeyedPrint print = *place;
        auto hole = place;
        for (; hole != first && print < *(hole - 1); --hole)
            *hole = *(hole - 1);
        *hole = print;
    }
}

// The prints' fingerprints with their places, by fingerprint and, among equal ones, by place: no two pairs are equal,
// so that any sort gives this one order. The fingerprints are spread evenly: one pass deals them into buckets by their
// top bits, and each bucket, of a few, is sorted on its own; a frame's thousands of prints take two passes and a few
// comparisons each instead of a logarithm of mostly mispredicted ones.
template <class Prints> std::vector<KeyedPrint> SortedByHash(const Prints& prints)
{
    const std::size_t count = prints.size();
    int bits = 0;
    while (bits < kMostBucketBits && (std::size_t{1} << bits) * kPrintsPerBucket < count)
        ++bits;
    const auto bucketOf = [bits](std::uint64_t hash) {
        return bits == 0 ? std::size_t{0} : static_cast<std::size_t>(hash >> (64 - bits));
    };
    std::vector<std::uint32_t> starts((std::size_t{1} << bits) + 1, 0);
    for (std::size_t i = 0; i < count; ++i)
        ++starts[bucketOf(prints[i].hash) + 1];
    for (std::size_t bucket = 1; bucket < starts.size(); ++bucket)
        starts[bucket] += starts[bucket - 1];
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    std::vector<KeyedPrint> keyed(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t hash = prints[i].hash;
        keyed[next[bucketOf(hash)]++] = {hash, static_cast<std::uint32_t>(i)};
    }
    for (std::size_t bucket = 0; bucket + 1 < starts.size(); ++bucket)
        SortBucket(keyed.begin() + starts[bucket], keyed.begin() + starts[bucket + 1]);
    return keyed;
}

// For each print of the new frame, the place of the last frame's print it matches, or -1: equal fingerprints match in
// order, the k-th of the new frame with the k-th of the last.
template <class Prints> std::vector<int> MatchEqualPrints(const Prints& before, const Prints& after)
{
    const std::vector<KeyedPrint> last = SortedByHash(before);
    const std::vector<KeyedPrint> next = SortedByHash(after);
    std::vector<int> matched(after.size(), -1);
    std::size_t i = 0;
    for (std::size_t j = 0; j < next.size(); ++j) {
        const std::uint64_t hash = next[j].first;
        while (i < last.size() && last[i].first < hash)
            ++i;
        if (i < last.size() && last[i].first == hash)
            matched[next[j].second] = static_cast<int>(last[i++].second);
    }
    return matched;
}

// The tiles [first, last] of each axis that the rectangle, within the picture, meets; false when it meets none.
bool TileSpan(const QRect& bounds, const QRect& picture, int& left, int& top, int& right, int& bottom)
{
    const QRect inside = bounds & picture;
    if (inside.isEmpty())
        return false;
    left = inside.left() / kDamageTile;
    right = inside.right() / kDamageTile;
    top = inside.top() / kDamageTile;
    bottom = inside.bottom() / kDamageTile;
    return true;
}

} // namespace

// A pixel differs between two frames only where a primitive covers it that the other frame lacks, or covers it in
// another order. The primitives of both frames are matched by fingerprint, in order; the longest run of matches
// whose order both frames share stays, and every other primitive, of either frame, is damage.
QRect VS_CanvasCG::Damage()
{
    const QRect all = m_frame.rect();
    ClearDamageTiles(true);
    if (!m_lastPrintsValid || !m_printsComplete)
        return all;
    // What both frames begin and end with stays: only the primitives between are matched.
    std::size_t head = 0;
    while (head < m_lastPrints.size() && head < m_surveyed.size() && m_lastPrints[head] == m_surveyed[head])
        ++head;
    std::size_t tail = 0;
    while (tail < m_lastPrints.size() - head && tail < m_surveyed.size() - head &&
           m_lastPrints[m_lastPrints.size() - 1 - tail] == m_surveyed[m_surveyed.size() - 1 - tail])
        ++tail;
    const std::span<const Print> before(m_lastPrints.data() + head, m_lastPrints.size() - head - tail);
    const std::span<const Print> after(m_surveyed.data() + head, m_surveyed.size() - head - tail);
    if (before.empty() && after.empty())
        return QRect();
    const std::vector<int> matched = MatchEqualPrints(before, after);
    // The longest run of matches in increasing order of the last frame.
    std::vector<int> tails;
    std::vector<int> previous(after.size(), -1);
    for (std::size_t j = 0; j < after.size(); ++j) {
        if (matched[j] < 0)
            continue;
        const auto place = std::lower_bound(tails.begin(), tails.end(), matched[j],
                                            [&](int tail, int value) { return matched[tail] < value; });
        previous[j] = place == tails.begin() ? -1 : *(place - 1);
        if (place == tails.end())
            tails.push_back(static_cast<int>(j));
        else
            *place = static_cast<int>(j);
    }
    std::vector<char> stays(after.size(), 0);
    std::vector<char> stayed(before.size(), 0);
    for (int j = tails.empty() ? -1 : tails.back(); j >= 0; j = previous[j]) {
        stays[j] = 1;
        stayed[matched[j]] = 1;
    }
    QRect damage;
    for (std::size_t j = 0; j < after.size(); ++j) {
        if (!stays[j])
            damage |= after[j].bounds;
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!stayed[i])
            damage |= before[i].bounds;
    }
    damage &= all;
    ClearDamageTiles(false);
    KeepTilesUntilMost(damage);
    for (std::size_t j = 0; j < after.size(); ++j) {
        if (!stays[j])
            MarkDamage(after[j]);
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!stayed[i])
            MarkDamage(before[i]);
    }
    return damage;
}

// Tiles that cover most of the damage's box leave out too little to pay for the primitives at their edges, which are
// drawn once for each rectangle of the damage they meet: the box is drawn again whole. The marks only add tiles, so
// the damage is whole as soon as the tiles marked within its box come to that share, and the rest need not be marked.
void VS_CanvasCG::KeepTilesUntilMost(const QRect& damage)
{
    m_markedTiles = 0;
    m_tilesForWhole = std::numeric_limits<std::size_t>::max();
    if (!TileSpan(damage, m_frame.rect(), m_damageSpan[0], m_damageSpan[1], m_damageSpan[2], m_damageSpan[3]))
        return;
    const std::size_t spanned = static_cast<std::size_t>(m_damageSpan[2] - m_damageSpan[0] + 1) *
                                static_cast<std::size_t>(m_damageSpan[3] - m_damageSpan[1] + 1);
    // The fewest tiles for which marked × second >= spanned × first.
    m_tilesForWhole = (spanned * kWholeDamageShare.first + kWholeDamageShare.second - 1) / kWholeDamageShare.second;
}

void VS_CanvasCG::CountMarkedTile(int column, int row)
{
    if (column >= m_damageSpan[0] && column <= m_damageSpan[2] && row >= m_damageSpan[1] && row <= m_damageSpan[3])
        ++m_markedTiles;
}

void VS_CanvasCG::ClearDamageTiles(bool whole)
{
    m_damageWhole = whole;
    m_tileColumns = (m_frame.width() + kDamageTile - 1) / kDamageTile;
    m_tileRows = (m_frame.height() + kDamageTile - 1) / kDamageTile;
    if (!whole)
        m_damageTiles.assign(static_cast<std::size_t>(m_tileColumns) * static_cast<std::size_t>(m_tileRows), 0);
}

void VS_CanvasCG::MarkDamage(const QRect& bounds)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!TileSpan(bounds, m_frame.rect(), left, top, right, bottom))
        return;
    for (int row = top; row <= bottom; ++row) {
        std::uint8_t* tiles = m_damageTiles.data() + static_cast<std::size_t>(row) * m_tileColumns;
        for (int column = left; column <= right; ++column) {
            if (!tiles[column]) {
                tiles[column] = 1;
                CountMarkedTile(column, row);
            }
        }
    }
}

// A large fill's reach is met whether or not the damage is already whole, so that the reaches kept, the latest used
// last, stay those that marking every tile keeps.
void VS_CanvasCG::MarkDamage(const Print& print)
{
    FineReach* fine = FindFineReach(print.hash);
    if (fine)
        fine->lastUse = ++m_fineReachClock;
    if (m_damageWhole)
        return;
    if (!fine) {
        MarkDamage(print.bounds);
    } else {
        for (int row = 0; row < m_tileRows; ++row) {
            const std::size_t start = static_cast<std::size_t>(row) * m_tileColumns;
            for (int column = 0; column < m_tileColumns; ++column) {
                if (!m_damageTiles[start + column] && fine->tiles[start + column]) {
                    m_damageTiles[start + column] = 1;
                    CountMarkedTile(column, row);
                }
            }
        }
    }
    if (m_markedTiles >= m_tilesForWhole)
        m_damageWhole = true;
}

bool VS_CanvasCG::IsLargeFill(const QRect& bounds) const
{
    return qint64{bounds.width()} * bounds.height() >= qint64{m_frame.width()} * m_frame.height() / kFineReachShare;
}

VS_CanvasCG::FineReach* VS_CanvasCG::FindFineReach(std::uint64_t hash)
{
    const auto fine = std::find_if(m_fineReaches.begin(), m_fineReaches.end(), [&](const FineReach& reach) {
        return reach.hash == hash && reach.columns == m_tileColumns && reach.rows == m_tileRows;
    });
    return fine == m_fineReaches.end() ? nullptr : &*fine;
}

bool VS_CanvasCG::DamageReaches(const QRect& bounds) const
{
    if (!bounds.intersects(m_damage))
        return false;
    return m_damageWhole || SomeTileUnder(bounds, 1);
}

bool VS_CanvasCG::DamageCovers(const QRect& bounds) const
{
    return m_damageWhole || !SomeTileUnder(bounds, 0);
}

bool VS_CanvasCG::SomeTileUnder(const QRect& bounds, std::uint8_t mark) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!TileSpan(bounds, m_frame.rect(), left, top, right, bottom))
        return false;
    for (int row = top; row <= bottom; ++row) {
        const std::uint8_t* tiles = m_damageTiles.data() + static_cast<std::size_t>(row) * m_tileColumns;
        if (std::find(tiles + left, tiles + right + 1, mark) != tiles + right + 1)
            return true;
    }
    return false;
}

// Mostly one rectangle: a primitive at the edge of the damage.
QRegion VS_CanvasCG::DamageWithin(const QRect& bounds) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (m_damageWhole || !TileSpan(bounds, m_frame.rect(), left, top, right, bottom))
        return m_damageRegion.intersected(bounds);
    int first = -1;
    int last = -1;
    int firstRow = -1;
    int lastRow = -1;
    for (int row = top; row <= bottom; ++row) {
        const std::uint8_t* tiles = m_damageTiles.data() + static_cast<std::size_t>(row) * m_tileColumns;
        int from = left;
        while (from <= right && !tiles[from])
            ++from;
        if (from > right)
            continue;
        int to = from;
        while (to < right && tiles[to + 1])
            ++to;
        if (std::find(tiles + to + 1, tiles + right + 1, std::uint8_t{1}) != tiles + right + 1 ||
            (firstRow >= 0 && (from != first || to != last || row != lastRow + 1)))
            return m_damageRegion.intersected(bounds);
        if (firstRow < 0) {
            firstRow = row;
            first = from;
            last = to;
        }
        lastRow = row;
    }
    if (firstRow < 0)
        return QRegion();
    return QRegion((DamageTileRect(first, firstRow) | DamageTileRect(last, lastRow)) & bounds);
}

void VS_CanvasCG::DrawInDamageParts(const std::function<void(const QRect* part)>& draw)
{
    for (const QRect& part : m_printClip) {
        m_context->save();
        const QTransform world = m_context->worldTransform();
        m_context->setWorldTransform(QTransform());
        m_context->setClipRect(part, Qt::IntersectClip);
        m_context->setWorldTransform(world);
        draw(&part);
        m_context->restore();
    }
}

QRect VS_CanvasCG::DamageTileRect(int column, int row) const
{
    return QRect(column * kDamageTile, row * kDamageTile, kDamageTile, kDamageTile) & m_frame.rect();
}

// Row by row, each row's runs of marked tiles as one rectangle: the bands the region is made of.
QRegion VS_CanvasCG::RegionOfDamageTiles() const
{
    QRegion region;
    std::vector<QRect> runs;
    for (int row = 0; row < m_tileRows; ++row) {
        runs.clear();
        const std::uint8_t* tiles = m_damageTiles.data() + static_cast<std::size_t>(row) * m_tileColumns;
        for (int column = 0; column < m_tileColumns;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < m_tileColumns && tiles[column])
                ++column;
            runs.push_back(DamageTileRect(first, row) | DamageTileRect(column - 1, row));
        }
        if (runs.empty())
            continue;
        QRegion band;
        band.setRects(runs.data(), static_cast<int>(runs.size()));
        region |= band;
    }
    return region;
}

namespace {

// Marks the tiles within the margin of the points' box; false when the box lies too far out to be told in tiles.
bool MarkTilesNear(std::initializer_list<QPointF> points, qreal margin, int columns, int rows,
                   std::vector<std::uint8_t>& tiles)
{
    qreal left = std::numeric_limits<qreal>::max();
    qreal top = left;
    qreal right = -left;
    qreal bottom = -left;
    for (const QPointF& point : points) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    left -= margin;
    top -= margin;
    right += margin;
    bottom += margin;
    if (!(std::abs(left) < kFineReachLimit && std::abs(right) < kFineReachLimit && std::abs(top) < kFineReachLimit &&
          std::abs(bottom) < kFineReachLimit))
        return false;
    const int firstColumn = std::max(0, static_cast<int>(std::floor(left / kDamageTile)));
    const int lastColumn = std::min(columns - 1, static_cast<int>(std::floor(right / kDamageTile)));
    const int firstRow = std::max(0, static_cast<int>(std::floor(top / kDamageTile)));
    const int lastRow = std::min(rows - 1, static_cast<int>(std::floor(bottom / kDamageTile)));
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column)
            tiles[static_cast<std::size_t>(row) * columns + column] = 1;
    }
    return true;
}

// Marks the tiles that a piece of the outline (a line, or a curve within the box of its control points) comes within
// the margin of; false for an outline too far out, or with an element of another kind.
bool MarkTilesNearOutline(const QPainterPath& path, const QTransform& toDevice, qreal margin, int columns, int rows,
                          std::vector<std::uint8_t>& tiles)
{
    const auto mark = [&](std::initializer_list<QPointF> points) {
        return MarkTilesNear(points, margin, columns, rows, tiles);
    };
    const int count = path.elementCount();
    QPointF start;
    QPointF previous;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point = toDevice.map(QPointF(element.x, element.y));
        if (element.isMoveTo()) {
            if (i > 0 && !mark({previous, start}))
                return false;
            start = previous = point;
        } else if (element.isLineTo()) {
            if (!mark({previous, point}))
                return false;
            previous = point;
        } else if (element.isCurveTo() && i + 2 < count) {
            const QPainterPath::Element second = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            const QPointF control = toDevice.map(QPointF(second.x, second.y));
            const QPointF to = toDevice.map(QPointF(end.x, end.y));
            if (!mark({previous, point, control, to}))
                return false;
            previous = to;
            i += 2;
        } else {
            return false;
        }
    }
    return count == 0 || mark({previous, start});
}

// Marks the tiles at whose pixel the path, filled aliased at the tiles' scale, covers something.
void MarkTilesInside(const QPainterPath& path, const QTransform& toDevice, int columns, int rows,
                     std::vector<std::uint8_t>& tiles)
{
    QImage inside(columns, rows, QImage::Format_Alpha8);
    inside.fill(0);
    {
        QPainter painter(&inside);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setTransform(toDevice * QTransform::fromScale(1.0 / kDamageTile, 1.0 / kDamageTile));
        painter.fillPath(path, Qt::black);
    }
    for (int row = 0; row < rows; ++row) {
        const uchar* line = inside.constScanLine(row);
        for (int column = 0; column < columns; ++column) {
            if (line[column] != 0)
                tiles[static_cast<std::size_t>(row) * columns + column] = 1;
        }
    }
}

} // namespace

// The fill's pixels lie within its reach of its outline, or inside it. A tile that no piece of the outline comes near
// is wholly inside or wholly outside: the path filled aliased at a pixel a tile tells which.
void VS_CanvasCG::NoteFineReach(const QPainterPath& path, const QTransform& toDevice, qreal reach)
{
    if ((m_pass != Pass::Survey && m_pass != Pass::Repair) || m_prints.empty())
        return;
    const QRect bounds = m_prints.back().bounds;
    if (!IsLargeFill(bounds))
        return;
    const std::uint64_t hash = m_prints.back().hash;
    if (FineReach* known = FindFineReach(hash)) {
        known->lastUse = ++m_fineReachClock;
        return;
    }
    if (!toDevice.isAffine() || m_tileColumns <= 0 || m_tileRows <= 0)
        return;
    FineReach fine;
    fine.hash = hash;
    fine.columns = m_tileColumns;
    fine.rows = m_tileRows;
    fine.tiles.assign(static_cast<std::size_t>(m_tileColumns) * static_cast<std::size_t>(m_tileRows), 0);
    const qreal margin = kPrintMargin + 1 +
                         reach * (std::abs(toDevice.m11()) + std::abs(toDevice.m12()) + std::abs(toDevice.m21()) +
                                  std::abs(toDevice.m22()));
    if (!MarkTilesNearOutline(path, toDevice, margin, m_tileColumns, m_tileRows, fine.tiles))
        return;
    MarkTilesInside(path, toDevice, m_tileColumns, m_tileRows, fine.tiles);
    fine.lastUse = ++m_fineReachClock;
    if (m_fineReaches.size() >= kKeptFineReaches)
        *std::min_element(m_fineReaches.begin(), m_fineReaches.end(), [](const FineReach& a, const FineReach& b) {
            return a.lastUse < b.lastUse;
        }) = std::move(fine);
    else
        m_fineReaches.push_back(std::move(fine));
}

void VS_CanvasCG::SaveState()
{
    m_context->save();
    m_clipHashes.push_back(m_clipHash);
}

void VS_CanvasCG::RestoreState()
{
    m_context->restore();
    if (!m_clipHashes.empty()) {
        m_clipHash = m_clipHashes.back();
        m_clipHashes.pop_back();
    }
}

void VS_CanvasCG::ClipToPath(const QPainterPath& path)
{
    m_context->setClipPath(path, Qt::IntersectClip);
    if (m_pass != Pass::Direct)
        m_clipHash = VS_Fingerprint().Add(m_clipHash).Add(path).Add(m_context->combinedTransform()).Value();
}

bool VS_CanvasCG::SkipsPoints(std::uint64_t kind, const QPen& pen, bool held)
{
    if ((m_pass == Pass::Direct && m_directWindow.isNull()) || m_pass == Pass::Done)
        return m_pass == Pass::Done;
    QRectF bounds;
    if (!m_points.empty()) {
        QPointF low = m_points.front();
        QPointF high = low;
        for (const QPointF& point : m_points) {
            low = QPointF(std::min(low.x(), point.x()), std::min(low.y(), point.y()));
            high = QPointF(std::max(high.x(), point.x()), std::max(high.y(), point.y()));
        }
        bounds = QRectF(low, high);
    }
    return Skips(VS_Fingerprint().Add(kind).Add(m_points).Add(pen).Value(), bounds, PenReach(), held);
}
