/*
 * Runs camera and element commands through the project's undo history and compares byte snapshots
 * of the level's state, along with the notification kinds the recorder collected. The fixture
 * builds commands for one camera and one drawing level, and ExpectExactUndoRedo takes a command
 * through run, undo, redo and a second undo. The remaining tests look at single rules: the zoom
 * range, refused names and levels, the signs of scales, and which scene is current when the camera
 * changes.
 */
#include "document/commands/DC_CameraElementCommand.h"

#include "document/commands/ScenePlanningCommandSupport.h"
#include "document/motion/CFunctionBase.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

using Camera = DC_UpdateCameraCommand;
using Element = DC_UpdateElementCommand;
using Kind = AS_DopeSheetUpdateData;

class DC_CameraElementCommands : public ScenePlanningCommandTest
{
protected:
    std::unique_ptr<Camera> MakeCamera(Camera::enCameraDataType kind, const Camera::stCAMERA_DATA_t& data)
    {
        return std::make_unique<Camera>(m_project.get(), m_cameraId, kind, data, SceneId());
    }
    std::unique_ptr<Element> MakeElement(Element::enElementDataType kind, const Element::stElementData_t& data)
    {
        return std::make_unique<Element>(m_project.get(), m_drawingId, kind, data, SceneId());
    }
    // A field-of-view function with one more key than the camera's.
    CFunctionBase* ChangedFOV()
    {
        auto copy = m_camera->GetFOVFunctionBox().Get()->Duplicate(true);
        copy->MakeKeyPoint(5, 60, false, 0, false);
        // Hands over a raw pointer, which the caller stores in data.function for the command to
        // take over. The camera's own function is not touched, because the key goes into the
        // duplicate.
        return copy.release();
    }

