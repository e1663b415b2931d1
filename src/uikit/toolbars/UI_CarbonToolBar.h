#pragma once

#include "foundation/strings/UT_String.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <QWidget>

#include <list>
#include <memory>
#include <string>
#include <vector>

class GUT_Action;
class GUT_CmdUI;
class QComboBox;
class QToolButton;
class UI_CarbonToolBar;

// One item shown in a window tool bar, made for one allowed element: a push or two-state button for one action, a
// button with a menu of several actions and a current choice, or a camera chooser. It refreshes itself from its
// actions at idle time and touches its widget only when its state changed.
class TToolbarItem
{
public:
    TToolbarItem(UI_CarbonToolBar* toolBar, std::vector<GUT_Action*> actions, std::vector<QIcon> icons,
                 QString const& label);
    ~TToolbarItem();
    TToolbarItem(TToolbarItem const&) = delete;
    TToolbarItem& operator=(TToolbarItem const&) = delete;

    void validate();

    // The widget the item shows in the tool bar (a tool button, or a combo box for the camera list).
    QWidget* Widget() const { return m_widget; }
    std::vector<GUT_Action*> const& Actions() const { return m_actions; }
    int CurrentChoice() const { return m_currentChoice; }
    // The icon the item shows now.
    QIcon const& ShownIcon() const { return m_shownIcon; }

private:
    void MakeButton(QString const& label);
    void MakeMenuButton(QString const& label);
    void MakeCameraList(QString const& label);
    void Activate(GUT_Action* action);
    void SetEnabled(bool enabled);
    void ShowIcon(QIcon const& icon);
    void ValidateGroup();

    UI_CarbonToolBar* m_toolBar;
    std::vector<GUT_Action*> m_actions;
    std::vector<QIcon> m_icons;
    QIcon m_shownIcon;
    int m_lastToggleState = 0;
    int m_currentChoice = -1;
    QPointer<QWidget> m_widget;
};

// The tool bar at the top of an editor window. The definitions loader hands it the elements the user may place and
// the names shown by default, then creates it; the editor window attaches it and forwards its show/hide and
// customise commands. Every living tool bar is in ToolBarList(), through which full-screen mode and the camera list
// reach them.
//
// Identifiers: the tool bar's is kIdentifierPrefix + "." + its id; an item's is the tool bar's + "." + the element's
// short name, and only the text after its last "." is looked up. The standard items "separator", "space",
// "flexible_space" and "customize" stand for themselves. The preferences keep, in the section named by the tool
// bar's identifier, whether it is shown ("Visible", 1 or 0) and the names of the items it shows
// ("Items", comma-separated; absent until the user customises it).
class UI_CarbonToolBar : public QObject
{
    Q_OBJECT

public:
    struct CarbonToolBarElement
    {
        std::string identifier;
        UT_String label;
        std::vector<GUT_Action*> actions; // not owned
        std::vector<UT_String> iconNames;
    };

    enum ItemKind : int
    {
        eNoItem,
        ePush,
        eToggle,
        ePopup,
        eCameraList,
    };

    static constexpr char kIdentifierPrefix[] = "org.quendala.studio";
    static constexpr char kSeparator[] = "separator";
    static constexpr char kSpace[] = "space";
    static constexpr char kFlexibleSpace[] = "flexible_space";
    static constexpr char kCustomize[] = "customize";

    UI_CarbonToolBar(QObject* parent, char const* name);
    ~UI_CarbonToolBar() override;

    static std::list<UI_CarbonToolBar*> const& ToolBarList();

    void AddAllowedAction(GUT_Action* action, UT_String const& label);
    void AddAllowedActionPopup(std::string const& id, UT_String const& label, std::vector<GUT_Action*> const& actions);
    void AddAllowedCameraList(std::string const& id, UT_String const& label);
    void SetDefaultAction(std::vector<std::string> const& names);
    void Create(UT_String const& id);
    bool Created() const { return m_toolBar != nullptr; }

    // Puts the tool bar in the window (a main window's tool-bar area, else the top of its layout), shows or hides it
    // as the preferences say, and stores its state whenever the window closes.
    void AddToWindow(QWidget* topLevel);
    void EnterFullScreen();
    void ExitFullScreen();

    void OnShowHideToolbar();
    void OnUpdateShowHideToolbar(GUT_CmdUI* cmdUI);
    void OnCustomizeToolbar();
    void OnUpdateCustomizeToolbar(GUT_CmdUI* cmdUI);
    void SaveState();

    void AddCameraControl(QComboBox* control);
    void RemoveCameraControl(QComboBox* control);
    void SyncCameraControlText();
    void SyncCameraControlSelection();

    static ItemKind KindOf(CarbonToolBarElement const& element);
    CarbonToolBarElement const* FindItemByIdetifier(std::string const& identifier) const;
    CarbonToolBarElement const* FindItemByIdetifier(QString const& identifier) const;
    QStringList FillDefaultIdentifiers() const;
    QStringList FillAllowedIdentifiers() const;
    // The item for an identifier, or null when it names no element or an element of no kind.
    std::unique_ptr<TToolbarItem> CreateToolbarItemForIdentifier(QString const& identifier);

    QString Identifier() const { return m_identifier; }
    QString ItemIdentifier(std::string const& name) const;
    std::vector<CarbonToolBarElement> const& AllowedElements() const { return m_allowed; }
    std::vector<std::string> const& DefaultNames() const { return m_defaultNames; }
    // The names of the items shown, in order; changing them rebuilds the bar.
    std::vector<std::string> const& ItemNames() const { return m_itemNames; }
    void SetItemNames(std::vector<std::string> const& names);
    // The item made for a name that the bar shows, or null.
    TToolbarItem* FindShownItem(std::string const& name) const;
    QToolBar* GetToolBar() const { return m_toolBar; }
    bool IsShown() const;

    // While a modal dialog or a pop-up is up, tool bar items and buttons stay disabled.
    static bool ModalOrPopupOpen();
    static void HidePopupWidgets();
    static QIcon LoadIconRef(UT_String const& name, bool toggled);

    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void validate();

private:
    void Rebuild();
    void AddStandardItem(std::string const& name);
    void ApplyStoredVisibility();
    std::unique_ptr<TToolbarItem> CreatePushToolbarItem(CarbonToolBarElement const& element);
    std::unique_ptr<TToolbarItem> CreateToggleToolbarItem(CarbonToolBarElement const& element);
    std::unique_ptr<TToolbarItem> CreateMenuButtonToolbarItem(CarbonToolBarElement const& element);
    std::unique_ptr<TToolbarItem> CreateCameraListToolbarItem(CarbonToolBarElement const& element);

    QPointer<QToolBar> m_toolBar;
    QPointer<QWidget> m_window;
    bool m_fullScreen = false;
    bool m_customizing = false;
    QString m_identifier;
    std::vector<QComboBox*> m_cameraControls;
    std::vector<CarbonToolBarElement> m_allowed;
    std::vector<std::string> m_defaultNames;
    std::vector<std::string> m_itemNames;
    std::vector<std::pair<std::string, std::unique_ptr<TToolbarItem>>> m_items;
};
