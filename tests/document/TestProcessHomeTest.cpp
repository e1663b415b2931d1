#include "foundation/preferences/PR_Preferences.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Set for the copy of the test program that the first test below starts.
constexpr char kPreferenceChildVariable[] = "QD_DOCUMENT_TESTS_PREFERENCE_CHILD";

// The shards of the test program run side by side. A scene preference that a test sets for a moment must stay within
// its own process: seen by another shard, it changes what that shard's test does (the last key of a peg snapped on a
// redo, and the peg differed from the one before the undo).
TEST(DocumentTestProcesses, APreferenceSetInOneProcessIsNotSeenByAnother)
{
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("Scene"), UT_String("ShouldSnapLastFrame"), 1);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kPreferenceChildVariable, "1");
    // The child runs its one test whatever shard this process is.
    environment.remove("GTEST_TOTAL_SHARDS");
    environment.remove("GTEST_SHARD_INDEX");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=DocumentTestProcesses.ChildReportsTheSnapPreference"});
    bool const finished = child.waitForFinished(300000);
    PR_Preferences::GetInstance()->DeleteUserPref(UT_String("Scene"));
    ASSERT_TRUE(finished);
    std::string const output = child.readAllStandardOutput().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("snap preference: 0\n"), std::string::npos) << output;
}

TEST(DocumentTestProcesses, ChildReportsTheSnapPreference)
{
    if (qEnvironmentVariableIsEmpty(kPreferenceChildVariable))
        GTEST_SKIP() << "started by APreferenceSetInOneProcessIsNotSeenByAnother";
    int const snap =
        PR_Preferences::GetInstance()->LoadUserPref(UT_String("Scene"), UT_String("ShouldSnapLastFrame"), 0);
    std::printf("snap preference: %d\n", snap);
    std::fflush(stdout);
}

} // namespace
