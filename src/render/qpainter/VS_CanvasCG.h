#pragma once

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/vector/VS_Matrix.h"
#include "render/qpainter/VS_CanvasCGPrints.h"
#include "render/qpainter/VS_HeldFills.h"
#include "render/qpainter/VS_StrokeLayers.h"

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QRectF>
#include <QRegion>

#include <cfloat>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QBrush;
class QColor;
class QWidget;
class QTransform;

// The painter back end of the canvas. It draws paths natively, so callers send it fills and strokes as paths;
// stencil levels become nested clipping paths, and there is no depth buffer, no logic operation and no overlay
// copy. Context coordinates have y upward from the bottom of the window or bitmap, as the viewport maths expects;
// the painter's base transform flips them onto Qt's top-down devices.
//
// A window canvas draws into the painter that a SetCurrentCGContext scope opened on its widget (painting on a
// widget is only possible while Qt paints it); a bitmap canvas (picking) owns an image and the painter on it.
class VS_CanvasCG : public VS_Canvas
{
public:
    // A window canvas: anti-aliased, no context until a frame.
    VS_CanvasCG();
    // A bitmap canvas of that size.
    VS_CanvasCG(unsigned width, unsigned height, bool antiAlias);
    ~VS_CanvasCG() override;

    bool SupportHighLevelContour() const override { return true; }
    // The painter fills a primitive in one colour: a primitive with colours per vertex takes its first vertex's.
    void SetArrays(VS_Vector* vertices, VS_RGBA* colors) override;
    void SetArray(VS_Vector* vertices, uint32_t count, VS_RGBA color) override;
    void SetColor(VS_RGBA color) override;
    // The arrays belong to the caller's pools, which may go away: forget them.
    void ClearArrays() override;
    void RenderVertices(unsigned kind, unsigned count, unsigned first, const VS_TextureCoord* coords,
                        const VS_CanvasTextureObj* texture) override;
    void RenderIndexVertices(unsigned kind, unsigned count, const uint32_t* indices) override;
    void Points(unsigned /*count*/, unsigned /*colorCount*/, const VS_Vector* /*points*/,
                const VS_RGBA* /*colors*/) override
    {
    }
    void SetProjectionMatrixImpl(const VS_Matrix& matrix) override;
    void SetModelMatrixImpl(const VS_Matrix& matrix) override;
    void SetTransparencyImpl(bool transparency) override { StoreTransparency(transparency); }
    void SetLineWidthImpl(float width) override { m_lineWidth = width; }
    void SetPointSizeImpl(float size) override { StorePointSize(size); }
    void GetProjectionMatrix(VS_Matrix& matrix) const override { matrix = m_projection; }
    void GetModelMatrix(VS_Matrix& matrix) const override { matrix = m_model; }
    bool IsDepthModeEnabled() const override { return false; }
    bool IsDepthClippingEnabled() const override { return false; }
    void BeginColorRefImpl(VS_ColorTransform* transform, unsigned mask, const VS_CanvasObjId& id, const VS_RGBA* color,
                           const VS_Vector& min, const VS_Vector& max, const VS_Matrix& matrix) override;
    void EndColorRefImpl(VS_ColorTransform* transform, unsigned mask) override;
    void FillPathImpl() override;
    void StrokePathImpl() override;
    void SetClippingPathImpl() override;
    void ClearClippingPathImpl() override;
    void FillAndStrokePathImpl() override;
    void SetFillColorImpl(const VS_RGBA& color) override { m_fillColor = color; }
    void SetStrokeColorImpl(const VS_RGBA& color) override { m_strokeColor = color; }
    void AddEllipseImpl(const VS_Vector& min, const VS_Vector& max) override;
    // Through the painter's present transform, so ends in the window's pixels need the window's height only.
    bool DrawsDeviceLines() const override { return true; }
    void DeviceLinesImpl(const VS_Vector* ends, unsigned count, VS_RGBA color) override;

