// The exposure sheet over a scene of 200 vector levels and 5000 frames (50 drawings a level, each held 100 frames),
// thumbnails on, beside a QTableView over a plain model of the same size doing the same work:
// - a colour edit (the sheet queues the visible cells and marks stale the pictures of drawings using the colour;
//   the table repaints its visible cells); the drawings in view are unloaded before each edit, and the loads the
//   edit makes are counted against them: it loads those in view and no others;
// - the refresh after a level is added (the sheet follows the command's notice; the table inserts a column);
// - painting the grid once (the table paints its cells).
// The drawings start unloaded and load through a counting loader, as drawings of a project opened from disk do.
#include "RatioReporter.h"

#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/RegisterDocumentTypes.h"
#include "document/commands/DC_CreateLevelCommand.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingObjCreator.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/color/CM_ColorUpdateData.h"
#include "graphics/color/CM_GlobalColorEditorObservable.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int kLevels = 200;
constexpr int kFrames = 5000;
constexpr int kHold = 100;
constexpr int kUsedColor = 11;
constexpr int kOtherColor = 12;

// Loads a drawing as a new content with one layer and counts the loads.
class CountingLoader : public AS_DrawingObjCreator
{
public:
    GR_DrawingObj* Create() override { return new GR_VectorDrawingObj(); }
    bool FileExists(const UT_String&) override { return true; }
    // Every other drawing is drawn in the edited colour.
    void Load(GR_DrawingObj* content, const UT_String&) override
    {
        namespace support = DrawingTestSupport;
        auto* vector = dynamic_cast<GR_VectorDrawingObj*>(content);
        if (vector)
            support::AddStroke(*support::AddLayerOnTop(*vector),
                               support::MakeStrokeData(support::MakeRectanglePath(0, 0, 100, 100),
                                                       support::MakeColor(loads % 2 ? kUsedColor : kOtherColor)));
        ++loads;
    }
    void Save(GR_DrawingObj*, const UT_String&) override {}
    UT_String GetDrawingBaseName() const override { return UT_String("bench"); }
    bool DeleteDrawingFiles(const UT_String&) override { return true; }
    long loads = 0;
};

class BenchHost : public DT_ToolHost
{
};

struct Sheet
{
    Sheet()
    {
        project = std::make_unique<CAnimationSetObj>();
        project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = project.get();
        scene = project->GetDopeSheetAt(0);
        project->SetCurrentDopeSheet(scene, CAnimationSetObj::kProjectScene);
        for (int l = 0; l < kLevels; ++l) {
            const DopeSheetLevelId id = scene->GetNextLevelId();
            scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String(("L" + std::to_string(l)).c_str()), id));
            auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(scene->GetLevelPtr(id));
            for (int d = 0; d < kFrames / kHold; ++d) {
                const DopeSheetDrawingId drawing = level->CreateDrawing(UT_String(std::to_string(d + 1).c_str()));
                level->SetCellDrawingId(drawing, static_cast<unsigned>(d * kHold), kHold);
                Unload(*level->GetDrawing(drawing));
            }
        }
        scene->GetSPCompositionOrder()->UpdateVisibleLevels();
        AS_GlobalCellIteratorObservable.Initialize(scene, scene->GetSPCompositionOrder());
        loader.loads = 0;
        view = std::make_unique<CDopeSheetView>(nullptr);
        view->resize(1000, 700);
        view->show();
        QApplication::processEvents();
        if (!view->GetImpl()->GetShowThumbnails())
            view->GetImpl()->DopeSheetShowBmp();
        view->GetImpl()->GetGrid()->viewport()->repaint();
    }

    ~Sheet()
    {
        view.reset();
        AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
        CAnimationSetObj::s_pAS = nullptr;
    }

    // The drawing is written (through the loader, which keeps nothing) and read back as a project opened from disk
    // reads it: its file is known and its content loads on first use.
    void Unload(AS_DopeSheetDrawingObj& drawing)
    {
        drawing.SetCreator(&loader);
        drawing.SetDrawingObj(new GR_VectorDrawingObj());
        DB_MemFile file;
        CPersistentStore out(file, false);
        drawing.Store(out);
        drawing.DeleteDrawing();
        file.Reset();
        CPersistentStore in(file, false);
        drawing.Load(in);
    }

    // Unloads the drawings of the cells in view, so that the next edit must load what it asks about; answers how
    // many there were.
    long UnloadInView()
    {
        DS_DopeSheetGrid* grid = view->GetImpl()->GetGrid();
        QWidget* port = grid->viewport();
        const int top = grid->rowAt(0);
        const int bottom = grid->rowAt(port->height() - 1) < 0 ? kFrames - 1 : grid->rowAt(port->height() - 1);
        const int left = grid->columnAt(0);
        const int right = grid->columnAt(port->width() - 1) < 0 ? kLevels - 1 : grid->columnAt(port->width() - 1);
        const AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        std::set<AS_DopeSheetDrawingObj*> inView;
        for (int column = std::max(0, left); column <= right; ++column) {
            auto* level =
                dynamic_cast<AS_VectorGraphicLevelObj*>(order->GetLevelVisiblePtr(AS_COVisIdx::kExposureGroup, column));
            for (int row = std::max(0, top); level && row <= bottom; ++row)
                if (AS_DopeSheetDrawingObj* drawing = level->GetDrawing(static_cast<unsigned>(row)))
                    inView.insert(drawing);
        }
        for (AS_DopeSheetDrawingObj* drawing : inView)
            Unload(*drawing);
        return static_cast<long>(inView.size());
    }

    CountingLoader loader;
    BenchHost host;
    UT_Hook<DT_ToolHost*>::ScopedOverride hostOverride{DT_ToolHost::Hook(), &host};
    std::unique_ptr<CAnimationSetObj> project;
    CDopeSheetObj* scene = nullptr;
    std::unique_ptr<CDopeSheetView> view;
};

class PlainModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kFrames; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return QString::number(index.row() / kHold + 1);
    }
    void AddColumn()
    {
        beginInsertColumns(QModelIndex(), 0, 0);
        ++m_columns;
        endInsertColumns();
    }
    void RemoveColumn()
    {
        beginRemoveColumns(QModelIndex(), 0, 0);
        --m_columns;
        endRemoveColumns();
    }

private:
    int m_columns = kLevels;
};

struct Table
{
    Table()
    {
        view.setModel(&model);
        view.resize(1000, 700);
        view.show();
        QApplication::processEvents();
    }
    PlainModel model;
    QTableView view;
};

// Made on first use and dropped before the application object goes.
std::unique_ptr<Sheet>& SheetHolder()
{
    static std::unique_ptr<Sheet> sheet;
    return sheet;
}

std::unique_ptr<Table>& TableHolder()
{
    static std::unique_ptr<Table> table;
    return table;
}

Sheet& TheSheet()
{
    if (!SheetHolder())
        SheetHolder() = std::make_unique<Sheet>();
    return *SheetHolder();
}

Table& TheTable()
{
    if (!TableHolder())
        TableHolder() = std::make_unique<Table>();
    return *TableHolder();
}

void BM_SheetColorEdit(benchmark::State& state)
{
    Sheet& sheet = TheSheet();
    const long before = sheet.loader.loads;
    long edits = 0;
    long inView = 0;
    for (auto _ : state) {
        state.PauseTiming();
        inView = sheet.UnloadInView();
        state.ResumeTiming();
        CM_GlobalColorEditorObservable.UpdateAllObserver(nullptr, CM_ColorUpdateData(CM_ColorId_t(kUsedColor)));
        sheet.view->GetImpl()->GetGrid()->viewport()->repaint();
        ++edits;
    }
    // Per edit, the drawings it loaded against those of the cells in view (unloaded before each edit): equal when
    // the edit reads no drawing out of view.
    state.counters["loaded_per_edit"] = static_cast<double>(sheet.loader.loads - before) / std::max(1L, edits);
    state.counters["in_view"] = static_cast<double>(inView);
    // Since the project opened, of the scene's 10000: switching thumbnails on renders each column's first drawing.
    state.counters["loaded_in_all"] = static_cast<double>(sheet.loader.loads);
}

void BM_TableColorEdit(benchmark::State& state)
{
    Table& table = TheTable();
    for (auto _ : state)
        table.view.viewport()->repaint();
}

void BM_SheetAddLevel(benchmark::State& state)
{
    Sheet& sheet = TheSheet();
    for (auto _ : state) {
        DC_CreateLevelCommand create(sheet.project.get(), true, 1, UT_String("Added"), kVectorLevelType,
                                     AS_COVisIdx(AS_COVisIdx::kExposureGroup, 0), 0, sheet.scene->GetId());
        sheet.project->GetUndoRedoManager()->ExecuteCommand(&create, UT_String("add"));
        sheet.view->GetImpl()->GetGrid()->viewport()->repaint();
        state.PauseTiming();
        sheet.project->GetUndoRedoManager()->Undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_TableAddLevel(benchmark::State& state)
{
    Table& table = TheTable();
    for (auto _ : state) {
        table.model.AddColumn();
        table.view.viewport()->repaint();
        state.PauseTiming();
        table.model.RemoveColumn();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_SheetPaint(benchmark::State& state)
{
    Sheet& sheet = TheSheet();
    for (auto _ : state)
        sheet.view->GetImpl()->GetGrid()->viewport()->repaint();
}

void BM_TablePaint(benchmark::State& state)
{
    Table& table = TheTable();
    for (auto _ : state)
        table.view.viewport()->repaint();
}

BENCHMARK(BM_SheetColorEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableColorEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetAddLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableAddLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablePaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    const int result = RunWithRatios(argc, argv, [](RatioReporter const& ratios) {
        PrintRatio("colour edit", ratios.TimeOf("BM_SheetColorEdit"), "QTableView repaint",
                   ratios.TimeOf("BM_TableColorEdit"));
        PrintRatio("level added", ratios.TimeOf("BM_SheetAddLevel"), "QTableView column inserted",
                   ratios.TimeOf("BM_TableAddLevel"));
        PrintRatio("grid painted", ratios.TimeOf("BM_SheetPaint"), "QTableView painted",
                   ratios.TimeOf("BM_TablePaint"));
    });
    SheetHolder().reset();
    TableHolder().reset();
    return result;
}
