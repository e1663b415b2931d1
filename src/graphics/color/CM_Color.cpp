/*
 * Keeps a colour as versions of marker lists and works out the colour at a position between the
 * markers. Edits go to the current version: they find a marker by id, change the list and sort it
 * again if a position moved, because the search by position relies on ascending order. New ids
 * come from one counter per colour, which loading and copying raise for the ids they bring in.
 * Construction registers a shader bound to this object in the canvas-object cache, and destruction
 * has the cache drop it.
 */
#include "graphics/color/CM_Color.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/canvas/VS_Framework.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Marker ids count up for the life of a colour. A damaged file may carry ids at the top of the range; the counter
// then wraps instead of overflowing.
std::int32_t Successor(std::int32_t value)
{
    // The sum is done unsigned because signed overflow is undefined: 2147483647 becomes
    // -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1u);
}

// Interpolated channels of valid markers lie within 0..255 already; markers with positions outside 0..1 or out of
// order can push them out, and a channel is then held to the range rather than wrapped.
std::uint8_t ToChannel(double value)
{
    // Negated so that NaN, which fails every such comparison, also gives 0; converting NaN to an
    // integer would be undefined.
    if (!(value >= 0.0))
        return 0;
    if (value >= 255.0)
        return 255;
    return static_cast<std::uint8_t>(value);
}

std::uint8_t Interpolate(std::uint8_t low, std::uint8_t high, double f)
{
    // The fraction is cut off, not rounded: 10 to 21 at 0.5 is 15.5 and gives 15. Falling channels
    // work too: 200 to 100 at 0.25 gives 175.
    return ToChannel(low + (static_cast<double>(high) - low) * f);
}

} // namespace

// keepId must be true here, or the reserved id would be replaced by a generated one.
CM_Color::CM_Color() : CM_Color(UT_String(), kSolid, CM_kNoColorId, true) {}

CM_Color::CM_Color(UT_String const& name, enColorType type, long long id, bool keepId)
    : CM_ColorVersion(name, id, keepId), m_colorType(type),
      m_canvasObjId(VS_CanvasObjManager::Instance()->GetUniqueId())
{
    AddNewVersion(std::vector<CM_GradientData>());
    RegisterShader();
}

CM_Color::~CM_Color()
{
    VS_CanvasObjManager::Instance()->DestroyAllCanvasObj(m_canvasObjId);
}

void CM_Color::RegisterShader()
{
    // The framework current at this moment decides the shader. Only the constructor calls this, so
    // a later change of framework does not replace the shader of an existing colour.
    SmPtr<VS_Shader> const shader(VS_Framework::m_pInst->CreateGradientShader(this));
    VS_CanvasObjManager::Instance()->AddCanvasObj(m_canvasObjId, shader, 0.0f);
}

void CM_Color::Load(CPersistentStore& store)
{
    std::int32_t type = 0;
    store >> type;
    if (type < kSolid || type > kRadialGradient)
        throw DB_Exception(store.UnexpectedDataMessage());
    CM_ColorVersion::Load(store);
    // The type waits in a local until the base has loaded, so an exception there leaves the old
    // type in place.
    m_colorType = static_cast<enColorType>(type);
    // Markers added after loading must not take an id that a loaded marker has, in any version.
    for (auto const& version : GetVersions())
        for (CM_GradientData const& marker : version)
            UpdateMarkerID(marker.m_markerId);
}

void CM_Color::Store(CPersistentStore& store) const
{
    store << static_cast<std::int32_t>(m_colorType);
    CM_ColorVersion::Store(store);
}

bool CM_Color::IsOpaque() const
{
    auto const& markers = GetCurrentVersion();
    return std::all_of(markers.begin(), markers.end(),
                       [](CM_GradientData const& marker) { return marker.m_color.a == 255; });
}

int CM_Color::NextMarkerId()
{
    m_markerCounter = Successor(m_markerCounter);
    return m_markerCounter;
}

int CM_Color::AddColorMarker(CM_GradientData const& marker)
{
    auto& markers = GetCurrentWritableVersion();
    CM_GradientData added = marker;
    added.m_markerId = NextMarkerId();
    if (m_colorType == kLinearGradient || m_colorType == kRadialGradient) {
        // After the markers at the same position: the newest of equal markers is the one seen at that position.
        auto const place = std::find_if(markers.begin(), markers.end(), GradientDataGreaterThan(added.m_position));
        // Adding 0.5 to markers at 0, 0.5 and 1 inserts before the 1, which keeps the order
        // without a sort.
        markers.insert(place, added);
        return added.m_markerId;
    }
    // In a new solid colour, a marker given at 0.0 is stored as id 1 at 0.0 and id 2 at 1.0, and 2
    // is returned.
    markers.push_back(added);
    added.m_position = 1.0;
    added.m_markerId = NextMarkerId();
    markers.push_back(added);
    return added.m_markerId;
}

