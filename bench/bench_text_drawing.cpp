// A paragraph of 2000 characters of DejaVu Sans at 24 points, 6000 units wide, drawn by the text layer on the
// painter canvas the drawing view uses, a fifth of a pixel per unit (an em of some 23 pixels, about 20 lines of 100
// characters on a page of 1200 by 550 pixels): at a new scale (the recording of the glyph drawing
// is built, then played) and at a cached one (the recording is played). The glyph drawing itself is kept between
// runs in both, as it is while a user zooms.
//
// The yardstick fills the same FreeType outlines as one QPainterPath on a QImage of the same size and format, laid
// out by HarfBuzz's advances at the same em size and line pitch: once building the path from the outlines and
// filling it (beside the new scale), once filling a ready path (beside the cached scale).
#include "RatioReporter.h"

#include "foundation/RegisterFoundationTypes.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Box2d.h"
#include "render/qpainter/VS_CanvasCG.h"

#include "support/TextTestSupport.h"
#include "vector/PaletteTestSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include <hb.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDrawnCharacters = 2000;
constexpr unsigned kPointSize = 24;
constexpr double kParagraphWidth = 6000.0;
constexpr double kPixelsPerUnit = 0.2;
constexpr int kPageMargin = 8;
constexpr long long kGlyphInk = 31;
constexpr char kDejaVuFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::u16string DrawnParagraph()
{
    const std::u16string words = u"Animators draw vector drawings, expose them in a dope sheet and move them on pegs. ";
    std::u16string text;
    while (text.size() < kDrawnCharacters)
        text += words;
    text.resize(kDrawnCharacters);
    return text;
}

// The paragraph as a text layer placed with its box kPageMargin pixels inside the page, and the page's size in
// pixels.
struct TextPage
{
    TextPage()
    {
        text.setFillColor(kGlyphInk);
        TextTestSupport::MakeText(text, DrawnParagraph(), TextTestSupport::FontId("DejaVu Sans"), kPointSize);
        text.setAlignment(bfsLeft);
        text.setFixedWidth(true);
        text.setTextWidth(kParagraphWidth);
        const GR_Box2d box = text.getPlainBox();
        GR_Matrix2x3 placement;
        placement.m20 = kPageMargin / kPixelsPerUnit - box.GetMin().x;
        placement.m21 = kPageMargin / kPixelsPerUnit - box.GetMin().y;
        text.setTransform(placement);
        width = static_cast<int>(std::ceil((box.GetMax().x - box.GetMin().x) * kPixelsPerUnit)) + 2 * kPageMargin;
        height = static_cast<int>(std::ceil((box.GetMax().y - box.GetMin().y) * kPixelsPerUnit)) + 2 * kPageMargin;

        // The size of the glyphs and the line pitch in layer units, measured on the layout itself: ten advances of
        // a capital H, and what a second line adds to the height.
        const std::u16string tenH(10, u'H');
        advanceOfH = (WidthOf(PlainBoxOf(tenH + tenH)) - WidthOf(PlainBoxOf(tenH))) / 10.0;
        const std::u16string twoLines = {u'H', static_cast<char16_t>(GR_TextLayer::usEol), u'H'};
        linePitch = HeightOf(PlainBoxOf(twoLines)) - HeightOf(PlainBoxOf(u"H"));
    }

    static double WidthOf(const GR_Box2d& box) { return box.GetMax().x - box.GetMin().x; }
    static double HeightOf(const GR_Box2d& box) { return box.GetMax().y - box.GetMin().y; }
    static GR_Box2d PlainBoxOf(const std::u16string& characters)
    {
        GR_TextLayer layer;
        TextTestSupport::MakeText(layer, characters, TextTestSupport::FontId("DejaVu Sans"), kPointSize);
        return layer.getPlainBox();
    }

    GR_TextLayer text;
    int width = 0;
    int height = 0;
    double advanceOfH = 0.0; // in layer units
    double linePitch = 0.0;
};

TextPage& Page()
{
    static TextPage page;
    return page;
}

