/*
 * Presents one owned picture as a drawing. Its box in model space follows from the pixel size, and
 * both the device box and the path test build on that box, so a change of placement belongs in
 * GetWorldBBox. Load and Store must agree on the order of the record, and drawing is left to the
 * renderer of the context.
 */
#include "graphics/drawing/GR_BitmapDrawingObj.h"

#include "foundation/persist/CPersistentStore.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_RendererAdaptor.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Segment2d.h"

#include <cstdint>
#include <vector>

namespace {

// Files before this version carry an unused field in front of the record.
constexpr std::uint32_t kFirstVersionWithoutOldField = 32;

} // namespace

GR_BitmapDrawingObj::GR_BitmapDrawingObj() = default;

GR_BitmapDrawingObj::GR_BitmapDrawingObj(BM_QDTBitmap* bitmap) : m_bitmap(bitmap) {}

GR_BitmapDrawingObj::~GR_BitmapDrawingObj() = default;

void GR_BitmapDrawingObj::Load(CPersistentStore& store)
{
    if (static_cast<std::uint32_t>(store.GetFileVersion()) < kFirstVersionWithoutOldField) {
        std::int32_t unused = 0;
        // The old field has to be consumed, or the flag below would be read from its bytes.
        store >> unused;
    }
    bool hasBitmap = false;
    store >> hasBitmap;
    // Read into a local first: if the picture's record throws, neither the member nor the stamp
    // has been touched.
    std::unique_ptr<BM_QDTBitmap> bitmap;
    if (hasBitmap) {
        bitmap = std::make_unique<BM_QDTBitmap>();
        bitmap->Load(store);
    }
    m_bitmap = std::move(bitmap);
    RenewModificationStamp();
}

void GR_BitmapDrawingObj::Store(CPersistentStore& store) const
{
    // The flag goes first because Load needs it to know whether a picture record follows.
    store << static_cast<bool>(m_bitmap);
    if (m_bitmap)
        m_bitmap->Store(store);
}

GR_Box2d GR_BitmapDrawingObj::GetWorldBBox() const
{
    // The width goes through single precision, as the placement has always been computed.
    float width = m_bitmap ? static_cast<float>(m_bitmap->GetWidth()) : 0.0f;
    if (width == 0.0f)
        width = 1.0f;
    const double height = m_bitmap ? static_cast<double>(m_bitmap->GetHeight()) : 0.0;
    // A picture of 1000 x 500 pixels gets a half height of 2500 * 500 / 1000 = 1250. Without a
    // picture the height is 0 and the box is a flat line.
    const double halfHeight = s_halfWidth * height / static_cast<double>(width);
    GR_Box2d box;
    // Two opposite corners are enough to span the box.
    box.AddClosed(GR_Point2d(-s_halfWidth, halfHeight));
    box.AddClosed(GR_Point2d(s_halfWidth, -halfHeight));
    return box;
}

GR_Box2d GR_BitmapDrawingObj::GetDeviceBBox(CGraphicOps& context) const
{
    GR_Box2d device;
    context.WorldToDevice(GetWorldBBox(), device);
    return device;
}

bool GR_BitmapDrawingObj::IsIntersecting(const GR_BezierPath2d& path) const
{
    if (path.IsEmpty())
        return false;
    const GR_Box2d box = GetWorldBBox();
    // Also settles a path lying wholly inside the picture, which would cross no edge.
    if (box.IsContaining(path.GetBoundaryPoint(0)))
        return true;
    // Testing one corner suffices: if the path surrounds some corners but not others, it crosses
    // an edge and is found below.
    const GR_Point2d& low = box.GetMin();
    const GR_Point2d& high = box.GetMax();
    // A closed path around the whole picture crosses no edge.
    if (path.IsContaining(low, GR_Constants::NonZeroWinding))
        return true;
    // The first corner is appended again at the end, so that the fourth edge is tested too.
    GR_BezierPath2d outline;
    outline.Append(GR_Point2d(low.x, low.y), true);
    outline.Append(GR_Point2d(low.x, high.y), true);
    outline.Append(GR_Point2d(high.x, high.y), true);
    outline.Append(GR_Point2d(high.x, low.y), true);
    outline.Append(GR_Point2d(low.x, low.y), true);
    std::vector<GR_Segment2d::Intersection> crossings;
    return path.GetIntersections(outline, true, crossings) > 0;
}

void GR_BitmapDrawingObj::Draw(CGraphicOps& context)
{
    if (!m_bitmap)
        return;
    // A context without a renderer draws nothing.
    if (GR_RendererAdaptor* renderer = context.GetRenderer())
        renderer->DrawImage(context, m_bitmap.get());
}

void GR_BitmapDrawingObj::SetBitmap(BM_QDTBitmap* bitmap)
{
    // Deletes the held picture, so pointers from GetBitmap become invalid. The argument must not
    // be the picture already held, which would be deleted while still referenced.
    m_bitmap.reset(bitmap);
}
