// Writes the seed corpus of every fuzz target with the system's own writers, in the layout each target reads:
//   seed_corpus <folder>   makes <folder>/<target>/<seed> for every target.
// Seeds made by the writers reach deep into the readers at once, where random bytes would take the fuzzer long to
// find a valid header. The corpus is made on demand (scripts/fuzz, scripts/fuzz-seeds) and not kept with the
// sources.
#include "../tests/document/import/support/IM_AiFixtureWriter.h"
#include "../tests/document/support/LipSyncModelStreams.h"
#include "../tests/graphics/support/DrawingRecords.h"
#include "../tests/graphics/support/DrawingTestSupport.h"
#include "../tests/graphics/support/FarTextDrawing.h"
#include "PayloadDropScene.h"
#include "SeedCorpus.h"
#include "app/drawtools/DT_SelectToolClipboard.h"
#include "document/RegisterDocumentTypes.h"
#include "document/commands/DD_DragUtil.h"
#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragCameraLevelDescriptor.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_ImageFileNode.h"
#include "document/library/TB_MovieFileNode.h"
#include "document/library/TB_QuenDalaTemplateWriter.h"
#include "document/library/TB_SoundFileNode.h"
#include "document/library/TB_Version.h"
#include "document/lipsync/DataFile.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/LipSyncData.h"
#include "document/lipsync/LipsyncMemoryManager.h"
#include "document/scene/AS_DrawingKey.h"
#include "document/swfmodel/flaAction.h"
#include "document/swfmodel/flaActionGotoFrame.h"
#include "document/swfmodel/flaActionPlay.h"
#include "document/swfmodel/flaActionSetTarget.h"
#include "document/swfmodel/flaBitsJpeg2.h"
#include "document/swfmodel/flaBitsJpeg3.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFont.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaGlyphGeometry.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaQDData.h"
#include "document/swfmodel/flaSoundInfo.h"
#include "document/swfmodel/flaSprite.h"
#include "document/swfmodel/flaTextGeometry.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/commands/AS_DopeSheetId.h"
#include "foundation/database/DB_SaveJournal.h"
#include "foundation/files/PL_AliasRecord.h"
#include "foundation/ids/UT_Id.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_FileIO.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/persist/DB_StoreOperators.h"
#include "foundation/strings/UT_String.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/bitmap/BM_PixelGray8.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_RecoverColors.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/imagefile/BM_StoredBitmap.h"
#include "graphics/imagefile/BM_System.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Set once by WriteSeedCorpus before the first writer runs. Put and SpeechData join target names
// onto it, so a writer called earlier would put its folders into the working directory.
std::filesystem::path s_output;
// Counts the files written, for the final message. Strings also builds names from it, so the
// number must grow with every file, including those that SpeechData saves without Put.
int s_written = 0;

// The other two overloads end here. The file is opened for writing from its start, so a second run
// into the same folder replaces its seeds, and two seeds of one target under the same name leave
// just the later one while both are counted. A size of 0 gives an empty seed.
void Put(char const* target, std::string const& name, std::uint8_t const* data, std::size_t size)
{
    std::filesystem::path const folder = s_output / target;
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / name, std::ios::binary);
    file.write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
    // A failed open leaves the stream in its failed state and the write then does nothing, so this
    // one test covers both. The run ends here rather than leave a corpus that lacks a seed
    // unnoticed.
    if (!file) {
        std::fprintf(stderr, "seed_corpus: cannot write %s/%s\n", target, name.c_str());
        std::exit(EXIT_FAILURE);
    }
    ++s_written;
}

void Put(char const* target, std::string const& name, Bytes const& data)
{
    Put(target, name, data.data(), data.size());
}

// A selector byte, then the bytes.
void Put(char const* target, std::string const& name, std::uint8_t selector, Bytes const& data)
{
    // Braces make a vector of one element that holds the selector; round brackets would make that
    // many zero bytes. Selector 0x81 with the body 05 06 gives the seed 81 05 06.
    Bytes seed{selector};
    seed.insert(seed.end(), data.begin(), data.end());
    Put(target, name, seed);
}

// Runs write on a store over an empty memory file and returns the bytes it produced. The version
// is set before write runs, so a writer that asks the store for it gets the wanted one.
// isMemoryStream is part of the layout too: it has to agree with the way the target opens the
// body.
template <class Write> Bytes Stored(int version, bool isMemoryStream, Write write)
{
    DB_MemFile stream;
    CPersistentStore store(stream, isMemoryStream);
    store.SetFileVersion(version);
    write(store);
    // The bytes are copied out because the memory file, and its buffer with it, ends with this
    // function.
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Makes a small picture in which neighbouring pixels differ, so that rows or channels read in the
// wrong order show. The caller gets a bare pointer from new: some callers wrap it in a unique_ptr,
// others pass it straight to a CM_Texture.
BM_PixelMap<BM_PixelRgba32>* Picture(unsigned width, unsigned height)
{
    auto* picture = new BM_PixelMap<BM_PixelRgba32>(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            BM_PixelRgba32& pixel = *picture->GetPixelAt(x, y);
            // The pixel at x 2, y 1 gets red 80, green 60, blue 60 and alpha 128. The factors keep
            // a picture of up to 7 by 5 pixels below 256; from x = 7 on red would wrap round (280
            // becomes 24). The largest picture asked for here is 6 by 4.
            pixel.m_red = static_cast<std::uint8_t>(x * 40);
            pixel.m_green = static_cast<std::uint8_t>(y * 60);
            pixel.m_blue = static_cast<std::uint8_t>((x + y) * 20);
            pixel.m_alpha = static_cast<std::uint8_t>(x % 2 ? 255 : 128);
        }
    return picture;
}

// Builds a colour that fits its type: a solid one gets a single marker, a gradient one marker at
// each end. The second marker is half transparent, so gradients carry an alpha other than 255.
std::unique_ptr<CM_Color> Colour(char const* name, CM_Color::enColorType type, long long id)
{
    auto color = std::make_unique<CM_Color>(UT_String(name), type, id, true);
    color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(200, 10, 10, 255)));
    if (type != CM_Color::kSolid)
        color->AddColorMarker(CM_GradientData(1.0, CM_Rgba(0, 0, 250, 128)));
    return color;
}

// Colours, textures and stored pictures: the first byte picks the body (0 colour, 1 texture, 2 picture) and with
// its top bit the old reading.
void ColourBodies()
{
    int const kOld = 0x80;
    // Both rounds write the same version 53 bodies and differ only in the selector's top bit. The
    // old reading is thus tried on bytes of the current layout, and not on a true old record.
    for (int old : {0, kOld}) {
        std::string const suffix = old ? "_read_old" : "";
        for (auto type : {CM_Color::kSolid, CM_Color::kLinearGradient, CM_Color::kRadialGradient}) {
            std::unique_ptr<CM_Color> const color = Colour("Colour", type, 10 + type);
            Put("fuzz_color_bodies", "colour" + std::to_string(type) + suffix, static_cast<std::uint8_t>(0 | old),
                Stored(53, false, [&](CPersistentStore& store) { color->Store(store); }));
        }
        CM_Texture const texture(UT_String("Cloth"), Picture(3, 2), true, 20);
        Put("fuzz_color_bodies", "texture" + suffix, static_cast<std::uint8_t>(1 | old),
            Stored(53, true, [&](CPersistentStore& store) { texture.Store(store); }));
        // The temporary unique_ptr frees the source picture at the end of this statement, so
        // BM_QDTBitmap must have taken what it needs by then. Storing it in the next statement
        // relies on that.
        BM_QDTBitmap const picture(*std::unique_ptr<BM_Bitmap>(Picture(5, 3)));
        Put("fuzz_color_bodies", "picture" + suffix, static_cast<std::uint8_t>(2 | old),
            Stored(53, true, [&](CPersistentStore& store) { picture.Store(store); }));
    }
}

