// The template browser as a user meets it: shown from the Window menu, its tree holding the project and the global
// library; a new folder made and named in place stays after the libraries are saved and the program starts again.
#include "JourneyApp.h"

#include "app/library/TB_LeftTreeCtrl.h"
#include "foundation/preferences/PR_Preferences.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTreeWidget>

namespace LibraryJourneysDetail {

TB_LeftTreeCtrl* ShowBrowserTree(JourneyApp& app)
{
    QStringList const command = app.MenuPathOf("showTemplates");
    EXPECT_FALSE(command.isEmpty());
    if (command.isEmpty())
        return nullptr;
    auto* tree = dynamic_cast<TB_LeftTreeCtrl*>(JourneyApp::Find(QString::fromLatin1(TB_LeftTreeCtrl::s_objectName)));
    // The browser comes back as it was left.
    if (!tree || !tree->isVisible())
        app.ChooseMenu({command.front(), QStringLiteral("Show Template Browser")});
    tree = dynamic_cast<TB_LeftTreeCtrl*>(JourneyApp::Find(QString::fromLatin1(TB_LeftTreeCtrl::s_objectName)));
    EXPECT_NE(tree, nullptr) << "the program made no library tree";
    if (tree) {
        EXPECT_TRUE(JourneyApp::Settle([&] { return tree->isVisible(); })) << "the browser did not show";
        EXPECT_NE(tree->window(), app.MainWindow()) << "the browser shows as a window of its own, as the other panels";
        // The user works in the browser's window: it has the focus, as after a click on its frame.
        app.Activate(tree);
        // Its layout gives it most of the screen's width: shown later than the other panels, it must not come up
        // squeezed to its smallest size.
        EXPECT_GT(tree->window()->width(), 400) << "the browser came up squeezed";
    }
    return tree;
}

QTreeWidgetItem* TopLevelNamed(QTreeWidget* tree, const QString& name)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0) == name)
            return tree->topLevelItem(i);
    }
    return nullptr;
}

QTreeWidgetItem* ChildNamed(QTreeWidgetItem* item, const QString& name)
{
    for (int i = 0; item && i < item->childCount(); ++i) {
        if (item->child(i)->text(0) == name)
            return item->child(i);
    }
    return nullptr;
}

// Something is drawn in the row: its text and icon leave more than a few pixels unlike the row's background.
bool RowShowsSomething(QImage const& shot, QRect const& row)
{
    const QColor background = shot.pixelColor(row.right() - 1, row.center().y());
    return JourneyApp::Count(shot, row, [&](QColor const& colour) { return colour != background; }) > 20;
}

} // namespace LibraryJourneysDetail

TEST_F(Journey, ANewLibraryFolderNamedInTheTreeIsThereAfterSavingAndStartingAgain)
{
    app.Preferences().m_globalTemplatePath = app.HomeFile("Globals");
    app.Start();
    TB_LeftTreeCtrl* tree = LibraryJourneysDetail::ShowBrowserTree(app);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return tree->topLevelItemCount() >= 2; }));
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Project"));
    QTreeWidgetItem* global = LibraryJourneysDetail::TopLevelNamed(tree, QStringLiteral("Global Templates"));
    ASSERT_NE(global, nullptr) << "no global library in the tree: " << [&] {
        QStringList names;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            names << tree->topLevelItem(i)->text(0);
        return names.join(QStringLiteral(", ")).toStdString();
    }();

    app.Click(tree->viewport(), tree->visualItemRect(global).center());
    ASSERT_TRUE(JourneyApp::Settle([&] { return tree->currentItem() == global; }));
    QWidget* browser = JourneyApp::Find(QStringLiteral("Library"));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(JourneyApp::Settle([&] { return browser->windowTitle().endsWith(QStringLiteral("Global Templates")); }))
        << browser->windowTitle().toStdString();
    QAction* newFolder = app.Action("tbLeftNewCatalog");
    ASSERT_NE(newFolder, nullptr);
    newFolder->trigger();
    // The new folder opens in editing: the user names it at once.
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(JourneyApp::Settle([&] {
        editor = tree->viewport()->findChild<QLineEdit*>();
        return editor != nullptr && editor->isVisible();
    })) << "the new folder did not open for naming";
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Hands"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTreeWidgetItem* hands = nullptr;
    ASSERT_TRUE(JourneyApp::Settle(
        [&] { return (hands = LibraryJourneysDetail::ChildNamed(global, QStringLiteral("Hands"))) != nullptr; }));
    global->setExpanded(true);
    EXPECT_TRUE(app.ShowsSoon(tree->viewport(), [&](QImage const& shot) {
        return LibraryJourneysDetail::RowShowsSomething(shot, tree->visualItemRect(hands));
    })) << "the new folder's row shows nothing";
    EXPECT_TRUE(app.MenuItemEnabled({"Edit", "Undo"}));

    app.ChooseMenu(app.MenuPathOf("saveGlobalTemplates"));
    app.Stop();

    app.Start();
    tree = LibraryJourneysDetail::ShowBrowserTree(app);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(JourneyApp::Settle(
        [&] { return LibraryJourneysDetail::TopLevelNamed(tree, QStringLiteral("Global Templates")) != nullptr; }));
    global = LibraryJourneysDetail::TopLevelNamed(tree, QStringLiteral("Global Templates"));
    EXPECT_NE(LibraryJourneysDetail::ChildNamed(global, QStringLiteral("Hands")), nullptr) << "the folder did not last";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
