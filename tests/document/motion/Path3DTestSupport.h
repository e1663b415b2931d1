/*
 * Lets a test describe a 3D path as a list of key specs, load that list into a path of whatever
 * kind, and compare the resulting frames and positions.
 */
#pragma once

// Builders for the 3D path tests.

#include "document/motion/C3DFunction.h"
#include "document/motion/C3DPoint.h"
#include "document/motion/CCatmullPoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace PathTest {

// Tension, continuity and bias reach a key only if it is a CCatmullPoint; for other kinds they are
// ignored.
struct PathKeySpec
{
    double frame;
    C3DPoint position;
    bool lockedInTime = true;
    bool constant = false;
    float tension = 0.0f;
    float continuity = 0.0f;
    float bias = 0.0f;
};

// Fills a path of any kind with the keys, in order, numbered by index.
inline void SetKeys(C3DFunction& path, const std::vector<PathKeySpec>& specs)
{
    // Keys the path already has are dropped, so the specs become its whole list.
    path.GetPointList().clear();
    for (const PathKeySpec& spec : specs) {
        // The path makes its own key objects, so the key type fits the path.
        std::unique_ptr<C3DFunctionPoint> key = path.MakeNewPointObject();
        key->SetPoint(spec.position);
        key->SetFrame(spec.frame);
        key->SetLockInTime(spec.lockedInTime);
        key->SetConstantKeyFrame(spec.constant);
        if (auto* const shaped = dynamic_cast<CCatmullPoint*>(key.get())) {
            shaped->SetTension(spec.tension);
            shaped->SetContinuity(spec.continuity);
            shaped->SetBias(spec.bias);
        }
        path.InsertPoint(std::move(key));
    }
    path.Resequence();
    path.MakeDirty();
}

inline std::vector<double> KeyFrames(const C3DFunction& path)
{
    std::vector<double> frames;
    for (const auto& key : path.GetPointList())
        frames.push_back(key->GetFrame());
    return frames;
}

// The tolerance applies to each coordinate separately, not to the distance between the points.
inline void ExpectNear(const C3DPoint& actual, const C3DPoint& expected, double tolerance)
{
    EXPECT_NEAR(actual.GetX(), expected.GetX(), tolerance);
    EXPECT_NEAR(actual.GetY(), expected.GetY(), tolerance);
    EXPECT_NEAR(actual.GetZ(), expected.GetZ(), tolerance);
}

} // namespace PathTest
