#include "document/motion/C3DFunctionAdapter.h"

#include "document/motion/C3DFunctionBox.h"
#include "document/motion/CAdapted3DPoint.h"
#include "document/motion/CDiscretized3DCurveAdapter.h"
#include "document/motion/SceneKeyPreferences.h"

C3DFunctionAdapter::C3DFunctionAdapter(C3DFunctionBox* path, bool flag, eAxis axis)
    : m_axis(axis), m_path(path), m_flag(flag)
{
    RebuildPointList();
}

C3DFunctionAdapter::~C3DFunctionAdapter() = default;

C3DFunction* C3DFunctionAdapter::Path() const
{
    return m_path ? m_path->Get() : nullptr;
}

void C3DFunctionAdapter::SetPointAxisValue(C3DPoint& point, double value) const
{
    float const coordinate = static_cast<float>(value);
    switch (m_axis) {
    case eAxisX:
        point.SetX(coordinate);
        break;
    case eAxisY:
        point.SetY(coordinate);
        break;
    case eAxisZ:
        point.SetZ(coordinate);
        break;
    }
}

double C3DFunctionAdapter::GetPointAxisValue(const C3DPoint& point) const
{
    switch (m_axis) {
    case eAxisX:
        return point.GetX();
    case eAxisY:
        return point.GetY();
    case eAxisZ:
        return point.GetZ();
    }
    return 0.0;
}

void C3DFunctionAdapter::GetFunctionPoint(const C3DFunctionPoint& key, CFunctionPoint& point) const
{
    point.SetPoint(key.GetFrame(), GetPointAxisValue(key));
    point.SetPointNumber(key.GetPointNumber());
    point.SetConstantKeyFrame(key.GetConstantKeyFrame());
}

void C3DFunctionAdapter::GetCurvePoint(const C3DCurvePoint& sample, CCurvePoint& point) const
{
    point.SetPoint(sample.GetFrame(), GetPointAxisValue(sample));
    point.SetIsKeyPoint(sample.IsKeyPoint());
}

void C3DFunctionAdapter::RebuildPointList()
{
    m_points.clear();
    C3DFunction* const path = Path();
    if (!path)
        return;
    m_points.reserve(path->GetPointList().size());
    for (const auto& key : path->GetPointList()) {
        auto point = std::make_unique<CAdapted3DPoint>();
        GetFunctionPoint(*key, *point);
        m_points.push_back(std::move(point));
    }
}

bool C3DFunctionAdapter::GetPoint(short number, C3DFunctionPoint*& key) const
{
    C3DFunction* const path = Path();
    key = path ? path->GetFunctionPoint(number) : nullptr;
    return key != nullptr;
}

double C3DFunctionAdapter::ValueAt(double frame) const
{
    C3DFunction* const path = Path();
    return path ? GetPointAxisValue(path->ValueAt(frame, false, nullptr, nullptr)) : 0.0;
}

double C3DFunctionAdapter::CurveValue(int /*left*/, int /*right*/, double frame) const
{
    return ValueAt(frame);
}

void C3DFunctionAdapter::DiscretizeCurve(CDiscretizedCurve& curve, double /*samplesPerSegment*/) const
{
    auto* const adapted = dynamic_cast<CDiscretized3DCurveAdapter*>(&curve);
    if (!adapted)
        return;
    adapted->SetSelectedAxis(m_axis);
    adapted->SetAdaptedCurve(Path());
}

CFunctionBase::PointList& C3DFunctionAdapter::GetPointList()
{
    RebuildPointList();
    return m_points;
}

void C3DFunctionAdapter::DelegateAddPoint(bool constant, double frame, double value, short& index, bool checkTolerance)
{
    C3DFunction* const path = Path();
    if (!path)
        return;
    C3DPoint position = path->ValueAt(frame, false, nullptr, nullptr);
    SetPointAxisValue(position, value);
    path->AddPoint(constant, position, frame, index, true, checkTolerance, 0.0);
    RebuildPointList();
}

