#pragma once

#include "foundation/shared/UT_List.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_Prefetch.h"
#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/vector/GR_Box2d.h"

#include <cstdint>
#include <vector>

class GR_BezierPath2d;
class GR_Layer;
class GR_StrokeData;

// A stroke of a layer: an immutable Bezier path held in the path store of its drawing, a colour reference on each
// side, a line style and two cut flags. The ends of the stroke take part in the rings of the joints of its layer; the
// two right turns of those rings are kept here, so that walking around a joint or along a contour allocates nothing.
//
// Two layers are recorded: the current layer, whose stroke list holds the stroke, and the destination layer, the one
// it belongs to. They differ only while an editing bracket is open. The path belongs to the store of the destination
// layer's drawing.
class GR_VectorStroke : public UT_List<GR_VectorStroke*>::Node
{
public:
    // Side 0 lies left of the direction from the first point to the last (y up); any other value names side 1.
    enum StrokeSide : int32_t
    {
        Side0 = 0,
        Side1 = 1,
    };

    // Bits of the flag word.
    enum Flag : uint16_t
    {
        NewMark = 0x1,       // built from stroke data or copied from a stroke that had it; cleared by cutting
        VisitedMark = 0x2,   // work mark of cutting
        FirstEndMark = 0x4,  // contour mark of the first end
        LastEndMark = 0x8,   // contour mark of the last end
        PaintVisited = 0x10, // work marks of the paint fill
        PaintGapStroke = 0x20,
    };

    // A new stroke for the layer: not in any list or ring, both layers set to the layer, the new mark set, colours,
    // line style and cut flags from the data. The layer's drawing takes the path into its store (snapped to the
    // 1/1024 grid, straightened, shared). Throws std::invalid_argument for a layer that belongs to no drawing.
    GR_VectorStroke(const GR_StrokeData& data, GR_Layer* layer);
    // The same stroke made again by undo: it takes the serial of the stroke it stands for, so that every order by
    // serial comes out as before the edit. No living stroke may hold that serial.
    GR_VectorStroke(const GR_StrokeData& data, GR_Layer* layer, uint64_t serial);
    // A new stroke for the layer as above, with the path of a stroke of any drawing instead of the data's: a path on
    // the grid already, which the layer's drawing shares with its strokes of that shape or adds unchanged (or takes
    // from the copies it made of the store holding that path).
    GR_VectorStroke(const GR_StrokeData& data, const GR_VectorStroke& shapeOf, GR_Layer* layer,
                    GR_VectorDrawingObj::PathCopies* copies = nullptr);
    // A new stroke for the layer as the first form makes it from a moved copy of the source stroke, taking the copy's
    // path from the moved paths (the source's stored path moved by their grid step) instead of the data's.
    GR_VectorStroke(const GR_StrokeData& data, const GR_VectorStroke& source, GR_VectorDrawingObj::MovedPaths& moved,
                    GR_Layer* layer);
    // A copy sharing the other stroke's path, bound for the same layers, with the same flags, colours and style; in
    // no list or ring.
    GR_VectorStroke(const GR_VectorStroke& other);
    GR_VectorStroke& operator=(const GR_VectorStroke&) = delete;
    // Leaves the path store. The stroke must already be out of every list and ring.
    ~GR_VectorStroke() override;

    uint64_t GetSerial() const { return m_serial; }
    // Gives the stroke a newer serial in place. The joint rings and the geometry group the stroke is in order by
    // serial and are not sorted again: only for strokes whose order against every stroke they share a ring or group
    // with stays as it was, such as the strokes of a layer from one place of its list to its end, renumbered in list
    // order, when the layer's serials grow along its list. The layer's topology is the caller's to reset.
    void TakeNewerSerial(uint64_t serial) { m_serial = serial; }
    // Asks for the lines holding the serial, the flags, the search slot and the layers ahead of their reading: a pass
    // over many strokes far apart in memory then waits for several at once.
    void PrefetchKeys() const
    {
        GR_PrefetchLine(&m_serial);
        GR_PrefetchLine(&m_destinationLayer);
    }