// Palette lists and recovery commands: even first byte a list, odd a command; the top bit reads as version 51.
void PaletteBodies()
{
    // The list is declared before the command that refers to its palettes, so it is destroyed
    // after it. The pointers that CreateNewPalette returns are used here without being deleted.
    CM_PaletteList list(false);
    CM_Palette* first = list.CreateNewPalette(UT_String("Characters"), UT_String("Day"));
    first->AddColor(Colour("Skin", CM_Color::kSolid, 31));
    first->AddColor(Colour("Sky", CM_Color::kLinearGradient, 32));
    first->AddColor(std::make_unique<CM_Texture>(UT_String("Cloth"), Picture(2, 2), false, 33));
    // Cloned after the three colours have been added; a clone taken at the top would be one of an
    // empty palette.
    first->Clone(UT_String("Night"));
    CM_Palette* second = list.CreateNewPalette(UT_String("Props"), UT_String("Day"));
    second->AddColor(Colour("Sun", CM_Color::kRadialGradient, 34));
    // The recovery command gets the two palettes made by CreateNewPalette and not the clone. It is
    // handed the address of this vector, which therefore stays in scope until both recovery bodies
    // are stored.
    std::vector<CM_Palette*> const palettes{first, second};
    CM_RecoverColors const command(nullptr, &palettes, false, nullptr, AS_DopeSheetId());
    for (int old : {0, 0x80}) {
        std::string const suffix = old ? "_read_old" : "";
        Put("fuzz_palette_bodies", "list" + suffix, static_cast<std::uint8_t>(0 | old),
            Stored(53, true, [&](CPersistentStore& store) { list.Store(store); }));
        Put("fuzz_palette_bodies", "recovery" + suffix, static_cast<std::uint8_t>(1 | old),
            Stored(53, true, [&](CPersistentStore& store) { command.Store(store); }));
    }
}

// Column settings: two column entries and a background entry, as a current body (with widths and flags) and as a
// version-31 body (without). The body is written field by field: its class lives above what this writer links.
void ColumnSettings()
{
    // Here the body itself changes with the version, unlike the colour and palette seeds, where
    // only the selector does. Counted by the types put in, the current body has 4 + 2 * 15 + 4 +
    // 15 + 4 = 57 bytes and the old one 4 + 2 * 11 + 4 + 11 = 41.
    for (bool old : {false, true}) {
        Bytes const body = Stored(old ? 31 : 53, false, [&](CPersistentStore& store) {
            // The parameter types decide how wide each field is written, so changing one moves
            // everything behind it. The one shade is written three times, which makes each entry's
            // colour a grey.
            auto entry = [&](std::int32_t scene, std::int32_t level, std::uint8_t shade, std::uint32_t width) {
                store << scene << level << shade << shade << shade;
                if (!old)
                    store << width;
            };
            // Each count stands before its entries and must equal the number of entry calls that
            // follow it: two here, one for the background. Nothing checks this, and a wrong count
            // would make the reader take entries for counts.
            store << std::uint32_t(2);
            entry(1, 3, 40, 120);
            entry(2, 3, 80, 60);
            store << std::uint32_t(1);
            entry(1, 4, 200, 100);
            if (!old)
                store << std::uint8_t(1) << std::uint8_t(0) << std::uint8_t(1) << std::uint8_t(1);
        });
        Put("fuzz_column_settings", old ? "entries_read_old" : "entries", static_cast<std::uint8_t>(old ? 0x80 : 0),
            body);
    }
}

// The seeds of the data-file reader: a saved project (its header and a stored object) and bare memory stores.
void PersistentStore()
{
    // The text is 16 characters long and goes in without its closing zero. The same object serves
    // all three seeds, so they differ only in their header, the kind of store and the selector.
    DB_MemFile content;
    content.Write("project contents", 16);
    // The header goes in before the object, in the order a data file has them. The low bit of the
    // selector tells the project file (0x40) from the drawing file (0x41) in the next seed.
    Put("fuzz_persistent_store", "saved_project", 0x40, Stored(53, false, [&](CPersistentStore& store) {
            DB_FileIO::WriteHeader(store, DB_FileIO::eProjectFile);
            store.StoreRegisteredObj(&content);
        }));
    Put("fuzz_persistent_store", "saved_drawing_header", 0x41, Stored(53, false, [&](CPersistentStore& store) {
            DB_FileIO::WriteHeader(store, DB_FileIO::eVectorDrawingFile);
            store.StoreRegisteredObj(&content);
        }));
    // A bare memory store has no file header, so the object is the first thing in the body; the
    // selector 0x80 sets it apart from the two file seeds.
    Put("fuzz_persistent_store", "memory_store", 0x80,
        Stored(53, true, [&](CPersistentStore& store) { store.StoreRegisteredObj(&content); }));
}

// Three paths of different make: an open line of straight pieces, a rectangle and a line of
// curves. They become path0, path1 and path2 in the order of the list.
void BezierPaths()
{
    GR_BezierPath2d const line = DrawingTestSupport::MakePolylinePath({{0, 0}, {10, 0}, {10, 5}});
    GR_BezierPath2d const square = DrawingTestSupport::MakeRectanglePath(-3, 2, 4, 9);
    // Boundary points end the curves; the points between are control points.
    GR_BezierPath2d curved;
    curved.Append(GR_Point2d(0, 0), true);
    curved.Append(GR_Point2d(1, 4), false);
    curved.Append(GR_Point2d(5, 4), false);
    curved.Append(GR_Point2d(6, 0), true);
    // A single control point stands between the boundary points (6, 0) and (9, 1), while the first
    // curve has two. The record thus holds both kinds of curve, and a reader that counts on two
    // control points loses its place here.
    curved.Append(GR_Point2d(8, -2), false);
    curved.Append(GR_Point2d(9, 1), true);
    int n = 0;
    for (GR_BezierPath2d const* path : {&line, &square, static_cast<GR_BezierPath2d const*>(&curved)})
        Put("fuzz_bezier_path_record", "path" + std::to_string(n++),
            Stored(53, true, [&](CPersistentStore& store) { store << *path; }));
}

// Vector drawings at the versions the writer knows: the first byte picks the version (its index) and, past the
// seventh, attached palettes.
void VectorDrawings()
{
    namespace support = DrawingTestSupport;
    // One empty palette list serves every version. Written is given it for each record, which
    // matches the selectors below: they all ask the target to attach palettes.
    CM_PaletteList palettes(false);
    GR_VectorDrawingObj drawing;
    GR_Layer* lines = support::AddLayerOnTop(drawing);
    support::AddStroke(*lines, support::MakeStrokeData(support::MakeRectanglePath(0, 0, 10, 10), support::MakeColor(-1),
                                                       support::MakeColor(-1), support::MakeHairLine(-1)));
    // The line runs from x = -5 to 15 at y = 5, so it crosses the square on the same layer at (0,
    // 5) and (10, 5). The drawing thus has strokes that meet away from their ends, which gives
    // UpdateTopology in the target something to work out.
    support::AddStroke(*lines, support::MakeStrokeData(support::MakePolylinePath({{-5, 5}, {15, 5}}), {}, {},
                                                       support::MakeThickLine(-1, 2.0f)));
    // No stroke is added to this layer, so the drawing also has an empty one.
    support::AddLayerOnTop(drawing, GR_Layer::GeneralLayer);
    // Two text layers: a plain one and a bold run in another colour on a moved, fixed-width block.
    auto* plain = new GR_TextLayer;
    plain->insertCString("Text in a drawing");
    // The layer goes into its node and the node into the drawing; neither is deleted here.
    // TopPosition is asked again for the second node, because the first insertion has changed the
    // tree it is worked out from.
    drawing.InsertTextNodeAt(support::TopPosition(drawing.GetTextRootnode()), *new GR_TextNode(plain));
    auto* block = new GR_TextLayer;
    block->insertCString("plain ");
    // The settings stand between the two insertions because they count for what is typed next:
    // "plain " keeps the default format and "bold" starts a new run. Set before the first
    // insertion, they would leave the layer with a single run.
    block->setBold(true);
    block->setFillColor(-1);
    block->insertCString("bold");
    block->setFixedWidth(true);
    block->setTextWidth(300.0);
    block->translate(GR_Vector2d(20.0, -40.0));
    drawing.InsertTextNodeAt(support::TopPosition(drawing.GetTextRootnode()), *new GR_TextNode(block));
    // Must list the same versions in the same order as the table in fuzz_vector_drawing, since a
    // seed names its version by index only. A version added to one table alone would have the
    // records read at the wrong version.
    constexpr int kVersions[] = {30, 31, 51, 52, 53, 10003, 10005};
    for (std::size_t index = 0; index < std::size(kVersions); ++index) {
        try {
            Bytes const record = DrawingTestSupport::Written(drawing, kVersions[index], &palettes);
            // Adding the table's length to the index asks for palettes. Version 52 has index 3 and
            // gets the selector 10: the target takes 10 % 7 = 3 for the version and 10 / 7 = 1, an
            // odd number, for the palettes.
            Put("fuzz_vector_drawing", "drawing_v" + std::to_string(kVersions[index]),
                static_cast<std::uint8_t>(index + std::size(kVersions)), record);
        } catch (std::exception const&) {
            // A version the writer does not write.
        }
    }
    // A damaged file's drawing: a text layer far beyond the model space in a drawing merged while loading, whose grid
    // laid over the text once never stopped growing. Written at version 53 (the fifth), with palettes.
    Put("fuzz_vector_drawing", "drawing_far_text", static_cast<std::uint8_t>(4 + std::size(kVersions)),
        DrawingTestSupport::Written(*DrawingTestSupport::MakeFarTextDrawing(), 53, &palettes));
}

