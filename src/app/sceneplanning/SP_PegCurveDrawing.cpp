/*
 * Draws a peg's path either directly or, in a picking pass, through the picking layers, which can
 * lay an earlier drawing of it again. SP_DrawPegCurve picks the route. For the layered one it
 * discretizes the path, packs what the drawing depends on into a key of 64-bit words and asks the
 * layers for a piece under that key. On a miss it records a new drawing and keeps it under the
 * same key. On a hit or a miss the frame ring comes last, outside the piece.
 */
#include "app/sceneplanning/SP_PegCurveDrawing.h"

#include "document/motion/C3DFunction.h"
#include "document/motion/CDiscretized3DCurve.h"
#include "document/planning/SP_PegDrawingObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/context/GR_PickingLayers.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace {

class SP_PegCurveKeyBuilder
{
public:
    explicit SP_PegCurveKeyBuilder(std::size_t expected) { m_key.reserve(expected); }
    void Add(std::uint64_t word) { m_key.push_back(word); }
    // Floating-point values enter the key as their bit patterns, so two keys match on exact bits
    // and not within a tolerance; 0.0 and -0.0 count as different.
    void Add(float value) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(value)}); }
    void Add(double value) { Add(std::bit_cast<std::uint64_t>(value)); }
    void Add(VS_Matrix const& matrix)
    {
        for (int i = 0; i < 16; ++i)
            Add(matrix[i]);
    }
    // The byte count goes in first, then the bytes in words of eight, the last one filled up with
    // zeros. 20 bytes give the word 20 and three more, the third holding four bytes. Without the
    // count, 20 bytes and the same bytes followed by four zeros would give equal keys.
    void AddBytes(unsigned char const* bytes, std::size_t count)
    {
        Add(std::uint64_t{count});
        for (std::size_t i = 0; i < count; i += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, std::min(sizeof word, count - i));
            Add(word);
        }
    }
    // Moves the words out, so this is the last call on a builder.
    GR_PickingLayers::Key Take() { return std::move(m_key); }

private:
    GR_PickingLayers::Key m_key;
};

// Everything a non-current peg's picking drawing without its ring depends on: the peg as stored (its place, its loops
// and its functions), the path's samples, the options, where the view puts the world and the canvas it draws on. The
// frame is not part of it: only the ring follows the frame, and the ring is drawn after the piece. The peg is compared
// by content, not by a change notice: a path moved without one still draws anew.
GR_PickingLayers::Key SP_PegCurveKey(CGraphicOps& ops, VS_Canvas& canvas, AS_PegLevelObj& peg, C3DFunction& path,
                                     SP_PegCurveOptions const& options)
{
    CDiscretized3DCurve const& samples = path.GetDiscretizedCurve();
    int const count = samples.GetCurveLength();
    // The words outside the stored peg and the samples come to 58 at most, so 80 leaves room for
    // 22 words, or 176 bytes, of peg before the vector has to grow. Each sample adds four.
    SP_PegCurveKeyBuilder key(80 + 4 * static_cast<std::size_t>(std::max(count, 0)));
    key.Add(std::uint64_t{reinterpret_cast<std::uintptr_t>(&peg)});
    key.Add(std::uint64_t{reinterpret_cast<std::uintptr_t>(&canvas)});
    auto const [width, height] = canvas.GetDimension();
    key.Add(std::uint64_t{width} << 32 | height);
    UT_Rect const window = ops.GetWindowCoord();
    for (int value : {window.Left(), window.Top(), window.Right(), window.Bottom()})
        key.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
    key.Add(ops.GetMatrix());
    key.Add(ops.GetModelMatrix());
    if (VS_Matrix const* device = canvas.GetWorld2NormalizedDeviceMatrix())
        key.Add(*device);
    // One bit for each switch: ticks and motion points alone give 4 + 8 = 12. A new switch that
    // changes the drawing needs a bit of its own here, or a piece drawn with the old setting would
    // be laid.
    key.Add(std::uint64_t{options.pivotPath} | std::uint64_t{options.ghosts} << 1 | std::uint64_t{options.ticks} << 2 |
            std::uint64_t{options.motionPoints} << 3 | std::uint64_t{options.current} << 4);

    DB_MemFile stream;
    {
        CPersistentStore store(stream, true);
        peg.Store(store);
    }
    key.AddBytes(stream.GetBuffer(), stream.GetLength());

    key.Add(static_cast<std::uint64_t>(count));
    C3DCurvePoint sample;
    for (int i = 0; i < count; ++i) {
        samples.GetCurvePoint(i, sample);
        key.Add(sample.GetX());
        key.Add(sample.GetY());
        key.Add(sample.GetZ());
        key.Add(sample.GetFrame());
    }
    return key.Take();
}

