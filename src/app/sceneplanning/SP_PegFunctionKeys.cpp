/*
 * Builds a keyed copy of a peg function and hands it to the peg as an executed command. A caller
 * turns the scene frame into a function frame, has CopyKeyedAt make the copy, then passes it to
 * Apply.
 */
#include "app/sceneplanning/SP_PegFunctionKeys.h"

#include "document/commands/DC_ExecutedEdits.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <stdexcept>

namespace SP_PegFunctionKeys {

std::unique_ptr<CFunctionBase> CopyKeyedAt(CFunctionBase& function, int functionFrame, double value)
{
    std::unique_ptr<CFunctionBase> copy = function.Duplicate(true);
    // A negative number means that no key lies at the frame. For an existing key, MovePoint gets
    // that same frame again, so the value changes and the key stays in place.
    short const number = copy->GetKeyPointNumber(functionFrame);
    if (number >= 0) {
        double frame = functionFrame;
        copy->MovePoint(number, value, frame);
    } else {
        copy->AddPoint(SceneKeyPreferences::UseLinearSpline(), SceneKeyPreferences::CreateConstantKeyFrame(),
                       functionFrame, value, true);
    }
    return copy;
}

void Apply(DC_ExecutedEdits& edits, CAnimationSetObj* animationSet, AS_PegLevelObj& peg,
           DC_UpdatePegCommand::enPegDataType kind, std::unique_ptr<CFunctionBase> copy, bool atLastFrame)
{
    // The scene is checked before the copy is released, so when this throws, the unique_ptr still
    // deletes the copy.
    CDopeSheetObj* scene = animationSet ? animationSet->GetCurrentDopeSheet() : nullptr;
    if (!scene)
        throw std::invalid_argument("SP_PegFunctionKeys::Apply: no current scene");
    DC_UpdatePegCommand::stPegData_t data;
    data.newFunction = copy.release();
    data.noSnap = atLastFrame ? 1 : 0;
    // The command owns the copy from here, run or not.
    DC_UpdatePegCommand command(animationSet, peg.GetLevelId(), kind, data, scene->GetId());
    edits.Execute(command);
}

int FunctionFrame(AS_PegLevelObj const& peg, int sceneFrame)
{
    // Function frames count from the peg's first frame: with a first frame of 10, scene frame 15
    // is function frame 5 and scene frame 10 is 0.
    return sceneFrame - peg.FirstFrame();
}

bool IsLastFrame(AS_PegLevelObj const& peg, int sceneFrame)
{
    return sceneFrame == peg.LastFrame();
}

} // namespace SP_PegFunctionKeys
