#include "graphics/drawing/GR_Layer.h"

#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_RendererAdaptor.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_CreationSerial.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorStroke.h"

GR_Layer::GR_Layer(GR_VectorDrawingObj* drawing, LayerType type)
    : m_serial(GR_CreationSerial::Next()), m_drawing(drawing), m_type(type)
{
}

GR_Layer::~GR_Layer()
{
    FreeComponents();
    FreeContours();
    FreeStrokes();
    if (m_canvasObjId != 0)
        VS_CanvasObjManager::Instance()->DestroyAllCanvasObj(m_canvasObjId);
    if (m_layerNode && m_layerNode->GetLayer() == this)
        m_layerNode->ForgetLayer();
    m_layerNode = nullptr;
}

VS_CanvasObjId GR_Layer::GetCanvasObjId() const
{
    if (m_canvasObjId == 0)
        m_canvasObjId = VS_CanvasObjManager::Instance()->GetUniqueId();
    return m_canvasObjId;
}

std::vector<GR_VectorStroke*> GR_Layer::GetStrokeSnapshot() const
{
    std::vector<GR_VectorStroke*> strokes;
    strokes.reserve(static_cast<std::size_t>(m_strokes.size()));
    // A const list hands out const elements; the strokes are the layer's own and not const themselves.
    for (const GR_VectorStroke* stroke : m_strokes)
        strokes.push_back(const_cast<GR_VectorStroke*>(stroke));
    return strokes;
}

bool GR_Layer::HasSideColor() const
{
    for (const GR_VectorStroke* stroke : m_strokes) {
        if (stroke->GetColor(GR_VectorStroke::Side0) || stroke->GetColor(GR_VectorStroke::Side1))
            return true;
    }
    return false;
}

const GR_Joint* GR_Layer::FindJoint(const GR_Point2d& position) const
{
    const auto found = m_joints.find(position);
    return found == m_joints.end() ? nullptr : &found->second;
}

GR_Layer::JointSet::iterator GR_Layer::FindJointHolding(const GR_StrokeAccess& end)
{
    if (end.IsNull())
        return m_joints.end();
    const auto found = m_joints.find(end.GetJointPosition());
    if (found == m_joints.end() || !found->second.Holds(end))
        return m_joints.end();
    return found;
}

bool GR_Layer::Insert(GR_VectorStroke* stroke)
{
    if (!stroke || stroke->IsLinked() || stroke->IsDegenerate())
        return false;
    m_strokes.insert(m_strokes.end(), stroke);
    FixJoint(stroke);
    NoteStrokeInserted(stroke);
    return true;
}

bool GR_Layer::InsertBefore(GR_VectorStroke* stroke, const GR_VectorStroke* next)
{
    if (!next)
        return Insert(stroke);
    if (!stroke || stroke->IsLinked() || stroke->IsDegenerate() || next->GetCurrentLayer() != this || !next->IsLinked())
        return false;
    // The list is this layer's own: the stroke named as a place is one of its elements.
    m_strokes.insert(StrokeList::iterator(const_cast<GR_VectorStroke*>(next)), stroke);
    FixJoint(stroke);
    NoteStrokeInserted(stroke);
    return true;
}

bool GR_Layer::Insert(GR_StrokeData& data)
{
    auto stroke = std::make_unique<GR_VectorStroke>(data, this);
    if (!Insert(stroke.get()))
        return false;
    stroke.release();
    return true;
}

bool GR_Layer::Erase(GR_VectorStroke* stroke)
{
    if (!stroke || !stroke->IsLinked())
        return false;
    const GR_StrokeAccess first(stroke, GR_StrokeAccess::FirstEnd);
    const GR_StrokeAccess last(stroke, GR_StrokeAccess::LastEnd);
    // Both ends must be in rings of this layer's joints; a stroke of another layer never is.
    const auto firstJoint = FindJointHolding(first);
    const auto lastJoint = firstJoint == m_joints.end() ? m_joints.end() : FindJointHolding(last);
    if (lastJoint == m_joints.end())
        return false;
    m_strokes.erase(StrokeList::iterator(stroke));
    firstJoint->second.RemoveStroke(stroke, first.GetExtremity());
    lastJoint->second.RemoveStroke(stroke, last.GetExtremity());
    // A closed stroke has both ends in one joint.
    if (firstJoint != lastJoint && firstJoint->second.IsEmpty())
        m_joints.erase(firstJoint);
    if (lastJoint->second.IsEmpty())
        m_joints.erase(lastJoint);
    NoteStrokeErased(stroke);
    return true;
}

