#pragma once

// Independent evaluations the motion tests compare against, written from the definitions (a cubic Bezier in the
// frame-value plane, a share of a reference's travel) rather than from the code under test, and small builders.

#include "document/motion/C2DPoint.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/CSpline.h"
#include "document/motion/CSplinePoint.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/persist/DB_MemFile.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace MotionTest {

// One segment's control points: key, its right handle, the next key's left handle, the next key.
struct BezierControls
{
    C2DPoint p0, p1, p2, p3;

    static double Cubic(double t, double a, double b, double c, double d)
    {
        double const u = 1.0 - t;
        return u * u * u * a + 3.0 * u * u * t * b + 3.0 * u * t * t * c + t * t * t * d;
    }
    static double CubicSlope(double t, double a, double b, double c, double d)
    {
        double const u = 1.0 - t;
        return 3.0 * u * u * (b - a) + 6.0 * u * t * (c - b) + 3.0 * t * t * (d - c);
    }
    double X(double t) const { return Cubic(t, p0.GetEW(), p1.GetEW(), p2.GetEW(), p3.GetEW()); }
    double Y(double t) const { return Cubic(t, p0.GetNS(), p1.GetNS(), p2.GetNS(), p3.GetNS()); }
    double DX(double t) const { return CubicSlope(t, p0.GetEW(), p1.GetEW(), p2.GetEW(), p3.GetEW()); }
    double DY(double t) const { return CubicSlope(t, p0.GetNS(), p1.GetNS(), p2.GetNS(), p3.GetNS()); }

    // The parameter at which the frame is reached, by bisection to full precision; the frames must rise along t.
    double ParameterAt(double frame) const
    {
        double lo = 0.0;
        double hi = 1.0;
        for (int i = 0; i < 200; ++i) {
            double const mid = (lo + hi) / 2.0;
            if (X(mid) < frame)
                lo = mid;
            else
                hi = mid;
        }
        return (lo + hi) / 2.0;
    }
    double ValueAtFrame(double frame) const { return Y(ParameterAt(frame)); }
    // The unit direction of the curve at the frame.
    C2DPoint DirectionAtFrame(double frame) const
    {
        double const t = ParameterAt(frame);
        double const length = std::hypot(DX(t), DY(t));
        return C2DPoint(DX(t) / length, DY(t) / length);
    }
};

inline BezierControls ControlsOf(CFunctionBase& function, std::size_t segment)
{
    CFunctionPoint& key = *function.GetPointList()[segment];
    CFunctionPoint& next = *function.GetPointList()[segment + 1];
    return BezierControls{C2DPoint(key), C2DPoint(*key.GetRightControlPoint()), C2DPoint(*next.GetLeftControlPoint()),
                          C2DPoint(next)};
}

// The value of a Bezier function at a frame, found from its keys and handles alone.
inline double BezierValue(CFunctionBase& function, double frame)
{
    auto& keys = function.GetPointList();
    if (frame <= keys.front()->GetEW())
        return keys.front()->GetNS();
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        if (frame <= keys[k + 1]->GetEW())
            return keys[k]->GetConstantKeyFrame() && frame < keys[k + 1]->GetEW()
                       ? keys[k]->GetNS()
                       : ControlsOf(function, k).ValueAtFrame(frame);
    }
    return keys.back()->GetNS();
}

// Simpson's rule over [a, b].
inline double Integrate(const std::function<double(double)>& f, double a, double b, int intervals = 400)
{
    double const h = (b - a) / intervals;
    double sum = f(a) + f(b);
    for (int i = 1; i < intervals; ++i)
        sum += f(a + i * h) * (i % 2 == 1 ? 4.0 : 2.0);
    return sum * h / 3.0;
}

// A Bezier function through keys (frame, value) with the given handles (offsets from each key).
struct KeySpec
{
    double frame;
    double value;
    double leftDx = 0.0, leftDy = 0.0, rightDx = 0.0, rightDy = 0.0;
    bool constant = false;
};

inline std::unique_ptr<CSpline> MakeSpline(const std::vector<KeySpec>& specs)
{
    auto spline = std::make_unique<CSpline>();
    for (const KeySpec& spec : specs) {
        auto key = std::make_unique<CSplinePoint>();
        key->SetPoint(spec.frame, spec.value);
        key->GetLeftControlPoint()->SetPoint(spec.frame + spec.leftDx, spec.value + spec.leftDy);
        key->GetRightControlPoint()->SetPoint(spec.frame + spec.rightDx, spec.value + spec.rightDy);
        key->SetConstantKeyFrame(spec.constant);
        spline->InsertPoint(std::move(key));
    }
    spline->Resequence();
    return spline;
}

inline std::vector<double> KeyFrames(CFunctionBase& function)
{
    std::vector<double> frames;
    for (const auto& key : function.GetPointList())
        frames.push_back(key->GetEW());
    return frames;
}

inline std::vector<double> KeyValues(CFunctionBase& function)
{
    std::vector<double> values;
    for (const auto& key : function.GetPointList())
        values.push_back(key->GetNS());
    return values;
}

// Sets the "Scene" preferences that new keys read, and removes them again.
class ScenePreferencesGuard
{
public:
    ScenePreferencesGuard(bool linearSpline, bool constantKeys)
    {
        PR_Preferences* const preferences = PR_Preferences::GetInstance();
        preferences->StoreUserPref(UT_String("Scene"), UT_String("useLinearSpline"), linearSpline ? 1 : 0);
        preferences->StoreUserPref(UT_String("Scene"), UT_String("CreateConstantKeyFrame"), constantKeys ? 1 : 0);
    }
    ~ScenePreferencesGuard() { PR_Preferences::GetInstance()->DeleteUserPref(UT_String("Scene")); }
    ScenePreferencesGuard(const ScenePreferencesGuard&) = delete;
    ScenePreferencesGuard& operator=(const ScenePreferencesGuard&) = delete;
};

// The bytes of an object written as a typed object into a memory stream.
inline std::vector<unsigned char> StoredObject(const CPersistentObjBase& object)
{
    DB_MemFile file;
    CPersistentStore store(file, true);
    store.StoreObject(&object);
    return std::vector<unsigned char>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

// Reads a typed object back from bytes, as the given file version.
inline std::unique_ptr<CPersistentObjBase> LoadObject(const std::vector<unsigned char>& bytes, int fileVersion = 53)
{
    DB_MemFile file;
    if (!bytes.empty())
        file.Write(bytes.data(), bytes.size());
    CPersistentStore store(file, true);
    store.SetFileVersion(fileVersion);
    return std::unique_ptr<CPersistentObjBase>(store.LoadDynamic());
}

} // namespace MotionTest
