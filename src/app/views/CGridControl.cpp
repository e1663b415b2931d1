/*
 * Draws the reference grid of a drawing canvas: a square pixel grid, or a 4:3 field grid with
 * labels and optional safety and ratio lines. The geometry is recorded into canvas objects held by
 * the shared object manager under the control's own id, and later draws play them back. Whatever
 * changes the geometry only clears the cache flag; the next draw drops the old objects and records
 * anew. The field grid keeps one object per scale tier, since small scales show fewer labels. Menu
 * handlers also invalidate the canvas, while the plain setters leave the repaint to their caller.
 */
#include "app/views/CGridControl.h"

#include "foundation/shared/SmPtr.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/VS_Font.h"
#include "render/editor/CCanvas.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <string>
#include <vector>

namespace {

const VS_RGBA kGrey(140, 140, 140, 255);
const VS_RGBA kLightGrey(214, 214, 214, 255);
// Field grids are 4:3; the 16-field grid is 4/3 of the 12-field one.
constexpr double kFrameRatio = 1.3333333;
// The same ratio in two precisions: FieldGridWidth() uses the double for the lines,
// FieldLabelWidth() the float for the labels. Change both together, or the labels drift off the
// grid.
constexpr double kSixteenToTwelve = 1.333333;
constexpr float kSixteenToTwelveFloat = 1.333333f;
constexpr int kPixelGridStep = 50;
constexpr int kPixelGridMajorStep = 200;
// The flat-object mask the grid is played with, as recorded images are; the grid records no flat objects.
constexpr unsigned char kPlayMask = 9;
// The discretisation scales from which the diagonal numbers, the side numbers and the compass letters show.
constexpr double kDiagonalNumbersScale = 0.1;
constexpr double kSideNumbersScale = 0.05;
constexpr double kLettersScale = 0.025;

using Lines = std::vector<VS_Vector>;

void AddLine(Lines& lines, float x1, float y1, float x2, float y2)
{
    lines.emplace_back(x1, y1, 0.0f);
    lines.emplace_back(x2, y2, 0.0f);
}

// Records one primitive in the colour and line width last set on the builder, so callers set those
// first. An empty list returns before the begin call, so nothing is opened without vertices; the
// dark lines of a pixel grid with a world size below 500 are such a case.
void EmitPrimitive(VS_CanvasObjBuilder& builder, void (VS_CanvasObjBuilder::*begin)(), const Lines& vertices)
{
    if (vertices.empty())
        return;
    (builder.*begin)();
    for (const VS_Vector& vertex : vertices)
        builder.AddVertice(vertex);
    builder.EndObject();
}

// Vertices are read in pairs, as AddLine() appends them, each pair being a separate segment.
void EmitLineList(VS_CanvasObjBuilder& builder, const Lines& lines)
{
    EmitPrimitive(builder, &VS_CanvasObjBuilder::BeginLineList, lines);
}

// The outline through the corners, closed back to the first one.
void EmitFrame(VS_CanvasObjBuilder& builder, const Lines& corners)
{
    // Needs at least one corner, because front() is read. Four corners give a polyline of five
    // vertices.
    Lines closed = corners;
    closed.push_back(corners.front());
    EmitPrimitive(builder, &VS_CanvasObjBuilder::BeginPolyline, closed);
}

// The outline font with the measures the labels are placed by.
class LabelFont
{
public:
    LabelFont() : m_font(*VS_Font::GetFont(VS_Font::Outline)) {}
    // The font is shared: it goes back to its normal scale whatever the labels used.
    ~LabelFont() { m_font.SetScale(1.0f); }
    // A copy's destructor would reset the shared font's scale while the original is still writing
    // with it.
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    void SetScale(float scale) { m_font.SetScale(scale); }
    float Scale() const { return m_font.GetScale(); }
    // The letter height and the widest letter, unscaled.
    float Height() const { return m_font.GetAscent(); }
    float WidestLetter() const { return m_font.GetMaxAdvance(); }
    // At the current scale.
    float Width(const char* text) const
    {
        VS_Vector size;
        m_font.GetStringWidth(text, size);
        return size.x;
    }
    void Write(VS_CanvasObjBuilder& builder, float x, float y, const char* text)
    {
        m_font.DrawText(&builder, VS_Vector(x, y, 0.0f), text, 0.0f);
    }

private:
    VS_Font& m_font;
};

// N, S, E and W outside the frame left..right, bottom..top, at the scale 0.8.
void WriteCompassLetters(VS_CanvasObjBuilder& builder, LabelFont& font, float left, float right, float bottom,
                         float top)
{
    // Text is placed by its lower edge, so S goes down a whole letter height plus a gap of a tenth
    // (1.1), while N needs only the gap (0.1). The font stays at 0.8 on return, and
    // BuildFieldLabels() takes its side margins from that.
    font.SetScale(0.8f);
    const float sc = font.Scale();
    const float h = font.Height();
    const float d = font.WidestLetter();
    font.Write(builder, -0.8f * font.Width("S") / 2.0f, bottom - 1.1f * sc * h, "S");
    font.Write(builder, -sc * font.Width("N") / 2.0f, top + 0.1f * sc * h, "N");
    font.Write(builder, right + 0.1f * sc * d, -sc * h / 2.0f, "E");
    font.Write(builder, left - 1.1f * sc * d, -sc * h / 2.0f, "W");
}

std::string Number(int value)
{
    return std::to_string(value);
}

UT_String Text(const char* key)
{
    return UT_LoadString(UT_String(key), nullptr);
}

} // namespace