    bool Create(const PL_Window& window) override;
    void SetWindowPos(int x, int y, unsigned width, unsigned height) override;
    void GetWindowPos(int& x, int& y, unsigned& width, unsigned& height) const override;
    bool Create(unsigned width, unsigned height, unsigned depth) override;
    bool BeginDraw(bool backBuffer, bool clear) override;
    void EndDraw(bool backBuffer) override;
    void SetBackground(const VS_RGBA& background) override { m_background = background; }
    VS_RGBA GetBackground() override { return m_background; }
    double GetZProjected() override;
    // A pixel of the bitmap, row 0 the first row in memory (the top), alpha premultiplied; opaque black outside the
    // bitmap and for a window canvas.
    VS_RGBA GetPixel(unsigned x, unsigned y) override;
    std::uint8_t* PixelRow(unsigned y) override;
    bool BeginRowKeeping() override;
    const std::uint8_t* KeptRow(unsigned y) const override;
    void EndRowKeeping() override { m_rowKeeping = false; }
    void BeginStencil(bool inverted, VS_Shader* region, const VS_Vector& min, const VS_Vector& max) override;
    void EndStencil() override;
    void ClearStencil() override;

    void UpdateFinalMatrix();
    // What the shaders paint with: the unit square of model space mapped onto the context. The gradient leaves the
    // mapping in place (the clip scope around shader drawing restores it); the image does not.
    void DrawGradient(const QBrush& shading);
    void DrawTextureImage(const QImage& image);

    void Triangles(unsigned count, const VS_Vector* vertices);
    void TriangleFan(unsigned count, const VS_Vector* vertices);
    void TriangleStrip(unsigned count, const VS_Vector* vertices);
    void Lines(unsigned count, const VS_Vector* vertices);
    void PolyLine(unsigned count, const VS_Vector* vertices);
    void IndexedTriangleSet(unsigned count, const uint32_t* indices, const VS_Vector* vertices);
    void IndexedTriangleFan(unsigned count, const uint32_t* indices, const VS_Vector* vertices);
    void IndexedTriangleStrip(unsigned count, const uint32_t* indices, const VS_Vector* vertices);
    void IndexedLineSet(unsigned count, const uint32_t* indices, const VS_Vector* vertices);
    void IndexedPolyLineSet(unsigned count, const uint32_t* indices, const VS_Vector* vertices);

    // Segment i from ends 2i to 2i + 1 (model points, as vertices) in colour i, stroked one after the other exactly
    // as a two-vertex polyline in that colour each: the ticks of a picking image, each an object of its own. The flat
    // colour is the last segment's afterwards.
    void StrokeSegments(const VS_Vector* ends, const VS_RGBA* colors, unsigned count);
    // Whether StrokeSegments is the way to hand this canvas such segments; when not, each goes as its own polyline.
    virtual bool StrokesSegments() const { return true; }

    // The order in which a strip's outline visits its vertices: the odd ones from last to first, then the even ones.
    static std::deque<unsigned> StripOutline(unsigned count);

    // The shared window context of the open SetCurrentCGContext scopes; null when none is open.
    static QPainter* s_context;

    // The layers of strokes this canvas keeps from frame to frame.
    const VS_StrokeLayers& StrokeLayers() const { return m_strokeLayers; }

