// A generated project (scenes x drawing levels x drawings x strokes) saved through the database manager, then
// reopened with every drawing touched, beside copying the same files with plain reads and writes. Prints both times
// and how many times the copy's time ours takes. Opening must read no drawing file before the drawing is needed:
// the benchmark checks that every drawing is still unloaded after the project is read.
//
// The sizes default to 20 scenes, 50 levels, 100 drawings and 50 strokes; QD_BENCH_SCENES, QD_BENCH_LEVELS,
// QD_BENCH_DRAWINGS and QD_BENCH_STROKES make a smaller project for a quick run.
#include "RatioReporter.h"

#include "document/RegisterDocumentTypes.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/database/CDatabaseManager.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// An unset variable, zero, a negative number or text without leading digits gives the fallback;
// "12x" counts as 12, since atoi stops at the first character that is not a digit.
int SizeFromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// The environment is read when an object is built. The fixture holds the one object used, so the
// project and the printed report have the same sizes.
struct Sizes
{
    int scenes = SizeFromEnvironment("QD_BENCH_SCENES", 20);
    int levels = SizeFromEnvironment("QD_BENCH_LEVELS", 50);
    int drawings = SizeFromEnvironment("QD_BENCH_DRAWINGS", 100);
    int strokes = SizeFromEnvironment("QD_BENCH_STROKES", 50);
};

// Hands back a bare pointer that the caller must pass on; MakeProject gives it to SetDrawingObj at
// once.
GR_VectorDrawingObj* MakeDrawing(int strokes, int seed)
{
    using namespace DrawingTestSupport;
    auto* content = new GR_VectorDrawingObj();
    GR_Layer* layer = AddLayerOnTop(*content, GR_Layer::PencilLayer);
    for (int i = 0; i < strokes; ++i) {
        // The seed shifts the whole drawing and i steps along it. Strokes start 3 apart and are 2
        // wide, so neighbours never touch. Seed 100 with i = 2 gives x = 3 * 5 + 2 * 3 = 21 and y
        // = 9 * 2 = 18; the pair of shifts repeats only after 97 * 13 = 1261 seeds.
        double const x = (seed % 97) * 5.0 + i * 3.0;
        double const y = (seed % 13) * 2.0;
        AddStroke(*layer, MakeStrokeData(MakePolylinePath({{x, y}, {x + 1.0, y + 2.0}, {x + 2.0, y + 1.0}}), {}, {},
                                         MakeHairLine(1)));
    }
    return content;
}

// Leaves s_pAS pointing at the project it returns, so the caller must clear that pointer before
// destroying the project.
std::unique_ptr<CAnimationSetObj> MakeProject(const Sizes& sizes)
{
    auto project = std::make_unique<CAnimationSetObj>();
    project->InitializeEmptyAnim(UT_String());
    // ReopenAndTouch appends this same name to the folder to find the project, so the two must
    // change together.
    project->Set_AnimationSet_Name(UT_String("Bench"));
    CAnimationSetObj::s_pAS = project.get();
    int seed = 0;
    for (int s = 0; s < sizes.scenes; ++s) {
        // The empty project already has a scene at index 0, which is filled first; creating one
        // for s == 0 as well would give one scene too many.
        CDopeSheetObj* scene = s == 0 ? project->GetDopeSheetAt(0) : new CDopeSheetObj();
        if (s > 0) {
            scene->Initialize(project->GetNextDopeSheetId(), UT_String("Scene"), project->GetMainPaletteList());
            project->AddDopeSheet(scene, -1);
        }
        for (int l = 0; l < sizes.levels; ++l) {
            auto* level = AS_VectorGraphicLevelObj::BuildLevel(UT_String(("L" + std::to_string(l)).c_str()),
                                                               scene->GetNextLevelId());
            scene->AddLevel(level);
            for (int d = 0; d < sizes.drawings; ++d) {
                DopeSheetDrawingId const id = level->CreateDrawing();
                level->SetCellDrawingId(id, unsigned(d));
                // The seed runs on across levels and scenes, so drawings next to each other get
                // different coordinates.
                level->GetDrawing(id)->SetDrawingObj(MakeDrawing(sizes.strokes, ++seed));
            }
        }
    }
    return project;
}

// Storing and executing the save log are separate steps, and the save counts as done only if both
// succeed. Both logs are obtained before the store and held until the function returns.
bool Save(CAnimationSetObj& project, const PL_FileSpec& folder)
{
    SmPtr<DB_ErrorLog> const errorLog = CDatabaseManager::GetErrorLog();
    SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
    bool const stored = CDatabaseManager::StoreAnimationSet(folder, &project);
    bool const committed = saveLog->Execute();
    // Must be set before errorLog is released on return, as the setting is acted on at
    // destruction.
    errorLog->SetShownOnDestruction(false);
    return stored && committed;
}

