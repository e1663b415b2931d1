/*
 * Writes the vector levels of a scene as one animated SVG file. BeginExport, ExportScene and
 * EndExport must run in that order; PrepareScene merely sizes the progress bar. ExportScene first
 * composes each frame, converting every distinct drawing once into m_symbols, and WriteTracks then
 * joins equal symbols across frames into tracks for InstantiateSymbol to write. Text collects in
 * m_pending and goes to a temporary file, which takes the target's name at the end. A write
 * failure or cancellation drops that file, and the null m_file tells the later steps to stop.
 */
#include "document/import/IM_QdsToPlazmic.h"

#include "document/motion/SP_Cube.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetCompositor.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DopeSheetRenderData.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_LevelIds.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/VL_SceneViews.h"
#include "foundation/database/DB_FileSystem.h"
#include "foundation/database/DB_SaveFile.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_QDTriangulation.h"
#include "graphics/renderer/GR_LayerRenderer.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"
#include "graphics/vector/VS_Matrix.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

namespace IM_QdsToPlazmicDetail {

// Converted drawings live on a grid of 1/32 output pixel.
constexpr double kGridScale = 32.0;
// The reciprocal of kGridScale; the two must change together.
constexpr double kGridUnit = 0.03125;
constexpr double kDiscretiserScale = 0.125;
// Length of the two probe vectors by which PlaceLevelInComposition recognises equal matrices. They
// are rounded to whole units, so matrix terms of 0.5 and 0.50005 give 2500 and 2500.25 and count
// as the same; a longer probe would tell them apart.
constexpr double kReferenceLength = 5000.0;
// Pending text goes to the file in pieces of about this size.
constexpr std::size_t kFlushSize = 1 << 16;

// Integers and fixed-point numbers in the C locale whatever the process's locale: SVG takes no decimal comma.
void AppendInt(std::string& out, long long value)
{
    // A 64-bit integer takes at most 20 characters with its sign, so the conversion can't run out
    // of room and its error code is not looked at.
    char buffer[24];
    auto const result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendFixed4(std::string& out, float value)
{
    // Large enough for any finite float: sign, 39 digits, point and 4 decimals make 45 characters.
    char buffer[64];
    auto const result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 4);
    out.append(buffer, result.ptr);
}

// The nearest multiple of the grid (ties upwards).
double RoundToGrid(double value)
{
    // Values count 1/32 pixels, so a multiple of 32 is a whole output pixel: 47 becomes 32, 48
    // becomes 64, and -16 becomes 0.
    return std::floor(value / kGridScale + 0.5) * kGridScale;
}

long long TruncatedPixel(double gridValue)
{
    // Exact for a value that RoundToGrid has returned. Any other value loses its fraction towards
    // zero: 95 gives 2, and -40 gives -1.
    return static_cast<long long>(gridValue * kGridUnit);
}

void AppendRgb(std::string& out, VS_RGBA const& colour)
{
    out += "rgb(";
    AppendInt(out, colour.r);
    out += ',';
    AppendInt(out, colour.g);
    out += ',';
    AppendInt(out, colour.b);
    out += ')';
}

// A colour that is not opaque keeps its alpha as an opacity attribute; an opaque one writes nothing more.
void AppendOpacity(std::string& out, char const* attribute, VS_RGBA const& colour)
{
    if (colour.a == 255)
        return;
    out += ' ';
    out += attribute;
    out += "=\"";
    // SVG's rgb() has no alpha, hence the separate attribute: an alpha of 128 is written as
    // 0.5020.
    AppendFixed4(out, static_cast<float>(colour.a) / 255.0f);
    out += '"';
}

// Breaks long point lists every eight points.
void AppendBreak(std::string& out, std::size_t index, char const* indent)
{
    if (index > 0 && index % 8 == 0) {
        out += '\n';
        out += indent;
    }
}

// Writes every polygon the triangulation reports as one filled path.
class PolygonWriter : public GR_QDTriangulation::TriangulationCallback
{
public:
    // Keeps a reference to the string, which must therefore outlive the writer.
    explicit PolygonWriter(std::string& out) : m_out(out) {}

