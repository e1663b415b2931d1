// Copying a block of 100 columns by 2000 frames of drawing cells to the clipboard's stream and pasting it back over
// the same cells, as the dope sheet's copy and paste do: names only, and with the content of the 200 drawings that
// every cell shares (one level and its clones), which a payload holds once. Beside it, the same labels written with
// QDataStream into a byte array and read back. Prints how many times the QDataStream time ours takes; the budget of
// one copy and paste is 250 ms. The drop test a dope sheet asks on every mouse move compares 500 columns' codes;
// its budget is 20 us.
#include "RatioReporter.h"

#include "document/RegisterDocumentTypes.h"
#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/commands/DD_DragUtil.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QByteArray>
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QString>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 100;
constexpr int kFrames = 2000;
constexpr int kDrawings = 200;

std::string Label(int frame)
{
    return std::to_string(1 + (frame / 7) % kDrawings);
}

// A drawing of a few short strokes placed by seed.
GR_VectorDrawingObj* Strokes(int count, int seed)
{
    using namespace DrawingTestSupport;
    auto content = std::make_unique<GR_VectorDrawingObj>();
    GR_Layer* layer = AddLayerOnTop(*content, GR_Layer::PencilLayer);
    for (int i = 0; i < count; ++i) {
        const double x = seed * 7.0 + i * 3.0;
        AddStroke(*layer, MakeStrokeData(MakePolylinePath({{x, 0.0}, {x + 1.0, 2.0}, {x + 2.0, 1.0}}), {}, {},
                                         MakeHairLine(1)));
    }
    return content.release();
}

// A level of 200 drawings of three short strokes each, every frame showing one of them, and 99 clones of it.
struct Fixture
{
    Fixture()
    {
        project = std::make_unique<CAnimationSetObj>();
        project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = project.get();
        scene = project->GetDopeSheetAt(0);
        project->SetCurrentDopeSheet(scene, CAnimationSetObj::kProjectScene);
        const DopeSheetLevelId id = scene->GetNextLevelId();
        scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), id));
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelPtr(id));
        for (int d = 1; d <= kDrawings; ++d) {
            const DopeSheetDrawingId drawing = level->CreateDrawing(UT_String(std::to_string(d).c_str()));
            level->GetDrawing(drawing)->SetDrawingObj(Strokes(3, d));
        }
        for (int frame = 0; frame < kFrames; ++frame)
            level->SetCellDrawingId(level->FindDrawing(UT_String(Label(frame).c_str())), unsigned(frame));
        for (int c = 1; c < kColumns; ++c)
            scene->CloneLevel(id, kNoLevelId, true);
        order = scene->GetSPCompositionOrder();
        for (int c = 0; c < kColumns; ++c)
            columns.emplace_back(AS_COVisIdx::kAllLevelsGroup, c);
    }

    std::unique_ptr<CAnimationSetObj> project;
    CDopeSheetObj* scene = nullptr;
    AS_SPCompositionOrder* order = nullptr;
    AS_COVisIdxCol columns;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void CopyAndPaste(benchmark::State& state, bool namesOnly)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        const std::unique_ptr<DB_MemFile> copied(DD_DragUtil::StoreSelection(
            *f.scene, *f.order, f.columns, 0, kFrames - 1, DD_DragMode(namesOnly), DD_DropMode::GetClipBoardDefault()));
        CPersistentStore store(*copied, true);
        AS_CellIterator at(f.scene, f.order);
        at.SetSelection(0, f.columns.front(), 0, f.columns.front());
        at.SetCurrentPos(0, f.columns.front());
        unsigned columns = 0;
        unsigned frames = 0;
        const std::unique_ptr<UT_Command> undo(DD_DragUtil::LoadSelection(false, f.project.get(), at, store,
                                                                          DD_DropMode::GetClipBoardDefault(), false,
                                                                          false, false, columns, frames));
        if (!undo || columns != unsigned(kColumns) || frames != unsigned(kFrames))
            throw std::runtime_error("the paste was refused");
        state.counters["bytes"] = double(copied->GetLength());
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kFrames);
}

void BM_CopyPasteNames(benchmark::State& state)
{
    CopyAndPaste(state, true);
}
BENCHMARK(BM_CopyPasteNames)->Unit(benchmark::kMillisecond);

void BM_CopyPasteContent(benchmark::State& state)
{
    CopyAndPaste(state, false);
}
BENCHMARK(BM_CopyPasteContent)->Unit(benchmark::kMillisecond);

// The yardstick: every cell's label written with QDataStream and read back.
void BM_QDataStreamLabels(benchmark::State& state)
{
    std::vector<QString> labels;
    for (int frame = 0; frame < kFrames; ++frame)
        labels.push_back(QString::fromStdString(Label(frame)));
    for (auto _ : state) {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            for (int c = 0; c < kColumns; ++c)
                for (const QString& label : labels)
                    out << label;
        }
        QDataStream in(bytes);
        std::vector<QString> read;
        read.reserve(std::size_t(kColumns) * kFrames);
        for (int i = 0; i < kColumns * kFrames; ++i) {
            QString label;
            in >> label;
            read.push_back(std::move(label));
        }
        benchmark::DoNotOptimize(read.data());
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kFrames);
}
BENCHMARK(BM_QDataStreamLabels)->Unit(benchmark::kMillisecond);

// The drop test over 500 columns of the same codes, at the first column and over the column list.
void BM_CanDrop500(benchmark::State& state)
{
    std::string codes;
    AS_COVisIdxCol columns;
    const char* kinds[] = {"PEG", "VEC", "SND", "BMP", "MML"};
    for (int c = 0; c < 500; ++c) {
        codes += kinds[c % 5];
        columns.emplace_back(AS_COVisIdx::kExposureGroup, c);
    }
    const DD_DropMode mode = DD_DropMode::GetClipBoardDefault();
    for (auto _ : state) {
        const bool atColumn = DD_CellItrDragAdapter::CanDrop(mode, codes, codes, columns.front()).IsDrop();
        const bool overList = DD_CellItrDragAdapter::CanDrop(mode, codes, codes, columns).IsDrop();
        if (!atColumn || !overList)
            throw std::runtime_error("the drop test refused like columns");
        benchmark::DoNotOptimize(atColumn);
    }
}
BENCHMARK(BM_CanDrop500)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        const double yardstick = reporter.TimeOf("BM_QDataStreamLabels");
        for (const char* name : {"BM_CopyPasteNames", "BM_CopyPasteContent"}) {
            const double ours = reporter.TimeOf(name);
            if (ours > 0 && yardstick > 0)
                std::printf("%s: %.1f ms (budget 250 ms), QDataStream labels: %.1f ms, ratio %.1f\n", name, ours,
                            yardstick, ours / yardstick);
        }
        const double canDrop = reporter.TimeOf("BM_CanDrop500");
        if (canDrop > 0)
            std::printf("drop test over 500 columns: %.2f us (budget 20 us)\n", canDrop);
    });
}
