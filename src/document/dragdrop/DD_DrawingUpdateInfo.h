#pragma once

#include "foundation/ids/UT_Id.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <vector>

// One drawing a template update would change, or one it would add (no drawing id yet), as the levels report it
// before the update and the user authorises it. Level and drawing ids are the plain numbers of the scene model.
struct DD_DrawingUpdateInfo
{
    DD_DrawingUpdateInfo(std::int32_t commonLevelId, std::int32_t drawingId, const UT_Id& templateId,
                         const UT_Id& templateVersionId, const UT_String& name, const UT_String& templateName,
                         const UT_Id& templateDrawingId, bool changedSinceTemplate, bool isNew, bool sameLevelName);

    std::int32_t m_commonLevelId;
    std::int32_t m_drawingId;
    UT_Id m_templateId;
    UT_Id m_templateVersionId;
    UT_String m_name;
    UT_String m_templateName;
    UT_Id m_templateDrawingId;
    bool m_changedSinceTemplate;
    bool m_isNew;
    bool m_sameLevelName;
    // Whether the user lets the update change (or add) this drawing; every record is allowed until refused.
    bool m_authorised = true;
};

// The records of one template update with the rule drawings are matched by (template drawing id, drawing name, or
// both) and the name of the template's level.
class DD_DrawingUpdateInfoCol
{
public:
    DD_DrawingUpdateInfoCol(bool byDrawingId, bool byDrawingName, const UT_String& templateLevelName);

    bool IsDrawingId() const { return m_byDrawingId; }
    bool IsDrawingName() const { return m_byDrawingName; }
    const UT_String& GetTemplateLevelName() const { return m_templateLevelName; }
    void AddInfo(const DD_DrawingUpdateInfo& info) { m_infos.push_back(info); }
    std::vector<DD_DrawingUpdateInfo>& GetInfos() { return m_infos; }
    const std::vector<DD_DrawingUpdateInfo>& GetInfos() const { return m_infos; }

    void DeleteAllReference(std::int32_t commonLevelId, const UT_Id& templateId);
    bool IsElementReference(std::int32_t commonLevelId, const UT_Id& templateId) const;
    // Whether a record of the shared level and template exists; sameName takes its same-level-name flag.
    bool IsElementName(std::int32_t commonLevelId, const UT_Id& templateId, bool& sameName) const;
    // Non-zero when the record of that drawing allows the update; 0 when refused or not recorded.
    int GetAuthorisation(std::int32_t commonLevelId, std::int32_t drawingId, const UT_String& name) const;
    // The same for a drawing the update would add, known by the template ids.
    int GetAuthorisation(std::int32_t commonLevelId, const UT_Id& templateId, const UT_Id& templateDrawingId) const;

private:
    bool m_byDrawingId;
    bool m_byDrawingName;
    UT_String m_templateLevelName;
    std::vector<DD_DrawingUpdateInfo> m_infos;
};