    // The stored path: on the 1/1024 grid, shared by the stroke's geometry group, never changed.
    const GR_BezierPath2d& GetPath() const { return m_pathOwner ? m_pathEntry->first : EmptyPath(); }
    // The box of all control points, closed on every side; empty for an empty path.
    GR_Box2d GetControlBox() const { return GetPath().GetControlBox(); }
    // The box of the curve end points only.
    GR_Box2d GetBoundaryBox() const { return GetPath().GetBoundaryBox(); }

    // The start tangent is the direction in which the path leaves its first point; the end tangent the direction in
    // which it leaves its last point, back along the path. Both are kept in single precision, not normalised.
    void ComputeTangents();
    GR_Vector2d GetStartTangent() const { return GR_Vector2d(m_startTangent[0], m_startTangent[1]); }
    GR_Vector2d GetEndTangent() const { return GR_Vector2d(m_endTangent[0], m_endTangent[1]); }
    GR_Vector2d GetTangent(GR_StrokeAccess::StrokeExtremity extremity) const;
    // Fewer than two curve end points, or a zero tangent at either end.
    bool IsDegenerate() const;
    bool GetClosestPoint(const GR_Point2d& point, double& distanceSq, double& t) const;

    // Inline: every walk around a joint or along a contour reads them.
    GR_StrokeAccess GetRightTurn(GR_StrokeAccess::StrokeExtremity extremity) const
    {
        return UnpackTurn(m_rightTurn[extremity == GR_StrokeAccess::FirstEnd ? 0 : 1]);
    }
    void SetRightTurn(GR_StrokeAccess::StrokeExtremity extremity, const GR_StrokeAccess& next)
    {
        m_rightTurn[extremity == GR_StrokeAccess::FirstEnd ? 0 : 1] = PackTurn(next);
    }

    GR_Layer* GetCurrentLayer() const { return m_currentLayer; }
    void SetCurrentLayer(GR_Layer* layer) { m_currentLayer = layer; }
    GR_Layer* GetDestinationLayer() const { return m_destinationLayer; }
    void SetDestinationLayer(GR_Layer* layer) { m_destinationLayer = layer; }

    uint16_t GetFlags() const { return m_flags; }
    void SetFlags(uint16_t flags) { m_flags = flags; }
    bool HasFlag(uint16_t flag) const { return (m_flags & flag) != 0; }
    void SetFlag(uint16_t flag) { m_flags = static_cast<uint16_t>(m_flags | flag); }
    void ClearFlag(uint16_t flag) { m_flags = static_cast<uint16_t>(m_flags & ~flag); }

    // A slot a search over the drawing keeps for the stroke (the paint fill: the place of its entry among the strokes
    // it met), so that it finds its entry without a lookup by address. Never copied, saved or compared: it tells
    // nothing unless the search checks it against its own entry, since another search may have set it since.
    uint32_t GetSearchSlot() const { return m_searchSlot; }
    void SetSearchSlot(uint32_t slot) const { m_searchSlot = slot; }

    // The cut flag of an end.
    bool GetEndFlag(GR_StrokeAccess::StrokeExtremity extremity) const;
    void SetEndFlag(GR_StrokeAccess::StrokeExtremity extremity, bool flag);

    UT_SharedPtr<GR_Color>& GetColor(StrokeSide side) { return m_color[side == Side0 ? 0 : 1]; }
    const UT_SharedPtr<GR_Color>& GetColor(StrokeSide side) const { return m_color[side == Side0 ? 0 : 1]; }
    void SetColor(StrokeSide side, const UT_SharedPtr<GR_Color>& color) { GetColor(side) = color; }
    const GR_LineStyle& GetLineStyle() const { return m_lineStyle; }
    void SetLineStyle(const GR_LineStyle& style) { m_lineStyle = style; }

    // The drawing whose path store holds the stroke's path.
    GR_VectorDrawingObj* GetPathOwner() const { return m_pathOwner; }
    // The strokes that share the stored path (its geometry group), read from the stroke's own store entry rather
    // than searched for by shape; empty while the stroke is in no store.
    const GR_StrokeSet& GetGeometryGroup() const { return m_pathOwner ? m_pathEntry->second : NoGroup(); }

