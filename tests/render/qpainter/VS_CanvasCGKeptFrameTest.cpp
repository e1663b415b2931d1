#include "render/qpainter/VS_CanvasCG.h"

#include "foundation/preferences/PR_Preferences.h"
#include "foundation/tree/UT_Node.h"
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/GR_LayerRenderer.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/support/PixelProjection.h"
#include "graphics/vector/PaletteTestSupport.h"
#include "render/editor/CCanvas.h"
#include "render/editor/CCanvasObj.h"
#include "render/opengl/GLTestSupport.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct KeptFrameShape
{
    float left, top, right, bottom;
    VS_RGBA color;
    // Drawn as a stroked outline instead of a filled triangle fan.
    bool outline = false;
    // The line width it sets; 0 keeps what the shape before left.
    float width = 3.0f;
    // Each shape a flat object of its own, as the layer renderer records strokes; one may leave transparency off.
    bool flat = false;
    bool leavesOpaque = false;
    // Turns transparency on again after its flat object.
    bool restoresTransparency = false;
    // Sent as a path, filled (or, with outline, stroked), as the layer renderer sends strokes and filled contours.
    bool path = false;
};

// Draws the shapes in order on the canvas its context draws on.
class KeptFrameShapes : public CCanvasObj
{
public:
    explicit KeptFrameShapes(const std::vector<KeptFrameShape>& shapes) : m_shapes(shapes) {}
    void Draw(CGraphicOps& context) override
    {
        VS_Canvas* canvas = context.GetVisualBuilder();
        for (const KeptFrameShape& shape : m_shapes) {
            const std::vector<VS_Vector> corners{
                VS_Vector(shape.left, shape.top, 0), VS_Vector(shape.right, shape.top, 0),
                VS_Vector(shape.right, shape.bottom, 0), VS_Vector(shape.left, shape.bottom, 0),
                VS_Vector(shape.left, shape.top, 0)};
            if (shape.flat)
                canvas->BeginFlatObject(corners[0], corners[2], 1, 1);
            if (shape.width > 0.0f)
                canvas->SetLineWidth(shape.width);
            if (shape.path) {
                canvas->AddColor(shape.color);
                canvas->BeginPath();
                for (std::size_t i = 0; i < 4; ++i)
                    canvas->AddVertice(corners[i]);
                canvas->EndObject();
                if (shape.outline) {
                    canvas->SetStrokeColor(shape.color);
                    canvas->StrokePath();
                } else {
                    canvas->SetFillColor(shape.color);
                    canvas->FillPath();
                }
            } else {
                shape.outline ? canvas->BeginPolyline() : canvas->BeginTriangleFan();
                for (std::size_t i = 0; i < (shape.outline ? 5u : 4u); ++i) {
                    canvas->AddColor(shape.color);
                    canvas->AddVertice(corners[i]);
                }
                canvas->EndObject();
            }
            if (shape.leavesOpaque)
                canvas->SetTransparency(false);
            if (shape.flat)
                canvas->EndFlatObject();
            if (shape.restoresTransparency)
                canvas->SetTransparency(true);
        }
    }

private:
    const std::vector<KeptFrameShape>& m_shapes;
};

// One recorded group of shapes as a layer's cache holds it, and how it is played: moved by a model matrix, with
// or without transparency.
struct KeptFrameRecording
{
    std::vector<KeptFrameShape> shapes;
    float dx = 0.0f;
    float dy = 0.0f;
    bool transparent = true;
    // Made on first play, and again after the shapes changed.
    std::unique_ptr<VS_CanvasObj> recorded;
};

// Plays the recording, recording it first where it has none, as the layer renderer does.
void PlayKeptFrameRecording(CGraphicOps& context, KeptFrameRecording& recording)
{
    VS_Canvas* canvas = context.GetVisualBuilder();
    if (!recording.recorded) {
        canvas->Begin(false);
        const std::vector<KeptFrameShape> shapes = recording.shapes;
        KeptFrameShapes(shapes).Draw(context);
        recording.recorded.reset(canvas->End());
    }
    canvas->PushMatrix();
    canvas->AddModelMatrix(VS_Matrix::CreateTranslate(VS_Vector(recording.dx, recording.dy, 0.0f)));
    canvas->SetTransparency(recording.transparent);
    const VS_Vector none(0.0f, 0.0f, 0.0f);
    recording.recorded->Draw(canvas, nullptr, false, none, none, 0xff);
    canvas->SetTransparency(true);
    canvas->PopMatrix();
}

// Plays each recording in turn.
class KeptFrameRecordings : public CCanvasObj
{
public:
    explicit KeptFrameRecordings(std::vector<KeptFrameRecording>& recordings) : m_recordings(recordings) {}
    void Draw(CGraphicOps& context) override
    {
        // Every pass starts from the same line width, whatever the last one left.
        context.GetVisualBuilder()->SetLineWidth(1.0f);
        for (KeptFrameRecording& recording : m_recordings)
            PlayKeptFrameRecording(context, recording);
    }

private:
    std::vector<KeptFrameRecording>& m_recordings;
};

