/*
 * Runs the circle and rectangle builders against recording canvases and checks what they emit. The
 * first test logs the calls and compares only the kind and vertex count of each render, in order,
 * so a shape split into more pieces fails. The second reads the emitted points back to pin the
 * plane, the starting point and the closing point.
 */
#include "graphics/renderer/VU_Circle.h"
#include "graphics/canvas/VS_CanvasCode.h"

#include "../canvas/LoggingCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The render lines of the log, which name kind and vertex count.
std::vector<std::string> CircleRenders(const LoggingCanvas& canvas)
{
    std::vector<std::string> renders;
    for (const std::string& line : canvas.m_log) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        // The text from " at " on is cut off; without that mark the whole line is kept.
        if (line.rfind("render ", 0) == 0)
            renders.push_back(line.substr(0, line.find(" at ")));
    }
    return renders;
}

std::string Render(unsigned kind, unsigned count)
{
    return "render " + std::to_string(kind) + " n" + std::to_string(count);
}

const VS_Vector kCentre(0.0f, 0.0f, 0.0f);
const VS_Vector kZ(0.0f, 0.0f, 1.0f);

TEST(MarkerGeometryTest, CircleBuildersEmitTheirVertexCounts)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing: they reach only
        // the constants at namespace scope.
        void (*build)(VS_CanvasObjBuilder*);
        std::vector<std::string> expected;
    };
    // The counts fit these shapes: an outline of 16 sides has 17 points because the first is
    // repeated, a ring of 64 sides has 65 pairs, thus 130, and a disc adds its centre to 17 rim
    // points. A frame is four corner pairs plus the first again, thus 10. Details 0 and 2 both
    // give the 16-sided outline.
    const Case cases[] = {
        {"outline detail 5",
         [](VS_CanvasObjBuilder* b) { VU_Circle().Build(b, kCentre, kZ, 2.0f, 5); },
         {Render(VS_CanvasCode::Polyline, 129)}},
        {"outline detail 0",
         [](VS_CanvasObjBuilder* b) { VU_Circle().Build(b, kCentre, kZ, 2.0f, 0); },
         {Render(VS_CanvasCode::Polyline, 17)}},
        {"outline detail 2",
         [](VS_CanvasObjBuilder* b) { VU_Circle().Build(b, kCentre, kZ, 2.0f, 2); },
         {Render(VS_CanvasCode::Polyline, 17)}},
        {"ring detail 4",
         [](VS_CanvasObjBuilder* b) { VU_Circle().BuildThick(b, kCentre, kZ, 2.0f, 4, 1.0f); },
         {Render(VS_CanvasCode::TriangleStrip, 130)}},
        {"ring negative detail",
         [](VS_CanvasObjBuilder* b) { VU_Circle().BuildThick(b, kCentre, kZ, 2.0f, -1, 1.0f); },
         {Render(VS_CanvasCode::TriangleStrip, 2)}},
        {"disc detail 2",
         [](VS_CanvasObjBuilder* b) { VU_Circle().BuildFilled(b, kCentre, kZ, 2.0f, 2); },
         {Render(VS_CanvasCode::TriangleFan, 18)}},
        {"disc and outline",
         [](VS_CanvasObjBuilder* b) {
             VU_Circle().BuildFilledOutline(b, kCentre, kZ, 2.0f, 2, VS_RGBA(1, 1, 1), VS_RGBA(2, 2, 2));
         },
         {Render(VS_CanvasCode::TriangleFan, 18), Render(VS_CanvasCode::Polyline, 17)}},
        {"box",
         [](VS_CanvasObjBuilder* b) { VU_Rectangle().BuildFilledBoxZ(b, kCentre, 4.0f, 2.0f); },
         {Render(VS_CanvasCode::TriangleStrip, 4)}},
        {"frame",
         [](VS_CanvasObjBuilder* b) { VU_Rectangle().BuildThickZ(b, kCentre, 4.0f, 2.0f, 0.5f); },
         {Render(VS_CanvasCode::TriangleStrip, 10)}},
        {"frame without hole",
         [](VS_CanvasObjBuilder* b) { VU_Rectangle().BuildThickZ(b, kCentre, 4.0f, 2.0f, 3.0f); },
         {Render(VS_CanvasCode::TriangleStrip, 4)}},
    };
    for (const Case& c : cases) {
        // A new canvas for each case keeps the renders of earlier cases out of the log.
        LoggingCanvas canvas;
        c.build(&canvas);
        EXPECT_EQ(CircleRenders(canvas), c.expected) << c.name;
    }
}

TEST(MarkerGeometryTest, CirclePlaneFollowsTheAxisAndOutlinesClose)
{
    VertexCanvas canvas;
    VU_Circle().Build(&canvas, VS_Vector(1.0f, 2.0f, 3.0f), VS_Vector(1.0f, 0.0f, 0.0f), 2.0f, 2);
    ASSERT_EQ(canvas.m_points.size(), 17u);
    // Axis x: the y-z plane, starting on +y.
    EXPECT_FLOAT_EQ(canvas.m_points[0].y, 4.0f);
    EXPECT_FLOAT_EQ(canvas.m_points[0].x, 1.0f);
    // Point 4 of 16 is a quarter turn on: from centre (1, 2, 3) with radius 2 it lies at z = 3 +
    // 2.
    EXPECT_FLOAT_EQ(canvas.m_points[4].z, 5.0f);
    EXPECT_FLOAT_EQ(canvas.m_points[16].y, canvas.m_points[0].y);

    VU_Rectangle().BuildThickZ(&canvas, VS_Vector(0.0f, 0.0f, 7.0f), 4.0f, 2.0f, 3.0f);
    // The canvas is used a second time, yet 4 points are expected and not 17 + 4: m_points holds
    // the last shape alone.
    ASSERT_EQ(canvas.m_points.size(), 4u);
    // No hole is left: one box of (width + thickness) × (height + thickness).
    EXPECT_FLOAT_EQ(canvas.m_points[0].x, -3.5f);
    EXPECT_FLOAT_EQ(canvas.m_points[3].y, 2.5f);
    EXPECT_FLOAT_EQ(canvas.m_points[3].z, 7.0f);
}

} // namespace
