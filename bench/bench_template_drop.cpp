// A library template of 20 drawing levels by 500 frames dropped into a private scene, as a media object loads it,
// beside pasting the same block into 20 like columns with LoadSelection. Prints how many times the paste's time the
// template drop takes; the budget of one template drop is 100 ms.
#include "RatioReporter.h"

#include "document/RegisterDocumentTypes.h"
#include "document/commands/DD_DragUtil.h"
#include "document/commands/DD_DropTemplateNodeUtil.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/TB_QuenDalaTemplateInterface.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Compares two ways of bringing one block of drawings into a scene. Fixture creates a project with
// a source and a target scene of the same form, stores the source's columns in a memory stream,
// and gives StreamTemplate its own copy of those bytes. BM_TemplateDrop drops that template into a
// new scene in each pass, while BM_LoadSelection rewinds the shared stream and pastes it into the
// one target. The fixture is built on first use, which has to come after main has registered the
// types.
constexpr int kLevels = 20;
constexpr int kFrames = 500;
constexpr int kDrawings = 50;

// Returns a drawing that the caller must take over. It holds three short polylines whose position
// depends on the seed: seed 2 starts them at x = 14, 17 and 20.
GR_VectorDrawingObj* Strokes(int seed)
{
    using namespace DrawingTestSupport;
    auto content = std::make_unique<GR_VectorDrawingObj>();
    GR_Layer* layer = AddLayerOnTop(*content, GR_Layer::PencilLayer);
    for (int i = 0; i < 3; ++i) {
        const double x = seed * 7.0 + i * 3.0;
        AddStroke(*layer, MakeStrokeData(MakePolylinePath({{x, 0.0}, {x + 1.0, 2.0}, {x + 2.0, 1.0}}), {}, {},
                                         MakeHairLine(1)));
    }
    return content.release();
}

// Fills the scene with 20 levels of 50 drawings each, every frame showing one of them.
void AddLevels(CDopeSheetObj& scene)
{
    for (int l = 0; l < kLevels; ++l) {
        // The id is taken first because the level is built with it, and the column and the level
        // are then looked up by it.
        const DopeSheetLevelId id = scene.GetNextLevelId();
        scene.AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String(("L" + std::to_string(l)).c_str()), id));
        scene.GetSPCompositionOrder()->ChangeParent(scene.GetSPCompositionOrder()->GetIdxFromLevelId(id), -1);
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene.GetLevelPtr(id));
        for (int d = 0; d < kDrawings; ++d) {
            const DopeSheetDrawingId drawing = level->CreateDrawing(UT_String(std::to_string(d).c_str()));
            // The seeds run from 0 to 999 without repeating, so no two drawings in a scene are
            // alike: level 3, drawing 7 gets 157.
            level->GetDrawing(drawing)->SetDrawingObj(Strokes(l * kDrawings + d));
        }
        // Each drawing is held for 10 frames, frames 0 to 9 showing "0" and frames 490 to 499
        // showing "49". The lookup relies on the names given above being the plain loop numbers.
        // The remainder matters only if kFrames grows beyond 500, when the drawings start over.
        for (int frame = 0; frame < kFrames; ++frame)
            level->SetCellDrawingId(level->FindDrawing(UT_String(std::to_string(frame / 10 % kDrawings).c_str())),
                                    unsigned(frame));
    }
}

// The 20 columns by their position, 0 to 19. The fixture stores all of them, and the paste uses
// the first as its destination.
AS_COVisIdxCol Columns()
{
    AS_COVisIdxCol columns;
    for (int l = 0; l < kLevels; ++l)
        columns.emplace_back(AS_COVisIdx::kAllLevelsGroup, l);
    return columns;
}

// A template node whose content is a payload stream.
class StreamTemplate : public TB_QuenDalaTemplateInterface
{
public:
    // Copies the bytes, so rewinding or reading the fixture's stream does not affect the template.
    explicit StreamTemplate(const DB_MemFile& stream)
        : m_stream(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength())
    {
    }
    UT_Id GetId() const override { return UT_Id::FromValue(4242); }
    UT_String GetName() const override { return UT_String("Crowd"); }
    UT_String GetFullDisplayName() const override { return UT_String("/Crowd"); }
    void FailToLoad() const override {}
    // There is no file behind this template: the buffer is null and the size 0 to match, and the
    // content comes from GetDragLevelList alone.
    std::unique_ptr<unsigned char[]> CloneFileBuffer() const override { return nullptr; }
    unsigned int GetSize() const override { return 0; }
    UT_Id GetVersionId() const override { return UT_Id(1); }
    DD_DragFileDescriptor* CreateDragFileDescriptor() const override { return new DD_DragTemplateFileDescriptor(); }
    // Parses the stored bytes anew on each call, so every drop receives objects of its own.
    // Ownership passes from the payload to the two output pointers.
    bool GetDragLevelList(std::unique_ptr<DD_DragLevelList>& levels,
                          std::unique_ptr<DD_DragLevelDescriptorList>& descriptors, int& version) const override
    {
        DB_MemFile stream;
        stream.Write(m_stream.data(), m_stream.size());
        // Writing leaves the position behind the last byte, so it is set back before the store
        // starts to read.
        stream.Reset();
        CPersistentStore store(stream, true);
        DD_DropMode mode;
        const std::unique_ptr<DD_DragObject> payload(DD_DragUtil::GetDragObjectFromStore(store, mode, false));
        // Read while the payload still holds both its parts, which the next two statements take
        // away.
        version = payload->GetDataVersion();
        descriptors.reset(dynamic_cast<DD_DragLevelDescriptorList*>(payload->ReleaseDragObjectDescriptor()));
        levels.reset(dynamic_cast<DD_DragLevelList*>(payload->ReleaseDragDataObject()));
        // Succeeds only if both parts were present and of the expected types.
        return levels && descriptors;
    }

private:
    std::vector<unsigned char> m_stream;
};

