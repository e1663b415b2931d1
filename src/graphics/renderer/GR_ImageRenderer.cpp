/*
 * Draws a bitmap as a textured rectangle and, under a colour transform that changes colours, lays
 * a grey veil over it. Draw works out the rectangle first; picking fills it plainly and stops
 * there. Otherwise the shader is found through the id held by the bitmap's hook, or made and
 * cached under that id, and played through a temporary model matrix. The renderer keeps no state
 * of its own: what lasts between draws is the hook on the bitmap and the shader in the cache.
 */
#include "graphics/renderer/GR_ImageRenderer.h"

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/canvas/VS_Framework.h"
#include "graphics/canvas/VS_TextureShader.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/imagefile/VS_QDTBitmapHook.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr float kHalfWidth = 2500.0f;
constexpr int kVeilCell = 200;
constexpr int kVeilSquare = 50;

// The corners A (bottom left), B (bottom right), C (top left), D (top right).
struct Rectangle
{
    VS_Vector a, b, c, d;
};

// The width is fixed and the height follows the pixels: 1000 by 500 pixels give a half height of
// 2500 * 500 / 1000 = 1250. A width of 0 counts as 1, which keeps the division defined.
Rectangle PictureRectangle(BM_QDTBitmap const& bitmap)
{
    const uint32_t width = std::max<uint32_t>(bitmap.GetWidth(), 1);
    const auto halfHeight =
        static_cast<float>(static_cast<double>(kHalfWidth) * bitmap.GetHeight() / static_cast<float>(width));
    return {VS_Vector(-kHalfWidth, -halfHeight, 0.0f), VS_Vector(kHalfWidth, -halfHeight, 0.0f),
            VS_Vector(-kHalfWidth, halfHeight, 0.0f), VS_Vector(kHalfWidth, halfHeight, 0.0f)};
}

// The two triangles share the edge p1-p2, so these must be opposite corners; passing the corners
// in order around the rectangle would leave part of it uncovered.
void Strip(VS_Canvas* canvas, VS_Vector const& p0, VS_Vector const& p1, VS_Vector const& p2, VS_Vector const& p3)
{
    canvas->BeginTriangleStrip();
    canvas->AddVertice(p0);
    canvas->AddVertice(p1);
    canvas->AddVertice(p2);
    canvas->AddVertice(p3);
    canvas->EndObject();
}

// Finds the id the picture is cached under. A bitmap without a hook of this type is given one, and
// isNew then tells the caller that nothing can be cached under the id yet.
VS_CanvasObjId HookId(BM_QDTBitmap& bitmap, bool& isNew)
{
    if (auto* hook = dynamic_cast<VS_QDTBitmapHook*>(bitmap.GetHook())) {
        isNew = false;
        return hook->GetCanvasObjId();
    }
    auto hook = std::make_unique<VS_QDTBitmapHook>();
    // Read before the move below, which leaves the local pointer null.
    const VS_CanvasObjId id = hook->GetCanvasObjId();
    bitmap.SetHook(std::move(hook));
    isNew = true;
    return id;
}

// The cached shader of the picture's current pixels, made and cached when there is none. A shader marked dirty was
// made from pixels that may since have been freed: it is dropped and never played.
SmPtr<VS_Shader> PictureShader(BM_QDTBitmap& bitmap)
{
    VS_CanvasObjManager* const cache = VS_CanvasObjManager::Instance();
    bool isNew = false;
    const VS_CanvasObjId id = HookId(bitmap, isNew);
    SmPtr<VS_Shader> shader;
    if (!isNew)
        shader = cache->GetCanvasObj(id, 0.0f, 2.0f);
    if (shader.Get() && shader->IsDirty()) {
        cache->RemoveCanvasObj(id);
        shader = SmPtr<VS_Shader>();
    }
    // Without pixels the result is null, and Draw leaves the picture out.
    if (shader.Get() || !bitmap.GetBitmap())
        return shader;
    shader = SmPtr<VS_Shader>(VS_Framework::m_pInst->CreateTextureShader(bitmap.GetBitmap()));
    if (auto* texture = dynamic_cast<VS_TextureShader*>(shader.Get()))
        texture->SetTile(false);
    // When no valid shader was made nothing is cached, so the next draw tries again.
    if (shader.IsValid())
        cache->AddCanvasObj(id, shader, 0.0f);
    return shader;
}

