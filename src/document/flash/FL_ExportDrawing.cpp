#include "document/flash/FL_ExportDrawing.h"

#include "document/flash/FL_ExportBitmap.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaGradientSteps.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaPalette.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"
#include "document/swfmodel/flaSubGeometry.h"
#include "foundation/persist/DB_CopyObject.h"
#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_BezierDiscretizer.h"
#include "graphics/vector/GR_Box2d.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The SWF record's signed 16-bit twip coordinates, with room to spare.
constexpr double kExportDrawingCoordinateLimit = 32000.0;
constexpr int kExportDrawingModelWidth = 5000;
// Half the side of the SWF gradient square (16384 twips) in pixels, and its whole side.
constexpr double kExportDrawingGradientHalf = 819.2;
constexpr double kExportDrawingGradientSide = 1638.4;

void ExportDrawingAddPoint(flaStroke& stroke, GR_Point2d const& point, VS_Matrix const& matrix)
{
    VS_Vector const image =
        matrix.TransformVector(VS_Vector(static_cast<float>(point.x), static_cast<float>(point.y), 0.0f));
    stroke.emplace_back(image.x, image.y);
}

// The curve as straight edges: every point of its polyline after the start.
void ExportDrawingAddPoints(flaStroke& stroke, GR_Bezier2d const& bezier, double scale, VS_Matrix const& matrix)
{
    GR_BezierDiscretizer flattener(scale, nullptr);
    flattener.Init(bezier);
    GR_Point2d point;
    bool first = true;
    while (flattener.GetNextPoint(point)) {
        if (!first)
            ExportDrawingAddPoint(stroke, point, matrix);
        first = false;
    }
}

bool ExportDrawingIsNewStyle(flaStyle const& a, flaStyle const& b)
{
    return a.IsStraight() != b.IsStraight() || a.GetFill0() != b.GetFill0() || a.GetFill1() != b.GetFill1() ||
           a.GetLine() != b.GetLine();
}

// The part owns its colours; a style only names them.
flaStyle ExportDrawingStyle(bool straight, flaColor const* fill0, flaColor const* fill1, flaColor const* line)
{
    return flaStyle(straight, const_cast<flaColor*>(fill0), const_cast<flaColor*>(fill1), const_cast<flaColor*>(line));
}

struct ExportDrawingUnbind
{
    FL_DrawingOptimizer& m_optimizer;
    double& m_reduction;

    ~ExportDrawingUnbind()
    {
        m_optimizer.SetCurrentDrawing(nullptr, m_optimizer.GetDrawingScale());
        m_reduction = 1.0;
    }
};

flaRGBA ExportDrawingRgba(CM_Rgba const& colour)
{
    return flaRGBA(colour.r, colour.g, colour.b, colour.a);
}

} // namespace

FL_ExportDrawing::FL_ExportDrawing(flaMovie& movie, FL_ExportBitmap& bitmaps, GR_PaletteResolver const* palettes,
                                   VS_Matrix const& exportMatrix, FL_SizeReporter& reporter)
    : m_bitmapExporter(bitmaps), m_palettes(palettes), m_movie(&movie), m_optimizer(palettes),
      m_exportMatrix(exportMatrix), m_sizeReporter(reporter)
{
}

FL_ExportDrawing::~FL_ExportDrawing() = default;

void FL_ExportDrawing::SetPalettes(GR_PaletteResolver const* palettes)
{
    m_palettes = palettes;
    m_optimizer.SetPaletteList(palettes);
}

int FL_ExportDrawing::FrameWidth() const
{
    int width = 0;
    int height = 0;
    m_movie->GetFrameSize(width, height);
    return width;
}

int FL_ExportDrawing::FrameHeight() const
{
    int width = 0;
    int height = 0;
    m_movie->GetFrameSize(width, height);
    return height;
}