    std::vector<GR_Point2d>& Container() override { return m_points; }
    void PolygonReady() override
    {
        // The points arrive through Container. Fewer than three enclose no area, so nothing is
        // written for them.
        if (m_points.size() < 3)
            return;
        // The outline takes the colour of the fill. With SVG's default stroke width of 1 each
        // polygon reaches half a unit past its edge, so neighbouring pieces overlap instead of
        // showing a seam.
        m_out += "  <path stroke=\"";
        AppendRgb(m_out, m_colour);
        m_out += "\" fill=\"";
        AppendRgb(m_out, m_colour);
        m_out += '"';
        AppendOpacity(m_out, "stroke-opacity", m_colour);
        AppendOpacity(m_out, "fill-opacity", m_colour);
        m_out += " d=\"";
        for (std::size_t i = 0; i < m_points.size(); ++i) {
            AppendBreak(m_out, i, "        ");
            m_out += i == 0 ? "M " : "L ";
            AppendInt(m_out, TruncatedPixel(RoundToGrid(m_points[i].x)));
            m_out += ' ';
            AppendInt(m_out, TruncatedPixel(RoundToGrid(m_points[i].y)));
            m_out += ' ';
        }
        m_out += "z\" />\n";
    }

    // Must be set before Triangulate is called, because PolygonReady reads it for each polygon.
    VS_RGBA m_colour{0, 0, 0, 255};

private:
    std::vector<GR_Point2d> m_points;
    std::string& m_out;
};

// The polyline of a path transformed into grid units, each point snapped to the grid, repeats left out.
GR_BezierPath2d GridPolyline(GR_BezierPath2d const& path, GR_Matrix2x3 const& toGrid)
{
    std::vector<GR_Point2d> points;
    // The path is transformed before it is discretised, so the curve is split to suit its size in
    // the output, not its size in the source drawing.
    GR_BezierPathDiscretizer(kDiscretiserScale, nullptr).Discretize(path * toGrid, points);
    GR_BezierPath2d polyline;
    bool first = true;
    GR_Point2d last;
    for (GR_Point2d const& point : points) {
        GR_Point2d const snapped(RoundToGrid(point.x), RoundToGrid(point.y));
        // Compares with the previous point alone, so a closed path keeps an end point equal to its
        // start. A path that fits within one grid step shrinks to a single point, which
        // CreateOrRetrieveSymbol then leaves out.
        if (!first && snapped.x == last.x && snapped.y == last.y)
            continue;
        polyline.Append(snapped, true);
        last = snapped;
        first = false;
    }
    return polyline;
}

bool IsDrawnLine(GR_LineStyle const& style)
{
    // Thick lines were turned into hairlines during conversion and so pass this test as well.
    // Strokes of the remaining types are not drawn, though they still took part in forming the
    // contours.
    return style.GetLineType() == GR_LineStyle::HairLine;
}

// Frames of a track split into runs of consecutive frames: {start, end} pairs.
std::vector<std::pair<int, int>> ConsecutiveRuns(std::vector<int> const& frames)
{
    // Expects ascending frames without repeats, as WriteTracks collects them: 1, 2, 3, 7, 8 gives
    // {1, 3} and {7, 8}.
    std::vector<std::pair<int, int>> runs;
    for (int const frame : frames) {
        if (!runs.empty() && runs.back().second + 1 == frame)
            runs.back().second = frame;
        else
            runs.emplace_back(frame, frame);
    }
    return runs;
}

// The runs of stroke points a contour walk takes.
struct PlazmicRun
{
    int m_first = 0;
    int m_count = 0;
};

// A copy of the scene's scene-planning order, so that the export changes nothing of the scene's.
std::unique_ptr<AS_SPCompositionOrder> CopyOrder(CDopeSheetObj& scene)
{
    auto order = std::make_unique<AS_SPCompositionOrder>(&scene);
    order->CopyFrom(*scene.GetSPCompositionOrder());
    order->InvalidateFrameRange();
    return order;
}

// The scene's levels in composition order that expose drawings at the frame, and whether each does.
template <class Visit> void ForEachVectorLevel(CDopeSheetObj& scene, AS_SPCompositionOrder& order, Visit&& visit)
{
    AS_CellIterator iterator(&scene, &order);
    if (!iterator.BeginVisibleFullIteration(true))
        return;
    // The vector levels are gathered once, in the scene's list order. The visitor is then called
    // for each of them at each frame, with or without a drawing there, so it has to test for one
    // itself.
    std::vector<AS_DopeSheetLevelObj*> levels;
    for (std::size_t index = 0; index < scene.GetNumberOfLevel(); ++index)
        if (AS_DopeSheetLevelObj* level = scene.GetLevelListElem(index).GetLevel();
            level && level->GetType() == kVectorLevelType)
            levels.push_back(level);
    do {
        int const frame = iterator.GetCurrentFrame();
        for (AS_DopeSheetLevelObj* level : levels)
            visit(*level, frame);
    } while (iterator.NextFrame());
}

} // namespace IM_QdsToPlazmicDetail

namespace plazmic = IM_QdsToPlazmicDetail;

