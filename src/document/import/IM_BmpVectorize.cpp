/*
 * Traces black-and-white line art out of pictures and places each result as a drawing in
 * successive cells. Files come through VectorizeBmp, which calls Start and End itself; scanned
 * pages come through Start, AddImage and End. For each picture IM_ProcessBwImage leaves a bitmap
 * in m_bits and a scale in m_scale, Vectorize turns these into m_strokes, and PlaceDrawing puts
 * the strokes into the cell at m_target. The steps share these members, so they must run in that
 * order. Start and End also frame the undo step, the import palette and the list of refused
 * pictures.
 */
#include "document/import/IM_BmpVectorize.h"

#include "document/import/IM_ColorPalette.h"
#include "document/import/IM_DrawingFactoryImpl.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/units/UT_Rect.h"
#include "graphics/bitmap/BM_PixelArgb16.h"
#include "graphics/bitmap/BM_PixelArgb32.h"
#include "graphics/bitmap/BM_PixelBgra16.h"
#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelGbar32.h"
#include "graphics/bitmap/BM_PixelHsva32.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/bitmap/BM_Util.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Rgba.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/fill/GR_Bitmap2Vector.h"
#include "graphics/imagefile/BM_System.h"
#include "graphics/vector/GR_BezierPath2dFitter.h"
#include "graphics/vector/GR_BezierPath2dOperator.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace IM_BmpVectorize_Local {

// The width of the frame in model units, and the height of a 4:3 frame's lower half.
constexpr double kIM_VectorizeFrameWidth = 5000.0;
constexpr double kIM_VectorizeHalfWidth = 2500.0;
// Half the height of a 4:3 frame 5000 wide: 5000 * 3 / 4 / 2 = 1875.
constexpr double kIM_VectorizeHalfHeight = 1875.0;

UT_String IM_VectorizeText(const char* key)
{
    return UT_LoadString(UT_String(key), "IM_Strings");
}

// The pixel format is part of the map's type, so a cast is tried for each listed pixel until one
// fits.
template <class... P> bool IM_IsMapOfAny(const BM_Bitmap& image)
{
    return (... || (dynamic_cast<const BM_PixelMap<P>*>(&image) != nullptr));
}

// A format with alpha that is missing from this list skips the flattening in IM_ConvertToGrey, and
// its transparent black would be traced as ink.
bool IM_MayBeTranslucent(const BM_Bitmap& image)
{
    return IM_IsMapOfAny<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelHsva32, BM_PixelBgra16,
                         BM_PixelArgb16>(image);
}

