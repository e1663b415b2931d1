/*
 * Lets the user choose what stands on a window's tool bar and keeps that choice in the
 * preferences. The owner first registers the allowed elements and the default names; Create then
 * makes the Qt tool bar from the stored or default names, and AddToWindow places it. Rebuild turns
 * the names into TToolbarItem objects, which own one widget apiece and are brought up to date at
 * idle time through validate. Visibility and item names are stored when the window closes outside
 * full-screen mode, and after an accepted customize dialog. The camera choosers are also listed in
 * the tool bar object, so that text and selection can be refreshed in all of them together.
 */
#include "uikit/toolbars/UI_CarbonToolBar.h"

#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/toolbars/CameraListWidget.h"
#include "uikit/toolbars/UI_CustomizeToolBarDialog.h"
#include "uikit/toolbars/UI_ToolBarIcons.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>

#include <algorithm>

namespace {

constexpr int kCameraListWidth = 108;
constexpr int kCameraListHeight = 20;
constexpr int kToolBarIconSide = 32;
constexpr int kSpaceWidth = 8;
// Lies outside the 0 and 1 that SaveState writes, so a missing entry is not taken for a stored
// "hidden".
constexpr int kNoValue = -1;
constexpr char kItemsEntry[] = "Items";
constexpr char kVisibleEntry[] = "Visible";

// A static inside the function is built on the first call, so the list exists before the first
// constructor adds its tool bar, whatever the initialization order of other globals.
std::list<UI_CarbonToolBar*>& ToolBars()
{
    static std::list<UI_CarbonToolBar*> s_carbonToolBarList;
    return s_carbonToolBarList;
}

// These names stand for themselves: they are not looked up among the allowed elements and get no
// prefix in the identifier lists.
bool IsStandardName(std::string const& name)
{
    return name == UI_CarbonToolBar::kSeparator || name == UI_CarbonToolBar::kSpace ||
           name == UI_CarbonToolBar::kFlexibleSpace || name == UI_CarbonToolBar::kCustomize;
}

UT_String LocalizedText(char16_t const* key)
{
    return UT_LoadString(UT_String(key), nullptr);
}

PR_Preferences& Preferences()
{
    return *PR_Preferences::GetInstance();
}

// The stored form of the item names: {"a", "b"} becomes "a,b". A name must not contain a comma, or
// SplitNames would read it back as two.
std::string JoinNames(std::vector<std::string> const& names)
{
    std::string joined;
    for (std::string const& name : names) {
        joined += (joined.empty() ? "" : ",") + name;
    }
    return joined;
}

// Empty parts are dropped, so "a,,b" gives two names, and an empty text gives none.
std::vector<std::string> SplitNames(QString const& text)
{
    std::vector<std::string> names;
    for (QString const& name : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        names.push_back(name.toStdString());
    }
    return names;
}

} // namespace

// --- TToolbarItem ---

TToolbarItem::TToolbarItem(UI_CarbonToolBar* toolBar, std::vector<GUT_Action*> actions, std::vector<QIcon> icons,
                           QString const& label)
    : m_toolBar(toolBar), m_actions(std::move(actions)), m_icons(std::move(icons))
{
    // The number of actions alone picks the widget: none gives the camera chooser, one a plain
    // button, two or more a button with a menu.
    if (m_actions.empty()) {
        MakeCameraList(label);
    } else if (m_actions.size() == 1) {
        MakeButton(label);
    } else {
        MakeMenuButton(label);
    }
}

// A camera chooser leaves the tool bar's list before it is deleted, so that a later sync cannot
// reach a dead widget. The UI_CarbonToolBar must therefore still be alive when its items go.
TToolbarItem::~TToolbarItem()
{
    if (auto* combo = qobject_cast<QComboBox*>(m_widget.data())) {
        m_toolBar->RemoveCameraControl(combo);
    }
    delete m_widget.data();
}

