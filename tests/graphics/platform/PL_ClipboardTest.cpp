/*
 * Sends bytes through the application's clipboard with PL_Clipboard and checks what arrives.
 * SetData takes a DB_MemFile from its read position and stores the rest under a MIME type built
 * from the format name, behind a leading byte of 1. GetData looks for that byte and appends what
 * follows it to the target. Some tests read or write the clipboard through Qt directly, to see the
 * stored form or to supply a foreign one.
 */
#include "graphics/platform/PL_Clipboard.h"

#include "foundation/persist/DB_MemFile.h"
#include "foundation/persist/PersistTestBytes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include <vector>

namespace {

void PutOnClipboard(QString const& mimeType, QByteArray const& bytes)
{
    // Not deleted here, since the clipboard takes ownership in setMimeData.
    auto* data = new QMimeData;
    data->setData(mimeType, bytes);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

class PL_ClipboardTest : public ::testing::Test
{
protected:
    // The clipboard outlives a single test, so it is emptied before and after each one.
    void SetUp() override { QGuiApplication::clipboard()->clear(QClipboard::Clipboard); }
    void TearDown() override { QGuiApplication::clipboard()->clear(QClipboard::Clipboard); }
};

TEST_F(PL_ClipboardTest, RoundTripGivesBackTheBytesFromTheReadPosition)
{
    DB_MemFile source;
    Bytes const payload = {9, 8, 7, 0, 1, 2, 255};
    source.Write("xx", 2);
    source.Write(payload.data(), payload.size());
    char skipped[2];
    // Moves the read position past "xx"; these two bytes must not reach the clipboard.
    source.Read(skipped, 2);
    ASSERT_TRUE(PL_Clipboard::SetData(source, UT_String("Cells")));
    EXPECT_EQ(source.GetPos(), source.GetLength());

    EXPECT_TRUE(PL_Clipboard::IsDataAvailable(UT_String("Cells")));
    QByteArray const raw = QGuiApplication::clipboard()->mimeData()->data("application/x-quendala-Cells");
    // The leading byte and 7 bytes of payload.
    ASSERT_EQ(raw.size(), 8);
    EXPECT_EQ(raw[0], 1);

    DB_MemFile target;
    // Content already in the target has to stay in front of what GetData adds.
    target.Write("a", 1);
    ASSERT_TRUE(PL_Clipboard::GetData(target, UT_String("Cells")));
    Bytes expected = {'a'};
    expected.insert(expected.end(), payload.begin(), payload.end());
    EXPECT_EQ(ContentOf(target), expected);
}

TEST_F(PL_ClipboardTest, FormatNotOnTheClipboardGivesNothing)
{
    DB_MemFile source;
    source.Write("abc", 3);
    ASSERT_TRUE(PL_Clipboard::SetData(source, UT_String("Cells")));

    DB_MemFile target;
    EXPECT_FALSE(PL_Clipboard::GetData(target, UT_String("Points")));
    EXPECT_FALSE(PL_Clipboard::IsDataAvailable(UT_String("Points")));
    EXPECT_EQ(target.GetLength(), 0u);
}

TEST_F(PL_ClipboardTest, EmptyClipboardGivesNothing)
{
    DB_MemFile target;
    EXPECT_FALSE(PL_Clipboard::GetData(target, UT_String("Cells")));
    EXPECT_FALSE(PL_Clipboard::IsDataAvailable(UT_String("Cells")));
}

// Data of the format that another program wrote, without the application's leading byte, is not read, and the
// caller hears that nothing came.
TEST_F(PL_ClipboardTest, DataWithoutTheLeadingMarkIsIgnored)
{
    // The first byte is 2 where 1 is expected; the other seven are "payload".
    PutOnClipboard("application/x-quendala-Cells", QByteArray("\x02payload", 8));
    DB_MemFile target;
    EXPECT_FALSE(PL_Clipboard::GetData(target, UT_String("Cells")));
    EXPECT_EQ(target.GetLength(), 0u);
    // Availability depends on the format alone, so it can be true although GetData delivers
    // nothing.
    EXPECT_TRUE(PL_Clipboard::IsDataAvailable(UT_String("Cells")));
}

TEST_F(PL_ClipboardTest, MarkWithoutPayloadWritesNothingAndReportsIt)
{
    DB_MemFile empty;
    // An empty source can be set, but reading it back counts as no data.
    ASSERT_TRUE(PL_Clipboard::SetData(empty, UT_String("Cells")));
    DB_MemFile target;
    EXPECT_FALSE(PL_Clipboard::GetData(target, UT_String("Cells")));
    EXPECT_EQ(target.GetLength(), 0u);
}

TEST_F(PL_ClipboardTest, SettingDataReplacesWhatTheClipboardHeld)
{
    DB_MemFile first;
    first.Write("1", 1);
    ASSERT_TRUE(PL_Clipboard::SetData(first, UT_String("Cells")));
    DB_MemFile second;
    second.Write("2", 1);
    ASSERT_TRUE(PL_Clipboard::SetData(second, UT_String("Points")));
    EXPECT_FALSE(PL_Clipboard::IsDataAvailable(UT_String("Cells")));
    EXPECT_TRUE(PL_Clipboard::IsDataAvailable(UT_String("Points")));
}

} // namespace
