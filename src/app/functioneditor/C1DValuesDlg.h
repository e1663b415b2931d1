#pragma once

#include <QWidget>

#include <array>

class QLineEdit;

// The 1D mode's values panel: the frame and the value of the selected key or frame of one coordinate of a path.
class C1DValuesDlg : public QWidget
{
    Q_OBJECT

public:
    enum enFields_t : int
    {
        FIELD_FRAME = 0,
        FIELD_VALUE = 1,
    };
    static constexpr int kFieldCount = 2;

    explicit C1DValuesDlg(QWidget* editor);

    // "---" when blank, a whole number without decimals, else two decimals; remembered for Escape.
    void SetField(enFields_t field, double value, bool blank);
    // The field's text as a number; 0 when it is none.
    double GetField(enFields_t field) const;
    void EnableField(enFields_t field, bool enabled);
    QLineEdit* GetLineEdit(enFields_t field) const;

signals:
    void ValuesChanged(C1DValuesDlg::enFields_t field, double value);

public slots:
    void OnFrameReturnPressed() { Accept(FIELD_FRAME); }
    void OnValueReturnPressed() { Accept(FIELD_VALUE); }
    void OnFrameLostFocus() { LostFocus(FIELD_FRAME); }
    void OnValueLostFocus() { LostFocus(FIELD_VALUE); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown
    {
        double value = 0.0;
        bool blank = false;
    };

    void Accept(enFields_t field);
    void LostFocus(enFields_t field);
    bool ReadNumber(enFields_t field, double& value) const;

    std::array<Shown, kFieldCount> m_shown;
    std::array<QLineEdit*, kFieldCount> m_fields{};
};