void TToolbarItem::MakeButton(QString const& label)
{
    auto* button = new QToolButton;
    GUT_Action* action = m_actions.front();
    button->setText(label);
    button->setToolTip(action->toolTip());
    button->setWhatsThis(action->whatsThis());
    // The handler captures the item, not just the button. That holds because the item's destructor
    // deletes the button, which ends the connection.
    QObject::connect(button, &QToolButton::clicked, button, [this] { Activate(m_actions.front()); });
    m_widget = button;
    if (!m_icons.empty()) {
        ShowIcon(m_icons.front());
    }
}

void TToolbarItem::MakeMenuButton(QString const& label)
{
    auto* button = new QToolButton;
    button->setText(label);
    button->setToolTip(m_actions.front()->toolTip());
    // A press opens the menu at once; the button itself has no command of its own, and the menu
    // entries call Activate.
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        // Needs one icon for each action, in the same order; KindOf lets no element with differing
        // counts become a menu button.
        QAction* item = menu->addAction(m_icons[i], m_actions[i]->text());
        item->setCheckable(true);
        GUT_Action* action = m_actions[i];
        QObject::connect(item, &QAction::triggered, button, [this, action] { Activate(action); });
    }
    button->setMenu(menu);
    m_widget = button;
    ShowIcon(m_icons.front());
}

void TToolbarItem::MakeCameraList(QString const& label)
{
    auto* combo = new QComboBox;
    combo->setFixedSize(kCameraListWidth, kCameraListHeight);
    if (!label.isEmpty()) {
        combo->setToolTip(label);
        combo->setAccessibleName(label);
    }
    // Qt emits activated for a choice by the user, not for setCurrentIndex, so a sync does not
    // come back here as a new choice. The index fits the camera list because SyncCameraControlText
    // fills the chooser in that list's order.
    QObject::connect(combo, &QComboBox::activated, combo, [](int index) {
        if (CameraListWidget* cameras = CameraListWidget::Hook().Get()) {
            cameras->setCurrentItem(static_cast<unsigned long>(index));
            cameras->emitSelectionChanged();
        }
    });
    m_widget = combo;
    // The window may delete its tool bar, and with it this chooser, before the tool bar object goes.
    UI_CarbonToolBar* toolBar = m_toolBar;
    QObject::connect(combo, &QObject::destroyed, toolBar, [toolBar, combo] { toolBar->RemoveCameraControl(combo); });
    // Registering also fills the new chooser and selects the current camera.
    toolBar->AddCameraControl(combo);
}

void TToolbarItem::Activate(GUT_Action* action)
{
    if (QWhatsThis::inWhatsThisMode()) {
        QWhatsThis::showText(QCursor::pos(), action->whatsThis());
        return;
    }
    UI_CarbonToolBar::HidePopupWidgets();
    // The action runs from the event loop, after the click handler has returned, so a command that
    // rebuilds the tool bar does not delete the button in the middle of its own signal. With the
    // action as context, the call is dropped if the action is destroyed first.
    QTimer::singleShot(0, action, &GUT_Action::activateAction);
}

void TToolbarItem::SetEnabled(bool enabled)
{
    if (m_widget && m_widget->isEnabled() != enabled) {
        m_widget->setEnabled(enabled);
    }
}

// The icon is remembered for any widget, but set just on a button; a camera chooser has no place
// for it.
void TToolbarItem::ShowIcon(QIcon const& icon)
{
    m_shownIcon = icon;
    if (auto* button = qobject_cast<QToolButton*>(m_widget.data())) {
        button->setIcon(icon);
    }
}

