// Real drags on the virtual display: xdotool presses the button over the source window, and while the drag runs in
// Qt's nested event loop it moves the pointer over the target and lets go once the target has answered.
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
#include <QDrag>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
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

bool Xdotool(const QStringList& arguments)
{
    return QProcess::execute("xdotool", arguments) == 0;
}

// Moves the pointer through a real drag as a hand would, each step once the step before has shown its effect: the
// button goes down over the source; once the drag runs, the pointer moves over the target and keeps moving there
// until the target has seen the drag twice (so the source has had the target's answer to the first), then the
// button goes up. The steps run from a timer in the drag's own event loop.
class Gesture
{
public:
    Gesture(QWidget& source, QPoint target, std::function<int()> targetSawDrag)
        : m_source(source), m_from(source.mapToGlobal(QPoint(100, 80))), m_target(target),
          m_targetSawDrag(std::move(targetSawDrag))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
    }

    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;
    // A drag that ended otherwise leaves no button down for the tests after it.
    ~Gesture()
    {
        if (m_pressed && !m_released)
            Xdotool({"mouseup", "1"});
    }

    // The button goes down over the source; Step does the rest once the drag runs.
    bool Press()
    {
        if (!Xdotool({"mousemove", Number(m_from.x()), Number(m_from.y())}) || !Xdotool({"mousedown", "1"}))
            return false;
        m_pressed = true;
        m_timer.start(10);
        return true;
    }

    bool Released() const { return m_released; }

private:
    void Step()
    {
        if (!m_overTarget) {
            // The drag runs once its QDrag exists: this timer fires inside the drag's event loop from then on.
            if (!m_source.findChild<QDrag*>())
                return;
            for (int step = 1; step <= 4; ++step) {
                const QPoint at = m_from + (m_target - m_from) * step / 4;
                Xdotool({"mousemove", Number(at.x()), Number(at.y())});
            }
            m_overTarget = true;
            return;
        }
        if (m_targetSawDrag() < 2) {
            const QPoint at = m_target + QPoint(1 + m_wiggles++ % 2, 0);
            Xdotool({"mousemove", Number(at.x()), Number(at.y())});
            return;
        }
        m_timer.stop();
        m_released = Xdotool({"mouseup", "1"});
    }

    QWidget& m_source;
    const QPoint m_from;
    const QPoint m_target;
    const std::function<int()> m_targetSawDrag;
    QTimer m_timer;
    bool m_pressed = false;
    bool m_overTarget = false;
    bool m_released = false;
    int m_wiggles = 0;
};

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

    // The whole drag, from the button going down over the source to its release over the target.
    DD_DropMode Drag(QPoint target, std::function<int()> targetSawDrag)
    {
        Gesture gesture(m_source, target, std::move(targetSawDrag));
        EXPECT_TRUE(gesture.Press());
        DD_DragSource source;
        source.SetNativeDragSource(new DD_QtDragSource(source, &m_source));
        const DD_DropMode taken = source.DoDragAndDrop(DD_DropMode(true, true, false), m_payload);
        EXPECT_TRUE(gesture.Released());
        return taken;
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

    const DD_DropMode taken = Drag(target.mapToGlobal(QPoint(100, 80)), [&] { return target.DragOverCount(); });
    EXPECT_TRUE(taken.m_move);
    EXPECT_FALSE(taken.m_copy);
    EXPECT_FALSE(taken.m_link);
    ASSERT_TRUE(target.HasDrop());
    EXPECT_EQ(target.GetDroppedName(), UT_String("Scans"));
    EXPECT_TRUE(target.GetDropMode().m_move);
}

// The other program's lines on its standard output, as they come.
class ReceiverLines
{
public:
    explicit ReceiverLines(QProcess& receiver) : m_receiver(receiver) {}

    // Reads what has come without waiting; with `wait`, waits for one more line unless the program has ended.
    void Read(bool wait = false)
    {
        if (wait && !m_receiver.canReadLine() && m_receiver.state() != QProcess::NotRunning)
            m_receiver.waitForReadyRead(-1);
        while (m_receiver.canReadLine())
            m_lines.push_back(m_receiver.readLine().trimmed());
    }
    const std::vector<QByteArray>& Lines() const { return m_lines; }
    // The count of the last "over" line.
    int OverCount()
    {
        Read();
        for (auto line = m_lines.rbegin(); line != m_lines.rend(); ++line)
            if (line->startsWith("over "))
                return line->mid(5).toInt();
        return 0;
    }

private:
    QProcess& m_receiver;
    std::vector<QByteArray> m_lines;
};

// Another program takes the payload; this one learns nothing of it, so the view keeps what it dragged.
TEST_F(DD_RealDrag, IntoAnotherProgramThePayloadArrivesAndTheSourceReportsNothing)
{
    QProcess receiver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(DragReceiverProcess::kVariable, "1");
    receiver.setProcessEnvironment(environment);
    receiver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    receiver.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(receiver.waitForStarted(-1));
    ReceiverLines lines(receiver);
    lines.Read(true);
    ASSERT_FALSE(lines.Lines().empty()) << "the other program ended before it was ready";
    const QList<QByteArray> place = lines.Lines().front().split(' ');
    ASSERT_EQ(place.size(), 5) << lines.Lines().front().constData();
    ASSERT_EQ(place[0], "ready");
    const QPoint centre(place[1].toInt() + place[3].toInt() / 2, place[2].toInt() + place[4].toInt() / 2);

    std::vector<int> cells{1, 2, 3};
    const DD_DropMode taken = Drag(centre, [&] { return lines.OverCount(); });
    if (taken.m_move)
        cells.clear();
    EXPECT_FALSE(taken.m_copy || taken.m_move || taken.m_link);
    EXPECT_EQ(cells.size(), 3u);

    // The other program fetches the dropped bytes from this one after the drag: keep answering until it has ended.
    if (receiver.state() != QProcess::NotRunning) {
        QEventLoop untilEnded;
        QObject::connect(&receiver, &QProcess::finished, &untilEnded, &QEventLoop::quit);
        untilEnded.exec();
    }
    lines.Read();
    ASSERT_FALSE(lines.Lines().empty());
    EXPECT_EQ(lines.Lines().back(), "dropped Scans move");
}

} // namespace
