#include "document/dragdrop/DD_DrawingUpdateInfo.h"

#include <algorithm>

DD_DrawingUpdateInfo::DD_DrawingUpdateInfo(std::int32_t commonLevelId, std::int32_t drawingId, const UT_Id& templateId,
                                           const UT_Id& templateVersionId, const UT_String& name,
                                           const UT_String& templateName, const UT_Id& templateDrawingId,
                                           bool changedSinceTemplate, bool isNew, bool sameLevelName)
    : m_commonLevelId(commonLevelId), m_drawingId(drawingId), m_templateId(templateId),
      m_templateVersionId(templateVersionId), m_name(name), m_templateName(templateName),
      m_templateDrawingId(templateDrawingId), m_changedSinceTemplate(changedSinceTemplate), m_isNew(isNew),
      m_sameLevelName(sameLevelName)
{
}

DD_DrawingUpdateInfoCol::DD_DrawingUpdateInfoCol(bool byDrawingId, bool byDrawingName,
                                                 const UT_String& templateLevelName)
    : m_byDrawingId(byDrawingId), m_byDrawingName(byDrawingName), m_templateLevelName(templateLevelName)
{
}

void DD_DrawingUpdateInfoCol::DeleteAllReference(std::int32_t commonLevelId, const UT_Id& templateId)
{
    std::erase_if(m_infos, [&](const DD_DrawingUpdateInfo& info) {
        return info.m_commonLevelId == commonLevelId && info.m_templateId == templateId;
    });
}

bool DD_DrawingUpdateInfoCol::IsElementReference(std::int32_t commonLevelId, const UT_Id& templateId) const
{
    bool sameName = false;
    return IsElementName(commonLevelId, templateId, sameName);
}

bool DD_DrawingUpdateInfoCol::IsElementName(std::int32_t commonLevelId, const UT_Id& templateId, bool& sameName) const
{
    auto const found = std::find_if(m_infos.begin(), m_infos.end(), [&](const DD_DrawingUpdateInfo& info) {
        return info.m_commonLevelId == commonLevelId && info.m_templateId == templateId;
    });
    if (found == m_infos.end())
        return false;
    sameName = found->m_sameLevelName;
    return true;
}

int DD_DrawingUpdateInfoCol::GetAuthorisation(std::int32_t commonLevelId, std::int32_t drawingId,
                                              const UT_String& name) const
{
    return std::any_of(m_infos.begin(), m_infos.end(), [&](const DD_DrawingUpdateInfo& info) {
        return info.m_authorised && info.m_commonLevelId == commonLevelId && info.m_drawingId == drawingId &&
               info.m_name == name;
    });
}

int DD_DrawingUpdateInfoCol::GetAuthorisation(std::int32_t commonLevelId, const UT_Id& templateId,
                                              const UT_Id& templateDrawingId) const
{
    return std::any_of(m_infos.begin(), m_infos.end(), [&](const DD_DrawingUpdateInfo& info) {
        return info.m_authorised && info.m_isNew && info.m_commonLevelId == commonLevelId &&
               info.m_templateId == templateId && info.m_templateDrawingId == templateDrawingId;
    });
}