// Plays the recordings in groups of two, each keyed by a version that an edit of one of its recordings changes, as
// the layer renderer plays runs of layers.
class KeptFrameGroups : public CCanvasObj
{
public:
    KeptFrameGroups(std::vector<KeptFrameRecording>& recordings, const std::vector<std::uint64_t>& versions)
        : m_recordings(recordings), m_versions(versions)
    {
    }
    void Draw(CGraphicOps& context) override
    {
        VS_Canvas* canvas = context.GetVisualBuilder();
        canvas->SetLineWidth(1.0f);
        for (std::size_t group = 0; 2 * group < m_recordings.size(); ++group) {
            if (canvas->BeginRecordingGroup(m_versions[group]))
                continue;
            for (std::size_t i = 2 * group; i < std::min(2 * group + 2, m_recordings.size()); ++i)
                PlayKeptFrameRecording(context, m_recordings[i]);
            canvas->EndRecordingGroup();
        }
    }

private:
    std::vector<KeptFrameRecording>& m_recordings;
    const std::vector<std::uint64_t>& m_versions;
};

// A widget that paints the shapes through an editor canvas on a painter window canvas, as the drawing view does.
class KeptFrameWidget : public QWidget
{
public:
    KeptFrameWidget(const std::vector<KeptFrameShape>& shapes, bool keeps)
        : KeptFrameWidget(new KeptFrameShapes(shapes), keeps)
    {
    }
    KeptFrameWidget(CCanvasObj* drawable, bool keeps) : m_context(nullptr)
    {
        resize(96, 64);
        m_canvas.Create(PL_Window(this));
        m_canvas.SetBackground(VS_RGBA(230, 230, 220));
        m_canvas.SetKeepsFrames(keeps);
        m_editor.SetWindow(PL_Window(this), &m_canvas);
        m_editor.AddCanvasObj(drawable);
    }
    ~KeptFrameWidget() override { m_editor.SetWindow(PL_Window(), nullptr); }

    VS_CanvasCG& Canvas() { return m_canvas; }
    QImage Picture() { return grab().toImage().convertToFormat(QImage::Format_RGB32); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        SetCurrentCGContext scope{PL_Window(this)};
        m_editor.SetViewport(0, 0, static_cast<unsigned>(width()), static_cast<unsigned>(height()));
        m_context.SetVisualCanvas(&m_canvas);
        m_context.SetViewMatrix(VS_Matrix());
        m_context.SetProjectionMatrix(GLTestSupport::PixelProjection(width(), height()));
        m_context.SetModelMatrix(VS_Matrix());
        m_editor.Draw(m_context);
    }

private:
    VS_CanvasCG m_canvas;
    CGraphicOps m_context;
    CCanvas m_editor;
};

class PainterRendererScope
{
public:
    PainterRendererScope() : m_saved(PR_Preferences::GetInstance()->RendererType())
    {
        PR_Preferences::GetInstance()->SetRendererType(SetCurrentCGContext::s_rendererType);
    }
    ~PainterRendererScope() { PR_Preferences::GetInstance()->SetRendererType(m_saved); }

private:
    int m_saved;
};

int KeptFrameDifferingPixels(const QImage& one, const QImage& other)
{
    int differing = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x)
            differing += one.pixel(x, y) != other.pixel(x, y) ? 1 : 0;
    }
    return differing;
}

// The bounding rectangle of the pixels that differ.
QRect KeptFrameChangedPixels(const QImage& one, const QImage& other)
{
    QRect changed;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    return changed;
}

} // namespace

// Each edit is drawn on a canvas that keeps its frames, from the frame before, and on one that draws every frame
// whole: the two show the same pixels, and the kept one drew again only around what changed.
TEST(VS_CanvasCGKeptFrame, AFrameDrawnAgainOnlyWhereItChangedShowsWhatTheWholeFrameShows)
{
    const PainterRendererScope painter;
    const VS_RGBA red(200, 30, 30);
    const VS_RGBA green(30, 160, 60, 140);
    const VS_RGBA blue(40, 60, 200);
    const KeptFrameShape a{10, 10, 40, 40, red};
    const KeptFrameShape b{25, 20, 55, 50, green};
    const KeptFrameShape c{60, 8, 85, 30, blue, true};
    struct Edit
    {
        std::string what;
        std::vector<KeptFrameShape> shapes;
        // Whether the kept canvas draws it again whole.
        bool drawnWhole = false;
    };
    const std::vector<Edit> edits{
        {"the first frame", {a, b, c}, true},
        {"nothing changed", {a, b, c}},
        {"two overlapping shapes swap places in the order", {b, a, c}},
        {"a shape drawn a second time over the others", {b, a, c, b}},
        {"a shape moved", {b, a, {c.left - 12, c.top + 20, c.right - 12, c.bottom + 20, blue, true}}},
        {"a shape gone", {a, {c.left - 12, c.top + 20, c.right - 12, c.bottom + 20, blue, true}}},
        {"a shape recoloured",
         {{a.left, a.top, a.right, a.bottom, blue},
          {c.left - 12, c.top + 20, c.right - 12, c.bottom + 20, blue, true}}},
        {"a shape left alone", {{c.left - 12, c.top + 20, c.right - 12, c.bottom + 20, blue, true}}},
    };
    std::vector<KeptFrameShape> shapes;
    KeptFrameWidget kept(shapes, true);
    KeptFrameWidget whole(shapes, false);
    QImage before;
    for (const Edit& edit : edits) {
        shapes = edit.shapes;
        const QImage inPart = kept.Picture();
        const QImage drawnWhole = whole.Picture();
        EXPECT_EQ(KeptFrameDifferingPixels(inPart, drawnWhole), 0) << edit.what;
        // Every pixel that changed lies in what was drawn again.
        const QRect damage = kept.Canvas().LastDamage();
        const QRect changed = before.isNull() ? drawnWhole.rect() : KeptFrameChangedPixels(before, drawnWhole);
        EXPECT_TRUE(damage.contains(changed) || changed.isEmpty()) << edit.what;
        if (edit.drawnWhole) {
            EXPECT_EQ(damage, drawnWhole.rect()) << edit.what;
        } else {
            EXPECT_LT(damage.width() * damage.height(), 96 * 64 * 3 / 4) << edit.what << ": drawn again in part";
        }
        if (changed.isEmpty()) {
            EXPECT_TRUE(damage.isEmpty()) << edit.what << ": nothing is drawn again";
        }
        before = drawnWhole;
    }
}

