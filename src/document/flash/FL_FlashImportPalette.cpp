/*
 * Turns the line and fill styles of shapes into palette colours and gives out references to them,
 * with a layout matrix where the colour has one. ImportShape comes first for a shape: its
 * ColorAdder fills the palettes, the map of unnamed colours and the counter, which the importer
 * keeps from shape to shape. ConvertColor then looks the colours up there or in the project's
 * list, with NoColor as the last resort. FinalizeImport belongs after the last shape, because it
 * removes palettes that are still empty.
 */
#include "document/flash/FL_FlashImportPalette.h"

#include "document/flash/FL_FlashImportBitmap.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaGradientSteps.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaSubGeometry.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_PaletteListData.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/context/GR_Color.h"
#include "graphics/vector/VS_Matrix.h"

#include <algorithm>
#include <memory>
#include <numeric>

namespace FL_FlashImportPaletteDetail {

// Half the side of the SWF gradient square (16384 twips) in pixels, and its whole side.
constexpr double kGradientHalf = 819.2;
constexpr double kGradientSide = 1638.4;
constexpr double kTwipsPerPixel = 20.0;

UT_String NormalStyleName()
{
    return UT_LoadString("IDS_FL_NORMAL_STYLE", "FL_Strings");
}

UT_String NextNumber(int& counter)
{
    return UT_String(std::to_string(counter++).c_str());
}

// The plane part of a canvas matrix: its x and y axes and its translation.
GR_Matrix2x3 PlanePart(VS_Matrix const& matrix)
{
    // Points are row vectors, so the translation sits in row 3; row 2, the z axis, is left out.
    return GR_Matrix2x3(GR_Vector2d(matrix.At(0, 0), matrix.At(0, 1)), GR_Vector2d(matrix.At(1, 0), matrix.At(1, 1)),
                        GR_Point2d(matrix.At(3, 0), matrix.At(3, 1)));
}

GR_Matrix2x3 FillMatrix(flaMatrix const& fill)
{
    return GR_Matrix2x3(GR_Vector2d(fill.a, fill.b), GR_Vector2d(fill.c, fill.d), GR_Point2d(fill.tx, fill.ty));
}

} // namespace FL_FlashImportPaletteDetail

flaPalette::ColourInfo const* FL_ImportColourInformation(flaMovie const& movie, flaColor const& colour)
{
    flaPalette const* const palette = movie.GetExistingPaletteInformation();
    if (!palette || !colour.HasOwnKey())
        return nullptr;
    flaPalette::ColourInfo const* const info = palette->GetColourInformation(colour.GetKey());
    // 0 names no colour and −1 is the built-in "NoColor": neither may come back as a colour of the movie.
    if (!info || info->colourId == 0 || info->colourId == CM_kNoColorId)
        return nullptr;
    return info;
}

flaPalette::ColourInfo const* FL_ImportColourInformation(flaMovie const& movie, flaColor const& colour,
                                                         CM_PaletteList const& project)
{
    if (flaPalette::ColourInfo const* const info = FL_ImportColourInformation(movie, colour))
        return info;
    flaPalette const* const palette = movie.GetExistingPaletteInformation();
    if (!palette || (colour.GetType() != flaColor::kSolid && colour.GetType() != flaColor::kLine))
        return nullptr;
    flaRGBA const& bytes = colour.GetColor();
    for (std::size_t index = 0; index < palette->GetColourCount(); ++index) {
        flaPalette::Colour const* const named = palette->GetColour(index);
        if (!named || named->colourId == 0 || named->colourId == CM_kNoColorId)
            continue;
        // The cast turns a missing colour or a texture into null. A solid whose bytes no longer
        // equal the movie's is passed over as well, so the id alone is not enough.
        auto const* known = dynamic_cast<CM_Color const*>(project.FindColor(CM_ColorId_t::FromValue(named->colourId)));
        if (known && known->GetColorType() == CM_Color::kSolid &&
            known->GetColor() == CM_Rgba(bytes.r, bytes.g, bytes.b, bytes.a))
            return named;
    }
    return nullptr;
}

