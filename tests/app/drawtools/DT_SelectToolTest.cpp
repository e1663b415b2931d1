#include "app/drawtools/DT_SelectTool.h"

#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/PickingToolFixture.h"
#include "app/drawtools/ShapeToolTestSupport.h"
#include "app/drawtools/support/PaintedZones.h"
#include "app/selection/DT_Selection.h"
#include "app/selection/SelectionTestSupport.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/VS_PickingCanvas.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "render/editor/CCanvas.h"
#include "render/editor/CCanvasObj.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <QImage>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int64_t kSelectToolRed = 11;
constexpr int64_t kSelectToolGreen = 12;

// The select tool in use on drawing 1 of "Ink", with the drawing view as the current manager's, so that undo and
// redo hand the tool its selection back as the application does.
class DT_SelectToolTest : public PickingToolFixture<DT_SelectTool, DT_DrawingToolManager::ToolEnum::Select>
{
protected:
    // A double click on text hands over to the real text tool.
    void PrepareToolbox() override { Toolbox().UseRealTool(ToolTypeEnum::VectorToolType, ToolEnum::Text); }

    DT_DrawingSelection& Selection() { return Context().GetSelection().GetPaintedZoneSelection(); }

    // A square filled with the colour and drawn with a hair line, between two device corners, in a layer of its own.
    GR_Layer* AddSquare(QPoint a, QPoint b, int64_t fill)
    {
        const GR_BezierPath2d path = PaintedZones::ModelRectangle(View().GetGrOps(), a, b);
        std::vector<GR_StrokeData*> data{new GR_StrokeData(DrawingTestSupport::MakeStrokeData(
            path, DrawingTestSupport::MakeColor(fill), {}, DrawingTestSupport::MakeHairLine(1)))};
        GR_Layer* layer = Access().CreateLayerAbove(data, GR_Layer::RectangleLayer, nullptr);
        for (GR_StrokeData* left : data)
            delete left;
        return layer;
    }

    int64_t ColorAt(QPoint device)
    {
        return PaintedZones::ZoneColorAt(*CurrentVectorDrawing(), PaintedZones::ModelPoint(View().GetGrOps(), device));
    }

    bool Redo() { return Project().GetUndoRedoManager()->Redo(); }

    // The top text block of the drawing and everything it holds.
    GR_TextLayer* TopText() const
    {
        GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
        GR_TextNode* node = drawing ? drawing->GetTopTextNode() : nullptr;
        return node ? dynamic_cast<GR_TextLayer*>(node->GetTextLayer()) : nullptr;
    }
    QString TopTextString() const
    {
        GR_TextLayer* layer = TopText();
        if (!layer)
            return QStringLiteral("<no text layer>");
        GR_TextLayer copy(*layer);
        copy.selectAll();
        return copy.getSelectedText().ToQString();
    }
    // The middle of the top block's box, in device pixels (far outside the view at the view's text size).
    QPoint TopTextCentre()
    {
        GR_Point2d corners[4];
        TopText()->getTransfoBox(corners);
        GR_Point2d const centre((corners[0].x + corners[2].x) / 2.0, (corners[0].y + corners[2].y) / 2.0);
        GR_Point2d device;
        View().GetGrOps().ModelToDevice(centre, device);
        return QPoint(static_cast<int>(std::lround(device.x)), static_cast<int>(std::lround(device.y)));
    }
    // Scales the top block about its origin (where it was typed) until its box is `width` by `height` pixels, so
    // that all of it lies in the small view (at the text tool's size a word is far larger than the view).
    void ShrinkTopTextTo(double width, double height)
    {
        GR_TextLayer* layer = TopText();
        GR_Point2d corners[4];
        layer->getTransfoBox(corners);
        GR_Point2d a;
        GR_Point2d b;
        View().GetGrOps().ModelToDevice(corners[0], a);
        View().GetGrOps().ModelToDevice(corners[2], b);
        const GR_Vector2d factors(width / std::max(std::abs(b.x - a.x), 1.0),
                                  height / std::max(std::abs(b.y - a.y), 1.0));
        const GR_Point2d location = layer->getLocation();
        const GR_Vector2d origin(location.x, location.y);
        layer->setTransform(layer->getTransform() * GR_Matrix2x3::CreateTranslate(-origin) *
                            GR_Matrix2x3::CreateScale(factors) * GR_Matrix2x3::CreateTranslate(origin));
    }
    // Types the text into a new block at the point with the text tool, then takes the select tool again.
    void TypeBlock(QPoint at, char const* text)
    {
        Manager().SelectTool(ToolEnum::Text);
        MouseDrag({at});
        QTest::keyClicks(&Widget(), QString::fromLatin1(text));
        Manager().SelectTool(ToolEnum::Select);
    }
};

