/*
 * Puts bitmap drawings into the movie as rectangles filled with a JPEG picture. A call runs from
 * the level's drawing at a frame, through the shape made for it, to the encoded picture, and ends
 * with a placement in the frame. Shape, fill and picture are remembered in maps keyed by the
 * address of the drawing or bitmap, so a repeated drawing costs just another placement. Those
 * addresses must keep meaning the same objects while the exporter is in use.
 */
#include "document/flash/FL_ExportBitmap.h"

#include "document/flash/FL_SizeReporter.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/swfmodel/flaBitsJpeg2.h"
#include "document/swfmodel/flaBitsJpeg3.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/bitmap/BM_Util.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/imagefile/BM_StoredBitmap.h"
#include "graphics/imagefile/BM_System.h"

#include <zlib.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Model units across the movie's width.
constexpr double kBitmapExportModelWidth = 5000.0;
constexpr double kBitmapExportTwipsPerPixel = 20.0;

// A copy of a 32-bit map padded with zero columns to a width of a multiple of 4, its colour multiplied by its
// alpha: JPEG keeps no alpha, and the player multiplies nothing back.
template <class Pixel> std::unique_ptr<BM_PixelMap<Pixel>> PremultipliedCopy(BM_PixelMap<Pixel> const& source)
{
    // Rounds up: a width of 5 gives 8, a width of 8 stays 8.
    unsigned int const width = (source.GetWidth() + 3) / 4 * 4;
    auto copy = std::make_unique<BM_PixelMap<Pixel>>(width, source.GetHeight());
    // The blit below covers just the source's columns; without this fill the padding would hold
    // undefined colour and alpha.
    std::fill_n(copy->GetPixelBuffer(), copy->GetPixelDataSize(), std::uint8_t{0});
    BM_Util::BitBlt(*copy, 0, 0, source.GetWidth(), source.GetHeight(), source, 0, 0);
    for (unsigned int y = 0; y < copy->GetHeight(); ++y) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(copy->GetPixelAt(0, y));
        for (unsigned int x = 0; x < width; ++x, bytes += 4) {
            // Alpha is the fourth byte in both BGRA and RGBA, and the three colour bytes are
            // treated alike, so one template serves both orders.
            unsigned int const alpha = bytes[3];
            // Adding 1 to alpha lets a shift replace a division by 255: alpha 255 leaves a channel
            // unchanged, and 200 with alpha 127 gives (200 * 128 + 128) >> 8 = 100.
            for (int channel = 0; channel < 3; ++channel)
                bytes[channel] = static_cast<std::uint8_t>((bytes[channel] * (alpha + 1) + 128) >> 8);
        }
    }
    return copy;
}

// The alpha bytes of the map, row by row, deflated; empty when deflating fails.
template <class Pixel> std::vector<std::uint8_t> DeflatedAlpha(BM_PixelMap<Pixel> const& map)
{
    BM_PixelMap<BM_Pixel8> plane(map.GetWidth(), map.GetHeight());
    BM_Util::GetAlpha(plane, 0, 0, map.GetWidth(), map.GetHeight(), map, 0, 0);
    std::vector<std::uint8_t> alpha;
    alpha.reserve(std::size_t{map.GetWidth()} * map.GetHeight());
    // Copies row by row through GetPixelAt, so the result is tightly packed whatever the distance
    // between the plane's rows.
    for (unsigned int y = 0; y < map.GetHeight(); ++y) {
        auto const* row = reinterpret_cast<std::uint8_t const*>(plane.GetPixelAt(0, y));
        alpha.insert(alpha.end(), row, row + map.GetWidth());
    }
    // The worst-case size, so compress cannot run out of room. The variable goes in as the
    // capacity and comes back as the length really used, which the resize below trims to.
    uLongf deflatedLength = compressBound(static_cast<uLong>(alpha.size()));
    std::vector<std::uint8_t> deflated(deflatedLength);
    if (compress(deflated.data(), &deflatedLength, alpha.data(), static_cast<uLong>(alpha.size())) != Z_OK)
        return {};
    deflated.resize(deflatedLength);
    return deflated;
}

// The body of a JPEG bitmap tag: the JPEG as the encoder gave it (it already starts with its own FF D8), or, with
// alpha, the JPEG's length as a 32-bit little-endian number, the JPEG, then the deflated alpha.
std::vector<std::uint8_t> JpegBitmapBody(BM_StoredBitmap const& jpeg, std::vector<std::uint8_t> const& alpha)
{
    auto const* bytes = reinterpret_cast<std::uint8_t const*>(jpeg.GetBuffer());
    std::uint32_t const length = jpeg.GetBufferSize();
    std::vector<std::uint8_t> body;
    body.reserve(4 + length + alpha.size());
    // The length tells a reader where the JPEG ends and the alpha begins; 0x00012345 is written as
    // 45 23 01 00. Without alpha the JPEG fills the whole body and needs no length.
    if (!alpha.empty())
        for (int shift = 0; shift < 32; shift += 8)
            body.push_back(static_cast<std::uint8_t>(length >> shift));
    body.insert(body.end(), bytes, bytes + length);
    body.insert(body.end(), alpha.begin(), alpha.end());
    return body;
}

