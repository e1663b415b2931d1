/*
 * Exercises the recogniser's shell layer: error reporting, file name handling, command line
 * arguments, script files and string allocation. Errors surface as exceptions that
 * ExpectRecogniserError matches by status and message, whereas warnings go to standard output. The
 * argument tests call InitShell first and then consume the arguments strictly from left to right,
 * so their checks depend on one another's order. SetScriptFile takes a file name from those
 * arguments and lets the words of the file follow as further arguments.
 */
#include "LipSyncTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace LS_ShellTest {

TEST(LipSyncShell, AWarningIsWrittenAndReturns)
{
    LipSyncRun run;
    testing::internal::CaptureStdout();
    // A negative number makes this a warning: the text is printed and the call returns. The number
    // itself does not appear in the output.
    LS::Error(-20, "%s used but not a variance floor macro", "varFloor1");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "nul: WARNING varFloor1 used but not a variance floor macro\n");
}

TEST(LipSyncShell, AnErrorThrowsItsStatusAndMessage)
{
    LipSyncRun run;
    ExpectRecogniserError([] { LS::Error(3, "Cannot open %s at %d (%.1f, %e, %c)", "A", 7, 0.5, 2.0, 'x'); }, 3,
                          "Cannot open A at 7 (0.5, 2.000000e+00, x)");
}

TEST(LipSyncShell, MessagesKeepThePointWhateverTheLocale)
{
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    LipSyncRun run;
    // With the German locale in force, plain printf formatting would give "1,25".
    ExpectRecogniserError([] { LS::Error(9, "%.2f", 1.25); }, 9, "1.25");
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(LipSyncShell, FileNameParts)
{
    struct Case
    {
        char const* path;
        char const* name;
        char const* base;
        char const* dir;
        char const* extension;
    };
    // Only the last dot after the last slash starts an extension: "x.tar.gz" splits into "x.tar"
    // and "gz", while the dot in "a.b/c" belongs to the directory. The directory part keeps its
    // slash.
    Case const cases[] = {
        {"models/A.mmf", "A.mmf", "A", "models/", "mmf"},
        {"a.b/c", "c", "c", "a.b/", ""},
        {"x.tar.gz", "x.tar.gz", "x.tar", "", "gz"},
        {"/abs/", "", "", "/abs/", ""},
        {"plain", "plain", "plain", "", ""},
    };
    char buf[64];
    // One buffer serves all four calls, so each result is compared before the next call may
    // overwrite it.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(LS::NameOf(c.path, buf), c.name);
        EXPECT_STREQ(LS::BaseOf(c.path, buf), c.base);
        EXPECT_STREQ(LS::PathOf(c.path, buf), c.dir);
        EXPECT_STREQ(LS::ExtnOf(c.path, buf), c.extension);
    }
}

TEST(LipSyncShell, MakeFNJoinsDirectoryBaseAndExtension)
{
    struct Case
    {
        char const* fn;
        char const* path;
        char const* ext;
        char const* expected;
    };
    // Null and empty differ: a null path or extension keeps what the name has, an empty one
    // removes it, so "A.x" becomes "A". A slash is added after "dir" but not doubled after
    // "other/".
    Case const cases[] = {
        {"models/A.mmf", nullptr, nullptr, "models/A.mmf"},
        {"A", "dir", "hmm", "dir/A.hmm"},
        {"A", nullptr, nullptr, "A"},
        {"models/A.mmf", "other/", "lab", "other/A.lab"},
        {"A.x", "", "", "A"},
    };
    char buf[64];
    for (Case const& c : cases)
        EXPECT_STREQ(LS::MakeFN(c.fn, c.path, c.ext, buf), c.expected) << c.fn;
}