void TToolbarItem::validate()
{
    if (UI_CarbonToolBar::ModalOrPopupOpen()) {
        SetEnabled(false);
        return;
    }
    // A camera chooser has no action whose state could disable it.
    if (m_actions.empty()) {
        SetEnabled(true);
        return;
    }
    if (m_actions.size() > 1) {
        ValidateGroup();
        return;
    }
    GUT_Action* action = m_actions.front();
    action->validateAction();
    // Returning here leaves the icon and m_lastToggleState as they were; a change of state in the
    // meantime is caught up once the action is enabled again.
    if (!action->isEnabled()) {
        SetEnabled(false);
        return;
    }
    SetEnabled(true);
    int const on = action->isOn() ? 1 : 0;
    // Two icons mark a toggle: index 0 is the normal one, index 1 the one for "on". A push button
    // has one icon and never switches. Comparing with the last state avoids setting the same icon
    // at each idle pass.
    if (m_icons.size() == 2 && on != m_lastToggleState) {
        m_lastToggleState = on;
        ShowIcon(m_icons[static_cast<std::size_t>(on)]);
    }
}

// The button is enabled when at least one action is, and shows the icon of the action that is on.
// If several are on, the last wins: off, on, on gives candidate 2. If none is on, candidate stays
// -1 and the previous icon and check mark remain.
void TToolbarItem::ValidateGroup()
{
    int candidate = -1;
    bool enabled = false;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        m_actions[i]->validateAction();
    }
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i]->isOn()) {
            candidate = static_cast<int>(i);
        }
        enabled = enabled || m_actions[i]->isEnabled();
    }
    if (!enabled) {
        SetEnabled(false);
        return;
    }
    SetEnabled(true);
    if (candidate >= 0 && candidate != m_currentChoice) {
        m_currentChoice = candidate;
        ShowIcon(m_icons[static_cast<std::size_t>(candidate)]);
        auto* button = qobject_cast<QToolButton*>(m_widget.data());
        QList<QAction*> const items = button ? button->menu()->actions() : QList<QAction*>();
        for (qsizetype i = 0; i < items.size(); ++i) {
            items[i]->setChecked(i == candidate);
        }
    }
}

// --- UI_CarbonToolBar ---

UI_CarbonToolBar::UI_CarbonToolBar(QObject* parent, char const* name) : QObject(parent)
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    ToolBars().push_back(this);
}

// The idle connection ends first, so no validate call meets a half-destroyed tool bar. The items
// go before the Qt tool bar and while this object is whole, because their destructors call
// RemoveCameraControl on it.
UI_CarbonToolBar::~UI_CarbonToolBar()
{
    GUT_IdleTimeValidator::GetInstance()->DisconnectItem(this, SLOT(validate()));
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    m_items.clear();
    delete m_toolBar.data();
    ToolBars().remove(this);
}

std::list<UI_CarbonToolBar*> const& UI_CarbonToolBar::ToolBarList()
{
    return ToolBars();
}

// The action's object name becomes the element's name, the one used in the default set and in the
// stored list. A toggle gets a second icon name, which may be empty; CreateToggleToolbarItem
// handles that case.
void UI_CarbonToolBar::AddAllowedAction(GUT_Action* action, UT_String const& label)
{
    CarbonToolBarElement element{action->objectName().toStdString(), label, {action}, {action->GetIconName()}};
    if (action->isToggleAction()) {
        element.iconNames.push_back(action->GetToggleIconName());
    }
    m_allowed.push_back(std::move(element));
}

// Collects one icon name per action, the equality KindOf asks for before it makes a menu button. A
// list with a single action becomes a plain push or toggle button instead.
void UI_CarbonToolBar::AddAllowedActionPopup(std::string const& id, UT_String const& label,
                                             std::vector<GUT_Action*> const& actions)
{
    CarbonToolBarElement element{id, label, actions, {}};
    for (GUT_Action* action : actions) {
        element.iconNames.push_back(action->GetIconName());
    }
    m_allowed.push_back(std::move(element));
}

void UI_CarbonToolBar::AddAllowedCameraList(std::string const& id, UT_String const& label)
{
    // Having neither actions nor icon names is what KindOf recognizes as the camera list.
    m_allowed.push_back(CarbonToolBarElement{id, label, {}, {}});
}

void UI_CarbonToolBar::SetDefaultAction(std::vector<std::string> const& names)
{
    m_defaultNames = names;
}

