#pragma once

#include "graphics/canvas/VS_CanvasObjBuilder.h"
#include "graphics/canvas/VS_CanvasObjId.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/drawing/GR_StrokeTable.h"
#include "graphics/fill/GR_QDTriangulation.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Shared by the layer renderer and the software renderer, so that both draw a layer alike.

// The value with its mantissa cleared: the power of two at or below it, sign kept.
float GR_ClearMantissa(float value);
// The colour a stroke of that palette colour is drawn in, through the context's colour transform: a texture strokes
// opaque black, a gradient in its first stop with that stop's alpha.
VS_RGBA GR_StrokeDisplayColor(CGraphicOps& ops, const CM_ColorId_t& id);
// Where a gradient or texture fill lies in the drawing: the colour's own placement, or, before one was chosen, a
// default one at the corner of the contour's box.
GR_Matrix2x3 GR_FillPlacement(const GR_Color& color, const GR_Box2d& box);

// A contour's walk as points of its strokes' flattened runs: each stroke run backwards when the walk arrives at its
// first end, forwards otherwise, without its last point (the next run's first). runOf(stroke) gives {first, count}.
// False, with nothing added, when the runs together give too few points to enclose an area.
template <class RunOf, class Add> bool GR_ForEachContourPoint(const GR_Contour* contour, RunOf&& runOf, Add&& add)
{
    int total = 0;
    bool enough = false;
    contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        if (!enough) {
            total += runOf(end.GetStroke()).m_count - 1;
            enough = total > 2;
        }
    });
    if (!enough)
        return false;
    contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        const auto run = runOf(end.GetStroke());
        if (end.GetExtremity() == GR_StrokeAccess::FirstEnd) {
            for (int position = run.m_count - 1; position >= 1; --position)
                add(run.m_first + position);
        } else {
            for (int position = 0; position <= run.m_count - 2; ++position)
                add(run.m_first + position);
        }
    });
    return true;
}

class CGraphicOps;
class GR_BezierPath2d;
class GR_Color;
class GR_Contour;
class GR_GraphicOpsColorTransform;
class GR_Layer;
class GR_LineStyle;
class GR_TextLayerInterface;
class GR_VectorDrawingObj;
class GR_VectorStroke;
class UT_Node;
class VS_CanvasObj;
class VS_Canvas;
class VS_CanvasObjBuilder;
class VS_Shader;

// The polylines the layers' recordings flattened stroke paths into, for a renderer that flattens the same paths at the
// same scale soon after (the outline of a drawing, drawn after its layers in the same frame: after a move of every
// stroke it would flatten each moved path again). Each polyline is kept with a copy of the path it was made from and
// is given only for a path equal to that copy point for point and boundary for boundary, at the same scale:
// flattening depends on nothing else, so it is the very polyline flattening the path again would give.
class GR_FlattenedPaths
{
public:
    void Keep(const GR_BezierPath2d& path, double scale, const GR_Point2d* points, std::size_t count);
    // Appends the polyline kept for the path at that scale; false, with nothing appended, when none is.
    bool AppendKept(const GR_BezierPath2d& path, double scale, std::vector<GR_Point2d>& out);
    void Clear();
    // Whether a polyline was asked for since the last call.
    bool TakeAsked() { return std::exchange(m_asked, false); }

private:
    struct Entry
    {
        double m_scale = 0.0;
        std::size_t m_coordinateFirst = 0;
        std::size_t m_coordinateCount = 0;
        std::size_t m_boundaryFirst = 0;
        std::size_t m_boundaryCount = 0;
        std::size_t m_pointFirst = 0;
        std::size_t m_pointCount = 0;
    };
    bool IsKeptPath(const Entry& entry, const GR_BezierPath2d& path) const;

    // By the path's address, checked against the copy.
    GR_StrokeTable<Entry> m_entries;
    std::vector<float> m_coordinates;
    std::vector<unsigned> m_boundaries;
    std::vector<GR_Point2d> m_points;
    bool m_asked = false;
};

