/*
 * Turns the lip sync of the current sound level into a command that exposes mouth drawings on a
 * vector level. The shown vector levels and their drawing names go to a dialog reached through a
 * hook, which gives back a level and one name per mouth. Those names are resolved to the level's
 * own drawings, spread over the sound's frames and checked for drawings still to be made. A
 * refusal at any stage ends with null and no command.
 */
#include "app/dopesheet/DS_SoundEditing.h"

#include "app/dopesheet/DS_DialogSupport.h"
#include "document/commands/DC_CellCommand.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"

#include <algorithm>

namespace DS_SoundEditingParts {

constexpr AS_COVisIdx::eVisGroup kGroup = AS_COVisIdx::kExposureGroup;

// The vector levels shown in the sheet, left to right, with their columns.
std::vector<std::pair<int, AS_VectorGraphicLevelObj*>> ShownVectorLevels(const AS_CellIterator& cells)
{
    // The column is kept beside the level because skipped columns make list position and column
    // differ: with vector levels in columns 0 and 2, position 1 stands for column 2.
    std::vector<std::pair<int, AS_VectorGraphicLevelObj*>> levels;
    const AS_SPCompositionOrder* order = cells.GetCompositionOrder();
    const int columns = order ? order->GetVisibleSize(kGroup) : 0;
    for (int column = 0; column < columns; ++column) {
        const int entry = order->ToEntryIdx(AS_COVisIdx(kGroup, column));
        auto* level =
            entry < 0 ? nullptr : dynamic_cast<AS_VectorGraphicLevelObj*>(order->GetLevelPtr(unsigned(entry)));
        if (level)
            levels.emplace_back(column, level);
    }
    return levels;
}

// The names the sheet shows each level's drawings by.
std::vector<std::vector<UT_String>>
ShownDrawingNames(const std::vector<std::pair<int, AS_VectorGraphicLevelObj*>>& levels)
{
    std::vector<std::vector<UT_String>> names;
    for (const auto& [column, level] : levels) {
        std::vector<UT_String>& shown = names.emplace_back();
        for (auto it = level->BeginDrawing(); it != level->EndDrawing(); ++it)
            shown.push_back(it->second.GetName());
    }
    return names;
}

// Whether the user agrees to the mapping making the drawings the level lacks (empty ones); true when none is lacking.
bool AgreeToNewDrawings(const AS_DrawingLevelObj& level, const DS_SoundEditing::MouthPairs& pairs)
{
    std::vector<UT_String> lacking;
    for (const auto& [named, name] : pairs) {
        // The pairs hold one entry per frame, so a mouth held for ten frames comes up ten times;
        // the search lists its name once.
        if (named && !name.empty() && level.FindDrawing(name) == -1 &&
            std::find(lacking.begin(), lacking.end(), name) == lacking.end())
            lacking.push_back(name);
    }
    if (lacking.empty())
        return true;
    UT_String list;
    for (const UT_String& name : lacking)
        list += (list.empty() ? UT_String() : UT_String(", ")) + name;
    const UT_String text =
        UT_FormatMessage(DS_DialogSupport::LoadText("IDS_DS_APPLY_LIP_NEW_DRAWINGS"), level.GetLevelName(), list);
    // Only a result of 1 counts as agreement.
    return UT_MessageBox(UT_MessageHandler::kInformation, UT_String(), text, UT_String("Yes"), UT_String("No")) == 1;
}

} // namespace DS_SoundEditingParts

UT_Hook<DS_SoundEditing::EditSoundLevel>& DS_SoundEditing::EditSoundLevelHook()
{
    static UT_Hook<EditSoundLevel> hook;
    return hook;
}

UT_Hook<DS_SoundEditing::MappingDialog>& DS_SoundEditing::MappingDialogHook()
{
    static UT_Hook<MappingDialog> hook;
    return hook;
}

// Translates a name as the sheet shows it into the suffix when FindDrawing does not know it. A
// name that matches neither way comes back unchanged and later counts as a drawing to be made.
UT_String DS_SoundEditing::DrawingNamed(const AS_DrawingLevelObj& level, const UT_String& name)
{
    if (name.empty() || level.FindDrawing(name) != -1)
        return name;
    for (auto it = level.BeginDrawing(); it != level.EndDrawing(); ++it) {
        if (it->second.GetName() == name)
            return it->second.GetNameSuffix();
    }
    return name;
}

DS_SoundEditing::MouthPairs DS_SoundEditing::BuildMouthPairs(const AS_SoundLevel& level,
                                                             const std::vector<UT_String>& mouthNames)
{
    MouthPairs pairs;
    const int last = level.LastFrame();
    // The last frame is included and no frame is skipped, so a pair's position is its frame
    // number.
    for (int frame = 0; frame <= last; ++frame) {
        const int mouth = level.GetLipSyncInfo(frame);
        // Mouth numbers start at 1: with three names, mouth 3 takes mouthNames[2], while 0 or 4
        // gives an unnamed pair with an empty string.
        const bool named = mouth >= 1 && std::size_t(mouth) <= mouthNames.size();
        pairs.emplace_back(named, named ? mouthNames[std::size_t(mouth - 1)] : UT_String());
    }
    return pairs;
}

UT_Command* DS_SoundEditing::MakeLipSyncMapping(CAnimationSetObj* project, const AS_CellIterator& cells,
                                                const AS_DopeSheetId& scene, QWidget* parent)
{
    const AS_SoundLevel* sound = cells.GetCurrentSoundLevelPtr();
    if (!project || !sound || !CanMapLipSync())
        return nullptr;
    const auto targets = DS_SoundEditingParts::ShownVectorLevels(cells);
    if (targets.empty()) {
        UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), DS_DialogSupport::LoadText("IDS_DS_APPLY_LIP_WARNING"));
        return nullptr;
    }
    std::vector<UT_String> names;
    for (const auto& target : targets)
        names.push_back(target.second->GetLevelName());
    unsigned long chosen = 0;
    std::vector<UT_String> mouths;
    // The chosen index counts within targets, as both lists given to the dialog follow its order.
    // It is tested against the size before it is used below.
    if (!MappingDialogHook().Get()(sound->GetLevelName(), names, DS_SoundEditingParts::ShownDrawingNames(targets),
                                   chosen, mouths, parent) ||
        chosen >= targets.size())
        return nullptr;
    const AS_DrawingLevelObj& level = *targets[chosen].second;
    // Must come before the pairs are built, since they copy these names and the check for lacking
    // drawings looks them up with FindDrawing.
    for (UT_String& mouth : mouths)
        mouth = DrawingNamed(level, mouth);
    MouthPairs pairs = BuildMouthPairs(*sound, mouths);
    if (!DS_SoundEditingParts::AgreeToNewDrawings(level, pairs))
        return nullptr;
    // Works on a copy, so the caller's iterator keeps its position. The copy is set to frame 0,
    // where the first pair belongs, in the chosen level's column.
    AS_CellIterator target(cells);
    target.BeginVisibleFullIteration(true);
    target.SetCurrentPos(0, AS_COVisIdx(DS_SoundEditingParts::kGroup, targets[chosen].first));
    return new DC_ApplyLipsync(project, true, target, pairs, scene);
}