// The text page's layer drawn on a painter bitmap canvas of the page's size, kPixelsPerUnit pixels per model unit,
// y up.
struct PainterPage
{
    PainterPage()
    {
        const TextPage& page = Page();
        palettes.AddSolid(kGlyphInk, CM_Rgba(20, 20, 20, 255));
        canvas.Create(static_cast<unsigned>(page.width), static_cast<unsigned>(page.height), 32);
        canvas.SetBackground(VS_RGBA(255, 255, 255, 255));
        ops.AttachPalettes(&palettes);
        ops.SetRenderMode(true);
        ops.SetWindowCoord(UT_Rect(0, 0, page.width, page.height));
        const auto perUnit = static_cast<float>(2.0 * kPixelsPerUnit);
        ops.SetProjectionMatrix(VS_Matrix::CreateScale(VS_Vector(perUnit / static_cast<float>(page.width),
                                                                 perUnit / static_cast<float>(page.height), 1.0f)) *
                                VS_Matrix::CreateTranslate(VS_Vector(-1.0f, -1.0f, 0.0f)));
        ops.SetVisualCanvas(&canvas);
    }
    ~PainterPage() { ops.SetVisualCanvas(nullptr); }

    void Draw()
    {
        canvas.BeginDraw(true, true);
        Page().text.Draw(ops);
        canvas.EndDraw(true);
    }

    TestPalettes palettes;
    GR_CanvasRendererAdaptor adaptor;
    CGraphicOps ops{&adaptor};
    VS_CanvasCG canvas{0, 0, true};
};

void BM_TextDrawnAtANewScale(benchmark::State& state)
{
    PainterPage painter;
    GR_TextLayer& text = Page().text;
    for (auto _ : state) {
        // Dropping the recordings drops the glyph drawing too: build it again outside the timing.
        state.PauseTiming();
        text.SetDirty();
        text.getDrawing(&painter.ops);
        state.ResumeTiming();
        painter.Draw();
        benchmark::DoNotOptimize(text.GetRecordingCount());
    }
    if (text.GetRecordingCount() != 1)
        state.SkipWithError("the text kept no recording");
}
BENCHMARK(BM_TextDrawnAtANewScale)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextDrawnAtACachedScale(benchmark::State& state)
{
    PainterPage painter;
    painter.Draw();
    for (auto _ : state)
        painter.Draw();
    if (Page().text.GetRecordingCount() != 1)
        state.SkipWithError("the cached scale was recorded again");
}
BENCHMARK(BM_TextDrawnAtACachedScale)->Unit(benchmark::kMillisecond)->UseRealTime();

// The paragraph's glyphs as FreeType outlines in font units, each with its pen position in pixels (y down), broken
// into lines where the next glyph would pass the paragraph's width.
struct FreeTypeParagraph
{
    FreeTypeParagraph()
    {
        FT_Init_FreeType(&library);
        if (FT_New_Face(library, kDejaVuFile, 0, &face) != 0)
            return;
        const TextPage& page = Page();
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, 'H'), FT_LOAD_NO_SCALE) != 0 || face->glyph->advance.x <= 0)
            return;
        scale = page.advanceOfH * kPixelsPerUnit / static_cast<double>(face->glyph->advance.x);
        const double pitch = page.linePitch * kPixelsPerUnit;

        hb_blob_t* blob = hb_blob_create_from_file(kDejaVuFile);
        hb_face_t* hbFace = hb_face_create(blob, 0);
        hb_font_t* font = hb_font_create(hbFace);
        hb_buffer_t* buffer = hb_buffer_create();
        const std::u16string text = DrawnParagraph();
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), 0,
                            int(text.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* advances = hb_buffer_get_glyph_positions(buffer, &count);
        double x = kPageMargin;
        double baseline = kPageMargin + face->ascender * scale;
        for (unsigned i = 0; i < count; ++i) {
            const double advance = advances[i].x_advance * scale;
            if (x + advance > kPageMargin + kParagraphWidth * kPixelsPerUnit) {
                x = kPageMargin;
                baseline += pitch;
            }
            if (!outlines.count(infos[i].codepoint) &&
                FT_Load_Glyph(face, infos[i].codepoint, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0) {
                FT_Glyph glyph = nullptr;
                FT_Get_Glyph(face->glyph, &glyph);
                outlines[infos[i].codepoint] = glyph;
            }
            placed.push_back({infos[i].codepoint, x, baseline});
            x += advance;
        }
        hb_buffer_destroy(buffer);
        hb_font_destroy(font);
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
    }
    ~FreeTypeParagraph()
    {
        for (auto& [index, glyph] : outlines)
            FT_Done_Glyph(glyph);
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    FreeTypeParagraph(const FreeTypeParagraph&) = delete;
    FreeTypeParagraph& operator=(const FreeTypeParagraph&) = delete;

    struct Placed
    {
        unsigned index = 0;
        double x = 0.0;
        double baseline = 0.0;
    };

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    double scale = 1.0;
    std::map<unsigned, FT_Glyph> outlines;
    std::vector<Placed> placed;
};

// Where FreeType's decomposition sends a glyph's contours: into the path, through the glyph's placement.
struct OutlineSink
{
    QPainterPath* path = nullptr;
    double scale = 1.0;
    double x = 0.0;
    double baseline = 0.0;

    QPointF Map(const FT_Vector* point) const { return {x + point->x * scale, baseline - point->y * scale}; }
};

int MoveToPoint(const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    sink->path->moveTo(sink->Map(to));
    return 0;
}
int LineToPoint(const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    sink->path->lineTo(sink->Map(to));
    return 0;
}
int ConicToPoint(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    sink->path->quadTo(sink->Map(control), sink->Map(to));
    return 0;
}
int CubicToPoint(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    sink->path->cubicTo(sink->Map(first), sink->Map(second), sink->Map(to));
    return 0;
}

QPainterPath ParagraphPath(const FreeTypeParagraph& paragraph)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const FT_Outline_Funcs funcs{MoveToPoint, LineToPoint, ConicToPoint, CubicToPoint, 0, 0};
    OutlineSink sink{&path, paragraph.scale};
    for (const FreeTypeParagraph::Placed& glyph : paragraph.placed) {
        const auto found = paragraph.outlines.find(glyph.index);
        if (found == paragraph.outlines.end() || found->second->format != FT_GLYPH_FORMAT_OUTLINE)
            continue;
        sink.x = glyph.x;
        sink.baseline = glyph.baseline;
        FT_Outline_Decompose(&reinterpret_cast<FT_OutlineGlyph>(found->second)->outline, &funcs, &sink);
    }
    return path;
}

