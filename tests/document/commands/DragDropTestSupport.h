#pragma once

#include "document/commands/CommandTestSupport.h"
#include "document/scene/AS_COVisIdx.h"
#include "document/scene/AS_LevelIds.h"
#include "document/scene/TB_QuenDalaTemplateInterface.h"
#include "document/scene/TB_TemplateMgrInterface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AS_DopeSheetLevelObj;
class CDopeSheetObj;
class DB_MemFile;
class DD_DragFileDescriptor;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;
class DD_DragObject;
class DD_DropMode;

namespace DragDropTest {

// A node of the test's library. A template's content is, by default, a scene of one vector level exposing one
// drawing over that many frames; given a payload stream, it is the stream's levels. The other kinds hold the bytes
// of their file.
class FakeTemplate : public TB_QuenDalaTemplateInterface
{
public:
    enum Kind
    {
        kTemplate,
        kImage,
        kSound,
        kMovie,
    };

    FakeTemplate(std::int64_t id, const char* name, int frames, Kind kind = kTemplate,
                 std::vector<unsigned char> bytes = {});
    UT_Id GetId() const override { return m_id; }
    UT_String GetName() const override { return m_name; }
    UT_String GetFullDisplayName() const override { return m_name; }
    void FailToLoad() const override {}
    std::unique_ptr<unsigned char[]> CloneFileBuffer() const override;
    unsigned int GetSize() const override { return unsigned(m_bytes.size()); }
    UT_Id GetVersionId() const override { return UT_Id(7); }
    DD_DragFileDescriptor* CreateDragFileDescriptor() const override;
    // The levels of the payload stream in the bytes; false without them.
    bool GetDragLevelList(std::unique_ptr<DD_DragLevelList>& levels,
                          std::unique_ptr<DD_DragLevelDescriptorList>& descriptors, int& version) const override;

    UT_Id m_id;
    UT_String m_name;
    int m_frames;
    Kind m_kind;
    std::vector<unsigned char> m_bytes;
};

// The library as the media see it: drops a fake template's content into a scene.
class FakeLibrary : public TB_TemplateMgrInterface
{
public:
    TB_NodeInterface* TryRecover(const UT_String&, bool) const override { return nullptr; }
    bool DropTemplateToDopeSheet(const TB_TemplateNodeInterface& node, CDopeSheetObj& scene,
                                 CM_PaletteList& palettes) const override;
};

// The bytes of an object as a memory stream stores it (a typed object).
std::vector<unsigned char> Record(const CPersistentObjBase& object);
// The stored scene without its deleted levels and last level id: what the scene holds for the user.
std::vector<unsigned char> LiveSceneRecord(const CDopeSheetObj& scene);
// Where two byte strings part, for failure messages: the offset, the lengths and the bytes around it.
std::string Difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);
// Every column of the scene in group 1, in order.
AS_COVisIdxCol AllColumns(const CDopeSheetObj& scene);

// A column of the scene's list of all levels, or of another of its groups.
inline AS_COVisIdx DragColumn(int index, AS_COVisIdx::eVisGroup group = AS_COVisIdx::kAllLevelsGroup)
{
    return AS_COVisIdx(group, index);
}
// The payload a stream holds (its drop mode merged into mode).
std::unique_ptr<DD_DragObject> ReadPayload(DB_MemFile& stream, DD_DropMode& mode);

} // namespace DragDropTest

// A project whose first scene is current, with a library of one template in its media manager, that can build
// scenes holding a level of every kind. The columns of such a scene, in group 1:
//   0 "Rig" peg (start frame 2) holding 1 "Ink" vector (1 1 2 - 3) and 2 "Voice" sound (a sound at frame 1),
//   3 "Scan" bitmap (a b b), 4 "Clip" media link (the template at frame 0), 5 "Cam" camera, 6 "Tint" colour
//   transform holding 7 "Params" parameter group.
class DragDropCommandTest : public CommandTest
{
protected:
    static constexpr const char* s_kinds = "PEGVECSNDBMPMMLCAMEFFPRM";

    void SetUp() override;
    void TearDown() override;

    // A scene of the project without any level (its level ids start again at 2001).
    CDopeSheetObj* AddEmptyScene(const char* name);
    // Fills the scene with the eight kinds above, their level ids in column order.
    std::vector<DopeSheetLevelId> AddEveryKind(CDopeSheetObj& scene);
    // Adds the level and hangs it as the last child of the parent (-1: last at the top level).
    AS_DopeSheetLevelObj* Append(CDopeSheetObj& scene, AS_DopeSheetLevelObj* level,
                                 DopeSheetLevelId parent = kNoLevelId);

    DragDropTest::FakeLibrary m_library;
    UT_Hook<TB_TemplateMgrInterface*>::ScopedOverride m_installed{TB_TemplateMgrInterface::Hook(), &m_library};
    DragDropTest::FakeTemplate m_template{91, "Walk", 4};
};
