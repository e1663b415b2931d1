#include "app/timeline/TL_FrameTypeCursor.h"

#include "document/scene/AS_CompositionOrder.h"
#include "document/scene/AS_PegLevelObj.h"

namespace {
const CFunctionBase::PointList kFrameTypeCursorNoKeys;
const C3DFunction::PointList kFrameTypeCursorNoPoints;
} // namespace

TL_FrameTypeCursor2D::TL_FrameTypeCursor2D(CFunctionBase* function, int startFrame) : m_frame(startFrame)
{
    const CFunctionBase::PointList& keys = function ? function->GetPointList() : kFrameTypeCursorNoKeys;
    m_next = keys.begin();
    m_end = keys.end();
    m_last = m_end;
    while (m_next != m_end && (*m_next)->GetEW() <= startFrame) {
        m_last = m_next;
        m_hasLast = true;
        ++m_next;
    }
    // Past the last key nothing is shown.
    if (m_next == m_end)
        m_hasLast = false;
}

TL_PegSymbol::FrameType TL_FrameTypeCursor2D::NextSymbol()
{
    if (m_next == m_end)
        return TL_PegSymbol::kNothing;
    if ((*m_next)->GetEW() <= m_frame) {
        m_last = m_next;
        m_hasLast = true;
        ++m_next;
    }
    TL_PegSymbol::FrameType type = TL_PegSymbol::kNothing;
    if (m_hasLast) {
        if ((*m_last)->GetEW() == m_frame)
            type = TL_PegSymbol::kKey;
        else if (!(*m_last)->GetConstantKeyFrame())
            type = TL_PegSymbol::kMoving;
    }
    ++m_frame;
    return type;
}

TL_FrameTypeCursor3D::TL_FrameTypeCursor3D(C3DFunction* path, int startFrame) : m_frame(startFrame)
{
    const C3DFunction::PointList& points = path ? path->GetPointList() : kFrameTypeCursorNoPoints;
    m_next = points.begin();
    m_end = points.end();
    m_last = m_end;
    while (m_next != m_end && (*m_next)->GetFrame() <= startFrame) {
        m_last = m_next;
        m_hasLast = true;
        m_next = NextKey(m_next);
    }
    if (m_next == m_end)
        m_hasLast = false;
}

TL_FrameTypeCursor3D::Key TL_FrameTypeCursor3D::NextKey(Key key) const
{
    ++key;
    while (key != m_end && !(*key)->GetLockedInTime())
        ++key;
    return key;
}

TL_PegSymbol::FrameType TL_FrameTypeCursor3D::NextSymbol()
{
    if (m_next == m_end)
        return TL_PegSymbol::kNothing;
    if ((*m_next)->GetFrame() <= m_frame) {
        m_last = m_next;
        m_hasLast = true;
        m_next = NextKey(m_next);
    }
    TL_PegSymbol::FrameType type = TL_PegSymbol::kNothing;
    if (m_hasLast) {
        if ((*m_last)->GetFrame() == m_frame)
            type = TL_PegSymbol::kKey;
        else if (!(*m_last)->GetConstantKeyFrame())
            type = TL_PegSymbol::kMoving;
    }
    ++m_frame;
    return type;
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
        auto* descendant = dynamic_cast<AS_PegLevelObj*>(order->GetLevelPtr(static_cast<unsigned>(child)));
        AS_CommonPegLevel* common = descendant ? descendant->GetPegCommon() : nullptr;
        if (!common)
            continue;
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
    for (TL_FrameTypeCursor3D& cursor : m_pathCursors)
        key = cursor.NextSymbol() == TL_PegSymbol::kKey || key;
    for (TL_FrameTypeCursor2D& cursor : m_functionCursors)
        key = cursor.NextSymbol() == TL_PegSymbol::kKey || key;
    return key ? TL_PegSymbol::kKey : TL_PegSymbol::kNothing;
}