VS_Vector ExportedPoint(VS_Matrix const& exportMatrix, double x, double y)
{
    return exportMatrix.TransformVector(VS_Vector(static_cast<float>(x), static_cast<float>(y), 0.0f));
}

} // namespace

FL_ExportBitmap::FL_ExportBitmap(flaMovie& movie, unsigned int jpegQuality, VS_Matrix const& exportMatrix,
                                 FL_SizeReporter& reporter)
    : m_movie(movie), m_jpegQuality(jpegQuality), m_exportMatrix(exportMatrix), m_sizeReporter(reporter)
{
}

// A frame without a drawing, or with one that is not a bitmap, places nothing.
void FL_ExportBitmap::ExportLevel(flaFrame& frame, unsigned int frameIndex, flaMatrix const& matrix,
                                  AS_DrawingLevelObj& level, unsigned int reportParent, int depth,
                                  flaColorXForm const& colourTransform, int clip)
{
    AS_DopeSheetDrawingObj const* const drawing = level.GetDrawing(frameIndex);
    if (drawing && dynamic_cast<GR_BitmapDrawingObj const*>(drawing->GetDrawingObj()))
        ExportBitmap(frame, depth, drawing->GetName(), drawing, matrix, reportParent, colourTransform, clip);
}

void FL_ExportBitmap::ExportBitmap(flaFrame& frame, int depth, UT_String const& name,
                                   AS_DopeSheetDrawingObj const* drawing, flaMatrix const& matrix,
                                   unsigned int reportParent, flaColorXForm const& colourTransform, int clip)
{
    auto const* const bitmapDrawing =
        drawing ? dynamic_cast<GR_BitmapDrawingObj const*>(drawing->GetDrawingObj()) : nullptr;
    if (!bitmapDrawing)
        return;
    // The first request for a drawing inserts a null entry, and the reference lets the block below
    // fill it in place. Later requests find the shape and go straight to the placement.
    flaGeometry*& shape = m_bitmapShapes[drawing];
    if (!shape) {
        auto made = std::make_unique<flaGeometry>(m_movie.GetNewCharacterId());
        unsigned int const costCode = m_sizeReporter.AddItem(name, reportParent);
        made->SetSizeReportItem(static_cast<std::int32_t>(costCode));
        // Runs before the shape is added, so the bitmap is in the movie ahead of the shape whose
        // fill names it.
        ExportStroke(*made, drawing, *bitmapDrawing, costCode);
        // Taken before the move empties the unique_ptr; the map's pointer owns nothing.
        shape = made.get();
        m_movie.AddNewCharacter(std::move(made));
    }
    flaCharacterInfo placement(shape, depth, matrix, -1);
    placement.SetColorTransform(colourTransform);
    // The count starts at the bitmap's own depth: depth 5 with clip 3 gives clip depth 7, which
    // masks depths 6 and 7.
    if (clip != 0)
        placement.SetClipDepth(depth + clip - 1);
    frame.PlaceNewCharacterInFrame(placement);
}

void FL_ExportBitmap::ExportStroke(flaGeometry& shape, AS_DopeSheetDrawingObj const* drawing,
                                   GR_BitmapDrawingObj const& bitmapDrawing, unsigned int costCode)
{
    int frameWidth = 0;
    int frameHeight = 0;
    m_movie.GetFrameSize(frameWidth, frameHeight);
    flaMatrix fillMatrix;
    std::unique_ptr<flaStroke> rectangle = BuildStroke(bitmapDrawing, m_exportMatrix, frameWidth, fillMatrix);
    int bitmapId = -1;
    auto const recorded = m_bitmapFills.find(drawing);
    if (recorded != m_bitmapFills.end())
        bitmapId = recorded->second->GetBitmapId();
    else {
        BM_QDTBitmap const* const picture = bitmapDrawing.GetBitmap();
        if (picture && picture->GetBitmap())
            bitmapId = AddBitmapToMovie(*picture->GetBitmap(), costCode);
        // Reached with no picture or a failed encoding. No fill is recorded, and the shape is left
        // without a part.
        if (bitmapId == -1)
            return;
    }
    // Each part keeps its own colour list, so a further part gets its own entry for the same bitmap.
    flaSubGeometry* const part = shape.AddChildGeometry();
    flaColor* const fill = part->CreateBitmapColour(false, bitmapId, fillMatrix, 0);
    m_bitmapFills.emplace(drawing, fill);
    part->AddStroke(std::move(rectangle), std::make_unique<flaStyle>(true, nullptr, fill, nullptr));
}

