/*
 * Turns the frames and sounds of a scene iterator into a movie: it builds a tree of settings
 * atoms, lets the user change it in a dialog, sets up a picture source and a sound source from it,
 * and hands both to EX_MovieWriter. PrepareExport must succeed before DoExport, because it creates
 * the sources and the rendered size that DoExport passes on. CustomizeSettings may come earlier,
 * and its answers then serve a later PrepareExport for the same format. The atoms in m_settings
 * are the shared state: defaults, stored preferences and the dialog all write there, and the
 * export reads codec, qualities, depth and size back out. The rate and the frame size come from
 * the project rather than from stored settings.
 */
#include "app/export/EX_QuickTimeExporter.h"

#include "app/export/EX_MovieSettingsAtoms.h"
#include "app/export/EX_MovieSettingsDialog.h"
#include "app/export/EX_MovieWriter.h"
#include "app/media/MMX_BitmapExporter.h"
#include "app/media/MMX_QuickTimeCanvas.h"
#include "app/media/MMX_TrackSource.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/MMX_SoundTrackExporter.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/imagecodec/QT_Exception.h"
#include "graphics/renderer/SR_BitMapRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace EX_QuickTimeExporterDetail {

constexpr char kSection[] = "ExportQuickTime";
constexpr std::uint32_t kAnimation = 0x726C6520; // 'rle '
constexpr std::uint32_t kCinepak = 0x63766964;   // 'cvid'
constexpr std::uint32_t kDvPal = 0x64766370;     // 'dvcp'
constexpr std::uint32_t kDvNtsc = 0x64766320;    // 'dvc '
constexpr std::uint32_t kPng = 0x706E6720;       // 'png '
constexpr std::int32_t kLossless = 0x400;
constexpr std::int32_t kTemporalQuality = 0x200;
// Four bytes of codec, four left at zero, two of depth and four of quality: 4 + 4 + 2 + 4 = 14.
constexpr int kSpatialSize = 14;
// Three four-byte values: temporal quality at offset 0, the frame rate at 4 with its whole part in
// the upper 16 bits, and the frames between key frames at 8.
constexpr int kTemporalSize = 12;

struct Format
{
    std::uint32_t subtype;
    char const* name;
    char const* extension;
    std::uint32_t codec;
};

// The codec here is the one a format starts with when neither the user nor the preferences have
// chosen another.
constexpr std::array<Format, 4> kFormats{{
    {EX_MovieWriter::s_quickTimeMovie, "QuickTime Movie", "mov", kAnimation},
    {EX_MovieWriter::s_avi, "AVI", "avi", kCinepak},
    {EX_MovieWriter::s_dvStream, "DV Stream", "dv", kDvPal},
    {EX_MovieWriter::s_imageSequence, "Image Sequence", "png", kPng},
}};

// Returns a pointer into the constant table, so it stays valid and needs no release; null means
// the subtype is not one of the four.
Format const* FindFormat(unsigned long subtype)
{
    auto const found =
        std::find_if(kFormats.begin(), kFormats.end(), [&](Format const& format) { return format.subtype == subtype; });
    return found == kFormats.end() ? nullptr : &*found;
}

// Takes the highest byte first, so 0x56665720 is shifted by 24, 16, 8 and 0 to give "VfW ". The
// result is the preference key under which a format's settings are stored, so changing it would
// orphan settings already saved.
UT_String FourCharText(unsigned long subtype)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[std::size_t(i)] = static_cast<char>((subtype >> (24 - 8 * i)) & 0xFF);
    return UT_String(text.c_str());
}

using EX_MovieSettingsAtoms::GetBig;
using EX_MovieSettingsAtoms::PutBig;

// The callers take null as "no such value" and either keep a default or skip the step, so settings
// without an atom need no special case.
QByteArray const* Parameter(QT_AtomContainer const& settings, QT_OSType outer, QT_OSType inner, int size)
{
    return EX_MovieSettingsAtoms::Find(settings, outer, inner, size);
}

void SetParameter(QT_AtomContainer& settings, QT_OSType outer, QT_OSType inner, QByteArray const& data)
{
    EX_MovieSettingsAtoms::Set(settings, outer, inner, data);
}