// What the drawing view of the application draws in its canvas list: the drawing, then the tools.
class SelectToolTest_ViewContent : public CCanvasObj
{
public:
    explicit SelectToolTest_ViewContent(DT_DrawingToolManager& manager) : m_manager(manager) {}
    void Draw(CGraphicOps& ops) override
    {
        if (GR_DrawingObj* drawing = m_manager.GetDrawingObj())
            drawing->Draw(ops);
        m_manager.Draw(ops);
    }

private:
    DT_DrawingToolManager& m_manager;
};

// Whether any pixel of the rectangle differs from the picture's background (its top left pixel).
bool SelectToolTest_HasInk(const QImage& image, const QRect& rect)
{
    const QRgb background = image.pixel(0, 0);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

} // namespace

TEST_F(DT_SelectToolTest, ADragMovesWhatIsClickedAsOneUndoEntry)
{
    AddSquare({20, 20}, {50, 50}, kSelectToolRed);
    const std::size_t before = UndoCount();
    MouseDrag({{35, 35}, {45, 35}, {65, 35}, {85, 35}});
    EXPECT_EQ(ColorAt({35, 35}), PaintedZones::kNoColor);
    EXPECT_EQ(ColorAt({80, 35}), kSelectToolRed);
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_MOVE_OBJECT", "DT_Strings"));
    EXPECT_TRUE(CurrentDrawingIsSound());
    // What moved is selected.
    EXPECT_FALSE(Selection().IsEmpty());
    EXPECT_TRUE(Selection().GetBoundingBox().IsContaining(PaintedZones::ModelPoint(View().GetGrOps(), {80, 35})));

    ASSERT_TRUE(Undo());
    EXPECT_EQ(ColorAt({35, 35}), kSelectToolRed);
    EXPECT_EQ(ColorAt({80, 35}), PaintedZones::kNoColor);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(ColorAt({80, 35}), kSelectToolRed);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_SelectToolTest, ClickingTheSelectionKeepsItAndDragsAllOfIt)
{
    AddSquare({20, 20}, {50, 50}, kSelectToolRed);
    AddSquare({120, 20}, {150, 50}, kSelectToolGreen);
    MouseDrag({{35, 35}, {35, 35}});
    MouseDrag({{135, 35}, {135, 35}}, Qt::ShiftModifier);
    ASSERT_EQ(Selection().GetLayers().size(), 2u);
    // A plain click on a selected square keeps both; the drag takes both along.
    MouseDrag({{35, 35}, {35, 55}, {35, 75}});
    EXPECT_EQ(ColorAt({35, 70}), kSelectToolRed);
    EXPECT_EQ(ColorAt({135, 70}), kSelectToolGreen);
    EXPECT_EQ(ColorAt({135, 35}), PaintedZones::kNoColor);
}

TEST_F(DT_SelectToolTest, ClickingAnotherObjectReplacesTheSelectionAndShiftTogglesIt)
{
    AddSquare({20, 20}, {50, 50}, kSelectToolRed);
    AddSquare({120, 20}, {150, 50}, kSelectToolGreen);
    MouseDrag({{35, 35}, {35, 35}});
    ASSERT_EQ(Selection().GetLayers().size(), 1u);
    Tool().GetManipulator().SetPivotOffset(GR_Vector2d(3.0, 4.0));
    MouseDrag({{135, 35}, {135, 35}});
    EXPECT_EQ(Selection().GetLayers().size(), 1u);
    // The pivot is back at the centre of the new selection.
    EXPECT_EQ(Tool().GetManipulator().GetPivotOffset(), GR_Vector2d(0.0, 0.0));
    MouseDrag({{35, 35}, {35, 35}}, Qt::ShiftModifier);
    EXPECT_EQ(Selection().GetLayers().size(), 2u);
    MouseDrag({{35, 35}, {35, 35}}, Qt::ShiftModifier);
    EXPECT_EQ(Selection().GetLayers().size(), 1u);
}