// Each control takes its own id, so clearing its cached objects leaves those of other grids alone.
CGridControl::CGridControl() : m_canvasObjId(VS_CanvasObjManager::Instance()->GetUniqueId()) {}

CGridControl::~CGridControl()
{
    // The recorded objects are held by the shared manager and would otherwise stay there after the
    // control is gone.
    VS_CanvasObjManager::Instance()->RemoveCanvasObj(m_canvasObjId);
    m_canvas = nullptr;
}

// Without a canvas this does nothing, and a changed setting shows at the next draw.
void CGridControl::Refresh_Canvas()
{
    if (m_canvas)
        m_canvas->Invalidate();
}

// The view can call both DrawUnderlay() and DrawOverlay() in one pass: the display order lets only
// the matching one draw.
void CGridControl::DrawUnderlay(CGraphicOps& ops)
{
    if (m_displayOrder == s_underDrawing)
        Draw(ops);
}

void CGridControl::DrawOverlay(CGraphicOps& ops)
{
    if (m_displayOrder == s_overDrawing)
        Draw(ops);
}

void CGridControl::Draw(CGraphicOps& ops)
{
    if (!m_shown)
        return;
    if (m_gridType == s_pixelGrid)
        Draw_PixelGrid(ops);
    else if (m_gridType == s_fieldGrid)
        Draw_FieldGrid(ops);
}

void CGridControl::Set_DisplayOrder(int order)
{
    // Other values are ignored, because with one stored neither the underlay nor the overlay pass
    // would draw the grid.
    if (order == s_underDrawing || order == s_overDrawing)
        m_displayOrder = order;
}

// Leaves the grid type as it is, unlike SetField(), so a pixel grid stays a pixel grid.
void CGridControl::Set_FieldSize(int size)
{
    m_fieldSize = size;
    m_cacheValid = false;
}

void CGridControl::Set_Type(int type)
{
    if (type != s_pixelGrid && type != s_fieldGrid)
        return;
    m_gridType = type;
    // Both grid types store their objects under the same id, so a switch drops what the other type
    // recorded.
    m_cacheValid = false;
}

void CGridControl::Set_FitGridOpt(int option)
{
    if (option != m_fitGridOpt)
        m_cacheValid = false;
    m_fitGridOpt = option;
}

void CGridControl::SetWorldSize(int size)
{
    if (size != m_worldSize)
        m_cacheValid = false;
    m_worldSize = size;
}

double CGridControl::GetAspectRatio() const
{
    return m_gridType == s_pixelGrid ? 1.0 : 4.0 / 3.0;
}