// Scales by the rectangle's size and moves to corner A, so that a unit square covers the
// rectangle.
void PlayOver(VS_Canvas* canvas, VS_Shader& shader, Rectangle const& rect)
{
    VS_Matrix placement;
    placement.ScaleMatrix(std::fabs(rect.a.x - rect.d.x), std::fabs(rect.a.y - rect.d.y), 0.0f);
    placement.Translate(rect.a);
    VS_Matrix kept;
    canvas->GetModelMatrix(kept);
    canvas->SetModelMatrix(placement * kept);
    shader.Draw(canvas, nullptr, false, VS_Vector(), VS_Vector(), 9);
    // The veil drawn next is given in model units and would be misplaced under the picture's
    // matrix.
    canvas->SetModelMatrix(kept);
}

// Every other 200-unit cell, staggered from row to row, carries a square of at most 50 units at its lower corner:
// a veil that needs no blending.
void ScreenDoor(VS_Canvas* canvas, Rectangle const& rect)
{
    const auto width = static_cast<int>(std::fabs(rect.a.x - rect.d.x));
    const auto height = static_cast<int>(std::fabs(rect.a.y - rect.d.y));
    // Rounded up so that a partial cell at the edge counts: a height of 2430 gives 13 rows, the
    // last 30 units high.
    const int columns = (width + kVeilCell - 1) / kVeilCell;
    const int rows = (height + kVeilCell - 1) / kVeilCell;
    for (int row = 0; row < rows; ++row) {
        const float y = rect.a.y + static_cast<float>(kVeilCell * row);
        // A remainder of 0 means the last cell is a full one. With 30 units left the square
        // shrinks to 30 and stays inside the picture.
        const int cellHeight = row == rows - 1 && height % kVeilCell ? height % kVeilCell : kVeilCell;
        const auto s2 = static_cast<float>(std::min(cellHeight, kVeilSquare));
        for (int column = row % 2; column < columns; column += 2) {
            const float x = rect.a.x + static_cast<float>(kVeilCell * column);
            const int cellWidth = column == columns - 1 && width % kVeilCell ? width % kVeilCell : kVeilCell;
            const auto s1 = static_cast<float>(std::min(cellWidth, kVeilSquare));
            Strip(canvas, VS_Vector(x + s1, y + s2, 0.0f), VS_Vector(x, y + s2, 0.0f), VS_Vector(x + s1, y, 0.0f),
                  VS_Vector(x, y, 0.0f));
        }
    }
}

// A colour transform cannot recolour a texture, so a veil in its grey lies over the picture instead.
void DrawVeil(CGraphicOps& ops, VS_Canvas* canvas, Rectangle const& rect)
{
    VS_RGBA grey = ops.ApplyColor(uint32_t{0x404040});
    if (canvas->GetTransparency() || ops.IsInDrawingMode()) {
        // Kept so that later drawing finds the canvas's transparency as it was.
        const bool transparency = canvas->GetTransparency();
        canvas->SetTransparency(true);
        grey.a = 128;
        canvas->AddColor(grey);
        Strip(canvas, rect.d, rect.c, rect.b, rect.a);
        canvas->SetTransparency(transparency);
        return;
    }
    canvas->AddColor(grey);
    ScreenDoor(canvas, rect);
}

} // namespace

void GR_ImageRenderer::Draw(CGraphicOps& ops, BM_QDTBitmap* bitmap)
{
    VS_Canvas* const canvas = ops.GetVisualBuilder();
    if (!canvas || !bitmap)
        return;
    const Rectangle rect = PictureRectangle(*bitmap);
    if (ops.GetPickingMode() != 0) {
        // No texture: transparent pixels are picked too.
        Strip(canvas, rect.a, rect.c, rect.b, rect.d);
        return;
    }
    const SmPtr<VS_Shader> shader = PictureShader(*bitmap);
    if (shader.Get())
        PlayOver(canvas, *shader, rect);
    // Comes after the picture because both lie at z = 0 and the veil has to cover it.
    GR_GraphicOpsColorTransform const* const transform = ops.GetColorTransform();
    if (transform && !transform->IsIdentityColorTransform())
        DrawVeil(ops, canvas, rect);
}