// A QImage of the painter canvas's size and format, with one painter kept on it as the canvas keeps its own.
struct QImagePage
{
    QImagePage() : image(Page().width, Page().height, QImage::Format_RGBA8888_Premultiplied), painter(&image)
    {
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
    void Fill(const QPainterPath& path)
    {
        painter.fillRect(image.rect(), Qt::white);
        painter.fillPath(path, QColor(20, 20, 20));
    }

    QImage image;
    QPainter painter;
};

void BM_QPainterPathBuiltAndFilled(benchmark::State& state)
{
    const FreeTypeParagraph paragraph;
    if (!paragraph.face) {
        state.SkipWithError("DejaVu Sans is missing");
        return;
    }
    QImagePage page;
    for (auto _ : state)
        page.Fill(ParagraphPath(paragraph));
    benchmark::DoNotOptimize(page.image.pixel(1, 1));
}
BENCHMARK(BM_QPainterPathBuiltAndFilled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QPainterPathFilled(benchmark::State& state)
{
    const FreeTypeParagraph paragraph;
    if (!paragraph.face) {
        state.SkipWithError("DejaVu Sans is missing");
        return;
    }
    const QPainterPath path = ParagraphPath(paragraph);
    QImagePage page;
    for (auto _ : state)
        page.Fill(path);
    benchmark::DoNotOptimize(page.image.pixel(1, 1));
}
BENCHMARK(BM_QPainterPathFilled)->Unit(benchmark::kMillisecond)->UseRealTime();

// The share of pixels darker than mid-grey on both pages, printed beside the times: the two draw the same amount of
// text at the same size when the shares agree.
void PrintInkShares()
{
    PainterPage painter;
    painter.Draw();
    const TextPage& page = Page();
    long ours = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            ours += painter.canvas.GetPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).r < 128 ? 1 : 0;
    const FreeTypeParagraph paragraph;
    QImagePage yardstick;
    yardstick.Fill(ParagraphPath(paragraph));
    long theirs = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            theirs += qRed(yardstick.image.pixel(x, y)) < 128 ? 1 : 0;
    const double pixels = static_cast<double>(page.width) * page.height;
    std::printf("%d characters on a %d x %d page; inked: text layer %.2f%%, QPainterPath %.2f%%\n", kDrawnCharacters,
                page.width, page.height, 100.0 * ours / pixels, 100.0 * theirs / pixels);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        const double fresh = times.TimeOf("BM_TextDrawnAtANewScale/real_time");
        const double cached = times.TimeOf("BM_TextDrawnAtACachedScale/real_time");
        const double built = times.TimeOf("BM_QPainterPathBuiltAndFilled/real_time");
        const double filled = times.TimeOf("BM_QPainterPathFilled/real_time");
        PrintInkShares();
        if (fresh > 0 && built > 0)
            std::printf("new scale: %.3f ms, path built from the outlines and filled %.3f ms, ratio %.2f\n", fresh,
                        built, fresh / built);
        if (cached > 0 && filled > 0)
            std::printf("cached scale: %.3f ms, ready path filled %.3f ms, ratio %.2f\n", cached, filled,
                        cached / filled);
    });
}