// Maps a scale to its cache key by the same thresholds that BuildFieldLabels() tests, so scales
// with one key give the same labels. For example, 0.07 gives 16: compass letters and side numbers,
// but no diagonal numbers. A new threshold has to go into both methods.
float CGridControl::FieldGridKey(double discretizationScale)
{
    if (discretizationScale >= kDiagonalNumbersScale)
        return 64.0f;
    if (discretizationScale >= kSideNumbersScale)
        return 16.0f;
    if (discretizationScale >= kLettersScale)
        return 4.0f;
    return 1.0f;
}

// Plays the object stored under the key, recording it first if there is none. The key must stand
// for everything that changes the geometry without clearing m_cacheValid, which here is the scale
// tier alone.
void CGridControl::DrawCached(CGraphicOps& ops, float key, Builder build)
{
    VS_Canvas* builder = ops.GetVisualBuilder();
    if (!builder)
        return;
    VS_CanvasObjManager* cache = VS_CanvasObjManager::Instance();
    // Removal waits for a draw, so several setting changes in a row cost one rebuild. It drops the
    // objects of all keys, as a changed setting makes every tier stale.
    if (!m_cacheValid)
        cache->RemoveCanvasObj(m_canvasObjId);
    SmPtr<VS_Shader> object = cache->GetCanvasObj(m_canvasObjId, key, 2.0f);
    if (!object.IsValid()) {
        // Set only on a miss, which is certain to follow the removal above. Other tiers are then
        // recorded one by one as their keys are first asked for.
        m_cacheValid = true;
        builder->Begin(false);
        (this->*build)(*builder, ops.GetDiscretizationScale());
        // When nothing was recorded, nothing is stored or drawn, and the next draw misses again
        // and retries.
        if (VS_CanvasObj* built = builder->End()) {
            object = SmPtr<VS_Shader>(built);
            cache->AddCanvasObj(m_canvasObjId, object, key);
        }
    }
    if (object.IsValid())
        object->Draw(builder, nullptr, false, VS_Vector(), VS_Vector(), kPlayMask);
}

void CGridControl::Draw_PixelGrid(CGraphicOps& ops)
{
    // One fixed key is enough, since BuildPixelGrid() ignores the scale.
    DrawCached(ops, 0.0f, &CGridControl::BuildPixelGrid);
}

void CGridControl::Draw_FieldGrid(CGraphicOps& ops)
{
    DrawCached(ops, FieldGridKey(ops.GetDiscretizationScale()), &CGridControl::BuildFieldGrid);
}

void CGridControl::BuildPixelGrid(VS_CanvasObjBuilder& builder, double /*scale*/) const
{
    // The sheet spans h on either side of the origin, and h holds count steps of 50. A world size
    // of 5000 gives h = 2500 and count = 50, so the lines run from 50 to 2450 and the frame takes
    // the place of the one at 2500.
    const int count = m_worldSize / 100;
    const int h = m_worldSize / 2;
    const auto fh = static_cast<float>(h);
    // The light lines first, then the darker ones of every fourth step over them.
    for (const bool major : {false, true}) {
        Lines lines;
        for (int i = 1; i < count; ++i) {
            const int x = kPixelGridStep * i;
            // Each pass keeps only its own lines: 200, 400 and so on are dark, 50, 100 and 150
            // light.
            if ((x % kPixelGridMajorStep == 0) != major)
                continue;
            const auto fx = static_cast<float>(x);
            AddLine(lines, fx, -fh, fx, fh);
            AddLine(lines, -fx, -fh, -fx, fh);
        }
        for (int i = 1; i < count; ++i) {
            const int y = kPixelGridStep * i;
            if ((y % kPixelGridMajorStep == 0) != major)
                continue;
            const auto fy = static_cast<float>(y);
            AddLine(lines, -fh, fy, fh, fy);
            AddLine(lines, -fh, -fy, fh, -fy);
        }
        builder.SetLineWidth(1.0f);
        builder.AddColor(major ? kGrey : kLightGrey);
        EmitLineList(builder, lines);
    }
    // The loops start at 1, so the centre lines are still to be drawn; they and the frame keep the
    // dark colour of the last pass.
    builder.SetLineWidth(3.0f);
    Lines axes;
    AddLine(axes, -fh, 0.0f, fh, 0.0f);
    AddLine(axes, 0.0f, fh, 0.0f, -fh);
    EmitLineList(builder, axes);
    EmitFrame(builder,
              {VS_Vector(-fh, fh, 0.0f), VS_Vector(fh, fh, 0.0f), VS_Vector(fh, -fh, 0.0f), VS_Vector(-fh, -fh, 0.0f)});
    builder.SetLineWidth(1.0f);
    builder.AddColor(kLightGrey);
    LabelFont font;
    WriteCompassLetters(builder, font, -fh, fh, -fh, fh);
}