// A frame whose primitives cannot all be fingerprinted is drawn whole, and so is the frame after it.
TEST(VS_CanvasCGKeptFrame, AFrameThatCannotBeKeptStillShowsWhatTheWholeFrameShows)
{
    const PainterRendererScope painter;
    std::vector<KeptFrameShape> shapes{{10, 10, 40, 40, VS_RGBA(200, 30, 30)}};
    KeptFrameWidget kept(shapes, true);
    KeptFrameWidget whole(shapes, false);
    kept.Picture();
    kept.Canvas().ForgetKeptFrame();
    shapes.push_back({50, 10, 80, 40, VS_RGBA(30, 30, 200)});
    EXPECT_EQ(KeptFrameDifferingPixels(kept.Picture(), whole.Picture()), 0);
    EXPECT_EQ(kept.Canvas().LastDamage(), QRect(0, 0, 96, 64)) << "a forgotten frame is drawn whole";
    shapes.pop_back();
    EXPECT_EQ(KeptFrameDifferingPixels(kept.Picture(), whole.Picture()), 0);
    EXPECT_NE(kept.Canvas().LastDamage(), QRect(0, 0, 96, 64)) << "then frames are kept again";
}

// A survey takes a recording played again in the same state from what it drew the frame before, and plays it when
// its content or the state it is played in changed: the kept canvas shows what a canvas drawing every frame whole
// shows, through every change.
TEST(VS_CanvasCGKeptFrame, ARecordingPlayedAgainUnchangedIsSurveyedFromItsNotesAndChangesStillShow)
{
    const PainterRendererScope painter;
    const KeptFrameShape red{10, 10, 40, 40, VS_RGBA(200, 30, 30)};
    const KeptFrameShape green{25, 20, 55, 50, VS_RGBA(30, 160, 60, 140)};
    const KeptFrameShape blue{60, 8, 85, 30, VS_RGBA(40, 60, 200), true};
    std::vector<KeptFrameRecording> keptRecordings(2);
    std::vector<KeptFrameRecording> wholeRecordings(2);
    KeptFrameWidget kept(new KeptFrameRecordings(keptRecordings), true);
    KeptFrameWidget whole(new KeptFrameRecordings(wholeRecordings), false);
    struct Edit
    {
        std::string what;
        std::function<void(std::vector<KeptFrameRecording>&)> change;
        // How many of the two recordings the survey takes from its notes.
        std::uint64_t replayed;
    };
    const std::vector<Edit> edits{
        {"the first frame",
         [&](std::vector<KeptFrameRecording>& r) {
             r[0].shapes = {red, blue};
             r[1].shapes = {green};
         },
         0},
        // The first recording now meets the colours the second one left, as it did not in the first frame.
        {"nothing changed", [](std::vector<KeptFrameRecording>&) {}, 1},
        {"nothing changed, a frame later", [](std::vector<KeptFrameRecording>&) {}, 2},
        {"the second played moved", [](std::vector<KeptFrameRecording>& r) { r[1].dx = 12.0f; }, 1},
        {"the first recorded anew in another colour",
         [&](std::vector<KeptFrameRecording>& r) {
             r[0].shapes = {{red.left, red.top, red.right, red.bottom, VS_RGBA(90, 30, 160)}, blue};
             r[0].recorded.reset();
         },
         1},
        {"the second played without transparency", [](std::vector<KeptFrameRecording>& r) { r[1].transparent = false; },
         1},
        {"nothing changed again", [](std::vector<KeptFrameRecording>&) {}, 2},
        // A recording made again of the same shapes plays as the first one did.
        {"the first recorded anew as it was", [](std::vector<KeptFrameRecording>& r) { r[0].recorded.reset(); }, 2},
        {"the first recorded with other shapes",
         [&](std::vector<KeptFrameRecording>& r) {
             r[0].shapes = {{green.left, green.top + 6, green.right, green.bottom + 6, green.color}};
             r[0].recorded.reset();
         },
         // The second now meets the colours of another first.
         0},
        {"nothing changed for a frame", [](std::vector<KeptFrameRecording>&) {}, 2},
        {"nothing changed for two frames", [](std::vector<KeptFrameRecording>&) {}, 2},
        {"nothing changed for three frames", [](std::vector<KeptFrameRecording>&) {}, 2},
        // As an undo brings a layer back: the note of its first recording outlived the frames it was not played in.
        {"the first recorded anew with its shapes of before",
         [&](std::vector<KeptFrameRecording>& r) {
             r[0].shapes = {{red.left, red.top, red.right, red.bottom, VS_RGBA(90, 30, 160)}, blue};
             r[0].recorded.reset();
         },
         2},
        {"nothing changed at last", [](std::vector<KeptFrameRecording>&) {}, 2},
    };
    for (const Edit& edit : edits) {
        edit.change(keptRecordings);
        edit.change(wholeRecordings);
        const std::uint64_t before = kept.Canvas().ReplayedRecordingCount();
        EXPECT_EQ(KeptFrameDifferingPixels(kept.Picture(), whole.Picture()), 0) << edit.what;
        EXPECT_EQ(kept.Canvas().ReplayedRecordingCount() - before, edit.replayed) << edit.what;
    }
    EXPECT_TRUE(kept.Canvas().LastDamage().isEmpty()) << "an unchanged frame is not drawn again";
}

