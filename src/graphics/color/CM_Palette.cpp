/*
 * Keeps a palette's colours, its style list and the attached colour map in step. Version i of each
 * colour belongs to style i, so adding, removing or switching a style does the same to the
 * colours. A colour added singly is fitted to the styles, stored and then entered into the map; on
 * removal it leaves the map before it is deleted. Load and Copy replace the whole content, and
 * both first remove the old colours by that same route.
 */
#include "graphics/color/CM_Palette.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_ColorMap.h"
#include "graphics/color/CM_StoredList.h"
#include "graphics/color/CM_Texture.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// The colours of a new document's default palette, as 0xRRGGBB, in the order the user sees them, ten to a row.
// clang-format off
constexpr std::array<std::uint32_t, 120> kDefaultColors = {
    0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xF3D4B5, 0xF3C291, 0xFFFFFF, 0xFFFF00, 0x00FFFF, 0xFF00FF,
    0xE6C8AA, 0xD9AE82, 0x212121, 0xF69679, 0xF26C4F, 0xED1C24, 0x9E0B0E, 0x790000, 0x2D2D2D, 0xF9AD81,
    0xF68E56, 0xF26522, 0xA0410D, 0x7B2E00, 0x393939, 0xFDC689, 0xFBAF5D, 0xF7941D, 0xA36209, 0x7D4900,
    0x464646, 0xFFF799, 0xFFF568, 0xFFF200, 0xABA000, 0x827B00, 0x525252, 0xC4DF9B, 0xACD373, 0x8DC63F,
    0x598527, 0x406618, 0x5E5E5E, 0xA3D39C, 0x7CC576, 0x39B54A, 0x197B30, 0x005E20, 0x6A6A6A, 0x82CA9C,
    0x3CB878, 0x00A651, 0x007236, 0x005826, 0x767676, 0x7ACCC8, 0x1CBBB4, 0x00A99D, 0x00746B, 0x005952,
    0x828282, 0x6DCFF6, 0x00BFF3, 0x00AEEF, 0x0076A3, 0x005B7F, 0x8F8F8F, 0x7DA7D9, 0x448CCB, 0x0072BC,
    0x004A80, 0x003663, 0x9B9B9B, 0x8393CA, 0x5674B9, 0x0054A6, 0x003471, 0x002157, 0xA7A7A7, 0x8781BD,
    0x605CA8, 0x2E3192, 0x1B1464, 0x0D004C, 0xB3B3B3, 0xA186BE, 0x8560A8, 0x662D91, 0x440E62, 0x32004B,
    0xBFBFBF, 0xBD8CBF, 0xA864A8, 0x92278F, 0x630460, 0x4B0049, 0xCBCBCB, 0xF49AC1, 0xF06EAA, 0xEC008C,
    0x9E005D, 0x7B0046, 0xD8D8D8, 0xF5989D, 0xF26D7D, 0xED145B, 0x9E0039, 0x7A0026, 0xE4E4E4, 0xC7B29A,
    0x998675, 0x736357, 0x534741, 0x362F2D, 0xF0F0F0, 0xC69C6D, 0xA67C52, 0x8C6239, 0x754C24, 0x603913,
};
// clang-format on

// Calls f with the colour or the texture behind the base object; objects of any other kind are left alone.
template <class F> void WithVersions(CM_BaseColorObj& object, F&& f)
{
    // The function passed in must accept both version types, which is why the callers use lambdas
    // with an auto parameter.
    if (object.GetKindOfColor() == CM_BaseColorObj::kColor) {
        if (auto* color = dynamic_cast<CM_Color*>(&object))
            f(*color);
    } else if (auto* texture = dynamic_cast<CM_Texture*>(&object)) {
        f(*texture);
    }
}

// Brings a colour to one version per style, then selects the given one. With 3 styles, a colour
// with 1 version gets two copies of it, and one with 5 versions loses index 4, then 3. The colour
// needs a valid current version to copy from, and current must be below styleCount.
template <class T> void FitVersions(CM_ColorVersion<T>& color, std::size_t styleCount, std::uint32_t current)
{
    // Without styles there is no count to fit to; going on would erase every version.
    if (styleCount == 0)
        return;
    while (color.Size() < styleCount)
        color.AddCurrent();
    while (color.Size() > styleCount) {
        // RemoveCurrent erases whichever version is current, so the last one is selected first.
        color.SetCurrent(static_cast<std::uint32_t>(color.Size() - 1));
        color.RemoveCurrent();
    }
    color.SetCurrent(current);
}