    // Runs the edit, checks that it changed the state, that undo restores it and redo repeats it exactly.
    template <class Command>
    void ExpectExactUndoRedo(Command& command, const std::function<std::vector<unsigned char>()>& state)
    {
        // The state is read afresh after each step and compared byte for byte, so an undo that
        // only comes close to the old values fails.
        const auto before = state();
        ASSERT_TRUE(Run(command));
        const auto after = state();
        // Without this check a command that does nothing would pass all the comparisons below.
        EXPECT_NE(after, before);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(state(), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(state(), after);
        // Ends undone, so a loop over kinds starts each round from the same state. A caller that
        // wants to look at the edited values has to redo first.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(state(), before);
    }
};

TEST_F(DC_CameraElementCommands, EveryCameraKindIsUndoneAndRedoneExactly)
{
    const UT_String name("Close-up");
    // Walks the enumerators as numbers, so a new kind is covered only if its value lies between
    // eMove and eRestoreRange.
    for (int kind = Camera::eMove; kind <= Camera::eRestoreRange; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Camera::stCAMERA_DATA_t data;
        data.offsetEW = 1;
        data.offsetNS = 2;
        data.offsetFB = 3;
        // Zoom gets a value inside the 10 to 150 range that the clamping test expects; 300 lies
        // outside it.
        data.value = kind == Camera::eZoom ? 45 : 300;
        data.frames = 14;
        data.startFrame = 4;
        data.flagA = kind == Camera::eZoom ? 0 : 1;
        data.name = &name;
        // Restoring a duration puts keys back for a reshape made before; here the keys stay as they are.
        if (kind == Camera::eZoom)
            data.function = ChangedFOV();
        else if (kind == Camera::eRestoreDuration || kind == Camera::eRestoreRange)
            data.function = m_camera->GetFOVFunctionBox().Get()->Duplicate(true).release();
        // The data, and with it any duplicated function, is made anew in each round, because the
        // command takes the function over.
        auto command = MakeCamera(static_cast<Camera::enCameraDataType>(kind), data);
        m_recorder.kinds.clear();
        ExpectExactUndoRedo(*command, [this] { return StateOfCamera(); });
        // Only the first kind is compared, the one from the first run, since the list also
        // collects what undo and redo send.
        EXPECT_EQ(m_recorder.kinds.front(), Kind::kCameraUpdated);
    }
}

TEST_F(DC_CameraElementCommands, ZoomIsClampedToTheFieldOfViewRange)
{
    // Each pair is the value asked for and the value stored: 5 is raised to 10, 200 is lowered to
    // 150, and 40 is inside the range and stays.
    for (auto [asked, stored] : {std::pair{5.0, 10.0}, std::pair{200.0, 150.0}, std::pair{40.0, 40.0}}) {
        Camera::stCAMERA_DATA_t data;
        data.value = asked;
        auto command = MakeCamera(Camera::eZoom, data);
        ASSERT_TRUE(Run(*command));
        EXPECT_DOUBLE_EQ(m_camera->GetFOVValue(), stored);
    }
}

TEST_F(DC_CameraElementCommands, RenamesToANameInUseAreRefusedAndKeepTheHistory)
{
    FileEarlierSteps();
    m_recorder.kinds.clear();
    // The first two names differ from "Camera A" and "Peg" only in case, so the comparison must
    // ignore case. Each level is also refused its own name: the camera "camera a", and the drawing
    // the name it already has.
    for (const UT_String& name : {UT_String("camera a"), UT_String("PEG"), m_drawing->GetLevelName()}) {
        Camera::stCAMERA_DATA_t cameraData;
        cameraData.name = &name;
        auto renameCamera = MakeCamera(Camera::eRename, cameraData);
        EXPECT_FALSE(Run(*renameCamera));
        Element::stElementData_t elementData;
        elementData.name = &name;
        auto renameElement = MakeElement(Element::eRename, elementData);
        EXPECT_FALSE(Run(*renameElement));
    }
    EXPECT_EQ(m_camera->GetLevelName(), UT_String("Camera A"));
    EXPECT_EQ(m_peg->GetLevelName(), UT_String("Peg"));
    ExpectEarlierStepsKept();
}

TEST_F(DC_CameraElementCommands, EveryElementKindIsUndoneAndRedoneExactly)
{
    const UT_String name("Hero");
    // Unequal scales, one of them negative, give the kinds something to change. Turning kept
    // proportions on, for instance, moves the horizontal scale from 2 to 1.5, as the next test
    // shows.
    m_drawing->SetScaleNS(-1.5);
    m_drawing->SetScaleEW(2);
    for (int kind = Element::eMove; kind <= Element::eRename; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Element::stElementData_t data;
        data.x = 1.25;
        data.y = -2.5;
        data.z = 3;
        data.value = 0.75;
        data.keepProportions = 1;
        data.elementType = AS_BaseLevelElement::kElementType2;
        data.name = &name;
        auto command = MakeElement(static_cast<Element::enElementDataType>(kind), data);
        m_recorder.kinds.clear();
        ExpectExactUndoRedo(*command, [this] { return StateOfElement(); });
        EXPECT_EQ(m_recorder.kinds.front(), Kind::kElementPlacementUpdated);
    }
}

TEST_F(DC_CameraElementCommands, ScalesKeepTheirSignsUnderKeptProportions)
{
    m_drawing->SetProportionalScaling(true);
    m_drawing->SetScaleEW(-2);
    Element::stElementData_t data;
    data.value = 3;
    auto vertical = MakeElement(Element::eVerticalScale, data);
    ASSERT_TRUE(Run(*vertical));
    // The vertical scale of 3 passes its size to the horizontal one, which keeps its own minus: -2
    // becomes -3.
    EXPECT_DOUBLE_EQ(m_drawing->GetScaleEW(), -3.0);

    m_drawing->SetProportionalScaling(false);
    m_drawing->SetScaleNS(-1.5);
    m_drawing->SetScaleEW(2);
    Element::stElementData_t keep;
    keep.keepProportions = 1;
    auto keepOn = MakeElement(Element::eKeepProportions, keep);
    ASSERT_TRUE(Run(*keepOn));
    // Turning the flag on gives the horizontal scale the size of the vertical one, 1.5 from -1.5,
    // but leaves it positive.
    EXPECT_DOUBLE_EQ(m_drawing->GetScaleEW(), 1.5);
    ASSERT_TRUE(History().Undo());
    EXPECT_FALSE(m_drawing->IsProportionalScaling());
    // The old 2 cannot be worked out from 1.5, so the undo step has to carry the scale as well as
    // the flag.
    EXPECT_DOUBLE_EQ(m_drawing->GetScaleEW(), 2.0);
}

TEST_F(DC_CameraElementCommands, FlippingTwiceRestoresTheElement)
{
    m_drawing->SetScaleEW(1.5);
    const auto before = StateOfElement();
    auto flip = MakeElement(Element::eFlipHorizontal, {});
    ASSERT_TRUE(Run(*flip));
    EXPECT_DOUBLE_EQ(m_drawing->GetScaleEW(), -1.5);
    // Runs the same command object again, so it must read the scale at each run: 1.5 becomes -1.5
    // and then 1.5 again.
    ASSERT_TRUE(Run(*flip));
    EXPECT_EQ(StateOfElement(), before);
}

TEST_F(DC_CameraElementCommands, ProportionalScalingSetsBothScalesAndUndoes)
{
    DC_UpdateElementProportionalScaling command(m_project.get(), m_drawingId, 2, -3, SceneId());
    ExpectExactUndoRedo(command, [this] { return StateOfElement(); });
    // ExpectExactUndoRedo has left the edit undone, so it is redone before the scales are read.
    ASSERT_TRUE(History().Redo());
    EXPECT_DOUBLE_EQ(m_drawing->GetScaleEW(), 2.0);
    EXPECT_DOUBLE_EQ(m_drawing->GetScaleNS(), -3.0);
    EXPECT_EQ(m_recorder.kinds.back(), Kind::kCameraUpdated);
}

TEST_F(DC_CameraElementCommands, CurrentCameraChangesAndNotifiesOnlyInTheCurrentScene)
{
    AS_CameraLevelObj* const previous = m_scene->GetCurrentCamera();
    // A scene may have no current camera. kNoLevelId then stands for it, and undo has to lead back
    // to a null pointer.
    const DopeSheetLevelId previousId = previous ? previous->GetLevelId() : kNoLevelId;
    DC_SetCurrentCameraCommand command(m_project.get(), SceneId(), previousId, m_cameraId);
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(m_scene->GetCurrentCamera(), m_camera);
    // Comparing the whole list also proves that nothing else was sent.
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kCurrentCameraSet});

    CDopeSheetObj* other = AddScene("Other");
    m_project->SetCurrentDopeSheet(other->GetId());
    m_recorder.kinds.clear();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_scene->GetCurrentCamera(), previous);
    // Undo brings the scene back first (kind 5), then changes the camera there.
    EXPECT_EQ(m_recorder.kinds.back(), Kind::kCurrentCameraSet);

    // The undo made the first scene current again, so the test leaves it once more before changing
    // its camera from elsewhere.
    m_project->SetCurrentDopeSheet(other->GetId());
    m_recorder.kinds.clear();
    DC_SetCurrentCameraCommand elsewhere(m_project.get(), SceneId(), previousId, m_cameraId);
    // Executed directly instead of through the history, so no step is filed and the returned
    // inverse has to be deleted here. The camera still changes, but without a notification.
    UT_Command* inverse = elsewhere.Execute();
    delete inverse;
    EXPECT_EQ(m_scene->GetCurrentCamera(), m_camera);
    EXPECT_TRUE(m_recorder.kinds.empty());
}