// Returns the character id of the bitmap, or -1 when it cannot be encoded. Drawings that share a
// bitmap share one character, whose size is reported under the first one's cost code. A failure is
// not remembered, so the next request tries again.
int FL_ExportBitmap::AddBitmapToMovie(BM_Bitmap const& bitmap, unsigned int costCode)
{
    auto const known = m_bitmapIds.find(&bitmap);
    if (known != m_bitmapIds.end())
        return known->second;

    std::unique_ptr<BM_Bitmap> premultiplied;
    std::vector<std::uint8_t> alpha;
    // A bitmap that matches neither cast below is encoded as it is, without alpha.
    if ((bitmap.GetPixelFormat() & 0xFF) == 32) {
        if (auto const* bgra = dynamic_cast<BM_PixelMap<BM_PixelBgra32> const*>(&bitmap)) {
            auto copy = PremultipliedCopy(*bgra);
            // Read from the padded copy, so that there is one alpha byte per JPEG pixel: a 5 by 2
            // picture gives 8 * 2 = 16 bytes. Premultiplying left the alpha bytes themselves
            // untouched.
            alpha = DeflatedAlpha(*copy);
            premultiplied = std::move(copy);
        } else if (auto const* rgba = dynamic_cast<BM_PixelMap<BM_PixelRgba32> const*>(&bitmap)) {
            auto copy = PremultipliedCopy(*rgba);
            alpha = DeflatedAlpha(*copy);
            premultiplied = std::move(copy);
        }
    }
    BM_Bitmap const& working = premultiplied ? *premultiplied : bitmap;

    BM_StoredBitmap jpeg("jpg");
    if (!BM_System::Store(working, m_jpegQuality, jpeg) || jpeg.GetBufferSize() == 0)
        return -1;
    std::vector<std::uint8_t> body = JpegBitmapBody(jpeg, alpha);
    std::unique_ptr<flaBitsJpegBase> character;
    // The tag type must agree with the body's layout, so both follow from whether alpha is empty.
    if (alpha.empty())
        character = std::make_unique<flaBitsJpeg2>(std::move(body));
    else
        character = std::make_unique<flaBitsJpeg3>(std::move(body));
    character->SetSizeReportItem(static_cast<std::int32_t>(costCode));
    flaBitsJpegBase* const added = character.get();
    m_movie.AddJPEG(std::move(character));
    m_bitmapIds[&bitmap] = added->GetId();
    return added->GetId();
}

std::unique_ptr<flaStroke> BuildStroke(GR_BitmapDrawingObj const& bitmapDrawing, VS_Matrix const& exportMatrix,
                                       double frameWidth, flaMatrix& fillMatrix)
{
    // An empty box collapses the rectangle to a single point and the fill scale to 0.
    GR_Box2d const box = bitmapDrawing.GetWorldBBox();
    double const minX = box.IsEmpty() ? 0.0 : box.GetMin().x;
    double const minY = box.IsEmpty() ? 0.0 : box.GetMin().y;
    double const maxX = box.IsEmpty() ? 0.0 : box.GetMax().x;
    double const maxY = box.IsEmpty() ? 0.0 : box.GetMax().y;

    auto rectangle = std::make_unique<flaStroke>();
    // Five points for four corners: the last repeats the first to close the outline.
    for (auto const& [x, y] : {std::pair{maxX, maxY}, std::pair{maxX, minY}, std::pair{minX, minY},
                               std::pair{minX, maxY}, std::pair{maxX, maxY}}) {
        VS_Vector const point = ExportedPoint(exportMatrix, x, y);
        rectangle->emplace_back(point.x, point.y);
    }

    BM_QDTBitmap const* const picture = bitmapDrawing.GetBitmap();
    // Falls back to 1 to keep the division below from dividing by zero.
    double const pixels = picture && picture->GetWidth() > 0 ? picture->GetWidth() : 1.0;
    // For a box 1000 units wide, a picture of 200 pixels and a frame of 500 pixels: 1000 / 200 *
    // 500 / 5000 * 20 = 10 twips per picture pixel. The export matrix plays no part here, so
    // picture and rectangle agree in size only if that matrix maps 5000 units to the frame's width
    // in twips. The one scale serves both axes.
    auto const twipsPerPixel =
        static_cast<float>((maxX - minX) / pixels * frameWidth / kBitmapExportModelWidth * kBitmapExportTwipsPerPixel);
    // The fill's origin is the picture's first pixel, which belongs at the corner of least x and
    // greatest y.
    VS_Vector const topLeft = ExportedPoint(exportMatrix, minX, maxY);
    fillMatrix = flaMatrix(twipsPerPixel, 0, 0, twipsPerPixel, topLeft.x, topLeft.y);
    return rectangle;
}