void C3DFunctionAdapter::AddPoint(bool /*linearHandles*/, bool constant, double frame, double value,
                                  bool checkTolerance)
{
    short index = -1;
    DelegateAddPoint(constant, frame, value, index, checkTolerance);
}

void C3DFunctionAdapter::RemovePoint(short number)
{
    if (C3DFunction* const path = Path())
        path->RemovePoint(number);
    RebuildPointList();
}

void C3DFunctionAdapter::MovePoint(short number, double& value, double& frameOut)
{
    C3DFunctionPoint* key = nullptr;
    if (!GetPoint(number, key))
        return;
    C3DPoint position = *key;
    SetPointAxisValue(position, value);
    Path()->MovePoint(number, position, frameOut);
    RebuildPointList();
}

void C3DFunctionAdapter::SetConstantKeyFrame(short number, bool constant)
{
    C3DFunctionPoint* key = nullptr;
    if (!GetPoint(number, key))
        return;
    key->SetConstantKeyFrame(constant);
    if (number < static_cast<short>(m_points.size()))
        m_points[static_cast<std::size_t>(number)]->SetConstantKeyFrame(constant);
    Path()->MakeDirty();
}

short C3DFunctionAdapter::GetKeyPointNumber(double frame) const
{
    C3DFunction* const path = Path();
    return path ? path->GetKeyPointNumber(frame) : short(-1);
}

bool C3DFunctionAdapter::IsKeyPoint(double frame) const
{
    C3DFunction* const path = Path();
    return path && path->IsKeyPoint(frame);
}

void C3DFunctionAdapter::OffsetFunction(double delta)
{
    C3DFunction* const path = Path();
    if (!path)
        return;
    C3DPoint offset;
    SetPointAxisValue(offset, delta);
    path->OffsetFunction(offset);
    RebuildPointList();
}

void C3DFunctionAdapter::SetLockedInTime(short number, double frame, bool lock)
{
    if (C3DFunction* const path = Path()) {
        path->SetLockedInTime(number, frame, lock);
        path->DiscretizeCurve(false);
    }
    RebuildPointList();
}

bool C3DFunctionAdapter::GetLockedInTime(short number)
{
    C3DFunctionPoint* key = nullptr;
    return GetPoint(number, key) && key->GetLockedInTime();
}

void C3DFunctionAdapter::SetLockedInSpace(short number, double frame, bool lock)
{
    if (C3DFunction* const path = Path()) {
        path->SetLockedInSpace(number, frame, lock);
        path->DiscretizeCurve(false);
    }
    RebuildPointList();
}

int C3DFunctionAdapter::DuplicatePoint(int from, int to, bool makeSource)
{
    int index = -1;
    DuplicatePoint(from, to, makeSource, index);
    return index;
}

void C3DFunctionAdapter::DuplicatePoint(int from, int to, bool keyAtSource, int& index)
{
    C3DFunction* const path = Path();
    if (!path)
        return;
    double value = ValueAt(from);
    bool constant = SceneKeyPreferences::CreateConstantKeyFrame();
    C3DFunctionPoint* key = nullptr;

    short source = path->GetKeyPointNumber(from);
    if (keyAtSource) {
        if (source < 0)
            DelegateAddPoint(constant, from, value, source, true);
        if (GetPoint(source, key) && !key->GetLockedInTime())
            SetLockedInTime(source, from, true);
    }
    if (GetPoint(path->GetKeyPointNumber(from), key))
        constant = key->GetConstantKeyFrame();

    short target = path->GetKeyPointNumber(to);
    if (GetPoint(target, key)) {
        if (!key->GetLockedInTime())
            SetLockedInTime(target, to, true);
        key->SetConstantKeyFrame(constant);
    } else {
        DelegateAddPoint(constant, to, ValueAt(to), target, true);
        SetLockedInTime(target, to, true);
    }
    double frame = 0.0;
    MovePoint(target, value, frame);
    path->MakeDirty();
    index = target;
}
