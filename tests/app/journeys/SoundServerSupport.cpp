/*
 * Runs a private PulseAudio server in a scratch folder, runs one test again in a child process
 * whose sound goes to that server, then records and measures what its null sink played. The parent
 * needs a successful SoundServer::Start before RunAgainOnTheServer, which hands the address over
 * in PULSE_SERVER. SinkRecorder passes no address to parec, so it finds the server through that
 * same variable in the child. Its raw file is the shared state: parec keeps writing while Frames
 * and Samples read it afresh. Envelope, Sounds and BestMatch are pure calculations on data the
 * caller supplies.
 */
#include "SoundServerSupport.h"

#include "JourneyApp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sound_server_support {

namespace {

// Set for the copy of the journeys that RunAgainOnTheServer starts.
constexpr char kChildVariable[] = "QD_JOURNEY_ON_SOUND_SERVER";

// The server and the recorder are not ours: the sanitizer settings of the tests stay away from them.
QProcessEnvironment ToolEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (char const* name : {"LD_PRELOAD", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        environment.remove(QString::fromLatin1(name));
    // PULSE_SERVER stays in: the recorder relies on it to reach the right server.
    return environment;
}

// Gives the first tool not found on the PATH, or a null string when all are there.
QString Missing(QStringList const& tools)
{
    for (QString const& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return tool;
    }
    return QString();
}

} // namespace

SoundServer::SoundServer() = default;

SoundServer::~SoundServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // A polite request first, up to ten seconds to act on it, then a kill. The second wait
    // collects the killed process before the QProcess goes away.
    m_server.terminate();
    if (!m_server.waitForFinished(10000)) {
        m_server.kill();
        m_server.waitForFinished(10000);
    }
}

// The socket name must match the one given to the protocol module in Start and the one its loop
// looks for.
QString SoundServer::Address() const
{
    return QStringLiteral("unix:") + m_folder.filePath(QStringLiteral("native"));
}

bool SoundServer::Answers() const
{
    QProcess control;
    control.setProcessEnvironment(ToolEnvironment());
    control.start(QStringLiteral("pactl"), {QStringLiteral("--server=") + Address(), QStringLiteral("list"),
                                            QStringLiteral("short"), QStringLiteral("sinks")});
    // The short listing separates its columns with tabs, so the tabs around the name keep a sink
    // such as "rec2" from matching. A pactl that hangs for ten seconds counts as no answer.
    return control.waitForFinished(10000) && control.exitStatus() == QProcess::NormalExit && control.exitCode() == 0 &&
           control.readAllStandardOutput().contains("\trec\t");
}

// Returns true only once the server lists its sink. Each false return leaves the reason in
// m_failure.
bool SoundServer::Start()
{
    QString const missing = Missing({QStringLiteral("pulseaudio"), QStringLiteral("pactl"), QStringLiteral("parec")});
    if (!missing.isEmpty()) {
        m_failure = missing + QStringLiteral(" is not installed");
        return false;
    }
    if (!m_folder.isValid()) {
        m_failure = QStringLiteral("no scratch folder for the server");
        return false;
    }
    // The server keeps everything in the scratch folder: its runtime files, its settings, its cookie.
    QDir(m_folder.path()).mkpath(QStringLiteral("run"));
    // A runtime directory is expected to be open to its owner alone, whatever the umask made of
    // it.
    QFile::setPermissions(m_folder.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = ToolEnvironment();
    environment.insert(QStringLiteral("HOME"), m_folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.filePath(QStringLiteral("run")));
    environment.remove(QStringLiteral("PULSE_SERVER"));
    m_server.setProcessEnvironment(environment);
    // No configuration file: the null sink and the socket alone. A root user is allowed a server of its own (it
    // warns), and the server never leaves while the journey needs it. The sink never rewinds: a sink that rewinds to
    // start a new stream at once renders anew what its monitor has already recorded, and the recording would lose
    // the first milliseconds of every stream.
    m_server.start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                    QStringLiteral("--use-pid-file=false"), QStringLiteral("--high-priority=no"),
                    QStringLiteral("--realtime=no"), QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
                    QStringLiteral("module-null-sink sink_name=rec norewinds=1"), QStringLiteral("-L"),
                    QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") +
                        m_folder.filePath(QStringLiteral("native"))});
    // This only proves that the process exists. The socket and the sink come later, hence the loop
    // below.
    if (!m_server.waitForStarted(10000)) {
        m_failure = QStringLiteral("pulseaudio does not start: ") + m_server.errorString();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // The limit is checked between passes, and one Answers call can take ten seconds, so the loop
    // may last about forty.
    while (timer.elapsed() < 30000) {
        // Looked at first, so that a server that gives up is reported at once with its own words
        // instead of after the full wait.
        if (m_server.state() == QProcess::NotRunning) {
            m_failure = QStringLiteral("pulseaudio refused to run here: ") +
                        QString::fromLocal8Bit(m_server.readAllStandardError()).trimmed();
            return false;
        }
        // The cheap file check spares a pactl run while there is no socket yet.
        if (QFileInfo::exists(m_folder.filePath(QStringLiteral("native"))) && Answers())
            return true;
        // This is the pause between passes, and it also lets QProcess notice an exit: without an
        // event loop, state() would otherwise keep saying that the server runs.
        m_server.waitForFinished(50);
    }
    m_failure = QStringLiteral("pulseaudio never answered: ") +
                QString::fromLocal8Bit(m_server.readAllStandardError()).trimmed();
    return false;
}

