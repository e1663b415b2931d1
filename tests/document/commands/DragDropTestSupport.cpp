/*
 * Supplies what the drag and drop tests share: a fake template node and library, byte records of
 * objects and scenes for comparison, and a fixture that builds scenes with levels. A fake template
 * hands out its stored bytes either as a file buffer or, read back through ReadPayload, as level
 * and descriptor lists. Scenes are compared by storing them to memory streams, and Difference
 * turns two unequal records into a readable message. The scene builders go through Append, which
 * places a level in the scene and under its parent.
 */
#include "DragDropTestSupport.h"

#include "document/commands/DD_DragUtil.h"
#include "document/commands/DD_DropTemplateNodeUtil.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragSoundFileDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_ParamGroupLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "document/scene/FX_Factory.h"
#include "document/scene/SoundLevelTestSupport.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"

#include <algorithm>
#include <cstdio>

namespace DragDropTest {

FakeTemplate::FakeTemplate(std::int64_t id, const char* name, int frames, Kind kind, std::vector<unsigned char> bytes)
    : m_id(UT_Id::FromValue(id)), m_name(name), m_frames(frames), m_kind(kind), m_bytes(std::move(bytes))
{
}

// Each call gives the caller a copy of its own, so the node's bytes stay as they are. A node
// without bytes answers null and not an empty array, which lets callers tell that it has no file.
std::unique_ptr<unsigned char[]> FakeTemplate::CloneFileBuffer() const
{
    if (m_bytes.empty())
        return nullptr;
    auto copy = std::make_unique<unsigned char[]>(m_bytes.size());
    std::copy(m_bytes.begin(), m_bytes.end(), copy.get());
    return copy;
}

// The descriptor is new on each call and belongs to the caller. The template kind leaves the
// switch and shares the final return, so a descriptor comes back whatever the kind.
DD_DragFileDescriptor* FakeTemplate::CreateDragFileDescriptor() const
{
    switch (m_kind) {
    case kImage:
        return new DD_DragImageFileDescriptor();
    case kSound:
        return new DD_DragSoundFileDescriptor();
    case kMovie:
        return new DD_DragMovieFileDescriptor();
    case kTemplate:
        break;
    }
    return new DD_DragTemplateFileDescriptor();
}

// Reads the node's bytes as a stored payload and hands its two lists over. The results are cleared
// first, so each false return leaves both pointers null and the version 0. Nodes of another kind,
// nodes without bytes, bytes that raise a DB_Exception and payloads with other contents all end in
// false.
bool FakeTemplate::GetDragLevelList(std::unique_ptr<DD_DragLevelList>& levels,
                                    std::unique_ptr<DD_DragLevelDescriptorList>& descriptors, int& version) const
{
    levels.reset();
    descriptors.reset();
    version = 0;
    if (m_kind != kTemplate || m_bytes.empty())
        return false;
    const std::unique_ptr<DB_MemFile> stream = StreamOf(m_bytes);
    DD_DropMode mode;
    std::unique_ptr<DD_DragObject> payload;
    try {
        payload = ReadPayload(*stream, mode);
    } catch (const DB_Exception&) {
        return false;
    }
    // Both types are checked while the payload still owns the objects. If only one of them fits,
    // the payload frees both and the caller gets neither half.
    auto* descriptorList = dynamic_cast<DD_DragLevelDescriptorList*>(payload->GetDragObjectDescriptor());
    auto* levelList = dynamic_cast<DD_DragLevelList*>(payload->GetDragDataObject());
    if (!descriptorList || !levelList)
        return false;
    version = payload->GetDataVersion();
    // The static casts rest on the dynamic casts above, which looked at the same two objects.
    // After the release the caller's pointers are the owners, and the payload is destroyed without
    // them.
    descriptors.reset(static_cast<DD_DragLevelDescriptorList*>(payload->ReleaseDragObjectDescriptor()));
    levels.reset(static_cast<DD_DragLevelList*>(payload->ReleaseDragDataObject()));
    return true;
}

// Fills the given scene from a fake node and attaches the palette list before any level comes in,
// on both ways through. A node of another class, or one without bytes that is not a template,
// gives false and leaves the scene as it was.
bool FakeLibrary::DropTemplateToDopeSheet(const TB_TemplateNodeInterface& node, CDopeSheetObj& scene,
                                          CM_PaletteList& palettes) const
{
    const auto* fake = dynamic_cast<const FakeTemplate*>(&node);
    if (!fake)
        return false;
    // A node with a file loads as the library loads it: through a template drop into the private scene.
    if (!fake->m_bytes.empty()) {
        const std::unique_ptr<DD_DragFileDescriptor> descriptor(fake->CreateDragFileDescriptor());
        scene.SetPalList(&palettes);
        return DD_DropTemplateNodeUtil::DropTemplateToDopeSheet(*fake, scene, *scene.GetSPCompositionOrder(),
                                                                *descriptor, DD_DropMode(DD_DropMode::eOverwrite),
                                                                AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, -1), 0, true);
    }
    if (fake->m_kind != FakeTemplate::kTemplate)
        return false;
    scene.SetPalList(&palettes);
    auto* level = AS_VectorGraphicLevelObj::BuildLevel(UT_String("Inside"), scene.GetNextLevelId());
    scene.AddLevel(level);
    // Repeats one drawing name for the wanted number of frames: with m_frames at 3 the names are
    // w, w, w, so the level shows the same drawing over three frames.
    DrawingLevelTestSupport::Expose(*level, std::vector<const char*>(std::size_t(fake->m_frames), "w"));
    return true;
}