// Makes a separate object with the same name and values but without the source's id. Null for an
// object that is neither a texture nor a colour.
std::unique_ptr<CM_BaseColorObj> CopyOf(CM_BaseColorObj const& source)
{
    if (auto const* texture = dynamic_cast<CM_Texture const*>(&source)) {
        BM_Bitmap const* bitmap = texture->GetBitmap();
        auto copy = std::make_unique<CM_Texture>(source.GetName(), bitmap ? bitmap->Duplicate().release() : nullptr,
                                                 texture->IsTile());
        // This leaves the copy's current index alone; AddColor sets it later, when it fits the
        // copy to the palette's styles.
        copy->CopyAllVersion(*texture);
        return copy;
    }
    if (auto const* color = dynamic_cast<CM_Color const*>(&source)) {
        auto copy = std::make_unique<CM_Color>(source.GetName(), color->GetColorType(), CM_kNoColorId, false);
        copy->CopyValues(*color);
        return copy;
    }
    return nullptr;
}

} // namespace

CM_Palette::CM_Palette() = default;

CM_Palette::CM_Palette(UT_String const& name, UT_String const& firstStyleName, CM_ColorMap* map)
    : m_name(name), m_styles{CM_PaletteType(0, firstStyleName)}, m_map(map)
{
}

CM_Palette::~CM_Palette()
{
    // Going through RemoveColor takes each pointer out of the map before its object dies, so an
    // attached map must outlive the palette. Removing from the back means no remaining colour has
    // to shift.
    while (!m_colors.empty())
        RemoveColor(m_colors.size() - 1);
}

void CM_Palette::Load(CPersistentStore& store)
{
    // The whole body is read into locals; members change only after the style check, when nothing
    // more is read from the store.
    UT_String name;
    CM_ColorId_t id = 0;
    std::uint32_t current = 0;
    std::vector<CM_PaletteType> styles;
    store >> name >> id >> current;
    CM_LoadList(store, styles);

    // Each colour takes at least its type id.
    std::uint32_t const count = DB_StoreDetail::LoadCount(store, sizeof(std::uint16_t));
    std::vector<std::unique_ptr<CM_BaseColorObj>> colors;
    // The reservation is capped, so a huge stored count cannot claim its memory up front; the
    // vector grows as colours really arrive.
    colors.reserve(std::min<std::uint32_t>(count, DB_StoreDetail::kReserveLimit));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
        // The cast gives null for a null pointer as well as for an object of another kind, so both
        // are refused.
        auto* color = dynamic_cast<CM_BaseColorObj*>(object.get());
        if (!color)
            throw DB_Exception(store.UnexpectedDataMessage());
        object.release();
        colors.emplace_back(color);
    }

    // Every colour is switched to the current style's value unchecked: a style that does not exist is damage.
    bool const styleFits = styles.empty() ? current == 0 && colors.empty() : current < styles.size();
    // With 3 styles the current one may be 0 to 2; with none, only 0 and an empty colour list
    // pass.
    if (!styleFits)
        throw DB_Exception(store.UnexpectedDataMessage());

    // The old colours leave the map before the loaded ones enter. Otherwise a loaded colour with
    // the same id would only wait behind the outgoing one.
    while (!m_colors.empty())
        RemoveColor(m_colors.size() - 1);
    m_name = name;
    m_id = id;
    m_styles = std::move(styles);
    // Position decides a style's number, whatever number was stored.
    for (std::size_t i = 0; i < m_styles.size(); ++i)
        m_styles[i].m_number = static_cast<std::uint32_t>(i);
    m_currentStyle = current;
    m_colors = std::move(colors);
    for (auto const& color : m_colors) {
        FitToStyles(*color);
        if (m_map)
            m_map->AddColor(color.get());
    }
}

