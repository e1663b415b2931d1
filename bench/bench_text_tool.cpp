// One key typed into a text block of 2000 characters, in a drawing of 1000 strokes that is the current cell of a
// scene of 100 levels by 100 drawings, through the real drawing tool manager and text tool as the drawing view hands
// keys over. The block is made by the text tool (a click), filled by a paste and given a fixed width of some 60
// characters, so that the paragraph breaks into lines. The runs type a letter and take it back with Backspace in
// turn, so the block keeps its size: each key copies the layer, edits the copy, files it in the typing run's one undo
// entry and asks for a redraw. A second run also paints the view after each key, the drawing and its text drawn
// through the canvas renderers, which is the frame the user waits for.
//
// The yardstick is HarfBuzz on FreeType shaping the same paragraph in DejaVu Sans at 24 points and breaking it
// into lines of the block's width by the advances: the least a key in such a paragraph costs the layout.
#include "PainterCanvasStart.h"
#include "RatioReporter.h"
#include "ToolSceneEditor.h"

#include "app/drawtools/DT_TextAccess.h"
#include "app/drawtools/DT_TextTool.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Box2d.h"

#include <QApplication>
#include <QClipboard>
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace bench_text_tool {

using namespace DrawingTestSupport;
using ToolEnum = DT_DrawingToolManager::ToolEnum;

constexpr int kLevels = 100;
constexpr int kDrawingsPerLevel = 100;
constexpr int kStrokes = 1000;
constexpr int kCharacters = 2000;
constexpr int kCharactersPerLine = 60;
constexpr char kDejaVuFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::u16string Paragraph()
{
    std::u16string const words = u"Animators draw vector drawings, expose them in a dope sheet and move them on pegs. ";
    std::u16string text;
    while (text.size() < kCharacters)
        text += words;
    text.resize(kCharacters);
    return text;
}

// 1000 small strokes of three points in rows over the view.
GR_VectorDrawingObj* MakeDrawing()
{
    auto* drawing = new GR_VectorDrawingObj();
    GR_Layer* layer = AddLayerOnTop(*drawing, GR_Layer::PencilLayer);
    for (int i = 0; i < kStrokes; ++i) {
        double const x = -1.5 + (i % 40) * 0.075;
        double const y = -0.75 + (i / 40) * 0.06;
        AddStroke(*layer, MakeStrokeData(MakePolylinePath({{x, y}, {x + 0.03, y + 0.015}, {x + 0.015, y + 0.03}}), {},
                                         {}, MakeHairLine(1)));
    }
    return drawing;
}

std::size_t CharactersOf(GR_TextLayer const& layer)
{
    GR_TextLayer copy(layer);
    copy.selectAll();
    return static_cast<std::size_t>(copy.getSelectedText().ToQString().size());
}

// The scene, the manager with the text tool, and the block typed into, the caret at its end: 2000 characters in
// lines of about 60.
class TypingBench
{
public:
    TypingBench() : m_scene(kLevels, kDrawingsPerLevel, MakeDrawing()), m_editor(m_scene, ToolEnum::Text)
    {
        // A click makes a block of free width; the paste puts the paragraph on one line of it.
        m_editor.Drag(UT_Point(10, 20), UT_Point(10, 20));
        if (Tool().GetState() != DT_TextTool::Typing)
            throw std::logic_error("the click did not start a text block");
        QGuiApplication::clipboard()->setText(QString::fromStdU16String(Paragraph()));
        Access().Paste();
        if (!Block() || CharactersOf(*Block()) != kCharacters)
            throw std::logic_error("the paste did not fill the block");
        // A fixed width of some 60 characters breaks the paragraph into lines, as the yardstick breaks it.
        GR_Box2d const line = Block()->getPlainBox();
        Access().SetCurrentTextBlockWidth((line.GetMax().x - line.GetMin().x) * kCharactersPerLine / kCharacters);
        GR_Box2d const box = Block()->getPlainBox();
        double const lineHeight = line.GetMax().y - line.GetMin().y;
        lines = lineHeight > 0.0 ? (box.GetMax().y - box.GetMin().y) / lineHeight : 0.0;
        // A letter and a Backspace, to make sure the keys reach the block.
        TypeNextKey();
        bool const grew = CharactersOf(*Block()) == kCharacters + 1;
        TypeNextKey();
        if (!grew || CharactersOf(*Block()) != kCharacters)
            throw std::logic_error("the keys do not reach the block");
        m_editor.History().ClearAll();
    }

    // How many lines the block shows, measured by its height.
    double lines = 0.0;

    DT_TextTool& Tool() { return dynamic_cast<DT_TextTool&>(*m_editor.Tool()); }
    DT_TextAccess& Access()
    {
        return dynamic_cast<DT_VectorToolContext&>(
                   *m_editor.Manager().GetToolContext(DT_DrawingToolManager::ToolTypeEnum::VectorToolType))
            .GetCurrentTextAccess();
    }
    GR_TextLayer* Block() { return Access().GetCurrentTextObject(); }
    bench_support::ToolSceneEditor& Editor() { return m_editor; }

    // A letter, then Backspace, in turn.
    void TypeNextKey()
    {
        if (m_typed)
            m_editor.Key(Qt::Key_Backspace, UT_String());
        else
            m_editor.Key(Qt::Key_A, UT_String("a"));
        m_typed = !m_typed;
    }
    // Takes a letter typed last back, so that every run starts from the same block.
    void Settle()
    {
        if (m_typed)
            TypeNextKey();
    }

private:
    bench_support::SceneOfLevels m_scene;
    bench_support::ToolSceneEditor m_editor;
    bool m_typed = false;
};

std::unique_ptr<TypingBench> g_bench;

TypingBench& Bench()
{
    if (!g_bench)
        g_bench = std::make_unique<TypingBench>();
    return *g_bench;
}

// What a run leaves: the block of its size still being typed into, and at most one undo entry for all the keys.
void CheckTyping(benchmark::State& state, TypingBench& bench)
{
    bench.Settle();
    GR_TextLayer* block = bench.Block();
    if (bench.Tool().GetState() != DT_TextTool::Typing || !block || CharactersOf(*block) != kCharacters)
        state.SkipWithError("the keys did not edit the block");
    else if (bench.Editor().History().GetUndoCount() > 1)
        state.SkipWithError("the keys were not one typing run");
    bench.Editor().History().ClearAll();
}

void BM_KeyTyped(benchmark::State& state)
{
    TypingBench& bench = Bench();
    for (auto _ : state)
        bench.TypeNextKey();
    CheckTyping(state, bench);
    state.counters["lines"] = bench.lines;
}
BENCHMARK(BM_KeyTyped)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeyTypedAndViewPainted(benchmark::State& state)
{
    TypingBench& bench = Bench();
    if (!bench.Editor().DrawDrawingOnPaint()) {
        state.SkipWithError("no canvas to paint the view on");
        return;
    }
    bench.Editor().Repaint();
    int const before = bench.Editor().DrawingPaints();
    int keys = 0;
    for (auto _ : state) {
        bench.TypeNextKey();
        bench.Editor().Repaint();
        ++keys;
    }
    if (bench.Editor().DrawingPaints() - before < keys)
        state.SkipWithError("a paint did not draw the drawing");
    CheckTyping(state, bench);
}
BENCHMARK(BM_KeyTypedAndViewPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same paint without a key: the drawing and the text as recorded at the last paint, played again.
void BM_ViewPaintedWithoutAKey(benchmark::State& state)
{
    TypingBench& bench = Bench();
    if (!bench.Editor().DrawDrawingOnPaint()) {
        state.SkipWithError("no canvas to paint the view on");
        return;
    }
    bench.Editor().Repaint();
    for (auto _ : state)
        bench.Editor().Repaint();
}
BENCHMARK(BM_ViewPaintedWithoutAKey)->Unit(benchmark::kMillisecond)->UseRealTime();

// The paragraph shaped by HarfBuzz with FreeType's metrics of DejaVu Sans at 24 points, broken greedily into lines
// of 60 average advances.
class ShapedParagraph
{
public:
    ShapedParagraph()
    {
        FT_Init_FreeType(&m_library);
        if (FT_New_Face(m_library, kDejaVuFile, 0, &m_face) != 0) {
            m_face = nullptr;
            return;
        }
        FT_Set_Char_Size(m_face, 0, 24 * 64, 72, 72);
        m_font = hb_ft_font_create_referenced(m_face);
        m_text = Paragraph();
    }
    ~ShapedParagraph()
    {
        if (m_font)
            hb_font_destroy(m_font);
        if (m_face)
            FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    ShapedParagraph(ShapedParagraph const&) = delete;
    ShapedParagraph& operator=(ShapedParagraph const&) = delete;

    bool Ready() const { return m_font != nullptr; }

    // Shapes the paragraph and breaks it into lines; returns the number of lines.
    int ShapeAndBreak() const
    {
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf16(buffer, reinterpret_cast<uint16_t const*>(m_text.data()), int(m_text.size()), 0,
                            int(m_text.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(m_font, buffer, nullptr, 0);
        unsigned count = 0;
        hb_glyph_position_t const* positions = hb_buffer_get_glyph_positions(buffer, &count);
        // The same width in characters as the block's: the paragraph's advance over its length, 60 times.
        hb_position_t total = 0;
        for (unsigned i = 0; i < count; ++i)
            total += positions[i].x_advance;
        hb_position_t const width = count > 0 ? total / hb_position_t(count) * kCharactersPerLine : 0;
        int lines = 1;
        hb_position_t x = 0;
        for (unsigned i = 0; i < count; ++i) {
            if (x + positions[i].x_advance > width) {
                ++lines;
                x = 0;
            }
            x += positions[i].x_advance;
        }
        hb_buffer_destroy(buffer);
        return lines;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    hb_font_t* m_font = nullptr;
    std::u16string m_text;
};

void BM_HarfBuzzShapesTheParagraph(benchmark::State& state)
{
    ShapedParagraph const paragraph;
    if (!paragraph.Ready()) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    int lines = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(lines = paragraph.ShapeAndBreak());
    state.counters["lines"] = lines;
}
BENCHMARK(BM_HarfBuzzShapesTheParagraph)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios(RatioReporter const& times)
{
    constexpr double kBudgetMs = 16.0;
    double const shaping = times.TimeOf("BM_HarfBuzzShapesTheParagraph/real_time");
    for (auto [name, label] : {std::pair{"BM_KeyTyped", "one key typed"},
                               std::pair{"BM_KeyTypedAndViewPainted", "one key typed and the view painted"},
                               std::pair{"BM_ViewPaintedWithoutAKey", "the view painted without a key"}}) {
        double const ours = times.TimeOf(std::string(name) + "/real_time");
        PrintRatio(label, ours, "HarfBuzz and FreeType shaping the paragraph", shaping);
        if (ours > 0)
            std::printf("%s in %d characters: %.2f ms (%s the %.0f ms budget)\n", label, kCharacters, ours,
                        ours <= kBudgetMs ? "within" : "over", kBudgetMs);
    }
}

} // namespace bench_text_tool

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StartAsTheApplicationOnThePainterCanvas();
    int const result = RunWithRatios(argc, argv, bench_text_tool::PrintRatios);
    bench_text_tool::g_bench.reset();
    return result;
}