// Per listed contour or stroke of a layer, in building order: its flat-object number, the palette colour it was
// drawn with and that colour's gradient or texture shader (0 for none).
struct GR_LayerRendererColorRefData
{
    std::vector<uint32_t> m_numbers;
    std::vector<CM_ColorId_t> m_colorIds;
    std::vector<VS_CanvasObjId> m_shaderIds;
};

// Turns a vector layer into a recorded canvas object kept in the canvas-object cache under the layer's id and the
// power-of-two scale it was flattened at, and plays it. A recording holds the filled contours (triangulated into one
// shared vertex pool) and then the stroke groups; each contour and each group is one numbered flat object, so that
// palette changes, colour transforms and picking passes recolour it in place instead of rebuilding it.
//
// Numbering is the contract between building and recolouring: drawable contours get 1 to N in the layer's contour
// order, stroke groups N + 1 onwards in group order. Contours are then drawn sorted by colour id, contours of one
// colour keeping their layer order, and groups follow the creation order of their strokes, so two builds of one
// layer record the same stream.
//
// Not reentrant: one build must finish before the same renderer builds another layer.
class GR_LayerRenderer
{
public:
    struct DiscretizedVectorStrokeInfo
    {
        int32_t m_first = 0;
        int32_t m_count = 0;
    };
    struct ContourElem
    {
        const GR_Contour* m_contour = nullptr;
        uint32_t m_number = 0;
    };
    using ContourCol = std::vector<ContourElem>;
    using StrokeGroups = std::vector<std::vector<GR_VectorStroke*>>;

    static constexpr VS_RGBA s_defaultStrokeColor{64, 128, 255, 255};
    static constexpr unsigned char s_drawMask = 0x11;
    static constexpr unsigned char s_transformedDrawMask = 0x15;
    static constexpr unsigned char s_pickingMask = 0x02;

    GR_LayerRenderer();
    GR_LayerRenderer(const GR_LayerRenderer&) = delete;
    GR_LayerRenderer& operator=(const GR_LayerRenderer&) = delete;
    virtual ~GR_LayerRenderer();

    // Draws the layer onto the context's canvas through the cache.
    void Draw(CGraphicOps& ops, const GR_Layer* layer);
    // The drawing's layers, bottom first, each as Draw draws it, onto a canvas that notes what it draws: in runs of
    // layers, each a group of the canvas, so that a run none of whose layers changed since the canvas noted it costs
    // one look-up however many layers it holds. False, with nothing drawn, for any other canvas, for picking and
    // through a colour transform.
    bool DrawLayers(CGraphicOps& ops, const GR_VectorDrawingObj& drawing);
    // Records the layer; the caller owns the result, null when the builder gives none.
    VS_CanvasObj* BuildCanvasObj(CGraphicOps& ops, const GR_Layer* layer, bool fills, bool strokes, double threshold);
    // The context's scale (× 0.8 outside drawing mode) lowered to a power of two.
    float GetDiscretizationScale(CGraphicOps& ops) const;
    void Init(CGraphicOps& ops);

    // Appends the drawable contours numbered from counter + 1 (advancing it) and sorts them by colour id, equal
    // colours in layer order.
    void GetSortedDrawableContours(const GR_Layer* layer, ContourCol& col, uint32_t& counter) const;
    // The drawn strokes (line types 2 to 4) in groups of connected strokes of one style.
    static void FillAndSortStrokeCol(StrokeGroups& groups, const GR_Layer* layer);
    DiscretizedVectorStrokeInfo GetDiscretizedStrokeInfo(GR_VectorStroke* stroke);
    void DiscretizeBezierPath(double scale, std::vector<GR_Point2d>& out, const GR_BezierPath2d& path);
    bool ContourIsInteresting(CGraphicOps& ops, const GR_Contour* contour, double threshold) const;
    void FeedContourPointsToCollection(const GR_Contour* contour);
    void DrawContour(CGraphicOps& ops, const GR_Contour* contour, uint32_t value, double threshold);
    // The same contour as a path of rings that the back end fills itself.
    void DrawHighLevelContour(CGraphicOps& ops, const GR_Contour* contour, uint32_t value, double threshold);