// Offsets 0, 8 and 10 must match the reads in DoExport, TryGetDepth and TrySetFrameRate. Bytes 4
// to 7 keep the zero fill.
QByteArray Spatial(std::uint32_t codec, int depth, std::int32_t quality)
{
    QByteArray data(kSpatialSize, '\0');
    PutBig(data, 0, codec, 4);
    PutBig(data, 8, std::uint32_t(depth), 2);
    PutBig(data, 10, std::uint32_t(quality), 4);
    return data;
}

using EX_MovieSettingsAtoms::Fixed;

} // namespace EX_QuickTimeExporterDetail

EX_QuickTimeExporter::EX_QuickTimeExporter() = default;

EX_QuickTimeExporter::~EX_QuickTimeExporter()
{
    // The sources read the scenes and the sounds: they go first.
    m_videoSource.reset();
    m_soundSource.reset();
}

bool EX_QuickTimeExporter::ExporterIsSupported(unsigned long subtype)
{
    return EX_QuickTimeExporterDetail::FindFormat(subtype) != nullptr;
}

void EX_QuickTimeExporter::GetFormatsInfo(std::vector<FormatInfo>& formats) const
{
    for (EX_QuickTimeExporterDetail::Format const& each : EX_QuickTimeExporterDetail::kFormats) {
        FormatInfo format;
        format.format = each.subtype;
        format.name = UT_LoadString(UT_String(each.name), nullptr);
        format.extension = UT_String(each.extension);
        // The player reads neither image sequences nor DV streams.
        format.player = each.subtype != EX_MovieWriter::s_imageSequence && each.subtype != EX_MovieWriter::s_dvStream;
        formats.push_back(format);
    }
}

// Builds the full tree for a format, and which atoms it puts in decides what later steps can
// change, since TrySetVideoSize and TrySetFrameRate pass over atoms that are absent. An unknown
// subtype throws, so code that runs after it may rely on FindFormat finding the format.
QT_AtomContainer EX_QuickTimeExporter::DefaultComponentSettings(unsigned long subtype)
{
    using namespace EX_QuickTimeExporterDetail;
    Format const* format = FindFormat(subtype);
    if (!format)
        throw QT_Exception(QT_Exception::s_nilPointer);
    bool const dv = subtype == EX_MovieWriter::s_dvStream;
    bool const images = subtype == EX_MovieWriter::s_imageSequence;
    QT_AtomContainer settings;
    QT_Atom const video = settings.InsertChild(0, s_video, 1);
    QByteArray const spatial = Spatial(format->codec, images ? 32 : 24, kLossless);
    settings.InsertChild(video, s_spatial, 1, spatial.constData(), kSpatialSize);
    QByteArray temporal(kTemporalSize, '\0');
    // 12 frames a second is 12 << 16 = 0x000C0000. Temporal quality and key frame distance stay
    // zero, which TrySetFrameRate reads as "not set" and leaves alone unless the codec is Cinepak.
    PutBig(temporal, 4, 12u << 16, 4);
    settings.InsertChild(video, s_temporal, 1, temporal.constData(), kTemporalSize);
    // A DV stream's size is the standard's.
    if (!dv) {
        // Zero is a placeholder: the atoms have to exist for TrySetVideoSize to fill them, which
        // ChooseSettings does next.
        QByteArray const size = Fixed(0);
        settings.InsertChild(video, s_width, 1, size.constData(), 4);
        settings.InsertChild(video, s_height, 1, size.constData(), 4);
    }
    QByteArray const rate = Fixed(12);
    QT_Atom const time = settings.InsertChild(0, s_time, 1);
    settings.InsertChild(time, s_frameRate, 1, rate.constData(), 4);
    // The flags are one byte each; RunCustomizationDialog reads any nonzero value as on.
    char const on = 1;
    settings.InsertChild(0, s_videoEnabled, 1, &on, 1);
    if (!images)
        settings.InsertChild(0, s_soundEnabled, 1, &on, 1);
    return settings;
}

int EX_QuickTimeExporter::ProjectFrameRate() const
{
    CAnimationSetObj const* project = m_scenes.GetAnimationSet();
    return project ? project->GetFrameRate() : 12;
}

