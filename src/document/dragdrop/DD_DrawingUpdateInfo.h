#pragma once

#include "foundation/ids/UT_Id.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <vector>

// One drawing a template update would change, or one it would add (no drawing id yet), as the levels report it
// before the update and the user authorises it. Level and drawing ids are the plain numbers of the scene model.
//
// Records order by level, then drawing id, and among the drawings to add (drawing -1) by template name: one record
// per existing drawing, one per template drawing name among the new ones.
struct DD_DrawingUpdateInfo
{
    // Level -1, drawing -1, null ids, empty names.
    DD_DrawingUpdateInfo();
    DD_DrawingUpdateInfo(std::int32_t commonLevelId, std::int32_t drawingId, const UT_Id& templateId,
                         const UT_Id& templateVersionId, const UT_String& name, const UT_String& templateName,
                         const UT_Id& templateDrawingId, bool changedSinceTemplate, bool isNew, bool sameLevelName);

    bool operator<(const DD_DrawingUpdateInfo& other) const;
    // Same level, template and template drawing.
    bool IsEqual(std::int32_t commonLevelId, const UT_Id& templateId, const UT_Id& templateDrawingId) const;
    // Same level and drawing.
    bool IsEqual(std::int32_t commonLevelId, std::int32_t drawingId) const;
    // Same level, and the name equal to the record's ignoring case.
    bool IsEqual(std::int32_t commonLevelId, const UT_String& name) const;

    std::int32_t m_commonLevelId = -1;
    std::int32_t m_drawingId = -1;
    UT_Id m_templateId{0};
    // For an existing drawing the template version it came from; for a new one the template's current version.
    UT_Id m_templateVersionId{0};
    // The display name of the level's drawing, or the one a new drawing would get ("?" as drawing name when the
    // level has a drawing of that name already).
    UT_String m_name;
    UT_String m_templateName;
    UT_Id m_templateDrawingId{0};
    bool m_changedSinceTemplate = false;
    bool m_isNew = false;
    bool m_sameLevelName = false;
    // 1 lets the update change (or add) this drawing, 0 declines it; every record is allowed until declined.
    int m_authorisation = 1;
};

// The records of one template update, in their order, with the rules drawings are matched by (template drawing id,
// drawing name, or both) and the name of the template's level.
class DD_DrawingUpdateInfoCol
{
public:
    using const_iterator = std::vector<DD_DrawingUpdateInfo>::const_iterator;
    using iterator = std::vector<DD_DrawingUpdateInfo>::iterator;

    // Matching by name and by id, no template level name.
    DD_DrawingUpdateInfoCol();
    DD_DrawingUpdateInfoCol(bool byDrawingId, bool byDrawingName, const UT_String& templateLevelName);

    iterator Begin() { return m_infos.begin(); }
    iterator End() { return m_infos.end(); }
    const_iterator Begin() const { return m_infos.begin(); }
    const_iterator End() const { return m_infos.end(); }

    bool IsDrawingId() const { return m_byDrawingId; }
    bool IsDrawingName() const { return m_byDrawingName; }
    void SetDrawingRule(bool byName, bool byId);
    const UT_String& GetTemplateLevelName() const { return m_templateLevelName; }
    void SetTemplateLevelName(const UT_String& name) { m_templateLevelName = name; }

    // Inserts the record in order; an equivalent record already there takes all the new record's fields.
    void AddInfo(const DD_DrawingUpdateInfo& info);
    // The records in order (the validation dialog changes their authorisations).
    std::vector<DD_DrawingUpdateInfo>& GetInfos() { return m_infos; }
    const std::vector<DD_DrawingUpdateInfo>& GetInfos() const { return m_infos; }

    void DeleteAllReference(std::int32_t commonLevelId, const UT_Id& templateId);
    bool IsElementReference(std::int32_t commonLevelId, const UT_Id& templateId) const;
    // Whether a record of the shared level and template exists; sameName takes the first one's same-level-name flag
    // (untouched when there is none).
    bool IsElementName(std::int32_t commonLevelId, const UT_Id& templateId, bool& sameName) const;
    // 0 when neither rule is on; otherwise the authorisation of the first record that passes every rule that is on
    // (by id: the level and drawing; by name: the level and name), 0 when none does.
    int GetAuthorisation(std::int32_t commonLevelId, std::int32_t drawingId, const UT_String& name) const;
    // For a drawing the update would add: 0 when neither rule is on; otherwise the authorisation of the first record
    // of the level, template and template drawing, or with matching by id off of the first record of the level and
    // template; 0 when none.
    int GetAuthorisation(std::int32_t commonLevelId, const UT_Id& templateId, const UT_Id& templateDrawingId) const;

private:
    bool m_byDrawingName = true;
    bool m_byDrawingId = true;
    UT_String m_templateLevelName;
    std::vector<DD_DrawingUpdateInfo> m_infos;
};
