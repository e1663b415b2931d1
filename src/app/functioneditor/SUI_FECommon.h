#pragma once

#include <QLineEdit>
#include <QLocale>
#include <QString>

#include <cmath>

// The function editor's tool and action numbers, shared by its tool bar, its curve view and the editor window.
// 0 to 2 are tools of the curve view; the others are one-shot actions the editor performs.
namespace SUI_FECommon {
enum enFEDTools_t : int
{
    FED_SELECT = 0,
    FED_ZOOM = 1,
    FED_GRABBER = 2,
    FED_GRID = 3,
    FED_FITWINDOW = 4,
    FED_ADDPOINT = 5,
    FED_DELETEPOINT = 6,
    FED_LOCKINTIME = 7,
};

// The nearest integer, halves away from zero: frames and ruler labels round so.
inline int RoundHalfAway(double v)
{
    return v > 0.0 ? static_cast<int>(v + 0.5) : static_cast<int>(v - 0.5);
}
// A value field's text: "---" when blank, a whole number without decimals, else two decimals.
inline QString FieldText(double value, bool blank)
{
    if (blank)
        return QStringLiteral("---");
    if (value == std::trunc(value))
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'f', 2);
}

// The number a value field holds, in the user's locale or plain; false for none ("---", empty, a lone sign).
inline bool ReadFieldNumber(const QLineEdit* edit, double& value)
{
    bool ok = false;
    value = edit != nullptr ? QLocale().toDouble(edit->text(), &ok) : 0.0;
    if (!ok && edit != nullptr)
        value = edit->text().toDouble(&ok);
    return ok;
}
} // namespace SUI_FECommon