int FL_ExportDrawing::ExportLevel(flaFrame& frame, int& depth, unsigned int frameIndex, flaMatrix const& matrix,
                                  AS_DrawingLevelObj& level, std::uint32_t reportItem,
                                  flaColorXForm const& colourTransform, int maskCount, float scale, bool matte)
{
    AS_DopeSheetDrawingObj const* const drawing = level.GetDrawing(frameIndex);
    if (!drawing)
        return 0;
    return ExportDrawing(frame, depth, drawing->GetName(), drawing, matrix, reportItem, colourTransform, maskCount,
                         scale, matte);
}

double FL_ExportDrawing::GetShapeScale(GR_VectorDrawingObj const* drawing) const
{
    auto const found = m_shapeScale.find(drawing);
    return found == m_shapeScale.end() ? 1.0 : found->second;
}

int FL_ExportDrawing::ExportDrawing(flaFrame& frame, int& depth, UT_String const& name,
                                    AS_DopeSheetDrawingObj const* drawing, flaMatrix const& matrix,
                                    std::uint32_t reportParent, flaColorXForm const& colourTransform, int clip,
                                    float scale, bool singleLayer)
{
    auto const* const vector = drawing ? dynamic_cast<GR_VectorDrawingObj const*>(drawing->GetDrawingObj()) : nullptr;
    if (!vector || (!vector->GetBottomLayerNode() && !vector->GetBottomTextNode()))
        return 0;
    flaGeometry* shape = nullptr;
    auto const cached = m_shapeCache.find(drawing);
    if (cached != m_shapeCache.end()) {
        shape = cached->second;
    } else {
        if (vector->GetBottomLayerNode())
            shape = BuildShape(*vector, name, reportParent, scale, singleLayer);
        m_shapeCache[drawing] = shape;
    }
    // Text runs become characters of their own, which this exporter does not write yet.
    if (!shape)
        return 0;
    flaCharacterInfo placement(shape, depth, PlacementMatrix(matrix, GetShapeScale(vector)), -1);
    placement.SetColorTransform(colourTransform);
    if (clip != 0)
        placement.SetClipDepth(clip + depth - 1);
    frame.PlaceNewCharacterInFrame(placement);
    ++depth;
    return 1;
}

flaGeometry* FL_ExportDrawing::BuildShape(GR_VectorDrawingObj const& vector, UT_String const& name,
                                          std::uint32_t reportParent, float scale, bool singleLayer)
{
    auto shape = std::make_unique<flaGeometry>(m_movie->GetNewCharacterId());
    m_reportItem = m_sizeReporter.AddItem(name, reportParent);
    shape->SetSizeReportItem(static_cast<std::int32_t>(m_reportItem));

    GR_VectorDrawingObj* rawCopy = nullptr;
    DB_CopyObject<GR_VectorDrawingObj>(&vector, rawCopy, nullptr);
    std::unique_ptr<GR_VectorDrawingObj> const copy(rawCopy);
    bool exported = false;
    if (copy) {
        // The engine gives the level's largest magnification, 0 when it never saw the level.
        double const magnification = scale > 0.0f ? scale : 1.0;
        VS_Vector const exportScale = m_exportMatrix.GetScaling();
        m_optimizer.SetCurrentDrawing(copy.get(), magnification);
        // The copy goes with this scope, also when the drawing model throws: the optimiser must not keep it.
        ExportDrawingUnbind const unbind{m_optimizer, m_shapeReduction};
        m_optimizer.SetFrameSize(FrameWidth(), FrameHeight());
        m_optimizer.CleanUpInvisibleStrokes();
        m_optimizer.ReduceDegreeAndCopyToSimplifiedMap(2, false);
        m_optimizer.SetScales(std::abs(magnification * exportScale.x), std::abs(magnification * exportScale.y));
        m_optimizer.FilterLinearBeziers();
        m_optimizer.FilterColinearities();
        m_shapeReduction = FitToCoordinateLimit(&vector, *copy);
        m_optimizer.Merge(singleLayer);
        for (GR_LayerNode* node = copy->GetBottomLayerNode(); node; node = node->GetNextLayerNode())
            exported = ExportLayer(shape.get(), *node->GetLayer(), true) || exported;
    }
    m_reportItem = 0;
    if (!exported)
        return nullptr;
    flaGeometry* const added = shape.get();
    m_movie->AddNewCharacter(std::move(shape));
    return added;
}

