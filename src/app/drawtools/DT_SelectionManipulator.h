#pragma once

#include "app/selection/DT_DrawingSelection.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Point2d.h"

#include <memory>
#include <set>
#include <vector>

class CCanvasObj;
class CGraphicOps;
class CPersistentStore;
class DT_Picking;
class DT_ToolContext;
class GR_BezierPath2d;
class GR_Color;
class GR_DrawingAccess;
class GR_LayerNode;
class GR_ManipulableObj;
class GR_Matrix2x3;
class GR_TextLayer;
class GR_TextLayerInterface;
class GR_TextNode;
class UT_Point;

// Free-standing copies of what a drawing selection holds, and the edits that put them back into the drawing.
//
// A stroke copy map keeps, per selected layer (keyed by the position of its node), copies of the selected contours
// and lines as stroke descriptions: a contour becomes the strokes of its walk, each carrying the contour's colour on
// the side that faces it and an invisible line; a line keeps its line style and loses its colours. The copies can be
// taken as they are, through TransformPoint (the handle and lattice manipulators override it to preview a drag), or
// through one exact matrix. Whoever fills a map frees it (ClearContainer), or hands the vectors to the drawing
// access, which takes them over.
//
// None of the drawing edits here opens a bracket: they run inside the caller's.
class DT_SelectionManipulator
{
public:
    using StrokeCopyMap = DT_DrawingSelection::StrokeDataMap;

    DT_SelectionManipulator();
    DT_SelectionManipulator(const DT_SelectionManipulator&) = delete;
    DT_SelectionManipulator& operator=(const DT_SelectionManipulator&) = delete;
    virtual ~DT_SelectionManipulator();

    // The selected parts of the selection, written and read as a selection record in position form.
    virtual bool StoreSelection(CPersistentStore& store, const DT_DrawingSelection& selection,
                                DT_ToolContext& context) const;
    virtual bool RestoreSelection(CPersistentStore& store, DT_DrawingSelection& selection, DT_ToolContext& context);
    // Where a point of a copy goes; here, nowhere.
    virtual GR_Point2d TransformPoint(const GR_Point2d& point) const;

    // --- Copies --------------------------------------------------------------------------------------------------
    // Untransformed copies of every selected layer, added to the map.
    void GetOriginalStrokes(const DT_DrawingSelection& selection, StrokeCopyMap& map) const;
    // Adds the copies of one layer's selected parts to its entry; nothing when the layer is not selected.
    void GetOriginalStrokes(const DT_DrawingSelection& selection, const GR_Layer& layer, StrokeCopyMap& map) const;
    // Copies with every point passed through TransformPoint; the map must be empty or freed.
    void GetTransformedStrokes(const DT_DrawingSelection& selection, StrokeCopyMap& map) const;
    // Frees the target, then fills it with TransformPoint images of the source's copies, keeping their regions.
    void GetTransformedStrokes(const StrokeCopyMap& source, StrokeCopyMap& target) const;
    // Frees the map, then fills it with copies moved exactly by the matrix; copies that shared one colour share one
    // moved colour.
    void GetTransformedStrokes(const DT_DrawingSelection& selection, StrokeCopyMap& map,
                               const GR_Matrix2x3& matrix) const;
    GR_StrokeData* TransformStroke(const GR_StrokeData& data, bool transform) const;
    void TransformBezierPath(GR_BezierPath2d& target, const GR_BezierPath2d& source) const;

    // --- Text layers ---------------------------------------------------------------------------------------------
    // Applies the matrix to every selected text layer, each an undo entry "Move Text" of its own; the layers
    // changed are appended to the output.
    void TransformTextLayers(const DT_DrawingSelection& selection, const GR_Matrix2x3& matrix, DT_ToolContext& context,
                             std::vector<GR_TextLayer*>& transformed) const;

    // --- Drawing edits (inside the caller's bracket) -------------------------------------------------------------
    // Unpaints the selected contours and turns the selected lines invisible; the bracket's clean-up then erases
    // what became useless.
    static void DeleteSelection(GR_DrawingAccess& access, const DT_DrawingSelection& selection);
    static void DeleteSelection(GR_DrawingAccess& access, const DT_DrawingSelection& selection, const GR_Layer& layer);
    // Erases the text layer's node when the text layer is selected.
    static void DeleteSelection(GR_DrawingAccess& access, const DT_DrawingSelection& selection,
                                const GR_TextLayerInterface& textLayer);
    static void DeleteSelection(GR_DrawingAccess& access, const DT_DrawingSelection::LayerEntry& entry);
    // The contour, its children and, recursively, what lies inside them lose their colour.
    static void DeleteContour(GR_DrawingAccess& access, const GR_Contour& contour);
    // Frees every copy and empties the map.
    static void ClearContainer(StrokeCopyMap& map);
    // A new layer node of the layer's type at the position, holding copies of the layer's selected parts. Null when
    // the position cannot take a node.
    static GR_LayerNode* CreateLayerNodeAt(const UT_NodePosition& position, const GR_Layer& layer,
                                           const DT_DrawingSelection& selection, GR_DrawingAccess& access);
    // A new text node at the position holding a copy of the text layer; null when none can be made there.
    static GR_TextNode* CreateTextLayerNodeAt(const UT_NodePosition& position, const GR_TextLayerInterface& textLayer,
                                              const DT_DrawingSelection& selection, GR_DrawingAccess& access);
    // The box grown to a square of at least 32 device units about its centre.
    static GR_Box2d GetApropriateBoundingBox(const CGraphicOps& ops, const DT_DrawingSelection& selection);
    static GR_Box2d GetApropriateBoundingBox(const CGraphicOps& ops, const GR_Box2d& box);

    // --- Picking -------------------------------------------------------------------------------------------------
    // The front-most object of the current drawing, or of the handles drawn over it, under the device point; null
    // for nothing or when no picking pass can begin.
    GR_ManipulableObj* GetFrontMostObject(const UT_Point& point, DT_ToolContext& context, CCanvasObj& handles);
    // Releases the picker's canvas.
    void FlushPicking();

protected:
    void GetTransformedStrokesPriv(const DT_DrawingSelection& selection, StrokeCopyMap& map, bool transform) const;
    void GetTransformedStrokesPriv(DT_DrawingSelection::StrokeDataContainer& container,
                                   const DT_DrawingSelection::LayerEntry& entry, bool transform) const;
    void TransformContour(const GR_Contour& contour, const UT_SharedPtr<GR_Color>& insideColor,
                          DT_DrawingSelection::StrokeDataContainer& container, bool transform) const;

private:
    std::unique_ptr<DT_Picking> m_picking;
};

// The first two levels of the position of every selected layer's node: the top-level nodes that hold them. Text
// layers do not count.
void Sg_GetAllPrimaryPositions(std::set<UT_NodePosition>& positions, const DT_DrawingSelection& selection);