namespace {

// A grid of small shapes, each a flat object, in two recordings of the upper and the lower rows: fills and outlines,
// some translucent, some with the line width the one before left.
std::vector<KeptFrameRecording> KeptFrameFlatGrid()
{
    const VS_RGBA colours[] = {VS_RGBA(200, 30, 30), VS_RGBA(30, 160, 60, 140), VS_RGBA(40, 60, 200),
                               VS_RGBA(220, 180, 20, 90)};
    std::vector<KeptFrameRecording> recordings(2);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int i = row * 8 + column;
            // A gap between the two recordings' rows.
            const float top = 4.0f + 11 * row + (row < 3 ? 0 : 3);
            KeptFrameShape shape{4.0f + 11 * column, top, 12.0f + 11 * column, top + 8, colours[i % 4]};
            shape.outline = i % 3 == 0;
            shape.width = i % 5 == 0 ? 0.0f : 1.0f + static_cast<float>(i % 4);
            shape.flat = true;
            recordings[row < 3 ? 0 : 1].shapes.push_back(shape);
        }
    }
    // The lower recording strokes its first outline with the width the upper one leaves.
    recordings[1].shapes[0].outline = true;
    recordings[1].shapes[0].width = 0.0f;
    recordings[0].shapes.back().restoresTransparency = true;
    return recordings;
}

} // namespace

// A repair leaves out the flat objects and the recordings that cannot reach its damage, taking what the survey
// noted of them: the colours and line widths they leave still reach the shapes after them, and a flat object that
// leaves other state changed is drawn. Through a seeded sequence of mixed edits the kept canvas shows what a canvas
// drawing every frame whole shows.
TEST(VS_CanvasCGKeptFrame, ARepairLeavesOutWhatCannotReachItsDamageAndStillShowsTheWholeFrame)
{
    const PainterRendererScope painter;
    std::vector<KeptFrameRecording> keptRecordings = KeptFrameFlatGrid();
    std::vector<KeptFrameRecording> wholeRecordings = KeptFrameFlatGrid();
    KeptFrameWidget kept(new KeptFrameRecordings(keptRecordings), true);
    KeptFrameWidget whole(new KeptFrameRecordings(wholeRecordings), false);
    const auto edit = [&](const std::function<void(std::vector<KeptFrameRecording>&)>& change, int recording) {
        for (std::vector<KeptFrameRecording>* recordings : {&keptRecordings, &wholeRecordings}) {
            change(*recordings);
            if (recording >= 0)
                (*recordings)[std::size_t(recording)].recorded.reset();
        }
    };
    // Each repair draws what its survey noted: none falls back to drawing the frame whole.
    const auto sameAsWhole = [&](const std::string& what) {
        EXPECT_EQ(KeptFrameDifferingPixels(kept.Picture(), whole.Picture()), 0) << what;
        EXPECT_EQ(kept.Canvas().DifferingRepairCount(), 0u) << what;
    };
    sameAsWhole("the first frame");
    sameAsWhole("nothing changed");

    // One shape recoloured in the upper rows: the lower recording and every other flat object of the upper one are
    // left out.
    std::uint64_t skips = kept.Canvas().RepairSkipCount();
    edit([](std::vector<KeptFrameRecording>& r) { r[0].shapes[9].color = VS_RGBA(90, 30, 160); }, 0);
    sameAsWhole("a shape recoloured");
    // The damage takes in the eight neighbours of the shape: the other fifteen and the lower recording stay.
    EXPECT_EQ(kept.Canvas().RepairSkipCount() - skips, 16u) << "what cannot reach the damage is left out";
    EXPECT_LT(kept.Canvas().LastDamage().width(), 40);

    // A shape that sets the width the next one strokes with, left out beside a change of that next one.
    skips = kept.Canvas().RepairSkipCount();
    edit(
        [](std::vector<KeptFrameRecording>& r) {
            r[0].shapes[14].width = 4.0f;
            r[0].shapes[15].width = 0.0f;
            r[0].shapes[15].outline = true;
        },
        0);
    sameAsWhole("the width one shape leaves");
    edit([](std::vector<KeptFrameRecording>& r) { r[0].shapes[15].color = VS_RGBA(10, 10, 10); }, 0);
    sameAsWhole("the shape that strokes with a width left to it recoloured");
    EXPECT_GT(kept.Canvas().RepairSkipCount(), skips);

    // A change in the lower rows alone: the upper recording is left out whole, and the width it leaves still holds.
    skips = kept.Canvas().RepairSkipCount();
    edit([](std::vector<KeptFrameRecording>& r) { r[1].shapes[11].color = VS_RGBA(0, 120, 120); }, 1);
    sameAsWhole("a shape of the lower rows recoloured");
    EXPECT_GT(kept.Canvas().RepairSkipCount(), skips);

    // A shape that leaves transparency off changes how every shape after it draws, far from it too, until the
    // recording's last turns it on again.
    edit([](std::vector<KeptFrameRecording>& r) { r[0].shapes[0].leavesOpaque = true; }, 0);
    sameAsWhole("a shape leaves transparency off");
    edit([](std::vector<KeptFrameRecording>& r) { r[0].shapes[22].color = VS_RGBA(20, 200, 200, 120); }, 0);
    sameAsWhole("a translucent shape after it recoloured");

    std::mt19937 random(179);
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    for (int step = 0; step < 80; ++step) {
        const int recording = int(pick(2));
        const std::size_t count = keptRecordings[std::size_t(recording)].shapes.size();
        const std::size_t shape = count ? pick(count) : 0;
        const std::size_t kind = pick(8);
        const std::string what = "step " + std::to_string(step) + ", edit " + std::to_string(kind);
        edit(
            [&](std::vector<KeptFrameRecording>& r) {
                std::vector<KeptFrameShape>& shapes = r[std::size_t(recording)].shapes;
                if (kind == 7) {
                    r[std::size_t(recording)].dx = r[std::size_t(recording)].dx == 0.0f ? 3.0f : 0.0f;
                    return;
                }
                if (shapes.empty())
                    return;
                KeptFrameShape& s = shapes[shape];
                switch (kind) {
                case 0:
                    s.color = VS_RGBA(std::uint8_t(step * 37), std::uint8_t(step * 91), 120, step % 2 ? 255 : 150);
                    break;
                case 1:
                    s.left += 2;
                    s.right += 2;
                    break;
                case 2:
                    s.outline = !s.outline;
                    break;
                case 3:
                    s.width = s.width == 0.0f ? 2.0f : 0.0f;
                    break;
                case 4:
                    s.leavesOpaque = !s.leavesOpaque;
                    break;
                case 5:
                    shapes.erase(shapes.begin() + std::ptrdiff_t(shape));
                    break;
                default:
                    shapes.insert(shapes.begin() + std::ptrdiff_t(shape), s);
                    shapes[shape].top -= 3;
                    break;
                }
            },
            kind == 7 ? -1 : recording);
        sameAsWhole(what);
    }
}