bool IM_QdsToPlazmic::Symbol::operator<(Symbol const& other) const
{
    // The position is not part of the key, so a drawing that merely moves stays one symbol. The
    // exact matrix is left out too: the rounded reference points stand for it, and tiny numeric
    // differences between frames don't cause another conversion.
    auto key = [](Symbol const& s) {
        return std::tuple(s.m_sceneId, s.m_levelId, s.m_drawingId, s.m_reference[0].x, s.m_reference[0].y,
                          s.m_reference[1].x, s.m_reference[1].y);
    };
    return key(*this) < key(other);
}

IM_QdsToPlazmic::IM_QdsToPlazmic(UT_Progress* progress, int width, int height)
    : m_height(height), m_width(width), m_progress(progress)
{
}

IM_QdsToPlazmic::~IM_QdsToPlazmic()
{
    // A file still open here was not finished by EndExport, so its temporary is removed. After a
    // successful EndExport m_file is null and the result stays.
    CleanUpSymbols();
    if (m_file)
        Abandon(UT_String());
}

void IM_QdsToPlazmic::CleanUpSymbols()
{
    // The set owns the converted drawings through raw pointers, and the instances in
    // m_compositions hold copies of those pointers. Both are emptied together so that no instance
    // keeps a deleted drawing.
    for (Symbol const& symbol : m_symbols)
        delete symbol.m_drawing;
    m_symbols.clear();
    m_compositions.clear();
}

bool IM_QdsToPlazmic::AdvanceProgressBar(UT_Progress* progress, bool step)
{
    // False means the user cancelled; without a progress object the work simply goes on.
    if (!progress)
        return true;
    if (step)
        progress->NextStep();
    return !progress->Cancelled();
}

VS_RGBA IM_QdsToPlazmic::Sg_rgbaFromColorID(CM_ColorId_t const& id, CGraphicOps& context)
{
    return GR_StrokeDisplayColor(context, id);
}

void IM_QdsToPlazmic::PrepareScene(CDopeSheetObj& scene, bool, SPO_SettingsMgr const*)
{
    if (!m_progress)
        return;
    std::unique_ptr<AS_SPCompositionOrder> const order = plazmic::CopyOrder(scene);
    unsigned int count = 0;
    plazmic::ForEachVectorLevel(scene, *order, [&count](AS_DopeSheetLevelObj& level, int frame) {
        auto const* drawings = dynamic_cast<AS_DrawingLevelObj const*>(&level);
        // One step per level and frame stands for ComposeFrames, and a second one, where there is
        // a drawing, for WriteTracks. The total is an estimate, since those two count rendering
        // entries and instances.
        count += 1 + (drawings && drawings->GetDrawing(static_cast<unsigned>(frame)) ? 1 : 0);
    });
    m_progress->SetRange(0, std::max(count, 1u), 1);
}

bool IM_QdsToPlazmic::BeginExport(CDopeSheetObj&, PL_FileSpec const& file, int fps)
{
    m_error.clear();
    m_leftOut.clear();
    m_target = file;
    // An invalid file spec is given an error code of its own, so both failures end in the same
    // message. The temporary lies beside the target, which keeps the rename in EndExport within
    // one folder.
    if (int const error = file.IsValid() ? DB_SaveFile::TemporaryBeside(file, m_temporary) : EINVAL; error != 0) {
        m_error = DB_SaveFile::FailureMessage(file, error);
        return false;
    }
    try {
        m_file = std::make_unique<DB_SaveFile>(m_temporary);
    } catch (DB_Exception const& failure) {
        DB_FileSystem::Get().Remove(m_temporary.GetUTF8Path());
        m_error = failure.GetMessage();
        return false;
    }
    float const rate = fps == 0 ? 1.0f : static_cast<float>(fps);
    // Whole milliseconds, rounded down: 24 frames per second gives 41, and a rate of 0 counts as 1
    // and gives 1000. All times in the file are multiples of this number, so the end of one track
    // and the start of another meet exactly.
    m_frameDuration = static_cast<int>((1.0f / rate) * 1000.0f);

    std::string& out = m_pending;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" "
           "width=\"";
    plazmic::AppendInt(out, m_width);
    out += "\" height=\"";
    plazmic::AppendInt(out, m_height);
    out += "\" viewBox=\"0 0 ";
    plazmic::AppendInt(out, m_width);
    out += ' ';
    plazmic::AppendInt(out, m_height);
    out += "\">\n<title>SVG Export</title>\n";
    Flush();
    // Flush abandons the export when the write fails, so the file pointer tells whether the header
    // got through.
    return m_file != nullptr;
}

