#include "app/dopesheet/DS_DialogSupport.h"

#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_LoadString.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace DS_DialogSupport {

const QString& ElementNamePattern()
{
    // First and last character: neither blank nor one of the ten; up to 18 between them, blanks allowed.
    static const QString pattern = QStringLiteral(R"(^[^\s.*/\\<>:?"|][^.*/\\<>:?"|]{0,18}[^\s.*/\\<>:?"|]$)");
    return pattern;
}

QValidator* MakeElementNameValidator(QObject* owner)
{
    return new QRegularExpressionValidator(QRegularExpression(ElementNamePattern()), owner);
}

UT_String TrimEdit(QLineEdit* edit)
{
    UT_String text(edit->text());
    text.TrimLeft();
    text.TrimRight();
    edit->setText(text.ToQString());
    return text;
}

UT_String LoadText(const char* key)
{
    return UT_LoadString(UT_String(key), "DS_Strings");
}

void ShowErrorText(const UT_String& text)
{
    UT_MessageBox(UT_MessageHandler::kWarning, LoadText("IDS_DS_ERROR"), text);
}

void ShowError(const char* key)
{
    ShowErrorText(LoadText(key));
}

bool SpinBoxTextAcceptable(QSpinBox* spinBox)
{
    QString text = spinBox->text();
    int position = 0;
    // The spin box keeps its validation protected; its base class offers it.
    const QAbstractSpinBox* base = spinBox;
    return base->validate(text, position) == QValidator::Acceptable;
}

} // namespace DS_DialogSupport
