#pragma once

#include <memory>

class AS_PegLevelObj;
class C3DFunction;
class CAnimationSetObj;
class CFunctionBase;
class DC_ExecutedEdits;
class UT_ComplexCommand;

// The keyframe edits on the motion functions of one peg at one frame. The whole-peg operations never edit a peg's
// function in place: each edits a copy and hands it over through one peg command, so one undo step restores all.
// They take a scene frame and the peg's index in the current scene's composition order ("level").
class SP_Keyframe
{
public:
    SP_Keyframe() = delete;

    // Which functions an operation edits.
    struct Functions
    {
        bool motionPath = false;
        bool rotation = false;
        bool scale = false;
        bool skew = false;
        bool velocity = false;
        bool pivot = false;
    };

    // Each runs its peg commands at once into edits and then tells the views; false (nothing done, no notice) when
    // the level is no peg, the frame lies outside it, or no side is left to edit.
    static bool AddKeyFrame(DC_ExecutedEdits& edits, CAnimationSetObj* animationSet, int frame, int level, bool atFrame,
                            bool left, bool right, const Functions& functions, bool constant);
    // Velocity and the pivot path are never made uniform; skew only with motion path, rotation and scale together.
    static bool UniformKeyframe(DC_ExecutedEdits& edits, CAnimationSetObj* animationSet, int frame, int level,
                                bool left, bool right, const Functions& functions);
    static bool DeleteKeyframe(DC_ExecutedEdits& edits, CAnimationSetObj* animationSet, int frame, int level,
                               const Functions& functions);

    // The same, handing back the inverses of what ran (null when refused) for the caller to record.
    static std::unique_ptr<UT_ComplexCommand> AddKeyFrame(CAnimationSetObj* animationSet, int frame, int level,
                                                          bool atFrame, bool left, bool right,
                                                          const Functions& functions, bool constant);
    static std::unique_ptr<UT_ComplexCommand> UniformKeyframe(CAnimationSetObj* animationSet, int frame, int level,
                                                              bool left, bool right, const Functions& functions);
    static std::unique_ptr<UT_ComplexCommand> DeleteKeyframe(CAnimationSetObj* animationSet, int frame, int level,
                                                             const Functions& functions);

    // Appends to group, without running them, peg commands that set or clear the constant flag of the key at the
    // function frame; a function with no key there gets none. Velocity and the pivot path have no such flag here.
    static void SetConstantInterval(CAnimationSetObj* animationSet, AS_PegLevelObj* peg, int functionFrame,
                                    bool constant, const Functions& functions, UT_ComplexCommand& group);

    // In place: a key at the function frame keeping the curve's value, and with left or right a hold key one frame
    // before or after it carrying the neighbour's value when that neighbour lies further than one frame away.
    static void AddKeyframeToFunction(CFunctionBase& function, int functionFrame, bool left, bool right);
    static void AddKeyframeTo3DFunction(C3DFunction& path, int functionFrame, bool left, bool right, bool constant);
    // In place: the key at the function frame holds its value up to the next differing key on each side.
    static void UniformKeyframeToFunction(CFunctionBase& function, int functionFrame, bool left, bool right);
    static void UniformKeyframeTo3DFunction(C3DFunction& path, int functionFrame, bool left, bool right);
};