// True in the child, where the variable is "1". A variable that is set but empty counts as unset.
bool IsOnTheServer()
{
    return !qEnvironmentVariableIsEmpty(kChildVariable);
}

// The test name goes in as a gtest filter and must select exactly one test. Unlike the tools, the
// child keeps the sanitizer settings, since it is this same program.
ChildRun RunAgainOnTheServer(SoundServer const& server, QString const& test)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("PULSE_SERVER"), server.Address());
    // The child runs its one journey whatever shard this process is.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // With the channels merged, readAll also returns what the child wrote to stderr.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // No application object runs here to name the program: the kernel does.
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_filter=") + test});
    ChildRun run;
    // Ten minutes at most. A child that could not be started ends up here too.
    if (!child.waitForFinished(600000)) {
        child.kill();
        child.waitForFinished(10000);
        run.output = QStringLiteral("the child never finished\n");
    }
    run.output += QString::fromLocal8Bit(child.readAll());
    // The exit code is not enough: gtest also exits with 0 when the filter matches nothing or the
    // test skips itself. Both then print "0 tests" as passed, and the run counts as not passed.
    run.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                 run.output.contains(QStringLiteral("[  PASSED  ] 1 test"));
    return run;
}

// Members are initialized in the order of their declaration, so m_folder must be declared before
// m_file.
SinkRecorder::SinkRecorder() : m_file(m_folder.filePath(QStringLiteral("recording.raw"))) {}

SinkRecorder::~SinkRecorder()
{
    Stop();
}