// A repair holds its path fills and strokes back and draws them in bands side by side, among primitives it draws
// at once (polygons, polylines): through a seeded sequence of edits of a hundred overlapping shapes of every kind,
// played directly and from recordings, the kept canvas shows what a canvas drawing every frame whole shows.
TEST(VS_CanvasCGKeptFrame, FillsAndStrokesHeldByARepairKeepTheirPlaceAmongTheOtherPrimitives)
{
    const PainterRendererScope painter;
    std::mt19937 random(1790);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto anyShape = [&] {
        const float left = float(below(84));
        const float top = float(below(54));
        KeptFrameShape shape{left, top, left + 4.0f + float(below(20)), top + 4.0f + float(below(14)),
                             VS_RGBA(std::uint8_t(below(256)), std::uint8_t(below(256)), std::uint8_t(below(256)),
                                     below(3) == 0 ? std::uint8_t(90 + below(120)) : std::uint8_t(255))};
        shape.outline = below(2) == 0;
        shape.path = below(3) != 0;
        shape.width = 1.0f + float(below(4));
        return shape;
    };
    std::vector<KeptFrameRecording> keptRecordings(2);
    for (int i = 0; i < 100; ++i)
        keptRecordings[std::size_t(i % 2)].shapes.push_back(anyShape());
    std::vector<KeptFrameShape> keptDirect;
    for (int i = 0; i < 40; ++i)
        keptDirect.push_back(anyShape());
    std::vector<KeptFrameRecording> wholeRecordings(2);
    std::vector<KeptFrameShape> wholeDirect;
    const auto copy = [&] {
        for (std::size_t r = 0; r < 2; ++r) {
            wholeRecordings[r].shapes = keptRecordings[r].shapes;
            wholeRecordings[r].recorded.reset();
        }
        wholeDirect = keptDirect;
    };
    copy();
    // Each widget draws the recordings and then the shapes of its own list directly.
    class Both : public CCanvasObj
    {
    public:
        Both(std::vector<KeptFrameRecording>& recordings, std::vector<KeptFrameShape>& direct)
            : m_recordings(recordings), m_direct(direct)
        {
        }
        void Draw(CGraphicOps& context) override
        {
            m_recordings.Draw(context);
            KeptFrameShapes(m_direct).Draw(context);
        }

    private:
        KeptFrameRecordings m_recordings;
        KeptFrameShapes m_direct;
    };
    KeptFrameWidget kept(new Both(keptRecordings, keptDirect), true);
    KeptFrameWidget whole(new Both(wholeRecordings, wholeDirect), false);
    for (int step = 0; step < 60; ++step) {
        if (step > 0) {
            const int recording = below(3);
            std::vector<KeptFrameShape>& shapes =
                recording == 2 ? keptDirect : keptRecordings[std::size_t(recording)].shapes;
            const std::size_t i = std::size_t(below(int(shapes.size())));
            switch (below(4)) {
            case 0:
                shapes[i] = anyShape();
                break;
            case 1:
                shapes[i].path = !shapes[i].path;
                break;
            case 2:
                shapes.erase(shapes.begin() + std::ptrdiff_t(i));
                break;
            default:
                shapes.insert(shapes.begin() + std::ptrdiff_t(i), anyShape());
                break;
            }
            if (recording < 2)
                keptRecordings[std::size_t(recording)].recorded.reset();
            copy();
        }
        EXPECT_EQ(KeptFrameDifferingPixels(kept.Picture(), whole.Picture()), 0) << "step " << step;
    }
    EXPECT_EQ(kept.Canvas().DifferingRepairCount(), 0u);
}

