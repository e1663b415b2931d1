/*
 * Runs the small dialogs that ask for one number or one string, and checks what ends up in the
 * caller's variable. A ModalScript step fills in the field and accepts or cancels while the call
 * blocks. Numbers are brought within the validator's bounds on accepting, text is taken as it
 * stands, and a cancelled text dialog leaves the variable alone.
 */
#include "uikit/dialogs/GUT_ModalDialogs.h"
#include "uikit/support/ModalScript.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QValidator>

#include <gtest/gtest.h>

namespace {

// Replaces the field's text, then presses OK; records what the field showed first.
ModalScript::Step Enter(QString const& text, QString* initial = nullptr)
{
    // The dialog's widgets are found by object name, "value" for the field and "default" for the
    // OK button, so renaming either breaks these steps.
    return [text, initial](QWidget* window) {
        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("value"));
        ASSERT_TRUE(edit);
        if (initial != nullptr) {
            *initial = edit->text();
        }
        // QLineEdit doesn't validate text set from code, so values that could not be typed, such
        // as "500" against a limit of 100, still reach the dialog.
        edit->setText(text);
        window->findChild<QPushButton*>(QStringLiteral("default"))->click();
    };
}

void ModalDialogsPressEscape(QWidget* window)
{
    QTest::keyClick(window, Qt::Key_Escape);
}

} // namespace

TEST(GUT_ModalDialogs, IntegersAreKeptWithinTheValidatorsBounds)
{
    struct
    {
        char const* typed;
        // Values outside 1 to 100 go to the nearer bound: "500" gives 100 and "-7" gives 1. An
        // empty field gives the lower bound.
        int expected;
    } const cases[] = {{"0", 1}, {"", 1}, {"42", 42}, {"100", 100}, {"500", 100}, {"-7", 1}};
    QIntValidator validator(1, 100);
    for (auto const& c : cases) {
        // 50 is inside the bounds but is no row's expected result, so a value that was never
        // written back fails.
        int value = 50;
        {
            ModalScript script({Enter(QString::fromLatin1(c.typed))});
            EXPECT_TRUE(GUT_ModalDialogs::AskForOneNumber(nullptr, u"Frames", u"Number:", value, &validator));
        }
        EXPECT_EQ(value, c.expected) << c.typed;

        // The same table again for the overload that takes a long.
        long longValue = 50;
        {
            ModalScript script({Enter(QString::fromLatin1(c.typed))});
            EXPECT_TRUE(GUT_ModalDialogs::AskForOneNumber(nullptr, u"Frames", u"Number:", longValue, &validator));
        }
        EXPECT_EQ(longValue, c.expected) << c.typed;
    }
}

TEST(GUT_ModalDialogs, FloatsAreKeptWithinTheValidatorsBounds)
{
    struct
    {
        char const* typed;
        // The bounds are 0.5 and 10, so "0.25" rises to 0.5, "20" drops to 10 and 2.5 passes
        // unchanged.
        float expected;
    } const cases[] = {{"", 0.5f}, {"0.25", 0.5f}, {"2.5", 2.5f}, {"20", 10.0f}};
    QDoubleValidator validator(0.5, 10.0, 3);
    for (auto const& c : cases) {
        float value = 1.0f;
        ModalScript script({Enter(QString::fromLatin1(c.typed))});
        EXPECT_TRUE(GUT_ModalDialogs::AskForOneNumber(nullptr, u"Scale", u"Factor:", value, &validator));
        EXPECT_FLOAT_EQ(value, c.expected) << c.typed;
    }
}

TEST(GUT_ModalDialogs, FloatFieldShowsSixSignificantDigits)
{
    QDoubleValidator validator(0.0, 1e9, 3);
    // std::pair deduces char const* for both literals despite their different lengths, so the two
    // entries share one type and can form a list. 1234567 has seven digits; rounded to six it
    // shows as 1.23457e+06.
    for (auto const& [value, shown] : {std::pair{0.1f, "0.1"}, std::pair{1234567.0f, "1.23457e+06"}}) {
        float asked = value;
        QString initial;
        // The shown text is entered again only to close the dialog; the check is on what the field
        // held before.
        ModalScript script({Enter(QString::fromLatin1(shown), &initial)});
        GUT_ModalDialogs::AskForOneNumber(nullptr, u"Scale", u"Factor:", asked, &validator);
        EXPECT_EQ(initial, QString::fromLatin1(shown));
    }
}

TEST(GUT_ModalDialogs, TextIsTakenAsTypedAndCancelKeepsTheValue)
{
    UT_String value(u"Layout 1");
    QString initial;
    {
        // An empty text is a valid answer: the call returns true and the old name is replaced by
        // nothing.
        ModalScript script({Enter(QString(), &initial)});
        EXPECT_TRUE(GUT_ModalDialogs::AskForOneString(nullptr, u"Layout", u"Name:", value, nullptr));
    }
    EXPECT_EQ(initial, QStringLiteral("Layout 1"));
    EXPECT_TRUE(value.empty());

    value = u"Kept";
    // The field is changed before Escape, so the test shows that typed text is dropped on cancel,
    // not merely that nothing was entered.
    ModalScript script({[](QWidget* window) {
        window->findChild<QLineEdit*>(QStringLiteral("value"))->setText(QStringLiteral("Typed"));
        ModalDialogsPressEscape(window);
    }});
    EXPECT_FALSE(GUT_ModalDialogs::AskForOneString(nullptr, u"Layout", u"Name:", value, nullptr));
    EXPECT_EQ(value, UT_String(u"Kept"));
}

TEST(GUT_ModalDialogs, ReturnInTheFieldAccepts)
{
    int value = 3;
    QIntValidator validator(1, 100);
    ModalScript script({[](QWidget* window) {
        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("value"));
        edit->setText(QStringLiteral("12"));
        // The key goes to the field itself and no button is clicked, so Return alone has to accept
        // the dialog and store 12.
        QTest::keyClick(edit, Qt::Key_Return);
    }});
    EXPECT_TRUE(GUT_ModalDialogs::AskForOneNumber(nullptr, u"Frames", u"Number:", value, &validator));
    EXPECT_EQ(value, 12);
}