bool SinkRecorder::Start()
{
    m_recorder.setProcessEnvironment(ToolEnvironment());
    // parec writes straight to the file, so recording goes on while this process is busy. A new
    // start empties the file.
    m_recorder.setStandardOutputFile(m_file);
    // A short latency: the file grows with the sink's clock, not in long bursts.
    m_recorder.start(QStringLiteral("parec"),
                     {QStringLiteral("--device=rec.monitor"), QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                      QStringLiteral("--rate=%1").arg(kRecordRate),
                      QStringLiteral("--channels=%1").arg(kRecordChannels), QStringLiteral("--latency-msec=20")});
    if (!m_recorder.waitForStarted(10000)) {
        ADD_FAILURE() << "parec does not start: " << m_recorder.errorString().toStdString();
        return false;
    }
    bool const recording =
        JourneyApp::Settle([&] { return Frames() > 0 || m_recorder.state() == QProcess::NotRunning; }, 30000);
    // Settle also ends when parec has exited, so the frames are checked again. Silent frames are
    // enough: they show that the monitor delivers.
    if (!recording || Frames() == 0) {
        ADD_FAILURE() << "parec records nothing: " << m_recorder.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

std::int64_t SinkRecorder::Frames() const
{
    // A sample takes two bytes. With two channels, 4099 bytes make 1024 frames, and the started
    // one is not counted. A file that does not exist yet gives 0.
    return QFileInfo(m_file).size() / (2 * kRecordChannels);
}

bool SinkRecorder::WaitForMoreFrames(std::int64_t frames)
{
    std::int64_t const wanted = Frames() + frames;
    return JourneyApp::Settle([&] { return Frames() >= wanted; }, 60000);
}

// Waits until the sounds after frame "from" add up to "content" frames and at least "silence"
// frames follow the last one. For content 48000 and silence 4800, a sound over [1000, 49100) is
// long enough at 48100 frames, and the wait ends once the file reaches 53900 frames.
bool SinkRecorder::WaitForSound(std::int64_t from, std::int64_t content, std::int64_t silence)
{
    std::int64_t checked = -1;
    bool done = false;
    return JourneyApp::Settle(
        [&] {
            std::int64_t const size = Frames();
            // Each look reads the whole recording, so it is skipped until the file has grown. Once
            // reached, the result stays true.
            if (done || size == checked)
                return done;
            checked = size;
            std::vector<Extent> const sounds = Sounds(Samples(), kRecordChannels, long(from), kGap);
            // The file may grow between taking the size and reading the samples. The last sound
            // can then end beyond "size", and the negative difference just means another pass.
            done = !sounds.empty() && TotalLength(sounds) >= content && size - sounds.back().end >= silence;
            return done;
        },
        60000);
}

std::vector<std::int16_t> SinkRecorder::Samples() const
{
    QFile in(m_file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray const bytes = in.readAll();
    // Drops a frame that parec has only partly written, so the channels stay aligned.
    std::size_t const whole = std::size_t(bytes.size()) / (2 * kRecordChannels) * kRecordChannels;
    std::vector<std::int16_t> samples(whole);
    std::memcpy(samples.data(), bytes.constData(), whole * 2);
    return samples;
}

// Does nothing when parec is not running, so the destructor may call it again. The recording stays
// readable afterwards.
void SinkRecorder::Stop()
{
    if (m_recorder.state() == QProcess::NotRunning)
        return;
    m_recorder.terminate();
    if (!m_recorder.waitForFinished(10000)) {
        m_recorder.kill();
        m_recorder.waitForFinished(10000);
    }
}

// Gives the root mean square of the first channel for each window. Both "channels" and "window"
// must be above zero. Frames that don't fill a last window are left out: 1000 frames with a window
// of 300 give three values.
std::vector<double> Envelope(std::vector<std::int16_t> const& samples, int channels, int window)
{
    std::size_t const frames = samples.size() / std::size_t(channels);
    std::vector<double> envelope(frames / std::size_t(window));
    for (std::size_t w = 0; w < envelope.size(); ++w) {
        double sum = 0.0;
        for (std::size_t i = w * std::size_t(window); i < (w + 1) * std::size_t(window); ++i) {
            double const sample = samples[i * std::size_t(channels)];
            sum += sample * sample;
        }
        envelope[w] = std::sqrt(sum / window);
    }
    return envelope;
}

// Finds the loud stretches of the first channel as half-open extents. Their frame numbers count
// from the start of the recording, not from "from".
std::vector<Extent> Sounds(std::vector<std::int16_t> const& samples, int channels, long from, long gap)
{
    std::vector<Extent> sounds;
    long const frames = long(samples.size()) / channels;
    for (long frame = std::max(from, 0L); frame < frames; ++frame) {
        // The sample is promoted to int before abs, so -32768 is handled correctly. A level of
        // exactly kWhisper is still quiet.
        if (std::abs(samples[std::size_t(frame * channels)]) <= kWhisper)
            continue;
        // With a gap of 100 and loud frames 10, 50 and 200, frame 50 is 39 after the end at 11 and
        // stretches the extent to [10, 51). Frame 200 is 149 after 51 and opens a new one.
        if (!sounds.empty() && frame - sounds.back().end < gap)
            sounds.back().end = frame + 1;
        else
            sounds.push_back({frame, frame + 1});
    }
    return sounds;
}

long TotalLength(std::vector<Extent> const& sounds)
{
    long total = 0;
    for (Extent const& sound : sounds)
        total += sound.Length();
    return total;
}

// Slides "part" along "whole" and returns the offset with the highest Pearson correlation, counted
// in entries of "whole". Means and scale cancel out, so a quieter copy still matches: {2, 6, 2} in
// {0, 0, 1, 3, 1} gives offset 2 with correlation 1.
Match BestMatch(std::vector<double> const& whole, std::vector<double> const& part)
{
    Match best;
    // Lies below every real correlation, so the first offset always replaces it. A caller that
    // gets -2 back knows that "part" was empty or longer than "whole".
    best.correlation = -2.0;
    std::size_t const n = part.size();
    if (n == 0 || whole.size() < n)
        return best;
    double partMean = 0.0;
    for (double value : part)
        partMean += value;
    partMean /= double(n);
    for (std::size_t offset = 0; offset + n <= whole.size(); ++offset) {
        double wholeMean = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            wholeMean += whole[offset + i];
        wholeMean /= double(n);
        double product = 0.0, wholeSquares = 0.0, partSquares = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            double const a = whole[offset + i] - wholeMean;
            double const b = part[i] - partMean;
            product += a * b;
            wholeSquares += a * a;
            partSquares += b * b;
        }
        // A flat stretch has no variation to compare. It scores 0 instead of dividing by zero.
        double const correlation =
            wholeSquares > 0.0 && partSquares > 0.0 ? product / std::sqrt(wholeSquares * partSquares) : 0.0;
        // Only a strictly better score wins, so the earliest of equal matches is kept.
        if (correlation > best.correlation)
            best = {long(offset), correlation};
    }
    return best;
}

} // namespace sound_server_support
