#include "graphics/text/GR_TextGlyphDrawer.h"

#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <cmath>
#include <vector>

namespace {

// Twice the signed area of the polygon through the path's points: positive when it turns counter-clockwise (y up).
double SignedArea(const GR_BezierPath2d& path)
{
    double area = 0.0;
    const unsigned count = path.GetNumPoints();
    for (unsigned i = 0; i < count; ++i) {
        const GR_Point2d a = path.GetPoint(i);
        const GR_Point2d b = path.GetPoint((i + 1) % count);
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

} // namespace

void GR_TextGlyphDrawer::Contours(std::vector<GR_StrokeData>& strokes, FM_const_StrokeIterator it,
                                  const FM_const_StrokeIterator& end, const GR_Matrix2x3& matrix,
                                  const CM_ColorId_t& fillColor)
{
    std::vector<GR_BezierPath2d> contours;
    for (; !(it == end); ++it) {
        it.fillBuf(it.getPosition());
        const int kind = it.getKind();
        const int points = (FM_const_StrokeIterator::RecordLength(kind) - 1) / 2;
        if (kind == FM_const_StrokeIterator::stMove)
            contours.emplace_back();
        if (points <= 0 || contours.empty())
            continue;
        // A move starts the contour at its point; a line, conic or cubic goes on from the current point.
        for (int i = 0; i < points; ++i)
            contours.back().Append(matrix.Transform(GR_Point2d(it.getX(i), it.getY(i))), i == points - 1);
    }

    // Fonts turn their outer contours either way; the largest contour is an outer one, and the fill goes on its
    // inside: the right side when it turns clockwise, else the left. Inner contours turn the other way, so the same
    // side faces the glyph's inside on them too.
    double largest = 0.0;
    double orientation = 0.0;
    for (const GR_BezierPath2d& contour : contours) {
        const double area = SignedArea(contour);
        if (std::abs(area) > largest) {
            largest = std::abs(area);
            orientation = area;
        }
    }
    const int fillSide = orientation > 0.0 ? 0 : 1;
    UT_SharedPtr<GR_Color> colour(new GR_Color(fillColor));
    for (GR_BezierPath2d& contour : contours) {
        if (contour.GetNumBoundaries() < 2)
            continue;
        GR_StrokeData& data = strokes.emplace_back();
        data.m_path = std::move(contour);
        data.m_color[fillSide] = colour;
        data.m_lineStyle = GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f);
    }
}

int GR_TextGlyphDrawer::Draw(GR_Layer& layer, FM_const_StrokeIterator begin, const FM_const_StrokeIterator& end,
                             const GR_Matrix2x3& matrix, const CM_ColorId_t& fillColor)
{
    std::vector<GR_StrokeData> strokes;
    Contours(strokes, std::move(begin), end, matrix, fillColor);
    int inserted = 0;
    for (GR_StrokeData& data : strokes) {
        if (layer.Insert(data))
            ++inserted;
    }
    return inserted;
}