TEST_F(DT_SelectToolTest, JitterOfTwoPixelsIsIgnored)
{
    AddSquare({20, 20}, {50, 50}, kSelectToolRed);
    const std::size_t before = UndoCount();
    MouseDrag({{35, 35}, {37, 33}, {33, 37}, {37, 37}});
    EXPECT_EQ(UndoCount(), before);
    EXPECT_EQ(ColorAt({21, 21}), kSelectToolRed);
    EXPECT_FALSE(Selection().IsEmpty());
}

TEST_F(DT_SelectToolTest, OptionBeforeTheReleaseCopiesAndLeavesTheSource)
{
    AddSquare({20, 20}, {50, 50}, kSelectToolRed);
    MousePress({35, 35});
    MouseMoveTo({55, 35});
    MouseMoveTo({85, 35});
    keys.held = Qt::AltModifier;
    MouseRelease({85, 35}, Qt::AltModifier);
    keys.held = Qt::NoModifier;
    EXPECT_EQ(ColorAt({35, 35}), kSelectToolRed);
    EXPECT_EQ(ColorAt({85, 35}), kSelectToolRed);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_COPY_OBJECT", "DT_Strings"));
    EXPECT_TRUE(CurrentDrawingIsSound());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(ColorAt({35, 35}), kSelectToolRed);
    EXPECT_EQ(ColorAt({85, 35}), PaintedZones::kNoColor);
}

TEST_F(DT_SelectToolTest, ARubberBandSelectsWhatItCatchesAndAnEmptyClickClears)
{
    AddSquare({20, 20}, {50, 50}, kSelectToolRed);
    AddSquare({120, 20}, {150, 50}, kSelectToolGreen);
    MouseDrag({{10, 10}, {60, 30}, {70, 60}});
    EXPECT_EQ(Selection().GetLayers().size(), 1u);
    MouseDrag({{100, 10}, {160, 60}}, Qt::ShiftModifier);
    EXPECT_EQ(Selection().GetLayers().size(), 2u);
    MouseDrag({{90, 90}, {90, 90}});
    EXPECT_TRUE(Selection().IsEmpty());
}

TEST_F(DT_SelectToolTest, ALassoWithCommandTakesWhatItsPathEnclosesOnly)
{
    AddSquare({20, 20}, {50, 50}, kSelectToolRed);
    AddSquare({120, 20}, {150, 50}, kSelectToolGreen);
    // An L-shaped loop about the red square whose bounding box also covers the green one.
    keys.held = Qt::ControlModifier;
    MouseDrag({{10, 10}, {160, 10}, {160, 15}, {60, 15}, {60, 60}, {10, 60}, {10, 12}}, Qt::ControlModifier);
    keys.held = Qt::NoModifier;
    ASSERT_EQ(Selection().GetLayers().size(), 1u);
    EXPECT_TRUE(Selection().GetBoundingBox().IsContaining(PaintedZones::ModelPoint(View().GetGrOps(), {35, 35})));
}

TEST_F(DT_SelectToolTest, ARubberBandAlsoSelectsTheTextLayersItMeets)
{
    AddSquare({20, 20}, {50, 50}, kSelectToolRed);
    const GR_Point2d a = Model(120, 20);
    const GR_Point2d b = Model(150, 50);
    GR_TextLayerInterface* text = SelectionTestSupport::AddTextLayerOnTop(
        *CurrentVectorDrawing(), GR_Point2d(std::min(a.x, b.x), std::min(a.y, b.y)),
        GR_Point2d(std::max(a.x, b.x), std::max(a.y, b.y)));
    ASSERT_NE(text, nullptr);
    // A band over the square alone leaves the text out.
    MouseDrag({{10, 10}, {60, 30}, {70, 60}});
    EXPECT_EQ(Selection().GetLayers().size(), 1u);
    EXPECT_TRUE(Selection().GetTextLayers().empty());
    // One that also reaches into the text's box takes it as well.
    MouseDrag({{10, 10}, {80, 30}, {130, 60}});
    EXPECT_EQ(Selection().GetLayers().size(), 1u);
    ASSERT_EQ(Selection().GetTextLayers().size(), 1u);
    EXPECT_EQ(Selection().GetTextLayers().front(), text);
}