// Without a project the size is 0 by 0, which RenderedSize and CreatePreviewMovie both check for
// before using it.
UT_Size EX_QuickTimeExporter::ProjectFrameSize() const
{
    CAnimationSetObj const* project = m_scenes.GetAnimationSet();
    return project ? UT_Size(project->GetCameraWidth(), project->GetCameraHeight()) : UT_Size(0, 0);
}

// Has to run before ChooseSettings, which reads the project's size and rate through m_scenes, the
// format through m_subtype, and whether there is any sound from m_sounds.
void EX_QuickTimeExporter::TakeScenes(unsigned long format, AS_SceneExportIterator const& scenes)
{
    m_scenes = scenes;
    m_subtype = format;
    m_sounds.clear();
    MMX_SoundTrackExporter().DoExport(m_scenes, m_sounds);
}

// Starts from the format's defaults and then, unless defaults were asked for, tries the stored
// preferences in their place. When nothing usable is stored, the defaults built here remain and
// SetDefaultSettings completes them.
void EX_QuickTimeExporter::ChooseSettings(unsigned long format, Settings settings)
{
    // The encoder starts at the project's frame size.
    m_settings = DefaultComponentSettings(format);
    TrySetVideoSize(m_settings, ProjectFrameSize());
    m_hasVideo = true;
    m_hasSound = format != EX_MovieWriter::s_imageSequence;
    if (m_sounds.empty()) {
        DisableSounds();
        m_hasSound = false;
    }
    // LoadSettings replaces the whole of m_settings, including the size set above, which is why
    // SetDocumentSettings writes the project's size again.
    if (settings == kDefaultSettings)
        SetDefaultSettings();
    else if (LoadSettings(format))
        SetDocumentSettings();
    else
        SetDefaultSettings();
}

// Asks for the settings ahead of the export. On acceptance it records the format, so that
// PrepareExport with kUserSettings does not show the dialog a second time.
bool EX_QuickTimeExporter::CustomizeSettings(unsigned long format, AS_SceneExportIterator const& scenes,
                                             QWidget* parent)
{
    // Cleared first, so that a cancelled dialog does not leave an earlier acceptance standing.
    m_customized.reset();
    TakeScenes(format, scenes);
    ChooseSettings(format, kUserSettings);
    if (!RunCustomizationDialog(m_hasVideo, m_hasSound, parent))
        return false;
    m_customized = format;
    return true;
}

// Settles the settings and creates the sources that DoExport reads. False means the user cancelled
// the dialog.
bool EX_QuickTimeExporter::PrepareExport(unsigned long format, PL_FileSpec const& file,
                                         AS_SceneExportIterator const& scenes, VL_DrawingView* view, Settings settings,
                                         QWidget* parent)
{
    m_file = file;
    // A copy of the view is kept as a member because the video source is given a pointer to it and
    // outlives this call.
    m_view.reset();
    if (view)
        m_view.emplace(*view);
    // After CustomizeSettings accepted 'MooV', a kUserSettings export to 'MooV' reuses m_settings
    // as they are, while one to 'VfW ' goes through the choice and the dialog again.
    bool const chosen = settings == kUserSettings && m_customized == format;
    TakeScenes(format, scenes);
    if (chosen) {
        // The frames may have changed since: sound goes with them only where they hold some.
        m_hasSound = m_hasSound && !m_sounds.empty();
    } else {
        ChooseSettings(format, settings);
        if (settings == kUserSettings && !RunCustomizationDialog(m_hasVideo, m_hasSound, parent))
            return false;
    }
    // The pictures are rendered at the camera's shape, which may differ from the size asked for;
    // DoExport passes both to the writer. Settings without a size, as for a DV stream, fall back
    // to the project's.
    UT_Size const size = RenderedSize(TryGetVideoSize(m_settings, ProjectFrameSize()));
    m_width = size.width;
    m_height = size.height;
    m_depth = TryGetDepth(m_settings, 24);
    m_videoSource = std::make_unique<MMX_VideoTrackSource>(nullptr, m_width, m_height, m_depth, m_scenes,
                                                           m_view ? &*m_view : nullptr);
    m_soundSource.reset();
    // Worked out now and kept until the movie is written; zero, also used when there is no sound,
    // keeps the warning from appearing.
    m_cutSoundEnd = m_hasSound ? MMX_SoundTrackExporter().CutSoundEnd(m_scenes) : 0;
    if (m_hasSound)
        m_soundSource = std::make_unique<MMX_AudioTrackSource>(nullptr, m_sounds, m_scenes.GetTotalNbOfFrames() - 1,
                                                               ProjectFrameRate());
    // Defaults and the user's choices become the stored settings for this format; an export that
    // asked for the stored ones leaves the preference as it was.
    if (settings != kStoredSettings)
        SaveSettings(format);
    return true;
}

