#pragma once

#include <QWidget>

#include <array>

class QLineEdit;

// The function editor's values panel: the selected key's frame and value and the distance and angle of its two
// Bezier handles. The editor fills the fields; a value the user accepts comes back through ValuesChanged.
class CValuesDlg : public QWidget
{
    Q_OBJECT

public:
    enum enFields_t : int
    {
        FIELD_FRAME = 0,
        FIELD_VALUE = 1,
        FIELD_DIST1 = 2,
        FIELD_ANGLE1 = 3,
        FIELD_DIST2 = 4,
        FIELD_ANGLE2 = 5,
    };
    static constexpr int kFieldCount = 6;

    explicit CValuesDlg(QWidget* editor);

    // Shows "---" when undefined, a whole number without decimals, else two decimals; remembers (value, undefined)
    // as what Escape brings back.
    void SetField(enFields_t field, double value, bool undefined);
    // The field's text as a number; text that is no number reads as 0.
    double GetField(enFields_t field) const;
    QLineEdit* GetLineEdit(enFields_t field) const;
    void EnableField(enFields_t field, bool enabled);
    void EnableBezierFields(bool enabled);
    void AdjustEditBoxSelection(QLineEdit* edit, bool select);

signals:
    void ValuesChanged(CValuesDlg::enFields_t pField, double pValue);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

protected slots:
    void OnFrameReturnPressed() { Accept(FIELD_FRAME); }
    void OnValueReturnPressed() { Accept(FIELD_VALUE); }
    void OnDist1ReturnPressed() { Accept(FIELD_DIST1); }
    void OnAngle1ReturnPressed() { Accept(FIELD_ANGLE1); }
    void OnDist2ReturnPressed() { Accept(FIELD_DIST2); }
    void OnAngle2ReturnPressed() { Accept(FIELD_ANGLE2); }
    void OnFrameLostFocus() { LostFocus(FIELD_FRAME); }
    void OnValueLostFocus() { LostFocus(FIELD_VALUE); }
    void OnDist1LostFocus() { LostFocus(FIELD_DIST1); }
    void OnAngle1LostFocus() { LostFocus(FIELD_ANGLE1); }
    void OnDist2LostFocus() { LostFocus(FIELD_DIST2); }
    void OnAngle2LostFocus() { LostFocus(FIELD_ANGLE2); }

private:
    struct Stored
    {
        double value = 0.0;
        bool undefined = false;
    };

    void Accept(enFields_t field);
    void LostFocus(enFields_t field);
    // The field's number, or false when its text is none ("---", empty, a lone sign).
    bool ReadNumber(enFields_t field, double& value) const;

    QWidget* m_pEditor;
    std::array<Stored, kFieldCount> m_stored;
    std::array<QLineEdit*, kFieldCount> m_fields{};
};