TEST_F(DT_SelectToolTest, ArrowKeysNudgeByHalfAPixelOrFiveWithShiftEachOneEntry)
{
    AddSquare({20, 20}, {50, 50}, kSelectToolRed);
    MouseDrag({{35, 35}, {35, 35}});
    const GR_Point2d start = Selection().GetBoundingBox().GetMin();
    const std::size_t before = UndoCount();
    PressKey(Qt::Key_Right);
    keys.held = Qt::ShiftModifier;
    PressKey(Qt::Key_Right);
    keys.held = Qt::NoModifier;
    EXPECT_EQ(UndoCount(), before + 2);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_MOVE_OBJECT", "DT_Strings"));
    // The view's model units per pixel differ across and down, so the steps are measured across.
    auto acrossLength = [this](double pixels) {
        GR_Vector2d model;
        View().GetGrOps().DeviceToModel(GR_Vector2d(pixels, 0.0), model);
        return std::abs(model.x);
    };
    // The drawing rounds inserted points to its grid, well under a twentieth of a pixel.
    const double tolerance = acrossLength(0.05);
    const GR_Point2d moved = Selection().GetBoundingBox().GetMin();
    EXPECT_NEAR(moved.x - start.x, acrossLength(5.5), tolerance);
    EXPECT_NEAR(moved.y, start.y, tolerance);
    ASSERT_TRUE(Undo());
    EXPECT_NEAR(Selection().GetBoundingBox().GetMin().x - start.x, acrossLength(0.5), tolerance);
}

TEST_F(DT_SelectToolTest, EscapeEmptiesTheSelectionAndAnArrowThenIsNotHandled)
{
    AddSquare({20, 20}, {50, 50}, kSelectToolRed);
    MouseDrag({{35, 35}, {35, 35}});
    ASSERT_FALSE(Selection().IsEmpty());
    PressKey(Qt::Key_Escape);
    EXPECT_TRUE(Selection().IsEmpty());
    const std::size_t before = UndoCount();
    EXPECT_FALSE(Tool().OnKeyDown(PL_Keyboard::Key(Qt::Key_Right), false));
    EXPECT_EQ(UndoCount(), before);
}

TEST_F(DT_SelectToolTest, ALockedDrawingIsSelectedButNeverChanged)
{
    AddSquare({20, 20}, {50, 50}, kSelectToolRed);
    Manager().GetDopeSheetDrawingObj()->LockDrawing(true);
    const std::size_t before = UndoCount();
    MouseDrag({{35, 35}, {55, 35}, {85, 35}});
    EXPECT_FALSE(Selection().IsEmpty());
    EXPECT_EQ(ColorAt({35, 35}), kSelectToolRed);
    PressKey(Qt::Key_Right);
    EXPECT_EQ(UndoCount(), before);
    Manager().GetDopeSheetDrawingObj()->LockDrawing(false);
}

TEST_F(DT_SelectToolTest, DraggingACornerScalesAboutTheOppositeCorner)
{
    AddSquare({20, 20}, {50, 50}, kSelectToolRed);
    MouseDrag({{35, 35}, {35, 35}});
    UT_Rect handles;
    DT_SelectableObjectManipulator::GetSelectionRect(Selection().GetBoundingBox(), View().GetGrOps(), handles);
    const QPoint corner(handles.Right(), handles.Bottom());
    MouseDrag({corner, corner + QPoint(10, 10), corner + QPoint(30, 30)});
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_SCALE_OBJECT", "DT_Strings"));
    EXPECT_EQ(ColorAt({70, 70}), kSelectToolRed);
    EXPECT_EQ(ColorAt({22, 22}), kSelectToolRed);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_SelectToolTest, ADoubleClickOnAStrokeWhileTextIsSelectedOnlyClearsTheSelection)
{
    Manager().SetCurrentToolManager(true);
    AddSquare({120, 20}, {150, 50}, kSelectToolRed);
    TypeBlock({40, 40}, "Hello");
    MouseDrag({TopTextCentre()});
    ASSERT_EQ(Selection().GetTextLayers().size(), 1u);

    // The second press of a double click alone, as when the first click was the one that selected the text.
    DoubleClick({135, 35});
    MouseRelease({135, 35});
    EXPECT_EQ(Manager().GetRememberedTool(), ToolEnum::Select);
    EXPECT_TRUE(Selection().IsEmpty());
    EXPECT_EQ(TopTextString(), QStringLiteral("Hello"));
    Manager().SetCurrentToolManager(false);
}