// Call this after the allowed elements and the default names are set: the names are resolved here,
// and one without an element gives no item. The identifier built first serves as the object name,
// the preference section and the prefix of the item identifiers.
void UI_CarbonToolBar::Create(UT_String const& id)
{
    m_identifier = QString::fromLatin1(kIdentifierPrefix) + QLatin1Char('.') + id.ToQString();
    m_toolBar = new QToolBar;
    m_toolBar->setObjectName(m_identifier);
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(kToolBarIconSide, kToolBarIconSide));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QString const stored = Preferences().LoadUserPref(m_identifier, UT_String(kItemsEntry), UT_String()).ToQString();
    // The user's stored names win over the default set; an empty entry counts as nothing stored.
    m_itemNames = stored.isEmpty() ? m_defaultNames : SplitNames(stored);
    Rebuild();
    GUT_IdleTimeValidator::GetInstance()->ConnectItem(this, SLOT(validate()));
}

QString UI_CarbonToolBar::ItemIdentifier(std::string const& name) const
{
    return m_identifier + QLatin1Char('.') + QString::fromStdString(name);
}

QStringList UI_CarbonToolBar::FillDefaultIdentifiers() const
{
    QStringList identifiers;
    for (std::string const& name : m_defaultNames) {
        identifiers << (IsStandardName(name) ? QString::fromStdString(name) : ItemIdentifier(name));
    }
    return identifiers;
}

QStringList UI_CarbonToolBar::FillAllowedIdentifiers() const
{
    QStringList identifiers{QString::fromLatin1(kCustomize), QString::fromLatin1(kSeparator),
                            QString::fromLatin1(kSpace), QString::fromLatin1(kFlexibleSpace)};
    for (CarbonToolBarElement const& element : m_allowed) {
        identifiers << ItemIdentifier(element.identifier);
    }
    return identifiers;
}

// For example, three actions with three icon names make a pop-up, while three actions with two
// icon names make no item, since the menu could not give each entry its icon.
UI_CarbonToolBar::ItemKind UI_CarbonToolBar::KindOf(CarbonToolBarElement const& element)
{
    std::size_t const actions = element.actions.size();
    if (actions == 1) {
        return element.actions.front()->isToggleAction() ? eToggle : ePush;
    }
    if (actions >= 2 && element.iconNames.size() == actions) {
        return ePopup;
    }
    if (actions == 0 && element.iconNames.empty()) {
        return eCameraList;
    }
    return eNoItem;
}

UI_CarbonToolBar::CarbonToolBarElement const* UI_CarbonToolBar::FindItemByIdetifier(std::string const& identifier) const
{
    // The name is what follows the last dot, so "prefix.main.open" looks for "open", and an
    // element name must not contain a dot itself. Text without a dot, or with its last dot at the
    // very start, finds nothing.
    std::size_t const dot = identifier.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return nullptr;
    }
    std::string const name = identifier.substr(dot + 1);
    // With two elements of the same name, the one registered first is found.
    auto const found = std::find_if(m_allowed.begin(), m_allowed.end(), [&name](CarbonToolBarElement const& element) {
        return element.identifier == name;
    });
    return found == m_allowed.end() ? nullptr : &*found;
}

UI_CarbonToolBar::CarbonToolBarElement const* UI_CarbonToolBar::FindItemByIdetifier(QString const& identifier) const
{
    return identifier.isEmpty() ? nullptr : FindItemByIdetifier(identifier.toStdString());
}

// Answers null for an unknown name and for an element of no usable kind; Rebuild then leaves that
// place out.
std::unique_ptr<TToolbarItem> UI_CarbonToolBar::CreateToolbarItemForIdentifier(QString const& identifier)
{
    CarbonToolBarElement const* element = FindItemByIdetifier(identifier);
    if (!element) {
        return nullptr;
    }
    switch (KindOf(*element)) {
    case ePush:
        return CreatePushToolbarItem(*element);
    case eToggle:
        return CreateToggleToolbarItem(*element);
    case ePopup:
        return CreateMenuButtonToolbarItem(*element);
    case eCameraList:
        return CreateCameraListToolbarItem(*element);
    case eNoItem:
        break;
    }
    return nullptr;
}

