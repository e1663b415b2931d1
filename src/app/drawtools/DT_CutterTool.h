#pragma once

#include "app/drawtools/CDrawTool.h"
#include "app/drawtools/DT_SelectToolClipboard.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/GR_Vector2d.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class DT_BezierPathRecorder;
class GR_Layer;
class GR_LayerNode;
class GR_StrokeData;
class GR_VectorDrawingObj;

// The scissor: a rectangle, or a lasso with the lasso key held, cuts every layer it crosses along its outline, and
// what lies inside becomes a piece that can be dragged away, deleted, copied and pasted.
//
// The cut is made on a private copy of the current drawing, so showing the piece changes nothing: the tool draws the
// copy in place of the drawing, washed out, with the piece on top. Only a committed drag or a delete changes the
// drawing, by replacing its content with the edited copy as one undo entry; the tool's undo snapshot brings the piece
// back as it was (cut in place, or moved).
class DT_CutterTool : public CDrawTool
{
public:
    enum State : int32_t
    {
        Idle = 0,     // no piece, or a gesture is being recorded
        Cut = 1,      // a piece exists in the copy; the drawing is unchanged
        Picked = 2,   // the piece was pressed in Cut and has not moved yet
        Dragging = 3, // the piece follows the pointer
        Moved = 4,    // at least one move was committed to the drawing
    };

    using Positions = std::set<UT_NodePosition>;

    explicit DT_CutterTool(DT_ToolContext& context);
    ~DT_CutterTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void ResetTool() override;
    // The outline of the piece, in the feedback blue, where the piece is now.
    void Draw(CGraphicOps& ops) override;
    bool DrawCurrentDrawing(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;
    bool SelectionExist() const override;
    void SetEmptySelection() override;
    // Cuts out the whole drawing; false without a current vector drawing.
    bool SelectAll() override;
    // Takes the piece out of the drawing, leaving the outline as a cut; one undo entry labelled as a scissor edit.
    void DeleteSelection(UT_String const& undoLabel) override;
    // Delete, clipboard and own selection.
    bool IsSupportingFeature(Feature feature) const override;

    // --- Snapshot and clipboard (DT_CutterToolClipboard.cpp) -------------------------------------------------------
    // The snapshot: the drawing's key, the outline, whether the piece was moved and, if so, the piece's layer
    // positions and the cutting paths.
    bool StoreSelection(CPersistentStore& store) override;
    // A snapshot of another drawing resets the tool.
    bool RestoreSelection(CPersistentStore& store) override;
    // The piece as the select tool's clipboard body; nothing without a piece.
    void SerializeToStore(CPersistentStore& store) override;
    // Pastes a select-tool body as a new piece; false, with nothing changed, for another body or an empty one. A
    // damaged body throws DB_Exception before anything changes.
    bool AddFromStore(CPersistentStore& store) override;
    // The stored layers above everything in the drawing; the positions receive the top-level node of each.
    void ReinsertSelectionFromStore(DT_SelectToolClipboard::StrokeMap& layers,
                                    DT_SelectToolClipboard::LayerTypeMap const& types, GR_Vector2d const& offset,
                                    GR_DrawingAccess& access, Positions& positions);

    // --- Cutting ---------------------------------------------------------------------------------------------------
    // A freshly cut copy of the current drawing and the positions of the piece's layers in it; no copy (positions
    // untouched) without a current vector drawing.
    void CutCurrentDrawing(std::unique_ptr<GR_VectorDrawingObj>& copy, Positions& positions);
    // Cuts the drawing bound to the access along the recorded outline and keeps the outline as it was cut.
    void CutDrawingWithRecordedPath(GR_DrawingAccess& access);
    // Puts the outline into every layer whose box meets its box grown by 1.0 and lets the editing interface split
    // them; answers the cutting layer, or null when the clean-up removed it.
    static GR_Layer* CutLayersWithStroke(GR_DrawingAccess& access, GR_StrokeData const& data);
    // Moves what lies inside the cutting layer's painted contours into a new layer above each crossed layer.
    static void SplitDrawingIn2WithCuttingLayer(GR_DrawingAccess& access, GR_Layer const& cuttingLayer);

    // The copy drawn in place of the current drawing with the piece moved by the offset; false when the view is to
    // draw the drawing itself. In a picking pass only the piece is drawn.
    bool DrawCurrentDrawing(CGraphicOps& ops, GR_Vector2d const& offset);
    // Commits the present offset to the drawing as one undo entry.
    void ModifyDrawingPermenantly();
    void TransformCuttingPaths();
    GR_Matrix2x3 GetCurrentTransformMatrix() const;

    State GetState() const { return m_state; }
    void SetState(State state) { m_state = state; }
    GR_BezierPath2d const& GetRecordedPath() const { return m_recordedPath; }
    Positions const& GetCutLayers() const { return m_cutLayers; }
    std::vector<GR_BezierPath2d> const& GetCuttingPaths() const { return m_cuttingPaths; }
    GR_VectorDrawingObj const* GetCutDrawing() const { return m_cutDrawing.get(); }
    GR_Vector2d const& GetOffset() const { return m_offset; }

private:
    GR_Point2d ToModel(UT_Point const& point) const;
    bool HitsPiece(UT_Point const& point);
    void EndGesture(UT_Point const& point);
    // Replaces the current drawing's content with the copy, as one undo entry.
    void ReplaceDrawingWithCopy();
    // The layer nodes of the piece in the drawing, bottom up: the layers at its positions and those inside the
    // groups at its positions (a pasted group is one position).
    std::vector<GR_LayerNode*> PieceLayerNodes(GR_VectorDrawingObj& drawing) const;
    // A copy of the current drawing reduced to the piece, with the piece's top-level positions; null without one.
    std::unique_ptr<GR_VectorDrawingObj> CopyOfPiece();

    GR_BezierPath2d m_recordedPath;
    std::unique_ptr<GR_VectorDrawingObj> m_cutDrawing;
    Positions m_cutLayers;
    std::vector<GR_BezierPath2d> m_cuttingPaths;
    std::unique_ptr<DT_BezierPathRecorder> m_recorder;
    bool m_lassoRecorder = false;
    GR_Vector2d m_offset;
    State m_state = Idle;
};