bool IM_QdsToPlazmic::ExportScene(CDopeSheetObj& scene, bool, SPO_SettingsMgr const*)
{
    if (!m_file)
        return false;
    VS_RGBA const background = scene.GetBackgroundColor();
    Write("<rect visibility=\"visible\" id=\"background\" width=\"");
    std::string text;
    plazmic::AppendInt(text, m_width);
    text += "\" height=\"";
    plazmic::AppendInt(text, m_height);
    text += "\" fill=\"";
    plazmic::AppendRgb(text, background);
    text += "\" />\n\n";
    Write(text);

    bool const composed = ComposeFrames(scene);
    // Read before CleanUpSymbols empties the list. The value -1 matches no track when there are no
    // frames.
    int const lastFrame = m_compositions.empty() ? -1 : m_compositions.back()->m_frame;
    bool const written = composed && WriteTracks(scene, lastFrame);
    CleanUpSymbols();
    // A null m_file means that a write failed and Abandon already recorded the reason. With the
    // file still there, the stop came from the user, so the cancelled text applies.
    if (!written && m_file)
        Abandon(UT_LoadString("IDS_IM_SVG_CANCELLED", "IM_Strings"));
    return written && m_file;
}

bool IM_QdsToPlazmic::ComposeFrames(CDopeSheetObj& scene)
{
    std::unique_ptr<AS_SPCompositionOrder> const copied = plazmic::CopyOrder(scene);
    AS_SPCompositionOrder& order = *copied;
    AS_CellIterator iterator(&scene, &order);
    // A scene without frames to visit is no failure: the result is an SVG that holds just the
    // background.
    if (!iterator.BeginVisibleFullIteration(true))
        return true;
    auto const aspect =
        static_cast<float>(m_height > 0 ? static_cast<float>(m_width) / static_cast<float>(m_height) : 1.0f);
    do {
        int const frame = iterator.GetCurrentFrame();
        AS_DopeSheetRenderData renderData;
        renderData.SetPaletteList(scene.GetPalList());
        AS_DopeSheetCompositor compositor;
        compositor.Compose(&renderData, &order, frame, kNoLevelId, scene.GetCurrentCamera(), false, false, true, false,
                           VL_View::CameraView);

        VL_CameraView view(VL_CameraView::Front, 1.0f);
        view.SetCamera(scene.GetCurrentCamera());
        view.SetAspectRatio(aspect);
        view.SetReferenceAspectRatio(aspect);
        SP_Cube bounds;
        renderData.GetBoundingCube(bounds);
        view.SetSceneBox(bounds);
        view.SetCompositionOrder(&order);
        auto const at = static_cast<double>(frame);

        // Takes the projection's range of -1 to 1 to pixels with y pointing down. At 1920 by 1080
        // the centre (0, 0) lands on (960, 540) and the top left corner (-1, 1) on (0, 0).
        VS_Matrix output;
        output.ScaleMatrix(1.0f, -1.0f, 1.0f);
        output.Translate(1.0f, 1.0f, 0.0f);
        output.Scale(static_cast<float>(m_width) * 0.5f, static_cast<float>(m_height) * 0.5f, 1.0f);
        VS_Matrix const device = view.GetViewMatrix(at) * view.GetProjectionMatrix(at) * output;

        auto composition = std::make_unique<Composition>();
        composition->m_frame = frame;
        composition->m_instances.reserve(renderData.GetRenderingList().size());
        for (AS_DopeSheetRenderData::LevelInfo const& entry : renderData.GetRenderingList()) {
            if (!AdvanceProgressBar(m_progress, true))
                return false;
            PlaceLevelInComposition(scene, *composition, entry.m_level, entry.m_matrix, device);
        }
        m_compositions.push_back(std::move(composition));
    } while (iterator.NextFrame());
    return true;
}

void IM_QdsToPlazmic::NoteLeftOut(AS_DopeSheetLevelObj const& level)
{
    UT_String const name = level.GetLevelName();
    // Each name is listed once, in the order first met, however many frames show the level; levels
    // that share a name share the entry.
    if (std::find(m_leftOut.begin(), m_leftOut.end(), name) == m_leftOut.end())
        m_leftOut.push_back(name);
}

UT_String IM_QdsToPlazmic::GetLeftOutMessage() const
{
    if (m_leftOut.empty())
        return UT_String();
    UT_String names;
    for (UT_String const& name : m_leftOut) {
        if (!names.empty())
            names += UT_String(", ");
        names += name;
    }
    return UT_FormatMessage(UT_LoadString("IDS_IM_SVG_LEVELS_LEFT_OUT", "IM_Strings"), names);
}

