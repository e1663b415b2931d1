// Real drags on the virtual display: xdotool presses the button over the source window, and while the drag runs in
// Qt's nested event loop it moves the pointer over the target and lets go.
#include "DragReceiverProcess.h"
#include "DropTargetWindow.h"

#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragObject.h"
#include "uikit/dragdrop/DD_DragSource.h"
#include "uikit/dragdrop/DD_QtDragSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

DD_DragObject BitmapColumns()
{
    auto* descriptors = new DD_DragLevelDescriptorList();
    descriptors->AddObjectDescriptor(new DD_DragBitmapLevelDescriptor(1), true);
    auto* levels = new DD_DragLevelList(UT_String("Scans"), AS_DopeSheetId(3));
    levels->AddLevel(new DD_DragLevel(), true);
    return DD_DragObject(levels, descriptors, DD_DragObject::kCurrentDataVersion);
}

QString Number(int value)
{
    return QString::number(value);
}

class DD_RealDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
        m_source.setWindowTitle("Drag source");
        m_source.resize(200, 160);
        m_source.move(60, 120);
        m_source.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_source));
    }

    // Presses the button over the source now; once the drag runs, moves over the target in steps and lets go there.
    void StartGesture(QPoint target)
    {
        const QPoint from = m_source.mapToGlobal(QPoint(100, 80));
        ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", Number(from.x()), Number(from.y())}), 0);
        ASSERT_EQ(QProcess::execute("xdotool", {"mousedown", "1"}), 0);
        QTest::qWait(150);
        QString script = "sleep 0.5";
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = from + (target - from) * step / 4;
            script += QString("; xdotool mousemove %1 %2; sleep 0.15").arg(at.x()).arg(at.y());
        }
        // Over the target a while, so that a target in another program has answered before the button goes up.
        for (int wiggle = 1; wiggle <= 4; ++wiggle)
            script += QString("; xdotool mousemove %1 %2; sleep 0.25").arg(target.x() + wiggle).arg(target.y());
        script += "; sleep 0.3; xdotool mouseup 1";
        ASSERT_TRUE(QProcess::startDetached("sh", {"-c", script}));
    }

    DD_DropMode Drag()
    {
        DD_DragSource source;
        source.SetNativeDragSource(new DD_QtDragSource(source, &m_source));
        return source.DoDragAndDrop(DD_DropMode(true, true, false), m_payload);
    }

    QWidget m_source;
    DD_DragObject m_payload = BitmapColumns();
};

TEST_F(DD_RealDrag, BetweenTwoWindowsTheSourceLearnsTheMove)
{
    DropTargetWindow target;
    target.move(420, 120);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    StartGesture(target.mapToGlobal(QPoint(100, 80)));

    const DD_DropMode taken = Drag();
    EXPECT_TRUE(taken.m_move);
    EXPECT_FALSE(taken.m_copy);
    EXPECT_FALSE(taken.m_link);
    ASSERT_TRUE(target.HasDrop());
    EXPECT_EQ(target.GetDroppedName(), UT_String("Scans"));
    EXPECT_TRUE(target.GetDropMode().m_move);
}

// Another program takes the payload; this one learns nothing of it, so the view keeps what it dragged.
TEST_F(DD_RealDrag, IntoAnotherProgramThePayloadArrivesAndTheSourceReportsNothing)
{
    QProcess receiver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(DragReceiverProcess::kVariable, "1");
    receiver.setProcessEnvironment(environment);
    receiver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    receiver.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(receiver.waitForStarted(30000));
    QByteArray ready;
    while (!ready.contains('\n') && receiver.waitForReadyRead(60000))
        ready += receiver.readAllStandardOutput();
    const QList<QByteArray> place = ready.trimmed().split(' ');
    ASSERT_EQ(place.size(), 5) << ready.constData();
    ASSERT_EQ(place[0], "ready");
    const QPoint centre(place[1].toInt() + place[3].toInt() / 2, place[2].toInt() + place[4].toInt() / 2);

    std::vector<int> cells{1, 2, 3};
    StartGesture(centre);
    const DD_DropMode taken = Drag();
    if (taken.m_move)
        cells.clear();
    EXPECT_FALSE(taken.m_copy || taken.m_move || taken.m_link);
    EXPECT_EQ(cells.size(), 3u);

    // The other program fetches the dropped bytes from this one after the drag: keep answering until it is done.
    QElapsedTimer waited;
    waited.start();
    while (receiver.state() != QProcess::NotRunning && waited.elapsed() < 60000)
        QTest::qWait(50);
    ASSERT_EQ(receiver.state(), QProcess::NotRunning);
    const QByteArray said = receiver.readAllStandardOutput().trimmed();
    EXPECT_EQ(said, "dropped Scans move");
}

} // namespace