// The painter canvas strokes a picking pass's ticks together.
class SP_PegCurveTickStroker : public SP_TickStroker
{
public:
    explicit SP_PegCurveTickStroker(VS_CanvasCG& canvas) : m_canvas(canvas) {}
    void StrokeTicks(VS_Vector const* ends, VS_RGBA const* colors, unsigned count) override
    {
        m_canvas.StrokeSegments(ends, colors, count);
    }

private:
    VS_CanvasCG& m_canvas;
};

} // namespace

void SP_DrawPegCurve(CGraphicOps& ops, AS_PegLevelObj* peg, bool picking, SP_PegCurveOptions const& options)
{
    if (!peg)
        return;
    SP_PegDrawingObj drawing(peg);
    drawing.SetPicking(picking);
    GR_PickingColorTransform* transform = picking ? ops.GetPickingTransform() : nullptr;
    GR_PickingLayers* layers = transform ? transform->GetLayers() : nullptr;
    VS_Canvas* canvas = ops.GetVisualBuilder();
    std::optional<SP_PegCurveTickStroker> stroker;
    // The stroker is set up just for a picking pass on a painter canvas that strokes segments;
    // otherwise the drawing gets none. It is a local that the drawing points to, so it has to stay
    // in this function beside the drawing.
    if (auto* painter = dynamic_cast<VS_CanvasCG*>(canvas); painter && picking && painter->StrokesSegments()) {
        stroker.emplace(*painter);
        drawing.SetTickStroker(&*stroker);
    }
    AS_CommonPegLevel* common = peg->GetPegCommon();
    C3DFunction* path = common ? common->GetAttributes().motionPath.Get() : nullptr;
    // The current peg is asked of the cell iterator and not taken from options.current, which
    // callers clear while spline or frame points are selected. Outside a picking pass there are no
    // layers, so this branch draws.
    if (!layers || !canvas || !path || AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr() == peg) {
        drawing.DrawCatmullCurve(ops, options.pivotPath, options.ghosts, options.ticks, options.frame,
                                 options.motionPoints, options.current);
        return;
    }
    // The key reads the path's samples, so they are brought up to date before it is built.
    path->DiscretizeCurve(false);
    GR_PickingLayers::Key key = SP_PegCurveKey(ops, *canvas, *peg, *path, options);
    if (layers->Lay(key, *canvas, *transform)) {
        // The drawing leaves the line width at one pixel; so must the piece laid in its place.
        canvas->SetLineWidth(1.0f);
    } else {
        // Open and Keep bracket the drawing. The last argument, false, leaves the ring out, as the
        // piece has to serve for other frames too.
        GR_PickingLayers::Recording recording;
        layers->Open(recording, *canvas, *transform);
        drawing.DrawCatmullCurve(ops, options.pivotPath, options.ghosts, options.ticks, options.frame,
                                 options.motionPoints, options.current, false);
        layers->Keep(std::move(key), recording, *canvas, *transform);
    }
    drawing.DrawFrameRing(ops, options.frame);
}