// Translates the atoms into the writer's settings and runs it. False means that nothing was
// prepared or that the user cancelled; a failure in the writer passes through as its exception.
bool EX_QuickTimeExporter::DoExport(UT_Progress* progress, UT_String*)
{
    using namespace EX_QuickTimeExporterDetail;
    if (!m_videoSource)
        return false;
    EX_MovieWriter::Settings settings;
    settings.subtype = static_cast<std::uint32_t>(m_subtype);
    // Without this atom the writer's own defaults hold: codec 0, the format's own, and lossless
    // quality.
    if (QByteArray const* spatial = Parameter(m_settings, s_video, s_spatial, kSpatialSize)) {
        settings.codecType = GetBig(*spatial, 0, 4);
        settings.spatialQuality = static_cast<int>(GetBig(*spatial, 10, 4));
    }
    if (QByteArray const* temporal = Parameter(m_settings, s_video, s_temporal, kTemporalSize))
        settings.keyFrameRate = static_cast<int>(GetBig(*temporal, 8, 4));
    // The television standard has no atom of its own here: it follows from which of the two DV
    // codecs was chosen.
    settings.ntsc = settings.codecType == kDvNtsc;
    settings.depth = m_depth;
    settings.frameRate = ProjectFrameRate();
    // With a 550 by 400 camera and 320 by 240 asked for, the file's pictures are 320 by 240 while
    // the shown size is 320 by 233, so the writer can keep the camera's shape.
    UT_Size const asked = TryGetVideoSize(m_settings, ProjectFrameSize());
    settings.width = asked.width;
    settings.height = asked.height;
    settings.shownWidth = m_width;
    settings.shownHeight = m_height;
    if (!EX_MovieWriter::Write(m_file.GetUTF8Path(), settings, *m_videoSource, m_scenes.GetTotalNbOfFrames(),
                               m_hasSound ? m_soundSource.get() : nullptr, progress))
        return false;
    SayWhereSoundIsCut();
    return true;
}

// The camera's picture at the width asked for: a movie size of another shape (a codec's multiple, or one the user
// typed) gets the whole picture scaled to it, never a row or column the camera does not show.
UT_Size EX_QuickTimeExporter::RenderedSize(UT_Size const& asked) const
{
    UT_Size const camera = ProjectFrameSize();
    if (camera.width <= 0 || camera.height <= 0 || asked.width <= 0)
        return asked;
    // For a 550 by 400 camera and a width of 320: 320 × 400 / 550 = 232.7, rounded to 233. A very
    // flat camera could round to 0, so the height is held at 1 or more.
    auto const height = static_cast<int>(std::lround(double(asked.width) * camera.height / camera.width));
    return UT_Size(asked.width, std::max(1, height));
}

void EX_QuickTimeExporter::SayWhereSoundIsCut() const
{
    if (m_cutSoundEnd <= 0)
        return;
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(),
                  UT_FormatMessage(UT_LoadString(UT_String("IDS_EX_SOUND_CUT"), nullptr), m_cutSoundEnd,
                                   m_scenes.GetTotalNbOfFrames()));
}

void EX_QuickTimeExporter::SetDefaultSettings()
{
    using namespace EX_QuickTimeExporterDetail;
    TrySetFrameRate(m_settings, ProjectFrameRate());
    if (Parameter(m_settings, s_video, s_spatial, kSpatialSize)) {
        // The lookup cannot give null here: ChooseSettings has already built the defaults for this
        // same format, and that throws for an unknown one.
        std::uint32_t const codec = m_subtype == EX_MovieWriter::s_avi ? kCinepak : FindFormat(m_subtype)->codec;
        SetParameter(m_settings, s_video, s_spatial, Spatial(codec, 24, kLossless));
    }
}

