/*
 * Keeps a list of the colours already made in one palette, so that an importer can look a colour
 * up and reuse its shared GR_Color. A lookup has to come before an insert, because inserting does
 * not search for duplicates. Gradients take two steps: a definition is stored by name, and a
 * palette colour is made from it later for a given matrix. The palette and its list are plain
 * pointers, and inserting without a palette or announcing without a list is refused.
 */
#include "document/import/IM_ColorPalette.h"

#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CUI_RemovePaletteCommand.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <algorithm>

CM_Rgba IM_CMYK::CmykToRgba() const
{
    // The subtraction is done in int, where it can go below zero, and is clamped before the cast,
    // which would otherwise wrap. With k = 200 and c = 100 it gives -45, stored as 0; with k = 50
    // and c = 100 it gives 105.
    auto const channel = [this](int component) {
        return static_cast<unsigned char>(std::max(0, 255 - m_k - component));
    };
    return CM_Rgba(channel(m_c), channel(m_m), channel(m_y), 255);
}

IM_ColorPalette::IM_ColorPalette(const UT_String& name, CM_PaletteList* list, UT_UndoRedoManager* undo,
                                 CM_Palette* existing)
    : m_name(name), m_list(list), m_undo(undo)
{
    if (existing) {
        m_palette = existing;
        // Marks the palette as adopted. DeletePalette then returns early, so the destructor leaves
        // the palette in place even when it is empty.
        m_newPalette = 0;
        CopyPaletteToList();
    } else if (m_list) {
        // With neither an existing palette nor a list, m_palette stays null and the inserting
        // methods refuse.
        m_palette =
            m_list->CreateNewPalette(m_list->GetUniqueName(name), UT_LoadString("IDS_IM_DEFAULT_PALETTE\0IM_Strings"));
    }
}

IM_ColorPalette::~IM_ColorPalette()
{
    if (!m_palette || m_palette->GetColorCount() != 0 || !m_list)
        return;
    // The flag is taken afresh from the list, whatever was announced before, so DeletePalette
    // sends its notifications only for a palette the list still has.
    m_announced = m_list->GetPalette(m_palette->GetPaletteID()) != nullptr;
    try {
        DeletePalette();
    } catch (...) {
        // A palette already gone from the list leaves nothing to remove.
    }
}

const IM_ColorContainer* IM_ColorPalette::Find(const IM_CMYK* cmyk) const
{
    if (!cmyk)
        return nullptr;
    // Entries copied from an adopted palette have no CMYK value and are passed over here; they can
    // be found by RGBA.
    for (const auto& entry : m_colors)
        if (entry->m_cmyk && *entry->m_cmyk == *cmyk)
            return entry.get();
    return nullptr;
}

const IM_ColorContainer* IM_ColorPalette::Find(const CM_Rgba* rgba, const UT_String* name) const
{
    if (!rgba)
        return nullptr;
    // A null name matches any entry. If two entries share an RGBA under different names, the
    // search without a name gives the one inserted first.
    for (const auto& entry : m_colors)
        if (entry->m_rgba == *rgba && (!name || entry->m_name == *name))
            return entry.get();
    return nullptr;
}

bool IM_ColorPalette::IsInMap(const IM_CMYK* cmyk) const
{
    return Find(cmyk) != nullptr;
}

bool IM_ColorPalette::IsInMap(const CM_Rgba* rgba) const
{
    return Find(rgba, nullptr) != nullptr;
}

bool IM_ColorPalette::IsInMap(const CM_Rgba* rgba, const UT_String& name) const
{
    return Find(rgba, &name) != nullptr;
}

UT_SharedPtr<GR_Color> IM_ColorPalette::GetSmartPtrFromMap(const IM_CMYK* cmyk) const
{
    const IM_ColorContainer* const entry = Find(cmyk);
    return entry ? entry->m_color : UT_SharedPtr<GR_Color>();
}

UT_SharedPtr<GR_Color> IM_ColorPalette::GetSmartPtrFromMap(const CM_Rgba* rgba) const
{
    const IM_ColorContainer* const entry = Find(rgba, nullptr);
    return entry ? entry->m_color : UT_SharedPtr<GR_Color>();
}

UT_SharedPtr<GR_Color> IM_ColorPalette::GetSmartPtrFromMap(const CM_Rgba* rgba, const UT_String& name) const
{
    const IM_ColorContainer* const entry = Find(rgba, &name);
    return entry ? entry->m_color : UT_SharedPtr<GR_Color>();
}

bool IM_ColorPalette::InsertIntoMapAndPalette(const UT_String& name, const IM_CMYK* cmyk, const CM_Rgba* rgba)
{
    if ((!cmyk && !rgba) || !m_palette)
        return false;
    auto entry = std::make_unique<IM_ColorContainer>();
    if (cmyk)
        entry->m_cmyk = *cmyk;
    // A given RGBA wins over the conversion. The CMYK value is kept beside it, so the entry can
    // later be found by either key.
    entry->m_rgba = rgba ? *rgba : cmyk->CmykToRgba();
    entry->m_name = name.empty() ? GetNextName() : name;
    auto color = std::make_unique<CM_Color>(entry->m_name, CM_Color::kSolid, -1, false);
    color->AddColorMarker(CM_GradientData(0.0, entry->m_rgba));
    // The unique_ptr is empty after the move, so the id is read from the object that AddColor
    // returns.
    m_lastColorId = m_palette->AddColor(std::move(color))->GetColorID();
    entry->m_color = UT_SharedPtr<GR_Color>(new GR_Color(m_lastColorId));
    m_colors.push_back(std::move(entry));
    return true;
}

