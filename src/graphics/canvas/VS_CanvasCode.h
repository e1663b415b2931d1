#pragma once

#include <cstdint>

// The command codes of a recorded canvas object, which are also the primitive kinds handed to the render slots.
// Every record starts with its code; its size depends on the code alone (VS_CanvasObj::s_primitiveSizeTable).
namespace VS_CanvasCode {

enum : uint32_t
{
    Nop = 0,
    BeginFlatObject = 1,
    EndFlatObject = 2,
    PushMatrix = 3,
    PopMatrix = 4,
    AddModelMatrix = 5,
    SetModelMatrix = 6,
    AddPostProjectionMatrix = 7,
    SetProjectionMatrix = 8,
    SaveGraphicState = 9,
    RestoreGraphicState = 10,
    SetDepthTest = 11,
    SetTransparency = 12,
    SetDepth = 13,
    SetLineWidth = 14,
    SetPointSize = 15,
    SetSmoothing = 16,
    SetBlendMode = 17,
    BeginClippingMask = 18,
    ClearClippingMask = 19,
    CanvasObjRef = 20,
    EndClippingMask = 21,
    Unused = 22,
    IndexedTriangleSet = 23,
    IndexedTriangleFan = 24,
    IndexedTriangleStrip = 25,
    IndexedLineSet = 26,
    IndexedLineStrip = 27,
    TriangleList = 28,
    TriangleFan = 29,
    TriangleStrip = 30,
    LineList = 31,
    Polyline = 32,
    PointList = 33,
    Points2Colors = 34,
    BeginColorRef = 35,
    EndColorRef = 36,
    Path = 37,
    SubPath = 38,
    Ellipse = 39,
    FillPath = 40,
    StrokePath = 41,
    FillAndStrokePath = 42,
    SetClippingPath = 43,
    ClearClippingPath = 44,
    SetFillColor = 45,
    SetStrokeColor = 46,
    Count = 47,
};

constexpr bool IsIndexed(uint32_t code)
{
    return code >= IndexedTriangleSet && code <= IndexedLineStrip;
}

// The array primitives that carry a texture index and a colour run (point lists included).
constexpr bool IsArray(uint32_t code)
{
    return code >= TriangleList && code <= PointList;
}

constexpr bool IsPath(uint32_t code)
{
    return code == Path || code == SubPath;
}

} // namespace VS_CanvasCode
