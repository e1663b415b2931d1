#pragma once

#include <QWidget>

class QPushButton;

// The OK and Cancel pair that dialog forms place as one widget (Cancel left, OK right, 160 by 28). The dialog
// controller connects its two signals to its own Accept and Reject.
class UI_OKCancelButtons : public QWidget
{
    Q_OBJECT

public:
    UI_OKCancelButtons(QWidget* parent, char const* name);

    // Both the default and the auto-default property of OK, so that Return accepts.
    void SetOKDefault(bool isDefault);
    // Colours the pair and both buttons alike.
    virtual void setPaletteBackgroundColor(QColor const& color);

    QPushButton* OKButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

signals:
    void clickedOK();
    void clickedCancel();

public slots:
    void EnableBtnOK(bool enable);
    void EnableBtnCancel(bool enable);

private slots:
    void onClickedOK();
    void onClickedCancel();

private:
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
