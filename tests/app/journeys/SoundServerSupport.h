#pragma once

// A sound server of the journey's own, for journeys that record what reaches a real sound output: PulseAudio with
// one null sink ("rec") in a scratch folder, whose monitor a recorder (parec) records. The program reaches the
// server only when it is named in the environment before the program's first look for a sound device, so the
// journey runs itself again in a child process that is given the server (RunAgainOnTheServer).

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <vector>

namespace sound_server_support {

// Samples the recorder writes: 16-bit stereo at the program's rate.
constexpr int kRecordRate = 22050;
constexpr int kRecordChannels = 2;
// The envelope windows the recordings are compared in: 5 ms, well under a frame.
constexpr int kWindow = 110;
// A sample louder than this is sound; a null sink with nothing to play records silence to the bit.
constexpr int kWhisper = 200;
// Quiet frames that part two sounds: longer than a tone's zero crossing lasts, shorter than a millisecond.
constexpr long kGap = 16;

class SoundServer
{
public:
    SoundServer();
    // Stops the server.
    ~SoundServer();
    SoundServer(SoundServer const&) = delete;
    SoundServer& operator=(SoundServer const&) = delete;

    // Starts the server and waits until it answers; false, with the reason in Failure, when it cannot run here.
    bool Start();
    QString const& Failure() const { return m_failure; }
    // The address a client is given in PULSE_SERVER.
    QString Address() const;

private:
    bool Answers() const;

    QTemporaryDir m_folder;
    QProcess m_server;
    QString m_failure;
};

// Whether this process is the child that RunAgainOnTheServer started.
bool IsOnTheServer();

// Runs the test of that full name again in a child process that reaches the server; the child's output and whether
// it passed.
struct ChildRun
{
    bool passed = false;
    QString output;
};
ChildRun RunAgainOnTheServer(SoundServer const& server, QString const& test);

// Records the monitor of the server's null sink into a file from Start until Stop.
class SinkRecorder
{
public:
    SinkRecorder();
    ~SinkRecorder();
    SinkRecorder(SinkRecorder const&) = delete;
    SinkRecorder& operator=(SinkRecorder const&) = delete;

    // Starts recording and waits until the first samples are in the file; false after reporting why not.
    bool Start();
    // The stereo frames recorded so far.
    std::int64_t Frames() const;
    // Runs the event loop until the recording has grown by that many frames beyond what it held at the call.
    bool WaitForMoreFrames(std::int64_t frames);
    // Runs the event loop until the recording from frame `from` on holds at least `content` frames of sound (see
    // Sounds) and then `silence` frames of silence.
    bool WaitForSound(std::int64_t from, std::int64_t content, std::int64_t silence);
    // The samples recorded so far, interleaved.
    std::vector<std::int16_t> Samples() const;
    void Stop();

private:
    QTemporaryDir m_folder;
    QString m_file;
    QProcess m_recorder;
};

// ---- Comparing sounds by their envelopes ----

// One value per window of `window` frames: the root mean square of the first channel's samples.
std::vector<double> Envelope(std::vector<std::int16_t> const& samples, int channels, int window);

// A sound in a recording: [first, end) frames.
struct Extent
{
    long first = 0;
    long end = 0;
    long Length() const { return end - first; }
};
// The sounds of the recording from frame `from` on (frames counted from the recording's start): runs of samples
// louder than a whisper, cut in two wherever `gap` quiet frames or more lie within.
std::vector<Extent> Sounds(std::vector<std::int16_t> const& samples, int channels, long from, long gap);
long TotalLength(std::vector<Extent> const& sounds);

// The offset at which `part` best matches `whole` (normalised cross-correlation of the envelopes, the offset
// counted in windows of `whole`), and how well (1 for a perfect match).
struct Match
{
    long offset = 0;
    double correlation = 0.0;
};
Match BestMatch(std::vector<double> const& whole, std::vector<double> const& part);

} // namespace sound_server_support
