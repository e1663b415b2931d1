// What a user does from a window other than the main one: Ctrl+Q quits from the property bar, which the quit
// closes under the key, and a sound the exposure sheet cannot import says so over the sheet.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include "app/shell/QDSDocument.h"

#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QWindow>

TEST_F(Journey, CtrlQQuitsFromThePropertyBar)
{
    app.Start();
    QWidget* bar = app.PropertyBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(app.ShowPropertyTab(QStringLiteral("Colour")));
    // The bar made the active window, as a user comes to it.
    app.Activate(bar);
    ASSERT_TRUE(JourneyApp::Settle([&] { return bar->isActiveWindow(); })) << "the property bar is not active";
    // As the window system hands the keys over: quitting closes the project, and the bar's fields with it, so the
    // key is released only where it still is.
    QPointer<QWindow> const window = bar->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::keyPress(window.data(), Qt::Key_Q, Qt::ControlModifier);
    if (window)
        QTest::keyRelease(window.data(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(JourneyApp::Settle([&] { return app.Application().GetWorkingDoc() == nullptr; }, 5000))
        << "Ctrl+Q did not quit from the property bar";
}

TEST_F(Journey, ASoundTheSheetCannotImportSaysSoOverTheSheet)
{
    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(exposure_sheet_support::AddColumnWithButton(app, grid, "addSoundElement"));
    int const column = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
    PL_FileSpec const bad = app.HomeFile("not-a-sound.wav");
    {
        QFile file(QString::fromStdString(bad.GetUTF8Path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no sound at all, only text that calls itself a wave file");
    }
    app.Activate(grid);
    app.AnswerFileDialog(bad);
    QWidget* over = nullptr;
    bool answered = false;
    app.AnswerDialog([&](QWidget* dialog) {
        answered = qobject_cast<QMessageBox*>(dialog) != nullptr;
        over = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        dialog->close();
    });
    ASSERT_TRUE(exposure_sheet_support::ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Import Sound")));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "no message said the import failed";
    EXPECT_TRUE(answered) << "what came was no message";
    EXPECT_EQ(over, grid->window()) << "the message does not stand over the sheet";
}
