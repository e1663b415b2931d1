#include "graphics/imagefile/BM_ImporterTable.h"

#include <gtest/gtest.h>

namespace {

std::string FilterOf(const BM_ImporterTable& table)
{
    UT_String filter;
    EXPECT_TRUE(table.BuildFilter(filter));
    return filter.utf8();
}

TEST(ImporterTable, FilterListsEveryPatternThenEachFormat)
{
    BM_ImporterTable table;
    table.Add("BMP", "bmp");
    table.Add("JPEG", "jpg,jpeg,jpe");
    EXPECT_EQ(FilterOf(table), "All supported images (*.bmp *.jpe *.jpeg *.jpg);;"
                               "BMP (*.bmp);;JPEG (*.jpe *.jpeg *.jpg);;All files (*)");
}

TEST(ImporterTable, PntIsNeverListed)
{
    BM_ImporterTable table;
    table.Add("MacPaint", "pnt");
    table.Add("PICT", "pct,pict,pnt");
    EXPECT_EQ(FilterOf(table), "All supported images (*.pct *.pict );;MacPaint ();;PICT (*.pct *.pict );;"
                               "All files (*)");
    EXPECT_TRUE(table.Contains("pnt"));
}

TEST(ImporterTable, AnExtensionListSeenBeforeIsSkippedEvenUnderAnotherName)
{
    BM_ImporterTable table;
    table.Add("JPEG", "jpg,jpeg");
    table.Add("JFIF", "jpg,jpeg");
    EXPECT_EQ(table.GetFormats().size(), 1u);
    EXPECT_TRUE(table.GetFormats().contains("JPEG"));
}

TEST(ImporterTable, ALaterListReplacesTheSetOfItsDescription)
{
    BM_ImporterTable table;
    table.Add("TIFF", "tif");
    table.Add("TIFF", "tiff,,tif");
    EXPECT_EQ(table.GetFormats().at("TIFF"), (std::set<std::string>{"tif", "tiff"}));
}

TEST(ImporterTable, EmptyTableLeavesTheFilterAlone)
{
    const BM_ImporterTable table;
    UT_String filter("before");
    EXPECT_FALSE(table.BuildFilter(filter));
    EXPECT_EQ(filter, "before");
    EXPECT_FALSE(table.Contains("png"));
}

} // namespace