// Keeps a field equally large in both field sizes. With a world size of 5000 and option 0, 16
// fields span 6666 and 12 span 5000, about 208 per field from the centre; with option 1, 12 fields
// shrink to 3750 and 16 keep 5000, about 156 per field.
int CGridControl::FieldGridWidth() const
{
    if (m_fitGridOpt == 0 && m_fieldSize == 16)
        return static_cast<int>(m_worldSize * kSixteenToTwelve);
    if (m_fitGridOpt == 1 && m_fieldSize == 12)
        return static_cast<int>(m_worldSize / kSixteenToTwelve);
    return m_worldSize;
}

void CGridControl::BuildFieldGrid(VS_CanvasObjBuilder& builder, double scale) const
{
    const int n = m_fieldSize;
    // Halved once and then mirrored, so the frame stays symmetric even when an odd width is
    // truncated. A width of 5000 gives -2500 to 2500 across and -1875 to 1875 up.
    const int left = -FieldGridWidth() / 2;
    const int right = -left;
    const int bottom = static_cast<int>(left / kFrameRatio);
    const int top = -bottom;
    const auto l = static_cast<float>(left);
    const auto r = static_cast<float>(right);
    const auto b = static_cast<float>(bottom);
    const auto t = static_cast<float>(top);

    builder.SetLineWidth(1.0f);
    builder.AddColor(kGrey);
    EmitFrame(builder, {VS_Vector(l, b, 0.0f), VS_Vector(r, b, 0.0f), VS_Vector(r, t, 0.0f), VS_Vector(l, t, 0.0f)});

    Lines fields;
    // Negative, as b is the bottom edge: y runs downwards from the centre and -y gives the
    // mirrored line above.
    const float fieldHeight = b / static_cast<float>(n);
    for (int i = 1; i < n; ++i) {
        const auto y = static_cast<float>(static_cast<int>(static_cast<float>(i) * fieldHeight));
        AddLine(fields, l, y, r, y);
        AddLine(fields, l, -y, r, -y);
    }
    const float fieldWidth = r / static_cast<float>(n);
    for (int i = 1; i < n; ++i) {
        const auto x = static_cast<float>(static_cast<int>(static_cast<float>(i) * fieldWidth));
        AddLine(fields, x, b, x, t);
        AddLine(fields, -x, b, -x, t);
    }
    EmitLineList(builder, fields);

    builder.SetLineWidth(3.0f);
    Lines axes;
    AddLine(axes, 0.0f, b, 0.0f, t);
    AddLine(axes, l, 0.0f, r, 0.0f);
    EmitLineList(builder, axes);

    builder.SetLineWidth(1.0f);
    builder.AddColor(kLightGrey);
    Lines diagonals;
    AddLine(diagonals, l, b, r, t);
    AddLine(diagonals, r, b, l, t);
    EmitLineList(builder, diagonals);

    if (m_tvSafety) {
        // The margin is a fraction taken off around the centre. A margin of 0.25 moves the bottom
        // line from -1875 to -1406 and also shortens it, its ends going from 2500 to 1875. These
        // lines and the ratio lines keep the light grey and width set for the diagonals.
        const float f = 1.0f - m_tvSafetyMargin;
        const auto cut = [f](float v) { return static_cast<float>(static_cast<int>(v * f)); };
        // Only the top and bottom lines: the sides of a TV picture are cut by the frame's own ratio.
        Lines safety;
        AddLine(safety, cut(l), cut(b), cut(r), cut(b));
        AddLine(safety, cut(r), cut(t), cut(l), cut(t));
        EmitLineList(builder, safety);
    }
    if (m_ratioField) {
        // Half the height of a picture as wide as the frame: r = 2500 at an aspect of 2 gives
        // 1250. Aspects above 4:3 put the lines inside the frame, lower ones outside it.
        const auto y = static_cast<float>(static_cast<int>(r / m_ratioFieldAspect));
        Lines ratio;
        AddLine(ratio, l, y, r, y);
        AddLine(ratio, l, -y, r, -y);
        EmitLineList(builder, ratio);
    }
    BuildFieldLabels(builder, scale);
}