CM_Color* IM_ColorPalette::InsertIntoPalette(const CM_Rgba* rgba)
{
    if (!rgba || !m_palette)
        return nullptr;
    auto color = std::make_unique<CM_Color>(GetNextName(), CM_Color::kSolid, -1, false);
    color->AddColorMarker(CM_GradientData(0.0, *rgba));
    return static_cast<CM_Color*>(m_palette->AddColor(std::move(color)));
}

bool IM_ColorPalette::IsGradientInMap(const UT_String& name) const
{
    return m_gradients.count(name) != 0;
}

const IM_GradientContainer* IM_ColorPalette::GetContainerFromMap(const UT_String& name) const
{
    auto const found = m_gradients.find(name);
    return found == m_gradients.end() ? nullptr : found->second.get();
}

void IM_ColorPalette::InsertIntoGradMap(const UT_String& name, IM_GradientContainer gradient)
{
    // A definition with ten stops loses its last two; one with eight or fewer is kept whole.
    if (gradient.m_stops.size() > kMaxStops)
        gradient.m_stops.resize(kMaxStops);
    m_gradients[name] = std::make_unique<IM_GradientContainer>(std::move(gradient));
}

bool IM_ColorPalette::InsertGradientIntoPalette(const GR_Matrix2x3& matrix, const UT_String& name,
                                                UT_SharedPtr<GR_Color>& out)
{
    const IM_GradientContainer* const gradient = GetContainerFromMap(name);
    if (!gradient || !m_palette)
        return false;
    // Any kind other than radial, an unknown value included, becomes linear.
    auto const kind =
        gradient->m_kind == CM_Color::kRadialGradient ? CM_Color::kRadialGradient : CM_Color::kLinearGradient;
    // The palette colour is named by the counter, not after the gradient. Two calls with the same
    // gradient name add two palette colours.
    auto color = std::make_unique<CM_Color>(GetNextName(), kind, -1, false);
    for (const CM_GradientData& stop : gradient->m_stops)
        color->AddColorMarker(stop);
    m_lastColorId = m_palette->AddColor(std::move(color))->GetColorID();
    out = UT_SharedPtr<GR_Color>(new GR_Color(m_lastColorId, matrix));
    return bool(out);
}

// Uses both pointers unchecked: callers test them first and must call this before m_palette is
// cleared.
void IM_ColorPalette::Notify(int kind) const
{
    m_list->Notify(CM_PaletteListData(CM_PaletteListData::PaletteListNotif_t(kind), m_palette->GetPaletteID()));
}

bool IM_ColorPalette::UpdatePaletteList()
{
    // An empty palette is not announced, so a later call can still do it once a colour is in.
    // m_announced stops a second notification.
    if (!m_palette || !m_list || m_palette->GetColorCount() == 0 || m_announced)
        return false;
    Notify(CM_PaletteListData::kPaletteAdded);
    m_announced = 1;
    return true;
}

void IM_ColorPalette::AddUndoCommand()
{
    if (!m_palette || !m_list || !m_undo)
        return;
    m_undo->AddUndo(std::make_unique<CUI_RemovePaletteCommand>(m_list, m_palette->GetPaletteID(), false,
                                                               m_list->GetCurrentSceneId()),
                    UT_LoadString("IDS_IM_REMOVE_PALETTE\0IM_Strings"));
}

void IM_ColorPalette::DeletePalette()
{
    if (!m_newPalette || !m_palette || !m_list)
        return;
    // The id is saved because m_palette is cleared before the removal, while the closing
    // notification still needs it.
    UT_Id const id = m_palette->GetPaletteID();
    if (m_announced)
        Notify(CM_PaletteListData::kPaletteRemoving);
    m_palette = nullptr;
    m_list->RemovePalette(id);
    if (m_announced) {
        m_list->Notify(CM_PaletteListData(CM_PaletteListData::kPaletteRemoved, id));
        m_announced = 0;
    }
}

bool IM_ColorPalette::CopyPaletteToList()
{
    if (!m_palette)
        return false;
    for (std::size_t i = 0; i < m_palette->GetColorCount(); ++i) {
        CM_BaseColorObj* const object = m_palette->GetColor(i);
        // The cast to CM_Color below relies on this check of the kind.
        if (object->GetKindOfColor() != CM_BaseColorObj::kColor)
            continue;
        auto entry = std::make_unique<IM_ColorContainer>();
        entry->m_name = object->GetName();
        entry->m_rgba = static_cast<CM_Color*>(object)->GetColor();
        entry->m_color = UT_SharedPtr<GR_Color>(new GR_Color(object->GetColorID()));
        m_colors.push_back(std::move(entry));
    }
    return true;
}

UT_String IM_ColorPalette::GetNextName()
{
    // Numbering starts at 1, and unnamed solid colours and gradients draw from the same counter.
    return UT_FormatMessage("%i", m_nameCounter++);
}
