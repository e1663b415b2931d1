/*
 * Gives importer plug-ins palettes, colours, gradients and textures as opaque handles, and
 * resolves a handle that comes back through a map to the object's id. The find and add calls run
 * inside Guarded, so a refused argument and an exception both end as null plus a bad-data mark.
 * Additions to a palette that was there before get an undo entry at once, while palettes created
 * by the import wait for ResetUndoRedo. That call ends a file and has to come before the next one,
 * because caches, handles and the set of created palettes all belong to a single file.
 */
#include "document/import/IM_PaletteManagerImpl.h"

#include "document/import/IM_FrameworkImpl.h"
#include "document/import/IM_MessageHandlerImpl.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_PaletteListData.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/color/CUI_RemoveColorCommand.h"
#include "graphics/color/CUI_RemovePaletteCommand.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace IM_PaletteManagerImpl_Local {

CM_Rgba ToRgba(const SDK_RGBA& color)
{
    return CM_Rgba(color.r, color.g, color.b, color.a);
}

// What a plug-in's gradient may hold: 0 to 8 markers at finite positions.
bool IsValidGradient(const SDK_Gradient& gradient)
{
    if (gradient.m_count < 0 || gradient.m_count > SDK_Gradient::kMaxMarkers)
        return false;
    for (int i = 0; i < gradient.m_count; ++i)
        if (!std::isfinite(gradient.m_positions[i]))
            return false;
    return true;
}

// The array's length can't be checked from here: the caller must supply width times height pixels.
bool IsValidTexture(int width, int height, const SDK_RGBA* pixels)
{
    if (!pixels || width <= 0 || height <= 0)
        return false;
    if (width > IM_PaletteManagerImpl::kMaxTextureSide || height > IM_PaletteManagerImpl::kMaxTextureSide)
        return false;
    // Widened to 64 bits before multiplying, so the product can't wrap. At the largest side, 16384
    // x 16384 x 4 is 1,073,741,824 and fits; this test starts to refuse squares once
    // kMaxTextureSide is raised above 32767.
    return std::uint64_t(width) * std::uint64_t(height) * 4u <= std::numeric_limits<std::uint32_t>::max();
}

} // namespace IM_PaletteManagerImpl_Local

using namespace IM_PaletteManagerImpl_Local;

CM_PaletteList* IM_PaletteManagerImpl::PaletteList() const
{
    return m_framework ? m_framework->GetPaletteList() : nullptr;
}

void IM_PaletteManagerImpl::ReportBadData() const
{
    if (m_framework && m_framework->GetMessageHandlerImpl())
        m_framework->GetMessageHandlerImpl()->ReportBadData();
}

// Nothing thrown here may reach the plug-in: a failure refuses the call and marks the file.
template <class Result, class Operation> Result* IM_PaletteManagerImpl::Guarded(Operation operation)
{
    // An operation refuses by returning null. Guarded calls nest, for instance when FindOrAddColor
    // falls through to AddColor, and one failure may then be reported twice; that changes nothing,
    // as the report sets a flag and inserts into a set.
    try {
        if (Result* result = operation())
            return result;
    } catch (...) {
    }
    ReportBadData();
    return nullptr;
}

bool IM_PaletteManagerImpl::IsCreated(CM_Palette* palette) const
{
    // Separates palettes made by this import, which one remove-palette entry covers, from older
    // ones, where each addition needs its own entry. The palette must not be null.
    return m_createdPalettes.count(palette->GetPaletteID()) != 0;
}

SDK_Palette* IM_PaletteManagerImpl::HandOut(CM_Palette* palette)
{
    auto* handle = reinterpret_cast<SDK_Palette*>(palette);
    // Assignment overwrites an older entry on purpose: should a new palette land at the address of
    // one that was freed, the handle must lead to the new id.
    m_paletteHandles[handle] = palette->GetPaletteID();
    return handle;
}

const void* IM_PaletteManagerImpl::HandOut(CM_BaseColorObj* color, HandleKind kind)
{
    // The kind is kept beside the id so that LookUpColor can refuse, say, a gradient handle passed
    // where a texture is expected.
    m_colorHandles[color] = {kind, color->GetColorID()};
    return color;
}

CM_Palette* IM_PaletteManagerImpl::LookUpPalette(SDK_Palette* handle)
{
    // The handle serves as a map key and is not dereferenced; the palette is fetched afresh by id
    // on each call. Null is not reported here, since the callers run inside Guarded, which does
    // that.
    CM_PaletteList* const list = PaletteList();
    auto const found = m_paletteHandles.find(handle);
    if (!list || found == m_paletteHandles.end())
        return nullptr;
    return list->GetPalette(found->second);
}

