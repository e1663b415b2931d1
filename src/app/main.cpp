#include "app/RegisterAppTypes.h"
#include "app/shell/QDSApplication.h"
#include "document/RegisterDocumentTypes.h"
#include "document/media/MMX_SoundPlayer.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/system/PL_AllocatorPolicy.h"
#include "foundation/system/PL_EndProcess.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "uikit/RegisterUikitTypes.h"
#include "uikit/dialogs/GUT_MessageHandler.h"
#include "uikit/windows/UI_QuenDalaStyle.h"

#include <QDebug>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <exception>
#include <string>

namespace {

// Used by the start-up test only: quit on our own this many milliseconds after the event loop starts, and say
// what the main window showed.
constexpr char kQuitAfterVariable[] = "QUENDALA_TEST_QUIT_AFTER_MS";

void QuitByItselfWhenAsked(QDSApplication& application)
{
    bool ok = false;
    int const delay = qEnvironmentVariableIntValue(kQuitAfterVariable, &ok);
    if (!ok)
        return;
    QTimer::singleShot(delay, &application, [&application] {
        QMainWindow* window = application.GetMainWindow();
        // The title as the window system shows it, the mark of unsaved changes in place.
        QString const title = window && window->windowHandle() ? window->windowHandle()->title() : QString();
        std::printf("main window %s: %s\n", window && window->isVisible() ? "shown" : "hidden",
                    title.toUtf8().constData());
        std::fflush(stdout);
        application.OnQuit();
    });
}

// A failure that ended start-up, told to the user; the program has no window left, so a bare one shows it.
void ShowStartupFailure(int argc, char** argv, std::string const& what)
{
    if (what == "no quicktime")
        return; // start-up told the user already
    int count = argc;
    QApplication reporter(count, argv);
    UT_MessageBox(UT_MessageHandler::kError, UT_String(), UT_String(what.c_str()));
}

// Runs the application until the user quits; the application object, and everything it owned, is gone on return.
int RunApplication(int& argc, char** argv)
{
    QDSApplication application(argc, argv);
    QuitByItselfWhenAsked(application);
    int const result = application.exec();
    // No registered sound outlives the application object that its output runs under.
    MMX_SoundPlayer::PlayerStopAll();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    PL_SetAllocatorPolicy();
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    RegisterUikitTypes();
    RegisterAppTypes();

    GUT_MessageHandler messageHandler;
    UT_MsgHandlerSetter handlerSetter(&messageHandler);
    std::string failure;
    try {
        QApplication::setStyle(new UI_QuenDalaStyle);
        PL_EndProcess(RunApplication(argc, argv));
    } catch (std::exception const& exception) {
        qDebug() << exception.what();
        failure = exception.what();
    } catch (...) {
        failure = "unknown failure";
    }
    ShowStartupFailure(argc, argv, failure);
    PL_EndProcess(-1);
}
