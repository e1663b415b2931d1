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
    void AddDefinedActions(const UI_Accelerators* actions, std::initializer_list<const char*> ids);
    QAction* AddWindowAction(const char* name, const char* icon, const char* text);
};