// Reads the project and loads every drawing once, letting each go after use so that memory stays bounded.
std::size_t ReopenAndTouch(const PL_FileSpec& folder)
{
    CAnimationSetObj project;
    CAnimationSetObj::s_pAS = &project;
    project.SetRootDirectory(folder);
    if (!CDatabaseManager::LoadAnimationSet(PL_FileSpec(folder.GetFilePath() + UT_String("/Bench")), &project))
        throw std::runtime_error("the project could not be read");
    std::size_t touched = 0;
    for (std::size_t s = 0; s < project.GetNumberOfDopeSheets(); ++s) {
        CDopeSheetObj* scene = project.GetDopeSheetAt(s);
        for (std::size_t l = 0; l < scene->GetNumberOfLevel(); ++l) {
            auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelListElem(l).GetLevel());
            // A level of another kind fails the cast and is passed over, so it adds nothing to the
            // count.
            if (!level)
                continue;
            for (auto it = level->BeginDrawing(); it != level->EndDrawing(); ++it) {
                // This check has to come before GetDrawingObj, which loads the content on demand
                // and would make every drawing look loaded.
                if (it->second.GetLoadedDrawingObj())
                    throw std::runtime_error("opening the project read a drawing file");
                if (!it->second.GetDrawingObj())
                    throw std::runtime_error("a drawing could not be read");
                it->second.DeleteDrawing();
                ++touched;
            }
        }
    }
    // The project is a local object, so the global pointer must not outlive it.
    CAnimationSetObj::s_pAS = nullptr;
    return touched;
}

// The caller lends the buffer so that one allocation serves every file. With 65536 bytes, a file
// of 150000 goes over in pieces of 65536, 65536 and 18928. A write shorter than its read counts as
// a failure. The fsync puts the wait for the disk into the measured time.
void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to, std::vector<char>& buffer)
{
    int const in = ::open(from.c_str(), O_RDONLY);
    int const out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0)
        throw std::runtime_error("cannot open " + from.string());
    for (ssize_t got = 0; (got = ::read(in, buffer.data(), buffer.size())) > 0;) {
        if (::write(out, buffer.data(), std::size_t(got)) != got)
            throw std::runtime_error("cannot write " + to.string());
    }
    ::fsync(out);
    ::close(in);
    ::close(out);
}

// State shared by the two benchmarks and the report; the temporary directory and all saved and
// copied projects in it are removed when this is destroyed.
struct Fixture
{
    Sizes sizes;
    QTemporaryDir root;
    std::filesystem::path saved; // the folder the last save of ours wrote
};

// Built on the first call and kept until the program exits, so main can still read the sizes after
// the benchmarks end.
Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

// Times the save and the reopening, with building and destroying the source project left out. The
// source is gone before the reopening, so the drawings can come only from the files.
void BM_SaveReopenTouch(benchmark::State& state)
{
    Fixture& f = TheFixture();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CAnimationSetObj> project = MakeProject(f.sizes);
        // The round number gives each pass its own folder, ours1, then ours2, so no save lands on
        // an earlier one.
        std::string const path = f.root.filePath(QString("ours%1").arg(++round)).toStdString();
        PL_FileSpec const folder(path.c_str());
        state.ResumeTiming();
        if (!Save(*project, folder))
            throw std::runtime_error("the project could not be saved");
        state.PauseTiming();
        // Cleared before the reset so that the global never points at a destroyed project.
        CAnimationSetObj::s_pAS = nullptr;
        project.reset();
        state.ResumeTiming();
        std::size_t const touched = ReopenAndTouch(folder);
        benchmark::DoNotOptimize(touched);
        f.saved = path;
    }
}
// The single iteration and the real time setting both become part of the reported name, which main
// looks up. Wall time is used because waiting for the disk is part of the cost. This must stay
// registered ahead of BM_PlainCopy, which copies the folder saved here.
BENCHMARK(BM_SaveReopenTouch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCopy(benchmark::State& state)
{
    Fixture& f = TheFixture();
    // The path stays empty until a save pass has finished, for example when a filter selects the
    // copy alone.
    if (f.saved.empty())
        throw std::runtime_error("run the save benchmark first");
    std::vector<char> buffer(1 << 16);
    int round = 0;
    for (auto _ : state) {
        std::filesystem::path const target = f.root.filePath(QString("copy%1").arg(++round)).toStdString();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(f.saved)) {
            // Keeps the tree's shape: a/b under the saved folder becomes a/b under the target.
            std::filesystem::path const to = target / std::filesystem::relative(entry.path(), f.saved);
            if (entry.is_directory())
                std::filesystem::create_directories(to);
            else {
                // The iterator does not yield the saved folder itself, so for a file directly
                // inside it nothing else would have created the target.
                std::filesystem::create_directories(to.parent_path());
                CopyFile(entry.path(), to, buffer);
            }
        }
    }
}
BENCHMARK(BM_PlainCopy)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Benchmarks run headless unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Types are registered before the benchmarks run, since those build, store and load objects of
    // these types.
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        // The suffixes come from Iterations(1) and UseRealTime() at registration; changing either
        // there means changing the names here.
        double const ours = times.TimeOf("BM_SaveReopenTouch/iterations:1/real_time");
        double const copy = times.TimeOf("BM_PlainCopy/iterations:1/real_time");
        // The ratio divides by the copy's time, so nothing is printed unless both times are above
        // zero.
        if (ours <= 0 || copy <= 0)
            return;
        const Sizes& sizes = TheFixture().sizes;
        std::printf("%d scenes x %d levels x %d drawings x %d strokes: save, reopen and touch %.1f ms, plain copy "
                    "%.1f ms, ratio %.2f\n",
                    sizes.scenes, sizes.levels, sizes.drawings, sizes.strokes, ours, copy, ours / copy);
    });
}