    // Frame keeping, for a window canvas that asks for it: a whole frame is drawn into a picture the canvas keeps,
    // and laid on the window. Its drawables are first surveyed: each primitive they send is noted by a fingerprint
    // of what it draws (its geometry, colour, pen, transform and clip) and the pixels it can reach, and nothing is
    // drawn. Compared with the last frame's notes, the primitives that are new, gone or drawn in another order give
    // the damage: the pixels where the two frames can differ. Only the damage is then drawn again, by the whole
    // list clipped to it; a primitive that cannot reach it is left out. A frame with a primitive that cannot be
    // fingerprinted (a gradient, a texture) is drawn whole, and so is the next.
    //
    // A primitive's pixels do not depend on a clip rectangle around them, and the picture starts as the window does
    // (the background, opaque), so the picture holds the very pixels that drawing the frame on the window gives.
    void SetKeepsFrames(bool keeps);
    bool KeepsFrames() const { return m_keepsFrames; }
    // Starts a kept frame and its survey; false (nothing started) when this frame cannot be kept: the caller draws
    // it directly. Otherwise the caller draws the list, then again each time NextKeptPass answers true, then ends.
    bool BeginKeptFrame();
    bool NextKeptPass();
    void EndKeptFrame();
    // A survey takes the notes of a recording played before in the same state of the canvas instead of playing it
    // again, when that play left the state as it found it and nested no other recording: then its primitives are
    // the same. The repair still plays it, and the frame is drawn whole when it then draws otherwise.
    //
    // A repair leaves out a recording, or a flat object of one, whose primitives the survey took or noted and found
    // unable to reach the damage, when the repair meets it in the state the survey did: it takes the primitives of
    // the survey instead of drawing nothing of them, and the colours the play left.
    bool NotesRecordings() const override { return m_pass == Pass::Survey || m_pass == Pass::Repair; }
    bool ReplaysRecording(std::uint64_t key) override;
    void EndOfRecording() override;
    // A repair takes a tagged recording as it takes a recording whose notes it met, without its play: when the
    // survey played the same tag at this place among its plays, in the same state, and its primitives cannot reach
    // the damage.
    bool TakesTaggedRecording(std::uint64_t tag) override;
    void TagNextRecording(std::uint64_t tag) override { m_nextTag = tag; }
    // A survey takes a group from the notes of a group it met before with the same key in the same state, when that
    // one left the state as it found it: the notes hold its primitives and its plays, which a repair that meets the
    // group's primitives within the damage goes through one by one. A repair leaves out a group the survey met at the
    // same place, with the same key and in the same state, whose primitives cannot reach the damage.
    bool BeginRecordingGroup(std::uint64_t key) override;
    void EndRecordingGroup() override;
    bool PlaysFlatObject(const VS_Vector& min, const VS_Vector& max) override;
    void EndOfFlatObject() override;
    // How many recordings the surveys took from their notes.
    std::uint64_t ReplayedRecordingCount() const { return m_replayedRecordings; }
    // How many recordings and flat objects the repairs left out.
    std::uint64_t RepairSkipCount() const { return m_repairSkips; }
    // How many repairs drew otherwise than their survey, so that the frame was drawn whole.
    std::uint64_t DifferingRepairCount() const { return m_differingRepairs; }
    // How many groups the surveys took from their notes, and how many the repairs left out.
    std::uint64_t ReplayedGroupCount() const { return m_replayedGroups; }
    std::uint64_t RepairGroupSkipCount() const { return m_repairGroupSkips; }
    // How many repairs drew again only the tiles of their damage's box that its changes reach.
    std::uint64_t TiledRepairCount() const { return m_tiledRepairs; }

    // A picture drawn outside kept frames only to be read at a few pixels (the pick under the cursor) leaves out
    // every primitive whose pixels cannot reach the window, as a repair leaves out what cannot reach its damage, and
    // every flat object whose box cannot, as one off the screen is left out: the window's pixels are those of the
    // whole picture, the rest is left as it was. A null window draws everything.
    void LimitDirectDrawingTo(const QRect& window) { m_directWindow = window; }
    // How many flat objects drawings limited to a window left out.
    std::uint64_t WindowSkipCount() const { return m_windowSkips; }

    // The next kept frame is drawn whole.
    void ForgetKeptFrame() { m_lastPrintsValid = false; }
    // The device pixels the last kept frame drew again; empty when it only laid the picture.
    QRect LastDamage() const { return m_lastDamage; }

private:
    class PointSource;

    // One primitive of a kept frame: a fingerprint of what it draws and the device pixels it can reach.
    struct Print
    {
        std::uint64_t hash = 0;
        QRect bounds;

