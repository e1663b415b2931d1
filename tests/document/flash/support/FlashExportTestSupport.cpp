/*
 * Builds small scenes for export tests, drives the export engine over them and measures how alike
 * two pictures are. The level makers turn a list of cell names into drawings and exposures, with
 * bitmap content generated pixel by pixel. An export prepares all scenes of the range before the
 * first one is written. The substitute drawing exporter keeps one shape for all its calls and adds
 * it to the movie it was given. Rendering borrows the scene's camera slot and puts the earlier
 * camera back afterwards.
 */
#include "FlashExportTestSupport.h"

#include "document/flash/FL_FlashExport.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/MMX_FrameRenderer.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/files/PL_FileSpec.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/support/TextTestSupport.h"

#include <QImage>

#include <cstdlib>

#include <string>

namespace FlashExportTestSupport {

namespace {

// A picture with a gradient across and an alpha ramp down, so that a decoder has something to get wrong; the colours
// of the one with alpha reach up to brightest.
BM_Bitmap* FlashTestPicture(unsigned int width, unsigned int height, bool withAlpha, unsigned int brightest)
{
    if (withAlpha) {
        // With 32 × 24 pixels and brightest 255, the last column has red 31 * 255 / 32 = 247 and
        // blue 255 - 247 = 8, and the last row has alpha 255 - 23 * 128 / 24 = 133. Red therefore
        // stops just short of brightest, while blue starts at it.
        auto* map = new BM_PixelMap<BM_PixelRgba32>(width, height);
        for (unsigned int y = 0; y < height; ++y) {
            // The pointer is fetched anew for each row, so nothing here depends on rows following
            // one another without padding.
            auto* bytes = reinterpret_cast<std::uint8_t*>(map->GetPixelAt(0, y));
            for (unsigned int x = 0; x < width; ++x, bytes += 4) {
                bytes[0] = static_cast<std::uint8_t>(x * brightest / width);
                // Green is flat but scales with brightest: 90 at 255, 45 at 128.
                bytes[1] = static_cast<std::uint8_t>(90 * brightest / 255);
                bytes[2] = static_cast<std::uint8_t>(brightest - x * brightest / width);
                bytes[3] = static_cast<std::uint8_t>(255 - y * 128 / height);
            }
        }
        return map;
    }
    auto* map = new BM_PixelMap<BM_PixelRgb24>(width, height);
    for (unsigned int y = 0; y < height; ++y) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(map->GetPixelAt(0, y));
        for (unsigned int x = 0; x < width; ++x, bytes += 3) {
            bytes[0] = 200;
            // Only green varies here, and it runs down the picture: 0 in the top row, 23 * 255 /
            // 24 = 244 in the last of 24.
            bytes[1] = static_cast<std::uint8_t>(y * 255 / height);
            bytes[2] = 40;
        }
    }
    return map;
}

// The index in cells is the frame number. For {"A", "-", "A"} makeContent runs once: frame 0
// creates drawing "A", frame 1 gets an empty cell, and frame 2 finds "A" again and exposes the
// same drawing.
template <class Level, class MakeContent>
void FlashTestExpose(Level& level, std::vector<char const*> const& cells, MakeContent makeContent)
{
    for (std::size_t frame = 0; frame < cells.size(); ++frame) {
        UT_String const name(cells[frame]);
        if (name == UT_String("-")) {
            level.CreateCells(static_cast<int>(frame), false, 1);
            continue;
        }
        DopeSheetDrawingId id = level.FindDrawing(name);
        // An id of -1 means that the level has no drawing of this name yet. Content is set only
        // then, so a repeated name keeps the drawing object it already has.
        if (id == -1) {
            id = level.CreateDrawing(name);
            level.GetDrawing(id)->SetDrawingObj(makeContent());
        }
        level.SetCellDrawingId(id, static_cast<unsigned int>(frame));
    }
}

} // namespace