// Adding 127 before the division rounds to the nearest level: black at alpha 128 gives (0 + 255 *
// 127 + 127) / 255 = 127. Alpha 0 gives 255, plain paper.
uint8_t IM_OverWhite(uint8_t channel, uint8_t alpha)
{
    return uint8_t((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Lays the picture over white paper.
void IM_FlattenOverWhite(BM_PixelMap<BM_PixelBgra32>& picture)
{
    for (unsigned y = 0; y < picture.GetHeight(); ++y) {
        BM_PixelBgra32* pixel = picture.GetPixelAt(0, y);
        for (unsigned x = 0; x < picture.GetWidth(); ++x, ++pixel) {
            if (pixel->m_alpha == 255)
                continue;
            pixel->m_red = IM_OverWhite(pixel->m_red, pixel->m_alpha);
            pixel->m_green = IM_OverWhite(pixel->m_green, pixel->m_alpha);
            pixel->m_blue = IM_OverWhite(pixel->m_blue, pixel->m_alpha);
            pixel->m_alpha = 255;
        }
    }
}

// How dark a pixel looks: its luminance with the weights of Rec. 601, rounded. (The grey model's own conversion keeps
// the brightest channel, which makes a pure red or blue line as light as the paper.)
uint8_t IM_Luminance(const BM_PixelBgra32& pixel)
{
    // The weights add up to 1000, so white stays 255 and the result fits a byte. Pure red gives
    // (299 * 255 + 500) / 1000 = 76, dark enough to count as ink at a middle threshold.
    return uint8_t((299u * pixel.m_red + 587u * pixel.m_green + 114u * pixel.m_blue + 500u) / 1000u);
}

// A picture made grey by how dark each pixel looks. The conversion looks at colour only, so a transparent background
// (most often stored as transparent black) would all become ink: transparent parts are paper, and such pictures are
// laid over white first.
bool IM_ConvertToGrey(BM_PixelMap<BM_PixelGray8>& converted, const BM_Bitmap& image)
{
    BM_PixelMap<BM_PixelBgra32> colour;
    // The loops below run over the size of the converted map, and the caller expects it to match
    // the picture, so a map of another size counts as a failure.
    if (!BM_Util::Convert(colour, image) || colour.GetWidth() != image.GetWidth() ||
        colour.GetHeight() != image.GetHeight())
        return false;
    if (IM_MayBeTranslucent(image))
        IM_FlattenOverWhite(colour);
    converted.Reconstruct(colour.GetWidth(), colour.GetHeight());
    // Without this check, a map that did not get its size would be written past its end.
    if (converted.GetWidth() != colour.GetWidth() || converted.GetHeight() != colour.GetHeight())
        return false;
    for (unsigned y = 0; y < colour.GetHeight(); ++y) {
        const BM_PixelBgra32* from = colour.GetPixelAt(0, y);
        BM_PixelGray8* to = converted.GetPixelAt(0, y);
        for (unsigned x = 0; x < colour.GetWidth(); ++x)
            to[x].m_level = IM_Luminance(from[x]);
    }
    return true;
}

// The picture as 8-bit grey: the picture itself when it is grey already, else a converted copy; null when it
// cannot be converted.
const BM_PixelMap<BM_PixelGray8>* IM_GreyOf(const BM_Bitmap& image, BM_PixelMap<BM_PixelGray8>& converted)
{
    if (const auto* grey = dynamic_cast<const BM_PixelMap<BM_PixelGray8>*>(&image))
        return grey;
    if (!IM_ConvertToGrey(converted, image))
        return nullptr;
    if (converted.GetWidth() != image.GetWidth() || converted.GetHeight() != image.GetHeight())
        return nullptr;
    return &converted;
}

} // namespace IM_BmpVectorize_Local

using namespace IM_BmpVectorize_Local;

IM_BmpVectorize::IM_BmpVectorize(const AS_CellIterator& target, CAnimationSetObj* animationSet,
                                 const std::vector<PL_FileSpec>& files, unsigned char threshold,
                                 unsigned int filterFlags, bool centreLine)
    : IM_BmpVectorize(target, animationSet, threshold, filterFlags, centreLine)
{
    // Only the address is kept. It stays null for a scan run, and VectorizeBmp then finds no
    // files.
    m_files = &files;
}

IM_BmpVectorize::IM_BmpVectorize(const AS_CellIterator& target, CAnimationSetObj* animationSet, unsigned char threshold,
                                 unsigned int filterFlags, bool centreLine)
    : m_threshold(threshold), m_files(nullptr), m_undoLabel(IM_VectorizeText("IDS_IM_BMP_VECTOR_IMPORT")),
      m_paletteList(animationSet->GetCurrentPaletteList()), m_target(target), m_animationSet(animationSet),
      m_filterFlags(filterFlags), m_centreLine(centreLine)
{
    // Built in the body because m_palette is declared before m_paletteList and m_animationSet; in
    // the initialiser list it would read them before they are set.
    m_palette = std::make_unique<IM_ColorPalette>(IM_VectorizeText("IDS_IM_BMP_IMPORT"), m_paletteList,
                                                  m_animationSet->GetUndoRedoManager(), nullptr);
}

// Defined here, where IM_ColorPalette is a complete type; the header only declares it, and the
// unique_ptr must be able to delete it.
IM_BmpVectorize::~IM_BmpVectorize() = default;

// Multiplies before dividing and truncates: 50 gives 12750 / 100 = 127, and 100 gives 255. Values
// outside 0 to 100 are clamped first, so the result fits a byte.
unsigned char IM_BmpVectorize::ThresholdOfPercentage(int percentage)
{
    // In whole numbers: 2.55 in binary is a little less, and would make 100 % the threshold 254.
    return static_cast<unsigned char>(std::clamp(percentage, 0, 100) * 255 / 100);
}

int IM_BmpVectorize::VectorizeBmp(UT_Progress& progress)
{
    const std::size_t count = m_files ? m_files->size() : 0;
    // Two steps a file, whatever their number.
    progress.SetRange(0, unsigned(std::min<std::size_t>(count * 2, std::numeric_limits<unsigned>::max())), 1);
    progress.SetMsg(IM_VectorizeText("IDS_IM_IMPORT"));
    progress.PeekAndPump();
    // Leaving here needs no End, since no undo step or palette entry has been made yet.
    if (progress.Cancelled())
        return 1;
    Start();
    for (std::size_t i = 0; i < count; ++i) {
        const PL_FileSpec& file = (*m_files)[i];
        const std::unique_ptr<BM_Bitmap> image = BM_System::Load(file, 0);
        const bool processed = image && IM_ProcessBwImage(m_filterList, *image);
        progress.PeekAndPump();
        // Breaks rather than returns, so that End still runs and settles the undo step. Drawings
        // placed before the cancel remain.
        if (progress.Cancelled())
            break;
        // The first of the file's two steps. The second follows either the refusal or the placing,
        // so skipped files move the bar just as far.
        progress.NextStep();
        if (!processed) {
            // The size is asked about only when loading failed; a picture that loaded but could
            // not be processed is reported as unsupported.
            Refuse(file.GetName(true), !image && BM_System::IsTooLarge(file));
            progress.NextStep();
            continue;
        }
        Vectorize();
        progress.PeekAndPump();
        if (progress.Cancelled())
            break;
        PlaceDrawing();
        progress.NextStep();
    }
    End();
    return 1;
}

void IM_BmpVectorize::Start()
{
    m_inserted = 0;
    m_pages = 0;
    m_refused.clear();
    CreateFilterList(m_filterFlags, m_filterList);
    CreateBWpalette();
    UT_UndoRedoManager& history = *m_animationSet->GetUndoRedoManager();
    // An undo step that is already open belongs to the caller, so this run may neither close nor
    // cancel it.
    m_ownsUndoMark = !history.IsUndoMarkOpen();
    m_paletteAnnounced = false;
    // In a caller's step the palette is announced with the first drawing: a run that places nothing must leave
    // no command behind in a step it does not own.
    if (m_ownsUndoMark) {
        history.OpenUndoMark();
        AnnouncePalette();
    }
}

void IM_BmpVectorize::AnnouncePalette()
{
    // Start may announce the palette and PlaceDrawing asks for it with each drawing; the flag lets
    // only the first call of a run through.
    if (m_paletteAnnounced)
        return;
    m_paletteAnnounced = true;
    if (m_palette->UpdatePaletteList())
        m_palette->AddUndoCommand();
}

void IM_BmpVectorize::AddImage(BM_UncompressedBitmap* image)
{
    // Takes ownership of the page, so it is freed on either path. A null page is refused like an
    // unreadable one.
    const std::unique_ptr<BM_UncompressedBitmap> owned(image);
    // Counted before processing, so pages are numbered from 1 and refused ones keep their place:
    // if the second of three fails, the warning names page 2.
    ++m_pages;
    if (owned && IM_ProcessBwImage(m_filterList, *owned)) {
        Vectorize();
        PlaceDrawing();
    } else {
        Refuse(UT_FormatMessage(IM_VectorizeText("IDS_IM_SCANNED_PAGE"), m_pages));
    }
}

void IM_BmpVectorize::End()
{
    UT_UndoRedoManager& history = *m_animationSet->GetUndoRedoManager();
    if (m_inserted != 0) {
        if (m_ownsUndoMark)
            history.CloseUndoMark(m_undoLabel);
    } else {
        // Nothing was placed, so the colours from Start have no user. The palette goes first, then
        // the step, if this run opened it.
        m_palette->DeletePalette();
        if (m_ownsUndoMark)
            history.CancelUndoMark();
    }
    m_ownsUndoMark = false;
    if (m_refused.empty())
        return;
    UT_String text;
    for (const UT_String& refusal : m_refused)
        text += refusal + u"\n";
    // Removes the line feed after the last refusal; the text cannot be empty here, as each entry
    // added one.
    text.pop_back();
    m_refused.clear();
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), text);
}