        bool operator==(const Print&) const = default;
    };
    // The painter's state that StateHash fingerprints.
    struct PainterState
    {
        QTransform transform;
        std::uint64_t hints = 0;
        std::uint64_t composition = 0;
        qreal opacity = 1.0;
        std::uint64_t clipHash = 0;

        bool operator==(const PainterState& other) const;
    };
    enum class Pass
    {
        Direct,
        Survey,
        Repair,
        // The frame's notes are final: nothing more is drawn.
        Done
    };
    // Called before each primitive is drawn, with a fingerprint of its geometry and colour, its logical bounds and
    // how far its pixels reach beyond them: true when it is not to be drawn (a survey notes it; a repair leaves it
    // out when it cannot reach the damage). `held` tells that the primitive is to be held rather than drawn.
    bool Skips(std::uint64_t content, const QRectF& bounds, qreal reach, bool held = false);
    // The same, for a primitive that cannot be fingerprinted: it may reach the whole device.
    bool SkipsUnprinted();
    // The same for the points in m_points, drawn with that pen.
    bool SkipsPoints(std::uint64_t kind, const QPen& pen, bool held = false);
    // A primitive a repair draws, and which is not to be held itself, first has what is held drawn.
    bool NotePrint(std::uint64_t hash, const QRect& bounds, bool held = false);
    // Whether the repair's fills and strokes are held now, to be drawn side by side.
    bool HoldsFills() const;
    void DrawHeld();
    std::uint64_t StateHash(const QTransform& transform) const;
    QRect DeviceBounds(const QTransform& transform, const QRectF& bounds, qreal reach) const;
    // The same, none when the bounds lie too far out (or are not finite) for a rectangle of the device.
    static std::optional<QRect> NearDeviceBounds(const QTransform& transform, const QRectF& bounds, qreal reach);
    // The damage's tiles marked, and its bounds.
    QRect Damage();
    // The damage in tiles of the picture: what changed in a few places of a large fill (the contours a paint fill cut)
    // damages the tiles it reaches, not the box around them all.
    void ClearDamageTiles(bool whole);
    void KeepTilesUntilMost(const QRect& damage);
    void CountMarkedTile(int column, int row);
    void MarkDamage(const QRect& bounds);
    void MarkDamage(const Print& print);
    bool DamageReaches(const QRect& bounds) const;
    // Whether every pixel of the bounds within the picture is damaged.
    bool DamageCovers(const QRect& bounds) const;
    // Whether a tile the bounds meet within the picture is marked so; false when they meet none.
    bool SomeTileUnder(const QRect& bounds, std::uint8_t mark) const;
    // Draws the primitive just noted: one the damage covers only in part, once for each of the damage's rectangles it
    // meets, clipped to it (clipped to a rectangle a primitive gives the pixels it gives unclipped there).
    template <class Draw> void DrawInDamage(Draw&& draw)
    {
        if (m_pass != Pass::Repair || !m_printPartial)
            draw(static_cast<const QRect*>(nullptr));
        else
            DrawInDamageParts(draw);
    }
    void DrawInDamageParts(const std::function<void(const QRect* part)>& draw);
    // The segments of m_points that can reach the device rectangle, drawn with a pen of that reach: the others give
    // no pixel there.
    const std::vector<QPointF>& SegmentsReaching(const QRect* part, qreal reach);
    QRegion DamageWithin(const QRect& bounds) const;
    // What clips the primitive just noted: none (an empty region) when the damage covers it.
    QRegion PrintClip() const { return m_pass == Pass::Repair && m_printPartial ? m_printClip : QRegion(); }
    QRect DamageTileRect(int column, int row) const;
    QRegion RegionOfDamageTiles() const;
    // Of a large fill noted in a survey or drawn in a repair: the tiles its pixels can reach, kept by its fingerprint.
    void NoteFineReach(const QPainterPath& path, const QTransform& toDevice, qreal reach);
    // Whether a primitive of these bounds is large enough for a reach of its own.
    bool IsLargeFill(const QRect& bounds) const;
    // The colours and the line width a recording's primitives set for themselves as they go: a note keeps what its
    // play left of them, and a replay leaves the same.
    struct PaintState
    {
        VS_RGBA flat;
        VS_RGBA stroke;
        VS_RGBA fill;
        float lineWidth = 1.0f;
    };
    PaintState CurrentPaintState() const;
    void RestorePaintState(const PaintState& state);
    std::uint64_t PaintStateKey() const;
    // The rest of the canvas's state that decides what a recording's primitives draw.
    struct RecordedState
    {
        PainterState painter;
        float matrices[48] = {};
        std::uint64_t words[10] = {};