bool FL_ImportColourSpace(CM_BaseColorObj const& colour, int frameWidth, GR_Matrix2x3& space)
{
    using namespace FL_FlashImportPaletteDetail;
    double const w = frameWidth;
    if (auto const* texture = dynamic_cast<CM_Texture const*>(&colour)) {
        BM_Bitmap const* const bitmap = texture->GetBitmap();
        if (!bitmap)
            return false;
        // Sizes are in frame widths. A bitmap 200 pixels wide in a 400 pixel frame gives 200 / 400
        // / 20 = 0.025; a fill matrix scaling by 20, usual for SWF bitmaps, makes that 0.5. A
        // width of 0 has to be kept out by the caller, as ConvertColor does.
        double const bw = bitmap->GetWidth() / w / kTwipsPerPixel;
        double const bh = bitmap->GetHeight() / w / kTwipsPerPixel;
        space = GR_Matrix2x3(GR_Vector2d(bw, 0), GR_Vector2d(0, -bh), GR_Point2d(0, bh));
        return true;
    }
    auto const* gradient = dynamic_cast<CM_Color const*>(&colour);
    if (!gradient)
        return false;
    switch (gradient->GetColorType()) {
    case CM_Color::kLinearGradient:
        // For a frame 1024 pixels wide, 1638.4 / 1024 = 1.6 and 819.2 / 1024 = 0.8, so x from 0 to
        // 1 covers -0.8 to 0.8.
        space = GR_Matrix2x3(GR_Vector2d(kGradientSide / w, 0), GR_Vector2d(0, -kGradientSide / w),
                             GR_Point2d(-kGradientHalf / w, -kGradientHalf / w));
        return true;
    case CM_Color::kRadialGradient:
        space = GR_Matrix2x3(GR_Vector2d(kGradientHalf / w, 0), GR_Vector2d(0, -kGradientHalf / w));
        return true;
    case CM_Color::kSolid:
        break;
    }
    return false;
}

void FL_RepairSingularMatrix(GR_Matrix2x3& m)
{
    if (m.Determinant() != 0.0)
        return;
    // The axis (2, 1) gets (-1, 2) as its partner, which makes the determinant 2 * 2 + 1 * 1 = 5.
    // Both components must be non-zero: (2, 0) does not qualify, and if neither row does, the
    // identity's axes replace both.
    if (m.m00 != 0.0 && m.m01 != 0.0) {
        m.m10 = -m.m01;
        m.m11 = m.m00;
    } else if (m.m10 != 0.0 && m.m11 != 0.0) {
        m.m00 = m.m11;
        m.m01 = -m.m10;
    } else {
        m.m00 = 1.0;
        m.m01 = 0.0;
        m.m10 = 0.0;
        m.m11 = 1.0;
    }
}

FL_FlashImportPalette::FL_FlashImportPalette(flaMovie const& movie, CM_PaletteList& paletteList, UT_String const& name)
    : m_paletteList(paletteList), m_movie(movie), m_name(name)
{
}

void FL_FlashImportPalette::ImportShape(flaGeometry const& shape)
{
    // The null key stands for the default palette. It must be in the map before AddOne runs, since
    // GetPalette would otherwise read a palette name through a null info.
    if (!m_paletteStates.contains(nullptr)) {
        UT_String const name = m_paletteList.GetUniqueName(m_name);
        CM_Palette* const palette =
            m_paletteList.CreateNewPalette(name, FL_FlashImportPaletteDetail::NormalStyleName());
        m_paletteStates[nullptr] = PaletteStatus{palette, false};
    }
    ColorAdder adder(m_colourCounter, m_paletteStates, m_colours, m_movie, m_paletteList, m_addedColours);
    for (std::size_t index = 0; index < shape.GetPartCount(); ++index) {
        flaSubGeometry const& part = *shape.GetPart(index);
        for (std::size_t line = 0; line < part.GetLineStyles().size(); ++line)
            adder.AddOne(part.GetLineStyles()[line]);
        for (std::size_t fill = 0; fill < part.GetFillStyles().size(); ++fill)
            adder.AddOne(part.GetFillStyles()[fill]);
    }
}

CM_BaseColorObj const* FL_FlashImportPalette::FindPaletteColour(flaColor const& colour) const
{
    // The map ignores the matrix, so one gradient laid out in two ways has one entry. Asking it
    // first keeps an unnamed colour tied to the object made for it, even if a named colour with
    // equal bytes arrives later.
    auto const found = m_colours.find(colour);
    if (found != m_colours.end())
        return found->second;
    flaPalette::ColourInfo const* const info = FL_ImportColourInformation(m_movie, colour, m_paletteList);
    if (info)
        if (CM_BaseColorObj const* known = m_paletteList.FindColor(CM_ColorId_t::FromValue(info->colourId)))
            return known;
    return m_paletteList.FindColor(CM_ColorId_t(CM_kNoColorId));
}