double FL_ExportDrawing::FitToCoordinateLimit(GR_VectorDrawingObj const* original, GR_VectorDrawingObj const& copy)
{
    double reduction = 1.0;
    auto const recorded = m_shapeScale.find(original);
    if (recorded != m_shapeScale.end()) {
        // Every shape of this vector drawing is placed with the recorded factor, so each must be reduced alike.
        reduction = 1.0 / recorded->second;
    } else {
        GR_Box2d box = copy.GetBox();
        box.AddClosed(GR_Point2d(0.0, 0.0));
        double const span = std::max(box.GetMax().x - box.GetMin().x, box.GetMax().y - box.GetMin().y);
        int const q = 20 * FrameWidth() / kExportDrawingModelWidth;
        if (span * q > kExportDrawingCoordinateLimit) {
            reduction = kExportDrawingCoordinateLimit / (span * q);
            m_shapeScale[original] = 1.0 / reduction;
        }
    }
    if (reduction != 1.0) {
        GR_Matrix2x3 const shrink = GR_Matrix2x3::CreateScale(GR_Vector2d(reduction, reduction));
        for (auto& [stroke, entry] : m_optimizer.GetSimplifiedMap())
            entry.m_path *= shrink;
    }
    return reduction;
}

flaMatrix FL_ExportDrawing::PlacementMatrix(flaMatrix const& matrix, double factor) const
{
    if (factor == 1.0)
        return matrix;
    VS_Matrix inverse;
    inverse.MatrixInverse(m_exportMatrix);
    VS_Matrix enlarge;
    enlarge.ScaleMatrix(static_cast<float>(factor), static_cast<float>(factor), 1.0f);
    VS_Matrix const m = inverse * enlarge * m_exportMatrix;
    float const w = m[15];
    flaMatrix const back(m[0] / w, m[1] / w, m[4] / w, m[5] / w, m[12] / w, m[13] / w);
    flaMatrix placement;
    placement.Multiply(back, matrix);
    return placement;
}

bool FL_ExportDrawing::ExportLayer(flaGeometry* shape, GR_Layer const& layer, bool ordered)
{
    flaSubGeometry* const part = shape->AddChildGeometry();
    bool exported = false;
    if (ordered) {
        std::vector<GR_StrokeAccess> order;
        m_optimizer.FindOptimalTraversalOrder(&layer, order);
        ExportOrderOptimizedStrokes(*part, order);
        exported = !order.empty();
    } else {
        layer.UpdateTopology();
        std::set<GR_VectorStroke*> done;
        for (GR_Contour const* contour : layer.GetContours())
            ExportContour(*part, done, *contour);
        exported = !done.empty();
    }
    m_lineColourCache.clear();
    m_fillColourCache.clear();
    return exported;
}

void FL_ExportDrawing::FlushRun(flaSubGeometry& part, StrokeRun& run)
{
    if (run.first)
        part.AddStroke(std::move(run.first), std::make_unique<flaStyle>(run.second));
}