        bool operator==(const RecordedState& other) const;
    };
    // False when the state is one whose recordings are not noted: a path, a colour reference, a stencil or a
    // recording open, or arrays set when `arrays` does not allow them (a recording's own, within its play).
    bool CaptureRecordedState(RecordedState& state, bool arrays) const;
    // A fingerprint of the recorded state; 0 when it cannot be captured. A play that changes it is not noted.
    std::uint64_t RecordingStateKey() const;
    // Of a recording played with that key, in the present state.
    std::uint64_t FullRecordingKey(std::uint64_t key, std::uint64_t state) const;
    // Of the state a tagged recording begins in.
    std::uint64_t TaggedStateKey(std::uint64_t state) const;
    bool SurveyReplaysRecording(std::uint64_t key);
    bool RepairReplaysRecording(std::uint64_t key);
    bool RepairSkipsFlatObject();
    // Whether the pixels of a flat object with this box can reach the window a direct drawing is limited to.
    bool ReachesDirectWindow(const VS_Vector& min, const VS_Vector& max);
    void NoteFlatObjectEnd();
    // Whether the prints in [first, end) of the survey reach the damage; appended to this pass's when not.
    bool TakesSurveyedPrints(std::size_t first, std::size_t end, const QRect& reach);
    QRect ReachOf(std::size_t first) const;
    void ForgetOldRecordingNotes();
    void BeginRepair(const QRect& damage);
    void EndRepair();
    void ClearToBackground();
    void SaveState();
    void RestoreState();
    void ClipToPath(const QPainterPath& path);
    bool CanKeepFrame(QPainter& window) const;

    bool HasContext() const { return m_context != nullptr; }
    QPointF Map(const VS_Vector& vertex);
    QColor ToColor(const VS_RGBA& color) const;
    QTransform UnitSquareTransform();
    void Draw(unsigned kind, unsigned count, const PointSource& points);
    void DrawPolygons(unsigned count, unsigned corners, const PointSource& points);
    void FillPolygon(const QPolygonF& polygon);
    void StrokePolyline(unsigned count, const PointSource& points);
    void StrokeLine(const QLineF& line);
    bool LiesOutsideDevice(const QLineF& line) const;
    void StrokeLines(unsigned count, const PointSource& points);
    void DrawThinLines();
    // The segments of m_points as DrawThinLines draws them; false when the painter was left as it was.
    bool DrawThinLinesOfPoints(const QColor& color, const std::vector<QPointF>& points);
    void SetStrokePen();
    // A picking tick's pen, in its own colour, with no brush.
    void SetSegmentPen(const QColor& color);
    // Before the painter draws: the rows under the logical bounds grown by `reach`, or every row, kept as they are.
    void KeepRowsUnder(const QRectF& bounds, qreal reach);
    void KeepRowsUnder(const std::vector<QPointF>& points, qreal reach);
    void KeepAllRows();
    void KeepRows(qint64 first, qint64 last);
    // How far a stroke of the current pen reaches beyond its geometry, with a pixel to spare.
    qreal PenReach() const { return static_cast<qreal>(m_lineWidth) + 2.0; }
    void AddSubPath(unsigned count, const PointSource& points);
    void InvalidateMatrices();
    void BeginLiveFrame();
    void EndLiveFrame();
    void MakeBitmapContext(unsigned width, unsigned height);
    void ReleaseBitmapContext();