    // Strokes.
    bool GetStrokeRenderingParameter(CGraphicOps& ops, const GR_LineStyle& style, VS_RGBA& color, bool& zeroWidth,
                                     float& width) const;
    void DrawStroke(CGraphicOps& ops, const DiscretizedVectorStrokeInfo& run, VS_RGBA color, bool zeroWidth,
                    float width, uint32_t value, unsigned flags);
    void DrawStrokeSegment(VS_CanvasObjBuilder* builder, const std::vector<GR_Vector2d>& polygon, const GR_Point2d& a,
                           const GR_Point2d& b, float width, bool continues) const;
    void DrawInnerStrokeSegment(VS_CanvasObjBuilder* builder, const std::vector<GR_Vector2d>& polygon,
                                const GR_Point2d& p, const GR_Point2d& c, const GR_Point2d& n, float width) const;
    // Direct drawing onto the context's canvas, no cache.
    void DrawBezierPath(CGraphicOps& ops, const GR_BezierPath2d& path, const GR_LineStyle& style, float factor);
    void DrawBezierPath(CGraphicOps& ops, const GR_BezierPath2d& path, VS_RGBA color, bool zeroWidth, float width,
                        float factor);
    void DrawContourOutline(CGraphicOps& ops, const GR_Contour* contour, VS_RGBA color);
    void DrawSingleContourOutline(CGraphicOps& ops, const GR_Contour* contour, VS_RGBA color);
    void DrawVectorStrokeCenterLine(CGraphicOps& ops, const GR_VectorStroke* stroke, VS_RGBA color);
    // The outlines of the text's glyphs and its transformed box, in one colour.
    void DrawTextLayerOutline(CGraphicOps& ops, GR_TextLayerInterface* textLayer, VS_RGBA color);

    // Recolouring in place.
    void UpdateColors(CGraphicOps& ops, const GR_Layer* layer, VS_Shader* shader);
    void ApplyDrawingPicking(CGraphicOps& ops, const GR_Layer* layer, VS_Shader* shader);
    void ApplySPPicking(CGraphicOps& ops, const GR_Layer* layer, VS_Shader* shader);
    void InitColorRefDataForLayer(CGraphicOps& ops, GR_LayerRendererColorRefData& data, const GR_Layer* layer);