TEST_F(DT_SelectToolTest, ADoubleClickOnSelectedTextHandsOverToTheTextToolTypingThere)
{
    Manager().SetCurrentToolManager(true);
    TypeBlock({40, 40}, "Hello");
    ShrinkTopTextTo(100.0, 30.0);
    const QPoint centre = TopTextCentre();
    ASSERT_TRUE(QRect(0, 0, 200, 100).contains(centre)) << centre.x() << "," << centre.y();
    MouseDrag({centre});
    ASSERT_EQ(Selection().GetTextLayers().size(), 1u);

    // The second press of a double click, as the window system sends it after the first click.
    DoubleClick(centre);
    MouseRelease(centre);
    EXPECT_EQ(Manager().GetRememberedTool(), ToolEnum::Text);
    // The caret went where the double click was, inside the word: typing goes into the block, not a new one.
    QTest::keyClicks(&Widget(), QStringLiteral("X"));
    const QString typed = TopTextString();
    EXPECT_EQ(typed.size(), 6);
    EXPECT_GT(typed.indexOf(QLatin1Char('X')), 0) << typed.toStdString();
    EXPECT_LT(typed.indexOf(QLatin1Char('X')), 5) << typed.toStdString();
    EXPECT_EQ(CurrentVectorDrawing()->GetBottomTextNode(), CurrentVectorDrawing()->GetTopTextNode());
    Manager().SelectTool(ToolEnum::Select);
    Manager().SetCurrentToolManager(false);
}

// The view draws on the window's own painter canvas, which draws only while the window paints, as in the application
// on the painter back end: the moved outline must show in the paint that follows each move.
TEST_F(DT_SelectToolTest, TheDragOutlineShowsOnACanvasThatDrawsOnlyWhileItsWindowPaints)
{
    AddSquare({20, 20}, {50, 50}, kSelectToolRed);
    MouseDrag({{35, 35}, {35, 35}});
    ASSERT_FALSE(Selection().IsEmpty());

    SetCurrentCGContext::FixRenderer(SetCurrentCGContext::s_rendererType);
    VS_CanvasCG window;
    window.Create(PL_Window(&Widget()));
    Window().visual = &window;
    CCanvas& canvas = *View().GetCanvas();
    canvas.SetWindow(PL_Window(&Widget()), &window);
    auto* content = new SelectToolTest_ViewContent(Manager());
    canvas.AddCanvasObj(content);
    View().onDraw = [&canvas](CGraphicOps& ops) { canvas.Draw(ops); };

    // Away from the pivot handle in the middle of the selection.
    MousePress({28, 28});
    MouseMoveTo({48, 28});
    MouseMoveTo({98, 28});
    Widget().repaint();
    const QImage during = Widget().grab().toImage();
    MouseRelease({98, 28});
    Widget().repaint();
    const QImage after = Widget().grab().toImage();

    View().onDraw = nullptr;
    canvas.RemoveObj(content);
    delete content;
    canvas.SetWindow(PL_Window(), nullptr);
    Window().visual = nullptr;
    SetCurrentCGContext::FixRenderer(-1);

    ASSERT_FALSE(during.isNull());
    // The square is still in its place, and its outline has gone 70 pixels right with the pointer.
    EXPECT_TRUE(SelectToolTest_HasInk(during, QRect(25, 25, 20, 20)));
    EXPECT_TRUE(SelectToolTest_HasInk(during, QRect(88, 15, 5, 40)));
    // The release moved the square there.
    EXPECT_FALSE(SelectToolTest_HasInk(after, QRect(25, 25, 20, 20)));
    EXPECT_TRUE(SelectToolTest_HasInk(after, QRect(95, 25, 20, 20)));
}

namespace {

// How the layer of a case is drawn and what of it is selected before the move.
struct SelectionUndoCase
{
    const char* name;
    // The lines are committed from the rightmost to the leftmost, so that their creation order runs against their
    // places.
    bool rightToLeft = false;
    // Every n-th line is selected.
    int every = 1;
    // Every fifth line is erased before the selection is made.
    bool eraseSome = false;
    // The lines are added to the selection one at a time from the last to the first.
    bool backwards = false;
};

class DT_SelectToolUndoSelectionTest : public DT_SelectToolTest, public ::testing::WithParamInterface<SelectionUndoCase>
{
protected:
    static constexpr int kLines = 24;

