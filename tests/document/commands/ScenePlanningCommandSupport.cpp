/*
 * Builds the scene the planning tests work on and turns its levels into byte strings that can be
 * compared before and after an edit. SetUp adds a peg with keyed functions, a drawing and a
 * camera, then empties the notice recorder so that a test sees only its own notices. The snapshots
 * all write through a project store into a memory file.
 */
#include "document/commands/ScenePlanningCommandSupport.h"

#include "document/motion/C3DFunction.h"
#include "document/motion/CFunctionBase.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/preferences/PR_Preferences.h"

#include <functional>

namespace {

constexpr int kPegStart = 3;
constexpr int kPegDuration = 10;

// The inner block ends the store's lifetime before the file's bytes are read.
std::vector<unsigned char> BytesWritten(const std::function<void(CPersistentStore&)>& write)
{
    DB_MemFile file;
    {
        CPersistentStore store(file, false);
        write(store);
    }
    return BytesOf(file);
}

} // namespace

std::vector<unsigned char> StoredBytes(const CPersistentObjBase& object)
{
    return BytesWritten([&](CPersistentStore& store) { store.StoreObject(&object); });
}

// Key frames below count from the peg's own start: rotation frame 4 is scene frame 7. Each
// function gets its inner key at a different frame, so a test can tell which of them an edit
// reached.
void ScenePlanningCommandTest::SetUp()
{
    CommandTest::SetUp();
    m_scene = m_project->GetDopeSheetAt(0);
    m_pegId = m_scene->GetNextLevelId();
    m_peg = AS_PegLevelObj::BuildPeg(UT_String("Peg"), m_pegId, kPegDuration);
    m_scene->AddLevel(m_peg);
    m_peg->SetStartFrame(kPegStart);
    AS_CommonPegLevel::Attributes& f = Functions();
    f.rotationAngle.Get()->MakeKeyPoint(4, 30, false, 0, false);
    f.scaleEW.Get()->MakeKeyPoint(5, 2, false, 0, false);
    f.scaleNS.Get()->MakeKeyPoint(6, 3, false, 0, false);
    f.skewingAngle.Get()->MakeKeyPoint(2, 10, false, 0, false);
    // AddPoint and MovePoint take these as variables; their values are not used afterwards.
    short number = -1;
    f.motionPath.Get()->AddPoint(false, C3DPoint(4, 5, 0), 4, number, false, false, 0);
    f.motionPath.Get()->AddPoint(false, C3DPoint(8, -2, 0), 7, number, false, false, 0);
    double frame = 0;
    f.pivotPath.Get()->MovePoint(0, C3DPoint(1, 1, 0), frame);
    // As drawing it would: sampling a path places the keys that are not locked in time.
    f.motionPath.Get()->DiscretizeCurve(true);

    m_drawingId = m_scene->GetNextLevelId();
    m_drawing = AS_VectorGraphicLevelObj::BuildLevel(UT_String("Drawing"), m_drawingId);
    m_scene->AddLevel(m_drawing);

    m_cameraId = m_scene->GetNextLevelId();
    m_camera = AS_CameraLevelObj::BuildCamera(UT_String("Camera A"), m_cameraId, 20, 0, 0);
    m_scene->AddLevel(m_camera);

    m_project->SetCurrentDopeSheet(m_scene->GetId());
    m_recorder.kinds.clear();
}

void ScenePlanningCommandTest::TearDown()
{
    // The preferences are one shared instance, so a snap setting left behind would reach later
    // tests.
    PR_Preferences::GetInstance()->DeleteUserPref(UT_String("Scene"));
    CommandTest::TearDown();
}

void ScenePlanningCommandTest::SetSnapPreference(bool on)
{
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("Scene"), UT_String("ShouldSnapLastFrame"), on ? 1 : 0);
}

// The common part is written separately because StoreWithoutCommon leaves it out. The three flags
// are compared alongside the bytes, so a change to them alone still shows.
ScenePlanningCommandTest::PegState ScenePlanningCommandTest::StateOfPeg()
{
    const auto bytes = BytesWritten([&](CPersistentStore& store) {
        m_peg->StoreWithoutCommon(store);
        m_peg->GetPegCommon()->Store(store);
    });
    const AS_PegLevelObj::Attributes& a = m_peg->GetAttributes();
    return {bytes, a.runtimeFlagA, a.runtimeFlagB, a.pivotFollowsChild};
}

// The name is appended after the properties, so a rename changes the snapshot too.
std::vector<unsigned char> ScenePlanningCommandTest::StateOfCamera()
{
    return BytesWritten([&](CPersistentStore& store) {
        m_camera->PropertyStore(store);
        store << m_camera->GetLevelName();
    });
}

std::vector<unsigned char> ScenePlanningCommandTest::StateOfElement()
{
    return BytesWritten([&](CPersistentStore& store) {
        m_drawing->PropertyStore(store);
        store << m_drawing->GetLevelName();
    });
}