std::vector<CM_GradientData>::iterator CM_Color::FindMarker(int markerId)
{
    auto& markers = GetCurrentWritableVersion();
    auto const found = std::find_if(markers.begin(), markers.end(), GradientDataEqual(markerId));
    if (found == markers.end())
        throw std::invalid_argument("the colour has no marker with this id");
    return found;
}

std::vector<CM_GradientData>::iterator CM_Color::RemoveColorMarker(int markerId)
{
    auto const found = FindMarker(markerId);
    // The iterator comes from FindMarker's own call for the writable version, so both calls must
    // yield the same list.
    return GetCurrentWritableVersion().erase(found);
}

CM_GradientData CM_Color::GetColorMarker(int markerId) const
{
    auto const& markers = GetCurrentVersion();
    auto const found = std::find_if(markers.begin(), markers.end(), GradientDataEqual(markerId));
    if (found == markers.end())
        throw std::invalid_argument("the colour has no marker with this id");
    return *found;
}

void CM_Color::ModifyColorMarker(CM_GradientData const& marker, bool)
{
    auto const found = FindMarker(marker.m_markerId);
    // Compared before the assignment below overwrites the old position.
    bool const moved = found->m_position != marker.m_position;
    *found = marker;
    if (moved)
        Sort();
}

void CM_Color::ModifyColor(CM_Color const& other)
{
    if (this == &other)
        return;
    ModifyCurrentVersion(other.GetCurrentVersion());
    m_colorType = other.m_colorType;
    UpdateMarkerID(other.m_markerCounter);
}

void CM_Color::CopyValues(CM_Color const& other)
{
    CopyAllVersion(other);
    UpdateMarkerID(other.m_markerCounter);
}

CM_Rgba CM_Color::GetColor() const
{
    auto const& markers = GetCurrentVersion();
    return markers.empty() ? CM_GradientData().m_color : markers.front().m_color;
}

CM_Rgba CM_Color::GetColor(double t) const
{
    auto const& markers = GetCurrentVersion();
    // Only a damaged or unfinished colour has no marker; it shows as the default marker's colour.
    if (markers.empty())
        return CM_GradientData().m_color;
    if (t < 0.0)
        return markers.front().m_color;
    if (t > 1.0)
        return markers.back().m_color;

    // The first marker strictly beyond t. With several markers exactly at t, the one just before
    // it is the last of them, so that one gives the colour.
    auto const above = std::find_if(markers.begin(), markers.end(), GradientDataGreaterThan(t));
    CM_Rgba low;
    CM_Rgba high;
    double lowPosition = 0.0;
    double highPosition = 1.0;
    if (above == markers.begin()) {
        // Before the first marker both ends get its colour, so the value of f does not matter; the
        // same holds after the last marker.
        low = high = above->m_color;
        highPosition = above->m_position;
    } else if (above == markers.end()) {
        low = high = markers.back().m_color;
        lowPosition = markers.back().m_position;
    } else {
        auto const below = above - 1;
        low = below->m_color;
        high = above->m_color;
        lowPosition = below->m_position;
        highPosition = above->m_position;
    }

    double const span = highPosition - lowPosition;
    // With markers at 0.25 and 0.75 and t at 0.5, f is 0.5, and red 100 to 200 gives 150. A span
    // of about zero would divide by zero, as when t and the last marker are both at 1.0, so f is
    // then 1.
    double const f = (span >= -0.000001 && span <= 0.000001) ? 1.0 : (t - lowPosition) / span;
    return CM_Rgba(Interpolate(low.r, high.r, f), Interpolate(low.g, high.g, f), Interpolate(low.b, high.b, f),
                   Interpolate(low.a, high.a, f));
}

void CM_Color::UpdateMarkerID(int markerId)
{
    // The counter is only raised: at 7, an id of 4 leaves it alone; at 4, an id of 7 makes it 8,
    // and the next marker gets 9.
    if (m_markerCounter < markerId)
        m_markerCounter = Successor(markerId);
}

void CM_Color::Sort()
{
    auto& markers = GetCurrentWritableVersion();
    std::sort(markers.begin(), markers.end(), GradientDataLessThan());
}