void GR_Layer::FixJoint(GR_VectorStroke* stroke)
{
    for (const auto extremity : {GR_StrokeAccess::FirstEnd, GR_StrokeAccess::LastEnd}) {
        const GR_StrokeAccess end(stroke, extremity);
        // An existing joint at the position is kept as it is; a new one starts empty and takes the end below.
        auto joint = m_joints.try_emplace(end.GetJointPosition()).first;
        joint->second.InsertStroke(stroke, extremity);
    }
}

void GR_Layer::FreeStrokes()
{
    while (!m_strokes.empty()) {
        GR_VectorStroke* stroke = *m_strokes.begin();
        m_strokes.erase(m_strokes.begin());
        delete stroke;
    }
    FreeJoints();
    ResetTopology();
}

void GR_Layer::FreeJoints()
{
    m_joints.clear();
}

GR_VectorStroke* GR_Layer::FindStroke(const GR_VectorStroke* stroke) const
{
    if (!stroke)
        return nullptr;
    const GR_Joint* joint = FindJoint(GR_StrokeAccess(const_cast<GR_VectorStroke*>(stroke), 0).GetJointPosition());
    if (!joint || joint->IsEmpty())
        return nullptr;
    const GR_StrokeAccess start = joint->GetRepresentative();
    GR_StrokeAccess a = start;
    do {
        if (a.GetStroke()->GetPath() == stroke->GetPath())
            return a.GetStroke();
        a = a.GetRightTurn();
    } while (a != start && !a.IsNull());
    return nullptr;
}

GR_Box2d GR_Layer::GetLineStyleBox() const
{
    GR_Box2d box;
    for (const GR_VectorStroke* stroke : m_strokes) {
        const GR_LineStyle& style = stroke->GetLineStyle();
        if (style.GetLineType() == GR_LineStyle::ThickLine) {
            GR_Box2d lineBox = stroke->GetControlBox();
            const double thickness = style.GetThickness();
            if (!lineBox.IsEmpty() && thickness > 0.0)
                lineBox.Inflate(thickness);
            box.Add(lineBox);
        } else if (style.GetLineType() == GR_LineStyle::HairLine) {
            box.Add(stroke->GetControlBox());
        }
    }
    return box;
}

CM_ColorId_t GR_Layer::GetLineStyleColor() const
{
    bool found = false;
    CM_ColorId_t color(-1);
    for (const GR_VectorStroke* stroke : m_strokes) {
        const GR_LineStyle& style = stroke->GetLineStyle();
        if (style.GetLineType() != GR_LineStyle::HairLine && style.GetLineType() != GR_LineStyle::ThickLine)
            continue;
        if (!found) {
            color = style.GetColorID();
            found = true;
        } else if (style.GetColorID() != color) {
            return CM_ColorId_t(-1);
        }
    }
    return color;
}

bool GR_Layer::TopologyEventLess::operator()(const TopologyEvent& a, const TopologyEvent& b) const
{
    const uint64_t contourA = a.m_contour ? a.m_contour->GetSerial() : 0;
    const uint64_t contourB = b.m_contour ? b.m_contour->GetSerial() : 0;
    if (contourA != contourB)
        return contourA < contourB;
    const uint64_t componentA = a.m_component ? a.m_component->GetSerial() : 0;
    const uint64_t componentB = b.m_component ? b.m_component->GetSerial() : 0;
    return componentA < componentB;
}

void GR_Layer::Draw(CGraphicOps& context) const
{
    CGraphicOps::DefaultRenderer()->DrawVector(context, this);
}