// Stored settings keep their codec, depth and spatial quality, but rate and size belong to the
// project they were saved from, so the current project's replace them.
void EX_QuickTimeExporter::SetDocumentSettings()
{
    TrySetFrameRate(m_settings, ProjectFrameRate());
    TrySetVideoSize(m_settings, ProjectFrameSize());
}

void EX_QuickTimeExporter::DisableSounds()
{
    char const off = 0;
    EX_QuickTimeExporterDetail::SetParameter(m_settings, 0, s_soundEnabled, QByteArray(&off, 1));
}

bool EX_QuickTimeExporter::LoadSettings(unsigned long subtype)
{
    std::string const stored = PR_Preferences::GetInstance()->LoadUserBinaryPref(
        UT_String(EX_QuickTimeExporterDetail::kSection), EX_QuickTimeExporterDetail::FourCharText(subtype));
    if (stored.empty())
        return false;
    try {
        // If reading throws, the assignment does not happen, so m_settings still holds the
        // defaults that ChooseSettings built.
        m_settings = QT_AtomContainer::FromBytes(QByteArray(stored.data(), qsizetype(stored.size())));
    } catch (QT_Exception const&) {
        // Bytes that do not read as settings are no settings: the defaults serve.
        return false;
    }
    return true;
}

void EX_QuickTimeExporter::SaveSettings(unsigned long subtype) const
{
    QByteArray const bytes = m_settings.ToBytes();
    PR_Preferences::GetInstance()->StoreUserBinaryPref(UT_String(EX_QuickTimeExporterDetail::kSection),
                                                       EX_QuickTimeExporterDetail::FourCharText(subtype),
                                                       std::string(bytes.constData(), std::size_t(bytes.size())));
}

int EX_QuickTimeExporter::TryGetDepth(QT_AtomContainer const& settings, int defaultDepth)
{
    using namespace EX_QuickTimeExporterDetail;
    QByteArray const* spatial = Parameter(settings, s_video, s_spatial, kSpatialSize);
    return spatial ? static_cast<int>(GetBig(*spatial, 8, 2)) : defaultDepth;
}

// Writes the rate in both places that hold it, the temporal atom and the time atom, so that they
// agree.
void EX_QuickTimeExporter::TrySetFrameRate(QT_AtomContainer& settings, int framesPerSecond)
{
    using namespace EX_QuickTimeExporterDetail;
    QByteArray const* spatial = Parameter(settings, s_video, s_spatial, kSpatialSize);
    bool const cinepak = spatial && GetBig(*spatial, 0, 4) == kCinepak;
    if (QByteArray const* found = Parameter(settings, s_video, s_temporal, kTemporalSize)) {
        // The bytes found are const, so the change is made in a copy and then stored; the fields
        // not touched below keep their values.
        QByteArray temporal = *found;
        PutBig(temporal, 4, std::uint32_t(framesPerSecond) << 16, 4);
        // Cinepak gets a temporal quality and a key frame every two seconds, so 12 frames a second
        // gives one every 24 frames. Other codecs have these replaced where they are already
        // nonzero; a zero key frame distance stays, leaving the choice to the encoder.
        if (cinepak || GetBig(temporal, 0, 4) != 0)
            PutBig(temporal, 0, std::uint32_t(kTemporalQuality), 4);
        if (cinepak || GetBig(temporal, 8, 4) != 0)
            PutBig(temporal, 8, std::uint32_t(2 * framesPerSecond), 4);
        SetParameter(settings, s_video, s_temporal, temporal);
    }
    if (Parameter(settings, s_time, s_frameRate, 4))
        SetParameter(settings, s_time, s_frameRate, Fixed(framesPerSecond));
}

// Needs both atoms; with one missing, the default is used whole rather than mixed with the other.
// The whole pixels are the first two of the four bytes.
UT_Size EX_QuickTimeExporter::TryGetVideoSize(QT_AtomContainer const& settings, UT_Size const& defaultSize)
{
    using namespace EX_QuickTimeExporterDetail;
    QByteArray const* width = Parameter(settings, s_video, s_width, 4);
    QByteArray const* height = Parameter(settings, s_video, s_height, 4);
    if (!width || !height)
        return defaultSize;
    return UT_Size(static_cast<int>(GetBig(*width, 0, 2)), static_cast<int>(GetBig(*height, 0, 2)));
}