CM_BaseColorObj* IM_PaletteManagerImpl::LookUpColor(const void* handle, HandleKind kind)
{
    CM_PaletteList* const list = PaletteList();
    auto const found = m_colorHandles.find(handle);
    CM_BaseColorObj* color = nullptr;
    if (list && found != m_colorHandles.end() && found->second.first == kind)
        color = list->FindColor(found->second.second);
    // Reported here, unlike in LookUpPalette, because this lookup doesn't run inside Guarded.
    if (!color)
        ReportBadData();
    return color;
}

SDK_Palette* IM_PaletteManagerImpl::FindOrAddPalette(const char* name)
{
    return Guarded<SDK_Palette>([&]() -> SDK_Palette* {
        CM_PaletteList* const list = PaletteList();
        if (!name || !list)
            return nullptr;
        UT_String const wanted = UT_String::FromUTF8(name);
        // The first palette in list order with exactly this name wins, whether the import created
        // it or not.
        for (std::size_t i = 0; i < list->GetPaletteCount(); ++i)
            if (list->GetPalette(i)->GetName() == wanted)
                return HandOut(list->GetPalette(i));
        return AddPalette(name);
    });
}

SDK_Palette* IM_PaletteManagerImpl::AddPalette(const char* name)
{
    return Guarded<SDK_Palette>([&]() -> SDK_Palette* {
        CM_PaletteList* const list = PaletteList();
        if (!name || !list)
            return nullptr;
        UT_String const unique = list->GetUniqueName(UT_String::FromUTF8(name));
        CM_Palette* const palette = list->CreateNewPalette(unique, UT_LoadString("IDS_IM_DEFAULT_PALETTE\0IM_Strings"));
        if (!palette)
            return nullptr;
        // Its undo entry waits for the end of the file: a palette left empty then goes without one.
        m_createdPalettes.insert(palette->GetPaletteID());
        return HandOut(palette);
    });
}

const SDK_ColorID* IM_PaletteManagerImpl::FindOrAddColor(SDK_Palette* handle, const SDK_RGBA& rgba)
{
    return Guarded<const SDK_ColorID>([&]() -> const SDK_ColorID* {
        CM_Palette* const palette = LookUpPalette(handle);
        if (!palette)
            return nullptr;
        // The palette's id is part of the key, so the same RGBA value in two palettes gives two
        // separate colours.
        auto const key = std::make_pair(palette->GetPaletteID(), rgba);
        if (auto const cached = m_colorCache.find(key); cached != m_colorCache.end())
            return cached->second;
        // A created palette needs no scan: AddColor caches each solid colour it puts there, so a
        // cache miss means the colour is new. An older palette may hold a match that the import
        // hasn't met yet.
        if (!IsCreated(palette)) {
            for (std::size_t i = 0; i < palette->GetColorCount(); ++i) {
                auto* const color = dynamic_cast<CM_Color*>(palette->GetColor(i));
                if (color && color->GetColorType() == CM_Color::kSolid && color->GetColor() == ToRgba(rgba)) {
                    auto const* found = static_cast<const SDK_ColorID*>(HandOut(color, HandleKind::kColor));
                    m_colorCache[key] = found;
                    return found;
                }
            }
        }
        return AddColor(handle, rgba);
    });
}

const SDK_ColorID* IM_PaletteManagerImpl::AddColor(SDK_Palette* handle, const SDK_RGBA& rgba)
{
    return Guarded<const SDK_ColorID>([&]() -> const SDK_ColorID* {
        CM_Palette* const palette = LookUpPalette(handle);
        if (!palette)
            return nullptr;
        // A solid colour is stored as a colour with a single marker at position 0, built like a
        // gradient.
        auto color = std::make_unique<CM_Color>(UT_String(u"Color"), CM_Color::kSolid, 0, false);
        color->AddColorMarker(CM_GradientData(0.0, ToRgba(rgba)));
        CM_BaseColorObj* const added = palette->AddColor(std::move(color));
        auto const* result = static_cast<const SDK_ColorID*>(HandOut(added, HandleKind::kColor));
        // No search comes first, so calling this twice with one value adds two colours; the cache
        // then leads to the newer one.
        m_colorCache[std::make_pair(palette->GetPaletteID(), rgba)] = result;
        if (!IsCreated(palette))
            AddUndoRedo(kRemoveColor, palette, added);
        return result;
    });
}

const SDK_GradientID* IM_PaletteManagerImpl::FindOrAddGradient(SDK_Palette* handle, const SDK_Gradient& gradient)
{
    return Guarded<const SDK_GradientID>([&]() -> const SDK_GradientID* {
        CM_Palette* const palette = LookUpPalette(handle);
        if (!palette || !IsValidGradient(gradient))
            return nullptr;
        // Unlike FindOrAddColor, this consults the cache alone: gradients that stood in the
        // palette before the import are not compared, and a miss adds a new one.
        auto const cached = m_gradientCache.find(std::make_pair(palette->GetPaletteID(), gradient));
        if (cached != m_gradientCache.end())
            return cached->second;
        return AddGradient(handle, gradient);
    });
}

