/*
 * Carries out undoable edits on effect levels: creating them with their parameter levels, adding
 * or removing key frames, replacing one colour channel, and shifting or rescaling an effect in
 * time. Execute checks its target, prepares or returns the command that undoes the edit, and
 * notifies observers once the change is made. Edits of existing levels build the inverse before
 * touching anything, because it may have to copy the current state. Functions are passed to a
 * colour transform through InstallChannel, which settles who owns them afterwards.
 */
#include "document/commands/DC_EffectCommand.h"

#include "document/commands/DC_CreateLevelCommand.h"
#include "document/motion/CInterpolation.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_ParamGroupLevel.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_ColorTransform.h"
#include "document/scene/FX_Factory.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_LoadString.h"

namespace {

using Kind = AS_DopeSheetUpdateData;

// The channel updaters of a colour transform, in channel order.
using Updater = void (FX_ColorTransform::*)(CFunctionBase*);
// Indexed by channel number, so the order must follow enCTDataType: entry 4 updates the red offset
// because kCTRedAdditive is 4.
constexpr std::array<Updater, 8> kUpdaters = {
    &FX_ColorTransform::UpdateRedMultiplicative,  &FX_ColorTransform::UpdateGreenMultiplicative,
    &FX_ColorTransform::UpdateBlueMultiplicative, &FX_ColorTransform::UpdateAlphaMultiplicative,
    &FX_ColorTransform::UpdateRedAdditive,        &FX_ColorTransform::UpdateGreenAdditive,
    &FX_ColorTransform::UpdateBlueAdditive,       &FX_ColorTransform::UpdateAlphaAdditive,
};

bool IsChannel(int channel)
{
    return channel >= 0 && channel < static_cast<int>(kUpdaters.size());
}

// Hands the function to the channel; one the transform does not take stays with the caller's pointer.
void InstallChannel(FX_ColorTransform& transform, int channel, std::unique_ptr<CFunctionBase>& function)
{
    // An empty slot leaves the channel with the function it has.
    if (!function)
        return;
    (transform.*kUpdaters[static_cast<std::size_t>(channel)])(function.get());
    // The updater returns nothing, so acceptance is found by reading the channel back. Only when
    // the transform holds this very pointer is ownership given up; releasing it otherwise would
    // leak the function, and keeping it after acceptance would delete it under the transform.
    if (transform.GetFunction(static_cast<FX_ColorTransform::Row>(channel)) == function.get())
        function.release();
}

// Null covers three cases at once: no level, a level without an effect, and an effect of another
// type.
FX_ColorTransform* ColorTransformOf(AS_EffectLevel* level)
{
    return level ? dynamic_cast<FX_ColorTransform*>(level->GetEffect()) : nullptr;
}

// An effect update, naming the level when given one.
void NotifyEffect(CAnimationSetObj* animationSet, Kind::enNotifKind kind, AS_EffectLevel* level = nullptr)
{
    Kind update(kind, Kind::kEffectCategory);
    update.m_level = level;
    animationSet->GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, update);
}

// The key-frame commands: the change, then the effect panel's settings and the views are told.
template <class Inverse>
UT_Command* ChangeKeyFrame(CAnimationSetObj* animationSet, SPO_SettingsMgr* settings, DopeSheetLevelId levelId,
                           int frame, const AS_DopeSheetId& scene, void (FX_ColorTransform::*change)(int))
{
    auto* level = DC_ScenePlanning::CurrentLevelAs<AS_EffectLevel>(animationSet, levelId);
    FX_ColorTransform* transform = ColorTransformOf(level);
    if (!transform)
        return UT_Command::Refused();
    // Built before the change, so that a failed allocation leaves the key frames alone. It holds
    // the same level, frame and scene, and its own execution returns the opposite command again,
    // which gives redo.
    auto inverse = std::make_unique<Inverse>(animationSet, settings, levelId, frame, scene);
    (transform->*change)(frame);
    if (settings)
        settings->UpdateAllObserver(nullptr, SPO_SettingsUpdateData());
    NotifyEffect(animationSet, Kind::kColorTransformPointChanged, level);
    return inverse.release();
}

} // namespace