// Clipboard bodies of a drawing selection as a copy writes them: colours, grouped and single layers with a shared
// gradient, and a text layer; at the current version and, without the text part, the older one.
void ClipboardBodies()
{
    CM_PaletteList palettes(false);
    GR_VectorDrawingObj drawing;
    // Maps a place in the layer tree to the strokes copied from there. The strokes are held by
    // bare pointers, so those put into this map are deleted by hand at the end of the function.
    DT_SelectToolClipboard::StrokeMap layers;
    // All three strokes hold this one colour object instead of equal copies, so the writer meets a
    // colour that it has already seen.
    UT_SharedPtr<GR_Color> const gradient(new GR_Color(CM_ColorId_t(-1), GR_Matrix2x3()));
    // Each list is a path down the tree. {0, 4, 0} and {0, 4, 1} share the start 0, 4 and so are
    // two layers of one group; {0, 7} is a layer that stands alone.
    for (std::vector<std::uint32_t> const& indexes : {std::vector<std::uint32_t>{0, 4, 0}, {0, 4, 1}, {0, 7}}) {
        UT_NodePosition position;
        for (std::uint32_t index : indexes)
            position.Append(index);
        layers[position].m_strokes.push_back(new GR_StrokeData(
            DrawingTestSupport::MakeStrokeData(DrawingTestSupport::MakePolylinePath({{0, 0}, {10, 0}, {10, 5}}),
                                               gradient, {}, DrawingTestSupport::MakeHairLine(-1))));
    }
    GR_TextLayer text;
    text.insertCString("Copied");
    for (int version : {53, 51}) {
        // Every version gets a map of its own with new copies of the strokes. The serialiser works
        // on that map, and the strokes in layers stay as they were for the next round.
        DT_SelectToolClipboard::StrokeMap copy;
        for (auto const& [position, container] : layers) {
            for (GR_StrokeData const* data : container.m_strokes)
                copy[position].m_strokes.push_back(new GR_StrokeData(*data));
        }
        DB_MemFile stream;
        CPersistentStore store(stream, true);
        store.SetFileVersion(version);
        DT_SelectToolClipboard::ColorRecoveryMap colors;
        DT_SelectToolClipboard::BuildSingleColor(CM_ColorId_t(7), palettes, colors);
        // The parts must stay in this order, for nothing names them in the stream: the id, the
        // tool header, the drawing key and the colours, then the drawing selection and, where the
        // version has it, the text.
        store << UT_Id() << DT_SelectToolClipboard::GetToolHeader() << AS_DrawingKey() << colors;
        DT_SelectToolClipboard::SerializeDrawingSelectionToStore(copy, drawing, store);
        if (version > DT_SelectToolClipboard::s_versionWithoutText)
            DT_SelectToolClipboard::SerializeTextSelectionToStore({&text}, &drawing, store);
        // The selector repeats the choice of version for the target: 1 for 51, 0 for 53. A further
        // version in the loop would need a value of its own here, as it would otherwise be read as
        // 53.
        Put("fuzz_select_clipboard", "body_v" + std::to_string(version), version == 51 ? 1 : 0,
            Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength()));
    }
    // Deletes the strokes made for layers at the top. It comes after the loop over the versions
    // because each round copies from them.
    for (auto& [position, container] : layers) {
        for (GR_StrokeData* data : container.m_strokes)
            delete data;
    }
}

// Text layers as drawings store them: plain, formatted in runs, with a selection and paragraph settings.
void TextLayers()
{
    GR_TextLayer plain;
    for (char16_t c : std::u16string(u"Hello, world"))
        plain.insertCharacter(static_cast<unsigned short>(c));
    GR_TextLayer formatted;
    for (char16_t c : std::u16string(u"ab"))
        formatted.insertCharacter(static_cast<unsigned short>(c));
    // Format calls come between insertions, so each change starts a new run: "ab" in the default
    // format, the next six characters bold, in size 48 and coloured, and "g" with another font and
    // as a subscript.
    formatted.setBold(true);
    formatted.setSize(48);
    // Eight different bytes, so a reader that cuts the id short or takes its bytes in another
    // order ends up with a different one.
    formatted.setFillColor(0x0102030405060708LL);
    // The carriage return and the tab stand inside the run, so layout has to break a line and move
    // to a tab stop without a change of format.
    for (char16_t c : std::u16string(u"cd\r\tef"))
        formatted.insertCharacter(static_cast<unsigned short>(c));
    formatted.setFont(2);
    formatted.setSubscript(true);
    formatted.insertCharacter(static_cast<unsigned short>('g'));
    // Set after the last insertion, so that no typing meets a selection. The range begins at 1,
    // before the bold run starts at 2, and ends at 4 within it, so it spans a change of format.
    formatted.setSelection(1, 4);
    formatted.setFixedWidth(true);
    formatted.setTextWidth(120.0);
    formatted.setAlignment(bfsJustify);
    formatted.setIndent(3);
    for (auto const& [name, layer] : {std::pair<char const*, GR_TextLayer const*>{"plain", &plain},
                                      {"formatted", &formatted},
                                      {"empty", nullptr}}) {
        // The entry without a layer stands for one that nobody has typed into: its record shows
        // what the writer stores when there is no text. It is made in every round but used only
        // when the pointer is null.
        GR_TextLayer const empty;
        GR_TextLayer const& stored = layer ? *layer : empty;
        Put("fuzz_text_layer", name, Stored(53, true, [&](CPersistentStore& store) { stored.Store(store); }));
    }
}

// Pictures in every format the image writers make; the first byte picks the extension in the target's order.
void ImageFiles()
{
    // The position in this list is the selector, so the order must match the target's list. An
    // extension put in the middle would move all those after it to the wrong reader.
    constexpr char const* kExtensions[] = {"png", "jpg", "bmp", "gif", "tif", "tga", "ppm", "webp", "ico"};
    std::unique_ptr<BM_Bitmap> const picture(Picture(6, 4));
    for (std::size_t index = 0; index < std::size(kExtensions); ++index) {
        BM_StoredBitmap stored(kExtensions[index]);
        // A format that cannot be written here is left out. The index runs on all the same, so the
        // other formats keep their selectors, and the corpus only has fewer seeds.
        if (!BM_System::Store(*picture, 80, stored))
            continue;
        auto const* bytes = reinterpret_cast<std::uint8_t const*>(stored.GetBuffer());
        Put("fuzz_image_file", std::string("picture.") + kExtensions[index], static_cast<std::uint8_t>(index),
            Bytes(bytes, bytes + stored.GetBufferSize()));
    }
}

