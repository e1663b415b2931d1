/*
 * Makes a small square picture of the media frame that a media-link cell shows. GetPixmap finds
 * the sequence covering the frame, fills the picture with the cell's colour and replaces it by a
 * rendering if the media loads and renders. Each failing step returns the picture as it stands by
 * then, so the order of the two fills decides what the caller sees.
 */
#include "app/dopesheet/DS_MediaThumbnailMgr.h"

#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_MediaSequence.h"
#include "document/scene/MMX_FrameRenderer.h"
#include "document/scene/MMX_RenderUtil.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"

#include <QColor>

#include <algorithm>
#include <memory>

namespace DS_MediaThumbnailDraw {

// Takes the lowest byte as red: 0x00FF8000 becomes red 0, green 128, blue 255.
VS_RGBA OpaqueOf(unsigned long background)
{
    return VS_RGBA(static_cast<uint8_t>(background & 0xFF), static_cast<uint8_t>((background >> 8) & 0xFF),
                   static_cast<uint8_t>((background >> 16) & 0xFF), 255);
}

// A cell's picture lies on the cell's colour, opaque, whatever background the media's scene asks for.
class CellCanvas : public SR_BitMapCanvasQImage
{
public:
    // The qualified call is needed, because a plain SetBackground would reach the empty override
    // below and the colour would be lost.
    explicit CellCanvas(const VS_RGBA& cellColour) { SR_BitMapCanvasQImage::SetBackground(cellColour); }
    void SetBackground(const VS_RGBA&) override {}
};

// The media frame through the off-screen frame renderer; null when the canvas cannot be made or nothing rendered.
std::unique_ptr<QImage> RenderMediaFrame(AS_MediaObj& media, int mediaFrame, const VS_RGBA& background)
{
    const int size = DS_MediaThumbnailMgr::kSize;
    CellCanvas canvas(background);
    SR_BitMapRenderer renderer(false, false, false, false, true, true, false);
    MMX_FrameRenderer frames;
    frames.Setup(true, size, size, &canvas, nullptr, &renderer, 32);
    // A negative frame is raised to 0 before the cast, which would otherwise turn it into a huge
    // frame number.
    if (canvas.GetImage() == nullptr ||
        !MMX_RenderUtil::RenderMedia(frames, &media, static_cast<unsigned>(std::max(0, mediaFrame))))
        return nullptr;
    // The deep copy lets the picture outlive the canvas, which is destroyed on return.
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
    AS_MediaObj* media = sequence->GetMediaObj();
    if (!media || !media->Load())
        return picture;
    if (const std::unique_ptr<QImage> rendered =
            DS_MediaThumbnailDraw::RenderMediaFrame(*media, sequence->GetFrameInMediaObj(frame), opaque))
        return *rendered;
    return picture;
}
