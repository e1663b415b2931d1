#pragma once

#include "document/scene/AS_DrawingKey.h"
#include "foundation/strings/UT_String.h"

class CM_PaletteList;

// One pinned drawing: the key that finds it again (a drawing can go away with undo, so no pointer to it is kept),
// the name shown for it, whether it is shown, and whether it lies under (layer 0) or over (layer 1) the edited
// drawing, with the palettes it is drawn with.
class DS_StaticLightTableElement
{
public:
    static constexpr unsigned kUnderlay = 0;
    static constexpr unsigned kOverlay = 1;

    DS_StaticLightTableElement(const AS_DrawingKey& key, const UT_String& name, bool visible, unsigned layer,
                               const CM_PaletteList* palettes);

    const AS_DrawingKey& GetKey() const { return m_key; }
    const UT_String& GetName() const { return m_name; }
    void SetName(const UT_String& name) { m_name = name; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    unsigned GetLayer() const { return m_layer; }
    void SetLayer(unsigned layer) { m_layer = layer; }
    const CM_PaletteList* GetPalettes() const { return m_palettes; }

private:
    AS_DrawingKey m_key;
    UT_String m_name;
    bool m_visible;
    unsigned m_layer;
    const CM_PaletteList* m_palettes;
};