    // A box filled red split by a line (two regions sharing it), and a row of short hair lines below, in one layer.
    GR_Layer* AddBoxAndLines(bool rightToLeft)
    {
        using namespace DrawingTestSupport;
        const CGraphicOps& ops = View().GetGrOps();
        std::vector<GR_StrokeData*> data;
        data.push_back(new GR_StrokeData(MakeStrokeData(PaintedZones::ModelRectangle(ops, {20, 10}, {80, 40}),
                                                        MakeColor(kSelectToolRed), {}, MakeHairLine(1))));
        data.push_back(new GR_StrokeData(MakeStrokeData(
            MakePolylinePath({PaintedZones::ModelPoint(ops, {50, 10}), PaintedZones::ModelPoint(ops, {50, 40})}), {},
            {}, MakeHairLine(1))));
        for (int k = 0; k < kLines; ++k) {
            const int i = rightToLeft ? kLines - 1 - k : k;
            const int x = 10 + 7 * i;
            data.push_back(new GR_StrokeData(MakeStrokeData(
                MakePolylinePath({PaintedZones::ModelPoint(ops, {x, 60}), PaintedZones::ModelPoint(ops, {x + 2, 70})}),
                {}, {}, MakeHairLine(1))));
        }
        GR_Layer* layer = Access().CreateLayerAbove(data, GR_Layer::PencilLayer, nullptr);
        for (GR_StrokeData* left : data)
            delete left;
        return layer;
    }

    // The short lines of the layer, left to right: the only slanted strokes.
    static std::vector<GR_VectorStroke*> LinesOf(const GR_Layer& layer)
    {
        std::vector<GR_VectorStroke*> lines;
        for (GR_VectorStroke* stroke : layer.GetStrokeSnapshot()) {
            const GR_BezierPath2d& path = stroke->GetPath();
            const GR_Point2d first = path.GetPoint(0);
            const GR_Point2d last = path.GetPoint(path.GetNumPoints() - 1);
            if (first.x != last.x && first.y != last.y)
                lines.push_back(stroke);
        }
        std::sort(lines.begin(), lines.end(), [](const GR_VectorStroke* a, const GR_VectorStroke* b) {
            return a->GetPath().GetPoint(0).x < b->GetPath().GetPoint(0).x;
        });
        return lines;
    }

    static std::string Describe(const GR_VectorStroke* stroke)
    {
        std::string text;
        const GR_BezierPath2d& path = stroke->GetPath();
        for (unsigned k = 0; k < path.GetNumPoints(); ++k)
            text += std::to_string(path.GetPoint(k).x) + "," + std::to_string(path.GetPoint(k).y) + " ";
        return text;
    }
    // The position form of the selection as the undo entry stores it: per layer position, the strokes in their order
    // and the regions by index.
    static std::string PositionForm(const DT_DrawingSelection& selection)
    {
        DT_DrawingSelection::ConstStrokeDataMap form;
        selection.GetSelection(form);
        std::string text;
        for (const auto& [position, container] : form) {
            for (const uint32_t index : position.GetIndexes())
                text += std::to_string(index) + "/";
            text += "\n";
            for (const GR_VectorStroke* stroke : container.m_strokes)
                text += Describe(stroke) + "\n";
            for (const DT_DrawingSelection::Region& region : container.m_regions) {
                text += region.m_isLineStyle ? "line" : "contour";
                for (const unsigned index : region.m_strokeIndices)
                    text += " " + std::to_string(index);
                text += "\n";
            }
        }
        return text;
    }
    // The same built the plain way: each contour's strokes in the order its walk meets them, then the lines, each
    // stroke at its first place.
    static std::string PlainPositionForm(const DT_DrawingSelection& selection)
    {
        std::string text;
        std::map<UT_NodePosition, std::string> layers;
        for (const auto& [layer, entry] : selection.GetLayers()) {
            std::vector<const GR_VectorStroke*> strokes;
            DT_DrawingSelection::RegionSet regions;
            const auto placeOf = [&strokes](const GR_VectorStroke* stroke) {
                auto found = std::find(strokes.begin(), strokes.end(), stroke);
                if (found == strokes.end())
                    found = strokes.insert(strokes.end(), stroke);
                return static_cast<unsigned>(found - strokes.begin());
            };
            for (const GR_Contour* contour : entry.first) {
                DT_DrawingSelection::Region region;
                contour->ForEachStrokeEnd(
                    [&](const GR_StrokeAccess& end) { region.m_strokeIndices.insert(placeOf(end.GetStroke())); });
                regions.insert(region);
            }
            for (const GR_VectorStroke* stroke : entry.second) {
                DT_DrawingSelection::Region region;
                region.m_strokeIndices.insert(placeOf(stroke));
                region.m_isLineStyle = true;
                regions.insert(region);
            }
            std::string& part = layers[UT_NodePosition(layer->GetLayerNode())];
            for (const GR_VectorStroke* stroke : strokes)
                part += Describe(stroke) + "\n";
            for (const DT_DrawingSelection::Region& region : regions) {
                part += region.m_isLineStyle ? "line" : "contour";
                for (const unsigned index : region.m_strokeIndices)
                    part += " " + std::to_string(index);
                part += "\n";
            }
        }
        for (const auto& [position, part] : layers) {
            for (const uint32_t index : position.GetIndexes())
                text += std::to_string(index) + "/";
            text += "\n" + part;
        }
        return text;
    }
};

} // namespace