TEST(LipSyncShell, ArgumentsAreClassifiedAndTakenByKind)
{
    LipSyncRun run;
    // A minus sign before digits makes a number, otherwise a switch, and a lone "-" is a switch
    // with an empty name. "0x1F" is read as the integer 31.
    static char const* const arguments[] = {"tool", "-3", "-x", "3.5", "+", "0x1F", "name", "-"};
    LS::InitShell(8, arguments);
    EXPECT_EQ(LS::NumArgs(), 7);
    // NextArg tells the kind without taking the argument; the Get functions move on.
    EXPECT_EQ(LS::NextArg(), LS::INTARG);
    EXPECT_EQ(LS::GetIntArg(), -3);
    EXPECT_EQ(LS::NextArg(), LS::SWITCHARG);
    EXPECT_STREQ(LS::GetSwtArg(), "x");
    EXPECT_EQ(LS::NextArg(), LS::FLOATARG);
    // A refused request leaves the argument in place, so 3.5 can still be read as a float on the
    // next line. The same holds for "name" further down.
    ExpectRecogniserError([] { LS::GetIntArg(); }, 1, "ArgError: Int arg requested but next is Float");
    EXPECT_FLOAT_EQ(LS::GetChkedFlt(3.0f, 4.0f, "-f"), 3.5f);
    EXPECT_EQ(LS::NextArg(), LS::STRINGARG);
    EXPECT_STREQ(LS::GetStrArg(), "+");
    // The upper bound is inclusive: 31 passes with a maximum of 31.
    EXPECT_EQ(LS::GetChkedInt(0, 31, "-n"), 31);
    ExpectRecogniserError([] { LS::GetChkedInt(0, 9, "-n"); }, 1, "GetChkedInt: Integer Arg Required for -n option");
    EXPECT_STREQ(LS::GetStrArg(), "name");
    EXPECT_EQ(LS::NextArg(), LS::SWITCHARG);
    EXPECT_STREQ(LS::GetSwtArg(), "");
    EXPECT_EQ(LS::NextArg(), LS::NOARG);
    ExpectRecogniserError([] { LS::GetStrArg(); }, 1, "ArgError: String arg requested but no args left");
}

TEST(LipSyncShell, ScriptWordsContinueTheArguments)
{
    QTemporaryDir folder;
    std::string const script = folder.filePath("script").toStdString();
    std::FILE* file = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(file);
    // Spaces, a newline and a tab separate the words, and both quote styles appear.
    std::fputs("  first 12\n'two words' \"7\"\tlast", file);
    // Closing flushes the text, which must be on disk before SetScriptFile reads it.
    std::fclose(file);
    LipSyncRun run;
    char const* const arguments[] = {"tool", script.c_str()};
    LS::InitShell(2, arguments);
    // This takes the one remaining argument as the script's name; the five words of the script are
    // then what NumArgs counts.
    LS::SetScriptFile();
    EXPECT_EQ(LS::NumArgs(), 5);
    EXPECT_STREQ(LS::GetStrArg(), "first");
    EXPECT_EQ(LS::GetIntArg(), 12);
    EXPECT_STREQ(LS::GetStrArg(), "two words");
    EXPECT_EQ(LS::NextArg(), LS::STRINGARG) << "a quoted number is a string";
    EXPECT_STREQ(LS::GetStrArg(), "7");
    EXPECT_STREQ(LS::GetStrArg(), "last");
    EXPECT_EQ(LS::NumArgs(), 0);
    // Reading the last word does not release the script, so a second one is still refused.
    ExpectRecogniserError([] { LS::SetScriptFile(); }, 1, "SetScriptFile: Script file is already open");
}

TEST(LipSyncShell, BadScriptsStop)
{
    QTemporaryDir folder;
    struct Case
    {
        char const* text; // null: no file
        int status;
        char const* message;
    };
    // One character over the limit of 131. The case table keeps a pointer into this string, so the
    // string must outlive it.
    std::string const longWord(132, 'w');
    // These errors come from SetScriptFile itself and not from a later read: even the unclosed
    // quote behind the good word "ok" is found on opening.
    Case const cases[] = {
        {nullptr, 3, "SetScriptFile: Cannot open script file"},
        {"ok 'unclosed", 1, "ScriptWord: Closing quote missing in script file"},
        {longWord.c_str(), 1, "ScriptWord: Word longer than 131 characters"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.message);
        std::string const script = folder.filePath(c.text ? "bad" : "missing").toStdString();
        if (c.text) {
            std::FILE* file = std::fopen(script.c_str(), "w");
            ASSERT_TRUE(file);
            std::fputs(c.text, file);
            std::fclose(file);
        }
        LipSyncRun run;
        char const* const arguments[] = {"tool", script.c_str()};
        LS::InitShell(2, arguments);
        ExpectRecogniserError([] { LS::SetScriptFile(); }, c.status, c.message);
    }
}

TEST(LipSyncShell, NewStringIsEmptyAndFromTheAllocator)
{
    LipSyncRun run;
    char* const text = LS::NewString(10);
    EXPECT_STREQ(text, "");
    // Ten characters and the terminating zero.
    EXPECT_EQ(LipsyncMemoryManager::Current()->GetPtrSize(text), 11u);
}

} // namespace LS_ShellTest