namespace {

// An empty label falls back to the first action's text, so the element must have an action. The
// camera list has none and passes its own label instead.
QString LabelOf(UI_CarbonToolBar::CarbonToolBarElement const& element)
{
    return element.label.empty() ? element.actions.front()->text() : element.label.ToQString();
}

} // namespace

std::unique_ptr<TToolbarItem> UI_CarbonToolBar::CreatePushToolbarItem(CarbonToolBarElement const& element)
{
    return std::make_unique<TToolbarItem>(
        this, element.actions, std::vector<QIcon>{LoadIconRef(element.iconNames.front(), false)}, LabelOf(element));
}

std::unique_ptr<TToolbarItem> UI_CarbonToolBar::CreateToggleToolbarItem(CarbonToolBarElement const& element)
{
    QIcon const normal = LoadIconRef(element.iconNames.front(), false);
    // A toggle with its own "on" icon loads that one as it is; otherwise the normal icon is loaded
    // again in its toggled form. The order {normal, on} is what TToolbarItem::validate indexes
    // with 0 and 1.
    bool const hasToggleIcon = element.iconNames.size() > 1 && !element.iconNames[1].empty();
    QIcon const on = hasToggleIcon ? LoadIconRef(element.iconNames[1], false) : LoadIconRef(element.iconNames[0], true);
    return std::make_unique<TToolbarItem>(this, element.actions, std::vector<QIcon>{normal, on}, LabelOf(element));
}

std::unique_ptr<TToolbarItem> UI_CarbonToolBar::CreateMenuButtonToolbarItem(CarbonToolBarElement const& element)
{
    std::vector<QIcon> icons;
    for (UT_String const& name : element.iconNames) {
        icons.push_back(LoadIconRef(name, false));
    }
    return std::make_unique<TToolbarItem>(this, element.actions, std::move(icons), LabelOf(element));
}

std::unique_ptr<TToolbarItem> UI_CarbonToolBar::CreateCameraListToolbarItem(CarbonToolBarElement const& element)
{
    return std::make_unique<TToolbarItem>(this, std::vector<GUT_Action*>{}, std::vector<QIcon>{},
                                          element.label.ToQString());
}

// Changes the shown items without storing them; OnCustomizeToolbar calls SaveState afterwards for
// that.
void UI_CarbonToolBar::SetItemNames(std::vector<std::string> const& names)
{
    m_itemNames = names;
    Rebuild();
}

void UI_CarbonToolBar::Rebuild()
{
    if (!m_toolBar) {
        return;
    }
    // The items delete their own widgets and unregister their camera choosers first; clear then
    // removes what else stands on the bar, such as separators and spacers.
    m_items.clear();
    m_toolBar->clear();
    // A name that yields no item is skipped on the bar but stays in m_itemNames, so SaveState
    // writes it back and it can show again once its element is registered.
    for (std::string const& name : m_itemNames) {
        if (IsStandardName(name)) {
            AddStandardItem(name);
        } else if (std::unique_ptr<TToolbarItem> item = CreateToolbarItemForIdentifier(ItemIdentifier(name))) {
            // The tool bar becomes the widget's parent while the item still deletes it. Qt allows
            // this, as a deleted child removes itself from its parent.
            m_toolBar->addWidget(item->Widget());
            m_items.emplace_back(name, std::move(item));
        }
    }
}

