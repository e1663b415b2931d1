#pragma once

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/strings/UT_String.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/color/CM_PaletteType.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CM_BaseColorObj;
class CM_ColorMap;

// A named, ordered set of colours and textures with one or more named styles. Every colour holds one value per
// style, and its current value is the one of the palette's current style: switching the style switches every colour
// of the palette at once.
//
// The palette owns its colours and keeps them in the colour map it is attached to (the palette list's), so that
// drawings find them by id; a colour leaves the map when it leaves the palette.
//
// Stored as the name, the id, the current style (unsigned 32-bit), the styles (a count, then each) and the colours
// (a count, then each as a typed object).
class CM_Palette : public CPersistentObjBase
{
public:
    // No name, no style, no colour, no map, a new id: the state before Load.
    CM_Palette();
    // One style, current; no colour; a new id.
    CM_Palette(UT_String const& name, UT_String const& firstStyleName, CM_ColorMap* map);
    CM_Palette(CM_Palette const&) = delete;
    CM_Palette& operator=(CM_Palette const&) = delete;
    // Every colour leaves the map and is deleted.
    ~CM_Palette() override;

    // A damaged body (a current style past the styles, colours without any style, an object that is not a colour)
    // throws DB_Exception and leaves the palette as it was. Colours whose number of values does not match the styles
    // (colours put back into a palette of several styles by older versions kept one value) are given copies of their
    // current value, or lose the values past the last style.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    // The palette takes the colour, enters it into the map and fits its values to the palette's styles: missing
    // values are copies of its current one, and the current value becomes the palette's current style's. Returns the
    // colour. A position past the end appends.
    CM_BaseColorObj* AddColor(std::unique_ptr<CM_BaseColorObj> color);
    CM_BaseColorObj* InsertColor(std::unique_ptr<CM_BaseColorObj> color, std::size_t position);
    // Takes the colour out of the map and deletes it; returns the position after it (the same index). Throws
    // std::out_of_range for a position past the colours.
    std::size_t RemoveColor(std::size_t position);
    // The same for the colour with that id; throws std::invalid_argument when the palette lacks it.
    void RemoveColor(CM_ColorId_t const& id);
    // The index of the colour with that id, or GetColorCount() when the palette lacks it.
    std::size_t Find(CM_ColorId_t const& id) const;

    std::size_t GetColorCount() const { return m_colors.size(); }
    // Throws std::out_of_range past the colours.
    CM_BaseColorObj* GetColor(std::size_t index) const { return m_colors.at(index).get(); }

    UT_String const& GetName() const { return m_name; }
    void SetName(UT_String const& name) { m_name = name; }
    CM_ColorId_t GetPaletteID() const { return m_id; }

    std::size_t GetStyleCount() const { return m_styles.size(); }
    CM_PaletteType const& GetStyle(std::size_t index) const { return m_styles.at(index); }
    std::uint32_t GetCurrentType() const { return m_currentStyle; }
    // Renames the current style.
    void SetStyleName(UT_String const& name);
    // A new last style, a copy of the current one, which becomes current.
    void Clone(UT_String const& styleName);
    // Throws std::invalid_argument for a style the palette lacks.
    void SetCurrentType(std::uint32_t style);
    // Removes the style from the palette and its value from every colour; the styles are numbered again from 0. The
    // style that was current stays current (the one after it, or the last, when it was the one removed). The last
    // style cannot go: that, or a style the palette lacks, throws std::invalid_argument.
    void RemoveClone(std::uint32_t style);
    bool DoesStyleExist(UT_String const& name) const;

    // The palette becomes a copy of the source under its own name and id: the source's styles, current style and map,
    // and a copy of every colour with a new id and the same name and values. Colours it held before are removed.
    void Copy(CM_Palette const& source);

    // Moves the colour at index from before the colour that was at index to (to may be the count, for the end): a
    // colour moved down the list ends at to - 1. Throws std::out_of_range for indices past the colours.
    void Dropped(std::size_t from, std::size_t to);

    // Attaches the palette to a map (or none); every colour leaves the map it was in and enters the new one.
    void SetMap(CM_ColorMap* map);
    CM_ColorMap* GetMap() const { return m_map; }

    // Palettes keep no modified flag of their own.
    void ClearModifiedFlag(bool) {}

    // Appends the 120 colours of a new document's default palette.
    void InsertDefaultColor();

private:
    void FitToStyles(CM_BaseColorObj& color) const;

    UT_String m_name;
    CM_ColorId_t m_id;
    std::vector<std::unique_ptr<CM_BaseColorObj>> m_colors;
    std::vector<CM_PaletteType> m_styles;
    std::uint32_t m_currentStyle = 0;
    CM_ColorMap* m_map = nullptr;
};