// An outline of thin polylines over filled paths, moved a little at every frame as a nudge moves a drawing: a repair
// holds the polylines with the fills and draws them in bands side by side, and the kept canvas shows what a canvas
// drawing every frame whole shows.
TEST(VS_CanvasCGKeptFrame, ThinPolylinesMovedAcrossTheBandsShowWhatTheWholeFrameShows)
{
    const PainterRendererScope painter;
    std::mt19937 random(2027);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto anyShape = [&](bool outline) {
        const float left = float(below(84));
        const float top = float(below(54));
        KeptFrameShape shape{left, top, left + 2.0f + float(below(12)), top + 2.0f + float(below(9)),
                             VS_RGBA(std::uint8_t(below(256)), std::uint8_t(below(256)), std::uint8_t(below(256)),
                                     below(2) == 0 ? std::uint8_t(90 + below(120)) : std::uint8_t(255))};
        shape.outline = outline;
        shape.path = !outline;
        shape.width = 1.0f;
        return shape;
    };
    std::vector<KeptFrameRecording> keptRecordings(2);
    for (int i = 0; i < 80; ++i)
        keptRecordings[0].shapes.push_back(anyShape(false));
    for (int i = 0; i < 150; ++i)
        keptRecordings[1].shapes.push_back(anyShape(true));
    std::vector<KeptFrameRecording> wholeRecordings(2);
    for (std::size_t r = 0; r < 2; ++r)
        wholeRecordings[r].shapes = keptRecordings[r].shapes;
    KeptFrameWidget kept(new KeptFrameRecordings(keptRecordings), true);
    KeptFrameWidget whole(new KeptFrameRecordings(wholeRecordings), false);
    for (int step = 0; step < 12; ++step) {
        for (std::size_t r = 0; r < 2; ++r) {
            const float dx = r == 1 || step % 3 == 0 ? 0.37f * float(step) : keptRecordings[r].dx;
            keptRecordings[r].dx = wholeRecordings[r].dx = dx;
            keptRecordings[r].dy = wholeRecordings[r].dy = r == 1 ? -0.25f * float(step % 4) : 0.0f;
        }
        EXPECT_EQ(KeptFrameDifferingPixels(kept.Picture(), whole.Picture()), 0) << "step " << step;
    }
    EXPECT_EQ(kept.Canvas().DifferingRepairCount(), 0u);
}

// Six recordings side by side, each over its neighbours, in three groups: a group whose recordings did not change
// is taken whole, by the survey from its notes and by the repair where it cannot reach the damage.
TEST(VS_CanvasCGKeptFrame, GroupsOfRecordingsThatDidNotChangeAreTakenWholeAndTheFrameStillShowsTheWholeFrame)
{
    const PainterRendererScope painter;
    std::vector<KeptFrameRecording> keptRecordings(6);
    std::vector<KeptFrameRecording> wholeRecordings(6);
    const auto shape = [](std::size_t i, float dy) {
        const float left = 4.0f + 14.0f * float(i);
        const auto shade = static_cast<std::uint8_t>(40 * i);
        return KeptFrameShape{left, 10 + dy, left + 18, 40 + dy, VS_RGBA(200, shade, 255 - shade, 160), i % 2 == 1};
    };
    for (std::size_t i = 0; i < keptRecordings.size(); ++i)
        keptRecordings[i].shapes = {shape(i, 0.0f)};
    std::vector<std::uint64_t> versions{1, 2, 3};
    KeptFrameWidget kept(new KeptFrameGroups(keptRecordings, versions), true);
    KeptFrameWidget whole(new KeptFrameGroups(wholeRecordings, versions), false);
    struct Edit
    {
        std::string what;
        // The recording changed, if any, and its shapes after.
        int recording;
        std::vector<KeptFrameShape> shapes;
        // How many of the three groups the survey takes from its notes.
        std::uint64_t replayed;
    };
    const std::vector<Edit> edits{
        {"the first frame", -1, {}, 0},
        // The first group now meets the colours the last one left, as it did not in the first frame.
        {"nothing changed", -1, {}, 2},
        {"nothing changed, a frame later", -1, {}, 3},
        {"the first moved down", 0, {shape(0, 14.0f)}, 2},
        // The last group meets the colours the fourth now leaves.
        {"the fourth recoloured", 3, {{shape(3, 0.0f).left, 10, shape(3, 0.0f).right, 40, VS_RGBA(20, 20, 20)}}, 1},
        {"the last moved up", 5, {shape(5, -6.0f)}, 2},
        {"the second doubled", 1, {shape(1, 0.0f), shape(1, 8.0f)}, 2},
        {"nothing changed again", -1, {}, 3},
    };
    std::uint64_t next = 4;
    for (const Edit& edit : edits) {
        if (edit.recording >= 0) {
            const auto changed = std::size_t(edit.recording);
            keptRecordings[changed].shapes = edit.shapes;
            keptRecordings[changed].recorded.reset();
            versions[changed / 2] = next++;
        }
        for (std::size_t i = 0; i < keptRecordings.size(); ++i) {
            wholeRecordings[i].shapes = keptRecordings[i].shapes;
            wholeRecordings[i].recorded.reset();
        }
        const std::uint64_t replayedBefore = kept.Canvas().ReplayedGroupCount();
        EXPECT_EQ(KeptFrameDifferingPixels(kept.Picture(), whole.Picture()), 0) << edit.what;
        EXPECT_EQ(kept.Canvas().ReplayedGroupCount() - replayedBefore, edit.replayed) << edit.what;
    }
    EXPECT_GT(kept.Canvas().RepairGroupSkipCount(), 0u);
    EXPECT_EQ(kept.Canvas().DifferingRepairCount(), 0u);
}

