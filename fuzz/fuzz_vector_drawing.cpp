// Feeds arbitrary bytes to the vector drawing reader at the versions it knows: a record must load, or be refused with
// DB_Exception and leave the drawing empty. What loads must satisfy the layer rules the reader relies on and must
// write again.
//
// The first byte picks the file version and whether palettes are attached (which makes a drawing marked for
// self-merge merge while loading); the rest is the record. Text nodes load into real text layers, which are laid out
// when the drawing writes its colours again.
#include "FuzzEntry.h"

#include "foundation/RegisterFoundationTypes.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace fuzz_vector_drawing {

constexpr int kVersions[] = {30, 31, 51, 52, 53, 10003, 10005};
constexpr std::size_t kVersionCount = sizeof(kVersions) / sizeof(kVersions[0]);

bool Initialise()
{
    // Text layers lay their text out through the font service, which runs inside an application.
    static int argc = 1;
    static char name[] = "fuzz_vector_drawing";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    return true;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_vector_drawing)(unsigned char const* data, std::size_t size)
{
    static const bool s_ready = Initialise();
    static_cast<void>(s_ready);
    if (size == 0)
        return 0;
    const int version = kVersions[data[0] % kVersionCount];
    const bool withPalettes = (data[0] / kVersionCount) % 2 == 1;
    DB_MemFile input;
    if (size > 1)
        input.Write(data + 1, size - 1);
    // A fresh palette list per input, so that colours recovered from one input cannot change how the next loads.
    CM_PaletteList palettes(false);
    CPersistentStore reader(input, true);
    reader.SetFileVersion(version);
    if (withPalettes)
        reader.SetPalettes(&palettes);
    GR_VectorDrawingObj drawing;
    try {
        drawing.Load(reader);
    } catch (const DB_Exception&) {
        Check(!drawing.GetRootnode() && !drawing.GetTextRootnode() && drawing.GetPathStore().empty());
        return 0;
    }
    for (const GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        if (!layer)
            continue;
        Check(layer->GetDrawing() == &drawing && layer->GetLayerNode() == node);
        for (const GR_VectorStroke* stroke : layer->GetStrokes()) {
            Check(!stroke->IsDegenerate() && stroke->GetCurrentLayer() == layer);
            Check(stroke->GetPathOwner() == &drawing);
        }
        layer->UpdateTopology();
    }
    DB_MemFile output;
    CPersistentStore writer(output, true);
    writer.SetFileVersion(52);
    if (withPalettes)
        writer.SetPalettes(&palettes);
    try {
        drawing.Store(writer);
    } catch (const DB_Exception&) {
        // A path longer than a record can hold cannot come from a record; nothing else may refuse.
        std::abort();
    }
    return 0;
}

} // namespace fuzz_vector_drawing
