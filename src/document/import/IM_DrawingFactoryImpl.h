#pragma once

#include "document/import/IM_PaletteManagerImpl.h"
#include "document/import/sdk/SDK_Framework.h"
#include "graphics/drawing/GR_StrokeData.h"

#include <memory>
#include <vector>

class AS_CellIterator;
class CAnimationSetObj;
class CGraphicOps;
class PL_FileSpec;
class GR_DrawingAccess;
class GR_Layer;
class GR_VectorDrawingObj;
class IM_FrameworkImpl;
class UT_Progress;

// Turns one file's description by an importer plug-in into vector drawings: a new factory for every file. Every
// call is checked before it touches a drawing: values outside the interface, handles this import never handed out
// and calls out of order are refused, and the file's report names "other" (the driver then counts the file as
// failed). Nothing thrown inside reaches the plug-in.
class IM_DrawingFactoryImpl : public SDK_DrawingFactory
{
public:
    IM_DrawingFactoryImpl(UT_Progress* progress, IM_FrameworkImpl* framework);
    ~IM_DrawingFactoryImpl() override;
    IM_DrawingFactoryImpl(const IM_DrawingFactoryImpl&) = delete;
    IM_DrawingFactoryImpl& operator=(const IM_DrawingFactoryImpl&) = delete;

    void BeginDrawing() override;
    void EndDrawing() override;
    void SetCurrentColor(StrokeSide side, const SDK_ColorID* color) override;
    void SetCurrentColor(StrokeSide side, const SDK_GradientID* gradient, const SDK_Matrix2x3& placement) override;
    void SetCurrentColor(StrokeSide side, const SDK_TextureID* texture, const SDK_Matrix2x3& placement) override;
    void SetCurrentStrokeStyle(StrokeStyle style) override;
    void SetCurrentStrokeColor(const SDK_ColorID* color) override;
    void SetCurrentStrokeWidth(float width) override;
    void AddStroke(int knotCount, int* knots, SDK_Point* points) override;
    void BeginClip() override;
    void EndClip() override;
    void BeginLayer() override;
    void EndLayer() override;
    SDK_Framework* GetFramework() override;
    double GetModelWidth() override { return 2500.0; }
    double GetRoundingQuantum() override { return 0.0009765625; }
    bool CancelImport() override;

    // The drawings completed so far, in order; the driver takes them (and their ownership) and clears the list.
    std::vector<GR_VectorDrawingObj*>& GetFinishedDrawings() { return m_finished; }

    // The import driver: Illustrator and PDF files to the built-in importer, every other file to the plug-in
    // registered for its extension; their drawings into consecutive cells from the start cell on, all of it one undo
    // step "Import"; one summary of what could not be imported at the end.
    static void ImportDrawingsFromList(const AS_CellIterator& start, const std::vector<PL_FileSpec>& files,
                                       CAnimationSetObj* project, UT_Progress* progress);
    // As above with the framework given; returns how many files were imported.
    static int ImportDrawingsFromList(IM_FrameworkImpl& framework, const AS_CellIterator& start,
                                      const std::vector<PL_FileSpec>& files, CAnimationSetObj* project,
                                      UT_Progress* progress);
    // Makes the drawing (which the cell takes over) the content of a new cell at the iterator, with undo.
    static void InsertDrawingIntoCell(CAnimationSetObj* project, AS_CellIterator& cell, GR_VectorDrawingObj* drawing);

    // The most points a stroke may have: what a path can hold.
    static constexpr int kMaxPoints = 65535;

private:
    template <class Operation> void Guarded(Operation operation);
    void ReportBadData() const;
    void SetSideColor(StrokeSide side, UT_SharedPtr<GR_Color> color);
    // A gradient or texture handle of the kind, placed by the matrix.
    void SetPlacedColor(StrokeSide side, const void* handle, IM_PaletteManagerImpl::HandleKind kind,
                        const SDK_Matrix2x3& placement);
    bool BuildPath(int knotCount, const int* knots, const SDK_Point* points, GR_BezierPath2d& path) const;
    void CloseLayer();
    void ColorLayerRegions(GR_Layer* layer);
    void ClipAllLayersAboveThisLayerWithIt(GR_Layer* clip);
    void DiscardDrawing();

    IM_FrameworkImpl* m_framework;
    std::unique_ptr<CGraphicOps> m_context;
    std::unique_ptr<GR_DrawingAccess> m_access;
    std::unique_ptr<GR_VectorDrawingObj> m_drawing;
    GR_StrokeData m_template;
    GR_Layer* m_layer = nullptr;
    UT_Progress* m_progress;
    bool m_clipPending = false;
    std::vector<GR_Layer*> m_clipStack;
    std::vector<GR_VectorDrawingObj*> m_finished;
};