// A level of another kind than the command works on is refused and the history stays as it was.
TEST_F(DC_CameraElementCommands, LevelsOfTheWrongKindAreRefused)
{
    FileEarlierSteps();
    // Cleared after the earlier steps are filed, because the last check expects that none of the
    // refused commands notified.
    m_recorder.kinds.clear();
    const auto pegBefore = StateOfPeg();
    auto onPeg =
        std::make_unique<Camera>(m_project.get(), m_pegId, Camera::eMove, Camera::stCAMERA_DATA_t{}, SceneId());
    EXPECT_FALSE(Run(*onPeg));
    auto elementOnCamera =
        std::make_unique<Element>(m_project.get(), m_cameraId, Element::eMove, Element::stElementData_t{}, SceneId());
    EXPECT_FALSE(Run(*elementOnCamera));
    DC_SetCurrentCameraCommand currentOnDrawing(m_project.get(), SceneId(), m_cameraId, m_drawingId);
    EXPECT_FALSE(Run(currentOnDrawing));
    DC_UpdateElementProportionalScaling scaleOnPeg(m_project.get(), m_pegId, 2, 2, SceneId());
    EXPECT_FALSE(Run(scaleOnPeg));
    // This id belongs to no level at all, unlike the ones above, which name levels of another
    // kind.
    auto missing =
        std::make_unique<Element>(m_project.get(), 987654, Element::eMove, Element::stElementData_t{}, SceneId());
    EXPECT_FALSE(Run(*missing));
    EXPECT_EQ(StateOfPeg(), pegBefore);
    ExpectEarlierStepsKept();
    EXPECT_TRUE(m_recorder.kinds.empty());
}

TEST_F(DC_CameraElementCommands, CameraCommandsDroppedUnexecutedDeleteTheirFunction)
{
    Camera::stCAMERA_DATA_t data;
    // The command is destroyed without having run, so its destructor is the only place left that
    // can free this function.
    data.function = ChangedFOV();
    auto command = MakeCamera(Camera::eZoom, data);
    EXPECT_EQ(command->GetLabel(), UT_String("Zoom Camera"));
}

} // namespace
