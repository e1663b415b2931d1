#include "document/commands/DC_TemplateCommand.h"

#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <algorithm>

DC_RestoreTemplateIdCommand::DC_RestoreTemplateIdCommand(CAnimationSetObj* animationSet,
                                                         const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, false, iterator, scene)
{
}

DC_RestoreTemplateIdCommand::DC_RestoreTemplateIdCommand(CAnimationSetObj* animationSet,
                                                         std::vector<DrawingInfo>& drawings,
                                                         const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, false, iterator, scene), m_drawings(drawings)
{
}

UT_Command* DC_RestoreTemplateIdCommand::Execute()
{
    return ExecuteIntern(m_drawings);
}

DC_RestoreTemplateIdCommand* DC_RestoreTemplateIdCommand::ExecuteIntern(std::vector<DrawingInfo>& drawings)
{
    std::vector<DrawingInfo> replaced;
    CDopeSheetObj* scene =
        drawings.empty() ? nullptr : GetAnimationSet()->GetDopeSheet(drawings.front().key.GetDopeSheetId());
    for (const DrawingInfo& entry : drawings) {
        if (!scene)
            break;
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelPtr(entry.key.GetCommonLevelId()));
        AS_DopeSheetDrawingObj* drawing = level ? level->GetDrawing(entry.key.GetDrawingId()) : nullptr;
        if (!drawing)
            continue;
        replaced.emplace_back(entry.key, drawing->GetTemplateId(), drawing->GetTemplateVersionId());
        drawing->SetTemplateId(drawing->GetTemplateDrawingId(), entry.templateId, entry.versionId);
    }
    return new DC_RestoreTemplateIdCommand(GetAnimationSet(), replaced, m_iterator, GetSceneId());
}

DC_UpdateTemplateIdCommand::DC_UpdateTemplateIdCommand(CAnimationSetObj* animationSet, const UT_Id& templateId,
                                                       bool allDrawings, const AS_CellIterator& iterator,
                                                       const AS_DopeSheetId& scene)
    : DC_RestoreTemplateIdCommand(animationSet, iterator, scene), m_templateId(templateId), m_allDrawings(allDrawings)
{
}

UT_Command* DC_UpdateTemplateIdCommand::Execute()
{
    std::vector<DrawingInfo> drawings;
    auto add = [&](const AS_DrawingKey& key) {
        const bool listed =
            std::any_of(drawings.begin(), drawings.end(), [&](const DrawingInfo& entry) { return entry.key == key; });
        if (!listed)
            drawings.emplace_back(key, m_templateId);
    };
    AS_CellIterator walker(m_iterator);
    CDopeSheetObj* scene = walker.GetDopeSheet();
    if (scene && walker.TopLeft()) {
        do {
            const AS_DrawingLevelObj* level = walker.GetCurrentDrawingLevelPtr();
            if (!level)
                continue;
            const AS_CommonLevelId common = level->GetCommonLevelId();
            if (m_allDrawings) {
                for (auto it = level->BeginDrawing(); it != level->EndDrawing(); ++it)
                    add(AS_DrawingKey(scene->GetId(), common, it->first));
                continue;
            }
            for (int frame = walker.GetTopFrame(); frame <= walker.GetBottomFrame(); ++frame) {
                const DopeSheetDrawingId drawing = level->GetCellDrawingId(static_cast<unsigned>(frame));
                if (drawing >= 0)
                    add(AS_DrawingKey(scene->GetId(), common, drawing));
            }
        } while (walker.NextTopLevel());
    }
    return ExecuteIntern(drawings);
}