void Strings()
{
    // The texts cover plain letters, UTF-8 characters of two, three and four bytes, format marks,
    // a number with an exponent, and a number with spaces before it and letters behind it. Their
    // names take the running count, so adding or removing a seed in an earlier writer renames
    // these files.
    for (char const* text :
         {"Level 1", "Gr\xc3\xbcn \xe2\x82\xac \xf0\x9f\x98\x80", "%S has %d of %s (%.2f)", "12.5e3", "  -42abc"})
        Put("fuzz_strings", "text" + std::to_string(s_written), reinterpret_cast<std::uint8_t const*>(text),
            std::strlen(text));
    // A lone surrogate as the string type writes it.
    std::string const lone = UT_String(u"a\xD800z").utf8();
    // Passed with its length, like the table below, so the size does not depend on a closing zero.
    Put("fuzz_strings", "lone_surrogate", reinterpret_cast<std::uint8_t const*>(lone.data()), lone.size());
    // Once the C++ escapes are resolved, the first value reads Text of \"A\" with its backslashes,
    // so the table reader has to undo escaped quotes inside a quoted value. The comment line and
    // the format marks in the second value are the other special cases.
    std::string const table = "// a table\n\"IDS_A\" = \"Text of \\\"A\\\"\";\n\"IDS_B\" = \"%S and %d\";\n";
    Put("fuzz_strings", "string_table", reinterpret_cast<std::uint8_t const*>(table.data()), table.size());
}

void AliasRecords()
{
    int n = 0;
    // The pairs cover a record without a relative path, one whose file lies below the starting
    // folder, and one with non-ASCII letters whose relative path climbs two folders. The list's
    // type is written out because nested braces alone give the compiler nothing to deduce it from.
    for (auto const& [absolute, relative] : std::initializer_list<std::pair<char const*, char const*>>{
             {"/home/user/Show/Show.qdp", ""},
             {"/home/user/Show/Drawings/a.qdd", "./Drawings/a.qdd"},
             {"/tmp/\xc3\xa9t\xc3\xa9.png", "../../tmp/x.png"}}) {
        Bytes const bytes = PL_AliasRecord(absolute, relative).ToBytes();
        Put("fuzz_alias_record", "record" + std::to_string(n++), bytes);
    }
}

// Grey rows compressed by the bitmap's own writer: width and height (little-endian), then the rows.
void RunLengthGrey()
{
    int n = 0;
    // The u suffix matters: it makes both numbers unsigned int, whose four bytes are copied into
    // the header below.
    for (auto const& [width, height] : {std::pair{13u, 5u}, std::pair{64u, 3u}}) {
        BM_PixelMap<BM_PixelGray8> map(width, height);
        // Every third group of three pixels is zero, and the groups shift with each row. Row 0 has
        // zeros at x 0 to 2, then 21, 28, 35, 42, 49, 56, then zeros at x 9 to 11, so the writer
        // meets short runs as well as pixels that do not repeat. In the 64 pixel row the level
        // wraps round: x = 62 gives 434, stored as 178.
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                map.GetPixelAt(x, y)->m_level = static_cast<std::uint8_t>((x / 3 + y) % 3 == 0 ? 0 : x * 7 + y);
        std::unique_ptr<BM_RLECompressedGray8Bitmap> const rows = BM_RLECompressedGray8Bitmap::Create(map);
        // Room for the two numbers before the rows. A 13 by 5 bitmap starts with 0D 00 00 00 05 00
        // 00 00 on a little-endian machine.
        Bytes seed(8);
        std::memcpy(seed.data(), &width, 4);
        std::memcpy(seed.data() + 4, &height, 4);
        seed.insert(seed.end(), rows->GetPixelBuffer(), rows->GetPixelBuffer() + rows->GetBufferSize());
        Put("fuzz_rle_gray_bitmap", "rows" + std::to_string(n++), seed);
    }
}

// A journal of a save with a step of every kind, written for a project in a folder of the placeholder's form; the
// folder's name is then written as the placeholder, which the target replaces with its own folder.
void SaveJournal()
{
    std::string folder = "/tmp/fuzz_save_journal.XXXXXX";
    // mkdtemp creates the folder and writes its name over the six X in place, so folder holds the
    // real path from here on. The paths below must be built after this call.
    if (!mkdtemp(folder.data())) {
        std::perror("seed_corpus: mkdtemp");
        std::exit(EXIT_FAILURE);
    }
    PL_FileSpec const commitFile((folder + "/Show.qdp").c_str());
    auto at = [&](char const* name) { return PL_FileSpec((folder + "/" + name).c_str()); };
    using Entry = DB_SaveJournal::Entry;
    // Steps that act on a single file leave the second path empty. For a rename and for new files
    // the first path is where the file is and the second where it goes.
    std::list<Entry> const steps{
        {Entry::SetAsideFile, at("Show.qdp"), PL_FileSpec()},
        {Entry::DeleteFile, at("Scene/old.qdd"), PL_FileSpec()},
        {Entry::DeleteDirectory, at("Gone"), PL_FileSpec()},
        {Entry::RenameFile, at("Scene/a.qdd"), at("Scene/b.qdd")},
        {Entry::NewFile, at("Scene/c.qdd.new"), at("Scene/c.qdd")},
        {Entry::NewFile, at("Show.qdp.new"), commitFile},
    };
    // The journal can only be had as a file, so it is written to disk next to the project name and
    // read back. The temporary folder is deleted after its bytes are in memory.
    DB_SaveJournal::Write(commitFile, steps);
    PL_FileSpec const journal = DB_SaveJournal::GetJournalName(commitFile);
    std::ifstream file(journal.GetUTF8Path(), std::ios::binary);
    // The extra brackets round the first iterator are needed: without them the line would declare
    // a function instead of a string.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PL_FileSpec(folder.c_str()).Delete();
    // The paths are UTF-16: the folder's name is replaced unit by unit.
    std::u16string const from = UT_String::FromUTF8(folder);
    std::u16string const to = UT_String(u"/tmp/fuzz_save_journal.XXXXXX");
    std::string const fromBytes(reinterpret_cast<char const*>(from.data()), from.size() * 2);
    std::string const toBytes(reinterpret_cast<char const*>(to.data()), to.size() * 2);
    // mkdtemp changes letters but not the length of the name, so each replacement is as long as
    // what it replaces and no length stored in the journal goes wrong. The search can start again
    // at the same place because the bytes just put there no longer match.
    for (std::size_t pos = bytes.find(fromBytes); pos != std::string::npos; pos = bytes.find(fromBytes, pos))
        bytes.replace(pos, fromBytes.size(), toBytes);
    Put("fuzz_save_journal", "every_step.journal", reinterpret_cast<std::uint8_t const*>(bytes.data()), bytes.size());
}