UT_SharedPtr<GR_Color> FL_FlashImportPalette::ConvertColor(flaColor const* colour, VS_Matrix const& matrix)
{
    if (!colour)
        return {};
    // The key is the colour's address and leaves the matrix out: a second call with another matrix
    // still gets the first layout, until ClearTemporaryMap empties the cache.
    auto const cached = m_references.find(colour);
    if (cached != m_references.end())
        return cached->second;
    CM_BaseColorObj const* const paletteColour = FindPaletteColour(*colour);
    CM_ColorId_t const id = paletteColour ? paletteColour->GetColorID() : CM_ColorId_t(CM_kNoColorId);
    int width = 0;
    int height = 0;
    m_movie.GetFrameSize(width, height);
    GR_Matrix2x3 space;
    UT_SharedPtr<GR_Color> reference;
    if (paletteColour && width > 0 && FL_ImportColourSpace(*paletteColour, width, space)) {
        using namespace FL_FlashImportPaletteDetail;
        // The leftmost matrix acts first: from the colour's own space to movie units, then the
        // fill's placement, then that of the shape.
        GR_Matrix2x3 layout = space * FillMatrix(colour->GetMatrix()) * PlanePart(matrix);
        FL_RepairSingularMatrix(layout);
        reference = new GR_Color(id, layout);
    } else {
        // Solid colours have no space to lay out, and a frame width of 0 cannot be divided by.
        reference = new GR_Color(id);
    }
    m_references[colour] = reference;
    return reference;
}

void FL_FlashImportPalette::FinalizeImport(std::vector<CM_ColorId_t>& palettes, std::vector<CM_ColorId_t>& colours)
{
    for (auto const& [key, state] : m_paletteStates) {
        if (!state.palette)
            continue;
        CM_ColorId_t const id = state.palette->GetPaletteID();
        // The default palette is made before it is known whether a colour will go into it, so it
        // is still empty when the movie names all its colours.
        if (state.palette->GetColorCount() == 0) {
            m_paletteList.RemovePalette(id);
        } else if (!state.existedBefore) {
            m_paletteList.Notify(CM_PaletteListData(CM_PaletteListData::kPaletteAdded, id));
            palettes.push_back(id);
        }
    }
    m_paletteStates.clear();
    colours.insert(colours.end(), m_addedColours.begin(), m_addedColours.end());
}

void ColorAdder::AddOne(flaColor const* colour)
{
    if (!colour)
        return;
    // An info found by matching bytes belongs to a colour the project holds, so it ends at the
    // next check. Beyond that, a non-null info comes from the colour's own key and the project
    // lacks its id.
    flaPalette::ColourInfo const* const info = FL_ImportColourInformation(m_movie, *colour, m_paletteList);
    if (info) {
        if (m_paletteList.FindColor(CM_ColorId_t::FromValue(info->colourId)))
            return; // the project has it already
    } else if (m_colours.contains(*colour)) {
        return;
    }
    CM_BaseColorObj* const made = MakeColour(*colour, info);
    if (!made)
        return;
    FL_FlashImportPalette::PaletteStatus const status = GetPalette(info);
    // Ownership passes to the palette; m_colours and the lines below use the bare pointer, which
    // is good only while the palette keeps the colour.
    status.palette->AddColor(std::unique_ptr<CM_BaseColorObj>(made));
    if (!info)
        m_colours.emplace(*colour, made);
    // Undo removes a new palette by its id, so only colours added to palettes that were there
    // before are listed singly.
    if (status.existedBefore)
        m_added.push_back(made->GetColorID());
}

CM_BaseColorObj* ColorAdder::MakeColour(flaColor const& colour, flaPalette::ColourInfo const* info)
{
    switch (colour.GetType()) {
    case flaColor::kSolid:
    case flaColor::kLine: {
        flaRGBA const& rgba = colour.GetColor();
        CM_Color* const solid = NewCM_Colour(info, CM_Color::kSolid);
        solid->AddColorMarker(CM_GradientData(0.0, CM_Rgba(rgba.r, rgba.g, rgba.b, rgba.a)));
        return solid;
    }
    case flaColor::kLinearGradient:
        return GetOneGradient(&colour, info, CM_Color::kLinearGradient);
    case flaColor::kRadialGradient:
        return GetOneGradient(&colour, info, CM_Color::kRadialGradient);
    case flaColor::kBitmap:
        return MakeTexture(colour, info);
    }
    return nullptr;
}