namespace {

// A drawing of many layers painted through the layer renderer, as the drawing view paints one.
class KeptFrameDrawing : public CCanvasObj
{
public:
    KeptFrameDrawing(GR_VectorDrawingObj& drawing, TestPalettes& palettes) : m_drawing(drawing), m_palettes(palettes) {}
    void Draw(CGraphicOps& context) override
    {
        CGraphicOps ops{&m_renderer};
        ops.AttachPalettes(&m_palettes);
        ops.SetRenderMode(true);
        ops.SetWindowCoord(UT_Rect(0, 0, kDrawingSize, kDrawingSize));
        ops.SetProjectionMatrix(ModelToNormalisedDevice(kDrawingSize));
        ops.SetVisualCanvas(context.GetVisualBuilder());
        m_scale = GR_LayerRenderer().GetDiscretizationScale(ops);
        m_drawing.Draw(ops);
    }
    // The scale the layers' recordings were last made for.
    float Scale() const { return m_scale; }

    static constexpr int kDrawingSize = 96;

private:
    GR_VectorDrawingObj& m_drawing;
    TestPalettes& m_palettes;
    GR_CanvasRendererAdaptor m_renderer;
    float m_scale = 0.0f;
};

} // namespace

// Every layer a filled square of its own, overlapping its neighbours: the first frame records them all; the next
// takes the runs of layers whole from the canvas's notes, as the recordings it made drew them. A recording that its
// holder replaces afterwards is still drawn again.
TEST(VS_CanvasCGKeptFrame, LayersRecordedForAFrameAreTakenInRunsByTheNextAndARecordingReplacedSinceStillShows)
{
    const PainterRendererScope painter;
    TestPalettes palettes;
    palettes.AddSolid(21, CM_Rgba(200, 40, 40, 255));
    palettes.AddSolid(22, CM_Rgba(40, 40, 200, 255));
    GR_VectorDrawingObj drawing;
    for (int i = 0; i < 64; ++i) {
        const double x = 4.0 + (i % 8) * 10.0;
        const double y = 4.0 + (i / 8) * 10.0;
        GR_Layer* layer = DrawingTestSupport::AddLayerOnTop(drawing);
        DrawingTestSupport::AddStroke(
            *layer, DrawingTestSupport::MakeStrokeData(DrawingTestSupport::MakeRectanglePath(x, y, x + 13.0, y + 13.0),
                                                       DrawingTestSupport::MakeColor(21 + i % 2)));
    }
    auto* keptDrawing = new KeptFrameDrawing(drawing, palettes);
    KeptFrameWidget kept(keptDrawing, true);
    KeptFrameWidget whole(new KeptFrameDrawing(drawing, palettes), false);
    kept.resize(KeptFrameDrawing::kDrawingSize, KeptFrameDrawing::kDrawingSize);
    whole.resize(KeptFrameDrawing::kDrawingSize, KeptFrameDrawing::kDrawingSize);
    EXPECT_EQ(KeptFrameDifferingPixels(kept.Picture(), whole.Picture()), 0) << "the first frame";
    std::uint64_t const takenBefore = kept.Canvas().ReplayedGroupCount();
    EXPECT_EQ(KeptFrameDifferingPixels(kept.Picture(), whole.Picture()), 0) << "nothing changed";
    EXPECT_GT(kept.Canvas().ReplayedGroupCount(), takenBefore) << "the layers recorded last frame were looked up";

    // A green square over the middle layer, under that layer's id, where its own recording was.
    GR_Layer* middle = DrawingTestSupport::LayersOf(drawing)[36];
    VS_Canvas& canvas = kept.Canvas();
    canvas.Begin(false);
    canvas.BeginTriangleFan();
    for (const VS_Vector& corner :
         {VS_Vector(44, 44, 0), VS_Vector(57, 44, 0), VS_Vector(57, 57, 0), VS_Vector(44, 57, 0)}) {
        canvas.AddColor(VS_RGBA(20, 220, 20, 255));
        canvas.AddVertice(corner);
    }
    canvas.EndObject();
    SmPtr<VS_Shader> const replacement(canvas.End());
    VS_CanvasObjManager* cache = VS_CanvasObjManager::Instance();
    cache->DestroyAllCanvasObj(middle->GetCanvasObjId());
    cache->AddCanvasObj(middle->GetCanvasObjId(), replacement, keptDrawing->Scale());
    QImage const replaced = kept.Picture();
    EXPECT_EQ(KeptFrameDifferingPixels(replaced, whole.Picture()), 0) << "the middle layer's recording replaced";
    EXPECT_EQ(QColor(replaced.pixel(50, KeptFrameDrawing::kDrawingSize - 50)), QColor(20, 220, 20));

    // With room for one recording only, each recording made evicts the others, in the survey and in the repair of
    // a frame drawn whole.
    cache->SetScaledMemoryBudget(1);
    cache->MarkAllCanvasObjAsDirty();
    kept.Canvas().ForgetKeptFrame();
    EXPECT_EQ(KeptFrameDifferingPixels(kept.Picture(), whole.Picture()), 0) << "every recording made again";
    cache->SetScaledMemoryBudget(VS_CanvasObjManager::s_scaledMemoryBudget);
    EXPECT_EQ(kept.Canvas().DifferingRepairCount(), 0u);
}

