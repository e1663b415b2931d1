#pragma once

#include "document/commands/DC_IteratorCommand.h"
#include "document/scene/AS_COVisIdx.h"
#include "document/scene/AS_DrawingKey.h"
#include "foundation/ids/UT_Id.h"

#include <optional>
#include <vector>

class AS_DrawingLevelObj;
class DD_DrawingUpdateInfoCol;
class UT_ComplexCommand;

// Drawings that come from a template remember it by a template id, a template drawing id and a template version id.
// The update below renews drawings from their templates; the id commands set those links on drawings and put back
// the ones they replaced.

// Updates the drawings of the drawing levels in some columns from the current versions of the template files they
// came from. Not a command: the caller lists what would change, lets the user choose, then files what Update returns.
class DC_UpdateFromTemplate
{
public:
    // Visible indices in the iterator's composition order.
    DC_UpdateFromTemplate(CAnimationSetObj* animationSet, const AS_CellIterator& iterator,
                          const AS_COVisIdxCol& columns);

    // Appends the template id of every drawing of the level, then sorts the list and drops repeats.
    static void GetTemplateIds(AS_DrawingLevelObj* level, std::vector<UT_Id>& ids);
    // Adds the drawings an update would change or add.
    void CheckChangedDrawings(DD_DrawingUpdateInfoCol& infos);
    // Updates the drawings the records authorise; the command that undoes it all, or null when nothing changed.
    UT_ComplexCommand* Update(DD_DrawingUpdateInfoCol& infos, bool updateColours);

private:
    // Calls the operation for every template file some drawing of a column's drawing level came from, with the
    // level, an adapter on the template's dragged levels and a drop mode whose template source is the template.
    template <class Operation> void ForEachTemplate(Operation operation);

    AS_CellIterator m_iterator;
    CAnimationSetObj* m_animationSet;
    AS_COVisIdxCol m_columns;
};

// Gives each listed drawing the template ids of its entry. Entries whose scene, level or drawing has gone are
// skipped; when the first entry's scene has gone, nothing changes. Its undo is the same command listing the ids it
// replaced, version ids included.
class DC_RestoreTemplateIdCommand : public DC_IteratorCommand
{
public:
    struct DrawingInfo
    {
        DrawingInfo(const AS_DrawingKey& drawingKey, const UT_Id& template_, const UT_Id& version = UT_Id(0),
                    std::optional<UT_Id> drawing = std::nullopt)
            : key(drawingKey), templateId(template_), versionId(version), templateDrawingId(drawing)
        {
        }

        AS_DrawingKey key;
        UT_Id templateId;
        UT_Id versionId;
        // None keeps the drawing's own.
        std::optional<UT_Id> templateDrawingId;
    };

    DC_RestoreTemplateIdCommand(CAnimationSetObj* animationSet, const AS_CellIterator& iterator,
                                const AS_DopeSheetId& scene);
    DC_RestoreTemplateIdCommand(CAnimationSetObj* animationSet, std::vector<DrawingInfo>& drawings,
                                const AS_CellIterator& iterator, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    DC_RestoreTemplateIdCommand* ExecuteIntern(std::vector<DrawingInfo>& drawings);

    // The listed drawings that are still there, each with all three of its ids as they are now.
    static std::vector<DrawingInfo> CurrentIds(CAnimationSetObj* animationSet,
                                               const std::vector<DrawingInfo>& drawings);
    // Gives each listed drawing that is still there the ids of its entry.
    static void SetIds(CAnimationSetObj* animationSet, const std::vector<DrawingInfo>& drawings);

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