// --- DC_CreateEffectCommand --------------------------------------------------------------------------------------

DC_CreateEffectCommand::DC_CreateEffectCommand(CAnimationSetObj* animationSet, bool notify, const UT_String& name,
                                               int count, int effectType, AS_COVisIdx position,
                                               const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_name(name), m_effectType(effectType), m_position(position),
      m_count(count)
{
}

UT_Command* DC_CreateEffectCommand::Execute()
{
    CDopeSheetObj* scene = GetScene();
    if (!scene || m_count <= 0)
        return UT_Command::Refused();
    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    std::vector<DopeSheetLevelId> levels;
    std::vector<AS_CommonLevelId> commonIds;
    // A creation that fails part-way takes back what it made, so that it leaves the scene as it was.
    auto takeBack = [&] {
        // Works from the ids gathered so far, so levels of earlier passes go as well: if the third
        // of three effects fails, the first two are removed with their parameter levels.
        for (const DopeSheetLevelId id : levels)
            scene->DeleteLevel(id, false);
        return UT_Command::Refused();
    };
    // Each new level passes through here, since the list of ids serves the clean-up, the
    // notification and the inverse alike. A level added without being recorded would survive an
    // undo.
    auto add = [&](AS_DopeSheetLevelObj* level) {
        levels.push_back(level->GetLevelId());
        commonIds.push_back(level->GetCommonLevelId());
        scene->AddLevel(level);
        return level->GetLevelId();
    };
    for (int pass = 0; pass < m_count; ++pass) {
        // Asked anew on each pass, because the levels made by earlier passes are in the scene by
        // then and their names are taken.
        const UT_String name = scene->UniqLevelName(m_name);
        if (name.empty()) {
            UT_MessageBox(UT_MessageHandler::kError, UT_String(),
                          UT_LoadString(UT_String("IDS_DC_CANT_CREATE_LEVEL_WITH_NAME"), "DC_Strings"));
            return takeBack();
        }
        FX_Base* effect = FX_Factory::BuildEffect(static_cast<FX_Factory::FXType>(m_effectType));
        if (!effect)
            return takeBack();
        const DopeSheetLevelId effectLevel = add(AS_EffectLevel::BuildLevel(name, scene->GetNextLevelId(), effect));
        // An effect comes before its parameters in the id list. With a count of 2 and three
        // parameters per effect, this makes 2 * (1 + 3) = 8 levels.
        for (const UT_String& parameter : effect->GetParamList()) {
            const DopeSheetLevelId id = add(AS_ParamGroupLevel::BuildLevel(parameter, scene->GetNextLevelId()));
            // Without a composition order the parameter level still exists, but is neither shown
            // nor placed under its effect.
            if (!order)
                continue;
            // Positions are looked up by id for every parameter rather than kept, as an index is
            // only a place in the order, while the id stays with the level.
            const int index = order->GetIdxFromLevelId(id);
            order->SetSceneVisible(index, true);
            order->ChangeParent(index, order->GetIdxFromLevelId(effectLevel));
        }
    }
    // Sent once after the last pass, so observers get the complete list and hear nothing of a
    // creation that was taken back.
    if (IsNotify())
        GetNotifProxy()->NotifyLevelList(nullptr, Kind::kLevelsCreated, *scene, levels, commonIds);
    return new DC_RemoveLevelCommand(GetAnimationSet(), IsNotify(), GetSceneId(), levels);
}

// --- Key frames --------------------------------------------------------------------------------------------------

DC_AddColorTransformPointCommand::DC_AddColorTransformPointCommand(CAnimationSetObj* animationSet,
                                                                   SPO_SettingsMgr* settings, DopeSheetLevelId level,
                                                                   int frame, const AS_DopeSheetId& scene)
    : DC_ScenePlanningCommand(animationSet, GUT_CommandContext(scene)), m_frame(frame), m_level(level),
      m_settings(settings)
{
}

UT_Command* DC_AddColorTransformPointCommand::Execute()
{
    return ChangeKeyFrame<DC_DeleteColorTransformPointCommand>(GetAnimationSet(), m_settings, m_level, m_frame,
                                                               GetSceneId(), &FX_ColorTransform::AddKeyFrame);
}

DC_DeleteColorTransformPointCommand::DC_DeleteColorTransformPointCommand(CAnimationSetObj* animationSet,
                                                                         SPO_SettingsMgr* settings,
                                                                         DopeSheetLevelId level, int frame,
                                                                         const AS_DopeSheetId& scene)
    : DC_ScenePlanningCommand(animationSet, GUT_CommandContext(scene)), m_level(level), m_frame(frame),
      m_settings(settings)
{
}

UT_Command* DC_DeleteColorTransformPointCommand::Execute()
{
    return ChangeKeyFrame<DC_AddColorTransformPointCommand>(GetAnimationSet(), m_settings, m_level, m_frame,
                                                            GetSceneId(), &FX_ColorTransform::RemoveKeyFrame);
}

// --- DC_UpdateColorTransformCommand ------------------------------------------------------------------------------

DC_UpdateColorTransformCommand::FunctionWithInfo::FunctionWithInfo(int frameNumber, double value,
                                                                   CFunctionBase& function)
    : m_frameNumber(frameNumber), m_value(value), m_function(function.Duplicate(true))
{
}

// Duplicates the function through the main constructor, so no two objects share one and each can
// delete its own.
DC_UpdateColorTransformCommand::FunctionWithInfo::FunctionWithInfo(const FunctionWithInfo& other)
    : FunctionWithInfo(other.m_frameNumber, other.m_value, *other.m_function)
{
}

DC_UpdateColorTransformCommand::FunctionWithInfo&
DC_UpdateColorTransformCommand::FunctionWithInfo::operator=(const FunctionWithInfo& other)
{
    if (this != &other) {
        m_frameNumber = other.m_frameNumber;
        m_value = other.m_value;
        m_function = other.m_function->Duplicate(true);
    }
    return *this;
}

// Defined here because the header only declares CFunctionBase, and the unique_ptr needs the
// complete type to delete it.
DC_UpdateColorTransformCommand::FunctionWithInfo::~FunctionWithInfo() = default;

DC_UpdateColorTransformCommand::DC_UpdateColorTransformCommand(CAnimationSetObj* animationSet, DopeSheetLevelId level,
                                                               enCTDataType channel, const FunctionWithInfo& function,
                                                               const AS_DopeSheetId& scene)
    : DC_ScenePlanningCommand(animationSet, GUT_CommandContext(scene)), m_channel(channel), m_function(function),
      m_level(level)
{
}

UT_Command* DC_UpdateColorTransformCommand::Execute()
{
    auto* level = DC_ScenePlanning::CurrentLevelAs<AS_EffectLevel>(GetAnimationSet(), m_level);
    FX_ColorTransform* transform = ColorTransformOf(level);
    if (!transform || !IsChannel(m_channel))
        return UT_Command::Refused();
    CFunctionBase* current = transform->GetFunction(static_cast<FX_ColorTransform::Row>(m_channel));
    // Frame -1 makes the inverse install the present function unchanged. The value passed with it
    // has no effect, since it is only read for frames from 0 up.
    auto inverse = std::make_unique<DC_UpdateColorTransformCommand>(
        GetAnimationSet(), m_level, m_channel, FunctionWithInfo(-1, m_function.GetFunctionValue(), *current),
        GetSceneId());

    // The transform will own what is installed, so it gets a fresh copy and the command keeps its
    // own for another run.
    std::unique_ptr<CFunctionBase> function = m_function.GetFunction().Duplicate(true);
    if (m_function.GetFrameNumber() >= 0) {
        // Keys are counted from the level's start: with a start frame of 10, scene frame 14 looks
        // for a key at 4. If there is no key there, the result is negative and the copy goes in
        // with its keys as they were.
        const short key = function->GetKeyPointNumber(m_function.GetFrameNumber() - level->GetStartFrame());
        double value = m_function.GetFunctionValue();
        double frame = 0;
        if (key >= 0)
            function->MovePoint(key, value, frame);
    }
    InstallChannel(*transform, m_channel, function);
    // A pointer still held here means the transform did not take the function. The copy and the
    // prepared inverse are then dropped, and nobody is notified.
    if (function)
        return UT_Command::Refused();
    NotifyEffect(GetAnimationSet(), Kind::kColorTransformUpdated);
    return inverse.release();
}

// --- DC_GeneralEffectCommand -------------------------------------------------------------------------------------

DC_GeneralEffectCommand::DC_GeneralEffectCommand(CAnimationSetObj* animationSet, DopeSheetLevelId level,
                                                 enCTDataType kind, stCTData_t data, const AS_DopeSheetId& scene)
    : DC_ScenePlanningCommand(animationSet, GUT_CommandContext(scene)), m_kind(kind), m_data(std::move(data)),
      m_level(level)
{
}

DC_GeneralEffectCommand::~DC_GeneralEffectCommand() = default;

// Records the level's present timing, so it must run before Execute sets anything. For example, if
// a rescale takes the duration from 20 to 40, the inverse holds 20 and copies of the current
// functions; undoing it returns a kCTTiming command holding 40, which rescales again.
UT_Command* DC_GeneralEffectCommand::MakeInverse(AS_EffectLevel& level) const
{
    stCTData_t data;
    data.startFrame = level.GetStartFrame();
    data.range = level.Range();
    data.duration = level.GetFunctionDuration();
    // Any other kind gets an inverse that changes no timing and only notifies.
    enCTDataType kind = kCTNoData;
    if (m_kind == kCTTiming) {
        kind = kCTTimingAndFunctions;
        // For another type of effect the function slots stay empty.
        if (FX_ColorTransform* transform = ColorTransformOf(&level)) {
            for (std::size_t channel = 0; channel < data.functions.size(); ++channel)
                data.functions[channel] =
                    transform->GetFunction(static_cast<FX_ColorTransform::Row>(channel))->Duplicate(true);
        }
    } else if (m_kind == kCTTimingAndFunctions) {
        kind = kCTTiming;
    }
    return new DC_GeneralEffectCommand(GetAnimationSet(), m_level, kind, std::move(data), GetSceneId());
}

UT_Command* DC_GeneralEffectCommand::Execute()
{
    auto* level = DC_ScenePlanning::CurrentLevelAs<AS_EffectLevel>(GetAnimationSet(), m_level);
    // A run gives the carried functions away, so a second one would have none to install; redo
    // goes through the inverse's inverse instead.
    if (!level || m_executed)
        return UT_Command::Refused();
    std::unique_ptr<UT_Command> inverse(MakeInverse(*level));
    // These kinds share their numbers with channels: 1 means kCTTiming here, but
    // kCTGreenMultiplicative to the channel command.
    if (m_kind == kCTTiming || m_kind == kCTTimingAndFunctions) {
        // The cast drops any fraction, so 12.7 starts the level at frame 12.
        level->SetStartFrame(static_cast<int>(m_data.startFrame));
        if (m_kind == kCTTiming) {
            if (FX_Base* effect = level->GetEffect())
                effect->SetAllFunctionDuration(m_data.duration);
        } else if (FX_ColorTransform* transform = ColorTransformOf(level)) {
            for (std::size_t channel = 0; channel < m_data.functions.size(); ++channel)
                InstallChannel(*transform, static_cast<int>(channel), m_data.functions[channel]);
        }
        level->SetFunctionDuration(m_data.duration);
        level->SetRange(m_data.range);
    }
    NotifyEffect(GetAnimationSet(), m_kind == kCTTiming ? Kind::kEffectParametersChanged : Kind::kSettingsChanged);
    // Set only at the end, so a refusal for a missing level does not use the command up.
    m_executed = true;
    return inverse.release();
}