// The inner block ends the store before the bytes are taken, so nothing the store still does to
// the stream on its way out can be missed. LiveSceneRecord keeps the same order.
std::vector<unsigned char> Record(const CPersistentObjBase& object)
{
    DB_MemFile stream;
    {
        CPersistentStore store(stream, true);
        store.StoreObject(&object);
    }
    return BytesOf(stream);
}

// Stores the scene's levels and then their composition order as one run of bytes. Levels marked as
// deleted stay in the scene's list, for instance at index 1 of 3, and are passed over here, so
// they do not count as a difference. The palettes are set before the first level is stored.
std::vector<unsigned char> LiveSceneRecord(const CDopeSheetObj& scene)
{
    DB_MemFile stream;
    {
        CPersistentStore store(stream, true);
        store.SetPalettes(scene.GetPalList());
        for (std::size_t i = 0; i < scene.GetNumberOfLevel(); ++i) {
            if (!scene.GetLevelListElem(i).IsDeleted())
                store.StoreObject(scene.GetLevelListElem(i).GetLevel());
        }
        store.StoreObject(scene.GetSPCompositionOrder());
    }
    return BytesOf(stream);
}

// Finds the first byte where two records part and prints the surroundings of both. For 1 2 3
// against 1 2 4 the text starts with "differ at 2 of 3 and 3:" and marks 03 and 04 with a bracket.
// If one record is the start of the other, the position is the shorter length and the shorter dump
// has no marked byte.
std::string Difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size())
        return "equal";
    std::string text = "differ at " + std::to_string(at) + " of " + std::to_string(a.size()) + " and " +
                       std::to_string(b.size()) + ":";
    char hex[8];
    for (const auto* bytes : {&a, &b}) {
        text += "\n ";
        // Shows up to 8 bytes before the difference and 24 from it on: a difference at 20 prints
        // bytes 12 to 43. The test for at > 8 keeps the unsigned subtraction from wrapping below
        // zero near the start.
        for (std::size_t i = at > 8 ? at - 8 : 0; i < std::min(bytes->size(), at + 24); ++i) {
            std::snprintf(hex, sizeof hex, " %02x", (*bytes)[i]);
            text += (i == at ? "[" : "") + std::string(hex);
        }
    }
    return text;
}

AS_COVisIdxCol AllColumns(const CDopeSheetObj& scene)
{
    AS_COVisIdxCol columns;
    for (int i = 0; i < scene.GetSPCompositionOrder()->GetSize(); ++i)
        columns.emplace_back(AS_COVisIdx::kAllLevelsGroup, i);
    return columns;
}

// Callers pass the stream just as writing left it, so it is reset before the store is made. The
// caller owns the object returned. A DB_Exception is not caught here: GetDragLevelList turns it
// into false, while in a test it would end the test.
std::unique_ptr<DD_DragObject> ReadPayload(DB_MemFile& stream, DD_DropMode& mode)
{
    stream.Reset();
    CPersistentStore store(stream, true);
    return std::unique_ptr<DD_DragObject>(DD_DragUtil::GetDragObjectFromStore(store, mode, false));
}

} // namespace DragDropTest

// The template node is a member of the fixture and is registered by address, so the media manager
// works with this very object. AddEveryKind drops the same node into its "Clip" level.
void DragDropCommandTest::SetUp()
{
    CommandTest::SetUp();
    AS_MediaManager::GetInstance()->InsertTemplateNode(&m_template);
}

void DragDropCommandTest::TearDown()
{
    CommandTest::TearDown();
}

// The scene gets its id, name and the project's main palette list before it joins the project, so
// the project never holds a scene that is not set up. The pointer returned is the one given to the
// project.
CDopeSheetObj* DragDropCommandTest::AddEmptyScene(const char* name)
{
    auto* scene = new CDopeSheetObj();
    scene->Initialize(m_project->GetNextDopeSheetId(), UT_String(name), m_project->GetMainPaletteList());
    m_project->AddDopeSheet(scene, -1);
    return scene;
}