// Tags of the SWF object model's records, written by its writer: a run of tags, and a whole movie plain and
// compressed (selector 0x80).
void SwfRecords()
{
    // The tags collect in this one buffer, which is used twice: as a seed of its own, and copied
    // whole into the movie built further down.
    flaDump tags(550);
    flaSoundInfo start;
    start.SetSoundId(3);
    start.SetInPoint(100);
    start.SetOutPoint(5000);
    start.SetLoopCount(2);
    flaSoundInfo::EnvelopePoint const envelope[] = {{0, 0, 32768}, {4410, 32768, 0}, {44100, 16000, 16000}};
    // The second argument points one past the last of the three points, so it must change with the
    // length of the array.
    start.SetEnvelope(envelope, envelope + 3);
    start.DumpSoundStartInFile(tags);
    flaQDData privateData;
    privateData.GetPaletteInformation()->AddColourIndex(flaPalette::CreateFlashKey(1, 0, false), 0x1122334455667788,
                                                        u"Red", u"Palette");
    privateData.GetPaletteInformation()->AddColourIndex(flaPalette::CreateFlashKey(1, 1, true), 42, u"Ink", u"Lines");
    privateData.Dump(tags);
    flaAction actions;
    auto target = std::make_unique<flaActionSetTarget>();
    target->SetTargetName("12");
    actions.AddActionRecord(std::move(target));
    auto goTo = std::make_unique<flaActionGotoFrame>();
    goTo->SetFrameIndex(9);
    actions.AddActionRecord(std::move(goTo));
    actions.AddActionRecord(std::make_unique<flaActionPlay>());
    actions.DumpDoActionTag(tags);
    // A tag of generic records: a rectangle, a matrix, a colour transform, a colour and the strings.
    std::int32_t const length = tags.BeginLongTag(2);
    // A rectangle starts with five bits that give the width of its four numbers, here 15. Signed,
    // 15 bits reach from -16384 to 16383, so 11000 fits. The whole takes 5 + 4 * 15 = 65 bits, and
    // the padding fills up the ninth byte.
    tags.Bits(15, 5);
    for (std::int32_t side : {-100, 11000, -50, 8000})
        tags.Bits(side, 15);
    tags.PadLastByte();
    flaMatrix(0.5f, 0.25f, -0.25f, 2, 0.1f, -0.2f).DumpInFile(tags);
    flaColorXForm(128, 256, 300, 256, -20, 0, 40, 255).DumpInFile(tags);
    tags.PadLastByte();
    for (std::uint8_t byte : {255, 128, 0, 200})
        tags.DataU8(byte);
    tags.StringPrint("name");
    // The length of the tag is known only now that its content is complete, so it is filled in
    // through the value that BeginLongTag returned. Anything added to this tag has to go before
    // this line.
    tags.FixLength32(length);
    Put("fuzz_swf_records", "record_tags", 0x00, tags.GetBuffer());

    flaDump movie(550);
    movie.ChunkDump("FWS", 3);
    movie.DataU8(6);
    // Holds the place of the file length, which is not known yet; FixData fills it in at offset 4,
    // after the three letters and the version byte.
    movie.DataU32(0);
    movie.Bits(15, 5);
    for (std::int32_t side : {0, 11000, 0, 8000})
        movie.Bits(side, 15);
    // The frame rate is a fixed-point number with eight bits after the point, so 12 << 8 means 12
    // frames a second. The next number is the count of frames and agrees with the single frame tag
    // further down.
    movie.DataU16(12 << 8);
    movie.DataU16(1);
    movie.ChunkDump(tags.GetBuffer().data(), tags.GetSize());
    // A short tag header has the tag's code above the lowest six bits and its length in them. 1 <<
    // 6 is thus tag 1, which shows the frame, with no content, and the 0 after it is the tag that
    // ends the movie.
    movie.DataU16(1 << 6);
    movie.DataU16(0);
    auto const fileLength = static_cast<std::uint32_t>(movie.GetCurrentPosition());
    // Comes after the last tag, since the length counts the whole file with its header. Data added
    // after this line would not be counted.
    movie.FixData(4, &fileLength, 32, 32, false);
    for (bool compress : {false, true}) {
        // GetFileImage is handed a copy, so the seed's name follows compress whatever becomes of
        // the flag that was passed.
        bool compressed = compress;
        Put("fuzz_swf_records", compress ? "movie_compressed" : "movie", 0x80, movie.GetFileImage(compressed));
    }
}

// Shapes of the shape writer: the body of each tag after its id, behind a byte that asks for colours with alpha.
void SwfShapes()
{
    flaGeometry shape(5);
    flaSubGeometry* const part = shape.AddChildGeometry();
    flaColor* const solid = part->CreateSolidColour(flaRGBA(200, 20, 20, 255), 0);
    flaGradientSteps steps;
    steps.AddStep(0, flaRGBA(255, 0, 0, 255));
    steps.AddStep(255, flaRGBA(0, 0, 255, 128));
    flaColor* const gradient =
        part->CreateGradientColour(flaColor::kRadialGradient, flaMatrix(0.1f, 0, 0, 0.1f, 0.5f, 0.5f), steps, 0);
    flaColor* const bitmap = part->CreateBitmapColour(false, 3, flaMatrix(20, 0, 0, 20, 0, 0), 0);
    flaColor* const line = part->CreateLineColour(0.01f, flaRGBA(0, 0, 0, 255), 0);
    flaColor* const hairline = part->CreateLineColour(0, flaRGBA(0, 0, 0, 255), 0);
    // Adds one stroke to a part. The colours are passed as bare pointers that the part itself has
    // created, so a stroke must be given the colours of the part it goes into; that is why the
    // second part creates its own blue.
    auto add = [&](flaSubGeometry* into, bool straight, std::initializer_list<flaPoint> points, flaColor* fill0,
                   flaColor* fill1, flaColor* lineStyle) {
        into->AddStroke(std::make_unique<flaStroke>(points),
                        std::make_unique<flaStyle>(straight, fill0, fill1, lineStyle));
    };
    add(part, true, {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.6f}}, solid, nullptr, line);
    // Two curves of three points each: start, control point, end. The point (0.1, 0.6) appears
    // twice because it ends the first curve and starts the second. The stroke begins where the
    // straight one ended and comes back to (0.1, 0.1), so the two together close the outline.
    add(part, false, {{0.9f, 0.6f}, {0.5f, 0.9f}, {0.1f, 0.6f}, {0.1f, 0.6f}, {0, 0.3f}, {0.1f, 0.1f}}, solid, gradient,
        hairline);
    add(part, true, {{0.2f, 0.2f}, {0.3f, 0.3f}}, bitmap, nullptr, nullptr);
    flaSubGeometry* const second = shape.AddChildGeometry();
    flaColor* const blue = second->CreateSolidColour(flaRGBA(0, 0, 255, 255), 0);
    // The last point repeats the first, so this stroke closes its triangle alone. Its colour is
    // given as the second fill, with the first left empty, the reverse of the first part's
    // straight strokes.
    add(second, true, {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}}, nullptr, blue, nullptr);
    flaDump writer(550);
    shape.DumpCharacterInFile(writer);
    // The tag header (6 bytes) and the id (2) are not part of the body.
    Bytes const body(writer.GetBuffer().begin() + 8, writer.GetBuffer().end());
    // The same body is used twice. Read with the second selector, its colours are taken as having
    // no alpha, so the reader falls out of step with the bytes at the first colour and has to cope
    // with what follows.
    Put("fuzz_swf_shape", "parts_curves_styles", 0x01, body);
    Put("fuzz_swf_shape", "without_alpha", 0x00, body);
}

