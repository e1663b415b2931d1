/*
 * Each command here makes one edit to the project's scenes or settings, tells the observers
 * through the project's notification proxy, and returns a new command that undoes the edit.
 * Running that returned command yields the next inverse in turn, so undo and redo share one path.
 * Adding and deleting are each other's inverse, while the others return a command of their own
 * type. Checks come before changes, so a refusal leaves the project as it was. Scenes are mostly
 * held by id and looked up again on each run, because an undone deletion creates a new scene
 * object.
 */
#include "document/commands/DC_SceneCommands.h"

#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <memory>

namespace {

using Kind = AS_DopeSheetUpdateData;

// Keeping the scene's own name is no conflict with itself.
bool CanRenameScene(const CAnimationSetObj& project, const CDopeSheetObj& scene, const UT_String& name)
{
    // The first test also lets DC_ChangeSceneProperties alter only the colour: it then carries the
    // scene's present name, which need not pass the project's validation.
    return name == scene.GetName() || project.ValidateDopeSheetName(name);
}

unsigned long ToColourValue(VS_RGBA colour)
{
    // Red goes into the lowest byte: r 0x12, g 0x34, b 0x56 give 0x00563412. Alpha is not carried.
    return static_cast<unsigned long>(colour.r) | static_cast<unsigned long>(colour.g) << 8 |
           static_cast<unsigned long>(colour.b) << 16;
}

VS_RGBA ToOpaqueColour(unsigned long value)
{
    // Mirrors ToColourValue: 0x00563412 gives r 0x12, g 0x34, b 0x56. Bits above the low 24 are
    // ignored.
    return VS_RGBA(static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
                   static_cast<uint8_t>((value >> 16) & 0xFF), 255);
}

} // namespace

DC_AddSceneCommand::DC_AddSceneCommand(CAnimationSetObj* animationSet, unsigned int position, CDopeSheetObj* scene,
                                       AS_DopeSheetObserverInterface* sender)
    : UT_StreamCommand(animationSet->GetMainPaletteList()), m_animationSet(animationSet), m_position(position),
      m_sender(sender)
{
    // The snapshot is taken at construction, so the scene must still be whole at that point.
    // DC_DeleteSceneCommand relies on this by building the command before it deletes.
    StreamIn(scene);
}

UT_Command* DC_AddSceneCommand::Execute()
{
    // The unique_ptr frees the half-built scene if the snapshot cannot be read back.
    auto scene = std::make_unique<CDopeSheetObj>();
    if (!StreamOut(scene.get()))
        return UT_Command::Refused();
    // The camera size is the project's at the time of execution, not the one in force when the
    // snapshot was taken.
    scene->AddDefaultCamera(m_animationSet->GetCameraWidth(), m_animationSet->GetCameraHeight());
    // Read after StreamOut, which fills in the scene, so that the returned deletion names the
    // restored scene.
    const AS_DopeSheetId id = scene->GetId();
    // Positions past the order's end, however large, append.
    const int position = m_position < m_animationSet->GetNumberOfDopeSheets() ? static_cast<int>(m_position) : -1;
    // Ownership leaves this function here, once nothing can be refused any more. The raw pointer
    // is kept for the notification.
    CDopeSheetObj* added = scene.release();
    m_animationSet->AddDopeSheet(added, position);
    m_animationSet->GetDopeSheetNotifProxy()->NotifyDopeSheet(m_sender, Kind::kSceneAdded, *added);
    // The inverse carries no sender, so the notifications of an undo name no observer as their
    // origin.
    return new DC_DeleteSceneCommand(m_animationSet, id, true, nullptr);
}

// This command streams nothing itself, hence no palette list for the base. The snapshot lives in
// the add command that Execute builds.
DC_DeleteSceneCommand::DC_DeleteSceneCommand(CAnimationSetObj* animationSet, const AS_DopeSheetId& scene,
                                             bool deletionFlag, AS_DopeSheetObserverInterface* sender)
    : UT_StreamCommand(nullptr), m_animationSet(animationSet), m_scene(scene), m_deletionFlag(deletionFlag),
      m_sender(sender)
{
}