// Adds at most one instance per rendering entry. Its index in the composition serves WriteTracks
// as the level's slot, so entries that aren't vector levels take none.
void IM_QdsToPlazmic::PlaceLevelInComposition(CDopeSheetObj& scene, Composition& composition,
                                              AS_DopeSheetLevelObj* level, VS_Matrix const& entryMatrix,
                                              VS_Matrix const& device)
{
    if (!level)
        return;
    if (level->GetType() == kBitmapLevelType || level->GetType() == kMediaLinkLevelType)
        NoteLeftOut(*level);
    if (level->GetType() != kVectorLevelType)
        return;
    SymbolInstance instance;
    VS_Matrix const combined = entryMatrix * device;
    VS_Vector const origin = combined.TransformVector(VS_Vector(0.0f, 0.0f, 0.0f));
    // Phrased as a negated range so that a NaN depth also counts as outside. The blank instance
    // holds the slot and keeps the levels after it at the same index as in other frames;
    // WriteTracks passes over it for want of a level.
    if (!(origin.z >= -1.0f && origin.z <= 1.0f)) {
        composition.m_instances.push_back(instance);
        return;
    }
    // The images of the two unit axes give scale and rotation. The position stays in the instance,
    // which lets a panning level reuse one converted drawing.
    VS_Vector const u = combined.TransformFloatingVector(VS_Vector(1.0f, 0.0f, 0.0f));
    VS_Vector const v = combined.TransformFloatingVector(VS_Vector(0.0f, 1.0f, 0.0f));
    instance.m_x = origin.x;
    instance.m_y = origin.y;
    auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(level);
    if (drawings) {
        Symbol& symbol = instance.m_symbol;
        symbol.m_matrix = GR_Matrix2x3(GR_Vector2d(u.x, u.y), GR_Vector2d(v.x, v.y));
        symbol.m_sceneId = scene.GetId().GetId();
        symbol.m_levelId = level->GetLevelId();
        symbol.m_drawingId = drawings->GetCellDrawingId(static_cast<unsigned>(composition.m_frame));
        symbol.m_level = level;
        // The images of two axis vectors determine the 2 x 2 part of the matrix, so once rounded
        // they can stand for it in the symbol's ordering.
        GR_Point2d const up = symbol.m_matrix.Transform(GR_Point2d(0.0, plazmic::kReferenceLength));
        GR_Point2d const right = symbol.m_matrix.Transform(GR_Point2d(plazmic::kReferenceLength, 0.0));
        symbol.m_reference[0] = GR_Point2d(std::floor(up.x + 0.5), std::floor(up.y + 0.5));
        symbol.m_reference[1] = GR_Point2d(std::floor(right.x + 0.5), std::floor(right.y + 0.5));
        CreateOrRetrieveSymbol(scene, symbol);
    } else {
        instance.m_x = 0.0;
        instance.m_y = 0.0;
    }
    composition.m_instances.push_back(instance);
}

void IM_QdsToPlazmic::CreateOrRetrieveSymbol(CDopeSheetObj& scene, Symbol& symbol)
{
    // Takes over the matrix and the drawing of the first equal symbol, so all its instances share
    // one conversion. A symbol known to have no drawing is found here as well and isn't looked up
    // again.
    if (auto const known = m_symbols.find(symbol); known != m_symbols.end()) {
        symbol.m_matrix = known->m_matrix;
        symbol.m_drawing = known->m_drawing;
        return;
    }
    symbol.m_drawing = nullptr;
    auto const* level = dynamic_cast<AS_DrawingLevelObj const*>(symbol.m_level);
    AS_DopeSheetDrawingObj const* cell = level ? level->GetDrawing(symbol.m_drawingId) : nullptr;
    auto const* source = cell ? dynamic_cast<GR_VectorDrawingObj const*>(cell->GetDrawingObj()) : nullptr;
    // The cell holds a drawing, but not a vector one; its level joins the list of those left out.
    if (!source && cell && cell->GetDrawingObj())
        NoteLeftOut(*symbol.m_level);
    if (source) {
        // Scales the matrix to 32 units per output pixel. It has no translation, as the position
        // is applied in InstantiateSymbol.
        GR_Matrix2x3 const toGrid(
            GR_Vector2d(symbol.m_matrix.m00 * plazmic::kGridScale, symbol.m_matrix.m01 * plazmic::kGridScale),
            GR_Vector2d(symbol.m_matrix.m10 * plazmic::kGridScale, symbol.m_matrix.m11 * plazmic::kGridScale));
        auto converted = std::make_unique<GR_VectorDrawingObj>();
        CGraphicOps context(CGraphicOps::DefaultRenderer());
        context.AttachPalettes(scene.GetPalList());
        GR_DrawingAccess access(&context);
        access.SetCurrentDrawing(converted.get());
        access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
        // All strokes meet in one layer, so that lines of every source layer cut each other's regions.
        GR_Layer* const target = access.CreateLayerAbove(GR_Layer::GeneralLayer, nullptr);
        for (unsigned index = 0; GR_Layer* layer = source->GetLayerAt(index); ++index)
            for (GR_VectorStroke const* stroke : layer->GetStrokes()) {
                // The copy keeps the stroke's other data, such as its colour, and replaces the
                // path alone.
                GR_StrokeData data(*stroke, plazmic::GridPolyline(stroke->GetPath(), toGrid));
                if (data.m_lineStyle.GetLineType() == GR_LineStyle::ThickLine)
                    data.m_lineStyle.SetLineType(GR_LineStyle::HairLine);
                if (data.m_path.GetNumPoints() >= 2)
                    access.Insert(data, target);
            }
        access.EndOperations(true);
        // The access object lets go of the drawing before ownership passes to the symbol; from
        // then on CleanUpSymbols deletes it.
        access.SetCurrentDrawing(nullptr);
        symbol.m_drawing = converted.release();
    }
    // Inserted even with a null drawing, so that the set remembers the failed lookup too.
    m_symbols.insert(symbol);
}

