#pragma once

#include <QString>

#include <cstdint>

class MMX_AudioTrackSource;
class MMX_VideoTrackSource;

// What the test muxer pulled from the sources.
struct MovieTestMuxResult
{
    QString error; // empty when the movie was written
    int videoSamples = 0;
    std::int64_t soundSamples = 0;
};

// A test-only encoder: pulls every sample of the video source (as lossless PNG in the source's time scale) and of the
// sound source, if any (as 16-bit PCM), into a MOV at path, the way a movie exporter pulls them.
MovieTestMuxResult MuxMovieTestFile(const QString& path, MMX_VideoTrackSource& video, MMX_AudioTrackSource* sound);
