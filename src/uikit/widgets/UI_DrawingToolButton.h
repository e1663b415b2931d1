#pragma once

#include <QToolButton>

#include <vector>

class GUT_Action;
class QMenu;

// One tool-bar button standing for a group of tool actions: its pop-up menu lists them, it shows the one that is on,
// and a click activates the current one. A small triangle in its corner marks the menu.
class UI_DrawingToolButton : public QToolButton
{
    Q_OBJECT

public:
    UI_DrawingToolButton(QWidget* parent, bool toggle);
    ~UI_DrawingToolButton() override;

    void addTool(GUT_Action* action);

    GUT_Action* CurrentAction() const { return m_currentAction; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void buttonActivated();
    void actionDeleted(QObject* i_action);
    void validateToolAction();

private:
    void MakeCurrent(GUT_Action* action);

    GUT_Action* m_currentAction = nullptr;
    bool m_toggle;
    // Not owned: the actions belong to the menu bar.
    std::vector<GUT_Action*> m_actions;
    QMenu* m_menu = nullptr;
};