    QWidget* m_widget = nullptr;
    QPainter* m_context = nullptr;
    // The bitmap canvas's own image and the painter on it.
    QImage m_image;
    std::unique_ptr<QPainter> m_ownContext;
    // The path being built, while one is.
    std::optional<QPainterPath> m_path;
    // The mapped points of the line list or polyline being stroked.
    std::vector<QPointF> m_points;
    // Thin lines the image line writer leaves to the painter.
    std::vector<QPointF> m_farPoints;
    std::vector<QPointF> m_partPoints;
    // The device boxes of m_points' segments, while they are those of the primitive just noted.
    std::vector<QRect> m_segmentBoxes;
    bool m_segmentBoxesKept = false;
    VS_StrokeLayers m_strokeLayers;
    // A repair's fills and strokes not yet drawn.
    VS_HeldFills m_held;
    VS_Vector* m_vertices = nullptr;
    VS_RGBA* m_colors = nullptr;
    VS_RGBA m_background{0, 0, 0, 0};
    VS_RGBA m_strokeColor{0, 0, 0, 0};
    VS_RGBA m_fillColor{0, 0, 0, 0};
    float m_lineWidth = 1.0f;
    bool m_antiAlias = true;
    // Rows of m_image as they were before the painter first drew into them since BeginRowKeeping.
    bool m_rowKeeping = false;
    std::vector<std::uint8_t> m_keptRows; // row y at y × m_keptRowBytes
    std::size_t m_keptRowBytes = 0;
    std::vector<std::uint8_t> m_rowKept; // 1 for a kept row
    // Whether this frame is drawn while an edit follows the pointer (VS_LiveEdit): aliased, no stroke layers.
    bool m_liveFrame = false;
    std::deque<QPainterPath> m_stencilPaths;
    // Frame keeping: the picture, its painter, the window's painter while a kept frame draws, the pass under way,
    // the notes of this frame and the last one, and a fingerprint of the clip stack at each saved state.
    bool m_keepsFrames = false;
    QImage m_frame;
    QPainter m_framePainter;
    QPainter* m_windowContext = nullptr;
    Pass m_pass = Pass::Direct;
    std::vector<Print> m_prints;
    std::vector<Print> m_surveyed;
    std::vector<Print> m_lastPrints;
    bool m_lastPrintsValid = false;
    bool m_printsComplete = true;
    int m_repairs = 0;
    QRect m_damage;
    // The damaged tiles, a byte each, row by row; all of the damage's box when whole.
    std::vector<std::uint8_t> m_damageTiles;
    int m_tileColumns = 0;
    int m_tileRows = 0;
    bool m_damageWhole = true;
    // While the damage is marked: the tiles its box spans (left, top, right, bottom), how many of them are marked, and
    // how many make it whole.
    int m_damageSpan[4] = {};
    std::size_t m_markedTiles = 0;
    std::size_t m_tilesForWhole = 0;
    QRegion m_damageRegion;
    // Whether the primitive just noted for a repair to draw reaches pixels outside the damage.
    bool m_printPartial = false;
    // Then, the damage within its reach.
    QRegion m_printClip;
    // The tiles a few large fills reach, by their prints' fingerprints, the latest used last.
    struct FineReach
    {
        std::uint64_t hash = 0;
        int columns = 0;
        int rows = 0;
        std::vector<std::uint8_t> tiles;
        std::uint64_t lastUse = 0;
    };
    std::vector<FineReach> m_fineReaches;
    // The reach kept for the fingerprint at the picture's tiles as they are now, or null.
    FineReach* FindFineReach(std::uint64_t hash);
    std::uint64_t m_fineReachClock = 0;
    QRect m_directWindow;
    QRect m_lastDamage;
    std::uint64_t m_clipHash = 0;
    // What a flat object of a noted play drew: its prints (from the play's first), the pixels they reach, the
    // colours it left, and whether it left the rest of the recorded state as it found it.
    struct FlatNote
    {
        std::size_t first = 0;
        std::size_t end = 0;
        QRect reach;
        PaintState paintAfter;
        bool selfContained = false;
    };
    using FlatNotes = std::shared_ptr<const std::vector<FlatNote>>;
    // What each recording played in a survey drew, by its key and the state it was played in.
    struct RecordingNote
    {
        std::vector<Print> prints;
        QRect reach;
        FlatNotes flats;
        PaintState paintAfter;
    };
    struct OpenRecording
    {
        std::uint64_t key = 0;
        std::uint64_t state = 0;
        std::size_t firstPrint = 0;
        bool notable = false;
        // In a survey, its play's place among the plays the frame holds itself; in a repair, the flat objects' notes
        // and the first print of the survey's play. Then the next of the play's flat objects a repair meets, and how
        // deep in flat objects the play is.
        std::size_t play = 0;
        const std::vector<FlatNote>* flats = nullptr;
        std::size_t playFirst = 0;
        std::size_t nextFlat = 0;
        std::size_t flatDepth = 0;
    };
    // Each recording the survey met, in order: where its prints lie among the survey's, and for a play noted or taken
    // from notes, what the note holds.
    //
    // A frame meets a play of every layer of a drawing, most of them in its groups' notes: a play only points at its
    // flat objects' notes, so that copying and dropping it touches no count of owners scattered over the heap. The
    // notes it points at are held by the recording's note it was taken from (`owner`, which lives until the frame ends)
    // or by the group's note that holds it.
    struct RecordingPlay
    {
        std::uint64_t key = 0;
        std::size_t first = 0;
        std::size_t end = 0;
        QRect reach;
        const std::vector<FlatNote>* flats = nullptr;
        const FlatNotes* owner = nullptr;
        PaintState paintAfter;
        bool noted = false;
        // The item it was tagged with (0 when none), and then the state it began in.
        std::uint64_t tag = 0;
        std::uint64_t stateBefore = 0;

