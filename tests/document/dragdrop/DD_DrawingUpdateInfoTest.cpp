/*
 * Checks a collection of drawing update records on three points: how it merges and orders the
 * records added to it, how it answers authorisation questions under its name and id rules, and how
 * it finds and deletes records by level and template. Two helpers build the records, one for a
 * drawing that exists and one for a new drawing, which has drawing id -1 and is told apart by its
 * template name. The tests add such records and read the result back through the iterator, the
 * info list or the queries. The rules are state of the collection, so they are set before the
 * questions that depend on them.
 */
#include "document/dragdrop/DD_DrawingUpdateInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both helpers use this template and version, so records in a test differ by level, drawing, names
// and template drawing but not by template.
const UT_Id kRecordTemplate = UT_Id::FromValue(0x900);
const UT_Id kRecordVersion = UT_Id::FromValue(0x901);

// The template name is derived from the name, "Ink-3b" giving "Tmpl-Ink-3b", so a replaced record
// can be recognised by either field.
DD_DrawingUpdateInfo ExistingDrawingRecord(std::int32_t level, std::int32_t drawing, const char* name,
                                           int templateDrawing = 1)
{
    return DD_DrawingUpdateInfo(level, drawing, kRecordTemplate, kRecordVersion, UT_String(name),
                                UT_String(("Tmpl-" + std::string(name)).c_str()), UT_Id::FromValue(templateDrawing),
                                false, false, true);
}

// The name is the same placeholder in each new record; within a level the template name is what
// keeps two of them apart.
DD_DrawingUpdateInfo NewDrawingRecord(std::int32_t level, const char* templateName, int templateDrawing)
{
    return DD_DrawingUpdateInfo(level, -1, kRecordTemplate, kRecordVersion, UT_String("Ink-?"), UT_String(templateName),
                                UT_Id::FromValue(templateDrawing), false, true, false);
}

TEST(DD_DrawingUpdateInfoCol, RecordsKeepOnePerDrawingAndPerNewTemplateName)
{
    DD_DrawingUpdateInfoCol records;
    DD_DrawingUpdateInfo declined = ExistingDrawingRecord(2001, 3, "Ink-3");
    // Cleared so that the replacement shows: the expected entry for drawing 3 ends in 1, which
    // comes from the second record.
    declined.m_authorisation = 0;
    records.AddInfo(declined);
    records.AddInfo(
        ExistingDrawingRecord(2001, 3, "Ink-3b")); // the same drawing: its fields replace the first record's
    records.AddInfo(ExistingDrawingRecord(2001, 1, "Ink-1"));
    records.AddInfo(NewDrawingRecord(2001, "Tmpl-b", 7));
    records.AddInfo(NewDrawingRecord(2001, "Tmpl-a", 8));
    records.AddInfo(NewDrawingRecord(2001, "Tmpl-b", 9)); // one new record per template name
    records.AddInfo(ExistingDrawingRecord(1999, 5, "Pen-5"));

    std::vector<std::string> order;
    for (auto it = records.Begin(); it != records.End(); ++it)
        order.push_back(std::to_string(it->m_commonLevelId) + "/" + std::to_string(it->m_drawingId) + "/" +
                        it->m_templateName.utf8() + "/" + std::to_string(it->m_authorisation));
    // Sorted by level, then drawing id, then template name. New drawings therefore come first in
    // their level, as -1 is below 1 and 3.
    EXPECT_EQ(order, (std::vector<std::string>{"1999/5/Tmpl-Pen-5/1", "2001/-1/Tmpl-a/1", "2001/-1/Tmpl-b/1",
                                               "2001/1/Tmpl-Ink-1/1", "2001/3/Tmpl-Ink-3b/1"}));
    // Index 2 is the "Tmpl-b" record. It was added with 7 and again with 9, and the later record
    // wins.
    EXPECT_EQ(records.GetInfos()[2].m_templateDrawingId, UT_Id::FromValue(9));
    EXPECT_EQ(records.GetInfos()[4].m_name, UT_String("Ink-3b"));
}