void FL_ExportDrawing::WriteStroke(flaSubGeometry& part, GR_StrokeAccess const& access, bool reverse, bool swapFills,
                                   bool& restart, StrokeRun& run)
{
    GR_BezierPath2d path = access.GetStroke()->GetPath();
    if (reverse)
        path.Reverse();
    if (path.GetNumBoundaries() < 2)
        return;
    VS_Vector const scaling = m_exportMatrix.GetScaling();
    auto const flattenScale = static_cast<float>(std::sqrt(
        static_cast<float>(FrameWidth()) * static_cast<float>(FrameHeight()) * std::abs(scaling.x * scaling.y)));
    flaColor const* const outside = GetContourColor(access.GetOutsideColor().Get(), part);
    flaColor const* const inside = GetContourColor(access.GetInsideColor().Get(), part);
    flaColor const* const line = GetLineColor(access.GetStroke(), part);
    unsigned const curves = path.GetNumBezier();
    for (unsigned curve = 0; curve < curves; ++curve) {
        unsigned const degree = path.GetBoundaryIndex(curve + 1) - path.GetBoundaryIndex(curve);
        if (degree == 0 || degree > 3)
            continue;
        GR_Bezier2d bezier(degree, GR_Constants::Closed, GR_Constants::Closed);
        path.GetBezier(curve, bezier);
        flaStyle const style = ExportDrawingStyle(degree == 1 || degree == 3, swapFills ? inside : outside,
                                                  swapFills ? outside : inside, line);
        if (restart || !run.first || ExportDrawingIsNewStyle(run.second, style)) {
            FlushRun(part, run);
            run.first = std::make_unique<flaStroke>();
            run.second = style;
            if (style.IsStraight())
                ExportDrawingAddPoint(*run.first, bezier.GetPoint(0), m_exportMatrix);
        }
        restart = false;
        if (degree == 1) {
            ExportDrawingAddPoint(*run.first, bezier.GetPoint(1), m_exportMatrix);
        } else if (degree == 2) {
            for (unsigned index = 0; index < 3; ++index)
                ExportDrawingAddPoint(*run.first, bezier.GetPoint(index), m_exportMatrix);
        } else {
            ExportDrawingAddPoints(*run.first, bezier, flattenScale, m_exportMatrix);
        }
    }
}

void FL_ExportDrawing::ExportOrderOptimizedStrokes(flaSubGeometry& part, std::vector<GR_StrokeAccess>& order)
{
    StrokeRun run;
    for (GR_StrokeAccess const& access : order) {
        bool const reverse = access.GetExtremity() == GR_StrokeAccess::FirstEnd;
        GR_BezierPath2d const& path = access.GetStroke()->GetPath();
        if (path.GetNumBoundaries() < 2)
            continue;
        bool restart = !run.first || run.first->empty();
        if (!restart) {
            GR_Point2d const start = reverse ? path.GetPoint(path.GetNumPoints() - 1) : path.GetPoint(0);
            flaStroke probe;
            ExportDrawingAddPoint(probe, start, m_exportMatrix);
            restart = !(probe.front() == run.first->back());
        }
        WriteStroke(part, access, reverse, false, restart, run);
    }
    FlushRun(part, run);
}

void FL_ExportDrawing::ExportContour(flaSubGeometry& part, std::set<GR_VectorStroke*>& done, GR_Contour const& contour)
{
    GR_StrokeAccess const first = contour.GetStartAccess();
    if (first.IsNull())
        return;
    GR_StrokeAccess start = first;
    for (GR_StrokeAccess end = first;;) {
        if (done.contains(end.GetStroke())) {
            start = end;
            break;
        }
        end = end.GetNextOnContour();
        if (end.IsNull() || end == first)
            break;
    }
    StrokeRun run;
    bool restart = true;
    GR_StrokeAccess access = start;
    do {
        if (done.contains(access.GetStroke())) {
            restart = true;
        } else {
            done.insert(access.GetStroke());
            WriteStroke(part, access, false, access.GetExtremity() == GR_StrokeAccess::FirstEnd, restart, run);
        }
        access = access.GetNextOnContour();
    } while (!access.IsNull() && access != start);
    FlushRun(part, run);
}

