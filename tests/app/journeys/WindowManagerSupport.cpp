#include "WindowManagerSupport.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace window_manager_support {

namespace {

QString Run(QString const& program, QStringList const& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished())
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

std::uint64_t NumberAfter(QString const& text, QString const& label)
{
    QRegularExpression const pattern(QRegularExpression::escape(label) + QStringLiteral(":?\\s*(0x[0-9a-f]+|-?\\d+)"));
    QString const found = pattern.match(text).captured(1);
    return found.toULongLong(nullptr, 0);
}

} // namespace

namespace {

bool NamedOnTheRootWindow()
{
    QString const check =
        Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return check.contains(QStringLiteral("window id"));
}

// Null, with the manager's own words in `why`, when it ends before it names itself on the root window.
std::unique_ptr<QProcess> StartOnce(std::string& why)
{
    // A manager an earlier journey of this process ended leaves its name on the root window, and the server may not
    // have seen it go yet: the name is wiped, and the new manager takes over from any manager still there.
    Run(QStringLiteral("xprop"),
        {QStringLiteral("-root"), QStringLiteral("-remove"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    auto manager = std::make_unique<QProcess>();
    manager->start(QStringLiteral("openbox"), {QStringLiteral("--replace"), QStringLiteral("--sm-disable")});
    if (!manager->waitForStarted()) {
        why = manager->errorString().toStdString();
        return nullptr;
    }
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (NamedOnTheRootWindow())
            return manager;
        if (manager->waitForFinished(20)) {
            why = (manager->exitStatus() == QProcess::CrashExit
                       ? std::string("it crashed; ")
                       : "it ended with status " + std::to_string(manager->exitCode()) + "; ") +
                  QString::fromLocal8Bit(manager->readAllStandardError() + manager->readAllStandardOutput())
                      .toStdString();
            return nullptr;
        }
    }
    why = "it did not name itself on the root window";
    return nullptr;
}

} // namespace

WindowManager::WindowManager()
{
    // A manager can give up at start while the server is still letting go of the one before it (its selection
    // or its hold on the root window): it is asked again.
    for (int start = 0; start < 5 && !m_process; ++start)
        m_process = StartOnce(m_whyNotRunning);
}

WindowManager::~WindowManager()
{
    if (!m_process)
        return;
    // Asked to end, the manager gives the root window back itself, so that the next journey's manager finds it free.
    m_process->terminate();
    if (!m_process->waitForFinished(5000))
        m_process->kill();
    m_process->waitForFinished();
}

QRect FrameFromTheServer(WId window)
{
    std::uint64_t outer = window;
    for (;;) {
        QString const tree =
            Run(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(outer)});
        std::uint64_t const root = NumberAfter(tree, QStringLiteral("Root window id"));
        std::uint64_t const parent = NumberAfter(tree, QStringLiteral("Parent window id"));
        if (root == 0 || parent == 0)
            return QRect();
        if (parent == root)
            break;
        outer = parent;
    }
    QString const info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(outer)});
    return QRect(static_cast<int>(NumberAfter(info, QStringLiteral("Absolute upper-left X"))),
                 static_cast<int>(NumberAfter(info, QStringLiteral("Absolute upper-left Y"))),
                 static_cast<int>(NumberAfter(info, QStringLiteral("Width"))),
                 static_cast<int>(NumberAfter(info, QStringLiteral("Height"))));
}

bool IsFramedAsBelieved(QWidget const* window)
{
    QRect const frame = FrameFromTheServer(window->winId());
    return frame.isValid() && frame != window->geometry() && frame == window->frameGeometry();
}

std::string Describe(QRect const& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
           std::to_string(r.y());
}

std::map<QString, QWidget*> ShownWindows()
{
    std::map<QString, QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        Qt::WindowType const type = widget->windowType();
        if (widget->isVisible() && !widget->objectName().isEmpty() && (type == Qt::Window || type == Qt::Tool))
            windows[widget->objectName()] = widget;
    }
    return windows;
}

std::vector<std::string> PlaceFaults(std::map<QString, QWidget*> const& windows)
{
    QRect const screen = QGuiApplication::primaryScreen()->geometry();
    std::vector<std::string> faults;
    std::map<QString, QRect> frames;
    QFont bold = QApplication::font();
    bold.setBold(true);
    for (auto const& [name, window] : windows) {
        QRect const frame = FrameFromTheServer(window->winId());
        if (!IsFramedAsBelieved(window))
            faults.push_back(name.toStdString() + " is not framed as the program believes");
        else if (!screen.contains(frame))
            faults.push_back(name.toStdString() + " is not whole on the screen: " + Describe(frame));
        QString title = window->windowTitle();
        title.remove(QStringLiteral("[*]"));
        // Beside the title, the title bar holds the window's icon and up to three buttons.
        if (!title.isEmpty() && frame.width() < QFontMetrics(bold).horizontalAdvance(title) + 100)
            faults.push_back(name.toStdString() + " is too narrow for its title '" + title.toStdString() + "'");
        frames[name] = frame;
    }
    for (auto one = frames.begin(); one != frames.end(); ++one) {
        for (auto other = std::next(one); other != frames.end(); ++other) {
            if (one->second.intersects(other->second))
                faults.push_back(one->first.toStdString() + " (" + Describe(one->second) + ") and " +
                                 other->first.toStdString() + " (" + Describe(other->second) + ") overlap");
        }
    }
    return faults;
}

} // namespace window_manager_support
