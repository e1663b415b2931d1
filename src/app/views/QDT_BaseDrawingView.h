#pragma once

#include "app/views/CCanvasView.h"
#include "graphics/canvas/VS_CanvasObjId.h"
#include "render/editor/CCanvasObj.h"

#include <array>

class CAnimationSetObj;
class CGraphicOps;
class DT_DrawingToolManagerInterface;
struct CM_ColorUpdateData;

// The common base of the editor views that show drawings (the drawing view and the scene views). It adds the canvas
// object that draws the current drawing of the scene, and keeps that object's cache in step with colour edits.
class QDT_BaseDrawingView : public CCanvasView
{
public:
    // Draws the global cell iterator's current drawing: the current tool may draw it itself (while it edits it),
    // otherwise the current level draws it at the current frame. With show strokes on, it is drawn washed out, so
    // that the strokes overlay stands out.
    class GlobalCellIteratorCanvasAdapter : public CCanvasObj
    {
    public:
        static constexpr float s_washAmount = 0.85f;

        explicit GlobalCellIteratorCanvasAdapter(DT_DrawingToolManagerInterface& toolManager);

        void Draw(CGraphicOps& ops) override;
        // Forgets what was built for the colours drawn so far.
        void ResetCache();

        std::array<int, 3> const& GetCacheKeys() const { return m_cacheKeys; }
        VS_CanvasObjId GetCanvasObjId() const { return m_canvasObjId; }
        DT_DrawingToolManagerInterface& GetToolManager() const { return m_toolManager; }

    private:
        std::array<int, 3> m_cacheKeys{-1, -1, -1};
        VS_CanvasObjId m_canvasObjId;
        DT_DrawingToolManagerInterface& m_toolManager;
    };

    QDT_BaseDrawingView(CAnimationSetObj* animationSet, bool flag, char const* name);

    // Made for the drawing tool manager of the view's environment, which must have been set. The view keeps the
    // pointer but not the object: the drawing view's canvas owns it, a scene view draws it itself and deletes it.
    GlobalCellIteratorCanvasAdapter* CreateCellIteratorCanvasAdapter();
    GlobalCellIteratorCanvasAdapter* GetCellIteratorCanvasAdapter() const { return m_cellIteratorAdapter; }

    void OnUpdateColorEditor(CM_ColorUpdateData const& data) override;

private:
    GlobalCellIteratorCanvasAdapter* m_cellIteratorAdapter = nullptr;
};
