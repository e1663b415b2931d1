/*
 * Builds the payload objects that the tests store and load, and writes a whole payload in stream
 * order. Small factories nest into larger ones: a data store goes into frames and levels, frames
 * into sequences, sequences into levels, and levels into the level list. The sample table pairs a
 * class's type id with a factory, so a test can make a fresh object whenever it needs one. Values
 * are fixed and the containers mix filled, empty and differently typed entries, which takes a
 * round trip through more than one branch.
 */
#include "PayloadSamples.h"

#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragCameraLevelDescriptor.h"
#include "document/dragdrop/DD_DragCatalogFileDescriptor.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragEffectLevelDescriptor.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragFrame.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMediaLinkLevelDescriptor.h"
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragObjectDataList.h"
#include "document/dragdrop/DD_DragObjectDescriptor.h"
#include "document/dragdrop/DD_DragObjectDescriptorList.h"
#include "document/dragdrop/DD_DragOffset.h"
#include "document/dragdrop/DD_DragParamGroupLevelDescriptor.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragSequence.h"
#include "document/dragdrop/DD_DragSoundFileDescriptor.h"
#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/dragdrop/DD_DropMode.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_TypeIds.h"

namespace PayloadSamples {

namespace {

// Two runs make the descriptor store a list rather than a single pair. The arguments are gap and
// length, as the golden payload shows: 3, 2 skips frames 0 to 2 and covers frames 3 and 4.
template <class T> std::unique_ptr<T> LevelDescriptor(int depth = 2)
{
    auto descriptor = std::make_unique<T>(depth);
    descriptor->AddSequence(3, 2);
    descriptor->AddSequence(1, 4);
    return descriptor;
}

// The pointer and the flag after it must agree: data goes with true, null with false. The first id
// has eight different bytes, so a swapped or cut byte changes the value. The ids reach the stream
// only from the first ids version on; before that a reloaded frame lacks them, yet its bytes still
// match on the second write.
std::unique_ptr<DD_DragFrame> MakeFrame(bool withData)
{
    return std::make_unique<DD_DragFrame>(withData ? MakeDataStore().release() : nullptr, withData, UT_String("A1"),
                                          UT_Id::FromValue(0x0102030405060708), UT_Id::FromValue(77),
                                          UT_Id::FromValue(78), UT_String("note"));
}

// The empty slot sits between two filled ones, so a reader that mishandles it loses its place
// before the last frame. That last frame has a label and ids but no data, which covers the other
// form of a frame.
std::unique_ptr<DD_DragSequence> MakeSequence()
{
    auto sequence = std::make_unique<DD_DragSequence>();
    sequence->AddFrame(MakeFrame(true).release(), true);
    sequence->AddFrame(nullptr, false);
    sequence->AddFrame(MakeFrame(false).release(), true);
    return sequence;
}

// Three kinds of entry share one list: a sequence, an empty slot and an offset. The offset takes
// the place of a sequence, so loading has to rebuild the class from what was stored. Its negative
// start also shows whether the sign survives.
std::unique_ptr<DD_DragLevel> MakeLevel()
{
    auto level = std::make_unique<DD_DragLevel>();
    level->SetProperties(MakeDataStore().release(), true);
    level->AddSequence(3, MakeSequence().release(), true);
    level->AddSequence(6, nullptr, false);
    auto offset = std::make_unique<DD_DragOffset>();
    offset->SetStartOffset(-4);
    level->AddSequence(9, offset.release(), true);
    return level;
}

// T supplies only the id, while the object comes from the factory, and nothing here ties the two
// together. If they differ, the registration test fails, because it looks up the id by the made
// object's dynamic type.
template <class T> Sample Make(const char* name, std::function<std::unique_ptr<CPersistentObjBase>()> make)
{
    return Sample{name, DB_TypeId<T>, std::move(make)};
}

template <class T> Sample Plain(const char* name)
{
    return Make<T>(name, [] { return std::make_unique<T>(); });
}

template <class T> Sample Level(const char* name)
{
    return Make<T>(name, [] { return LevelDescriptor<T>(); });
}

} // namespace

// The content is streamed through the inner store's own operators instead of being given as raw
// bytes, unlike the three-byte store of the golden payload.
std::unique_ptr<DD_DragDataStore> MakeDataStore()
{
    auto store = std::make_unique<DD_DragDataStore>();
    store->GetStore() << 7 << UT_String("x");
    return store;
}

// All three descriptors get the same depth but differ in class. Each release hands over a raw
// pointer that no smart pointer here deletes any more, and it is passed with true.
std::unique_ptr<DD_DragLevelDescriptorList> MakeLevelDescriptors(int depth)
{
    auto list = std::make_unique<DD_DragLevelDescriptorList>();
    list->AddObjectDescriptor(LevelDescriptor<DD_DragVectorLevelDescriptor>(depth).release(), true);
    list->AddObjectDescriptor(LevelDescriptor<DD_DragSoundLevelDescriptor>(depth).release(), true);
    list->AddObjectDescriptor(LevelDescriptor<DD_DragPegLevelDescriptor>(depth).release(), true);
    // The column run has gap 0 and count 3, one column for each descriptor added above; adding
    // another descriptor means raising the count.
    list->AddSequence(0, 3);
    return list;
}

// The descriptor comes back without frame runs, so the caller adds its own. A letter with no case
// gives the base class instead of null: 'V' makes a vector descriptor, 'X' a plain level
// descriptor.
std::unique_ptr<DD_DragLevelDescriptor> LevelDescriptorOfKind(char kind, int depth)
{
    switch (kind) {
    case 'P':
        return std::make_unique<DD_DragPegLevelDescriptor>(depth);
    case 'E':
        return std::make_unique<DD_DragEffectLevelDescriptor>(depth);
    case 'R':
        return std::make_unique<DD_DragParamGroupLevelDescriptor>(depth);
    case 'V':
        return std::make_unique<DD_DragVectorLevelDescriptor>(depth);
    case 'B':
        return std::make_unique<DD_DragBitmapLevelDescriptor>(depth);
    case 'S':
        return std::make_unique<DD_DragSoundLevelDescriptor>(depth);
    case 'C':
        return std::make_unique<DD_DragCameraLevelDescriptor>(depth);
    case 'M':
        return std::make_unique<DD_DragMediaLinkLevelDescriptor>(depth);
    default:
        return std::make_unique<DD_DragLevelDescriptor>(depth);
    }
}

// The two outer levels are built by separate calls, so no object ends up in the list twice. The
// null level between them checks that the list keeps an empty column in its place.
std::unique_ptr<DD_DragLevelList> MakeLevels()
{
    auto list = std::make_unique<DD_DragLevelList>(UT_String("Walk"), AS_DopeSheetId(7));
    list->AddLevel(MakeLevel().release(), true);
    list->AddLevel(nullptr, false);
    list->AddLevel(MakeLevel().release(), true);
    return list;
}

// The mode and version go out before the file version is set, because a reader must learn the
// version before it can decode the objects. The descriptor then precedes the data object, and
// reading has to follow the same order. With version 53 the stream carries 35 00 00 00 and frames
// without ids; with 54 it carries 36 00 00 00 and the ids follow.
PayloadTest::Bytes WritePayloadStream(const DD_DragObject& payload, const DD_DropMode& mode)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    store << mode << payload.GetDataVersion();
    // Version 0 is still written to the stream, but the store then keeps the file version it
    // started with.
    if (payload.GetDataVersion() != 0)
        store.SetFileVersion(payload.GetDataVersion());
    store.StoreObject(payload.GetDragObjectDescriptor());
    store.StoreObject(payload.GetDragDataObject());
    return BytesOf(stream);
}