        // The play, from its first print on, is what the note holds.
        void Take(const RecordingNote& note)
        {
            end = first + note.prints.size();
            reach = note.reach;
            flats = note.flats.get();
            owner = &note.flats;
            paintAfter = note.paintAfter;
            noted = true;
        }
    };
    VS_NoteTable<RecordingNote> m_recordingNotes;
    // How many notes the last look over them left, and the kept frame it was made in.
    std::size_t m_notesAtLastSweep = 0;
    std::uint64_t m_lastNoteSweep = 0;
    std::vector<OpenRecording> m_openRecordings;
    // The frame's plays that no group taken from its notes holds, in order.
    std::vector<RecordingPlay> m_plays;
    // A group as the survey met it: where its primitives and its plays lie among the survey's, what they reach, the
    // colours it left, and whether it left the recorded state as it found it.
    struct GroupPlay
    {
        std::uint64_t key = 0;
        std::uint64_t state = 0;
        std::size_t first = 0;
        std::size_t end = 0;
        std::size_t firstPlay = 0;
        std::size_t endPlay = 0;
        QRect reach;
        PaintState paintAfter;
        bool selfContained = false;
    };
    // What a group drew when a survey noted it: its primitives and its plays, each play's prints counted from the
    // group's first.
    struct GroupNote
    {
        std::vector<Print> prints;
        std::vector<RecordingPlay> plays;
        // What keeps the flat objects' notes its plays point at.
        std::vector<FlatNotes> flatOwners;
        QRect reach;
        PaintState paintAfter;
    };
    // The plays of a group the survey took from its notes stay in the note: the frame points at them, at their place
    // among its plays (from `firstPlay`, m_plays holding `ownBefore` plays before them) and among its prints (from
    // `firstPrint`). A frame of thousands of layers mostly taken from notes copies no play.
    struct TakenPlays
    {
        std::size_t firstPlay = 0;
        std::size_t endPlay = 0;
        std::size_t ownBefore = 0;
        std::size_t firstPrint = 0;
        const std::vector<RecordingPlay>* plays = nullptr;
    };
    // The frame's play at that place among all its plays, none past them.
    std::optional<RecordingPlay> PlayAt(std::size_t index) const;
    void ClearPlays();
    bool SurveyBeginsGroup(std::uint64_t key);
    bool RepairBeginsGroup(std::uint64_t key);
    void SurveyEndsGroup();
    void ForgetOldGroupNotes();
    VS_NoteTable<GroupNote> m_groupNotes;
    std::vector<GroupPlay> m_groups;
    std::vector<TakenPlays> m_takenPlays;
    // How many plays the frame has met, in m_plays and in the groups' notes.
    std::size_t m_playCount = 0;
    // How deep in groups the pass is, the survey's open group and whether its notes may be taken, and the repair's
    // next group.
    std::size_t m_groupDepth = 0;
    std::size_t m_openGroup = 0;
    bool m_openGroupNotable = false;
    std::size_t m_repairGroup = 0;
    std::uint64_t m_replayedGroups = 0;
    std::uint64_t m_repairGroupSkips = 0;
    std::uint64_t m_tiledRepairs = 0;
    // The flat objects of the play being noted, and the state its open one began in.
    std::vector<FlatNote> m_playFlats;
    std::size_t m_flatFirst = 0;
    RecordedState m_flatBegan;
    bool m_flatBeganCaptured = false;
    // The repair's next play, and whether it may still take the survey's prints.
    std::size_t m_repairPlay = 0;
    // The tag the next recording played carries.
    std::uint64_t m_nextTag = 0;
    bool m_repairTakesSurvey = false;
    std::uint64_t m_repairSkips = 0;
    std::uint64_t m_windowSkips = 0;
    std::uint64_t m_differingRepairs = 0;
    std::uint64_t m_keptFrames = 0;
    std::uint64_t m_replayedRecordings = 0;
    mutable RecordedState m_lastRecordingState;
    mutable std::uint64_t m_lastRecordingKey = 0;
    mutable PainterState m_lastState;
    mutable std::uint64_t m_lastStateHash = 0;
    mutable bool m_stateHashValid = false;
    std::vector<std::uint64_t> m_clipHashes;
    int32_t m_x = 0;
    int32_t m_y = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    VS_Matrix m_projection;
    VS_Matrix m_model;
    VS_Matrix m_final;
    VS_Matrix m_viewport;
    bool m_finalValid = false;
    bool m_drawing = false;
    double m_zProjected = DBL_MAX;
    // The open colour reference: the shader's id (0 when none), its region and its placement.
    VS_CanvasObjId m_refId = 0;
    VS_Vector m_refMin;
    VS_Vector m_refMax;
    VS_Matrix m_refMatrix;
};

