#pragma once

#include "document/commands/CommandTestSupport.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <tuple>
#include <vector>

// The first scene with a peg of 10 frames starting at frame 3 whose functions have inner keys, a drawing level and a
// camera, all added to the current scene.
class ScenePlanningCommandTest : public CommandTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    AS_PegLevelObj& Peg() { return *m_peg; }
    AS_CommonPegLevel::Attributes& Functions() { return m_peg->GetPegCommon()->GetAttributes(); }
    AS_DopeSheetId SceneId() const { return m_scene->GetId(); }
    static void SetSnapPreference(bool on);

    // Everything a peg edit can change: the stored forms of the peg and its motion, and the flags that are not stored.
    using PegState = std::tuple<std::vector<unsigned char>, bool, bool, bool>;
    PegState StateOfPeg();
    std::vector<unsigned char> StateOfCamera();
    std::vector<unsigned char> StateOfElement();

    CDopeSheetObj* m_scene = nullptr;
    AS_PegLevelObj* m_peg = nullptr;
    AS_VectorGraphicLevelObj* m_drawing = nullptr;
    AS_CameraLevelObj* m_camera = nullptr;
    DopeSheetLevelId m_pegId = 0;
    DopeSheetLevelId m_drawingId = 0;
    DopeSheetLevelId m_cameraId = 0;
};

// The stored form of an object written through a project store.
std::vector<unsigned char> StoredBytes(const CPersistentObjBase& object);