UT_Command* DC_DeleteSceneCommand::Execute()
{
    CDopeSheetObj* scene = m_animationSet->GetDopeSheet(m_scene);
    const std::size_t position = m_animationSet->GetDopeSheetPos(m_scene);
    // The position is checked as well as the pointer because it becomes the place where undo puts
    // the scene back, so it must lie within the present order.
    if (!scene || position >= m_animationSet->GetNumberOfDopeSheets())
        return UT_Command::Refused();
    // Must precede DeleteDopeSheet: the constructor streams the scene in, and the position is only
    // meaningful while the scene is still in the order.
    auto inverse =
        std::make_unique<DC_AddSceneCommand>(m_animationSet, static_cast<unsigned>(position), scene, nullptr);
    AS_DopeSheetNotifProxy* proxy = m_animationSet->GetDopeSheetNotifProxy();
    // Observers hear of the deletion twice, first while the scene is still in place and then after
    // it has gone. Only the first notification carries the sender.
    proxy->NotifyDopeSheet(m_sender, Kind::kSceneAboutToBeDeleted, *scene);
    m_animationSet->DeleteDopeSheet(m_scene, m_deletionFlag);
    // The deleted scene stays in memory, marked, until the project is saved.
    proxy->NotifyDopeSheet(nullptr, Kind::kSceneDeleted, *scene);
    return inverse.release();
}

DC_ChangeSceneProperties::DC_ChangeSceneProperties(CAnimationSetObj* animationSet, const AS_DopeSheetId& scene,
                                                   const UT_String& name, const unsigned long& colour)
    : m_animationSet(animationSet), m_scene(scene), m_name(name), m_colour(colour)
{
}

UT_Command* DC_ChangeSceneProperties::Execute()
{
    CDopeSheetObj* scene = m_animationSet->GetDopeSheet(m_scene);
    if (!scene || !CanRenameScene(*m_animationSet, *scene, m_name))
        return UT_Command::Refused();
    // Built before the changes below, since it copies the name and colour they replace.
    auto inverse = std::make_unique<DC_ChangeSceneProperties>(m_animationSet, m_scene, scene->GetName(),
                                                              ToColourValue(scene->GetBackgroundColor()));
    scene->Rename(m_name);
    scene->SetBackgroundColor(ToOpaqueColour(m_colour));
    m_animationSet->GetDopeSheetNotifProxy()->NotifyDopeSheet(nullptr, Kind::kScenePropertiesChanged, *scene);
    return inverse.release();
}

DC_ChangeASPropertiesCommand::DC_ChangeASPropertiesCommand(CAnimationSetObj* animationSet, int frameRate,
                                                           int cameraWidth, int cameraHeight)
    : m_animationSet(animationSet), m_frameRate(frameRate), m_cameraWidth(cameraWidth), m_cameraHeight(cameraHeight)
{
}

UT_Command* DC_ChangeASPropertiesCommand::Execute()
{
    // Reads the settings still in force, so it has to be built before SettingsChanged overwrites
    // them.
    auto inverse = std::make_unique<DC_ChangeASPropertiesCommand>(m_animationSet, m_animationSet->GetFrameRate(),
                                                                  m_animationSet->GetCameraWidth(),
                                                                  m_animationSet->GetCameraHeight());
    m_animationSet->SettingsChanged(m_frameRate, m_cameraWidth, m_cameraHeight);
    m_animationSet->GetDopeSheetNotifProxy()->NotifyAnimSettings(nullptr);
    return inverse.release();
}

DC_RenameScene::DC_RenameScene(CAnimationSetObj* animationSet, const AS_DopeSheetId& scene, const UT_String& name)
    : m_animationSet(animationSet), m_scene(scene), m_name(name)
{
}

UT_Command* DC_RenameScene::Execute()
{
    CDopeSheetObj* scene = m_animationSet->GetDopeSheet(m_scene);
    if (!scene || !CanRenameScene(*m_animationSet, *scene, m_name))
        return UT_Command::Refused();
    // Captures the old name before Rename replaces it. Renaming a scene to its present name is not
    // refused: it still notifies and returns an inverse.
    auto inverse = std::make_unique<DC_RenameScene>(m_animationSet, m_scene, scene->GetName());
    scene->Rename(m_name);
    m_animationSet->GetDopeSheetNotifProxy()->NotifyDopeSheet(nullptr, Kind::kSceneRenamed, *scene);
    return inverse.release();
}