// The single precision twin of FieldGridWidth(); both must treat the same option and field size
// alike.
float CGridControl::FieldLabelWidth() const
{
    const auto world = static_cast<float>(m_worldSize);
    if (m_fitGridOpt == 0 && m_fieldSize == 16)
        return world * kSixteenToTwelveFloat;
    if (m_fitGridOpt == 1 && m_fieldSize == 12)
        return world / kSixteenToTwelveFloat;
    return world;
}

void CGridControl::BuildFieldLabels(VS_CanvasObjBuilder& builder, double scale) const
{
    if (scale < kLettersScale)
        return;
    // The labels place themselves by a frame computed in single precision.
    const auto l = static_cast<float>(static_cast<int>(-FieldLabelWidth() * 0.5f));
    const float r = -l;
    const auto b = static_cast<float>(static_cast<int>(l / static_cast<float>(kFrameRatio)));
    const float t = -b;
    const int n = m_fieldSize;
    // Same truncation as the field lines in BuildFieldGrid(), so a number sits at its line. The
    // results are negative, below the centre.
    const auto fieldY = [&](int i) {
        return static_cast<float>(static_cast<int>(static_cast<float>(i) * (b / static_cast<float>(n))));
    };
    const auto fieldX = [&](int i) {
        return static_cast<float>(static_cast<int>(static_cast<float>(i) * (r / static_cast<float>(n))));
    };

    builder.SetLineWidth(1.0f);
    builder.AddColor(kLightGrey);
    LabelFont font;
    const float h = font.Height();
    const float d = font.WidestLetter();
    WriteCompassLetters(builder, font, l, r, b, t);

    if (scale >= kSideNumbersScale) {
        // Taken before the scale changes, so the gap to the frame is a tenth of a letter at the
        // compass letters' 0.8, not at 0.6.
        const float gx = 0.1f * font.Scale() * d;
        const float gy = 0.1f * font.Scale() * h;
        font.SetScale(0.6f);
        const float sc = font.Scale();
        for (int i = 1; i < n; ++i) {
            const std::string label = Number(i);
            // Measured after SetScale(), as the width follows the current scale. It right-aligns
            // the numbers on the left side and centres those at the top and bottom.
            const float w = font.Width(label.c_str());
            const float yi = fieldY(i);
            const float xi = fieldX(i);
            font.Write(builder, l - gx - w, yi - sc * h / 2.0f, label.c_str());
            font.Write(builder, l - gx - w, -yi - sc * h / 2.0f, label.c_str());
            font.Write(builder, r + gx, yi - sc * h / 2.0f, label.c_str());
            font.Write(builder, r + gx, -yi - sc * h / 2.0f, label.c_str());
            font.Write(builder, xi - w / 2.0f, b - sc * h - gy, label.c_str());
            font.Write(builder, -xi - w / 2.0f, b - sc * h - gy, label.c_str());
            font.Write(builder, xi - w / 2.0f, t + gy, label.c_str());
            font.Write(builder, -xi - w / 2.0f, t + gy, label.c_str());
        }
        // The loop stops at n - 1 because line n is the frame itself; its number, such as 12, goes
        // outside the four corners.
        const std::string size = Number(n);
        const float w = font.Width(size.c_str());
        font.Write(builder, l - w - 0.1f * sc * d, b - 1.1f * sc * h, size.c_str());
        font.Write(builder, r + 0.1f * sc * d, b - 1.1f * sc * h, size.c_str());
        font.Write(builder, l - w - 0.1f * sc * d, t + 0.1f * sc * h, size.c_str());
        font.Write(builder, r + 0.1f * sc * d, t + 0.1f * sc * h, size.c_str());
    }

    if (scale >= kDiagonalNumbersScale) {
        font.SetScale(0.5f);
        const float sc = font.Scale();
        const float gx = 0.1f * sc * d;
        const float gy = 0.1f * sc * h;
        // Beside the four crossings of field i with the diagonals.
        for (int i = 1; i < n; ++i) {
            const std::string label = Number(i);
            const float w = font.Width(label.c_str());
            const float yi = fieldY(i);
            const float xi = fieldX(i);
            // Field lines i cross on a diagonal, since both directions are divided by the same n.
            // Each number sits on the centre's side of its vertical line and on the outer side of
            // its horizontal one, clear of the crossing.
            font.Write(builder, xi - w - gx, yi - gy - sc * h, label.c_str());
            font.Write(builder, xi - w - gx, -yi + gy, label.c_str());
            font.Write(builder, -xi + gx, yi - gy - sc * h, label.c_str());
            font.Write(builder, -xi + gx, -yi + gy, label.c_str());
        }
    }
}