void IM_BmpVectorize::Refuse(const UT_String& name, bool tooLarge)
{
    m_refused.push_back(
        UT_FormatMessage(IM_VectorizeText(tooLarge ? "IDS_IM_PICTURE_TOO_LARGE" : "IDS_IM_UNSUPPORTED_FILE"), name));
}

// Fills m_bits and m_scale for Vectorize. After a false return both still hold what the previous
// picture left, so callers trace only after true.
bool IM_BmpVectorize::IM_ProcessBwImage(const FilterList& filters, const BM_Bitmap& image)
{
    // A picture without pixels has no scale (5000 would be divided by its width of 0).
    if (image.GetWidth() == 0 || image.GetHeight() == 0)
        return false;
    BM_PixelMap<BM_PixelGray8> converted;
    const BM_PixelMap<BM_PixelGray8>* grey = IM_GreyOf(image, converted);
    if (!grey)
        return false;
    // Both buffers start as full copies because a pass does not write the last two rows and
    // columns; those pixels then hold grey levels of the picture instead of undefined ones.
    BM_PixelMap<BM_PixelGray8> a(*grey);
    BM_PixelMap<BM_PixelGray8> b(*grey);
    BM_PixelMap<BM_PixelGray8>* source = &b;
    BM_PixelMap<BM_PixelGray8>* destination = &a;
    for (IM_FilterContainer::eFilter kind : filters) {
        Convolution(m_filters.GetFilter(kind), *source, *destination);
        // After the swap, source is the newest result and the older buffer takes the next pass.
        // With no filters, source is simply the untouched grey picture.
        std::swap(source, destination);
    }
    if (!ApplyThreshold(*source))
        return false;
    // Model units per pixel: a picture 1000 pixels wide gets 5000 / 1000 = 5. The height takes the
    // same scale, which keeps the proportions.
    m_scale = kIM_VectorizeFrameWidth / double(source->GetWidth());
    return true;
}