AS_BitmapLevelObj* MakeBitmapLevel(char const* name, DopeSheetLevelId id, std::vector<char const*> const& cells,
                                   bool withAlpha, unsigned int width, unsigned int height, unsigned int brightest)
{
    AS_BitmapLevelObj* level = AS_BitmapLevelObj::BuildLevel(UT_String(name), id);
    // Capturing by reference works because the lambda is called only while FlashTestExpose runs,
    // when the parameters are still alive.
    FlashTestExpose(*level, cells, [&] {
        return new GR_BitmapDrawingObj(new BM_QDTBitmap(FlashTestPicture(width, height, withAlpha, brightest)));
    });
    return level;
}

AS_VectorGraphicLevelObj* MakeVectorLevel(char const* name, DopeSheetLevelId id, std::vector<char const*> const& cells)
{
    AS_VectorGraphicLevelObj* level = AS_VectorGraphicLevelObj::BuildLevel(UT_String(name), id);
    FlashTestExpose(*level, cells, [] { return new GR_VectorDrawingObj(); });
    return level;
}

AS_VectorGraphicLevelObj* AddTextLevel(CDopeSheetObj& scene, char const* name, std::u16string const& text,
                                       long long colour, unsigned size, int frames)
{
    AS_VectorGraphicLevelObj* const level =
        AS_VectorGraphicLevelObj::BuildLevel(UT_String(name), scene.GetNextLevelId());
    scene.AddLevel(level);
    level->SetPalList(scene.GetPalList());
    DopeSheetDrawingId const drawing = level->CreateDrawing(UT_String("1"));
    // Frames 0 to frames - 1 all show the one drawing; with 0 frames the drawing exists but no
    // cell shows it.
    for (int frame = 0; frame < frames; ++frame)
        level->SetCellDrawingId(drawing, frame);
    auto* content = new GR_VectorDrawingObj();
    // The layer pointer is kept so that colour and text can be filled in after its node has been
    // inserted.
    auto* layer = new GR_TextLayer;
    content->InsertTextNodeAt(DrawingTestSupport::TopPosition(content->GetTextRootnode()), *new GR_TextNode(layer));
    layer->setFillColor(colour);
    TextTestSupport::MakeText(*layer, text, TextTestSupport::FontId("DejaVu Sans"), size);
    level->GetDrawing(drawing)->SetDrawingObj(content);
    return level;
}

// Records the call, then places the shared shape at the current depth. The depth is passed by
// reference and moves on by one per placement, so the caller continues above what was placed here;
// the result is 1 even when two placements were made.
int FakeDrawingExporter::ExportLevel(flaFrame& frame, int& depth, unsigned int, flaMatrix const& matrix,
                                     AS_DrawingLevelObj& level, std::uint32_t, flaColorXForm const& colourTransform,
                                     int maskCount, float scale, bool matte)
{
    m_calls.push_back({&level, maskCount, scale, matte});
    // The shape is created at the first call and reused later. The movie takes ownership, so
    // m_shape is a plain pointer that is valid only as long as the movie keeps the character.
    if (!m_shape) {
        auto shape = std::make_unique<flaGeometry>(m_movie.GetNewCharacterId());
        m_shape = shape.get();
        m_movie.AddNewCharacter(std::move(shape));
    }
    std::string const name = level.GetLevelName().utf8();
    // The test for an empty name has to come first, since back() on an empty string is undefined.
    int const placements = !name.empty() && name.back() == '+' ? 2 : 1;
    for (int n = 0; n < placements; ++n) {
        flaCharacterInfo placement(m_shape, depth, matrix, -1);
        placement.SetColorTransform(colourTransform);
        // Only the first placement becomes a mask. At depth 5 with a maskCount of 3 the clip depth
        // is 5 + 3 - 1 = 7; the second placement of a '+' level then lies at depth 6, inside that
        // range.
        if (maskCount > 0 && n == 0)
            placement.SetClipDepth(depth + maskCount - 1);
        frame.PlaceNewCharacterInFrame(placement);
        ++depth;
    }
    return 1;
}

