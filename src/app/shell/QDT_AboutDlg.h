#pragma once

#include "uikit/dialogs/UI_DialogController.h"

#include <QDialog>
#include <QPixmap>
#include <QRect>

class QTimer;
class QWidget;

// The about box: the product's about image, with the build number painted on it, as the dialog's background, and
// the credits image scrolling slowly upwards through a window of that background for as long as the box exists.
class QDT_AboutDlg : public UI_DialogController
{
    Q_OBJECT

public:
    explicit QDT_AboutDlg(QWidget* parent);

    QPixmap const& AboutImage() const { return m_aboutImage; }
    QPixmap const& CreditsImage() const { return m_creditsImage; }
    QRect const& CreditsWindow() const { return m_creditsWindow; }
    int CreditsPosition() const { return m_creditsPosition; }
    QTimer const* Timer() const { return m_timer; }

protected slots:
    void OnTimer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrawBuildNumber();
    // Asks for the credits window to be painted again: a widget paints only while it handles its paint event.
    void DrawCredits();
    void PaintCredits();

    QTimer* m_timer = nullptr;
    QPixmap m_aboutImage;
    QPixmap m_creditsImage;
    QRect m_creditsWindow;
    int m_creditsPosition = 0;
    int m_creditsLength = 0;
};