TEST(DD_DrawingUpdateInfoCol, AuthorisationFollowsTheRulesThatAreOn)
{
    DD_DrawingUpdateInfoCol records;
    records.AddInfo(ExistingDrawingRecord(2001, 3, "Ink-Walk"));
    DD_DrawingUpdateInfo declined = ExistingDrawingRecord(2001, 4, "Ink-Run", 2);
    declined.m_authorisation = 0;
    records.AddInfo(declined);
    records.AddInfo(NewDrawingRecord(2001, "Tmpl-Jump", 5));

    struct Case
    {
        bool byName;
        bool byId;
        std::int32_t drawing;
        const char* name;
        int authorisation;
    };
    const Case cases[] = {
        {false, false, 3, "Ink-Walk", 0},                                 // no rule: nothing is authorised
        {true, true, 3, "Ink-Walk", 1},   {true, true, 3, "ink-WALK", 1}, // names compare without case
        {true, true, 3, "Ink-Walks", 0},                                  // nor more than case
        {false, true, 3, "anything", 1},  {true, false, 9, "Ink-Walk", 1}, {true, true, 4, "Ink-Run", 0}, // declined
        {true, true, 8, "Ink-Walk", 0},
    };
    // When both rules are on, both must match the same record: drawing 8 named "Ink-Walk" gets 0,
    // while the name rule alone accepts drawing 9 under that name.
    for (const Case& c : cases) {
        records.SetDrawingRule(c.byName, c.byId);
        EXPECT_EQ(records.GetAuthorisation(2001, c.drawing, UT_String(c.name)), c.authorisation)
            << c.byName << c.byId << " " << c.drawing << " " << c.name;
    }
    records.SetDrawingRule(true, true);
    // This overload asks by template drawing: 5 belongs to the new "Tmpl-Jump" record, 2 to the
    // declined "Ink-Run", and 6 to no record at all.
    EXPECT_EQ(records.GetAuthorisation(2001, kRecordTemplate, UT_Id::FromValue(5)), 1);
    EXPECT_EQ(records.GetAuthorisation(2001, kRecordTemplate, UT_Id::FromValue(2)), 0);
    EXPECT_EQ(records.GetAuthorisation(2001, kRecordTemplate, UT_Id::FromValue(6)), 0);
    EXPECT_EQ(records.GetAuthorisation(2002, kRecordTemplate, UT_Id::FromValue(5)), 0);
    records.SetDrawingRule(false, false);
    EXPECT_EQ(records.GetAuthorisation(2001, kRecordTemplate, UT_Id::FromValue(5)), 0);
}

TEST(DD_DrawingUpdateInfoCol, ReferencesOfALevelAndTemplate)
{
    DD_DrawingUpdateInfoCol records;
    bool sameName = true;
    EXPECT_FALSE(records.IsElementName(2001, kRecordTemplate, sameName));
    EXPECT_TRUE(sameName);                                   // left alone without a record
    records.AddInfo(NewDrawingRecord(2001, "Tmpl-Jump", 5)); // same-name flag off
    records.AddInfo(ExistingDrawingRecord(2002, 1, "Pen-1"));
    EXPECT_TRUE(records.IsElementName(2001, kRecordTemplate, sameName));
    EXPECT_FALSE(sameName);
    EXPECT_TRUE(records.IsElementReference(2002, kRecordTemplate));
    // 1 is the template drawing id of the "Pen-1" record, which does not count as its template.
    EXPECT_FALSE(records.IsElementReference(2002, UT_Id::FromValue(1)));
    // Both level and template must match for a delete, so the record of level 2002 stays although
    // it has the same template.
    records.DeleteAllReference(2001, kRecordTemplate);
    EXPECT_FALSE(records.IsElementReference(2001, kRecordTemplate));
    EXPECT_EQ(records.GetInfos().size(), 1u);

    const DD_DrawingUpdateInfo none;
    EXPECT_EQ(none.m_commonLevelId, -1);
    EXPECT_EQ(none.m_drawingId, -1);
    EXPECT_EQ(none.m_templateId, UT_Id(0));
    EXPECT_TRUE(none.m_name.empty());
}

} // namespace