bool ExportProject(FL_FlashExport& engine, CAnimationSetObj& project, PL_FileSpec const& file)
{
    AS_SceneExportIterator scenes;
    scenes.InitIterator(&project);
    return ExportScenes(engine, scenes, file);
}

bool ExportScenes(FL_FlashExport& engine, AS_SceneExportIterator const& range, PL_FileSpec const& file)
{
    // Each pass uses up its iterator, so there is one copy per pass and the caller's range is left
    // as it was. The copy for preparation is taken before either has advanced.
    AS_SceneExportIterator scenes(range);
    AS_SceneExportIterator preparation(scenes);
    AS_CellIterator iterator;
    while (preparation.GetNextIterator(iterator))
        engine.PrepareScene(iterator);
    // The engine is told the number of frames of the whole range, after every scene was prepared
    // and before the first is exported.
    engine.BeginExport(scenes.GetTotalNbOfFrames());
    while (scenes.GetNextIterator(iterator))
        engine.ExportScene(iterator);
    return engine.EndExport(file);
}

void AddSolidPalette(CM_PaletteList& palettes, char const* name, std::vector<std::array<int, 4>> const& inks)
{
    CM_Palette* const palette = palettes.CreateNewPalette(UT_String(name), UT_String("Normal"));
    for (auto const& [id, r, g, b] : inks) {
        auto ink = std::make_unique<CM_Color>(UT_String(name), CM_Color::kSolid, id, true);
        // The channels are narrowed to eight bits, so they must lie in 0 to 255; 256 would turn
        // into 0. Alpha is fixed at 255.
        ink->AddColorMarker(CM_GradientData(0.0, CM_Rgba(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 255)));
        palette->AddColor(std::move(ink));
    }
}

QImage RenderThroughCamera(CDopeSheetObj& scene, int frame, int width, int height, bool sceneCamera)
{
    // This function owns the camera and the scene is only lent a pointer to it, so the earlier
    // camera must be set again before the return destroys this one.
    std::unique_ptr<AS_CameraLevelObj> const camera(
        AS_CameraLevelObj::BuildCamera(UT_String(), kNoLevelId, 1, width, height));
    AS_CameraLevelObj* const previous = scene.GetCurrentCamera();
    // The new camera also steps in when the scene's own was asked for but the scene has none.
    if (!sceneCamera || !previous)
        scene.SetCurrentCamera(camera.get());
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer adaptor(false, false, false, false, true, true, false);
    MMX_FrameRenderer renderer;
    renderer.Setup(true, width, height, &canvas, nullptr, &adaptor, 32);
    renderer.SetRenderScene(&scene);
    renderer.Render(frame);
    renderer.SetRenderScene(nullptr);
    scene.SetCurrentCamera(previous);
    // The deep copy keeps the picture independent of the canvas, which is destroyed on return.
    return canvas.GetImage()->copy();
}

double ShareAlike(QImage const& a, QImage const& b, int levels)
{
    if (a.size() != b.size() || a.isNull())
        return 0.0;
    // Both pictures are brought to one format without alpha, so that only red, green and blue are
    // compared.
    QImage const left = a.convertToFormat(QImage::Format_RGB32);
    QImage const right = b.convertToFormat(QImage::Format_RGB32);
    long close = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            QRgb const p = left.pixel(x, y);
            QRgb const q = right.pixel(x, y);
            // A pixel counts as 1 only if all three channels pass, and a difference equal to
            // levels still passes. If 3 pixels of a 10 × 10 picture fail, the share is 0.97.
            close += std::abs(qRed(p) - qRed(q)) <= levels && std::abs(qGreen(p) - qGreen(q)) <= levels &&
                     std::abs(qBlue(p) - qBlue(q)) <= levels;
        }
    return double(close) / double(left.width() * left.height());
}

} // namespace FlashExportTestSupport