// Changes atoms that exist and adds none, so a DV stream's settings stay without a size.
void EX_QuickTimeExporter::TrySetVideoSize(QT_AtomContainer& settings, UT_Size const& size)
{
    using namespace EX_QuickTimeExporterDetail;
    if (Parameter(settings, s_video, s_width, 4))
        SetParameter(settings, s_video, s_width, Fixed(size.width));
    if (Parameter(settings, s_video, s_height, 4))
        SetParameter(settings, s_video, s_height, Fixed(size.height));
}

// Makes the dialog's sample picture and one second of sound. The picture stays null when the
// project has no size or the canvas cannot be created, and the sound stays empty when the scenes
// hold none.
void EX_QuickTimeExporter::CreatePreviewMovie(QImage& picture, std::vector<std::int16_t>& sound) const
{
    picture = QImage();
    sound.clear();
    UT_Size const size = ProjectFrameSize();
    MMX_QuickTimeCanvas canvas;
    if (size.width > 0 && size.height > 0 && canvas.Create(unsigned(size.width), unsigned(size.height), 32)) {
        SR_BitMapRenderer renderer(true, true, true, true, true, true, true);
        MMX_BitmapExporter::GetSampleImage(m_scenes, &renderer, &canvas);
        // Copied because the canvas, a local, goes away on return.
        if (canvas.GetImage())
            picture = canvas.GetImage()->copy();
    }
    if (m_sounds.empty())
        return;
    // One second of the sound, silence where it is shorter.
    constexpr int kRate = MMX_AudioTrackSource::s_rate;
    // Two values, left and right, for each sample time; the zero fill is the silence that remains
    // after a short sound.
    sound.assign(std::size_t(kRate) * 2, 0);
    // Held at 1 or more so that the source is not given a zero rate.
    int const frameRate = std::max(1, ProjectFrameRate());
    MMX_AudioTrackSource source(nullptr, m_sounds, frameRate, frameRate);
    for (std::int64_t at = 0; at < kRate;) {
        MMX_ExportDataRequest request;
        request.requestedTime = at;
        request.timeScale = kRate;
        // An empty answer must end the loop as an error does, since it would not move the position
        // forward.
        if (source.GetData(request) != MMX_TrackSource::s_noErr || request.actualSampleCount <= 0)
            break;
        // The last block may run past the second: with 300 sample times left and 1000 delivered,
        // 300 are copied, which is 600 values. Without the limit the copy would write beyond the
        // vector.
        auto const count = std::min<std::int64_t>(request.actualSampleCount, kRate - at);
        auto const* samples = static_cast<std::int16_t const*>(request.dataPtr);
        std::copy(samples, samples + count * 2, sound.begin() + at * 2);
        at += count;
    }
}

// Cancelling returns before m_settings or the two flags are changed. CreatePreviewMovie depends on
// m_scenes and m_sounds, so TakeScenes must have run.
bool EX_QuickTimeExporter::RunCustomizationDialog(bool& video, bool& sound, QWidget* parent)
{
    QImage picture;
    std::vector<std::int16_t> previewSound;
    CreatePreviewMovie(picture, previewSound);
    EX_MovieSettingsDialog dialog(m_subtype, m_settings, picture, parent);
    if (dialog.Exec() != 1)
        return false;
    m_settings = dialog.GetSettings();
    QByteArray const* videoOn = EX_QuickTimeExporterDetail::Parameter(m_settings, 0, s_videoEnabled, 1);
    QByteArray const* soundOn = EX_QuickTimeExporterDetail::Parameter(m_settings, 0, s_soundEnabled, 1);
    // Once either flag is present, a missing one counts as off, so an image sequence that carries
    // just the video flag gets no sound. With neither present, both are on. In both cases sound
    // also needs m_sounds to hold something.
    if (videoOn || soundOn) {
        video = videoOn && (*videoOn)[0] != 0;
        sound = soundOn && (*soundOn)[0] != 0 && !m_sounds.empty();
    } else {
        video = true;
        sound = !m_sounds.empty();
    }
    return true;
}
