/*
 * Reads a movie file into memory and parses the same bytes twice: once for size, frame count, rate
 * and background, once to import the content into a private project. The constructor then wires
 * scene, camera, canvas and renderer together, and the other methods rely on that wiring. A time
 * in seconds becomes a frame index in FrameAt, and Frame renders that index unless it is the one
 * already held in m_picture.
 */
#include "document/flash/FL_SwfPlaybackSource.h"

#include "document/flash/FL_FlashImport.h"
#include "document/media/MMX_SoundData.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/MMX_FrameRenderer.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"

#include <QFile>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

namespace FL_SwfPlaybackSourceDetail {

// A damaged header must not ask for a picture of gigabytes.
constexpr int kLargestSide = 4096;

std::vector<char> ReadBytes(PL_FileSpec const& file)
{
    QFile in(QString::fromStdString(file.GetUTF8Path()));
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("the movie cannot be read");
    QByteArray const bytes = in.readAll();
    return std::vector<char>(bytes.begin(), bytes.end());
}

} // namespace FL_SwfPlaybackSourceDetail

FL_SwfPlaybackSource::FL_SwfPlaybackSource(PL_FileSpec const& file)
{
    std::vector<char> const bytes = FL_SwfPlaybackSourceDetail::ReadBytes(file);
    flaMovie header;
    // The empty case is tested first, because data() of an empty vector may be null.
    if (bytes.empty() ||
        !header.ReadMovieFromBuffer(reinterpret_cast<std::uint8_t const*>(bytes.data()), int(bytes.size()), nullptr))
        throw std::runtime_error("the file is not an SWF movie");
    header.GetFrameSize(m_width, m_height);
    // A side of 0 becomes 1 and one of 9000 becomes 4096, so the camera and the canvas get a
    // usable size.
    m_width = std::clamp(m_width, 1, FL_SwfPlaybackSourceDetail::kLargestSide);
    m_height = std::clamp(m_height, 1, FL_SwfPlaybackSourceDetail::kLargestSide);
    m_frameCount = header.GetFrameCount();
    // The rate is a divisor in GetDuration and in the stepping methods, so a header rate of 0
    // counts as 1.
    m_frameRate = std::max(1u, header.GetFrameRate());

    // Whatever the import would tell the user stays here.
    UT_RecordingMessageHandler silent;
    // Declared after the handler it points to, so it is destroyed first. It stays in force to the
    // end of the constructor.
    UT_MsgHandlerSetter const quiet(&silent);
    m_project = std::make_unique<CAnimationSetObj>();
    m_project->InitializeEmptyAnim(UT_String());
    CDopeSheetObj& scene = *m_project->GetDopeSheetAt(0);
    FL_FlashImport driver(file.GetName(false), scene, nullptr);
    if (!driver.ImportFromBuffer(bytes.data(), static_cast<unsigned int>(bytes.size())))
        throw std::runtime_error("the file is not an SWF movie");

    // The movie is shown on its own background, as a player shows it.
    if (std::optional<flaRGBA> const background = header.GetReadBackground())
        scene.SetBackgroundColor(VS_RGBA(background->r, background->g, background->b, 255));
    // The scene gets only a plain pointer to this camera; m_camera keeps the ownership, which is
    // why the destructor detaches it.
    m_camera.reset(AS_CameraLevelObj::BuildCamera(UT_String(), kNoLevelId, 1, m_width, m_height));
    scene.SetCurrentCamera(m_camera.get());
    m_canvas = std::make_unique<SR_BitMapCanvasQImage>();
    m_adaptor = std::make_unique<SR_BitMapRenderer>(false, false, false, false, true, true, false);
    m_renderer = std::make_unique<MMX_FrameRenderer>();
    m_renderer->Setup(true, unsigned(m_width), unsigned(m_height), m_canvas.get(), nullptr, m_adaptor.get(), 32);
    m_renderer->SetRenderScene(&scene);
}

// Members are destroyed in reverse order, the camera before the project. Both links are therefore
// cut here, while everything they point to still exists.
FL_SwfPlaybackSource::~FL_SwfPlaybackSource()
{
    if (m_renderer)
        m_renderer->SetRenderScene(nullptr);
    if (m_project && m_project->GetDopeSheetAt(0)->GetCurrentCamera() == m_camera.get())
        m_project->GetDopeSheetAt(0)->SetCurrentCamera(nullptr);
}

UT_SharedPtr<MMX_SoundData> FL_SwfPlaybackSource::GetSound() const
{
    return UT_SharedPtr<MMX_SoundData>();
}

double FL_SwfPlaybackSource::GetDuration() const
{
    return static_cast<double>(m_frameCount) / m_frameRate;
}

int FL_SwfPlaybackSource::FrameAt(double seconds) const
{
    // Written as a negation so that NaN also gives frame 0.
    if (m_frameCount <= 0 || !(seconds > 0.0))
        return 0;
    // The small addend makes up for rounding: at 49 frames a second, 1.0 / 49 * 49 comes out just
    // under 1, and without it stepping forward would stay on frame 0.
    double const frame = std::floor(seconds * m_frameRate + 1e-9);
    // The limit is applied before the cast, since a huge time would not fit an int.
    return static_cast<int>(std::min(frame, static_cast<double>(m_frameCount - 1)));
}

QImage const& FL_SwfPlaybackSource::Frame(int frame)
{
    // A movie without frames still shows its background.
    frame = std::clamp(frame, 0, std::max(m_frameCount - 1, 0));
    // m_shown starts at -1, so the first call renders even frame 0. The returned reference is to
    // m_picture, which a call for another frame overwrites.
    if (frame != m_shown) {
        m_renderer->Render(frame);
        QImage const* image = m_canvas->GetImage();
        // The canvas leaves its alpha at 0; a movie picture is opaque.
        m_picture = image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
        m_shown = frame;
    }
    return m_picture;
}

QImage const& FL_SwfPlaybackSource::PictureAt(double seconds)
{
    return Frame(FrameAt(seconds));
}

double FL_SwfPlaybackSource::NextPictureTime(double seconds)
{
    int const next = FrameAt(seconds) + 1;
    // With 30 frames at 12 a second, frame 28 leads to 29 / 12 s and frame 29 to the end at 2.5 s.
    return next >= m_frameCount ? GetDuration() : static_cast<double>(next) / m_frameRate;
}

double FL_SwfPlaybackSource::PreviousPictureTime(double seconds)
{
    int const previous = FrameAt(seconds) - 1;
    return previous <= 0 ? 0.0 : static_cast<double>(previous) / m_frameRate;
}

void FL_SwfPlaybackSource::Register()
{
    // A movie that cannot be shown still leaves the dialog its size report: no source, no exception.
    MMX_PlaybackSources::Register(UT_String("swf"), [](PL_FileSpec const& file) -> std::unique_ptr<MMX_PlaybackSource> {
        try {
            return std::make_unique<FL_SwfPlaybackSource>(file);
        } catch (std::exception const&) {
            return nullptr;
        }
    });
}
