// Feeds arbitrary bytes to the reader of Illustrator and FreeHand bodies with the importer behind the grammar, then
// builds the drawing from the paths it finished. The parse must end with its result, whatever the bytes; the file's
// line ending is carriage return when it holds no line feed, as the importer decides.
#include "FuzzEntry.h"

#include "document/RegisterDocumentTypes.h"
#include "document/import/IM_AiBody.h"
#include "document/import/IM_IllustratorAi.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace fuzz_illustrator_body {

CAnimationSetObj& Project()
{
    static CAnimationSetObj* project = [] {
        static int argc = 1;
        static char name[] = "fuzz_illustrator_body";
        static char* argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
        RegisterFoundationTypes();
        RegisterGraphicsTypes();
        RegisterDocumentTypes();
        auto* made = new CAnimationSetObj();
        made->InitializeEmptyAnim(UT_String(u"Scene"));
        return made;
    }();
    return *project;
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_illustrator_body)(unsigned char const* data, std::size_t size)
{
    std::FILE* const stream = std::tmpfile();
    if (!stream)
        return 0;
    std::fwrite(data, 1, size, stream);
    std::rewind(stream);
    char const lineEnding = std::memchr(data, '\n', size) ? '\n' : '\r';
    std::vector<PL_FileSpec> const none;
    IM_IllustratorAi importer(AS_CellIterator(), none, &Project(), nullptr);
    int const result = IM_ParseIllustratorBody(stream, importer, lineEnding);
    std::fclose(stream);
    if (result != 0 && result != 1)
        std::abort();
    if (result == 0)
        delete importer.InsertIntoDrawing();
    importer.GetPaletteBuilder()->DeletePalette();
    return 0;
}

} // namespace fuzz_illustrator_body
