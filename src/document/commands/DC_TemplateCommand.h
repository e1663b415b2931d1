#pragma once

#include "document/commands/DC_IteratorCommand.h"
#include "document/scene/AS_DrawingKey.h"
#include "foundation/ids/UT_Id.h"

#include <vector>

// Drawings that come from a template remember it by a template id, a template drawing id and a template version id.
// These commands set those links on drawings and put back the ones they replaced; the template drawing id of a
// drawing is never changed by them.

// Gives each listed drawing the template id and version id of its entry. Entries whose scene, level or drawing has
// gone are skipped; when the first entry's scene has gone, nothing changes. Its undo is the same command listing
// the ids it replaced, version ids included.
class DC_RestoreTemplateIdCommand : public DC_IteratorCommand
{
public:
    struct DrawingInfo
    {
        DrawingInfo(const AS_DrawingKey& drawingKey, const UT_Id& template_, const UT_Id& version = UT_Id(0))
            : key(drawingKey), templateId(template_), versionId(version)
        {
        }

        AS_DrawingKey key;
        UT_Id templateId;
        UT_Id versionId;
    };

    DC_RestoreTemplateIdCommand(CAnimationSetObj* animationSet, const AS_CellIterator& iterator,
                                const AS_DopeSheetId& scene);
    DC_RestoreTemplateIdCommand(CAnimationSetObj* animationSet, std::vector<DrawingInfo>& drawings,
                                const AS_CellIterator& iterator, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    DC_RestoreTemplateIdCommand* ExecuteIntern(std::vector<DrawingInfo>& drawings);

private:
    std::vector<DrawingInfo> m_drawings;
};

// Gives a template id, with no version, to every drawing of the selected drawing levels (all drawings) or to the
// drawings exposed in the selected frames, each drawing once.
class DC_UpdateTemplateIdCommand : public DC_RestoreTemplateIdCommand
{
public:
    DC_UpdateTemplateIdCommand(CAnimationSetObj* animationSet, const UT_Id& templateId, bool allDrawings,
                               const AS_CellIterator& iterator, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;

private:
    UT_Id m_templateId;
    bool m_allDrawings;
};
