#pragma once

#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/strings/UT_String.h"

#include <QImage>

#include <functional>
#include <memory>

class MMX_MovieReader;
class MMX_SoundData;
class PL_FileSpec;

// What the playback dialog shows of a file: its pictures by time and its sound.
class MMX_PlaybackSource
{
public:
    virtual ~MMX_PlaybackSource() = default;

    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Seconds.
    virtual double GetDuration() const = 0;
    // The sound to play beside the pictures; null when the file is silent.
    virtual UT_SharedPtr<MMX_SoundData> GetSound() const = 0;
    // The picture shown at the time: the last one that starts at or before it (a null image when none does).
    virtual const QImage& PictureAt(double seconds) = 0;
    // Where the picture after the one shown at the time starts; the duration when that one is the last.
    virtual double NextPictureTime(double seconds) = 0;
    // Where the picture before the one shown at the time starts; 0 when that one is the first.
    virtual double PreviousPictureTime(double seconds) = 0;
};

// The sources of the files the application plays, chosen by the file's extension (in any case). Movies (mov, mp4,
// mpg, mpeg, avi) are decoded as they are; other kinds register a source of their own when their code is there.
class MMX_PlaybackSources
{
public:
    // Throws what opening the file throws.
    using Factory = std::function<std::unique_ptr<MMX_PlaybackSource>(const PL_FileSpec& file)>;

    MMX_PlaybackSources() = delete;

    // Replaces what the extension had; an empty factory takes the extension's source away.
    static void Register(const UT_String& extension, Factory factory);
    // Null when no source reads files of the extension; otherwise what the factory makes or throws.
    static std::unique_ptr<MMX_PlaybackSource> Create(const PL_FileSpec& file);
};

// A movie file decoded in order: forwards from the picture shown, backwards from the key frame before the time.
class MMX_MoviePlaybackSource : public MMX_PlaybackSource
{
public:
    // Throws QT_Exception when the file is no movie we can read.
    explicit MMX_MoviePlaybackSource(const PL_FileSpec& file);
    ~MMX_MoviePlaybackSource() override;

    int GetWidth() const override;
    int GetHeight() const override;
    double GetDuration() const override;
    UT_SharedPtr<MMX_SoundData> GetSound() const override;
    const QImage& PictureAt(double seconds) override;
    double NextPictureTime(double seconds) override;
    double PreviousPictureTime(double seconds) override;

private:
    struct Shown
    {
        QImage image;
        double start = -1.0;
        bool valid = false;
    };
    void Restart(double seconds);
    void ReadNext();

    std::unique_ptr<MMX_MovieReader> m_reader;
    UT_SharedPtr<MMX_SoundData> m_sound;
    Shown m_current;
    Shown m_next;
};