flaColor const* FL_ExportDrawing::GetContourColor(GR_Color const* colour, flaSubGeometry& part)
{
    if (!colour)
        return nullptr;
    auto const cached = m_fillColourCache.find(colour);
    if (cached != m_fillColourCache.end())
        return cached->second;
    flaColor const* const converted = ConvertColor(colour->GetColorID(), colour, 0.0f, part);
    m_fillColourCache[colour] = converted;
    AddColourToPaletteInformation(converted);
    return converted;
}

flaColor const* FL_ExportDrawing::GetLineColor(GR_VectorStroke const* stroke, flaSubGeometry& part)
{
    GR_LineStyle const& style = stroke->GetLineStyle();
    float width = 0.0f;
    switch (style.GetLineType()) {
    case GR_LineStyle::ThickLine: {
        VS_Vector const scaling = m_exportMatrix.GetScaling();
        // The shape is reduced as a whole when it would pass the coordinate limit; its lines shrink with it.
        width = static_cast<float>(2.0 * std::sqrt(std::abs(double{scaling.x} * scaling.y)) * style.GetThickness() *
                                   m_shapeReduction);
        break;
    }
    case GR_LineStyle::HairLine:
        break;
    default:
        return nullptr;
    }
    auto const key = std::make_pair(style.GetColorID(), width);
    auto const cached = m_lineColourCache.find(key);
    if (cached != m_lineColourCache.end())
        return cached->second;
    flaColor const* const converted = ConvertColor(style.GetColorID(), nullptr, width, part);
    m_lineColourCache[key] = converted;
    CM_BaseColorObj const* paletteColour = m_palettes ? m_palettes->FindColor(style.GetColorID()) : nullptr;
    if (!paletteColour && m_palettes)
        paletteColour = m_palettes->FindColor(CM_ColorId_t::FromValue(CM_kNoColorId));
    auto const* solid = dynamic_cast<CM_Color const*>(paletteColour);
    if (solid && solid->GetColorType() == CM_Color::kSolid)
        AddColourToPaletteInformation(converted);
    return converted;
}

flaColor const* FL_ExportDrawing::ConvertColor(CM_ColorId_t const& id, GR_Color const* colour, float width,
                                               flaSubGeometry& part)
{
    if (!m_palettes)
        return nullptr;
    CM_BaseColorObj const* paletteColour = m_palettes->FindColor(id);
    if (!paletteColour)
        paletteColour = m_palettes->FindColor(CM_ColorId_t::FromValue(CM_kNoColorId));
    if (!paletteColour)
        return nullptr;
    if (paletteColour->GetKindOfColor() == CM_BaseColorObj::kTexture)
        return colour ? ConvertBitmapColor(id, colour, width, part, paletteColour)
                      : ConvertLineColor(id, width, part, paletteColour);
    auto const* solid = dynamic_cast<CM_Color const*>(paletteColour);
    if (!solid)
        return nullptr;
    if (!colour)
        return ConvertLineColor(id, width, part, paletteColour);
    bool const linear = solid->GetColorType() == CM_Color::kLinearGradient;
    switch (solid->GetColorType()) {
    case CM_Color::kSolid:
        return part.CreateSolidColour(ExportDrawingRgba(solid->GetColor()), id.Value());
    case CM_Color::kLinearGradient:
    case CM_Color::kRadialGradient: {
        flaGradientSteps steps;
        for (CM_GradientData const& marker : solid->GetCurrentVersion()) {
            double const ratio = std::clamp(marker.m_position * 255.9999, 0.0, 255.0);
            if (!steps.AddStep(static_cast<std::uint8_t>(ratio), ExportDrawingRgba(marker.m_color)))
                break;
        }
        double const frameWidth = static_cast<double>(FrameWidth());
        double const unit = frameWidth / (linear ? kExportDrawingGradientSide : kExportDrawingGradientHalf);
        GR_Point2d const origin = linear ? GR_Point2d(0.5, 0.5) : GR_Point2d(0.0, 0.0);
        GR_Matrix2x3 const base(GR_Vector2d(unit, 0.0), GR_Vector2d(0.0, -unit), origin);
        flaMatrix matrix;
        GetMatrix(matrix, base, *colour->GetMatrix());
        return part.CreateGradientColour(linear ? flaColor::kLinearGradient : flaColor::kRadialGradient, matrix, steps,
                                         id.Value());
    }
    default:
        return nullptr;
    }
}

