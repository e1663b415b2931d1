#include "app/dopesheet/DS_MediaThumbnailMgr.h"

#include "document/planning/VL_SceneViews.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_MediaSequence.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"

#include <QColor>

#include <memory>
#include <vector>

namespace DS_MediaThumbnailDraw {

VS_RGBA OpaqueOf(unsigned long background)
{
    return VS_RGBA(static_cast<uint8_t>(background & 0xFF), static_cast<uint8_t>((background >> 8) & 0xFF),
                   static_cast<uint8_t>((background >> 16) & 0xFF), 255);
}

// Lets every level of the order take part in a rendering, as a picture of the whole nested scene wants, and gives
// each its own flag back afterwards, even when drawing throws.
class AllConsidered
{
public:
    explicit AllConsidered(AS_CompositionOrder& order) : m_order(order)
    {
        m_before.reserve(static_cast<size_t>(order.GetSize()));
        for (int index = 0; index < order.GetSize(); ++index) {
            m_before.push_back(order.IsConsidered(index));
            order.SetConsidered(index, true);
        }
    }
    ~AllConsidered()
    {
        for (int index = 0; index < static_cast<int>(m_before.size()) && index < m_order.GetSize(); ++index)
            m_order.SetConsidered(index, m_before[static_cast<size_t>(index)]);
    }
    AllConsidered(const AllConsidered&) = delete;
    AllConsidered& operator=(const AllConsidered&) = delete;

private:
    AS_CompositionOrder& m_order;
    std::vector<bool> m_before;
};

// Draws the media frame of the scene through a camera of the picture's size on the background; null when the canvas
// cannot be made.
std::unique_ptr<QImage> RenderMediaFrame(const AS_MediaObj& media, CDopeSheetObj& scene, int mediaFrame,
                                         const VS_RGBA& background)
{
    const int size = DS_MediaThumbnailMgr::kSize;
    SR_BitMapCanvasQImage canvas;
    if (!canvas.Create(size, size, 32))
        return nullptr;
    canvas.SetWindowPos(0, 0, size, size);
    canvas.SetBackground(background);
    SR_BitMapRenderer renderer(false, false, false, false, true, true, false);
    // The picture's own camera: the scene keeps its cameras and its levels as they are.
    const std::unique_ptr<AS_CameraLevelObj> camera(
        AS_CameraLevelObj::BuildCamera(UT_String(), kNoLevelId, 1, size, size));
    VL_CameraView view(VL_CameraView::Front, 1.0f);
    view.SetAspectRatio(1.0);
    view.SetReferenceAspectRatio(1.0);
    view.SetCamera(camera.get());
    view.SetCompositionOrder(scene.GetSPCompositionOrder());

    CGraphicOps ops(&renderer);
    ops.SetRenderMode(false);
    ops.SetWindowCoord(UT_Rect(0, 0, size, size));
    view.SetupGraphicOps(ops, mediaFrame);
    ops.SetVisualCanvas(&canvas);
    if (canvas.BeginDraw(false, true)) {
        renderer.StartNewImage();
        const AllConsidered considered(*scene.GetSPCompositionOrder());
        media.Draw(ops, static_cast<unsigned>(mediaFrame));
        renderer.FinishImage();
        canvas.EndDraw(true);
    }
    ops.SetVisualCanvas(nullptr);
    return std::make_unique<QImage>(canvas.GetImage()->copy());
}

} // namespace DS_MediaThumbnailDraw

QImage DS_MediaThumbnailMgr::GetPixmap(const AS_MediaLinkLevelObj* level, int frame, unsigned long background)
{
    QImage picture(kSize, kSize, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    const AS_MediaSequence* sequence = level ? level->GetMediaSequenceUnderSeq(frame, 1) : nullptr;
    if (!sequence)
        return picture;
    const VS_RGBA opaque = DS_MediaThumbnailDraw::OpaqueOf(background);
    picture.fill(QColor(opaque.r, opaque.g, opaque.b));
    const AS_MediaObj* media = sequence->GetMediaObj();
    CDopeSheetObj* scene = media && media->Load() ? media->GetDopeSheet() : nullptr;
    if (!scene)
        return picture;
    if (const std::unique_ptr<QImage> rendered =
            DS_MediaThumbnailDraw::RenderMediaFrame(*media, *scene, sequence->GetFrameInMediaObj(frame), opaque))
        return *rendered;
    return picture;
}