void CGridControl::OnShowHideGrid()
{
    // Visibility is tested in Draw() and is not part of the recording, so the cache stays valid.
    m_shown = !m_shown;
    Refresh_Canvas();
}

void CGridControl::OnUpdateShowHideGrid(GUT_CmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    pCmdUI->SetCheck(m_shown, false);
    // The caption names what a click will do, while the check mark shows the present state.
    const UT_String format = Text(m_shown ? "IDS_COMMON_SHOWHIDE_HIDE" : "IDS_COMMON_SHOWHIDE_SHOW");
    pCmdUI->SetText(UT_FormatMessage(format, Text("IDS_GRID_SHOWHIDE")));
}

void CGridControl::OnNormalGrid()
{
    m_cacheValid = false;
    m_gridType = s_pixelGrid;
    Refresh_Canvas();
}

void CGridControl::OnUpdateNormalGrid(GUT_CmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->SetCheck(m_gridType == s_pixelGrid, true);
}

// Picking a field size also switches from the pixel grid to the field grid.
void CGridControl::SetField(int size)
{
    m_cacheValid = false;
    m_gridType = s_fieldGrid;
    m_fieldSize = size;
    Refresh_Canvas();
}

void CGridControl::On12FieldGrid()
{
    SetField(12);
}

void CGridControl::OnUpdate12FieldGrid(GUT_CmdUI* pCmdUI)
{
    // The type is tested too, because m_fieldSize keeps its last value while the pixel grid is
    // shown.
    if (pCmdUI)
        pCmdUI->SetCheck(m_gridType == s_fieldGrid && m_fieldSize == 12, true);
}

void CGridControl::On16FieldGrid()
{
    SetField(16);
}

void CGridControl::OnUpdate16FieldGrid(GUT_CmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->SetCheck(m_gridType == s_fieldGrid && m_fieldSize == 16, true);
}

void CGridControl::OnOverlayGrid()
{
    // Only the pass that draws changes, not the geometry, so the recorded objects are kept.
    m_displayOrder = m_displayOrder == s_underDrawing ? s_overDrawing : s_underDrawing;
    Refresh_Canvas();
}

void CGridControl::OnUpdateOverlayGrid(GUT_CmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    const bool over = m_displayOrder == s_overDrawing;
    pCmdUI->SetCheck(over, false);
    pCmdUI->SetText(Text(over ? "IDS_GRID_UNDERLAY" : "IDS_GRID_OVERLAY"));
}

void CGridControl::OnTVSafety()
{
    // The safety lines are recorded with the grid, so the toggle shows only after a rebuild; the
    // same holds for the ratio lines.
    m_cacheValid = false;
    m_tvSafety = !m_tvSafety;
    Refresh_Canvas();
}

void CGridControl::OnUpdateTVSafety(GUT_CmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->SetCheck(m_tvSafety, true);
}

void CGridControl::OnRatioField()
{
    m_cacheValid = false;
    m_ratioField = !m_ratioField;
    Refresh_Canvas();
}

void CGridControl::OnUpdateRatioField(GUT_CmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->SetCheck(m_ratioField, true);
}
