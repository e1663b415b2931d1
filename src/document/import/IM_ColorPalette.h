#pragma once

#include "foundation/ids/UT_Id.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/strings/UT_String.h"
#include "graphics/color/CM_GradientData.h"
#include "graphics/color/CM_Rgba.h"
#include "graphics/context/GR_Color.h"

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CM_Color;
class CM_Palette;
class CM_PaletteList;
class GR_Matrix2x3;
class UT_UndoRedoManager;

// A CMYK colour of an imported file, one byte a component.
class IM_CMYK
{
public:
    IM_CMYK(unsigned char c, unsigned char m, unsigned char y, unsigned char k) : m_c(c), m_m(m), m_y(y), m_k(k) {}
    virtual ~IM_CMYK() = default;
    IM_CMYK(const IM_CMYK&) = default;
    IM_CMYK& operator=(const IM_CMYK&) = default;
    bool operator==(const IM_CMYK& other) const
    {
        return m_c == other.m_c && m_m == other.m_m && m_y == other.m_y && m_k == other.m_k;
    }

    // Black takes away from every channel alike, as fast colour conversion does: (0, 1, 1, 0) is pure red.
    CM_Rgba CmykToRgba() const;

    unsigned char m_c, m_m, m_y, m_k;
};

// One colour met in the files and the palette colour made for it.
class IM_ColorContainer
{
public:
    virtual ~IM_ColorContainer() = default;

    std::optional<IM_CMYK> m_cmyk; // none when the colour came as RGBA only
    CM_Rgba m_rgba;
    UT_SharedPtr<GR_Color> m_color;
    UT_String m_name;
};

// One gradient definition read from a file: its kind (CM_Color's linear or radial) and its stops.
struct IM_GradientContainer
{
    int m_kind = 1;
    std::vector<CM_GradientData> m_stops;
};

// Collects the colours of an import in one palette of the document: one palette colour per distinct colour met,
// found again for the same colour, gradient colours from gradient definitions; announces the palette once it holds
// colours and files the undo that removes it. A palette it created and left empty goes with it.
class IM_ColorPalette
{
public:
    // Adopts the existing palette, or creates a new one (under a name no palette has) at once.
    IM_ColorPalette(const UT_String& name, CM_PaletteList* list, UT_UndoRedoManager* undo, CM_Palette* existing);
    virtual ~IM_ColorPalette();
    IM_ColorPalette(const IM_ColorPalette&) = delete;
    IM_ColorPalette& operator=(const IM_ColorPalette&) = delete;

    bool IsInMap(const IM_CMYK* cmyk) const;
    bool IsInMap(const CM_Rgba* rgba) const;
    bool IsInMap(const CM_Rgba* rgba, const UT_String& name) const;
    UT_SharedPtr<GR_Color> GetSmartPtrFromMap(const IM_CMYK* cmyk) const;
    UT_SharedPtr<GR_Color> GetSmartPtrFromMap(const CM_Rgba* rgba) const;
    UT_SharedPtr<GR_Color> GetSmartPtrFromMap(const CM_Rgba* rgba, const UT_String& name) const;

    // A solid colour: the RGBA given, else the CMYK's conversion; named by the counter when the name is empty.
    bool InsertIntoMapAndPalette(const UT_String& name, const IM_CMYK* cmyk, const CM_Rgba* rgba);
    // A solid colour named by the counter, without an entry of the map.
    CM_Color* InsertIntoPalette(const CM_Rgba* rgba);

    bool IsGradientInMap(const UT_String& name) const;
    const IM_GradientContainer* GetContainerFromMap(const UT_String& name) const;
    // Keeps at most the first kMaxStops stops; replaces a gradient of that name.
    void InsertIntoGradMap(const UT_String& name, IM_GradientContainer gradient);
    // A new gradient colour from the named gradient, placed by the matrix; false when no gradient has the name.
    bool InsertGradientIntoPalette(const GR_Matrix2x3& matrix, const UT_String& name, UT_SharedPtr<GR_Color>& out);

    // Tells the palette list's observers of the palette once it holds colours; true when this call did.
    bool UpdatePaletteList();
    // Files the command that removes the palette again (undoing the import removes it).
    void AddUndoCommand();
    // Removes a palette this builder created (never an adopted one).
    void DeletePalette();
    bool CopyPaletteToList();

    UT_String GetNextName();
    const UT_String& GetPaletteName() const { return m_name; }
    UT_Id GetLastColorId() const { return m_lastColorId; }
    int IsNewPalette() const { return m_newPalette; }
    CM_Palette* GetPalette() const { return m_palette; }

    static constexpr std::size_t kMaxStops = 8;

private:
    const IM_ColorContainer* Find(const IM_CMYK* cmyk) const;
    const IM_ColorContainer* Find(const CM_Rgba* rgba, const UT_String* name) const;
    void Notify(int kind) const;

    UT_Id m_lastColorId{0};
    UT_String m_name;
    std::list<std::unique_ptr<IM_ColorContainer>> m_colors;
    std::map<UT_String, std::unique_ptr<IM_GradientContainer>> m_gradients;
    int m_newPalette = 1;
    CM_Palette* m_palette = nullptr;
    int m_nameCounter = 1;
    CM_PaletteList* m_list;
    UT_UndoRedoManager* m_undo;
    int m_announced = 0;
};
