// Feeds arbitrary bytes to the reader of the vector clipboard body: a body must be read whole, be refused as another
// tool's (false), or be refused with DB_Exception. Whatever it read belongs to the body and is freed with it; a
// body read whole must have the top-level index the paste renumbers in every layer position.
//
// The first byte picks the store version (the current format, or the older one without text layers).
#include "FuzzEntry.h"

#include "app/drawtools/DT_SelectToolClipboard.h"
#include "document/RegisterDocumentTypes.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/color/CM_BaseColorObj.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace fuzz_select_clipboard {

bool Initialise()
{
    static int argc = 1;
    static char name[] = "fuzz_select_clipboard";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return true;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_select_clipboard)(unsigned char const* data, std::size_t size)
{
    static const bool s_ready = Initialise();
    static_cast<void>(s_ready);
    if (size == 0)
        return 0;
    const int version = data[0] % 2 ? 51 : 53;
    DB_MemFile input;
    if (size > 1)
        input.Write(data + 1, size - 1);
    input.Reset();
    CPersistentStore reader(input, true);
    reader.SetFileVersion(version);
    DT_SelectToolClipboard::Body body;
    try {
        if (!DT_SelectToolClipboard::ReadBody(reader, body))
            return 0;
    } catch (const DB_Exception&) {
        return 0;
    }
    for (const auto& [position, container] : body.layers)
        Check(position.GetIndexes().size() >= 2);
    for (const auto& [id, record] : body.colors)
        Check(record.m_color != nullptr);
    Check(version > 51 || body.textLayers.empty());
    return 0;
}

} // namespace fuzz_select_clipboard
