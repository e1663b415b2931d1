/*
 * Builds the widgets of a form by class name. The first GetInstance() runs the constructor, which
 * fills the registry with the framework's widgets, and Register() can add more later. While
 * loading a form, QUiLoader calls createWidget(), which runs the creator found or falls back on
 * Qt's version.
 */
#include "uikit/widgets/UI_WidgetFactory.h"

#include "uikit/widgets/TUComboBox.h"
#include "uikit/widgets/UI_ColorLabel.h"
#include "uikit/widgets/UI_DragListBox.h"
#include "uikit/widgets/UI_HotKeyButton.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

namespace {

// Fits classes whose constructor takes a parent and a name, and whose pointer converts to QWidget.
template <class Widget> UI_WidgetFactory::Creator MakeCreator()
{
    return [](QWidget* parent, char const* name) -> QWidget* { return new Widget(parent, name); };
}

} // namespace

UI_WidgetFactory* UI_WidgetFactory::GetInstance()
{
    // Never deleted: forms load until the very end of the run.
    static UI_WidgetFactory* s_factory = new UI_WidgetFactory();
    return s_factory;
}

void UI_WidgetFactory::AddWidgetFactory()
{
    GetInstance();
}

UI_WidgetFactory::UI_WidgetFactory()
{
    // Forms use only our classes and Qt's: no designer plug-ins are looked for.
    clearPluginPaths();
    Register(QStringLiteral("UI_OKCancelButtons"), MakeCreator<UI_OKCancelButtons>());
    Register(QStringLiteral("UI_ColorLabel"), MakeCreator<UI_ColorLabel>());
    Register(QStringLiteral("UI_DragListBox"), MakeCreator<UI_DragListBox>());
    Register(QStringLiteral("UI_HotKeyButton"), MakeCreator<UI_HotKeyButton>());
    Register(QStringLiteral("TUComboBox"), MakeCreator<TUComboBox>());
}

void UI_WidgetFactory::Register(QString const& className, Creator creator)
{
    m_creators[className] = std::move(creator);
}

bool UI_WidgetFactory::IsRegistered(QString const& className) const
{
    return m_creators.count(className) != 0;
}

QWidget* UI_WidgetFactory::createWidget(QString const& className, QWidget* parent, QString const& name)
{
    auto const found = m_creators.find(className);
    if (found == m_creators.end()) {
        return QUiLoader::createWidget(className, parent, name);
    }
    // Owns the bytes the creator is given, so that pointer is valid only until this method
    // returns.
    QByteArray const objectName = name.toUtf8();
    return found->second(parent, objectName.constData());
}