// The selection a move starts from comes back with the undo and the moved one with the redo, stroke for stroke and
// in the same order, which is the order the plain search of the stroke list gives.
TEST_P(DT_SelectToolUndoSelectionTest, UndoAndRedoGiveTheSelectionBackInItsOrder)
{
    const SelectionUndoCase& c = GetParam();
    GR_Layer* layer = AddBoxAndLines(c.rightToLeft);
    ASSERT_NE(layer, nullptr);
    if (c.eraseSome) {
        GR_DrawingAccess::EditGuard edit(Access(), GR_DrawingAccess::TopologicalResolution);
        const std::vector<GR_VectorStroke*> lines = LinesOf(*layer);
        for (std::size_t i = 0; i < lines.size(); i += 5)
            Access().Erase(lines[i]);
        edit.Commit();
    }
    std::vector<GR_VectorStroke*> lines = LinesOf(*layer);
    ASSERT_GE(lines.size(), 10u);
    std::vector<GR_VectorStroke*> chosen;
    for (std::size_t i = 0; i < lines.size(); i += static_cast<std::size_t>(c.every))
        chosen.push_back(lines[i]);
    if (c.backwards)
        std::reverse(chosen.begin(), chosen.end());
    // The box's strokes select its two regions; the lines themselves.
    GR_StrokeSet box;
    for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot()) {
        if (std::find(lines.begin(), lines.end(), stroke) == lines.end())
            box.insert(stroke);
    }
    Selection().Clear();
    Selection().AddStrokesToSelection(Access(), box);
    for (GR_VectorStroke* line : chosen)
        Selection().AddStrokesToSelection(Access(), GR_StrokeSet{line});
    const std::string before = PositionForm(Selection());
    EXPECT_EQ(before, PlainPositionForm(Selection()));

    // Pressed inside the box, away from the pivot handle in the middle of the selection.
    MouseDrag({{30, 20}, {40, 20}, {50, 20}});
    const std::string moved = PositionForm(Selection());
    ASSERT_NE(moved, before);
    EXPECT_EQ(moved, PlainPositionForm(Selection()));

    ASSERT_TRUE(Undo());
    EXPECT_EQ(PositionForm(Selection()), before);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(PositionForm(Selection()), moved);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

INSTANTIATE_TEST_SUITE_P(Selections, DT_SelectToolUndoSelectionTest,
                         ::testing::Values(SelectionUndoCase{"Everything"}, SelectionUndoCase{"Scattered", false, 3},
                                           SelectionUndoCase{"CreatedRightToLeft", true, 2},
                                           SelectionUndoCase{"AddedBackwards", true, 1, false, true},
                                           SelectionUndoCase{"AfterErasures", false, 2, true},
                                           SelectionUndoCase{"AfterErasuresRightToLeft", true, 1, true, true}),
                         [](const ::testing::TestParamInfo<SelectionUndoCase>& info) {
                             return std::string(info.param.name);
                         });