void UI_CarbonToolBar::AddStandardItem(std::string const& name)
{
    if (name == kSeparator) {
        m_toolBar->addSeparator();
        return;
    }
    if (name == kCustomize) {
        QAction* customize = m_toolBar->addAction(LocalizedText(u"IDS_ACTION_CUSTOMIZE_TOOLBAR").ToQString());
        customize->setObjectName(QString::fromLatin1(kCustomize));
        connect(customize, &QAction::triggered, this, &UI_CarbonToolBar::OnCustomizeToolbar);
        return;
    }
    // Separator and customize have returned above, so a fixed or a flexible space is left. The
    // flexible one expands and pushes the items after it towards the far end.
    auto* spacer = new QWidget;
    spacer->setObjectName(QString::fromStdString(name));
    if (name == kSpace) {
        spacer->setFixedWidth(kSpaceWidth);
    } else {
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    m_toolBar->addWidget(spacer);
}

TToolbarItem* UI_CarbonToolBar::FindShownItem(std::string const& name) const
{
    auto const found =
        std::find_if(m_items.begin(), m_items.end(), [&name](auto const& item) { return item.first == name; });
    return found == m_items.end() ? nullptr : found->second.get();
}

bool UI_CarbonToolBar::IsShown() const
{
    // Asks for isHidden rather than isVisible: a bar whose window is not on the screen is not
    // visible, yet still counts as shown by the user's choice.
    return m_toolBar && !m_toolBar->isHidden();
}

void UI_CarbonToolBar::validate()
{
    if (!m_toolBar) {
        return;
    }
    for (auto const& item : m_items) {
        item.second->validate();
    }
}

// A main window takes the bar in its top area, a window with a box layout as the layout's first
// entry, and another widget merely as a child. Does nothing before Create.
void UI_CarbonToolBar::AddToWindow(QWidget* topLevel)
{
    if (!m_toolBar || !topLevel) {
        return;
    }
    if (auto* mainWindow = qobject_cast<QMainWindow*>(topLevel)) {
        mainWindow->addToolBar(Qt::TopToolBarArea, m_toolBar);
    } else if (auto* box = qobject_cast<QBoxLayout*>(topLevel->layout())) {
        box->insertWidget(0, m_toolBar);
    } else {
        m_toolBar->setParent(topLevel);
    }
    // The filter moves along with the bar, so that closing a former window no longer stores the
    // state.
    if (m_window && m_window != topLevel) {
        m_window->removeEventFilter(this);
    }
    m_window = topLevel;
    topLevel->installEventFilter(this);
    ApplyStoredVisibility();
}

void UI_CarbonToolBar::ApplyStoredVisibility()
{
    // Anything but a stored 0 (missing, or not a flag) shows the tool bar.
    int const stored = Preferences().LoadUserPref(m_identifier, UT_String(kVisibleEntry), kNoValue);
    m_toolBar->setHidden(stored == 0);
}

// Watches the window's Close event and lets it pass on, so the window still decides about closing
// itself.
bool UI_CarbonToolBar::eventFilter(QObject* watched, QEvent* event)
{
    // In full-screen mode the tool bar's visibility is the mode's, not the user's choice: it is not stored then.
    if (watched == m_window && event->type() == QEvent::Close && !m_fullScreen) {
        SaveState();
    }
    return QObject::eventFilter(watched, event);
}

// Hides nothing itself. While the flag is set, closing the window stores nothing, and the show and
// customize commands are disabled.
void UI_CarbonToolBar::EnterFullScreen()
{
    m_fullScreen = true;
}

void UI_CarbonToolBar::ExitFullScreen()
{
    m_fullScreen = false;
    if (m_toolBar && m_window) {
        ApplyStoredVisibility();
    }
}

void UI_CarbonToolBar::SaveState()
{
    if (!m_toolBar) {
        return;
    }
    Preferences().StoreUserPref(m_identifier, UT_String(kVisibleEntry), IsShown() ? 1 : 0);
    Preferences().StoreUserPref(m_identifier, UT_String(kItemsEntry), UT_String(JoinNames(m_itemNames).c_str()));
}

void UI_CarbonToolBar::OnShowHideToolbar()
{
    if (m_toolBar) {
        m_toolBar->setHidden(IsShown());
    }
}

// In full-screen mode or before Create the command is just disabled; its text and check state stay
// as they were.
void UI_CarbonToolBar::OnUpdateShowHideToolbar(GUT_CmdUI* cmdUI)
{
    if (m_fullScreen || !m_toolBar) {
        cmdUI->SetEnabled(false);
        return;
    }
    bool const shown = IsShown();
    cmdUI->SetEnabled(!m_customizing);
    // "Hide" or "Show" tells the state; a tick beside "Hide Tool Bar" would read as hidden.
    cmdUI->SetCheck(shown, false);
    UT_String const format = LocalizedText(shown ? u"IDS_COMMON_SHOWHIDE_HIDE" : u"IDS_COMMON_SHOWHIDE_SHOW");
    cmdUI->SetText(UT_FormatMessage(format, LocalizedText(u"IDS_VIEWTOOLBAR_SHOWHIDE")));
}

void UI_CarbonToolBar::OnCustomizeToolbar()
{
    if (!m_toolBar || m_customizing) {
        return;
    }
    // The dialog runs its own event loop, in which commands are still updated. The flag keeps a
    // second dialog from opening and disables both tool bar commands until exec returns.
    m_customizing = true;
    UI_CustomizeToolBarDialog dialog(*this, m_window);
    bool const accepted = dialog.exec() == QDialog::Accepted;
    m_customizing = false;
    if (accepted) {
        // The names must be set before SaveState, which writes m_itemNames.
        SetItemNames(dialog.ItemNames());
        SaveState();
    }
}

void UI_CarbonToolBar::OnUpdateCustomizeToolbar(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(!m_fullScreen && m_toolBar && !m_customizing);
}

// Both syncs go through all the choosers, not just the new one. The text comes first, because
// refilling clears the selection and the selection is checked against the number of entries.
void UI_CarbonToolBar::AddCameraControl(QComboBox* control)
{
    m_cameraControls.push_back(control);
    SyncCameraControlText();
    SyncCameraControlSelection();
}

// May run twice for one chooser, from the item's destructor and from the destroyed signal; the
// second call finds nothing. The pointer is just compared, so it may belong to a widget already
// being destroyed.
void UI_CarbonToolBar::RemoveCameraControl(QComboBox* control)
{
    std::erase(m_cameraControls, control);
}

// Leaves the choosers without a selection, so SyncCameraControlSelection has to follow. Without a
// camera list they end up empty.
void UI_CarbonToolBar::SyncCameraControlText()
{
    CameraListWidget const* cameras = CameraListWidget::Hook().Get();
    for (QComboBox* control : m_cameraControls) {
        QSignalBlocker const blocker(control);
        control->clear();
        for (int i = 0; cameras && i < cameras->count(); ++i) {
            control->addItem(cameras->text(i).ToQString());
        }
        control->setCurrentIndex(-1);
    }
}

void UI_CarbonToolBar::SyncCameraControlSelection()
{
    CameraListWidget const* cameras = CameraListWidget::Hook().Get();
    int const current = cameras ? cameras->currentItem() : -1;
    for (QComboBox* control : m_cameraControls) {
        QSignalBlocker const blocker(control);
        // An index beyond the entries selects nothing: with 3 entries, 0 to 2 are valid and a
        // current camera of 3 gives -1.
        control->setCurrentIndex(current >= 0 && current < control->count() ? current : -1);
    }
}

bool UI_CarbonToolBar::ModalOrPopupOpen()
{
    return QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
}

// Closes nested pop-ups one after another, as hiding the topmost makes the one below it the active
// one.
void UI_CarbonToolBar::HidePopupWidgets()
{
    QWidget* last = nullptr;
    // A pop-up that stays up when hidden would otherwise keep this loop going.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (popup == last) {
            break;
        }
        last = popup;
        popup->hide();
    }
}

QIcon UI_CarbonToolBar::LoadIconRef(UT_String const& name, bool toggled)
{
    return UI_LoadToolBarIcon(name, toggled);
}
