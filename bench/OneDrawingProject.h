#pragma once

// What the drawing benchmarks share: a project whose current cell holds the drawing under test, and the rows of small
// strokes they fill a drawing with.
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"

#include <memory>
#include <stdexcept>

namespace bench_support {

// Small three-point strokes in rows of 40, 25 units apart, the first at the origin given, in the layer.
inline void AddRowsOfSmallStrokes(GR_Layer& layer, int count, double x0 = 0.0, double y0 = 0.0)
{
    using namespace DrawingTestSupport;
    for (int i = 0; i < count; ++i) {
        double const x = x0 + (i % 40) * 25.0;
        double const y = y0 + (i / 40) * 25.0;
        AddStroke(layer, MakeStrokeData(MakePolylinePath({{x, y}, {x + 10.0, y + 5.0}, {x + 5.0, y + 10.0}}), {}, {},
                                        MakeHairLine(1)));
    }
}

// A project of one scene with a vector level "Ink" whose first cell, the current one, shows the drawing given (which
// the project then owns). The cell iterator is left on that cell; nothing is told of it.
class OneDrawingProject
{
public:
    explicit OneDrawingProject(GR_VectorDrawingObj* drawing)
    {
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = m_project.get();
        CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
        DopeSheetLevelId const levelId = scene->GetNextLevelId();
        scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), levelId));
        auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(scene->GetLevelPtr(levelId));
        DopeSheetDrawingId const id = level->CreateDrawing();
        level->SetCellDrawingId(id, 0u);
        level->GetDrawing(id)->SetDrawingObj(drawing);
        m_drawing = dynamic_cast<GR_VectorDrawingObj*>(level->GetDrawing(id)->GetDrawingObj());
        m_project->SetCurrentDopeSheet(scene, CAnimationSetObj::kProjectScene);
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        AS_GlobalCellIteratorObservable.Initialize(scene, order);
        AS_GlobalCellIteratorObservable.SetCurrentPos(
            0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, order->GetIdxFromLevelId(levelId)));
        if (!m_drawing || AS_GlobalCellIteratorObservable.GetDrawing() != level->GetDrawing(id))
            throw std::logic_error("the drawing is not the current cell");
    }
    ~OneDrawingProject()
    {
        AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
        m_project.reset();
        CAnimationSetObj::s_pAS = nullptr;
    }
    OneDrawingProject(OneDrawingProject const&) = delete;
    OneDrawingProject& operator=(OneDrawingProject const&) = delete;

    CAnimationSetObj& Project() { return *m_project; }
    GR_VectorDrawingObj& Drawing() const { return *m_drawing; }
    UT_UndoRedoManager& History() { return *m_project->GetUndoRedoManager(); }

private:
    std::unique_ptr<CAnimationSetObj> m_project;
    GR_VectorDrawingObj* m_drawing = nullptr;
};

} // namespace bench_support