bool IM_QdsToPlazmic::WriteTracks(CDopeSheetObj& scene, int lastFrame)
{
    std::size_t most = 0;
    for (auto const& composition : m_compositions)
        most = std::max(most, composition->m_instances.size());
    // Going slot by slot keeps the output in the order of the rendering list, which matters
    // because SVG paints later elements over earlier ones.
    for (std::size_t index = 0; index < most; ++index)
        for (std::size_t c = 0; c < m_compositions.size(); ++c) {
            Composition& composition = *m_compositions[c];
            if (index >= composition.m_instances.size())
                continue;
            if (!AdvanceProgressBar(m_progress, true))
                return false;
            SymbolInstance& instance = composition.m_instances[index];
            if (instance.m_written || !instance.m_symbol.m_level)
                continue;
            instance.m_written = 1;
            std::vector<GR_Point2d> positions{GR_Point2d(instance.m_x, instance.m_y)};
            std::vector<int> frames{composition.m_frame};
            // The search doesn't stop at a gap. If a slot shows A in frames 1 and 2, B in 3 and A
            // in 4, the first track is A with frames 1, 2, 4 and the second is B with 3. Marking
            // the instances as written keeps A from starting again at frame 4.
            for (std::size_t later = c + 1; later < m_compositions.size(); ++later) {
                Composition& next = *m_compositions[later];
                if (index >= next.m_instances.size())
                    continue;
                SymbolInstance& other = next.m_instances[index];
                if (other.m_symbol.m_level && other.m_symbol == instance.m_symbol) {
                    other.m_written = 1;
                    positions.emplace_back(other.m_x, other.m_y);
                    frames.push_back(next.m_frame);
                }
            }
            InstantiateSymbol(scene, instance.m_symbol, positions, frames, frames.back() == lastFrame);
            // InstantiateSymbol returns nothing, so a failed write shows only in the file having
            // gone.
            if (!m_file)
                return false;
        }
    return true;
}

