/*
 * Keeps pinned drawings in a map sorted by key and paints them in two passes, one below and one
 * above the edited drawing. An element stores a key, not a drawing, so FindDrawing walks the
 * current project from scene to level to drawing each time, and a drawing that has gone is skipped
 * when painting until RemoveMissing drops its element. Layer and visibility decide which pass, if
 * any, paints an element. Methods that change the pinned set or those two settings finish by
 * invalidating the canvas, when one is set.
 */
#include "app/views/DS_StaticLightTableControl.h"

#include "app/views/DS_StaticLightTableElement.h"

#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_ColorTransformAutoSetter.h"
#include "graphics/context/GR_GraphicOpsWashColorTransform.h"
#include "graphics/drawing/GR_DrawingObj.h"
#include "render/editor/CCanvas.h"

#include <exception>
#include <map>
#include <tuple>

namespace DS_StaticLightTableControlParts {

// The drawing context's palettes for a scope: whatever happens while a pinned drawing draws, the edited drawing's
// palettes come back.
class PalettesForScope
{
public:
    // AttachPalettes hands back the palettes it replaces, so one call both installs the new ones
    // and saves what the destructor restores.
    PalettesForScope(CGraphicOps& ops, const GR_PaletteResolver* palettes)
        : m_ops(ops), m_previous(ops.AttachPalettes(palettes))
    {
    }
    ~PalettesForScope() { m_ops.AttachPalettes(m_previous); }
    // A copy would restore the saved palettes a second time, at the end of its own scope.
    PalettesForScope(const PalettesForScope&) = delete;
    PalettesForScope& operator=(const PalettesForScope&) = delete;

private:
    CGraphicOps& m_ops;
    const GR_PaletteResolver* m_previous;
};

} // namespace DS_StaticLightTableControlParts

// The key and name are copied, but the palettes are held by pointer and not owned, so an element
// does not keep them alive.
DS_StaticLightTableElement::DS_StaticLightTableElement(const AS_DrawingKey& key, const UT_String& name, bool visible,
                                                       unsigned layer, const CM_PaletteList* palettes)
    : m_key(key), m_name(name), m_visible(visible), m_layer(layer), m_palettes(palettes)
{
}

// Keys in order of scene id, common level id, drawing id, each compared as a signed number.
struct DS_StaticLightTableControl::Elements
{
    struct KeyOrder
    {
        bool operator()(const AS_DrawingKey& a, const AS_DrawingKey& b) const
        {
            // Earlier fields decide first: scene 1, level 2, drawing 9 comes before scene 1, level
            // 3, drawing 1. Two keys equal in all three fields count as the same pin.
            return std::make_tuple(a.GetDopeSheetId().GetId(), a.GetCommonLevelId().GetId(), a.GetDrawingId()) <
                   std::make_tuple(b.GetDopeSheetId().GetId(), b.GetCommonLevelId().GetId(), b.GetDrawingId());
        }
    };
    std::map<AS_DrawingKey, std::unique_ptr<DS_StaticLightTableElement>, KeyOrder> map;
};

DS_StaticLightTableControl::DS_StaticLightTableControl() : m_elements(std::make_unique<Elements>()) {}

std::size_t DS_StaticLightTableControl::GetCount() const
{
    return m_elements->map.size();
}

std::vector<AS_DrawingKey> DS_StaticLightTableControl::GetKeys() const
{
    // The keys are copied out, so a caller can remove elements while walking the result.
    std::vector<AS_DrawingKey> keys;
    keys.reserve(m_elements->map.size());
    for (const auto& [key, element] : m_elements->map)
        keys.push_back(key);
    return keys;
}

// Defined here, where Elements is complete, because the unique_ptr must be able to delete it.
DS_StaticLightTableControl::~DS_StaticLightTableControl()
{
    m_canvas = nullptr;
}

void DS_StaticLightTableControl::DrawUnderlay(CGraphicOps& ops)
{
    InternalDraw(ops, DS_StaticLightTableElement::kUnderlay);
}

void DS_StaticLightTableControl::DrawOverlay(CGraphicOps& ops)
{
    InternalDraw(ops, DS_StaticLightTableElement::kOverlay);
}

void DS_StaticLightTableControl::InternalDraw(CGraphicOps& ops, unsigned layer)
{
    namespace parts = DS_StaticLightTableControlParts;
    if (m_elements->map.empty())
        return;
    // Declared before the setter that is given its address, so it is destroyed after the setter.
    GR_GraphicOpsWashColorTransform wash(kWashAmount);
    GR_ColorTransformAutoSetter shade(ops);
    if (PR_Preferences::GetInstance()->m_enableSLTShade)
        shade.Set(&wash);
    for (const auto& [key, element] : m_elements->map) {
        // An element matches one layer only, so a visible one is painted in a single pass and
        // never in both.
        if (!element->IsVisible() || element->GetLayer() != layer)
            continue;
        // A drawing that went (its level undone, its scene deleted) is not drawn.
        const AS_DopeSheetDrawingObj* drawing = FindDrawing(key);
        GR_DrawingObj* content = nullptr;
        try {
            content = drawing ? drawing->GetDrawingObj() : nullptr;
        } catch (const std::exception&) {
            // The model reports a drawing it cannot load; the table goes on with the others.
            content = nullptr;
        }
        if (!content)
            continue;
        // Attached per element and undone at the end of each turn, so one element's palettes never
        // carry over to the next.
        const parts::PalettesForScope palettes(ops, element->GetPalettes());
        content->Draw(ops);
    }
}

