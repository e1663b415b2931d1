#pragma once

#include "document/motion/C3DPoint.h"
#include "foundation/strings/UT_String.h"

#include <array>
#include <cstddef>
#include <cstdint>

class AS_PegLevelObj;
class C3DFunctionPoint;

// Which components of a copied motion-path point a paste applies.
struct SP_SplinePointPasteSpec
{
    bool motionX = false;
    bool motionY = false;
    bool motionZ = false;
    bool tension = false;
    bool continuity = false;
    bool bias = false;
    bool pivotPoint = false;
    bool rotation = false;
    bool scaleX = false;
    bool scaleY = false;
};

// The state of a peg at the frame of a copied motion-path point. On the clipboard it is twelve big-endian IEEE
// single-precision floats with no header, in the order of the members, so that another run of the program (or
// another machine) reads it back alike.
struct SP_SplinePointClipboardInfo
{
    static constexpr std::size_t s_byteCount = 48;
    using Bytes = std::array<std::uint8_t, s_byteCount>;

    // The path position plus the peg's static offsets.
    C3DPoint position;
    float tension = 0.0f;
    float continuity = 0.0f;
    float bias = 0.0f;
    C3DPoint pivot;
    float rotation = 0.0f;
    float scaleEW = 1.0f;
    float scaleNS = 1.0f;

    // The peg's state at the point's scene frame; tension, continuity and bias stay 0 unless it is a Catmull point.
    static SP_SplinePointClipboardInfo FromPoint(AS_PegLevelObj const& peg, C3DFunctionPoint const& point);

    Bytes ToBytes() const;
    // Throws std::runtime_error, filling nothing, for data of another length or holding a NaN or an infinity: a paste
    // of it would move the point out of reach.
    static SP_SplinePointClipboardInfo FromBytes(std::uint8_t const* data, std::size_t length);
};

// The private clipboard format of a copied motion-path point.
UT_String GetSplinePointClipboardFormat();