void IM_QdsToPlazmic::InstantiateSymbol(CDopeSheetObj& scene, Symbol const& symbol,
                                        std::vector<GR_Point2d> const& positions, std::vector<int> const& frames,
                                        bool visibleAtEnd)
{
    if (!symbol.m_drawing || frames.empty())
        return;
    int const first = frames.front();
    // Counts both ends: frames 1, 2, 4 span 4 frames and get the fractions 0, 0.25 and 0.75. The
    // frame after the last one gives exactly 1, where the animation ends.
    int const span = frames.back() - first + 1;
    auto fraction = [&](int frame) { return static_cast<float>(frame - first) / static_cast<float>(span); };

    // The outer group carries the movement. The named group inside starts hidden, and the second
    // animation switches its visibility through the id, which the counter keeps different for each
    // track.
    Write("<g>\n");
    std::string const name = "drawing" + std::to_string(m_drawingCounter++);
    WriteDrawing(scene, *symbol.m_drawing, name);

    std::string out = "<animateTransform attributeName=\"transform\" begin=\"";
    // Widened before multiplying, so that a long scene can't overflow int.
    plazmic::AppendInt(out, static_cast<long long>(m_frameDuration) * first);
    out += "ms\" dur=\"";
    plazmic::AppendInt(out, static_cast<long long>(m_frameDuration) * span);
    out += "ms\" calcMode=\"discrete\" keyTimes=\"";
    for (int const frame : frames) {
        plazmic::AppendFixed4(out, fraction(frame));
        out += ';';
    }
    out += "1\" values=\"";
    auto appendPosition = [&out](GR_Point2d const& position) {
        plazmic::AppendInt(out, static_cast<long long>(position.x));
        out += ',';
        plazmic::AppendInt(out, static_cast<long long>(position.y));
    };
    for (GR_Point2d const& position : positions) {
        appendPosition(position);
        out += ';';
    }
    // SVG requires as many values as key times. The closing 1 needs one too, and repeating the
    // last position keeps the drawing in place: frames 1, 2, 4 give the times 0, 0.25, 0.75, 1 and
    // four positions.
    appendPosition(positions.back());
    out += "\" fill=\"freeze\" />\n";

    out += "<animate xlink:href=\"#" + name + "\" attributeName=\"visibility\" begin=\"";
    plazmic::AppendInt(out, static_cast<long long>(m_frameDuration) * first);
    out += "ms\" dur=\"";
    plazmic::AppendInt(out, static_cast<long long>(m_frameDuration) * span);
    out += "ms\" keyTimes=\"";
    // Each run gives one time to appear and one to vanish, the latter at the frame after its end.
    // Frames 1, 2, 4 form the runs {1, 2} and {4, 4} and the times 0, 0.5, 0.75, 1.
    std::vector<std::pair<int, int>> const runs = plazmic::ConsecutiveRuns(frames);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        plazmic::AppendFixed4(out, fraction(runs[r].first));
        out += ';';
        plazmic::AppendFixed4(out, fraction(runs[r].second + 1));
        out += r + 1 < runs.size() ? ";" : "\" fill=\"freeze\" values=\"";
    }
    for (std::size_t r = 0; r < runs.size(); ++r) {
        bool const last = r + 1 == runs.size();
        out += "visible;";
        // The final value is frozen, so it decides what stays on screen afterwards. A track that
        // reaches the scene's last frame remains visible; an earlier one must end hidden.
        out += last && visibleAtEnd ? "visible" : "hidden";
        out += last ? '"' : ';';
    }
    out += "/>\n</g>\n";
    Write(out);
    // Flushing after each track lets WriteTracks notice a failed write at once instead of
    // composing further text.
    Flush();
}

void IM_QdsToPlazmic::WriteDrawing(CDopeSheetObj& scene, GR_VectorDrawingObj const& drawing, std::string const& name)
{
    CGraphicOps context(CGraphicOps::DefaultRenderer());
    context.AttachPalettes(scene.GetPalList());
    std::string out = "\n<g id=\"" + name + "\" visibility=\"hidden\" >\n";
    plazmic::PolygonWriter writer(out);
    GR_QDTriangulation triangulation(&writer);
    for (unsigned index = 0; GR_Layer* layer = drawing.GetLayerAt(index); ++index) {
        // The contours come from the layer's topology, so it is brought up to date before they are
        // read.
        layer->UpdateTopology();
        for (GR_Contour const* contour : layer->GetContours()) {
            UT_SharedPtr<GR_Color> const inside = contour->GetInsideColor();
            if (contour->IsOutlineContour() || !inside || inside->GetColorID() == CM_ColorId_t(CM_kNoColorId))
                continue;
            writer.m_colour = Sg_rgbaFromColorID(inside->GetColorID(), context);
            // The collection is shared by all contours of the drawing; without this, the previous
            // region's points would be filled again.
            triangulation.PointCollection().Clear();
            WriteContour(triangulation, *contour);
            // Holes go into the same collection as further paths, so the region is triangulated
            // together with them and not as a solid shape.
            for (GR_Component const* hole : contour->GetChildren())
                if (hole->GetOutlineContour())
                    WriteContour(triangulation, *hole->GetOutlineContour());
            if (!triangulation.PointCollection().IsEmpty())
                triangulation.Triangulate();
        }
        // Lines follow the fills of their layer and are therefore painted over them.
        for (GR_VectorStroke const* stroke : layer->GetStrokes()) {
            if (!plazmic::IsDrawnLine(stroke->GetLineStyle()))
                continue;
            VS_RGBA const colour = Sg_rgbaFromColorID(stroke->GetLineStyle().GetColorID(), context);
            out += "  <polyline fill=\"none\" stroke=\"";
            plazmic::AppendRgb(out, colour);
            out += '"';
            plazmic::AppendOpacity(out, "stroke-opacity", colour);
            out += " points=\"";
            GR_BezierPath2d const& path = stroke->GetPath();
            for (unsigned j = 0; j < path.GetNumPoints(); ++j) {
                plazmic::AppendBreak(out, j, "          ");
                GR_Point2d const point = path.GetPoint(j);
                plazmic::AppendInt(out, plazmic::TruncatedPixel(point.x));
                out += ' ';
                plazmic::AppendInt(out, plazmic::TruncatedPixel(point.y));
                out += ' ';
            }
            out += "\" />\n";
        }
    }
    out += "</g>\n";
    Write(out);
}