// The table is built on the first call and shared afterwards. It holds factories, not objects, so
// tests can't disturb one another through a sample. Names become part of the test names, where
// GoogleTest accepts only unique ones made of letters, digits and underscores.
const std::vector<Sample>& All()
{
    static const std::vector<Sample> s_samples = {
        Make<DD_DragDataStore>("DataStore", [] { return MakeDataStore(); }),
        Make<DD_DragFrame>("Frame", [] { return MakeFrame(true); }),
        Make<DD_DragSequence>("Sequence", [] { return MakeSequence(); }),
        Level<DD_DragVectorLevelDescriptor>("VectorLevelDescriptor"),
        Level<DD_DragBitmapLevelDescriptor>("BitmapLevelDescriptor"),
        Level<DD_DragSoundLevelDescriptor>("SoundLevelDescriptor"),
        Make<DD_DragLevelDescriptorList>("LevelDescriptorList", [] { return MakeLevelDescriptors(); }),
        Plain<DD_DragTemplateFileDescriptor>("TemplateFileDescriptor"),
        Plain<DD_DragSoundFileDescriptor>("SoundFileDescriptor"),
        Plain<DD_DragImageFileDescriptor>("ImageFileDescriptor"),
        Plain<DD_DragMovieFileDescriptor>("MovieFileDescriptor"),
        Level<DD_DragLevelDescriptor>("LevelDescriptor"),
        Make<DD_DragLevel>("Level", [] { return MakeLevel(); }),
        Level<DD_DragPegLevelDescriptor>("PegLevelDescriptor"),
        Level<DD_DragCameraLevelDescriptor>("CameraLevelDescriptor"),
        Level<DD_DragMediaLinkLevelDescriptor>("MediaLinkLevelDescriptor"),
        Make<DD_DragLevelList>("LevelList", [] { return MakeLevels(); }),
        Plain<DD_DragObjectDescriptor>("ObjectDescriptor"),
        Make<DD_DragObjectDescriptorList>("ObjectDescriptorList",
                                          [] {
                                              // One entry is itself a list and the other a single
                                              // file descriptor, so loading has to recurse and
                                              // then carry on with the outer list.
                                              auto list = std::make_unique<DD_DragObjectDescriptorList>();
                                              list->AddObjectDescriptor(MakeLevelDescriptors().release(), true);
                                              list->AddObjectDescriptor(new DD_DragTemplateFileDescriptor(), true);
                                              return list;
                                          }),
        Plain<DD_DragFileDescriptor>("FileDescriptor"),
        Make<DD_DragObjectDataList>("ObjectDataList",
                                    [] {
                                        // The entries mirror the descriptor list sample: level
                                        // data first, then a file.
                                        auto list = std::make_unique<DD_DragObjectDataList>();
                                        list->AddData(MakeLevels().release(), true);
                                        list->AddData(new DD_DragFile(UT_Id::FromValue(42), UT_String("Walk")), true);
                                        return list;
                                    }),
        Make<DD_DragFile>("File",
                          [] { return std::make_unique<DD_DragFile>(UT_Id::FromValue(42), UT_String("Walk")); }),
        Level<DD_DragEffectLevelDescriptor>("EffectLevelDescriptor"),
        Level<DD_DragParamGroupLevelDescriptor>("ParamGroupLevelDescriptor"),
        Plain<DD_DragCatalogFileDescriptor>("CatalogFileDescriptor"),
        Make<DD_DragOffset>("Offset",
                            [] {
                                auto offset = std::make_unique<DD_DragOffset>();
                                // The value is negative and too large for 16 bits, so a read
                                // narrower than the write would alter the second set of bytes.
                                offset->SetStartOffset(-1000000);
                                return offset;
                            }),
    };
    return s_samples;
}

} // namespace PayloadSamples