DC_ReorderScene::DC_ReorderScene(CAnimationSetObj* animationSet, unsigned int from, unsigned int to,
                                 AS_DopeSheetObserverInterface* sender)
    : m_animationSet(animationSet), m_from(from), m_to(to), m_sender(sender)
{
}

UT_Command* DC_ReorderScene::Execute()
{
    const std::size_t count = m_animationSet->GetNumberOfDopeSheets();
    // m_from must index a scene, whereas m_to may equal the count, which means the end of the
    // order.
    if (m_from >= count || m_to > count)
        return UT_Command::Refused();
    // Fetched before the move, since afterwards the index may hold another scene.
    CDopeSheetObj* scene = m_animationSet->GetDopeSheetAt(m_from);
    m_animationSet->ReorderDopeSheet(m_from, m_to);
    m_animationSet->GetDopeSheetNotifProxy()->NotifyDopeSheet(m_sender, Kind::kSceneOrderChanged, *scene);
    // Moving forward leaves the scene just before the old target; moving back leaves it at the target.
    if (m_from < m_to)
        return new DC_ReorderScene(m_animationSet, m_to - 1, m_from, nullptr);
    // With A B C D, moving 0 to 3 gives B C A D and the inverse moves 2 to 0. Moving 3 to 1 gives
    // A D B C and the inverse moves 1 to 4, the end. The + 1 is needed because the old follower
    // now sits one place further on. Equal indices also end here and give an inverse that moves
    // nothing.
    return new DC_ReorderScene(m_animationSet, m_to, m_from + 1, nullptr);
}

DC_ToggleSceneVisibility::DC_ToggleSceneVisibility(CAnimationSetObj* animationSet, const AS_DopeSheetId& scene)
    : m_animationSet(animationSet), m_scene(scene)
{
}

UT_Command* DC_ToggleSceneVisibility::Execute()
{
    CDopeSheetObj* scene = m_animationSet->GetDopeSheet(m_scene);
    if (!scene)
        return UT_Command::Refused();
    // Flips whatever the flag is now instead of storing a target, so an identical command serves
    // for undo and redo.
    scene->SetVisible(!scene->IsVisible());
    m_animationSet->GetDopeSheetNotifProxy()->NotifyDopeSheet(nullptr, Kind::kSceneVisibilityToggled, *scene);
    return new DC_ToggleSceneVisibility(m_animationSet, m_scene);
}

// The iterator is kept by reference and handed on to the inverse, so it must outlive every command
// in that chain.
DC_SetSceneVisibleCommand::DC_SetSceneVisibleCommand(CAnimationSetObj* animationSet, bool notify,
                                                     AS_CellIteratorObservable& iterator, int levelIndex, bool visible,
                                                     const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_levelIndex(levelIndex), m_visible(visible), m_iterator(iterator)
{
}

UT_Command* DC_SetSceneVisibleCommand::Execute()
{
    // The iterator's order, as it is now: undo has made the command's scene current again.
    AS_SPCompositionOrder* order = m_iterator.GetCompositionOrder();
    if (!order || m_levelIndex < 0 || m_levelIndex >= order->GetSize())
        return UT_Command::Refused();
    // Stores the flag's value before it is overwritten, which may already equal m_visible.
    auto inverse = std::make_unique<DC_SetSceneVisibleCommand>(GetAnimationSet(), IsNotify(), m_iterator, m_levelIndex,
                                                               order->IsSceneVisible(m_levelIndex), GetSceneId());
    order->SetSceneVisible(m_levelIndex, m_visible);
    CDopeSheetObj* scene = GetScene();
    // A missing scene only skips the notification; the flag has been set by then.
    if (IsNotify() && scene)
        GetNotifProxy()->NotifyLevel(nullptr, Kind::kLevelSceneVisibleSet, *scene,
                                     order->GetLevelPtr(static_cast<unsigned>(m_levelIndex)));
    return inverse.release();
}
