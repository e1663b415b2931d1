// Every predefined layout tiles the screen: applied from Window > Layouts under a window manager, its windows stand
// side by side, whole on the screen, the drawing view (the camera view for scene planning) takes the width the
// layout gives it, and no text of the panels or title of a window is cut.
#include "JourneyApp.h"
#include "WindowManagerSupport.h"
#include "app/views/CScrollDrawView.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace window_manager_support;

namespace {

std::string Path(QWidget const* w)
{
    std::string p;
    for (; w; w = w->parentWidget()) {
        p = std::string(w->metaObject()->className()) + ":" + w->objectName().toStdString() + (p.empty() ? "" : "/") +
            p;
        if (w->isWindow())
            break;
    }
    return p;
}

// The items of the tree's first column that show, at its top level and one level below, whose text and icon do
// not fit the column (the view shortens them).
std::vector<std::string> CutItems(QTreeView* view)
{
    std::vector<std::string> cut;
    QAbstractItemModel const* model = view->model();
    if (!model)
        return cut;
    auto const check = [&](QModelIndex const& index) {
        QRect const shown = view->visualRect(index);
        if (shown.isEmpty())
            return;
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
        QSize const needed = view->itemDelegateForIndex(index)->sizeHint(option, index);
        int const room = std::min(shown.right() + 1, view->viewport()->width()) - shown.left();
        if (needed.width() > room)
            cut.push_back(index.data().toString().toStdString() + "' needs " + std::to_string(needed.width()) +
                          " has " + std::to_string(room));
    };
    for (int row = 0; row < model->rowCount(); ++row) {
        QModelIndex const top = model->index(row, 0);
        check(top);
        if (view->isExpanded(top))
            for (int child = 0; child < model->rowCount(top); ++child)
                check(model->index(child, 0, top));
    }
    return cut;
}

// The texts inside the window that do not fit their widgets: labels, tabs, column titles, fields and buttons.
std::vector<std::string> CutTexts(QWidget* window)
{
    std::vector<std::string> cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            QString text = label->text();
            if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
                continue;
            text.remove(QLatin1Char('&'));
            QRect const inside = label->contentsRect().marginsRemoved(
                QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
            QRect const needed = label->fontMetrics().boundingRect(
                inside, int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0), text);
            if (needed.width() > inside.width() || needed.height() > inside.height())
                cut.push_back(Path(w) + " '" + text.toStdString() + "' needs " + std::to_string(needed.width()) + "x" +
                              std::to_string(needed.height()) + " has " + std::to_string(inside.width()) + "x" +
                              std::to_string(inside.height()));
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                int const needed = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) +
                                   tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
                if (tabs->elideMode() != Qt::ElideNone && tabs->tabRect(i).width() < needed)
                    cut.push_back(Path(w) + " tab '" + tabs->tabText(i).toStdString() + "'");
            }
        } else if (auto* view = qobject_cast<QTreeView*>(w)) {
            for (std::string const& item : CutItems(view))
                cut.push_back(Path(w) + " item '" + item + "'");
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            for (int i = 0; i < header->count(); ++i) {
                if (header->isSectionHidden(i))
                    continue;
                if (header->isVisible() && header->orientation() == Qt::Horizontal &&
                    header->sectionSize(i) < header->sectionSizeHint(i))
                    cut.push_back(Path(w) + " section " +
                                  header->model()->headerData(i, Qt::Horizontal).toString().toStdString());
            }
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)) {
            if (w->height() < w->minimumSizeHint().height())
                cut.push_back(Path(w) + " field " + std::to_string(w->height()) + " < " +
                              std::to_string(w->minimumSizeHint().height()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->text().isEmpty() &&
                (w->width() < w->minimumSizeHint().width() || w->height() < w->minimumSizeHint().height()))
                cut.push_back(Path(w) + " button '" + button->text().toStdString() + "'");
        }
    }
    return cut;
}

struct LayoutCase
{
    char const* action;
    std::size_t mainEditor;
    int editorPercent; // of the layout's area, for the main editor's window
};

} // namespace

TEST_F(Journey, EveryPredefinedLayoutTilesTheScreenOnEveryScreen)
{
    WindowManager const manager;
    ASSERT_TRUE(manager.Running()) << "no window manager (openbox, installed by scripts/setup) runs on the display: "
                                   << manager.WhyNotRunning();
    app.Start();
    QRect const screen = QGuiApplication::primaryScreen()->availableGeometry();
    // At the first start the windows stand by the default layout.
    for (LayoutCase const& layout :
         {LayoutCase{nullptr, JourneyApp::kDrawing, 60}, LayoutCase{"restoreDefaultLayout", JourneyApp::kDrawing, 60},
          LayoutCase{"restoreDrawingLayout", JourneyApp::kDrawing, 60},
          LayoutCase{"restoreScenePlanningLayout", JourneyApp::kCamera, 56}}) {
        SCOPED_TRACE(layout.action ? layout.action : "the first start");
        if (layout.action)
            app.ChooseMenu(app.MenuPathOf(layout.action));
        std::map<QString, QWidget*> const windows = ShownWindows();
        std::vector<std::string> faults;
        JourneyApp::Settle([&] { return (faults = PlaceFaults(windows)).empty(); });
        for (std::string const& fault : faults)
            ADD_FAILURE() << fault;

        // The view takes its share of the screen less the tool bars' column at its left, a few per cent kept for
        // the frames: on 1280 by 800, 60 % of the screen's width and more is well over 700 pixels.
        CScrollDrawView* editor = app.EditorWindow(layout.mainEditor);
        ASSERT_NE(editor, nullptr);
        int const least = screen.width() * (layout.editorPercent - 5) / 100;
        EXPECT_GE(editor->width(), least) << "the main editor is " << Describe(editor->geometry());
        // The library of the drawing layout needs its least height below it, on a low screen too.
        EXPECT_GE(editor->height(), screen.height() * 35 / 100)
            << "the main editor is " << Describe(editor->geometry());

        // Its tool bar shows every item, none behind the extension button.
        for (QToolBar const* bar : editor->findChildren<QToolBar*>()) {
            auto const* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
            EXPECT_FALSE(more && more->isVisible()) << "the main editor's tool bar hides items";
        }

        for (char const* panel : {"PropertyBar", "DopeSheetView", "TimeLine", "Library", "SQ_SceneListDlg"}) {
            auto const found = windows.find(QString::fromLatin1(panel));
            if (found == windows.end())
                continue;
            for (std::string const& cut : CutTexts(found->second))
                ADD_FAILURE() << "cut: " << cut;
        }
    }
}
