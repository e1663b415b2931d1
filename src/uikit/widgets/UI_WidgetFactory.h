#pragma once

#include <QUiLoader>

#include <functional>
#include <map>

// The form loader of the application: it builds the widget classes that forms name and Qt does not know, through a
// registry of creators by class name. The framework registers its own widgets; each subsystem registers its panels
// and widgets from its start-up call. A class name nobody registered goes to Qt's own classes.
class UI_WidgetFactory : public QUiLoader
{
    Q_OBJECT

public:
    // Builds a widget with the form's parent and object name.
    using Creator = std::function<QWidget*(QWidget* parent, char const* name)>;

    // Made on first use and kept for the rest of the run.
    static UI_WidgetFactory* GetInstance();
    // Makes the factory with the framework's own widgets registered; called once at start-up, before any form loads.
    static void AddWidgetFactory();

    // A later registration of the same name replaces the earlier.
    void Register(QString const& className, Creator creator);
    bool IsRegistered(QString const& className) const;

    QWidget* createWidget(QString const& className, QWidget* parent = nullptr,
                          QString const& name = QString()) override;

private:
    UI_WidgetFactory();

    std::map<QString, Creator> m_creators;
};
