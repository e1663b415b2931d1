#pragma once

#include "document/commands/DC_Command.h"
#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/scene/AS_COVisIdx.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/strings/UT_String.h"

#include <array>
#include <memory>

class AS_EffectLevel;
class CFunctionBase;
class FX_ColorTransform;
class SPO_SettingsMgr;

// The edits of effect levels: making them, the key frames and channels of a colour transform, and where an effect
// lies in time. The commands after the first act on an effect level of the current scene (undo and redo make the
// command's scene current first) and refuse, changing nothing, when the level is missing or its effect is not of
// the kind they change.

// A channel of a colour transform (factors, then offsets, red, green, blue, alpha), and the data kinds of
// DC_GeneralEffectCommand.
enum enCTDataType : int
{
    kCTRedMultiplicative = 0,
    kCTGreenMultiplicative = 1,
    kCTBlueMultiplicative = 2,
    kCTAlphaMultiplicative = 3,
    kCTRedAdditive = 4,
    kCTGreenAdditive = 5,
    kCTBlueAdditive = 6,
    kCTAlphaAdditive = 7,

    kCTNoData = 0,
    kCTTiming = 1,
    kCTTimingAndFunctions = 2,
};

// Makes count effect levels of the effect type under unique names from the requested one, each with a parameter
// level per parameter of its effect, placed under it and shown in the scene.
class DC_CreateEffectCommand : public DC_Command
{
public:
    // The position is kept for callers that pass one; new levels go where the scene adds levels.
    DC_CreateEffectCommand(CAnimationSetObj* animationSet, bool notify, const UT_String& name, int count,
                           int effectType, AS_COVisIdx position, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;

private:
    UT_String m_name;
    int m_effectType;
    AS_COVisIdx m_position;
    int m_count;
};

// Makes the frame a key frame of every channel of the colour transform.
class DC_AddColorTransformPointCommand : public DC_ScenePlanningCommand
{
public:
    DC_AddColorTransformPointCommand(CAnimationSetObj* animationSet, SPO_SettingsMgr* settings, DopeSheetLevelId level,
                                     int frame, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;

private:
    int m_frame;
    DopeSheetLevelId m_level;
    SPO_SettingsMgr* m_settings;
};

// Takes the key frame out of every channel of the colour transform.
class DC_DeleteColorTransformPointCommand : public DC_ScenePlanningCommand
{
public:
    DC_DeleteColorTransformPointCommand(CAnimationSetObj* animationSet, SPO_SettingsMgr* settings,
                                        DopeSheetLevelId level, int frame, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;

private:
    DopeSheetLevelId m_level;
    int m_frame;
    SPO_SettingsMgr* m_settings;
};

// Replaces one channel of the colour transform by a copy of the function it carries, in which the key at its frame
// (a scene frame) takes its value; frame -1 installs the copy unchanged.
class DC_UpdateColorTransformCommand : public DC_ScenePlanningCommand
{
public:
    // A function with the key frame and value to give it; holds its own copy of the function.
    class FunctionWithInfo
    {
    public:
        FunctionWithInfo(int frameNumber, double value, CFunctionBase& function);
        FunctionWithInfo(const FunctionWithInfo& other);
        FunctionWithInfo& operator=(const FunctionWithInfo& other);
        ~FunctionWithInfo();

        int GetFrameNumber() const { return m_frameNumber; }
        double GetFunctionValue() const { return m_value; }
        CFunctionBase& GetFunction() const { return *m_function; }

    private:
        int m_frameNumber;
        double m_value;
        std::unique_ptr<CFunctionBase> m_function;
    };

    DC_UpdateColorTransformCommand(CAnimationSetObj* animationSet, DopeSheetLevelId level, enCTDataType channel,
                                   const FunctionWithInfo& function, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;

private:
    enCTDataType m_channel;
    FunctionWithInfo m_function;
    DopeSheetLevelId m_level;
};

// Sets where an effect level lies in time: kind kCTTiming sets the start frame, range and duration and rescales the
// effect's functions to the duration; kind kCTTimingAndFunctions sets the same and installs the eight functions it
// carries instead of rescaling. Each undoes the other, so that undoing a rescale puts back the exact functions.
class DC_GeneralEffectCommand : public DC_ScenePlanningCommand
{
public:
    struct stCTData_t
    {
        double startFrame = 0;
        int range = 0;
        int duration = 0;
        // One per channel; empty for kind kCTTiming. The command owns them until it installs them.
        std::array<std::unique_ptr<CFunctionBase>, 8> functions;
    };

    DC_GeneralEffectCommand(CAnimationSetObj* animationSet, DopeSheetLevelId level, enCTDataType kind, stCTData_t data,
                            const AS_DopeSheetId& scene);
    ~DC_GeneralEffectCommand() override;
    UT_Command* Execute() override;

private:
    UT_Command* MakeInverse(AS_EffectLevel& level) const;

    bool m_executed = false;
    enCTDataType m_kind;
    stCTData_t m_data;
    DopeSheetLevelId m_level;
};
