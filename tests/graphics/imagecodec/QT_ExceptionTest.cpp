#include "graphics/imagecodec/QT_Exception.h"

#include <gtest/gtest.h>

namespace {

struct TextCase
{
    long m_code;
    const char* m_text;
};

class QTExceptionText : public testing::TestWithParam<TextCase>
{
};

TEST_P(QTExceptionText, NamesTheCodeFollowedByItInParentheses)
{
    EXPECT_STREQ(QT_Exception(GetParam().m_code).what(), GetParam().m_text);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, QTExceptionText,
    testing::Values(TextCase{0x6E696C70, "NULL pointer exception"}, TextCase{-8961, "No codec error(-8961)"},
                    TextCase{-108, "Memory full error(-108)"}, TextCase{-39, "End of file error(-39)"},
                    TextCase{-2048, "No movie found(-2048)"}, TextCase{-1, "unknown(-1)"}, TextCase{0, "unknown(0)"}));

TEST(QTException, CatchersReadTheCodeAndTheStandardText)
{
    try {
        throw QT_Exception(QT_Exception::s_fileNotFound);
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "File not found error(-43)");
        EXPECT_EQ(dynamic_cast<const QT_Exception&>(error).m_error, -43);
    }
}

} // namespace