    const std::vector<GR_Point2d>& GetPointArray() const { return m_points; }
    // Where the stroke paths this renderer flattens are kept, and looked for before one is flattened for a centre
    // line; null for none. Kept for the frame of the canvas the layers are drawn in.
    void ShareFlattenings(GR_FlattenedPaths* flattened) { m_flattened = flattened; }

private:
    struct LayerRun;
    struct RunVersion;
    struct LayerRuns;
    // What a pass of a frame played for a layer: the tag it was played under and the cache's entry.
    struct FoundRecording
    {
        uint64_t m_tag = 0;
        VS_Shader* m_entry = nullptr;
    };
    // As Draw; with `found`, what was played is noted there.
    void Draw(CGraphicOps& ops, const GR_Layer* layer, FoundRecording* found);
    bool PlayFound(CGraphicOps& ops, const FoundRecording& found);
    void KeepFlatteningsOfFrame(const VS_Canvas& canvas);
    // The runs of the drawing's layers as drawn onto the canvas at that scale and tolerance, walked again unless they
    // were walked for this very frame of the canvas.
    LayerRuns& RunsOf(const GR_VectorDrawingObj& drawing, const VS_Canvas& canvas, float scale, float tolerance);
    // False, with the runs kept as they are, when walking again would find them and their versions unchanged. The
    // keys of the runs are the caller's to make when true.
    static bool WalkRuns(LayerRuns& runs, const GR_VectorDrawingObj& drawing);
    static void WalkAllRuns(LayerRuns& runs, const GR_VectorDrawingObj& drawing,
                            const std::vector<VS_CanvasObjId>& changed, bool logged);
    // After layers were put in, taken out or moved: walks again only the runs from the first place the layer tree
    // changed to the first run after the last that a full walk would find as it was. False, with nothing changed,
    // where it cannot tell the places.
    static bool RewalkChangedRuns(LayerRuns& runs, const GR_VectorDrawingObj& drawing,
                                  const std::vector<VS_CanvasObjId>& changed);
    struct LastWalkOrder;
    struct RewalkSpan;
    // Where the unchanged layers before (`prefixEnd`, null for none) and after the changed places stood in the last
    // walk's runs, and the run the first changed place lies in. False where one is not found where it stood.
    static bool PlaceUnchangedLayers(const LastWalkOrder& order, const UT_Node* prefixEnd, RewalkSpan& span);
    // The runs a walk from the beginning of the span's first run finds, through the changed places and on until a
    // run ends where one of the last walk's ended; the span takes the last walk's run that begins there.
    static std::vector<LayerRun> WalkSpanAgain(const LastWalkOrder& order, RewalkSpan& span);
    // The marks of the last walk's runs from `from` to `to`, sorted.
    static std::vector<uint64_t> SortedMembers(const LayerRuns& runs, std::size_t from, std::size_t to);
    // Whether the walked runs may take their versions as a full walk would give them, replacing the `leaving` runs.
    static bool MayTakeVersionsAsFullWalk(const LayerRuns& runs, const std::vector<uint64_t>& leaving,
                                          const std::vector<LayerRun>& walked);
    // Puts the walked runs in the place of the span's runs: a walked run keeps the version a leaving run of its marks
    // had while none of its layers changed. The runs that stay take new versions for changed layers.
    static void SpliceWalkedRuns(LayerRuns& runs, const RewalkSpan& span, const std::vector<uint64_t>& leaving,
                                 std::vector<LayerRun>& walked, const std::vector<VS_CanvasObjId>& changed);
    // The run's version: the one of its marks in `before` while none of its layers changed, a new one otherwise. False
    // when another run of this walk has the same marks.
    static bool TakeVersion(LayerRuns& runs, std::unordered_map<uint64_t, RunVersion>& before, LayerRun& run,
                            const std::vector<VS_CanvasObjId>& changed);
    // New versions (and ids) for the runs of changed layers among runs that stand as the last walk found them.
    static void RenewChangedRuns(LayerRuns& runs, std::size_t from, std::size_t to,
                                 const std::vector<VS_CanvasObjId>& changed);
    static void KeyRuns(LayerRuns& runs, std::size_t from, std::size_t to);
    // False when a change of another id was logged too.
    bool NoteOwnChanges(LayerRuns& runs, uint64_t from, VS_CanvasObjId id);
    // The changes logged from `from` on, in log order, without those the runs' own drawing made.
    static void LeaveOutOwnChanges(LayerRuns& runs, uint64_t from, std::vector<VS_CanvasObjId>& changed);
    static uint64_t RecordingTag(const GR_Layer& layer, float scale, float tolerance,
                                 const GR_GraphicOpsColorTransform* transform);
    void RecordFills(CGraphicOps& ops, const ContourCol& contours, double threshold);
    // On a canvas that fills contours itself, from contour `first` on; with marks, where each contour's record
    // starts is added.
    void RecordContourPaths(CGraphicOps& ops, const ContourCol& contours, double threshold, std::size_t first = 0,
                            std::vector<VS_CanvasObjBuilder::Mark>* marks = nullptr);
    void RecordStrokes(CGraphicOps& ops, const StrokeGroups& groups, uint32_t& counter);
    // From group `first` on (numbered on from counter); with marks, where each group's record starts is added.
    void RecordStrokePaths(CGraphicOps& ops, const StrokeGroups& groups, uint32_t& counter, std::size_t first = 0,
                           std::vector<VS_CanvasObjBuilder::Mark>* marks = nullptr);
    struct FillKey;
    struct GroupKey;
    struct RecordedLayer;
    void KeyFills(CGraphicOps& ops, const ContourCol& contours, RecordedLayer& recorded) const;
    void KeyGroups(CGraphicOps& ops, const StrokeGroups& groups, RecordedLayer& recorded) const;
    VS_CanvasObj* BuildKeptLayer(CGraphicOps& ops, const GR_Layer* layer, double threshold);
    // The kept recording of the layer; null when none is kept.
    const RecordedLayer* FindKeptLayer(const GR_Layer* layer) const;
    // Takes out the layer's kept recording or, when it has none and no room is left, the oldest, whose room the
    // layer's new recording reuses; null when neither.
    std::unique_ptr<RecordedLayer> TakeKeptLayerOrOldest(const GR_Layer* layer);
    void ForgetKeptLayer(const GR_Layer* layer);
    // Feeds the contour and its interesting holes; false when the contour itself gave too few points to fill.
    bool FeedContourAndHoles(CGraphicOps& ops, const GR_Contour* contour, double threshold,
                             GR_TriangulationPointCollection::Order order);
    // The colour reference of a contour fill: AddColor and BeginColorRef; answers the fill colour.
    VS_RGBA BeginContourColorRef(CGraphicOps& ops, const GR_Contour* contour);
    // In a large layer, ask for the memory that recording the element kPrefetchStep or more places on will read
    // (see the source).
    void PrefetchGroupMember(const std::vector<GR_VectorStroke*>& group, std::size_t index) const;
    void PrefetchStroke(const GR_VectorStroke* stroke) const;
    void PrefetchGroupsAhead(const StrokeGroups& groups, std::size_t index) const;
    void PrefetchFillsAhead(const ContourCol& contours, std::size_t index) const;
    template <class OnContour, class OnStroke>
    void WalkNumbered(const GR_Layer* layer, OnContour&& onContour, OnStroke&& onStroke) const;
    void PolylineOfPointArray(VS_CanvasObjBuilder* builder);