    // Strokes by the shape of their paths.
    struct VectorStrokeLessXY
    {
        bool operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const;
    };

private:
    friend class GR_VectorDrawingObj;
    // What a stroke in no path store answers; inline above, as the searches ask for a stroke's path and group
    // again and again.
    static const GR_BezierPath2d& EmptyPath();
    // ComputeTangents for a path of lines only.
    void ComputePolylineTangents(const GR_BezierPath2d& path);
    static const GR_StrokeSet& NoGroup();

    // A right turn held as one word: the stroke's address with the extremity in its lowest bit (strokes are aligned
    // to more than two bytes). Two accesses in full would take 32 bytes of a stroke that every walk reads.
    static uintptr_t PackTurn(const GR_StrokeAccess& access)
    {
        const uintptr_t extremity = access.GetExtremity() == GR_StrokeAccess::FirstEnd ? 0u : 1u;
        return reinterpret_cast<uintptr_t>(access.GetStroke()) | extremity;
    }
    static GR_StrokeAccess UnpackTurn(uintptr_t turn)
    {
        return GR_StrokeAccess(reinterpret_cast<GR_VectorStroke*>(turn & ~uintptr_t(1)),
                               static_cast<int32_t>(turn & 1u));
    }
    static uint8_t EndBit(GR_StrokeAccess::StrokeExtremity extremity)
    {
        return extremity == GR_StrokeAccess::FirstEnd ? 1u : 2u;
    }

    // What walks around joints and along contours read (serial, turns, tangents, flags) comes first, next to the
    // list links. Every pass over a large drawing carries its stroke count times this size through the cache, hence
    // the packed turns and flags.
    uint64_t m_serial;
    uintptr_t m_rightTurn[2] = {0, 0};
    float m_startTangent[2] = {0.0f, 0.0f};
    float m_endTangent[2] = {0.0f, 0.0f};
    uint16_t m_flags = 0;
    // The cut flags of the first and last ends, bits 0 and 1.
    uint8_t m_endFlags = 0;
    // In the hole before the layers, on the line every walk reads: a search's lookup cache only.
    mutable uint32_t m_searchSlot = ~uint32_t(0);
    GR_Layer* m_currentLayer = nullptr;
    GR_Layer* m_destinationLayer = nullptr;
    // The entry of the path store of m_pathOwner; meaningful only while m_pathOwner is set.
    GR_VectorDrawingObj::PathStore::iterator m_pathEntry;
    GR_VectorDrawingObj* m_pathOwner = nullptr;
    UT_SharedPtr<GR_Color> m_color[2];
    GR_LineStyle m_lineStyle;
};

static_assert(alignof(GR_VectorStroke) >= 2, "a packed right turn keeps the extremity in the lowest address bit");

// Hears of every stroke about to be deleted on the thread that made the watch, whoever deletes it and whether or not
// an editing interface announces it: undo keeps the paths of the strokes an edit takes away. A watch is told while
// the stroke is whole still (serial, layers and path can be read) and must not delete strokes itself.
class GR_StrokeDeletionWatch
{
public:
    // Told of every stroke deleted.
    GR_StrokeDeletionWatch();
    // Told only of the strokes of these creation serials. An edit of hundreds of layers watches each and deletes
    // thousands of strokes: each deletion is told to the watches of its stroke rather than to all.
    explicit GR_StrokeDeletionWatch(std::vector<uint64_t> serials);
    virtual ~GR_StrokeDeletionWatch();
    GR_StrokeDeletionWatch(const GR_StrokeDeletionWatch&) = delete;
    GR_StrokeDeletionWatch& operator=(const GR_StrokeDeletionWatch&) = delete;

    virtual void StrokeDeleting(const GR_VectorStroke& stroke) = 0;
    // Tells every watch of this thread that watches the stroke.
    static void Tell(const GR_VectorStroke& stroke);
    static bool AnyWatching();

private:
    std::vector<uint64_t> m_serials;
    bool m_watchesAll;
};
