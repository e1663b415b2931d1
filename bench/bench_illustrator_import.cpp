// The built-in Illustrator import of a generated file of 5,000 filled paths: the body parsed only (the grammar's
// calls do nothing), and the whole import into a cell with its palette and undo. The yardstick is Ghostscript
// reading the same file to its null device, less its time on the same file without a body. Beside them, the import
// of one filled path of 20,000 to 200,000 points, whose yardstick is its own smallest size: ten times the points must
// take about ten times as long.
#include "../tests/document/import/support/IM_AiFixtureWriter.h"
#include "OneDrawingProject.h"
#include "RatioReporter.h"
#include "document/RegisterDocumentTypes.h"
#include "document/import/IM_AiBody.h"
#include "document/import/IM_IllustratorAi.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/messages/UT_CollectingMessageHandler.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "graphics/RegisterGraphicsTypes.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>

namespace {

constexpr int kPaths = 5000;

struct Files
{
    Files()
    {
        full = Write("full.ai", IM_AiFixtureWriter::ManyPaths(kPaths));
        empty = Write("empty.ai", IM_AiFixtureWriter().Text());
        std::string const text = IM_AiFixtureWriter::ManyPaths(kPaths);
        body = text.substr(text.find("%AI5_BeginLayer"));
    }
    std::string Write(const char* name, const std::string& text) const
    {
        std::string const path = folder.filePath(name).toStdString();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    QTemporaryDir folder;
    std::string full, empty, body;
};

const Files& TheFiles()
{
    static const Files files;
    return files;
}

// Reads and forgets.
class NoReader : public IM_AiBodyReader
{
public:
    void SetColor(eColorStyle, const IM_CMYK*, const CM_Rgba*) override {}
    void SetColor(eColorStyle, const CM_Rgba*) override {}
    void BeginPath(double, double) override {}
    void InsertPointIntoPath(double, double, bool) override {}
    void RepeatPointOnPath(bool) override {}
    void SetLineType(int) override {}
    void SetLineWidth(float) override {}
    void AddCurveToList(bool) override {}
    void ProcessGradient(const std::string&, float, float, float, float, const GR_Vector2d&, const GR_Vector2d&,
                         const GR_Point2d&) override
    {
    }
    void SetGroupFlag(int) override {}
    void AddErrorMsg(const UT_String&) override {}
};

void BM_ParseOnly(benchmark::State& state)
{
    const std::string& body = TheFiles().body;
    NoReader reader;
    for (auto _ : state) {
        std::FILE* const stream = fmemopen(const_cast<char*>(body.data()), body.size(), "r");
        if (IM_ParseIllustratorBody(stream, reader, '\n') != 0)
            state.SkipWithError("the body did not parse");
        std::fclose(stream);
    }
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole import of the file into a cell, undone (untimed) after each run.
void ImportEachRun(benchmark::State& state, const std::string& file)
{
    bench_support::OneDrawingProject project(new GR_VectorDrawingObj());
    std::vector<PL_FileSpec> const files = {PL_FileSpec(file.c_str())};
    UT_CollectingMessageHandler messages;
    UT_MsgHandlerSetter const setter(&messages);
    for (auto _ : state) {
        IM_IllustratorAi importer(AS_GlobalCellIteratorObservable, files, &project.Project(), nullptr);
        if (importer.Import(true, nullptr) != 1)
            state.SkipWithError("the file was not imported");
        state.PauseTiming();
        project.Project().GetUndoRedoManager()->Undo();
        state.ResumeTiming();
    }
}

void BM_FullImport(benchmark::State& state)
{
    ImportEachRun(state, TheFiles().full);
}
BENCHMARK(BM_FullImport)->Unit(benchmark::kMillisecond)->UseRealTime();

// A body of one number token of 10 MB, then a page trailer: the scanner's reads of a token that outgrows its buffer
// must not scan the token again from its start at every read (that made 10 MB take minutes). Budget: 2 s.
void BM_LongNumberToken(benchmark::State& state)
{
    std::string const body = "%AI5_BeginLayer\n" + std::string(10u << 20, '7') + "\n%%PageTrailer\n";
    NoReader reader;
    for (auto _ : state) {
        std::FILE* const stream = fmemopen(const_cast<char*>(body.data()), body.size(), "r");
        // A lone number is no item of the grammar: the parse ends in its syntax error, after the whole token.
        if (IM_ParseIllustratorBody(stream, reader, '\n') != 1)
            state.SkipWithError("the body did not end in its syntax error");
        std::fclose(stream);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_LongNumberToken)->Unit(benchmark::kMillisecond)->UseRealTime();

// One filled path of 20,000 to 200,000 points in whole points imported into a cell (the path cut at the most points a
// path holds, with its report), a zigzag whose closing edge crosses two thirds of its teeth, so that the import cuts
// it into pieces at each: the time must grow with the points, no faster. Each size's file is written once.
void BM_LongPathImport(benchmark::State& state)
{
    int const points = static_cast<int>(state.range(0));
    QTemporaryDir const folder;
    std::string const path = folder.filePath("long.ai").toStdString();
    std::ofstream(path, std::ios::binary) << IM_AiFixtureWriter::LongPath(points);
    ImportEachRun(state, path);
    state.counters["points"] = points;
}
BENCHMARK(BM_LongPathImport)->Arg(20000)->Arg(65535)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();

void RunGhostscript(benchmark::State& state, const std::string& file)
{
    for (auto _ : state) {
        QProcess gs;
        gs.start(QStringLiteral("gs"),
                 {"-q", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", QString::fromStdString(file)});
        if (!gs.waitForFinished(60000) || gs.exitCode() != 0)
            state.SkipWithError("Ghostscript did not run");
    }
}

void BM_GhostscriptFull(benchmark::State& state)
{
    RunGhostscript(state, TheFiles().full);
}
BENCHMARK(BM_GhostscriptFull)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GhostscriptEmpty(benchmark::State& state)
{
    RunGhostscript(state, TheFiles().empty);
}
BENCHMARK(BM_GhostscriptEmpty)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Benchmarks run headless unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        double const gs = times.TimeOf("BM_GhostscriptFull/real_time") - times.TimeOf("BM_GhostscriptEmpty/real_time");
        PrintRatio("5,000 paths parsed", times.TimeOf("BM_ParseOnly/real_time"), "Ghostscript (less its start)", gs);
        PrintRatio("5,000 paths imported", times.TimeOf("BM_FullImport/real_time"), "Ghostscript (less its start)", gs);
        // Linear growth: ten times the points in about ten times the time, a ratio near 1.
        PrintRatio("a path of 200,000 points imported", times.TimeOf("BM_LongPathImport/200000/real_time"),
                   "ten times one of 20,000", 10 * times.TimeOf("BM_LongPathImport/20000/real_time"));
        // Below the cut every point is imported and cut: 65,535 points in 65,535 / 20,000 times as long.
        PrintRatio("a path of 65,535 points imported", times.TimeOf("BM_LongPathImport/65535/real_time"),
                   "3.28 times one of 20,000", 65535.0 / 20000.0 * times.TimeOf("BM_LongPathImport/20000/real_time"));
    });
}
