#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QToolButton>

#include <vector>

class GUT_Action;
class GUT_CmdUI;

// A 40 by 40 tool button of a floating tool bar, for one action or for a group of actions with a menu from which the
// user picks the current one (a corner triangle marks the menu). It reflects its actions at idle time. A button
// that cannot be made (no action) throws std::runtime_error.
class UI_BevelToolButton : public QToolButton
{
    Q_OBJECT

public:
    UI_BevelToolButton(GUT_Action* action, QWidget* window, QRect const& bounds);
    UI_BevelToolButton(std::vector<GUT_Action*> group, QWidget* window, QRect const& bounds);

    void validate();
    QMenu* GetMenuHandle() const { return menu(); }
    GUT_Action* CurrentAction() const { return m_currentAction; }
    // The actions of a button with a menu, in menu order; empty for a button of one action.
    std::vector<GUT_Action*> const& Group() const { return m_group; }
    bool IsGroupOn() const { return m_groupOn; }

    // Runs a command of the button: 0 the button itself (its current action), n the n-th item of its menu.
    void Command(int commandId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Perform(GUT_Action* action);
    void SetHelp(GUT_Action const& action);
    void ValidateSingle();
    void ValidateGroup();
    void SetEnabledState(bool enabled);
    void DrawBevel();

    GUT_Action* m_currentAction = nullptr;
    std::vector<GUT_Action*> m_group;
    bool m_groupOn = false;
};

// A small floating window holding one column of tool buttons, one per tool or group of tools. Its object name (the
// tool bar id of its definition file) is its action-target name, its preference section ("x", "y", "visible") and
// the string id of its name in menu texts. Closing the window hides it.
class UI_CarbonFloatingToolBar : public QObject
{
    Q_OBJECT

public:
    static constexpr int kButtonSide = 40;
    static constexpr char kDrawingToolBarName[] = "drawing_toolbar";

    explicit UI_CarbonFloatingToolBar(char const* name);
    ~UI_CarbonFloatingToolBar() override;

    void AddAction(GUT_Action* action);
    void AddActions(std::vector<GUT_Action*> actions);
    // Grows the window by one button and answers that button's place.
    QRect UpdateForNextControlBounds();

    // Places and shows or hides the window as stored; `useDefaults`, or an incomplete store, places it at its
    // default place and shows it.
    void RestoreState(bool useDefaults);
    // The drawing bar's default place is near the top-left corner of the screen; every other bar's is below the
    // drawing bar as it stands by default, or beside it on a screen too low for that.
    QPoint DefaultPlace() const;
    // The right edge of the column the bars take at their default places, frames included (the drawing bar's alone
    // before the bars are made).
    static int DefaultColumnRight(std::vector<UI_CarbonFloatingToolBar const*> const& bars);
    void SaveState();

    QWidget* Window() const { return m_window; }
    std::vector<UI_BevelToolButton*> const& Buttons() const { return m_buttons; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void OnShowToolBar();
    void OnUpdateShowToolBar(GUT_CmdUI* io_cmdUI);

private slots:
    void validate();

private:
    template <typename Group> void AddButton(Group&& actions);

    QPointer<QWidget> m_window;
    std::vector<UI_BevelToolButton*> m_buttons;
};