const SDK_GradientID* IM_PaletteManagerImpl::AddGradient(SDK_Palette* handle, const SDK_Gradient& gradient)
{
    return Guarded<const SDK_GradientID>([&]() -> const SDK_GradientID* {
        CM_Palette* const palette = LookUpPalette(handle);
        if (!palette || !IsValidGradient(gradient))
            return nullptr;
        // Type 0 is radial; any other value counts as linear.
        auto const type = gradient.m_type == 0 ? CM_Color::kRadialGradient : CM_Color::kLinearGradient;
        auto color = std::make_unique<CM_Color>(UT_String(u"Gradient"), type, 0, false);
        for (int i = 0; i < gradient.m_count; ++i)
            color->AddColorMarker(CM_GradientData(double(gradient.m_positions[i]), ToRgba(gradient.m_colors[i])));
        CM_BaseColorObj* const added = palette->AddColor(std::move(color));
        auto const* result = static_cast<const SDK_GradientID*>(HandOut(added, HandleKind::kGradient));
        m_gradientCache[std::make_pair(palette->GetPaletteID(), gradient)] = result;
        if (!IsCreated(palette))
            AddUndoRedo(kRemoveColor, palette, added);
        return result;
    });
}

const SDK_TextureID* IM_PaletteManagerImpl::AddTexture(SDK_Palette* handle, int width, int height,
                                                       const SDK_RGBA* pixels, bool tile)
{
    return Guarded<const SDK_TextureID>([&]() -> const SDK_TextureID* {
        CM_Palette* const palette = LookUpPalette(handle);
        if (!palette || !IsValidTexture(width, height, pixels))
            return nullptr;
        auto bitmap = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(unsigned(width), unsigned(height));
        // Rows follow each other without padding, starting with y = 0: at width 3, the pixel at x
        // = 1, y = 2 is pixels[7].
        const SDK_RGBA* next = pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, ++next) {
                BM_PixelRgba32* const pixel = bitmap->GetPixelAt(unsigned(x), unsigned(y));
                pixel->m_red = next->r;
                pixel->m_green = next->g;
                pixel->m_blue = next->b;
                pixel->m_alpha = next->a;
            }
        CM_BaseColorObj* const added =
            palette->AddColor(std::make_unique<CM_Texture>(UT_String(u"Texture"), bitmap.release(), tile));
        // A texture in a palette that existed before needs its own way back, as a colour does.
        if (!IsCreated(palette))
            AddUndoRedo(kRemoveColor, palette, added);
        // Textures have no cache, so each successful call adds another one, even for identical
        // pixels.
        return static_cast<const SDK_TextureID*>(HandOut(added, HandleKind::kTexture));
    });
}

void IM_PaletteManagerImpl::AddUndoRedo(UndoRedoType kind, CM_Palette* palette, CM_BaseColorObj* color)
{
    CM_PaletteList* const list = PaletteList();
    UT_UndoRedoManager* const undo = m_framework ? m_framework->GetUndoRedoManager() : nullptr;
    // Without a list or an undo manager the addition stays in place, but no undo entry is filed
    // for it.
    if (!list || !undo)
        return;
    // The commands receive ids rather than pointers, so they don't rely on an object keeping its
    // address until the undo runs. The colour is read only in the other branch, which is why
    // kRemovePalette may pass null.
    if (kind == kRemovePalette)
        undo->AddUndo(
            std::make_unique<CUI_RemovePaletteCommand>(list, palette->GetPaletteID(), false, list->GetCurrentSceneId()),
            UT_LoadString("IDS_IM_REMOVE_PALETTE\0IM_Strings"));
    else
        undo->AddUndo(std::make_unique<CUI_RemoveColorCommand>(list, palette->GetPaletteID(), color->GetColorID(),
                                                               list->GetCurrentSceneId()),
                      UT_LoadString("IDS_IM_REMOVE_COLOR\0IM_Strings"));
}

void IM_PaletteManagerImpl::ResetUndoRedo()
{
    if (CM_PaletteList* const list = PaletteList()) {
        // The set holds ids, and each palette is looked up again because it may have been removed
        // since the import created it.
        for (UT_Id const& id : m_createdPalettes) {
            CM_Palette* const palette = list->GetPalette(id);
            if (!palette)
                continue;
            // An empty palette leaves without an announcement or an undo entry, so nothing of it
            // remains for the user to undo.
            if (palette->GetColorCount() == 0) {
                list->RemovePalette(id);
                continue;
            }
            AddUndoRedo(kRemovePalette, palette, nullptr);
            list->Notify(CM_PaletteListData(CM_PaletteListData::kPaletteAdded, id));
        }
    }
    // Cleared even when there is no palette list. A leftover handle would still resolve during the
    // next file, and a leftover created id would keep additions to that palette from getting undo
    // entries.
    m_createdPalettes.clear();
    m_colorCache.clear();
    m_gradientCache.clear();
    m_paletteHandles.clear();
    m_colorHandles.clear();
}