void IM_QdsToPlazmic::WriteContour(GR_QDTriangulation& triangulation, GR_Contour const& contour)
{
    // The converted strokes are polylines: their stored points are the walk's points.
    std::vector<GR_Point2d> points;
    std::map<GR_VectorStroke const*, plazmic::PlazmicRun> runs;
    // Copies a stroke's points the first time the walk meets it and returns the same run
    // afterwards. With strokes of 3 and 5 points the runs are {0, 3} and {3, 5}; the indices
    // handed to the callback below count within this joint list.
    auto runOf = [&](GR_VectorStroke* stroke) {
        auto const [known, added] = runs.try_emplace(stroke);
        if (added) {
            GR_BezierPath2d const& path = stroke->GetPath();
            known->second.m_first = static_cast<int>(points.size());
            for (unsigned j = 0; j < path.GetNumPoints(); ++j)
                if (path.IsBoundary(j))
                    points.push_back(path.GetPoint(j));
            known->second.m_count = static_cast<int>(points.size()) - known->second.m_first;
        }
        return known->second;
    };
    GR_TriangulationPointCollection& collection = triangulation.PointCollection();
    bool open = false;
    GR_ForEachContourPoint(&contour, runOf, [&](int index) {
        // The path is opened by its first point, so a contour that yields none adds no empty path,
        // and EndPath is called only after a BeginPath.
        if (!open) {
            collection.BeginPath();
            open = true;
        }
        GR_Point2d const& p = points[static_cast<std::size_t>(index)];
        GR_TriangulationPoint point(plazmic::RoundToGrid(p.x), plazmic::RoundToGrid(p.y));
        collection.AddPoint(point);
    });
    if (open)
        collection.EndPath();
}

bool IM_QdsToPlazmic::EndExport()
{
    if (!m_file)
        return false;
    Write("</svg>\n");
    Flush();
    // Flush may just have abandoned the export, so the pointer is tested again before it is used.
    if (!m_file)
        return false;
    try {
        m_file->Commit();
    } catch (DB_Exception const& failure) {
        Abandon(failure.GetMessage());
        return false;
    }
    // The writer is released before the rename, since some systems refuse to rename a file that is
    // still open.
    m_file.reset();
    DB_FileSystem& fileSystem = DB_FileSystem::Get();
    // Until this succeeds, nothing has touched the target, and a file that was there before keeps
    // its content.
    if (int const error = fileSystem.Rename(m_temporary.GetUTF8Path(), m_target.GetUTF8Path()); error != 0) {
        fileSystem.Remove(m_temporary.GetUTF8Path());
        m_error = DB_SaveFile::FailureMessage(m_target, error);
        return false;
    }
    PL_FileSpec folder = m_target;
    // The result of the sync is not looked at: by now the file bears its final name, and the
    // export counts as done.
    if (folder.Up() == 0)
        fileSystem.SyncFolder(folder.GetUTF8Path());
    return true;
}

void IM_QdsToPlazmic::Write(std::string_view text)
{
    m_pending += text;
    if (m_pending.size() >= plazmic::kFlushSize)
        Flush();
}

void IM_QdsToPlazmic::Flush()
{
    if (!m_file) {
        // Text written after a failure is discarded, so callers may go on writing without a check
        // and the buffer doesn't grow.
        m_pending.clear();
        return;
    }
    try {
        m_file->Write(m_pending.data(), m_pending.size());
        m_pending.clear();
    } catch (DB_Exception const& failure) {
        Abandon(failure.GetMessage());
    }
}

void IM_QdsToPlazmic::Abandon(UT_String const& reason)
{
    // The file is let go before its temporary is removed, and the null pointer marks the export as
    // ended.
    m_file.reset();
    m_pending.clear();
    DB_FileSystem::Get().Remove(m_temporary.GetUTF8Path());
    // The first reason stands; a later call, such as the destructor's with an empty text, doesn't
    // replace it.
    if (m_error.empty())
        m_error = reason;
}
