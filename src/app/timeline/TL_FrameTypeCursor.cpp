/*
 * Sets up the cursors that report key, moving or nothing for successive frames, and merges the
 * cursors of all pegs below a peg into one answer. The child cursor collects its descendants once,
 * in the constructor, and keeps only iterators into their point lists, so it has to be rebuilt
 * when the pegs or their keys change.
 */
#include "app/timeline/TL_FrameTypeCursor.h"

#include "document/scene/AS_CompositionOrder.h"
#include "document/scene/AS_PegLevelObj.h"

namespace {
const CFunctionBase::PointList kFrameTypeCursorNoKeys;
const C3DFunction::PointList kFrameTypeCursorNoPoints;

const CFunctionBase::PointList& FrameTypeCursorKeys(CFunctionBase* function)
{
    return function ? function->GetPointList() : kFrameTypeCursorNoKeys;
}

const C3DFunction::PointList& FrameTypeCursorPoints(const C3DFunction* path)
{
    return path ? path->GetPointList() : kFrameTypeCursorNoPoints;
}
} // namespace

TL_FrameTypeCursor2D::TL_FrameTypeCursor2D(CFunctionBase* function, int startFrame)
    : m_walk(FrameTypeCursorKeys(function).begin(), FrameTypeCursorKeys(function).end(), startFrame)
{
}

TL_FrameTypeCursor3D::TL_FrameTypeCursor3D(C3DFunction* path, int startFrame)
    : m_walk(FrameTypeCursorPoints(path).begin(), FrameTypeCursorPoints(path).end(), startFrame)
{
}

TL_FrameTypeChildPegCursor::TL_FrameTypeChildPegCursor(AS_CompositionOrder* order, AS_PegLevelObj* peg)
{
    if (!order || !peg)
        return;
    const int index = order->GetIdxFromLevelId(peg->GetLevelId());
    // A peg missing from the order has no descendants; scanning from -1 would walk the whole scene.
    if (index < 0)
        return;
    AS_CompositionOrder::AllChildScanner scanner(order, index);
    for (;;) {
        const int child = order->GetNextChild(scanner);
        if (scanner.IsScanComplete() || child < 0)
            break;
        // The cast gives null for a child that is not a peg; such a child is skipped and the scan
        // goes on.
        auto* descendant = dynamic_cast<AS_PegLevelObj*>(order->GetLevelPtr(static_cast<unsigned>(child)));
        AS_CommonPegLevel* common = descendant ? descendant->GetPegCommon() : nullptr;
        if (!common)
            continue;
        // Turns the peg's frame 0 into the descendant's own frame: with the peg starting at 10 and
        // the descendant at 4, the walk starts at 6. A descendant that starts later gives a
        // negative frame.
        const int offset = peg->GetStartFrame() - descendant->GetStartFrame();
        AS_CommonPegLevel::Attributes& functions = common->GetAttributes();
        m_pathCursors.emplace_back(functions.motionPath.Get(), offset);
        for (CFunctionBox* box :
             {&functions.rotationAngle, &functions.skewingAngle, &functions.scaleEW, &functions.scaleNS}) {
            m_functionCursors.emplace_back(box->Get(), offset);
        }
    }
}

TL_PegSymbol::FrameType TL_FrameTypeChildPegCursor::NextSymbol()
{
    bool key = false;
    // NextSymbol stands left of the || so that it runs even when a key was already found; the
    // other way round, cursors would be skipped and fall behind.
    for (TL_FrameTypeCursor3D& cursor : m_pathCursors)
        key = cursor.NextSymbol() == TL_PegSymbol::kKey || key;
    for (TL_FrameTypeCursor2D& cursor : m_functionCursors)
        key = cursor.NextSymbol() == TL_PegSymbol::kKey || key;
    return key ? TL_PegSymbol::kKey : TL_PegSymbol::kNothing;
}