// Whole movies of the movie writer, plain and compressed: shapes, a sprite, bitmaps, sounds, a stream, the palette
// tag, a font of two glyphs and a text in it.
void SwfMovies()
{
    // The movie takes over the shapes, sprite, text and sound made here; the bare pointers kept
    // beside them stay usable while it lives.
    flaMovie movie;
    movie.SetFrameSize(200, 150);
    movie.SetPaletteData(true);
    movie.GetPaletteInformation()->AddColourIndex(flaPalette::CreateFlashKey(1, 0, false), 99, u"Red", u"Main");
    // The frames have to exist before anything is placed in them: GetFrame is called below with
    // the indexes 0 to 2.
    movie.CreateFrames(3);
    movie.AddJPEG(std::make_unique<flaBitsJpeg2>(Bytes{0xFF, 0xD8, 0xFF, 0xD9}));
    movie.AddJPEG(
        std::make_unique<flaBitsJpeg3>(Bytes{4, 0, 0, 0, 0xFF, 0xD8, 0xFF, 0xD9, 0x78, 0x9C, 3, 0, 0, 0, 0, 1}));
    auto shape = std::make_unique<flaGeometry>(movie.GetNewCharacterId());
    flaSubGeometry* const part = shape->AddChildGeometry();
    flaColor* const red = part->CreateSolidColour(flaRGBA(255, 0, 0, 255), 99);
    part->AddStroke(
        std::make_unique<flaStroke>(std::initializer_list<flaPoint>{{0.1f, 0.1f}, {0.5f, 0.1f}, {0.1f, 0.4f}}),
        std::make_unique<flaStyle>(true, red, nullptr, nullptr));
    // Taken before the unique_ptr is moved into the movie, as it is empty afterwards. The sprite
    // and every frame place this same shape, so the movie defines it once and refers to it many
    // times.
    flaGeometry* const held = shape.get();
    movie.AddNewCharacter(std::move(shape));
    auto sprite = std::make_unique<flaSprite>(movie.GetNewCharacterId(), &movie);
    sprite->CreateFrames(2);
    sprite->GetFrame(0)->PlaceNewCharacterInFrame(flaCharacterInfo(held, 1));
    sprite->GetFrame(1)->PlaceNewCharacterInFrame(flaCharacterInfo(held, 1, flaMatrix(2, 0, 0, 2, 0, 0), -1));
    flaSprite* const spriteHeld = sprite.get();
    movie.AddNewCharacter(std::move(sprite));
    auto sound = std::make_unique<flaSound>();
    sound->SetSampleSize(16);
    sound->SetChannels(1);
    sound->SetSampleCount(4);
    // The eight bytes agree with the settings above: 4 samples of 16 bits in one channel are 4 * 2
    // = 8.
    sound->SetSamples({1, 2, 3, 4, 5, 6, 7, 8});
    flaSoundInfo start;
    // AddSound takes the bare pointer that release gives up and returns the id by which the start
    // record names the sound. The sound therefore has to be added before it can be placed in a
    // frame.
    start.SetSoundId(movie.AddSound(sound.release()));
    start.SetLoopCount(2);
    movie.PlaceSoundInFrame(start, 1);
    movie.ActivateStreamedSoundExport(1837);
    // Every frame differs from the one before: the background's blue goes 0, 80, 160, the shape
    // moves on by 0.1, and the stream block of 16 bytes is filled with the frame's index.
    for (int index = 0; index < 3; ++index) {
        flaFrame& frame = *movie.GetFrame(index);
        frame.SetBackGroundColor(255, 255, static_cast<std::uint8_t>(80 * index), 255);
        frame.PlaceNewCharacterInFrame(flaCharacterInfo(held, 1, flaMatrix(1, 0, 0, 1, 0.1f * index, 0), -1));
        frame.PlaceNewCharacterInFrame(flaCharacterInfo(spriteHeld, 2, flaMatrix(), index));
        auto block = std::make_unique<flaBuffer>();
        block->SetData(Bytes(16, static_cast<std::uint8_t>(index)));
        frame.PlaceStreamedSoundInFrame(std::move(block));
    }
    // The font belongs to the movie and is filled through this reference. The text below names it
    // by its id and not by a pointer.
    flaFont& font = movie.getFont(fontInfo(UT_String("Sans"), true, false));
    for (unsigned short const code : {u'A', u'V'}) {
        auto* glyph = new flaGlyphGeometry();
        flaSubGeometry* const outline = glyph->AddChildGeometry();
        flaColor* const black = outline->CreateSolidColour(flaRGBA(0, 0, 0, 255), 0);
        // The outline returns to its first point, so the glyph is closed. The y of its tip is
        // negative because y grows downwards in this format, which puts the glyph above its base
        // line.
        outline->AddStroke(
            std::make_unique<flaStroke>(std::initializer_list<flaPoint>{{0, 0}, {0.05f, 0}, {0.025f, -0.05f}, {0, 0}}),
            std::make_unique<flaStyle>(true, nullptr, black, nullptr));
        font.addCode(code, glyph, 0.6f);
    }
    auto text = std::make_unique<flaTextGeometry>(movie.GetNewCharacterId());
    // The font was given glyphs for A and V only, so the question mark is a character without one.
    // The A comes twice, so one glyph is used for two characters.
    text->setText(UT_String("AVA?"));
    text->setFontId(font.getId());
    text->setFontSize(24);
    text->setColor(10, 20, 200, 255);
    text->setKerning(1, -3);
    text->UpdateBBox(0.1f, 0.2f);
    text->UpdateBBox(0.4f, 0.3f);
    text->setRecordOffset(flaPoint(0.05f, -0.25f), flaPoint(250, -1250));
    flaTextGeometry* const textHeld = text.get();
    movie.AddNewCharacter(std::move(text));
    // Frame 2 is the last of the three, so the text appears there only and the earlier frames show
    // what the movie looks like without it.
    movie.GetFrame(2)->PlaceNewCharacterInFrame(flaCharacterInfo(textHeld, 3));
    flaDump writer(200);
    movie.DumpMovieToBuffer(writer);
    for (bool compress : {false, true}) {
        bool compressed = compress;
        // The movie was written to the buffer once; each image is made from it and goes to both
        // targets, since neither takes a selector byte.
        std::vector<std::uint8_t> const image = writer.GetFileImage(compressed);
        Put("fuzz_swf_movie", compress ? "movie_compressed" : "movie", image);
        Put("fuzz_swf_import", compress ? "movie_compressed" : "movie", image);
    }
}

// Speech parameter files as the lip-sync feature tool writes them: static frames that opening widens, frames already
// widened, and a waveform.
void SpeechData()
{
    struct Seed
    {
        char const* name;
        short kind;
        // Floats in one frame. It must fit the kind: 9 with the energy included, and 27 = 3 * 9
        // once the deltas and accelerations are stored as well.
        int values;
        int frames;
    };
    short const mfccE = LS::MFCC | LS::kHasEnergy;
    Seed const seeds[] = {{"mfcc_e", mfccE, 9, 6},
                          {"mfcc_e_d_a", static_cast<short>(mfccE | LS::kHasDelta | LS::kHasAccs), 27, 5},
                          {"fbank", LS::FBANK, 24, 4},
                          {"lpc_e", static_cast<short>(LS::LPC | LS::kHasEnergy), 5, 4}};
    // These seeds bypass Put because SpSave writes the file itself. The folder therefore has to be
    // made here, and each save has to be counted by hand.
    std::filesystem::path const folder = s_output / "fuzz_lipsync_data";
    std::filesystem::create_directories(folder);
    // Declared before the data files, so it is destroyed after all of them.
    LipsyncMemoryManager memory;
    for (Seed const& seed : seeds) {
        LS::DataFile file;
        // The second argument is the size of one frame in bytes: a float has four, so a frame of 9
        // values takes 36.
        LS::SpCreate(100000, 4 * seed.values, seed.kind, &file);
        std::vector<float> frame(static_cast<std::size_t>(seed.values));
        for (int t = 0; t < seed.frames; ++t) {
            // Gives repeatable values between -1.0 and 1.5 that change from frame to frame. Frame
            // 1, value 2 gives (7 + 6) % 11 = 2 and so 0.25 * 2 - 1 = -0.5.
            for (int j = 0; j < seed.values; ++j)
                frame[static_cast<std::size_t>(j)] = 0.25f * static_cast<float>((t * 7 + j * 3) % 11) - 1.0f;
            LS::PutSample(&file, t, frame.data());
        }
        LS::SpSave((folder / seed.name).c_str(), &file);
        ++s_written;
    }
    LS::DataFile wave;
    // A sample of a waveform is one 16-bit number, hence the size of 2; PutSample is given a short
    // here where the other files give it a row of floats.
    LS::SpCreate(1250, 2, LS::WAVEFORM, &wave);
    for (short t = 0; t < 10; ++t) {
        // The samples rise from -4000 to 5000, so both signs occur and each fits a short.
        short const sample = static_cast<short>(t * 1000 - 4000);
        LS::PutSample(&wave, t, &sample);
    }
    LS::SpSave((folder / "waveform").c_str(), &wave);
    ++s_written;
}

// Model definitions of the recogniser: a small diagonal one and one of the built-in mouth models' shape; and
// grammars: the built-in one and a few that use every construct.
void SpeechModelsAndGrammars()
{
    std::vector<float> const means{0, 1, 2};
    std::vector<float> const variances{1, 2, 4};
    auto const model = [](char const* name, LipSyncModels::Model const& m) {
        std::string const bytes = LipSyncModels::Write(m).Bytes();
        Put("fuzz_lipsync_model", name, reinterpret_cast<std::uint8_t const*>(bytes.data()), bytes.size());
    };
    // All three means and variances belong to a single stream here. The next model splits the same
    // numbers into streams of 2 and 1, so the widths in braces must add up to the length of the
    // two vectors.
    model("diagonal", LipSyncModels::DiagonalModel({3}, means, variances, 5, 0.6f));
    model("two_streams", LipSyncModels::DiagonalModel({2, 1}, means, variances, 4, 0.5f));
    model("built_in_shape", LipSyncModels::BuiltInShape(1, 0));
    // The built-in grammar is taken with its size, as it need not end in a zero. In the last
    // grammar $v is used without a definition, because each string is a seed of its own and does
    // not see the one before it.
    std::vector<std::string> const grammars{
        std::string(reinterpret_cast<char const*>(LipSyncData::fileNetwork.data()), LipSyncData::fileNetwork.size()),
        "$v = A | B %other;\n$w = $v [C] <D> {E %%};\n( $w | $v /* note */ )\n",
        "(<< x-a+b | a-b+x | $v >>)\n",
    };
    int n = 0;
    for (std::string const& grammar : grammars)
        Put("fuzz_lipsync_grammar", "grammar" + std::to_string(n++),
            reinterpret_cast<std::uint8_t const*>(grammar.data()), grammar.size());
}