CM_BaseColorObj* ColorAdder::MakeTexture(flaColor const& colour, flaPalette::ColourInfo const* info)
{
    auto const bitmapId = static_cast<unsigned int>(colour.GetBitmapId());
    // Without info, a failed bitmap has already used up a number: with the counter at 3 it asks
    // for "3" and the red substitute is named "4". With info, the substitute takes the bitmap's
    // name and id.
    CM_Texture* const texture =
        info
            ? FL_FlashImportBitmap::ImportBitmap(m_movie, bitmapId, info->colourName, info->colourId)
            : FL_FlashImportBitmap::ImportBitmap(m_movie, bitmapId, FL_FlashImportPaletteDetail::NextNumber(m_counter));
    if (texture)
        return texture;
    // A bitmap that cannot be shown paints its region red, so that the loss is seen.
    CM_Color* const red = NewCM_Colour(info, CM_Color::kSolid);
    red->AddColorMarker(CM_GradientData(0.0, CM_Rgba(255, 0, 0, 255)));
    return red;
}

FL_FlashImportPalette::PaletteStatus ColorAdder::GetPalette(flaPalette::ColourInfo const* info)
{
    void const* const key = info ? info->palette : nullptr;
    // The stored state keeps the answer of the first lookup. A second search by name would find
    // the palette just made here and report it as existing before.
    auto const found = m_states.find(key);
    if (found != m_states.end())
        return found->second;
    UT_String const name = info->GetPaletteName();
    FL_FlashImportPalette::PaletteStatus status;
    status.palette = m_paletteList.GetPaletteByName(name);
    status.existedBefore = status.palette != nullptr;
    if (!status.palette)
        status.palette = m_paletteList.CreateNewPalette(name, FL_FlashImportPaletteDetail::NormalStyleName());
    m_states[key] = status;
    return status;
}

CM_Color* ColorAdder::NewCM_Colour(flaPalette::ColourInfo const* info, CM_Color::enColorType type)
{
    if (info)
        return new CM_Color(info->colourName, type, info->colourId, true);
    return new CM_Color(FL_FlashImportPaletteDetail::NextNumber(m_counter), type, -1, false);
}

CM_Color* ColorAdder::GetOneGradient(flaColor const* colour, flaPalette::ColourInfo const* info,
                                     CM_Color::enColorType type)
{
    CM_Color* const gradient = NewCM_Colour(info, type);
    flaGradientSteps const& steps = colour->GetSteps();
    std::vector<double> const places = FL_GradientStopPlaces(steps);
    for (int step = 0; step < steps.GetCount(); ++step) {
        flaRGBA const& rgba = steps.GetColor(step);
        gradient->AddColorMarker(
            CM_GradientData(places[static_cast<std::size_t>(step)], CM_Rgba(rgba.r, rgba.g, rgba.b, rgba.a)));
    }
    return gradient;
}

std::vector<double> FL_GradientStopPlaces(flaGradientSteps const& steps)
{
    // Far below what a frame's pixels tell apart, far above what single precision loses near 1.
    constexpr double kHair = 1e-4;
    auto const count = static_cast<std::size_t>(std::max(steps.GetCount(), 0));
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stops of equal ratio must keep their order, because it decides which colour lies on which
    // side of the hard edge.
    std::stable_sort(order.begin(), order.end(), [&steps](std::size_t a, std::size_t b) {
        return steps.GetRatio(static_cast<int>(a)) < steps.GetRatio(static_cast<int>(b));
    });
    std::vector<double> sorted(count);
    for (std::size_t n = 0; n < count; ++n) {
        sorted[n] = steps.GetRatio(static_cast<int>(order[n])) / 255.0;
        // Ratios 0, 128, 128, 255 give about 0, 0.50196, 0.50206, 1. The neighbour compared with
        // may itself have moved, so a third stop at 128 lands at 0.50216.
        if (n > 0 && sorted[n] <= sorted[n - 1])
            sorted[n] = sorted[n - 1] + kHair;
    }
    // Stops pushed past the end move back before it, in turn.
    for (std::size_t n = count; n-- > 0;) {
        // Two stops at 255 leave the first pass as 1 and 1.0001. Going backwards, the last is cut
        // to 1 and the one before it to 0.9999.
        double const limit = n + 1 < count ? sorted[n + 1] - kHair : 1.0;
        sorted[n] = std::min(sorted[n], limit);
    }
    std::vector<double> places(count);
    // Undoes the sort: ratios 255, 0 are sorted as 0, 1 with order 1, 0, and come back as 1, 0.
    for (std::size_t n = 0; n < count; ++n)
        places[order[n]] = sorted[n];
    return places;
}
