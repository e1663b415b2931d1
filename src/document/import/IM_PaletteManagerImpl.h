#pragma once

#include "document/import/sdk/SDK_PaletteManager.h"
#include "foundation/ids/UT_Id.h"

#include <map>
#include <set>
#include <utility>

class CM_BaseColorObj;
class CM_Palette;
class CM_PaletteList;
class IM_FrameworkImpl;

// Palettes and colours for importer plug-ins, in the palette list of the project being imported into. Within one
// file it finds again what it found or added; it files the undo entries that take the import's additions away.
//
// Plug-ins get handles, and every handle they pass back is looked up among those this file's import handed out:
// one never handed out (or whose palette or colour has gone) is never followed; the call is refused and the file's
// report gains "other".
class IM_PaletteManagerImpl : public SDK_PaletteManager
{
public:
    enum UndoRedoType
    {
        kRemovePalette = 0,
        kRemoveColor = 1
    };
    enum class HandleKind
    {
        kColor,
        kGradient,
        kTexture
    };

    explicit IM_PaletteManagerImpl(IM_FrameworkImpl* framework = nullptr) : m_framework(framework) {}
    void SetFramework(IM_FrameworkImpl* framework) { m_framework = framework; }

    SDK_Palette* FindOrAddPalette(const char* name) override;
    SDK_Palette* AddPalette(const char* name) override;
    const SDK_ColorID* FindOrAddColor(SDK_Palette* palette, const SDK_RGBA& color) override;
    const SDK_ColorID* AddColor(SDK_Palette* palette, const SDK_RGBA& color) override;
    const SDK_GradientID* FindOrAddGradient(SDK_Palette* palette, const SDK_Gradient& gradient) override;
    const SDK_GradientID* AddGradient(SDK_Palette* palette, const SDK_Gradient& gradient) override;
    const SDK_TextureID* AddTexture(SDK_Palette* palette, int width, int height, const SDK_RGBA* pixels,
                                    bool tile) override;

    void AddUndoRedo(UndoRedoType kind, CM_Palette* palette, CM_BaseColorObj* color);
    // Closes one file's bookkeeping: palettes created and left empty go, the others are announced and get the
    // undo entry that removes them; caches and handles are forgotten.
    void ResetUndoRedo();

    // The colour a handle of this file's import stands for, or null (reported as bad data) when it is none of them
    // or its colour has gone.
    CM_BaseColorObj* LookUpColor(const void* handle, HandleKind kind);

    // Largest texture a plug-in may hand over, in pixels per side.
    static constexpr int kMaxTextureSide = 16384;

private:
    CM_PaletteList* PaletteList() const;
    CM_Palette* LookUpPalette(SDK_Palette* handle);
    SDK_Palette* HandOut(CM_Palette* palette);
    const void* HandOut(CM_BaseColorObj* color, HandleKind kind);
    bool IsCreated(CM_Palette* palette) const;
    void ReportBadData() const;
    template <class Result, class Operation> Result* Guarded(Operation operation);

    IM_FrameworkImpl* m_framework;
    std::set<UT_Id> m_createdPalettes;
    std::map<std::pair<UT_Id, SDK_RGBA>, const SDK_ColorID*> m_colorCache;
    std::map<std::pair<UT_Id, SDK_Gradient>, const SDK_GradientID*> m_gradientCache;
    std::map<const void*, UT_Id> m_paletteHandles;
    std::map<const void*, std::pair<HandleKind, UT_Id>> m_colorHandles;
};
