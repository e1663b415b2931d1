/*
 * Picks a playback source by file extension and plays movies through a window of two decoded
 * pictures: the one shown and the one after it. PictureAt slides that window forward while the
 * next picture has already started, and falls back on Restart for a time before the shown picture.
 * The stepping methods call PictureAt first, so asking for a neighbour's time moves the window as
 * well.
 */
#include "document/media/MMX_PlaybackSources.h"

#include "document/media/MMX_MovieReader.h"
#include "document/media/MMX_SoundData.h"
#include "foundation/files/PL_FileSpec.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <map>

namespace MMX_PlaybackSourcesParts {

using Registry = std::map<QString, MMX_PlaybackSources::Factory>;

std::unique_ptr<MMX_PlaybackSource> MakeMovieSource(const PL_FileSpec& file)
{
    return std::make_unique<MMX_MoviePlaybackSource>(file);
}

Registry& TheRegistry()
{
    // Built on the first call, so a Register made during another unit's static initialisation
    // already finds the movie entries and is not overwritten by them later.
    static Registry registry = [] {
        Registry movies;
        for (const char* extension : {"mov", "mp4", "mpg", "mpeg", "avi"})
            movies[QString::fromLatin1(extension)] = MakeMovieSource;
        return movies;
    }();
    return registry;
}

} // namespace MMX_PlaybackSourcesParts

void MMX_PlaybackSources::Register(const UT_String& extension, Factory factory)
{
    MMX_PlaybackSourcesParts::Registry& registry = MMX_PlaybackSourcesParts::TheRegistry();
    const QString key = extension.ToQString().toLower();
    if (factory)
        registry[key] = std::move(factory);
    else
        registry.erase(key);
}

std::unique_ptr<MMX_PlaybackSource> MMX_PlaybackSources::Create(const PL_FileSpec& file)
{
    const MMX_PlaybackSourcesParts::Registry& registry = MMX_PlaybackSourcesParts::TheRegistry();
    const auto found = registry.find(file.GetExtension().ToQString().toLower());
    if (found == registry.end())
        return nullptr;
    return found->second(file);
}

// --- movies ---

MMX_MoviePlaybackSource::MMX_MoviePlaybackSource(const PL_FileSpec& file)
    : m_reader(std::make_unique<MMX_MovieReader>(file.GetFilePath()))
{
    if (m_reader->HasSound()) {
        UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
        // A sound the decoder cannot read leaves the pictures silent.
        if (sound->ImportFile_priv(file, UT_String("movie.") + file.GetExtension()))
            m_sound = sound;
    }
    Restart(0.0);
}

MMX_MoviePlaybackSource::~MMX_MoviePlaybackSource() = default;

UT_SharedPtr<MMX_SoundData> MMX_MoviePlaybackSource::GetSound() const
{
    return m_sound;
}

int MMX_MoviePlaybackSource::GetWidth() const
{
    return m_reader->GetWidth();
}

int MMX_MoviePlaybackSource::GetHeight() const
{
    return m_reader->GetHeight();
}

double MMX_MoviePlaybackSource::GetDuration() const
{
    return m_reader->GetDuration();
}

void MMX_MoviePlaybackSource::ReadNext()
{
    // At the end m_next becomes an empty Shown with start -1, so its valid flag has to be tested
    // before its start is compared.
    MMX_MovieReader::Picture picture;
    if (m_reader->ReadPicture(picture))
        m_next = {std::move(picture.image), picture.seconds, true};
    else
        m_next = Shown();
}

void MMX_MoviePlaybackSource::Restart(double seconds)
{
    // Some files index their key frames loosely: when the search lands after the time, search again further back,
    // at last from the start.
    double back = 0.0;
    // The distance back grows 0, 1, 4, 16 seconds and so on. For a time of 10 the searches start
    // at 10, 9, 6 and then 0, where the loop ends whatever it finds.
    for (;;) {
        const double from = std::max(0.0, seconds - back);
        m_reader->SeekToKeyFrame(from);
        ReadNext();
        m_current = std::move(m_next);
        ReadNext();
        if (!m_current.valid || m_current.start <= seconds || from == 0.0)
            return;
        back = back == 0.0 ? 1.0 : back * 4.0;
    }
}

const QImage& MMX_MoviePlaybackSource::PictureAt(double seconds)
{
    // The returned reference points into m_current, so its picture changes with the next call that
    // moves the window.
    if (!m_current.valid || seconds < m_current.start)
        Restart(seconds);
    while (m_next.valid && m_next.start <= seconds) {
        m_current = std::move(m_next);
        ReadNext();
    }
    return m_current.image;
}

double MMX_MoviePlaybackSource::NextPictureTime(double seconds)
{
    PictureAt(seconds);
    return m_next.valid ? m_next.start : GetDuration();
}

double MMX_MoviePlaybackSource::PreviousPictureTime(double seconds)
{
    PictureAt(seconds);
    if (!m_current.valid || m_current.start <= 0.0)
        return 0.0;
    // Just before the shown picture starts, its predecessor shows: from the key frame before it.
    const double shownStart = m_current.start;
    // The largest double below the shown start forces PictureAt into Restart. The start was copied
    // first because this call replaces m_current, and the window stays on the earlier picture
    // afterwards.
    PictureAt(std::nextafter(shownStart, 0.0));
    return m_current.valid && m_current.start < shownStart ? m_current.start : 0.0;
}