flaColor const* FL_ExportDrawing::ConvertLineColor(CM_ColorId_t const& id, float width, flaSubGeometry& part,
                                                   CM_BaseColorObj const* paletteColour)
{
    if (auto const* solid = dynamic_cast<CM_Color const*>(paletteColour))
        return part.CreateLineColour(width, ExportDrawingRgba(solid->GetColor()), id.Value());
    if (paletteColour && paletteColour->GetKindOfColor() == CM_BaseColorObj::kTexture)
        return part.CreateLineColour(width, flaRGBA(0, 0, 0, 255), 0);
    return nullptr;
}

flaColor const* FL_ExportDrawing::ConvertBitmapColor(CM_ColorId_t const& id, GR_Color const* colour, float width,
                                                     flaSubGeometry& part, CM_BaseColorObj const* paletteColour)
{
    static_cast<void>(width);
    auto const* texture = dynamic_cast<CM_Texture const*>(paletteColour);
    BM_Bitmap const* const bitmap = texture ? texture->GetBitmap() : nullptr;
    int const bitmapId = bitmap && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0
                             ? m_bitmapExporter.AddBitmapToMovie(*bitmap, m_reportItem)
                             : -1;
    if (bitmapId == -1)
        return part.CreateSolidColour(flaRGBA(0, 0, 0, 128), 0);
    double const frameWidth = static_cast<double>(FrameWidth());
    GR_Matrix2x3 const base(GR_Vector2d(20.0 * frameWidth / bitmap->GetWidth(), 0.0),
                            GR_Vector2d(0.0, -20.0 * frameWidth / bitmap->GetHeight()), GR_Point2d(0.0, 1.0));
    flaMatrix matrix;
    GetMatrix(matrix, base, colour ? *colour->GetMatrix() : GR_Matrix2x3());
    return part.CreateBitmapColour(true, bitmapId, matrix, id.Value());
}

void FL_ExportDrawing::GetMatrix(flaMatrix& result, GR_Matrix2x3 const& base, GR_Matrix2x3 const& colourMatrix) const
{
    GR_Matrix2x3 const exportPart(GR_Vector2d(m_exportMatrix[0], m_exportMatrix[1]),
                                  GR_Vector2d(m_exportMatrix[4], m_exportMatrix[5]),
                                  GR_Point2d(m_exportMatrix[12], m_exportMatrix[13]));
    GR_Matrix2x3 const product = (base * colourMatrix) * exportPart;
    result =
        flaMatrix(static_cast<float>(product.m00), static_cast<float>(product.m01), static_cast<float>(product.m10),
                  static_cast<float>(product.m11), static_cast<float>(product.m20), static_cast<float>(product.m21));
}

void FL_ExportDrawing::AddColourToPaletteInformation(flaColor const* colour)
{
    if (!colour || colour->GetPaletteColourId() == 0)
        return;
    flaPalette* const information = m_movie->GetPaletteInformation();
    if (!information || information->IsColourPresent(colour->GetKey()))
        return;
    auto const* list = dynamic_cast<CM_PaletteList const*>(m_palettes);
    if (!list)
        return;
    CM_ColorId_t const id = CM_ColorId_t::FromValue(colour->GetPaletteColourId());
    for (std::size_t index = 0; index < list->GetPaletteCount(); ++index) {
        CM_Palette const* const palette = list->GetPalette(index);
        std::size_t const position = palette->Find(id);
        if (position >= palette->GetColorCount())
            continue;
        information->AddColourIndex(colour->GetKey(), id.Value(), palette->GetColor(position)->GetName(),
                                    palette->GetName());
        return;
    }
}
