// Feeds arbitrary bytes to the SWF import as a movie held in memory and builds its levels into a fresh project of
// its own: palettes, drawings, clones, pegs, effect levels and sounds. Nothing may crash, read outside the data or
// run without end; a refused movie changes nothing.
#include "FuzzEntry.h"

#include "document/RegisterDocumentTypes.h"
#include "document/flash/FL_FlashImport.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "graphics/RegisterGraphicsTypes.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_swf_import)(std::uint8_t const* data, std::size_t size)
{
    static bool const ready = [] {
        RegisterFoundationTypes();
        RegisterGraphicsTypes();
        RegisterDocumentTypes();
        // The reader reports refused headers on the standard output; the fuzzer has no use for them.
        return std::freopen("/dev/null", "w", stdout) != nullptr;
    }();
    (void)ready;
    UT_RecordingMessageHandler quiet;
    UT_MsgHandlerSetter const silent(&quiet);
    auto project = std::make_unique<CAnimationSetObj>();
    project->InitializeEmptyAnim(UT_String());
    std::vector<char> const bytes(data, data + size);
    FL_FlashImport driver(UT_String("Fuzz"), *project->GetDopeSheetAt(0), nullptr);
    std::unique_ptr<flaMovie> movie(driver.ReadMovie(PL_FileSpec(), bytes.data(), static_cast<unsigned>(bytes.size())));
    if (!movie)
        return 0;
    std::vector<DopeSheetLevelId> levels;
    std::vector<CM_ColorId_t> palettes;
    std::vector<CM_ColorId_t> colours;
    UT_String report;
    driver.BuildLevels(*movie, levels, palettes, colours, report);
    return 0;
}