struct Fixture
{
    Fixture()
    {
        project = std::make_unique<CAnimationSetObj>();
        project->InitializeEmptyAnim(UT_String());
        // The static only borrows the project, which the fixture owns. It is set before the scenes
        // are created and filled.
        CAnimationSetObj::s_pAS = project.get();
        source = new CDopeSheetObj();
        source->Initialize(project->GetNextDopeSheetId(), UT_String("Source"), project->GetMainPaletteList());
        project->AddDopeSheet(source, -1);
        AddLevels(*source);
        // The range names its first and last frame, 0 and 499, hence kFrames - 1. The stream takes
        // over the object returned.
        stream.reset(DD_DragUtil::StoreSelection(*source, *source->GetSPCompositionOrder(), Columns(), 0, kFrames - 1,
                                                 DD_DragMode(), DD_DropMode::GetClipBoardDefault()));
        // Must follow the line that fills the stream, since the template copies its bytes at once.
        node = std::make_unique<StreamTemplate>(*stream);
        target = new CDopeSheetObj();
        target->Initialize(project->GetNextDopeSheetId(), UT_String("Target"), project->GetMainPaletteList());
        project->AddDopeSheet(target, -1);
        AddLevels(*target);
    }

    // Declared first and therefore destroyed last, after the template and the stream.
    std::unique_ptr<CAnimationSetObj> project;
    // These two are handed to the project by AddDopeSheet; the fixture itself does not delete
    // them.
    CDopeSheetObj* source = nullptr;
    CDopeSheetObj* target = nullptr;
    std::unique_ptr<DB_MemFile> stream;
    std::unique_ptr<StreamTemplate> node;
};

Fixture& TheFixture()
{
    // A static inside the function is built at the first call, from within a benchmark. At
    // namespace scope it would be built before main, and so before the types are registered.
    static Fixture fixture;
    return fixture;
}

void BM_TemplateDrop(benchmark::State& state)
{
    Fixture& f = TheFixture();
    const DD_DragTemplateFileDescriptor descriptor;
    for (auto _ : state) {
        // A new scene in each pass keeps levels from piling up, which the column count below
        // depends on. Creating and destroying it are part of the measured time.
        CDopeSheetObj scene;
        scene.Initialize(AS_DopeSheetId(999), UT_String("Media"), f.project->GetMainPaletteList());
        // The scene starts without columns, so finding exactly 20 afterwards shows that every
        // level arrived. A partial drop throws instead of reporting a time that is too good.
        if (!DD_DropTemplateNodeUtil::DropTemplateToDopeSheet(*f.node, scene, *scene.GetSPCompositionOrder(),
                                                              descriptor, DD_DropMode(DD_DropMode::eOverwrite),
                                                              AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, -1), 0, true) ||
            scene.GetSPCompositionOrder()->GetSize() != kLevels)
            throw std::runtime_error("the template was not dropped");
    }
    // Counts cells, 20 * 500 = 10000 in each pass.
    state.SetItemsProcessed(state.iterations() * kLevels * kFrames);
}
BENCHMARK(BM_TemplateDrop)->Unit(benchmark::kMillisecond);

void BM_LoadSelection(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // The previous pass has read the stream to its end, so it is rewound before a new store is
        // opened on it.
        f.stream->Reset();
        CPersistentStore store(*f.stream, true);
        AS_CellIterator at(f.target, f.target->GetSPCompositionOrder());
        // The destination is a single cell, frame 0 of the first column; the extent of the block
        // comes from the stream.
        at.SetSelection(0, Columns().front(), 0, Columns().front());
        // Both are filled in by LoadSelection, and columns is then checked against the 20 that
        // were stored.
        unsigned columns = 0;
        unsigned frames = 0;
        // The returned command is destroyed at the end of the pass without being run, so the paste
        // is not taken back and the next pass works on the same target.
        const std::unique_ptr<UT_Command> undo(DD_DragUtil::LoadSelection(false, f.project.get(), at, store,
                                                                          DD_DropMode::GetClipBoardDefault(), false,
                                                                          false, false, columns, frames));
        if (!undo || columns != unsigned(kLevels))
            throw std::runtime_error("the paste was refused");
    }
    state.SetItemsProcessed(state.iterations() * kLevels * kFrames);
}
BENCHMARK(BM_LoadSelection)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Keeps a platform that is already set and otherwise chooses offscreen. It has to happen
    // before the application object is constructed, which is when Qt reads the variable.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        const double drop = reporter.TimeOf("BM_TemplateDrop");
        const double paste = reporter.TimeOf("BM_LoadSelection");
        // Both times are needed for the ratio, so a run filtered to one benchmark prints no
        // summary line.
        if (drop > 0 && paste > 0)
            std::printf("template drop of %d levels x %d frames: %.1f ms (budget 100 ms), paste of the block: %.1f ms, "
                        "ratio %.1f\n",
                        kLevels, kFrames, drop, paste, drop / paste);
    });
}