AS_DopeSheetDrawingObj* DS_StaticLightTableControl::FindDrawing(const AS_DrawingKey& key)
{
    const CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    const CDopeSheetObj* scene = project ? project->GetDopeSheet(key.GetDopeSheetId()) : nullptr;
    // The cast yields null for a level that is not a drawing level, and also for a null level, so
    // both cases end as "no drawing".
    const auto* level =
        scene ? dynamic_cast<const AS_DrawingLevelObj*>(scene->GetLevelPtr(key.GetCommonLevelId())) : nullptr;
    return level ? level->GetDrawing(key.GetDrawingId()) : nullptr;
}

DS_StaticLightTableElement* DS_StaticLightTableControl::Add_Element(const AS_DrawingKey& key, const UT_String& name,
                                                                    const CM_PaletteList* palettes, bool visible)
{
    // Refusing a duplicate here leaves the existing element, with its name, layer and visibility,
    // untouched.
    if (!FindDrawing(key) || m_elements->map.count(key) != 0)
        return nullptr;
    auto element = std::make_unique<DS_StaticLightTableElement>(key, name, visible,
                                                                DS_StaticLightTableElement::kUnderlay, palettes);
    // Taken before the move, which empties the unique_ptr. The pointer stays good until the
    // element is removed, since other insertions and removals do not move it.
    DS_StaticLightTableElement* added = element.get();
    m_elements->map.emplace(key, std::move(element));
    Refresh_Canvas();
    return added;
}

DS_StaticLightTableElement* DS_StaticLightTableControl::Add_Element(const AS_DrawingKey& key)
{
    const AS_DopeSheetDrawingObj* drawing = FindDrawing(key);
    if (!drawing)
        return nullptr;
    // Neither the project nor the scene is checked again: FindDrawing could not have returned a
    // drawing without both.
    const CDopeSheetObj* scene = CAnimationSetObj::s_pAS->GetDopeSheet(key.GetDopeSheetId());
    return Add_Element(key, drawing->GetName(), scene->GetPalList(), true);
}

bool DS_StaticLightTableControl::Remove_Element(const AS_DrawingKey& key)
{
    if (m_elements->map.erase(key) == 0)
        return false;
    Refresh_Canvas();
    return true;
}

void DS_StaticLightTableControl::RemoveAll()
{
    m_elements->map.clear();
    Refresh_Canvas();
}

std::vector<AS_DrawingKey> DS_StaticLightTableControl::RemoveMissing()
{
    // With A, B and C pinned and only B's drawing gone, the walk keeps A, records and erases B,
    // continues at C, and returns just B.
    std::vector<AS_DrawingKey> removed;
    for (auto element = m_elements->map.begin(); element != m_elements->map.end();) {
        if (FindDrawing(element->first)) {
            ++element;
            continue;
        }
        // The key must be copied before the erase, which destroys the map entry holding it.
        removed.push_back(element->first);
        element = m_elements->map.erase(element);
    }
    if (!removed.empty())
        Refresh_Canvas();
    return removed;
}

void DS_StaticLightTableControl::OverUnderLayAll(bool over)
{
    // Affects only what is pinned now; Add_Element still starts later pins in the underlay.
    for (const auto& [key, element] : m_elements->map)
        element->SetLayer(over ? DS_StaticLightTableElement::kOverlay : DS_StaticLightTableElement::kUnderlay);
    Refresh_Canvas();
}

void DS_StaticLightTableControl::ShowHideAll(bool show)
{
    for (const auto& [key, element] : m_elements->map)
        element->SetVisible(show);
    Refresh_Canvas();
}

void DS_StaticLightTableControl::ShowHideCurrent(const AS_DrawingKey& key)
{
    // A key that is not pinned changes nothing and causes no redraw.
    if (DS_StaticLightTableElement* element = Find(key)) {
        element->SetVisible(!element->IsVisible());
        Refresh_Canvas();
    }
}

void DS_StaticLightTableControl::HideAllOthers(const AS_DrawingKey& key)
{
    // The named element is shown even if it was hidden before. A key that is not pinned hides
    // every element.
    for (const auto& [other, element] : m_elements->map)
        element->SetVisible(other == key);
    Refresh_Canvas();
}

DS_StaticLightTableElement* DS_StaticLightTableControl::Find(const AS_DrawingKey& key) const
{
    const auto found = m_elements->map.find(key);
    return found == m_elements->map.end() ? nullptr : found->second.get();
}

void DS_StaticLightTableControl::Refresh_Canvas()
{
    // Without a canvas, the table can still be changed; just no redraw is requested.
    if (m_canvas)
        m_canvas->Invalidate();
}
