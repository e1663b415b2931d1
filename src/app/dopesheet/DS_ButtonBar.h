#pragma once

#include <QToolBar>

#include <initializer_list>

class QMainWindow;
class UI_Accelerators;

// The tool bar at the top of the exposure-sheet window: the element commands on the left; the view toggles, the
// scene list and the window's menu at the right end. An action the application does not define is left out.
class DS_ButtonBar : public QToolBar
{
    Q_OBJECT

public:
    static constexpr char s_sceneListAction[] = "dopeSheetShowSceneList";
    static constexpr char s_contextMenuAction[] = "dopeSheetShowContextMenu";

    explicit DS_ButtonBar(QMainWindow* window);
    ~DS_ButtonBar() override;

private:
    // An action of the application's table, the key of the short label its button shows on the bar and the icon
    // it shows instead (none: the label).
    struct BarAction
    {
        const char* id;
        const char* label;
        const char* icon;
    };

    // The application's active button colour, as the icon loaders take it.
    static unsigned int ButtonColour();

    void AddDefinedActions(const UI_Accelerators* actions, std::initializer_list<BarAction> bar);
    QAction* AddWindowAction(const char* name, const char* icon, const char* text);
};
