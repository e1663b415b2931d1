/*
 * Turns a motion-path point into a flat block of bytes for the clipboard and back. FromPoint
 * samples the peg at the point's frame, ToBytes writes the values as big-endian floats, and
 * FromBytes checks such a block and rebuilds the values. Both directions depend on one fixed field
 * order, so a change to it must be made in writing and reading together.
 */
#include "app/sceneplanning/SP_SplinePointClipboard.h"

#include "document/motion/C3DFunctionPoint.h"
#include "document/motion/CCatmullPoint.h"
#include "document/scene/AS_PegLevelObj.h"

#include <bit>
#include <cmath>
#include <stdexcept>

namespace SP_SplinePointClipboardBytes {

constexpr std::size_t kFloatCount = SP_SplinePointClipboardInfo::s_byteCount / 4;
constexpr char const* kDamaged = "The copied motion-path point on the clipboard is damaged and was not pasted.";

// This order is the clipboard layout; FromBytes picks the fields out by the same positions, 0 to
// 11.
std::array<float, kFloatCount> Fields(SP_SplinePointClipboardInfo const& info)
{
    return {
        info.position.GetX(), info.position.GetY(), info.position.GetZ(), info.tension,  info.continuity, info.bias,
        info.pivot.GetX(),    info.pivot.GetY(),    info.pivot.GetZ(),    info.rotation, info.scaleEW,    info.scaleNS};
}

float ReadBigEndian(std::uint8_t const* bytes)
{
    // Each byte is widened before its shift, so a high first byte can't overflow a signed int. The
    // bytes 3F 80 00 00 give 0x3F800000, which is 1.0.
    std::uint32_t const bits = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                               (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
    return std::bit_cast<float>(bits);
}

} // namespace SP_SplinePointClipboardBytes

UT_String GetSplinePointClipboardFormat()
{
    return UT_String("Quen Dala Studio Spline Point");
}

SP_SplinePointClipboardInfo SP_SplinePointClipboardInfo::FromPoint(AS_PegLevelObj const& peg,
                                                                   C3DFunctionPoint const& point)
{
    // The point counts frames from the peg's start, while the peg's value functions take the start
    // included.
    double const frame = point.GetFrame() + peg.GetStartFrame();
    AS_PegLevelObj::Attributes const& offsets = peg.GetAttributes();
    C3DPoint const path = peg.GetPegMotionPathValueAt(frame);
    SP_SplinePointClipboardInfo info;
    info.position =
        C3DPoint(static_cast<float>(path.GetX() + offsets.offsetEW), static_cast<float>(path.GetY() + offsets.offsetNS),
                 static_cast<float>(path.GetZ() + offsets.offsetFB));
    // Other kinds of point have no such settings, so info keeps its initial ones.
    if (auto const* catmull = dynamic_cast<CCatmullPoint const*>(&point)) {
        info.tension = catmull->GetTension();
        info.continuity = catmull->GetContinuity();
        info.bias = catmull->GetBias();
    }
    info.pivot = peg.GetPegPivotPointValueAt(frame, false);
    info.rotation = static_cast<float>(peg.GetPegRotationAngleValueAt(frame));
    info.scaleEW = static_cast<float>(peg.GetPegScaleEWValueAt(frame));
    info.scaleNS = static_cast<float>(peg.GetPegScaleNSValueAt(frame));
    return info;
}

SP_SplinePointClipboardInfo::Bytes SP_SplinePointClipboardInfo::ToBytes() const
{
    Bytes bytes{};
    auto const fields = SP_SplinePointClipboardBytes::Fields(*this);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto const bits = std::bit_cast<std::uint32_t>(fields[i]);
        for (std::size_t b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<std::uint8_t>(bits >> (24 - 8 * b));
    }
    return bytes;
}

SP_SplinePointClipboardInfo SP_SplinePointClipboardInfo::FromBytes(std::uint8_t const* data, std::size_t length)
{
    // The length must match exactly; a longer block is refused as well as a short one.
    if (!data || length != s_byteCount)
        throw std::runtime_error(SP_SplinePointClipboardBytes::kDamaged);
    std::array<float, SP_SplinePointClipboardBytes::kFloatCount> f{};
    for (std::size_t i = 0; i < f.size(); ++i) {
        f[i] = SP_SplinePointClipboardBytes::ReadBigEndian(data + 4 * i);
        // One infinity or NaN rejects the whole point, before info is filled.
        if (!std::isfinite(f[i]))
            throw std::runtime_error(SP_SplinePointClipboardBytes::kDamaged);
    }
    SP_SplinePointClipboardInfo info;
    info.position = C3DPoint(f[0], f[1], f[2]);
    info.tension = f[3];
    info.continuity = f[4];
    info.bias = f[5];
    info.pivot = C3DPoint(f[6], f[7], f[8]);
    info.rotation = f[9];
    info.scaleEW = f[10];
    info.scaleNS = f[11];
    return info;
}
