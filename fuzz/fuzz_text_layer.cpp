// Feeds arbitrary bytes to the text layer reader: a record must load, or be refused with DB_Exception. What loads
// is walked, cleaned, edited and laid out: nothing may crash, the stream must stay walkable from its start, and a
// damaged stream keeps the text before the damage.
#include "FuzzEntry.h"

#include "foundation/RegisterFoundationTypes.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/text/GR_TextRecords.h"
#include "graphics/vector/GR_Box2d.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace fuzz_text_layer {

bool Initialise()
{
    static int argc = 1;
    static char name[] = "fuzz_text_layer";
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

// The characters of the complete records before the first damage.
std::vector<uint8_t> TextBytes(const GR_TextRecords::Stream& stream)
{
    std::vector<uint8_t> text;
    for (std::size_t offset = 0; offset < stream.size();) {
        const std::size_t length = GR_TextRecords::RecordLength(stream, offset);
        if (length == 0)
            break;
        if (stream[offset] == GR_TextRecords::ctData)
            text.insert(text.end(), stream.begin() + static_cast<std::ptrdiff_t>(offset + 5),
                        stream.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    }
    return text;
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_text_layer)(unsigned char const* data, std::size_t size)
{
    static const bool s_ready = Initialise();
    static_cast<void>(s_ready);
    DB_MemFile input;
    input.Write(data, size);
    CPersistentStore reader(input, true);
    GR_TextLayer layer;
    try {
        layer.Load(reader);
    } catch (const DB_Exception&) {
        return 0;
    }
    const GR_TextRecords::Stream& stream = layer.getRecords();
    Check(GR_TextRecords::FirstDamage(stream) == stream.size());
    const std::vector<uint8_t> loaded = TextBytes(stream);

    layer.cleanUp();
    Check(TextBytes(stream) == loaded);
    layer.goToLastChar();
    layer.goToFirstChar();
    for (int i = 0; i < 3; ++i)
        layer.goToNextChar();
    layer.selectToLastChar();
    static_cast<void>(layer.getSelectedText());
    layer.getPlainBox();
    std::vector<GR_Point2d> positions;
    layer.compCharPos(&positions);
    GR_TextCursor runs = layer.getTraversalCursor();
    UT_String run;
    GR_TextCursorState state;
    unsigned position = 0;
    for (int count = 0; count < 100000 && layer.getData(runs, run, state, position); ++count) {
    }
    layer.setSelection(0, 0);
    layer.insertCharacter(static_cast<unsigned short>('x'));
    layer.backSpace();
    Check(GR_TextRecords::FirstDamage(stream) == stream.size());
    return 0;
}

} // namespace fuzz_text_layer
