// Templates that files of versions 30 and 31 name by path, opened where no template library finds them: their links
// are kept through saving and opening again, and found once a library has them.
#include "SceneTestSupport.h"

#include "NodeWithoutFile.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/scene/AS_DSCompositionOrder.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_MediaSequence.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "document/scene/TB_TemplateMgrInterface.h"
#include "document/scene/TB_TemplateNodeInterface.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/persist/DB_TypeIds.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CPenStyleList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kOldVersion = 30;
constexpr DopeSheetLevelId kMediaLevel = 2001;

class FakeTemplate : public NodeWithoutFile<TB_TemplateNodeInterface>
{
public:
    FakeTemplate(std::int64_t id, const char* name, const char* fullName)
        : m_id(UT_Id::FromValue(id)), m_name(name), m_fullName(fullName)
    {
    }
    UT_Id GetId() const override { return m_id; }
    UT_String GetName() const override { return m_name; }
    UT_String GetFullDisplayName() const override { return m_fullName; }
    void FailToLoad() const override {}

    UT_Id m_id;
    UT_String m_name;
    UT_String m_fullName;
};

// A library that recovers nothing: the templates it knows are entered into the project's node map by the test.
class EmptyLibrary : public TB_TemplateMgrInterface
{
public:
    TB_NodeInterface* TryRecover(const UT_String&, bool) const override { return nullptr; }
    bool DropTemplateToDopeSheet(const TB_TemplateNodeInterface&, CDopeSheetObj&, CM_PaletteList&) const override
    {
        return false;
    }
};

struct OldMedia
{
    bool local;
    const char* path; // with the backslashes of old files
};