// Blocks of the drop fixture's own columns as copying them writes them: everything with content, names only, and one
// level alone; the last byte also picks the column the target drops at.
void PayloadDrops()
{
    // The columns in the blocks below come from this fixture, and StoreSelection reads its scene
    // and order, so it has to outlive the loop.
    const PayloadDropScene fixture;
    struct Block
    {
        const char* name;
        AS_COVisIdxCol columns;
        DD_DragMode mode;
    };
    const AS_COVisIdx ink(AS_COVisIdx::kAllLevelsGroup, 1);
    const Block blocks[] = {{"every_kind", fixture.AllColumns(), DD_DragMode()},
                            {"every_kind_names", fixture.AllColumns(), DD_DragMode(true)},
                            {"ink", {ink}, DD_DragMode()}};
    for (const Block& block : blocks) {
        // StoreSelection returns a new memory file that this function owns, hence the unique_ptr.
        // All blocks take the same span, 0 and 5, and differ in their columns and drag mode.
        std::unique_ptr<DB_MemFile> const stream(DD_DragUtil::StoreSelection(fixture.GetScene(), fixture.GetOrder(),
                                                                             block.columns, 0, 5, block.mode,
                                                                             DD_DropMode::GetClipBoardDefault()));
        // No selector is added: the last byte of the stream itself serves as the choice of column,
        // so the seed is exactly what a copy puts out.
        Put("fuzz_payload_drop", block.name, stream->GetBuffer(), stream->GetLength());
    }
}

// Template files of the drop fixture's columns, and a catalog of every node kind, as our writers make them.
void LibraryFiles()
{
    // The template writer wants level descriptors and levels, and these are had by a round trip:
    // the columns are stored as a copy would store them and read back as a drag object, whose two
    // halves then go into the template.
    const PayloadDropScene fixture;
    std::unique_ptr<DB_MemFile> const stream(DD_DragUtil::StoreSelection(fixture.GetScene(), fixture.GetOrder(),
                                                                         fixture.AllColumns(), 0, 5, DD_DragMode(),
                                                                         DD_DropMode::GetClipBoardDefault()));
    CPersistentStore payloadStore(*stream, true);
    DD_DropMode mode;
    std::unique_ptr<DD_DragObject> const payload(DD_DragUtil::GetDragObjectFromStore(payloadStore, mode, false));
    // Both pointers look into payload and are not owned here, so payload has to live until the
    // template has been written.
    const auto* descriptors = dynamic_cast<const DD_DragLevelDescriptorList*>(payload->GetDragObjectDescriptor());
    const auto* levels = dynamic_cast<const DD_DragLevelList*>(payload->GetDragDataObject());
    DB_MemFile templateFile;
    CPersistentStore templateStore(templateFile, true);
    // The constructor does the writing, so the object needs no name and is gone at the end of the
    // statement.
    TB_QuenDalaTemplateWriter(templateStore, TB_Version::kSignature(), UT_String("(c) Seeds"), UT_String("Seeder"),
                              TB_Version::kVersionCurrent(), UT_Id::FromValue(42), descriptors, levels);
    Put("fuzz_template_file", "every_kind", templateFile.GetBuffer(), templateFile.GetLength());

    // The nodes' records alone, as a catalog file holds them: a catalog writes no content.
    TB_CatalogRootNode root(UT_String("Library"));
    auto* folder = new TB_CatalogNode(&root, UT_String("Characters"), true);
    root.AddChild(folder);
    const std::uint8_t image[] = {0x89, 'P', 'N', 'G'};
    // The bytes are copied to the heap because the store is given a buffer to keep; the array
    // above is a local one. The sound and the movie node use this same store, as their content
    // does not reach the catalog.
    auto* content = new unsigned char[sizeof image];
    std::memcpy(content, image, sizeof image);
    const DD_DragDataStore imageStore(content, sizeof image);
    // The picture goes under the folder, the sound and the movie directly under the root, so the
    // catalog holds records at two depths.
    auto* imageNode = new TB_ImageFileNode(folder, UT_String("Face.png"), imageStore, true);
    imageNode->SetSavePath(UT_String("Face.png"));
    folder->AddChild(imageNode);
    auto* sound = new TB_SoundFileNode(&root, UT_String("Step.wav"), imageStore, true);
    sound->SetSavePath(UT_String("Step.wav"));
    root.AddChild(sound);
    auto* movie = new TB_MovieFileNode(&root, UT_String("Intro.swf"), imageStore, true);
    movie->SetSavePath(UT_String("Intro.swf"));
    root.AddChild(movie);
    DB_MemFile catalog;
    // WriteData writes the kind of file and the version and calls the function for the content.
    // The nodes are stored through the root alone, so a node that was not added to the tree would
    // be missing.
    DB_FileIO::WriteData(catalog, DB_FileIO::eTemplateCatalogFile, CPersistentStore::kCurrentFileVersion, nullptr,
                         [&root](CPersistentStore& store) { store.StoreObject(&root); });
    Put("fuzz_catalog_file", "every_kind", catalog.GetBuffer(), catalog.GetLength());
}

// Bodies of the test writer's Illustrator files, from their first layer on, as the importer hands them over: shapes,
// compound paths, curves, colours of every kind, a gradient fill, text and raster blocks, and a carriage-return file.
void IllustratorBodies()
{
    IM_AiFixtureWriter writer;
    // *u and *U open and close a compound path, so the two squares between them make one shape.
    // Their different colour values show which of them the importer takes for the whole.
    writer.Square(100, 100, 50, 0, 1, 1, 0).Body("*u").Square(200, 100, 50, 1, 0, 0, 0).Body("*U");
    writer.Body("0 0 m 10 10 20 20 30 30 c 40 40 v 50 50 60 60 y 70 70 l S 0.5 g 0 G 1 0 0 Xa 0 0 1 XA 2 w 1 XR");
    writer.Body("1 1 0 0 (Spot) 0.5 x 0 0 m 5 5 l Bb 2 (G) 100 150 0 100 1 0 0 1 0 0 Bg f");
    // The line between the raster marks reads like a command that starts a path. An importer that
    // does not skip the block would draw from it.
    writer.Body("0 To\n(Hello) Tx\nTO\n%AI5_BeginRaster\n1 2 m\n%AI5_EndRaster\n(Pat) 0 0 [1 0 0 1 0 0] p");
    std::vector<std::string> bodies = {writer.Text(), IM_AiFixtureWriter::ManyPaths(20)};
    std::string returns = bodies[0];
    // The third body is the first with every line end changed to a carriage return. Its length
    // stays the same, and so do the markers, since none of them contains a line end.
    std::replace(returns.begin(), returns.end(), '\n', '\r');
    bodies.push_back(returns);
    int n = 0;
    for (std::string const& text : bodies) {
        // Drops the file header, which the importer has read before it hands over the body. A text
        // without the marker makes substr throw, so no seed is written from it.
        std::string const body = text.substr(text.find("%AI5_BeginLayer"));
        Put("fuzz_illustrator_body", "body" + std::to_string(n++), reinterpret_cast<std::uint8_t const*>(body.data()),
            body.size());
    }
}

// Inputs that once made a reader misbehave, kept with the seeds so that every run over them tries them again.
Bytes Replaced(Bytes bytes, Bytes const& from, Bytes const& to)
{
    // Overwrites the first place where from occurs. The new bytes are copied over the old ones
    // without moving the rest, so both must have the same length: a shorter one would leave the
    // tail of the old value, a longer one would run into the next field. The bytes come in by
    // value, so the caller's record can be used again.
    auto const at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    // An unchanged record would still look like a good seed, although it would no longer try the
    // case it is kept for. The run therefore stops.
    if (at == bytes.end()) {
        std::fprintf(stderr, "seed_corpus: a reproducer lost its marker\n");
        std::exit(EXIT_FAILURE);
    }
    std::copy(to.begin(), to.end(), at);
    return bytes;
}