    std::vector<int32_t> m_indexMap;
    GR_QDTriangulation m_triangulator;
    double m_scale = 0.1;
    std::vector<GR_Point2d> m_points;
    GR_StrokeTable<DiscretizedVectorStrokeInfo> m_strokeRuns;
    // The runs of the group being recorded, kept between groups so that recording a group allocates nothing.
    std::vector<DiscretizedVectorStrokeInfo> m_groupRuns;
    GR_Box2d m_strokeBox;
    // Whether the layer being recorded is large enough for its loops to ask for memory ahead.
    bool m_prefetchAhead = false;
    // The last recordings of a few large layers, the latest last, each for the next recording of its own layer: a
    // paint fill records its new layer between two recordings of the layer it fills.
    std::vector<std::unique_ptr<RecordedLayer>> m_keptLayers;
    // What the last recording held: a layer is mostly recorded again after an edit, at about the same size, and the
    // builder given that room up front hands its pools to the recording without copying them.
    struct RecordingKey
    {
        uint64_t m_layerSerial = 0;
        bool m_fills = false;
        bool m_strokes = false;

        bool operator==(const RecordingKey&) const = default;
    };
    struct LastRecording
    {
        RecordingKey m_key;
        VS_CanvasObjBuilder::Sizes m_sizes;
    };
    LastRecording m_lastRecording;
    // The runs of the last few drawings drawn by layer runs, and the clock of their last use.
    std::vector<std::unique_ptr<LayerRuns>> m_layerRuns;
    uint64_t m_runsClock = 0;
    // The ids a layer's drawing logged, kept from layer to layer.
    std::vector<VS_CanvasObjId> m_loggedIds;
    GR_FlattenedPaths* m_flattened = nullptr;
    // The canvas and frame whose flattenings m_flattened holds, the last frame of that canvas in which one was asked
    // for, and whether this frame's are kept.
    const VS_Canvas* m_flattenedCanvas = nullptr;
    int32_t m_flattenedFrame = 0;
    std::optional<int32_t> m_askedFrame;
    bool m_keepsFlattenings = false;
};