// Files before version 41 hold 8-bit strings: a byte count, then the bytes.
void WriteByteString(CPersistentStore& store, const std::string& text)
{
    store << static_cast<std::uint32_t>(text.size());
    store.StoreBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// A media object in the stored form of version 30, as a new registered object: local flag, path, descriptor.
void WriteOldMedia(CPersistentStore& store, const OldMedia& media)
{
    store << static_cast<std::int16_t>(1) << static_cast<std::uint16_t>(DB_TypeId<AS_MediaObj>);
    store << media.local;
    WriteByteString(store, media.path);
    DD_DragTemplateFileDescriptor const descriptor;
    store.StoreObject(&descriptor);
}

// A project of version 30 written by hand: the media field holds each media in the old form, and one scene holds a
// media-link level showing each of them for ten frames. The parts written through their classes hold no text (the
// level has no name), since those write the strings of version 41 on.
std::unique_ptr<DB_MemFile> WriteOldProject(const std::vector<OldMedia>& medias)
{
    auto stream = std::make_unique<DB_MemFile>();
    CPersistentStore store(*stream, false);
    store.SetFileVersion(kOldVersion);
    store << static_cast<std::int32_t>(2);
    CM_PaletteList palettes;
    store.StoreObject(&palettes);

    // Stand-ins for the media as the level's sequences refer to them: back-references to the objects above.
    std::vector<UT_SharedPtr<AS_MediaObj>> standIns;
    store << static_cast<std::uint32_t>(medias.size());
    for (const OldMedia& media : medias) {
        WriteOldMedia(store, media);
        standIns.emplace_back(new AS_MediaObj());
        store.GetRegisterObjList().RegisterStore(standIns.back().Get());
    }

    store << static_cast<std::uint32_t>(1);
    store << static_cast<std::uint16_t>(DB_TypeId<CDopeSheetObj>) << static_cast<std::int32_t>(1);
    std::unique_ptr<AS_MediaLinkLevelObj> level(AS_MediaLinkLevelObj::BuildLevel(UT_String(), kMediaLevel));
    AS_MediaLinkLevelObj::SequenceList sequences;
    for (std::size_t i = 0; i < standIns.size(); ++i)
        sequences.emplace_back(standIns[i].Get(), unsigned(10 * i), unsigned(10 * i + 10), 0u);
    level->SetSequences(sequences);
    store.StoreObject(level.get());
    store << AS_DopeSheetId(1);
    WriteByteString(store, "Scene");
    store << true;
    AS_DSCompositionOrder dopeSheetOrder;
    AS_SPCompositionOrder scenePlanningOrder;
    scenePlanningOrder.AddLevel(kMediaLevel, true);
    store << static_cast<std::int32_t>(2);
    store.StoreObject(&dopeSheetOrder);
    store.StoreObject(&scenePlanningOrder);
    store << kMediaLevel << static_cast<std::int32_t>(-1);
    store << static_cast<std::uint32_t>(1) << AS_DopeSheetId(1);

    CPenStyleList pens;
    store.StoreObject(&pens);
    // Column settings of version 30: two empty maps and no flags.
    store << static_cast<std::uint16_t>(DB_TypeId<PR_UserColorSettings>) << static_cast<std::uint32_t>(0)
          << static_cast<std::uint32_t>(0);
    store << static_cast<std::int32_t>(12) << static_cast<std::int32_t>(375) << static_cast<std::int32_t>(500);
    stream->Reset();
    return stream;
}

// The project read from the stream at the version, published as the open one while it is read (the media of the
// scenes' sequences are looked up in the open project's manager).
std::unique_ptr<CAnimationSetObj> Open(DB_MemFile& stream, int version)
{
    auto project = std::make_unique<CAnimationSetObj>();
    CAnimationSetObj* const before = CAnimationSetObj::s_pAS;
    CAnimationSetObj::s_pAS = project.get();
    CPersistentStore reader(stream, false);
    reader.SetFileVersion(version);
    project->Load(reader);
    CAnimationSetObj::s_pAS = before;
    EXPECT_EQ(stream.GetBytesLeft(), 0u);
    return project;
}

std::unique_ptr<DB_MemFile> Save(const CAnimationSetObj& project)
{
    auto stream = std::make_unique<DB_MemFile>();
    CPersistentStore writer(*stream, false);
    project.Store(writer);
    stream->Reset();
    return stream;
}

std::vector<AS_MediaObj*> MediaOf(const CAnimationSetObj& project)
{
    std::vector<AS_MediaObj*> media;
    AS_MediaManager* manager = project.GetMediaManager();
    for (auto it = manager->Begin(); it != manager->End(); ++it)
        media.push_back(it->Get());
    return media;
}

// The stored form of a media object in a project file.
std::vector<unsigned char> StoredForm(const AS_MediaObj& media)
{
    DB_MemFile stream;
    CPersistentStore writer(stream, false);
    media.Store(writer);
    return BytesOf(stream);
}

class CompatibilityLink : public ::testing::Test
{
protected:
    UT_RecordingMessageHandler m_messages;
    UT_MsgHandlerSetter m_handler{&m_messages};
};

TEST_F(CompatibilityLink, AnOldProjectsLinkSurvivesSavingAndOpeningWithoutALibrary)
{
    std::unique_ptr<DB_MemFile> old = WriteOldProject({{true, "Moves\\Hop"}});
    std::unique_ptr<CAnimationSetObj> first = Open(*old, kOldVersion);
    std::vector<AS_MediaObj*> const media = MediaOf(*first);
    ASSERT_EQ(media.size(), 1u);
    EXPECT_TRUE(media[0]->IsCompatibilityLink());
    UT_String path;
    bool local = false;
    media[0]->GetCompatibilityURL(path, local);
    EXPECT_EQ(path, UT_String("Moves/Hop"));
    EXPECT_TRUE(local);
    UT_String fullPath;
    media[0]->GetFullPath(fullPath);
    EXPECT_EQ(fullPath, UT_String("Local/Moves/Hop"));
    std::vector<unsigned char> const firstForm = StoredForm(*media[0]);
    UT_Id const id = media[0]->GetGuid();

    std::unique_ptr<DB_MemFile> saved = Save(*first);
    std::unique_ptr<CAnimationSetObj> second = Open(*saved, CPersistentStore::kCurrentFileVersion);
    std::vector<AS_MediaObj*> const reopened = MediaOf(*second);
    ASSERT_EQ(reopened.size(), 1u) << "the media is still shown by its level";
    EXPECT_TRUE(reopened[0]->IsCompatibilityLink());
    EXPECT_EQ(reopened[0]->GetGuid(), id);
    EXPECT_EQ(StoredForm(*reopened[0]), firstForm) << "id and path byte for byte";
    reopened[0]->GetCompatibilityURL(path, local);
    EXPECT_EQ(path, UT_String("Moves/Hop"));
    EXPECT_TRUE(local);

    std::unique_ptr<DB_MemFile> savedAgain = Save(*second);
    std::unique_ptr<CAnimationSetObj> third = Open(*savedAgain, CPersistentStore::kCurrentFileVersion);
    ASSERT_EQ(MediaOf(*third).size(), 1u);
    EXPECT_EQ(StoredForm(*MediaOf(*third).front()), firstForm) << "a third generation is the first";
}

TEST_F(CompatibilityLink, AKeptLinkIsFoundByTheLibraryThatHasItsTemplate)
{
    std::unique_ptr<DB_MemFile> old = WriteOldProject({{false, "Moves\\Hop"}});
    std::unique_ptr<DB_MemFile> saved = Save(*Open(*old, kOldVersion));

    // A library whose catalog is open when the project is read.
    EmptyLibrary library;
    UT_Hook<TB_TemplateMgrInterface*>::ScopedOverride installed(TB_TemplateMgrInterface::Hook(), &library);
    FakeTemplate hop(77, "Hop", "Global/Moves/Hop");
    auto project = std::make_unique<CAnimationSetObj>();
    project->GetMediaManager()->InsertTemplateNode(&hop);
    CAnimationSetObj* const before = CAnimationSetObj::s_pAS;
    CAnimationSetObj::s_pAS = project.get();
    CPersistentStore reader(*saved, false);
    project->Load(reader);
    CAnimationSetObj::s_pAS = before;
    std::vector<AS_MediaObj*> const media = MediaOf(*project);
    ASSERT_EQ(media.size(), 1u);
    EXPECT_EQ(media[0]->GetTemplateNode(), &hop);
    EXPECT_EQ(media[0]->GetGuid(), hop.GetId());
    EXPECT_FALSE(media[0]->IsCompatibilityLink());
    EXPECT_EQ(media[0]->GetName(), UT_String("Hop"));
    project->GetMediaManager()->RemoveTemplateNode(hop.GetId());
}

TEST_F(CompatibilityLink, AKeptLinkIsFoundWhenItsCatalogOpensLater)
{
    std::unique_ptr<CAnimationSetObj> project = Open(*WriteOldProject({{true, "Moves\\Hop"}}), kOldVersion);
    AS_MediaObj* media = MediaOf(*project).front();
    FakeTemplate other(78, "Hop", "Global/Moves/Hop");
    FakeTemplate hop(79, "Hop", "Local/Moves/Hop");
    project->GetMediaManager()->InsertTemplateNode(&other);
    EXPECT_TRUE(media->IsCompatibilityLink()) << "a global template of that path is another template";
    project->GetMediaManager()->InsertTemplateNode(&hop);
    EXPECT_EQ(media->GetTemplateNode(), &hop);
    EXPECT_EQ(media->GetGuid(), hop.GetId());
    project->GetMediaManager()->RemoveTemplateNode(hop.GetId());
    project->GetMediaManager()->RemoveTemplateNode(other.GetId());
}

TEST_F(CompatibilityLink, TheUserIsToldOnceForAllTheLinksOfAProject)
{
    Open(*WriteOldProject({{true, "Moves\\Hop"}, {false, "Moves\\Skip"}, {true, "Walk"}}), kOldVersion);
    ASSERT_EQ(m_messages.GetMessages().size(), 1u);
    EXPECT_NE(m_messages.GetMessages().front().text.find(u"3"), UT_String::npos);

    // A project whose templates are all found says nothing.
    m_messages.Clear();
    Open(*WriteOldProject({}), kOldVersion);
    EXPECT_TRUE(m_messages.GetMessages().empty());
}

} // namespace
