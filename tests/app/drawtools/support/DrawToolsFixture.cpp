/*
 * Builds a scratch project with a sound, a bitmap and a vector level, publishes it as the global
 * project and puts the global cell iterator on the first vector cell. SetUp makes no tool manager:
 * BuildManager has to run before the stub lookups and the current-drawing queries, which use
 * m_manager without a check. GoTo and GoNowhere set the shared iterator's position and then notify
 * its observers. TearDown clears the state tests would otherwise share: the global project
 * pointer, the iterator, the tool host hook and the preferences.
 */
#include "app/drawtools/support/DrawToolsFixture.h"

#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingInvariants.h"

namespace {

// The id is fetched before the level is built, so that the same id finds the level again in the
// scene. The result is a plain pointer the caller does not delete, null when the level found is
// not of the asked type.
template <class Level> Level* AddLevel(CDopeSheetObj& scene, char const* name)
{
    DopeSheetLevelId const id = scene.GetNextLevelId();
    scene.AddLevel(Level::BuildLevel(UT_String(name), id));
    return dynamic_cast<Level*>(scene.GetLevelPtr(id));
}

// Cells from drawing names, "-" for an empty cell; each name gets one drawing.
void Expose(AS_DrawingLevelObj& level, std::vector<char const*> const& names)
{
    for (std::size_t frame = 0; frame < names.size(); ++frame) {
        UT_String const name(names[frame]);
        if (name == UT_String("-")) {
            level.CreateCells(static_cast<int>(frame), false, 1);
            continue;
        }
        // Looking the name up first is what makes cells share a drawing: with 1 1 2 -, frame 0
        // creates "1", frame 1 finds it again, frame 2 creates "2" and frame 3 never gets here.
        DopeSheetDrawingId id = level.FindDrawing(name);
        if (id == -1) {
            id = level.CreateDrawing(name);
            // A new drawing starts with an empty content, as one the user made.
            if (AS_DopeSheetDrawingObj* drawing = level.GetDrawing(id); drawing && !drawing->GetDrawingObj())
                drawing->CreateDrawing();
        }
        level.SetCellDrawingId(id, static_cast<unsigned>(frame));
    }
}

} // namespace

void DrawToolsFixture::SetUp()
{
    PR_Preferences::ClearInstance();
    m_hostOverride.emplace(DT_ToolHost::Hook(), &m_host);
    m_project = std::make_unique<CAnimationSetObj>();
    m_project->InitializeEmptyAnim(UT_String());
    CAnimationSetObj::s_pAS = m_project.get();
    m_scene = m_project->GetDopeSheetAt(0);
    m_voice = AddLevel<AS_SoundLevel>(*m_scene, "Voice");
    m_scan = AddLevel<AS_BitmapLevelObj>(*m_scene, "Scan");
    m_ink = AddLevel<AS_VectorGraphicLevelObj>(*m_scene, "Ink");
    Expose(*m_ink, {"1", "1", "2", "-"});
    m_project->SetCurrentDopeSheet(m_scene, CAnimationSetObj::kProjectScene);
    GoTo(*m_ink, 0);
}

void DrawToolsFixture::TearDown()
{
    // The manager was built on the raw project pointer, so it goes before the project does.
    m_manager.reset();
    m_project.reset();
    CAnimationSetObj::s_pAS = nullptr;
    AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
    m_hostOverride.reset();
    PR_Preferences::ClearInstance();
}

DT_DrawingToolManager& DrawToolsFixture::BuildManager()
{
    // Emptied first, so that the old manager is gone before the new one is constructed; assigning
    // alone would have both alive for a moment.
    m_manager.reset();
    m_manager = std::make_unique<DT_DrawingToolManager>(m_project.get());
    return *m_manager;
}

StubTool* DrawToolsFixture::Stub(ToolTypeEnum type, ToolEnum tool) const
{
    return StubToolbox::Find(*m_manager, type, tool);
}

StubTool* DrawToolsFixture::CurrentStub() const
{
    // Null also when the current tool is a real one, not a stub.
    return dynamic_cast<StubTool*>(m_manager->GetDrawingTool());
}

void DrawToolsFixture::GoTo(AS_DopeSheetLevelObj const& level, int frame)
{
    AS_SPCompositionOrder* order = m_scene->GetSPCompositionOrder();
    AS_GlobalCellIteratorObservable.SetCurrentPos(
        frame, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, order->GetIdxFromLevelId(level.GetLevelId())));
    AS_CellIteratorObserverData data;
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);
}

void DrawToolsFixture::GoNowhere()
{
    // Index -1 stands for no column.
    AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, -1));
    AS_CellIteratorObserverData data;
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);
}

GR_VectorDrawingObj* DrawToolsFixture::CurrentVectorDrawing() const
{
    return dynamic_cast<GR_VectorDrawingObj*>(m_manager->GetDrawingObj());
}

std::size_t DrawToolsFixture::UndoCount() const
{
    return m_project->GetUndoRedoManager()->GetUndoCount();
}

UT_String DrawToolsFixture::LastUndoLabel() const
{
    return m_project->GetUndoRedoManager()->GetUndoLabel();
}

::testing::AssertionResult DrawToolsFixture::CurrentDrawingIsSound() const
{
    GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
    return drawing ? DrawingInvariantsHold(*drawing) : ::testing::AssertionSuccess();
}
