/*
 * Tests the factory that builds widgets from class names. A name is looked up among the registered
 * creators, other names are left to Qt, and a name known to neither gives null. The second test
 * adds a creator of its own to the shared factory.
 */
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

TEST(UI_WidgetFactory, RegisteredNamesBuildTheirClassesAndOthersGoToQt)
{
    UI_WidgetFactory* factory = UI_WidgetFactory::GetInstance();
    for (char const* name :
         {"UI_OKCancelButtons", "UI_ColorLabel", "UI_DragListBox", "UI_HotKeyButton", "TUComboBox"}) {
        // There is no parent to own the widget, so the unique_ptr deletes it.
        std::unique_ptr<QWidget> widget(factory->createWidget(QString::fromLatin1(name), nullptr, "built"));
        ASSERT_TRUE(widget) << name;
        // The meta-object gives the real class, so a creator registered under the wrong name would
        // show here.
        EXPECT_STREQ(widget->metaObject()->className(), name);
        EXPECT_EQ(widget->objectName(), QStringLiteral("built"));
    }
    std::unique_ptr<QWidget> label(factory->createWidget(QStringLiteral("QLabel"), nullptr, "plain"));
    EXPECT_TRUE(qobject_cast<QLabel*>(label.get()));
    EXPECT_EQ(factory->createWidget(QStringLiteral("CUI_NotRegistered"), nullptr, "none"), nullptr);
}

TEST(UI_WidgetFactory, SubsystemsRegisterTheirPanels)
{
    UI_WidgetFactory* factory = UI_WidgetFactory::GetInstance();
    factory->Register(QStringLiteral("CTestPanel"), [](QWidget* parent, char const* name) -> QWidget* {
        auto* panel = new QLabel(parent);
        // The creator receives the name and has to set it itself.
        panel->setObjectName(QString::fromUtf8(name));
        panel->setText(QStringLiteral("panel"));
        return panel;
    });
    std::unique_ptr<QWidget> widget(factory->createWidget(QStringLiteral("CTestPanel"), nullptr, "tab"));
    auto* panel = qobject_cast<QLabel*>(widget.get());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->text(), QStringLiteral("panel"));
    EXPECT_EQ(panel->objectName(), QStringLiteral("tab"));
}