void IM_BmpVectorize::Convolution(const IM_FilterContainer* kernel, const BM_PixelMap<BM_PixelGray8>& source,
                                  BM_PixelMap<BM_PixelGray8>& destination)
{
    if (!kernel || kernel->GetWidth() != 3 || kernel->GetHeight() != 3)
        return;
    const unsigned width = source.GetWidth();
    const unsigned height = source.GetHeight();
    if (width < 3 || height < 3 || destination.GetWidth() != width || destination.GetHeight() != height)
        return;
    // The weights are fetched once, so the pixel loops make no calls to the kernel.
    float k[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            k[r][c] = kernel->Weight(r, c);
    // Written as i + 2 < height because the values are unsigned, and a subtraction could wrap
    // round.
    for (unsigned i = 0; i + 2 < height; ++i) {
        const BM_PixelGray8* rows[3] = {source.GetPixelAt(0, i), source.GetPixelAt(0, i + 1),
                                        source.GetPixelAt(0, i + 2)};
        BM_PixelGray8* out = destination.GetPixelAt(0, i);
        for (unsigned j = 0; j + 2 < width; ++j) {
            float sum = 0.0f;
            for (int r = 0; r < 3; ++r)
                sum += k[r][0] * float(rows[r][j].m_level) + k[r][1] * float(rows[r][j + 1].m_level) +
                       k[r][2] * float(rows[r][j + 2].m_level);
            // A weighted sum can leave the range of a byte, so it is clamped before the cast.
            // Fractions are cut off: 127.9 becomes 127.
            out[j].m_level = sum < 0.0f ? 0 : sum > 255.0f ? 255 : static_cast<unsigned char>(sum);
        }
    }
}

bool IM_BmpVectorize::ApplyThreshold(const BM_PixelMap<BM_PixelGray8>& grey)
{
    // Built aside and moved into m_bits only once its size is right, so a failure does not leave a
    // half-made bitmap there.
    auto bits = std::make_unique<BM_PixelMap<BM_Pixel1>>(grey.GetWidth(), grey.GetHeight());
    if (bits->GetWidth() != grey.GetWidth() || bits->GetHeight() != grey.GetHeight())
        return false;
    BM_Util::Thresholding(*bits, grey, m_threshold);
    m_bits = std::move(bits);
    return true;
}

void IM_BmpVectorize::Vectorize()
{
    if (!m_bits)
        return;
    // Ink (darker than the threshold) becomes 1, and the first row the bottom of the picture, as in model space.
    BM_PixelMap<BM_Pixel1> ink(*m_bits);
    BM_Util::HorizontalFlipBitmap(ink);
    BM_Util::Invert(ink);
    std::vector<GR_StrokeData> raw;
    GR_Bitmap2Vector<BM_Pixel1>(ink).Vectorize(raw, m_colors);
    // Cleared because ProcessVectorizedStrokes appends; without this the next drawing would repeat
    // the strokes of the previous picture.
    m_strokes.clear();
    ProcessVectorizedStrokes(raw, m_strokes);
}

void IM_BmpVectorize::ProcessVectorizedStrokes(std::vector<GR_StrokeData>& raw,
                                               std::vector<GR_StrokeData>& processed) const
{
    GR_BezierPath2dFitter fitter(
        1.0, 3, GR_BezierPath2dFitter::RecursiveMethod, GR_BezierPath2dFitter::ChordLengthParametrization,
        GR_BezierPath2dFitter::CurvatureCornerDetection, GR_BezierPath2dFitter::SubdivideLinearInterpolation,
        GR_BezierPath2dFitter::NoTangentOptimization, 3, 100.0);
    // The tracer puts pixel centres on whole numbers; the picture's corners (0, 0) and (width, height) are to land
    // on the frame's left edge and on the picture's right and top edges.
    const double offset = 0.5 * m_scale;
    // For a picture 1000 pixels wide the scale is 5 and the offset 2.5. The centre of the first
    // column, x = 0, lands on -2497.5, and its left edge, x = -0.5, on -2500. The lowest row's
    // bottom edge lands on -1875 in the same way.
    const GR_Matrix2x3 toModel(GR_Vector2d(m_scale, 0.0), GR_Vector2d(0.0, m_scale),
                               GR_Point2d(offset - kIM_VectorizeHalfWidth, offset - kIM_VectorizeHalfHeight));
    processed.reserve(processed.size() + raw.size());
    GR_BezierPath2d fitted;
    for (GR_StrokeData& stroke : raw) {
        // Smoothing and fitting happen in pixel units, before the matrix is applied, so the
        // fitter's settings mean the same for a small picture as for a large one.
        GR_BezierPath2dOperator::Smooth(stroke.m_path, 1);
        fitter.Fit(stroke.m_path, fitted, false);
        stroke.m_path = fitted;
        stroke.m_path *= toModel;
        // The stroke is moved out, which leaves an emptied element behind; raw is therefore
        // cleared after the loop.
        processed.push_back(std::move(stroke));
    }
    raw.clear();
}

// Builds the drawing through a temporary access object and hands it over as a plain pointer, so
// the caller must pass it on to an owner. No strokes give a drawing with an empty layer.
GR_VectorDrawingObj* IM_BmpVectorize::InsertIntoDrawing()
{
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    CGraphicOps context(CGraphicOps::DefaultRenderer());
    context.AttachPalettes(m_paletteList);
    GR_DrawingAccess access(nullptr);
    access.SetGrOps(&context);
    access.SetCurrentDrawing(drawing.get());
    // The inserts run inside one Begin/End pair, and the layer is created within it too.
    access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    GR_Layer* const layer = access.CreateLayerAbove(GR_Layer::VectorizedLayer, nullptr);
    for (const GR_StrokeData& stroke : m_strokes)
        access.Insert(stroke, layer);
    access.EndOperations(true);
    // Detaches the access before the drawing leaves this method.
    access.SetCurrentDrawing(nullptr);
    return drawing.release();
}

void IM_BmpVectorize::CreateFilterList(unsigned int flags, FilterList& filters)
{
    // The order of the braces, not of the flags, decides which filter runs first: with averaging
    // and sharpening both set, the picture is averaged and then sharpened.
    filters.clear();
    for (IM_FilterContainer::eFilter kind :
         {IM_FilterContainer::kFivePointAverage, IM_FilterContainer::kBoxAverage, IM_FilterContainer::kSharpen,
          IM_FilterContainer::kStrongSharpen, IM_FilterContainer::kNone})
        if (flags & kind)
            filters.push_back(kind);
}

void IM_BmpVectorize::CreateBWpalette()
{
    const CM_Rgba black(0, 0, 0, 255);
    CM_Color* const color = m_palette->InsertIntoPalette(&black);
    // The tracer colours ink with the list's first colour: the black of the first run.
    if (color && m_colors.GetColorCount() == 0)
        m_colors.GetColor(color);
}

void IM_BmpVectorize::PlaceDrawing()
{
    // Comes before the drawing, so the palette is announced before strokes that use its colour
    // reach a cell.
    AnnouncePalette();
    GR_VectorDrawingObj* const drawing = InsertIntoDrawing();
    IM_DrawingFactoryImpl::InsertDrawingIntoCell(m_animationSet, m_target, drawing);
    AS_DopeSheetDrawingObj* const cell = m_target.GetDrawing();
    // Confirms that the cell really took this drawing. Otherwise the target stays where it is and
    // nothing is counted, so End can still treat the run as empty.
    if (!cell || cell->GetDrawingObj() != drawing)
        return;
    m_target.NextFrameUnbounded();
    m_target.SetSelectionToCurrentPos();
    // End reads this count to decide between closing the undo step and undoing the palette.
    ++m_inserted;
}

void IM_BmpVectorize::CalculateBoundingBox(const std::vector<GR_StrokeData>& strokes, UT_Rect& box)
{
    double left = 0, top = 0, right = 0, bottom = 0;
    // The first point sets all four sides. Starting from 0 instead would stretch the box to the
    // origin: points from 10 to 20 would give a left side of 0.
    bool any = false;
    for (const GR_StrokeData& stroke : strokes) {
        for (unsigned i = 0; i < stroke.m_path.GetNumPoints(); ++i) {
            const GR_Point2d p = stroke.m_path.GetPoint(i);
            left = any ? std::min(left, p.x) : p.x;
            right = any ? std::max(right, p.x) : p.x;
            top = any ? std::min(top, p.y) : p.y;
            bottom = any ? std::max(bottom, p.y) : p.y;
            any = true;
        }
    }
    // The casts cut towards zero, so -2497.5 becomes -2497. Without points the box is all zeros.
    box = UT_Rect(int(left), int(top), int(right), int(bottom));
}
