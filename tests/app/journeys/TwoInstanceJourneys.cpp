// Two running instances of the program on one project, as a user meets them: the project is opened by this instance,
// and the journey program started again as a second instance opens it through File > Open. The second is told that
// another instance has it and does not open it; the first one's new column stays after its save. A second instance
// with work of its own not saved is told before it is asked anything, and keeps its work. An instance that crashed
// with the project open leaves its lock behind, which keeps nobody out; so does a lock that names nobody (what a
// power cut leaves of it) or a process that runs another program (its process id taken again after a restart).
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include "app/shell/QDS_ProjectLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTableView>
#include <QToolBar>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace two_instance_journey {

// What the second instance is to do ("open", "open-over-work", "crash") and the project file it opens.
constexpr char kModeVariable[] = "QD_SECOND_INSTANCE";
constexpr char kProjectVariable[] = "QD_SECOND_INSTANCE_PROJECT";
// The lines the second instance prints for the first.
constexpr char kTold[] = "second instance was told: ";
constexpr char kShows[] = "second instance shows the project: ";
constexpr char kKeepsWork[] = "second instance keeps its work: ";

struct SecondRun
{
    bool ended = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    QString output;
};

// The journey program started again as a second instance of the program, which shares nothing with this one but the
// files, and run until it ends. Its windows stay off this instance's screen.
SecondRun RunSecondInstance(JourneyApp const& app, char const* mode, PL_FileSpec const& projectFile)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Its temporary files, its own home among them, go with this journey's home, even when it crashes.
    QString const temporary = app.HomeFile("second-instance-tmp").GetFilePath().ToQString();
    QDir().mkpath(temporary);
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.insert(QString::fromLatin1(kModeVariable), QString::fromLatin1(mode));
    environment.insert(QString::fromLatin1(kProjectVariable), projectFile.GetFilePath().ToQString());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // This instance may run as one shard of the journeys: the second one runs its own journey whole.
    for (char const* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT", "XML_OUTPUT_FILE"})
        environment.remove(QString::fromLatin1(name));
    QProcess second;
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                 {QStringLiteral("--gtest_filter=SecondInstance.*")});
    SecondRun run;
    if (!second.waitForStarted(-1))
        return run;
    // Waited for as it ends: the first instance may have no application object yet, whose event loop would see it.
    // A second instance that hangs fails the journey, with what it printed, well before its shard would time out.
    run.ended = second.waitForFinished(240000);
    if (!run.ended) {
        second.kill();
        second.waitForFinished(-1);
    }
    run.status = second.exitStatus();
    run.code = second.exitCode();
    run.output = QString::fromUtf8(second.readAllStandardOutput());
    return run;
}

// Whether the program shows the project of that project file.
bool ShowsProject(JourneyApp& app, PL_FileSpec const& projectFile)
{
    QDSDocument const* document = app.Application().GetWorkingDoc();
    if (app.Canvas() == nullptr || document == nullptr)
        return false;
    QString const shown = document->GetProjectFolder().GetFilePath().ToQString();
    return QFileInfo(shown).canonicalFilePath() == QFileInfo(projectFile.GetFilePath().ToQString()).canonicalPath();
}

int ShownColumns(JourneyApp& app)
{
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    return grid ? grid->model()->columnCount() : -1;
}

// The project's sheet gets a new drawing column, saved; the project opened again shows it.
void AddAColumnSaveAndOpenAgain(JourneyApp& app, PL_FileSpec const& folder)
{
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const columns = grid->model()->columnCount() + 1;
    ASSERT_TRUE(exposure_sheet_support::AddColumnWithButton(app, grid, "addVectorElement"));
    app.ChooseMenu({"File", "Save"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return !app.MenuItemEnabled({"File", "Save"}); })) << "the save did not end";
    app.Stop();
    app.Start({folder.GetUTF8Path()});
    EXPECT_TRUE(JourneyApp::Settle([&] { return ShownColumns(app) == columns; }))
        << "the reopened project shows " << ShownColumns(app) << " columns instead of " << columns;
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

} // namespace two_instance_journey

// The second instance: started only by the journeys below, with what to do in its environment.
class SecondInstance : public Journey
{
};

