/*
 * Supplies an in-memory GR_PaletteResolver for tests: the Add methods fill a map keyed by colour
 * id, and FindColor answers from it.
 */
#pragma once

#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/color/GR_PaletteResolver.h"

#include <map>
#include <memory>

// A handful of palette colours by id, with the built-in colour of id -1 unless asked otherwise.
class TestPalettes : public GR_PaletteResolver
{
public:
    explicit TestPalettes(bool withBuiltIn = true)
    {
        if (withBuiltIn)
            AddSolid(-1, CM_Rgba(255, 0, 0, 255));
    }

    // The map owns the colour. The returned pointer lets a test adjust it and stays valid until
    // the same id is added again or the palette is destroyed.
    CM_Color* AddColor(long long id, CM_Color::enColorType type, CM_Rgba rgba)
    {
        auto color = std::make_unique<CM_Color>(UT_String("colour"), type, id, true);
        color->AddColorMarker(CM_GradientData(0.0, rgba));
        CM_Color* raw = color.get();
        m_colors[id] = std::move(color);
        return raw;
    }
    CM_Color* AddSolid(long long id, CM_Rgba rgba) { return AddColor(id, CM_Color::kSolid, rgba); }
    void AddTexture(long long id, std::unique_ptr<CM_Texture> texture)
    {
        // Gives the texture the id it is filed under, before the move empties the pointer.
        texture->SetColorID(CM_ColorId_t::FromValue(id));
        m_colors[id] = std::move(texture);
    }

    // An unknown id yields null.
    const CM_BaseColorObj* FindColor(const CM_ColorId_t& id) const override
    {
        const auto found = m_colors.find(id.Value());
        return found == m_colors.end() ? nullptr : found->second.get();
    }

private:
    std::map<long long, std::unique_ptr<CM_BaseColorObj>> m_colors;
};