// A counted scope that opens one shared painter on a window while the canvas view handles a paint. The first scope
// to open makes the painter, the last to close ends it. Only when the renderer is the painter one is a painter
// opened; the scope still counts otherwise. A painter that cannot be opened (the widget is not being painted) leaves
// the scope uncounted and every window canvas's BeginDraw fails.
//
// The renderer is the one the program started with once start-up has fixed it (FixRenderer): a later change of the
// preference waits for the next start, and a painter that stands in for an OpenGL renderer that could not start
// still draws. Until then the preferred renderer type counts.
class SetCurrentCGContext
{
public:
    explicit SetCurrentCGContext(const PL_Window& window);
    ~SetCurrentCGContext();
    SetCurrentCGContext(const SetCurrentCGContext&) = delete;
    SetCurrentCGContext& operator=(const SetCurrentCGContext&) = delete;

    // The preferred renderer type that stands for the painter back end.
    static constexpr int s_rendererType = 13;
    static int32_t s_success;

    // The renderer type the program draws with from now on; a negative type follows the preference again.
    static void FixRenderer(int rendererType);
    static bool IsPainterRenderer();
    // What the scope sets on the painter it opens on a window of that height: y upward, antialiased.
    static void SetUpWindowPainter(QPainter& painter, int deviceHeight);

private:
    bool m_counted = false;
};
