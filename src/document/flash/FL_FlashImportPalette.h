#pragma once

#include "document/swfmodel/flaColor.h"
#include "document/swfmodel/flaPalette.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/strings/UT_String.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/context/GR_Color.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <map>
#include <vector>

class CM_BaseColorObj;
class CM_Palette;
class CM_PaletteList;
class VS_Matrix;
class flaGeometry;
class flaGradientSteps;
class flaMovie;

// Turns the colours of an imported movie's shapes into palette colours, and each use of one into a colour reference
// with the layout of that use. Colours that the movie's private palette tag names go back to their palette under
// their name and id; every other colour goes into one new palette named after the import and is numbered in the
// order met. Equal colours become one palette colour for the whole import.
class FL_FlashImportPalette
{
public:
    struct PaletteStatus
    {
        CM_Palette* palette = nullptr;
        bool existedBefore = false;
    };

    using ColourMap = std::map<flaColor, CM_BaseColorObj*, flaColor::LessIgnoreMatrix>;
    using PaletteStates = std::map<void const*, PaletteStatus>;

    FL_FlashImportPalette(flaMovie const& movie, CM_PaletteList& paletteList, UT_String const& name);
    FL_FlashImportPalette(FL_FlashImportPalette const&) = delete;
    FL_FlashImportPalette& operator=(FL_FlashImportPalette const&) = delete;

    // Makes sure the default palette exists, then adds every colour of the (expanded) shape: each part's lines
    // before its fills.
    void ImportShape(flaGeometry const& shape);
    // The reference for one use of the colour in the shape being converted; null for a null colour. One SWF colour
    // object gives one reference per shape.
    UT_SharedPtr<GR_Color> ConvertColor(flaColor const* colour, VS_Matrix const& matrix);
    // Forgets the references of the shape just converted.
    void ClearTemporaryMap() { m_references.clear(); }
    // Removes the palettes left empty, announces the new ones and hands over what the import's undo removes: the ids
    // of the new palettes and of the colours added to palettes that existed before.
    void FinalizeImport(std::vector<CM_ColorId_t>& palettes, std::vector<CM_ColorId_t>& colours);

    CM_PaletteList& GetPaletteList() const { return m_paletteList; }
    PaletteStates const& GetPaletteStates() const { return m_paletteStates; }

private:
    CM_BaseColorObj const* FindPaletteColour(flaColor const& colour) const;

    ColourMap m_colours;
    std::map<flaColor const*, UT_SharedPtr<GR_Color>> m_references;
    CM_PaletteList& m_paletteList;
    PaletteStates m_paletteStates;
    std::vector<CM_ColorId_t> m_addedColours;
    flaMovie const& m_movie;
    UT_String m_name;
    int m_colourCounter = 0;
};

// Adds the colours of one shape to their palettes, for FL_FlashImportPalette::ImportShape.
class ColorAdder
{
public:
    ColorAdder(int& counter, FL_FlashImportPalette::PaletteStates& states, FL_FlashImportPalette::ColourMap& colours,
               flaMovie const& movie, CM_PaletteList& paletteList, std::vector<CM_ColorId_t>& added)
        : m_counter(counter), m_states(states), m_colours(colours), m_movie(movie), m_paletteList(paletteList),
          m_added(added)
    {
    }

    // Adds the colour unless the project or this import already holds it.
    void AddOne(flaColor const* colour);
    // The palette of the information's palette record (found by name, else made), or the default palette.
    FL_FlashImportPalette::PaletteStatus GetPalette(flaPalette::ColourInfo const* info);
    // Named and identified from the information, or numbered with a new id.
    CM_Color* NewCM_Colour(flaPalette::ColourInfo const* info, CM_Color::enColorType type);
    CM_Color* GetOneGradient(flaColor const* colour, flaPalette::ColourInfo const* info, CM_Color::enColorType type);

private:
    CM_BaseColorObj* MakeColour(flaColor const& colour, flaPalette::ColourInfo const* info);
    CM_BaseColorObj* MakeTexture(flaColor const& colour, flaPalette::ColourInfo const* info);

    int& m_counter;
    FL_FlashImportPalette::PaletteStates& m_states;
    FL_FlashImportPalette::ColourMap& m_colours;
    flaMovie const& m_movie;
    CM_PaletteList& m_paletteList;
    std::vector<CM_ColorId_t>& m_added;
};

// The palette information the movie holds for the colour's key; null when there is none, and for the ids 0 and −1
// ("NoColor"), which no imported colour may take.
flaPalette::ColourInfo const* FL_ImportColourInformation(flaMovie const& movie, flaColor const& colour);
// The same; and for a solid colour the information names no key of, a colour the information names that the project
// holds with the same bytes. Movies written before texts named their colours hold information for their shapes
// only: a text's colour goes back to the project's colour rather than becoming a new one at every import.
flaPalette::ColourInfo const* FL_ImportColourInformation(flaMovie const& movie, flaColor const& colour,
                                                         CM_PaletteList const& project);
// The map from a palette colour's own space to movie units: a gradient's SWF square, a texture's bitmap at one
// pixel per twip; none (false) for a solid colour. frameWidth: the movie's width in pixels.
bool FL_ImportColourSpace(CM_BaseColorObj const& colour, int frameWidth, GR_Matrix2x3& space);
// A matrix that flattens everything onto a line (determinant exactly 0) gets a second axis at a right angle to the
// first, or the identity's axes; its translation stays.
void FL_RepairSingularMatrix(GR_Matrix2x3& matrix);

// The places of a gradient's stops along the gradient (0 to 1), in the order of their ratios (stops of one ratio in
// the order they come), strictly increasing: a stop at the ratio of the one before lies a hair after it, so that
// the two make a hard edge a renderer can draw without dividing by a span of nothing. Answered in stop order.
std::vector<double> FL_GradientStopPlaces(flaGradientSteps const& steps);