// Putting a layer in, taking one out, moving one, swapping two and grouping some log nothing in the canvas-object
// cache: each still shows in the next frame, and the frame after it, with nothing changed, shows the same. So does a
// change of one layer's strokes with every layer where it was.
TEST(VS_CanvasCGKeptFrame, LayersPutInTakenOutAndReorderedShowInTheNextFrameAndTheFrameAfter)
{
    const PainterRendererScope painter;
    TestPalettes palettes;
    palettes.AddSolid(21, CM_Rgba(200, 40, 40, 255));
    palettes.AddSolid(22, CM_Rgba(40, 40, 200, 255));
    palettes.AddSolid(23, CM_Rgba(30, 180, 60, 255));
    GR_VectorDrawingObj drawing;
    const auto square = [](GR_Layer& layer, double x, double y, double side, int color) {
        DrawingTestSupport::AddStroke(
            layer, DrawingTestSupport::MakeStrokeData(DrawingTestSupport::MakeRectanglePath(x, y, x + side, y + side),
                                                      DrawingTestSupport::MakeColor(color)));
    };
    for (int i = 0; i < 64; ++i)
        square(*DrawingTestSupport::AddLayerOnTop(drawing), 4.0 + (i % 8) * 10.0, 4.0 + (i / 8) * 10.0, 13.0,
               21 + i % 2);
    const auto nodeOf = [&](std::size_t index) { return DrawingTestSupport::LayersOf(drawing)[index]->GetLayerNode(); };
    struct Edit
    {
        std::string what;
        std::function<void()> edit;
    };
    const std::vector<Edit> edits{
        {"a layer put on top", [&] { square(*DrawingTestSupport::AddLayerOnTop(drawing), 55.0, 55.0, 30.0, 23); }},
        {"the top two layers swapped", [&] { nodeOf(63)->AddBefore(*nodeOf(64)); }},
        {"the layer second from the top moved to the bottom", [&] { nodeOf(0)->AddBefore(*nodeOf(63)); }},
        {"the bottom layer moved back on top", [&] { nodeOf(64)->AddAfter(*nodeOf(0)); }},
        {"a layer taken out", [&] { drawing.Erase(nodeOf(64)); }},
        {"a layer node given another layer",
         [&] {
             auto* layer = new GR_Layer(&drawing, GR_Layer::GeneralLayer);
             square(*layer, 40.0, 20.0, 25.0, 23);
             nodeOf(20)->SetLayer(layer);
         }},
        {"four layers gathered under a group under the layer below them",
         [&] {
             const std::vector<GR_LayerNode*> gathered{nodeOf(41), nodeOf(42), nodeOf(43), nodeOf(44)};
             auto* group = new UT_Node;
             nodeOf(40)->AddBefore(*group);
             for (GR_LayerNode* node : gathered)
                 group->AppendChild(*node);
         }},
        {"a grouped layer moved out to the top", [&] { nodeOf(63)->AddAfter(*nodeOf(42)); }},
        {"a square added inside a layer's square, the layers where they were",
         [&] {
             GR_Layer& layer = *DrawingTestSupport::LayersOf(drawing)[10];
             square(layer, 27.0, 17.0, 6.0, 23);
             // As the editing interface drops the recording of a layer it changed.
             VS_CanvasObjManager::Instance()->DestroyAllCanvasObj(layer.GetCanvasObjId());
         }},
    };
    KeptFrameWidget kept(new KeptFrameDrawing(drawing, palettes), true);
    KeptFrameWidget whole(new KeptFrameDrawing(drawing, palettes), false);
    kept.resize(KeptFrameDrawing::kDrawingSize, KeptFrameDrawing::kDrawingSize);
    whole.resize(KeptFrameDrawing::kDrawingSize, KeptFrameDrawing::kDrawingSize);
    EXPECT_EQ(KeptFrameDifferingPixels(kept.Picture(), whole.Picture()), 0) << "the first frame";
    QImage before = whole.Picture();
    for (const Edit& edit : edits) {
        edit.edit();
        const QImage drawnWhole = whole.Picture();
        EXPECT_GT(KeptFrameDifferingPixels(before, drawnWhole), 0) << edit.what << ": the edit shows";
        EXPECT_EQ(KeptFrameDifferingPixels(kept.Picture(), drawnWhole), 0) << edit.what;
        EXPECT_EQ(KeptFrameDifferingPixels(kept.Picture(), drawnWhole), 0) << edit.what << ", then nothing changed";
        before = drawnWhole;
    }
}