// Adds the level and then hangs it under its parent, or at the top with parent index -1 if none is
// named. Both indexes are looked up from ids after AddLevel, since the new level has no place in
// the order before that and an index taken earlier might have shifted. The result is what the
// scene itself finds under the id.
AS_DopeSheetLevelObj* DragDropCommandTest::Append(CDopeSheetObj& scene, AS_DopeSheetLevelObj* level,
                                                  DopeSheetLevelId parent)
{
    const DopeSheetLevelId id = level->GetLevelId();
    scene.AddLevel(level);
    AS_SPCompositionOrder& order = *scene.GetSPCompositionOrder();
    order.ChangeParent(order.GetIdxFromLevelId(id), parent == kNoLevelId ? -1 : order.GetIdxFromLevelId(parent));
    return scene.GetLevelPtr(id);
}

// Builds eight levels: "Rig" with "Ink" and "Voice" under it, "Scan", "Clip" and "Cam" by
// themselves, and "Tint" with "Params" under it. Parents are appended before their children
// because Append looks the parent up by id.
std::vector<DopeSheetLevelId> DragDropCommandTest::AddEveryKind(CDopeSheetObj& scene)
{
    auto* rig = static_cast<AS_PegLevelObj*>(
        Append(scene, AS_PegLevelObj::BuildLevel(UT_String("Rig"), scene.GetNextLevelId())));
    rig->SetStartFrame(2);
    // A dropped peg's loop becomes a fixed length: one that has one already compares whole.
    rig->SetLoopType(AS_PegLevelObj::eFixedLength);
    rig->SetLoopValue(4);
    auto* ink = static_cast<AS_DrawingLevelObj*>(Append(
        scene, AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), scene.GetNextLevelId()), rig->GetLevelId()));
    DrawingLevelTestSupport::Expose(*ink, {"1", "1", "2", "-", "3"});
    // The seed runs on from "Ink" into "Scan" instead of starting again, so no two drawings of the
    // scene are made from the same seed and a mix-up shows in the bytes.
    int seed = 0;
    for (auto it = ink->BeginDrawing(); it != ink->EndDrawing(); ++it)
        it->second.SetDrawingObj(DrawingLevelTestSupport::MakeVectorContent(2, ++seed));
    auto* voice = static_cast<AS_SoundLevel*>(
        Append(scene, AS_SoundLevel::BuildLevel(UT_String("Voice"), scene.GetNextLevelId()), rig->GetLevelId()));
    const std::vector<unsigned char> wav = WavBytes(22050 / 4, 300);
    unsigned count = 0;
    voice->DropSound(wav.data(), unsigned(wav.size()), UT_String("Hello"), 1, DD_DropMode(DD_DropMode::eInsert), count);
    auto* scan = static_cast<AS_DrawingLevelObj*>(
        Append(scene, AS_BitmapLevelObj::BuildLevel(UT_String("Scan"), scene.GetNextLevelId())));
    DrawingLevelTestSupport::Expose(*scan, {"a", "b", "b"});
    for (auto it = scan->BeginDrawing(); it != scan->EndDrawing(); ++it)
        it->second.SetDrawingObj(DrawingLevelTestSupport::MakeBitmapContent(++seed));
    auto* clip = static_cast<AS_MediaLinkLevelObj*>(
        Append(scene, AS_MediaLinkLevelObj::BuildLevel(UT_String("Clip"), scene.GetNextLevelId())));
    unsigned length = 0;
    clip->DropMedia(m_template, 0, DD_DropMode(DD_DropMode::eInsert), length);
    Append(scene, AS_CameraLevelObj::BuildLevel(UT_String("Cam"), scene.GetNextLevelId()));
    AS_DopeSheetLevelObj* tint =
        Append(scene, AS_EffectLevel::BuildLevel(UT_String("Tint"), scene.GetNextLevelId(),
                                                 FX_Factory::BuildEffect(FX_Factory::kColorTransform)));
    Append(scene, AS_ParamGroupLevel::BuildLevel(UT_String("Params"), scene.GetNextLevelId()), tint->GetLevelId());
    // The ids are read from the composition order after all levels are in, so they follow the
    // order of the columns, which need not be that in which the levels were added.
    std::vector<DopeSheetLevelId> ids;
    const AS_SPCompositionOrder& order = *scene.GetSPCompositionOrder();
    for (int i = 0; i < order.GetSize(); ++i)
        ids.push_back(order.GetLevelId(i));
    return ids;
}
