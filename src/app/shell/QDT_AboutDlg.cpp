/*
 * Shows the about dialog and animates its credits by repainting one small rectangle on a timer.
 * The constructor loads the form and both images, hands the finished picture to the dialog's
 * palette and starts the timer last. Each tick moves m_creditsPosition and requests an update; the
 * resulting paint event comes back through eventFilter, where PaintCredits draws the image at that
 * position.
 */
#include "app/shell/QDT_AboutDlg.h"

#include "foundation/config/config.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/resources/RM_GetResource.h"

#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QTimer>

namespace {

constexpr char kBuildNumber[] = "068";
constexpr int kTickMilliseconds = 25;
// The image's top starts 17 pixels below the window's last row, 363, so a round begins with no
// credits in view.
constexpr int kCreditsStart = 380;
constexpr int kCreditsLength = 1100;
constexpr int kCreditsLeft = 40;
// Inclusive corners of the window through which the credits show.
constexpr QPoint kCreditsTopLeft(50, 185);
constexpr QPoint kCreditsBottomRight(227, 363);
constexpr QPoint kBuildNumberBaseline(150, 410);
constexpr int kBuildNumberPointSize = 10;
constexpr QColor kBuildNumberColour(10, 10, 10);

QPixmap LoadPixmap(char const* name)
{
    return QPixmap::fromImage(RM_LoadImage(UT_String(name)));
}

} // namespace

QDT_AboutDlg::QDT_AboutDlg(QWidget* parent)
    : UI_DialogController(parent, "About Dialog"), m_timer(new QTimer(this)),
      m_creditsWindow(kCreditsTopLeft, kCreditsBottomRight), m_creditsPosition(kCreditsStart),
      m_creditsLength(kCreditsLength)
{
    LoadDialog("forms/QDT_AboutDlg.ui", parent, true);
    QDialog* dialog = Dialog();
    dialog->setWindowTitle(
        UT_FormatMessage(UT_LoadString(UT_String("IDS_ABOUT_QDS"), "Localizable"), config::GetProductFamily())
            .ToQString());
    m_aboutImage = LoadPixmap("qds_about.png");
    m_creditsImage = LoadPixmap("qds_credits.png");
    // The number must be in the pixmap before the brush below takes it: the brush keeps its own
    // copy, which later painting on m_aboutImage would not reach.
    DrawBuildNumber();
    DrawCredits();

    QPalette palette = dialog->palette();
    palette.setBrush(dialog->backgroundRole(), QBrush(m_aboutImage));
    dialog->setPalette(palette);
    dialog->setAutoFillBackground(true);
    dialog->installEventFilter(this);

    connect(m_timer, &QTimer::timeout, this, &QDT_AboutDlg::OnTimer);
    m_timer->start(kTickMilliseconds);
}

void QDT_AboutDlg::OnTimer()
{
    // The image moves up one pixel per tick from 380 to -1101, and the next tick puts it back:
    // 1482 ticks of 25 ms, about 37 seconds a round.
    if (m_creditsPosition < -m_creditsLength)
        m_creditsPosition = kCreditsStart;
    else
        --m_creditsPosition;
    DrawCredits();
}

bool QDT_AboutDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The background is already filled when the paint event arrives; the dialog's own painting follows unchanged.
    if (watched == Dialog() && event->type() == QEvent::Paint)
        PaintCredits();
    return UI_DialogController::eventFilter(watched, event);
}

void QDT_AboutDlg::DrawBuildNumber()
{
    if (m_aboutImage.isNull())
        return;
    QPainter painter(&m_aboutImage);
    QFont font = painter.font();
    font.setPointSize(kBuildNumberPointSize);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(kBuildNumberColour);
    UT_String const format = UT_LoadString(UT_String("IDS_QDT_ABOUT_BUILD_NUMBER"), "Localizable");
    painter.drawText(kBuildNumberBaseline, UT_FormatMessage(format, kBuildNumber).ToQString());
}

void QDT_AboutDlg::DrawCredits()
{
    if (QDialog* dialog = Dialog())
        dialog->update(m_creditsWindow);
}

void QDT_AboutDlg::PaintCredits()
{
    // The painter ends with this method, before the dialog's own painting can open one on the same
    // widget. The clip keeps the image off the picture around the window.
    QPainter painter(Dialog());
    painter.setClipRect(m_creditsWindow);
    painter.drawPixmap(kCreditsLeft, m_creditsPosition, m_creditsImage);
}
