#include "document/dragdrop/DD_DrawingUpdateInfo.h"

#include <algorithm>

DD_DrawingUpdateInfo::DD_DrawingUpdateInfo() = default;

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

bool DD_DrawingUpdateInfo::operator<(const DD_DrawingUpdateInfo& other) const
{
    if (m_commonLevelId != other.m_commonLevelId)
        return m_commonLevelId < other.m_commonLevelId;
    if (m_drawingId != other.m_drawingId)
        return m_drawingId < other.m_drawingId;
    // Code units compare as unsigned 16-bit values, a prefix before what it starts.
    return m_drawingId == -1 && m_templateName < other.m_templateName;
}

bool DD_DrawingUpdateInfo::IsEqual(std::int32_t commonLevelId, const UT_Id& templateId,
                                   const UT_Id& templateDrawingId) const
{
    return m_commonLevelId == commonLevelId && m_templateId == templateId && m_templateDrawingId == templateDrawingId;
}

bool DD_DrawingUpdateInfo::IsEqual(std::int32_t commonLevelId, std::int32_t drawingId) const
{
    return m_commonLevelId == commonLevelId && m_drawingId == drawingId;
}

bool DD_DrawingUpdateInfo::IsEqual(std::int32_t commonLevelId, const UT_String& name) const
{
    return m_commonLevelId == commonLevelId && UT_CompareNoCase(m_name, name) == 0;
}

DD_DrawingUpdateInfoCol::DD_DrawingUpdateInfoCol() = default;

DD_DrawingUpdateInfoCol::DD_DrawingUpdateInfoCol(bool byDrawingId, bool byDrawingName,
                                                 const UT_String& templateLevelName)
    : m_byDrawingName(byDrawingName), m_byDrawingId(byDrawingId), m_templateLevelName(templateLevelName)
{
}

void DD_DrawingUpdateInfoCol::SetDrawingRule(bool byName, bool byId)
{
    m_byDrawingName = byName;
    m_byDrawingId = byId;
}

void DD_DrawingUpdateInfoCol::AddInfo(const DD_DrawingUpdateInfo& info)
{
    const auto at = std::lower_bound(m_infos.begin(), m_infos.end(), info);
    if (at != m_infos.end() && !(info < *at))
        *at = info;
    else
        m_infos.insert(at, info);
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
    const auto found = std::find_if(m_infos.begin(), m_infos.end(), [&](const DD_DrawingUpdateInfo& info) {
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
    if (!m_byDrawingId && !m_byDrawingName)
        return 0;
    for (const DD_DrawingUpdateInfo& info : m_infos) {
        if (m_byDrawingId && !info.IsEqual(commonLevelId, drawingId))
            continue;
        if (m_byDrawingName && !info.IsEqual(commonLevelId, name))
            continue;
        return info.m_authorisation;
    }
    return 0;
}

int DD_DrawingUpdateInfoCol::GetAuthorisation(std::int32_t commonLevelId, const UT_Id& templateId,
                                              const UT_Id& templateDrawingId) const
{
    if (!m_byDrawingId && !m_byDrawingName)
        return 0;
    for (const DD_DrawingUpdateInfo& info : m_infos) {
        const bool matches = m_byDrawingId ? info.IsEqual(commonLevelId, templateId, templateDrawingId)
                                           : info.m_commonLevelId == commonLevelId && info.m_templateId == templateId;
        if (matches)
            return info.m_authorisation;
    }
    return 0;
}