TEST_F(SecondInstance, OpensTheProjectOfTheFirst)
{
    using namespace two_instance_journey;
    QByteArray const mode = qgetenv(kModeVariable);
    if (mode.isEmpty())
        GTEST_SKIP() << "the second instance of the journeys of two instances on one project";
    PL_FileSpec const project(UT_String(qEnvironmentVariable(kProjectVariable).toStdU16String()));
    if (mode == "crash") {
        app.Start({project.GetUTF8Path()});
        std::printf("%s%s\n", kShows, ShowsProject(app, project) ? "yes" : "no");
        std::fflush(stdout);
        // Ended at once, as by a crash: nothing is released.
        std::raise(SIGKILL);
    }
    app.Start();
    int columns = 0;
    if (mode == "open-over-work") {
        // A new column not saved yet.
        QTableView* grid = exposure_sheet_support::ShowSheet(app);
        ASSERT_NE(grid, nullptr);
        columns = grid->model()->columnCount() + 1;
        ASSERT_TRUE(exposure_sheet_support::AddColumnWithButton(app, grid, "addVectorElement"));
    }
    app.AnswerFileDialog(project);
    app.AnswerMessage(QStringLiteral("OK"));
    app.ChooseMenu({"File", "Open"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "File > Open asked nothing";
    for (QString const& message : app.Messages())
        std::printf("%s%s\n", kTold, message.simplified().toUtf8().constData());
    std::printf("%s%s\n", kShows, ShowsProject(app, project) ? "yes" : "no");
    if (mode == "open-over-work") {
        bool const kept = ShownColumns(app) == columns && app.MenuItemEnabled({"File", "Save"});
        std::printf("%s%s\n", kKeepsWork, kept ? "yes" : "no");
    }
    std::fflush(stdout);
}

TEST_F(Journey, ASecondInstanceIsToldTheProjectIsInUseAndTheFirstKeepsItsColumn)
{
    using namespace two_instance_journey;
    PL_FileSpec const folder = app.CopyProject("Film.qdpd", "Shared.qdpd");
    PL_FileSpec projectFile = folder;
    projectFile.Add(UT_String("Film.qdp"));
    app.Start({folder.GetUTF8Path()});

    SecondRun const second = RunSecondInstance(app, "open", projectFile);
    ASSERT_TRUE(second.ended) << "the second instance never ended: " << second.output.toStdString();
    EXPECT_EQ(second.status, QProcess::NormalExit);
    EXPECT_EQ(second.code, 0) << second.output.toStdString();
    EXPECT_TRUE(second.output.contains(QString::fromLatin1(kTold) + QStringLiteral("The project \"")) &&
                second.output.contains(QStringLiteral("is in use by another instance")))
        << "the second instance was not told: " << second.output.toStdString();
    EXPECT_TRUE(second.output.contains(QString::fromLatin1(kShows) + QStringLiteral("no")))
        << "the second instance opened the project: " << second.output.toStdString();

    // The first instance goes on: its new column is saved and there when the project opens again.
    AddAColumnSaveAndOpenAgain(app, folder);
}

TEST_F(Journey, AProjectLeftOpenByACrashedInstanceOpensAndSaves)
{
    using namespace two_instance_journey;
    PL_FileSpec const folder = app.CopyProject("Film.qdpd", "Left.qdpd");
    PL_FileSpec projectFile = folder;
    projectFile.Add(UT_String("Film.qdp"));
    SecondRun const crashed = RunSecondInstance(app, "crash", projectFile);
    ASSERT_TRUE(crashed.ended) << "the second instance never ended: " << crashed.output.toStdString();
    EXPECT_EQ(crashed.status, QProcess::CrashExit);
    ASSERT_TRUE(crashed.output.contains(QString::fromLatin1(kShows) + QStringLiteral("yes")))
        << "the instance that crashed had not opened the project: " << crashed.output.toStdString();
    ASSERT_TRUE(QDS_ProjectLock::LockFileOf(folder).IsFile()) << "the crashed instance left no lock to judge";

    app.Start({folder.GetUTF8Path()});
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
    AddAColumnSaveAndOpenAgain(app, folder);
}

TEST_F(Journey, ASecondInstanceWithUnsavedWorkIsToldTheProjectIsInUseBeforeItIsAskedAnythingAndKeepsItsWork)
{
    using namespace two_instance_journey;
    PL_FileSpec const folder = app.CopyProject("Film.qdpd", "Busy.qdpd");
    PL_FileSpec projectFile = folder;
    projectFile.Add(UT_String("Film.qdp"));
    app.Start({folder.GetUTF8Path()});

    SecondRun const second = RunSecondInstance(app, "open-over-work", projectFile);
    ASSERT_TRUE(second.ended) << "the second instance never ended: " << second.output.toStdString();
    EXPECT_EQ(second.code, 0) << second.output.toStdString();
    // Told once, that the project is in use: no question whether to save its own work came first.
    EXPECT_EQ(second.output.count(QString::fromLatin1(kTold)), 1) << second.output.toStdString();
    EXPECT_TRUE(second.output.contains(QString::fromLatin1(kTold) + QStringLiteral("The project \"")) &&
                second.output.contains(QStringLiteral("is in use by another instance")))
        << "the second instance was not told first: " << second.output.toStdString();
    EXPECT_TRUE(second.output.contains(QString::fromLatin1(kKeepsWork) + QStringLiteral("yes")))
        << "the second instance lost its work: " << second.output.toStdString();
    EXPECT_TRUE(second.output.contains(QString::fromLatin1(kShows) + QStringLiteral("no")))
        << "the second instance opened the project: " << second.output.toStdString();
    AddAColumnSaveAndOpenAgain(app, folder);
}

// What a lock file may hold that names no running instance: nothing, after a power cut right after it was made;
// bytes of no owner; the process id of a process that now runs another program, after a restart.
TEST_F(Journey, AProjectWhoseLockNamesNoRunningInstanceOpensAndSaves)
{
    using namespace two_instance_journey;
    QProcess otherProgram;
    otherProgram.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(otherProgram.waitForStarted(-1));
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    struct Case
    {
        char const* folder;
        QByteArray lock;
    } const cases[] = {
        {"Empty.qdpd", QByteArray()},
        {"Garbage.qdpd", QByteArray("\x01\xfe\x7f lock?\n", 10)},
        {"OtherProgram.qdpd", QByteArray::number(otherProgram.processId()) + '\n' + host + '\n'},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.folder);
        PL_FileSpec const folder = app.CopyProject("Film.qdpd", c.folder);
        QFile lock(QDS_ProjectLock::LockFileOf(folder).GetFilePath().ToQString());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        ASSERT_EQ(lock.write(c.lock), c.lock.size());
        ASSERT_TRUE(lock.flush());
        // Written a while ago: it is not one an instance starting now is still writing.
        ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        lock.close();

        app.Start({folder.GetUTF8Path()});
        EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
        AddAColumnSaveAndOpenAgain(app, folder);
        app.Stop();
    }
    otherProgram.kill();
    otherProgram.waitForFinished(-1);
}