void CM_Palette::Store(CPersistentStore& store) const
{
    // Load reads in exactly this order, so a change here needs the same change there.
    store << m_name << m_id << m_currentStyle;
    CM_StoreList(store, m_styles);
    DB_StoreDetail::StoreCount(store, m_colors.size());
    for (auto const& color : m_colors)
        store.StoreObject(color.get());
}

void CM_Palette::FitToStyles(CM_BaseColorObj& color) const
{
    WithVersions(color, [this](auto& versioned) { FitVersions(versioned, m_styles.size(), m_currentStyle); });
}

CM_BaseColorObj* CM_Palette::AddColor(std::unique_ptr<CM_BaseColorObj> color)
{
    return InsertColor(std::move(color), m_colors.size());
}

CM_BaseColorObj* CM_Palette::InsertColor(std::unique_ptr<CM_BaseColorObj> color, std::size_t position)
{
    if (!color)
        throw std::invalid_argument("a palette holds no null colour");
    // The plain pointer is taken now because the smart pointer is empty after the move below.
    CM_BaseColorObj* const added = color.get();
    FitToStyles(*added);
    // The position is clamped: in a palette of 4 colours, position 9 inserts at 4.
    m_colors.insert(m_colors.begin() + static_cast<std::ptrdiff_t>(std::min(position, m_colors.size())),
                    std::move(color));
    // When the id is already taken, the colour still belongs to the palette, but the map keeps
    // answering with the earlier one.
    if (m_map)
        m_map->AddColor(added);
    return added;
}

std::size_t CM_Palette::RemoveColor(std::size_t position)
{
    if (position >= m_colors.size())
        throw std::out_of_range("the palette has no colour at this position");
    // The map holds bare pointers, so the colour must leave it before the erase below deletes the
    // object.
    if (m_map)
        m_map->RemoveColor(m_colors[position].get());
    m_colors.erase(m_colors.begin() + static_cast<std::ptrdiff_t>(position));
    // After removing index 2 of 5, the result 2 names the former colour 3; after removing the last
    // colour it equals the new count.
    return position;
}

void CM_Palette::RemoveColor(CM_ColorId_t const& id)
{
    std::size_t const position = Find(id);
    if (position == m_colors.size())
        throw std::invalid_argument("the palette has no colour with this id");
    RemoveColor(position);
}

std::size_t CM_Palette::Find(CM_ColorId_t const& id) const
{
    // The search runs in palette order, so of two colours with the same id the earlier is found.
    auto const found =
        std::find_if(m_colors.begin(), m_colors.end(), [&id](auto const& color) { return color->GetColorID() == id; });
    return static_cast<std::size_t>(found - m_colors.begin());
}

void CM_Palette::SetStyleName(UT_String const& name)
{
    // A palette without styles has current style 0 but no entry for it, so nothing is renamed.
    if (m_currentStyle < m_styles.size())
        m_styles[m_currentStyle].m_name = name;
}

void CM_Palette::Clone(UT_String const& styleName)
{
    if (m_styles.empty())
        throw std::invalid_argument("a palette without styles has no style to copy");
    m_styles.emplace_back(static_cast<std::uint32_t>(m_styles.size()), styleName);
    // Each colour's copy lands at the new style's index because versions and styles match in
    // number. With 2 styles and style 0 current, version 2 becomes a copy of version 0. The switch
    // comes afterwards, since AddCurrent copies whatever is current.
    for (auto const& color : m_colors)
        WithVersions(*color, [](auto& versioned) { versioned.AddCurrent(); });
    SetCurrentType(static_cast<std::uint32_t>(m_styles.size() - 1));
}

void CM_Palette::SetCurrentType(std::uint32_t style)
{
    // The colours' SetCurrent does not check its index, so this test guards them all.
    if (style >= m_styles.size())
        throw std::invalid_argument("the palette has no such style");
    for (auto const& color : m_colors)
        WithVersions(*color, [style](auto& versioned) { versioned.SetCurrent(style); });
    m_currentStyle = style;
}