// Gives the bytes of the number as they lie in memory. The search in Replaced finds them only if
// the record holds the width in that same form.
Bytes DoubleBytes(double value)
{
    Bytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Fixed widths that layout cannot hold as a whole number.
void TextLayerWidths()
{
    // Stands in the record for the width to be replaced. A double holds 120 exactly, so its bytes
    // can be searched for; they must not occur earlier in the record, because the first match is
    // the one that is changed.
    constexpr double kMarker = 120.0;
    GR_TextLayer layer;
    for (char16_t c : std::u16string(u"wide"))
        layer.insertCharacter(static_cast<unsigned short>(c));
    layer.setFixedWidth(true);
    layer.setTextWidth(kMarker);
    // Stored once with the marker; each seed is then a changed copy. Changing the bytes instead of
    // calling setTextWidth puts exactly the wanted number into the record, whatever the setter
    // would make of it.
    Bytes const stored = Stored(53, true, [&](CPersistentStore& store) { layer.Store(store); });
    struct Width
    {
        char const* name;
        double value;
    };
    // None of these can become a column width in an int: one is not a number and one is far too
    // large. 3.0e9 is just past the largest int, 2147483647, though it would fit an unsigned one,
    // and -1.0e12 lies below the smallest.
    for (Width const width :
         {Width{"width_nan", std::numeric_limits<double>::quiet_NaN()}, Width{"width_huge", 1.0e300},
          Width{"width_beyond_int", 3.0e9}, Width{"width_negative", -1.0e12}})
        Put("fuzz_text_layer", width.name, Replaced(stored, DoubleBytes(kMarker), DoubleBytes(width.value)));
}

// Turns one letter of a nesting into a descriptor at the given depth. Any letter not listed gives
// a vector level, so V works through the default, and so would a mistyped letter.
std::unique_ptr<DD_DragLevelDescriptor> DescriptorOfKind(char kind, int depth)
{
    switch (kind) {
    case 'P':
        return std::make_unique<DD_DragPegLevelDescriptor>(depth);
    case 'S':
        return std::make_unique<DD_DragSoundLevelDescriptor>(depth);
    case 'B':
        return std::make_unique<DD_DragBitmapLevelDescriptor>(depth);
    case 'C':
        return std::make_unique<DD_DragCameraLevelDescriptor>(depth);
    default:
        return std::make_unique<DD_DragVectorLevelDescriptor>(depth);
    }
}

// Templates whose level depths make no tree a scene can hold.
void TemplateNestings()
{
    struct Nesting
    {
        char const* name;
        char const* kinds;
        // Runs in step with kinds: the letter at a place and the depth at the same place describe
        // one level. The loop goes by the number of depths, so kinds needs at least as many
        // letters.
        std::vector<int> depths;
    };
    // Adding one to this depth overflows an int, which a reader may do when it looks for children
    // one level further down.
    int const most = std::numeric_limits<int>::max();
    // The chain puts every level under the one before it, whatever its kind, so sounds and
    // drawings get children. The others start at depth 5 with nothing above, use depth 0 or a
    // negative one, or jump from 1 to the largest number.
    Nesting const nestings[] = {{"nesting_chain", "PSVPVBC", {1, 2, 3, 4, 5, 6, 7}},
                                {"nesting_first_deep", "VBS", {5, 1, 1}},
                                {"nesting_zero", "V", {0}},
                                {"nesting_negative", "PV", {1, -1}},
                                {"nesting_most", "PV", {1, most}}};
    for (Nesting const& nesting : nestings) {
        DD_DragLevelDescriptorList descriptors;
        DD_DragLevelList levels(UT_String("Rig"), AS_DopeSheetId(7));
        for (std::size_t i = 0; i < nesting.depths.size(); ++i) {
            // The list takes the pointer that release gives up. One plain level is added for each
            // descriptor, so both lists stay equally long and the depths are the only odd thing in
            // the file.
            descriptors.AddObjectDescriptor(DescriptorOfKind(nesting.kinds[i], nesting.depths[i]).release(), true);
            levels.AddLevel(new DD_DragLevel(), true);
        }
        DB_MemFile file;
        CPersistentStore store(file, true);
        TB_QuenDalaTemplateWriter(store, TB_Version::kSignature(), UT_String("(c) Seeds"), UT_String("Seeder"),
                                  TB_Version::kVersionCurrent(), UT_Id::FromValue(42), &descriptors, &levels);
        Put("fuzz_template_file", nesting.name, file.GetBuffer(), file.GetLength());
    }
}

// One number token far longer than any real file holds. Kept modest: the scanner takes time with the square of a
// token's length.
void IllustratorLongToken()
{
    // 256 * 1024 makes 262144 digits before the g. A double ends near 309 digits, so the token is
    // also far beyond any number the scanner can hold. Since the time grows with the square, twice
    // the digits would take four times as long.
    std::string const body = "%AI5_BeginLayer\n" + std::string(256 * 1024, '7') + " g\n%AI5_EndLayer--\n";
    Put("fuzz_illustrator_body", "long_number_token", reinterpret_cast<std::uint8_t const*>(body.data()), body.size());
}

// A compressed movie that declares 255 MB: the frame header of a small movie, then zeros, of which 16 MB are there.
void SwfDeclaredSize()
{
    flaMovie movie;
    movie.SetFrameSize(200, 150);
    movie.CreateFrames(1);
    flaDump writer(200);
    movie.DumpMovieToBuffer(writer);
    // The uncompressed image is asked for, because the content is changed and compressed again
    // below.
    bool compress = false;
    Bytes const whole = writer.GetFileImage(compress);
    // Leaves out the first 8 bytes: three letters, the version and the length. They stay
    // uncompressed in a compressed movie as well, and a new set is put together further down.
    Bytes inflated(whole.begin() + 8, whole.end());
    inflated.resize(16u << 20, 0);
    // Gives the most room the compressed data can need. compress2 reads size as the space there is
    // and replaces it with the number of bytes used, which is why the buffer is cut to size
    // afterwards.
    uLongf size = compressBound(static_cast<uLong>(inflated.size()));
    Bytes deflated(size);
    if (compress2(deflated.data(), &size, inflated.data(), static_cast<uLong>(inflated.size()), 9) != Z_OK)
        std::exit(EXIT_FAILURE);
    deflated.resize(size);
    // 255 * 1048576 = 267386880, or 0x0FF00000, which goes into the header lowest byte first as 00
    // 00 F0 0F. The data behind it unpacks to 16777216 bytes, so a reader that reserves memory by
    // the declared length takes almost sixteen times what it gets.
    std::uint32_t const declared = 255u << 20;
    Bytes seed{'C',
               'W',
               'S',
               whole[3],
               static_cast<std::uint8_t>(declared),
               static_cast<std::uint8_t>(declared >> 8),
               static_cast<std::uint8_t>(declared >> 16),
               static_cast<std::uint8_t>(declared >> 24)};
    seed.insert(seed.end(), deflated.begin(), deflated.end());
    Put("fuzz_swf_movie", "declares_255_mb", seed);
    Put("fuzz_swf_import", "declares_255_mb", seed);
}

// These writers add to folders that the ordinary ones use too, so their names must differ from the
// names given there, or one seed would replace the other.
void Reproducers()
{
    TextLayerWidths();
    TemplateNestings();
    IllustratorLongToken();
    SwfDeclaredSize();
}

} // namespace

// Sets up what the writers rely on, runs them one after the other and reports the count. Each
// makes its own objects, so their order matters only for the names that Strings takes from the
// count. A seed that cannot be written ends the process from within, so the success value is
// reached only after all of them have run.
int WriteSeedCorpus(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_corpus <folder>\n");
        return EXIT_FAILURE;
    }
    // Has to come before the application is created, since Qt chooses its platform then. With the
    // offscreen one the corpus can be made on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must live through all the writers: text layers are laid out with fonts, which need a running
    // application.
    QGuiApplication application(argc, argv);
    // The types are registered before any writer runs, because objects are stored through the
    // registered types. The order goes from the lowest layer up to the document types.
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    s_output = argv[1];
    ColourBodies();
    PaletteBodies();
    ColumnSettings();
    PersistentStore();
    BezierPaths();
    VectorDrawings();
    TextLayers();
    ClipboardBodies();
    ImageFiles();
    Strings();
    AliasRecords();
    RunLengthGrey();
    SaveJournal();
    SwfRecords();
    SwfShapes();
    SwfMovies();
    SpeechData();
    SpeechModelsAndGrammars();
    PayloadDrops();
    LibraryFiles();
    IllustratorBodies();
    Reproducers();
    std::printf("seed_corpus: %d seeds in %s\n", s_written, argv[1]);
    return EXIT_SUCCESS;
}
