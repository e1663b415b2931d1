// Payload streams dropped into a scene, as a paste into its columns and as new levels: a drop either refuses the
// bytes (no command, or DB_Exception) and leaves the scene's stored bytes as they were, or makes its change and
// returns the command that undoes it.
#include "FuzzEntry.h"

#include "PayloadDropScene.h"

#include "document/RegisterDocumentTypes.h"
#include "document/commands/DD_BorrowingCellItrAdapter.h"
#include "document/commands/DD_DragUtil.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragObject.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/RegisterGraphicsTypes.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace fuzz_payload_drop {

// Serialises the scene through a memory store, so that two states can be compared byte for byte.
// The inner scope ends the store before the stream's buffer is copied.
std::vector<unsigned char> SceneBytes(const CDopeSheetObj& scene)
{
    DB_MemFile stream;
    {
        CPersistentStore store(stream, true);
        store.SetPalettes(scene.GetPalList());
        store.StoreObject(&scene);
    }
    return std::vector<unsigned char>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Runs one drop; a refusal or a failure must have left the scene as it was.
template <class Drop> void Check(const CDopeSheetObj& scene, Drop drop)
{
    const std::vector<unsigned char> before = SceneBytes(scene);
    // Stays null both when the drop returns no command and when it throws DB_Exception, so one
    // test below covers both refusals. A returned command is destroyed here without being run, so
    // its change stays in the scene.
    std::unique_ptr<UT_Command> undo;
    try {
        undo.reset(drop());
    } catch (const DB_Exception&) {
    }
    if (!undo && SceneBytes(scene) != before)
        std::abort();
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_payload_drop)(const std::uint8_t* data, std::size_t size)
{
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz_payload_drop";
    static char* argv[] = {name, nullptr};
    // Runs once per process, on the first input. The platform must be set before the application
    // object is built, which then lives until the process ends.
    static const bool registered = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
        RegisterFoundationTypes();
        RegisterGraphicsTypes();
        RegisterDocumentTypes();
        return true;
    }();
    (void)registered;

    DB_MemFile stream;
    stream.Write(data, size);
    DD_DropMode mode = DD_DropMode::GetClipBoardDefault();
    std::unique_ptr<DD_DragObject> payload;
    try {
        CPersistentStore store(stream, true);
        payload.reset(DD_DragUtil::GetDragObjectFromStore(store, mode, false));
    } catch (const DB_Exception&) {
        return 0;
    }
    auto* descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(payload->GetDragObjectDescriptor());
    DD_DragLevelList* levels = nullptr;
    try {
        // Fetching the data object can throw as well, after the store above is already gone, so it
        // has its own handler.
        levels = dynamic_cast<DD_DragLevelList*>(payload->GetDragDataObject());
    } catch (const DB_Exception&) {
        return 0;
    }
    // A payload of another kind fails a cast and ends here as null.
    if (!descriptors || !levels)
        return 0;

    // Built anew for each input that gets this far, so no drop carries over to the next input.
    const PayloadDropScene fixture;
    const DD_BorrowingCellItrAdapter adapter(levels, descriptors);
    CDopeSheetObj& scene = fixture.GetScene();
    AS_SPCompositionOrder& order = fixture.GetOrder();
    // The last input byte, which is also part of the payload, picks column 0 to 7: 13 gives 5.
    const int column = size > 0 ? data[size - 1] % 8 : 0;
    Check(scene, [&] {
        return adapter.DropToDopsheetObject(scene, order, mode, false,
                                            AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, column), 2, false,
                                            &fixture.GetProject(), false, true);
    });
    // Works on the scene as the first drop left it; Check takes a new snapshot, so that earlier
    // change is not counted against this one. Column 4 passes true for the parity flag, 5 false.
    Check(scene, [&] {
        return adapter.DropToDopsheetObject(scene, order, mode, true, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, column),
                                            0, column % 2 == 0, &fixture.GetProject(), false, true);
    });
    return 0;
}

} // namespace fuzz_payload_drop