void CM_Palette::RemoveClone(std::uint32_t style)
{
    if (style >= m_styles.size())
        throw std::invalid_argument("the palette has no such style");
    if (m_styles.size() == 1)
        throw std::invalid_argument("a palette keeps at least one style");
    for (auto const& color : m_colors) {
        WithVersions(*color, [style](auto& versioned) {
            // Only the current version can be erased, so the doomed one is made current. This
            // disturbs each colour's index until SetCurrentType at the end sets them all again.
            versioned.SetCurrent(style);
            versioned.RemoveCurrent();
        });
    }
    m_styles.erase(m_styles.begin() + style);
    for (std::size_t i = 0; i < m_styles.size(); ++i)
        m_styles[i].m_number = static_cast<std::uint32_t>(i);
    // With styles 0 to 3: if 2 is current, removing 1 makes it 1, and removing 2 leaves 2, the
    // former 3. If 3 is current and removed, the index is past the end and becomes 2.
    if (m_currentStyle > style)
        --m_currentStyle;
    if (m_currentStyle >= m_styles.size())
        m_currentStyle = static_cast<std::uint32_t>(m_styles.size() - 1);
    SetCurrentType(m_currentStyle);
}

bool CM_Palette::DoesStyleExist(UT_String const& name) const
{
    return std::any_of(m_styles.begin(), m_styles.end(),
                       [&name](CM_PaletteType const& style) { return style.m_name == name; });
}

void CM_Palette::Copy(CM_Palette const& source)
{
    // Copying onto itself would delete the very colours to be copied.
    if (&source == this)
        return;
    // This must come before m_map changes, because RemoveColor takes the colours out of the map
    // they were entered in.
    while (!m_colors.empty())
        RemoveColor(m_colors.size() - 1);
    // Styles and map are set before the colours are added, since AddColor fits each copy to them
    // and enters it there.
    m_currentStyle = source.m_currentStyle;
    m_styles = source.m_styles;
    m_map = source.m_map;
    for (auto const& color : source.m_colors)
        if (std::unique_ptr<CM_BaseColorObj> copy = CopyOf(*color))
            AddColor(std::move(copy));
}

void CM_Palette::Dropped(std::size_t from, std::size_t to)
{
    if (from >= m_colors.size() || to > m_colors.size())
        throw std::out_of_range("the palette has no colour at this position");
    std::unique_ptr<CM_BaseColorObj> moved = std::move(m_colors[from]);
    m_colors.erase(m_colors.begin() + static_cast<std::ptrdiff_t>(from));
    // Erasing shifts later places down by one. In A B C D E, moving 1 to 4 gives target 3 and A C
    // D B E; moving 3 to 1 gives A D B C E. The object itself stays put, so the map needs no
    // update.
    std::size_t const target = from < to ? to - 1 : to;
    m_colors.insert(m_colors.begin() + static_cast<std::ptrdiff_t>(target), std::move(moved));
}

void CM_Palette::SetMap(CM_ColorMap* map)
{
    // For the same map nothing is removed, and AddColor below returns false for colours already in
    // it.
    if (m_map && m_map != map)
        for (auto const& color : m_colors)
            m_map->RemoveColor(color.get());
    m_map = map;
    if (m_map)
        for (auto const& color : m_colors)
            m_map->AddColor(color.get());
}

void CM_Palette::InsertDefaultColor()
{
    UT_String const format = UT_LoadString("IDS_CM_BASE_COLOR_NAME\0CM_Strings");
    // Names count from 1, the table from 0.
    for (std::size_t n = 1; n <= kDefaultColors.size(); ++n) {
        std::uint32_t const rgb = kDefaultColors[n - 1];
        auto color = std::make_unique<CM_Color>(UT_FormatMessage(format, static_cast<int>(n)), CM_Color::kSolid,
                                                CM_kNoColorId, false);
        // The casts keep the low byte: 0xF3D4B5 gives red 0xF3, green 0xD4 and blue 0xB5. The
        // marker is set before AddColor, so that versions copied for further styles have it too.
        color->AddColorMarker(
            CM_GradientData(0.0, CM_Rgba(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                         static_cast<unsigned char>(rgb), 255)));
        AddColor(std::move(color));
    }
}
