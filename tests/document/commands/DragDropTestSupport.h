#pragma once

#include "document/commands/CommandTestSupport.h"
#include "document/scene/AS_COVisIdx.h"
#include "document/scene/AS_LevelIds.h"
#include "document/scene/TB_Node.h"

#include <memory>
#include <string>
#include <vector>

class AS_DopeSheetLevelObj;
class CDopeSheetObj;
class DB_MemFile;
class DD_DragObject;
class DD_DropMode;

namespace DragDropTest {

// A template of the test's library: a scene of one vector level exposing one drawing over that many frames.
class FakeTemplate : public TB_QuenDalaTemplate
{
public:
    FakeTemplate(std::int64_t id, const char* name, int frames);
    UT_Id GetId() const override { return m_id; }
    UT_String GetName() const override { return m_name; }
    UT_String GetFullDisplayName() const override { return m_name; }
    void FailToLoad() const override {}
    bool GetDragLevelList(std::unique_ptr<DD_DragLevelList>& levels,
                          std::unique_ptr<DD_DragLevelDescriptorList>& descriptors, int& version) const override;
    UT_Id GetVersionId() const override { return UT_Id(7); }

    UT_Id m_id;
    UT_String m_name;
    int m_frames;
};

// The library as the media see it: drops a fake template's content into a scene.
class FakeLibrary : public TB_TemplateMgr
{
public:
    TB_Node* TryRecover(const UT_String&, bool) const override { return nullptr; }
    bool DropTemplateToDopeSheet(const TB_TemplateNode& node, CDopeSheetObj& scene,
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
    UT_Hook<TB_TemplateMgr*>::ScopedOverride m_installed{TB_TemplateMgr::Hook(), &m_library};
    DragDropTest::FakeTemplate m_template{91, "Walk", 4};
};
