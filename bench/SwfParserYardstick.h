#pragma once

// The swf-parser yardstick of the SWF benchmarks: a movie written to a file of its own, and swf-parser on Node.js
// timing its parse of that file (measured inside Node, without the start of the process).
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaMovie.h"

#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <vector>

struct SwfMovieFile
{
    QTemporaryDir folder;
    QString path;
    std::vector<std::uint8_t> bytes;
};

// Writes the movie at the frame width into the file's bytes and onto disk.
inline void WriteSwfMovieFile(SwfMovieFile& file, flaMovie& movie, int frameWidth)
{
    flaDump writer(frameWidth);
    movie.DumpMovieToBuffer(writer);
    file.bytes = writer.GetBuffer();
    file.path = file.folder.filePath("movie.swf");
    std::ofstream out(file.path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<char const*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write the movie");
}

// One parse by swf-parser per iteration, as manual time.
inline void RunSwfParserOnNode(benchmark::State& state, SwfMovieFile const& file)
{
    for (auto _ : state) {
        QProcess node;
        node.start("node", {QString(QD_SWF_TOOLS_DIR) + "/swf-parser-time.mjs", file.path, "1"});
        if (!node.waitForFinished(600000) || node.exitCode() != 0) {
            state.SkipWithError("swf-parser did not run (scripts/setup installs it)");
            break;
        }
        double const milliseconds = QString::fromUtf8(node.readAllStandardOutput()).split(' ').first().toDouble();
        state.SetIterationTime(milliseconds / 1000.0);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes.size()));
}
