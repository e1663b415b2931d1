/*
 * Edits the key list for functions whose keys have no handles. Keys are made through the virtual
 * MakeNewPointObject, so one body serves each derived kind. Insertion and removal leave the first
 * and last key in place, and both renumber afterwards because the other edits find a key by its
 * number.
 */
#include "document/motion/CHandlelessFunction.h"

#include <algorithm>

void CHandlelessFunction::AddPoint(bool /*linearHandles*/, bool constant, double frame, double value,
                                   bool /*splitNeighbours*/)
{
    auto const beyond = std::upper_bound(m_points.begin(), m_points.end(), frame,
                                         [](double f, const auto& point) { return f < point->GetEW(); });
    // With keys at 1, 10 and 20, frame 0 finds the beginning, frame 20 or later finds the end, and
    // frame 10 finds the key at 20 with an equal one before it; all three are refused.
    if (beyond == m_points.end() || beyond == m_points.begin() || (*(beyond - 1))->GetEW() == frame)
        return;
    std::unique_ptr<CFunctionPoint> key = MakeNewPointObject();
    key->SetPoint(frame, value);
    key->SetPointMode(ePointModeG0);
    key->SetConstantKeyFrame(constant);
    m_points.insert(beyond, std::move(key));
    Resequence();
}

void CHandlelessFunction::RemovePoint(short number)
{
    if (KeyCount() < 3 || number <= KeyAt(0).GetPointNumber() ||
        number >= KeyAt(static_cast<std::size_t>(KeyCount() - 1)).GetPointNumber())
        return;
    for (std::size_t i = 1; i + 1 < m_points.size(); ++i) {
        if (m_points[i]->GetPointNumber() != number)
            continue;
        m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(i));
        // Closes the gap in the numbers: removing key 1 of 0, 1, 2 turns key 2 into key 1.
        for (std::size_t j = i; j < m_points.size(); ++j)
            m_points[j]->SetPointNumber(static_cast<short>(m_points[j]->GetPointNumber() - 1));
        return;
    }
}

CFunctionPoint* CHandlelessFunction::GetFunctionPoint(short number)
{
    return KeyByNumber(number);
}

void CHandlelessFunction::MovePoint(short number, double& value, double& frameOut)
{
    if (CFunctionPoint* const key = GetFunctionPoint(number)) {
        key->SetNS(value);
        frameOut = key->GetEW();
    }
}

void CHandlelessFunction::SetConstantKeyFrame(short number, bool constant)
{
    if (CFunctionPoint* const key = GetFunctionPoint(number))
        key->SetConstantKeyFrame(constant);
}

void CHandlelessFunction::Convert(const CFunctionBase& source)
{
    if (&source != this)
        CopyKeys(source.GetConstPointList(), true);
}

void CHandlelessFunction::CopyKeys(const PointList& keys, bool withKeys)
{
    // Must come before the clear, which would otherwise destroy the keys about to be read.
    if (&keys == &m_points)
        return;
    m_points.clear();
    if (!withKeys)
        return;
    m_points.reserve(keys.size());
    for (const auto& point : keys) {
        std::unique_ptr<CFunctionPoint> key = MakeNewPointObject();
        key->Convert(*point);
        m_points.push_back(std::move(key));
    }
}

void CHandlelessFunction::MakeEndKeys(short frame1, double value1, short frame2, double value2)
{
    std::unique_ptr<CFunctionPoint> first = MakeNewPointObject();
    first->SetPoint(frame1, value1);
    std::unique_ptr<CFunctionPoint> last = MakeNewPointObject();
    last->SetPoint(frame2, value2);
    m_points.push_back(std::move(first));
    m_points.push_back(std::move(last));
    Resequence();
}
