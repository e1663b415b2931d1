#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"

#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/toolbars/UI_CarbonToolBar.h"
#include "uikit/windows/UI_WindowState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QWhatsThis>

#include <algorithm>
#include <climits>
#include <limits>
#include <stdexcept>

namespace {

constexpr int kIconSide = 32;
constexpr int kInitialHeight = 20;
constexpr int kMissing = INT_MIN;
constexpr QPoint kDrawingDefaultPlace(5, 124);
// The other bars start beside the drawing bar, this far apart, so that none covers another.
constexpr int kDefaultGap = 8;
constexpr double kTriangleLeg = 6.0;
constexpr double kTriangleInset = 1.5;
constexpr double kDisabledGrey = 0.4;

QIcon ToolIconOf(GUT_Action const& action, bool on)
{
    return UI_CarbonToolBar::LoadIconRef(action.GetIconName(), on);
}

// What a window system's frame adds at most around a bar, for a bar it has not framed yet.
constexpr QSize kFrameAllowance(2, 28);

// The bar's frame as the window system has it, or as it will at most have it once it frames the bar.
QSize FrameSize(QWidget const& window)
{
    QSize const frame = window.frameGeometry().size();
    return frame != window.size() ? frame : window.size() + kFrameAllowance;
}

bool Fits16Bits(int value)
{
    return value >= std::numeric_limits<short>::min() && value <= std::numeric_limits<short>::max();
}

} // namespace

// --- UI_BevelToolButton ---

UI_BevelToolButton::UI_BevelToolButton(GUT_Action* action, QWidget* window, QRect const& bounds) : QToolButton(window)
{
    if (!action) {
        throw std::runtime_error("cannot make a tool button without an action");
    }
    m_currentAction = action;
    setGeometry(bounds);
    setIconSize(QSize(kIconSide, kIconSide));
    setAutoRaise(true);
    setIcon(ToolIconOf(*action, false));
    SetHelp(*action);
    connect(this, &QToolButton::clicked, this, [this] { Command(0); });
}

UI_BevelToolButton::UI_BevelToolButton(std::vector<GUT_Action*> group, QWidget* window, QRect const& bounds)
    : QToolButton(window), m_group(std::move(group))
{
    if (m_group.empty() || std::find(m_group.begin(), m_group.end(), nullptr) != m_group.end()) {
        throw std::runtime_error("cannot make a tool button for an empty group of actions");
    }
    m_currentAction = m_group.front();
    setGeometry(bounds);
    setIconSize(QSize(kIconSide, kIconSide));
    setAutoRaise(true);
    setIcon(ToolIconOf(*m_currentAction, false));
    SetHelp(*m_currentAction);
    auto* groupMenu = new QMenu(this);
    for (std::size_t i = 0; i < m_group.size(); ++i) {
        QAction* item = groupMenu->addAction(ToolIconOf(*m_group[i], false), m_group[i]->text());
        item->setCheckable(true);
        int const commandId = static_cast<int>(i) + 1;
        connect(item, &QAction::triggered, this, [this, commandId] { Command(commandId); });
    }
    groupMenu->actions().front()->setChecked(true);
    setMenu(groupMenu);
    setPopupMode(QToolButton::DelayedPopup);
    setProperty("isOn", false);
    connect(this, &QToolButton::clicked, this, [this] { Command(0); });
}

void UI_BevelToolButton::SetHelp(GUT_Action const& action)
{
    setToolTip(action.toolTip());
}

void UI_BevelToolButton::Command(int commandId)
{
    if (commandId == 0) {
        Perform(m_currentAction);
    } else if (menu() && commandId >= 1 && commandId <= static_cast<int>(m_group.size())) {
        Perform(m_group[static_cast<std::size_t>(commandId - 1)]);
    }
}

void UI_BevelToolButton::Perform(GUT_Action* action)
{
    // A command that cannot run now is not run from the bar either (a group button stays enabled for its others).
    if (!action || !action->isEnabled()) {
        return;
    }
    if (QWhatsThis::inWhatsThisMode()) {
        QWhatsThis::showText(QCursor::pos(), action->whatsThis());
        return;
    }
    UI_CarbonToolBar::HidePopupWidgets();
    action->activateAction();
    validate();
}

void UI_BevelToolButton::SetEnabledState(bool enabled)
{
    if (isEnabled() != enabled) {
        setEnabled(enabled);
    }
}

void UI_BevelToolButton::validate()
{
    if (menu() && QApplication::activePopupWidget() == menu()) {
        // The button's own menu is open: disabling the button would disable the menu (its child) and every entry
        // with it, so that the press-hold-release that opened it could choose nothing.
        return;
    }
    if (UI_CarbonToolBar::ModalOrPopupOpen()) {
        SetEnabledState(false);
        return;
    }
    if (m_group.empty()) {
        ValidateSingle();
    } else {
        ValidateGroup();
    }
}

void UI_BevelToolButton::ValidateSingle()
{
    m_currentAction->validateAction();
    if (!m_currentAction->isEnabled()) {
        SetEnabledState(false);
        return;
    }
    SetEnabledState(true);
    bool const on = m_currentAction->isOn();
    if (on != isChecked()) {
        setCheckable(true);
        setChecked(on);
        setIcon(ToolIconOf(*m_currentAction, on));
    }
}

void UI_BevelToolButton::ValidateGroup()
{
    for (GUT_Action* action : m_group) {
        action->validateAction();
    }
    bool groupOn = false;
    bool changed = false;
    QList<QAction*> const items = menu()->actions();
    for (std::size_t i = 0; i < m_group.size(); ++i) {
        GUT_Action* action = m_group[i];
        // An entry can be chosen exactly when its command can run.
        if (i < static_cast<std::size_t>(items.size()) &&
            items[static_cast<qsizetype>(i)]->isEnabled() != action->isEnabled()) {
            items[static_cast<qsizetype>(i)]->setEnabled(action->isEnabled());
        }
        if (!action->isOn()) {
            continue;
        }
        groupOn = true;
        if (action != m_currentAction) {
            m_currentAction = action;
            changed = true;
            for (qsizetype k = 0; k < items.size(); ++k) {
                items[k]->setChecked(k == static_cast<qsizetype>(i));
            }
            SetHelp(*action);
        }
    }
    if (groupOn != m_groupOn || changed) {
        m_groupOn = groupOn;
        setProperty("isOn", groupOn);
        setIcon(ToolIconOf(*m_currentAction, groupOn));
    }
    // The button of the chosen tool shows pressed, like a single tool's.
    if (isChecked() != groupOn) {
        setCheckable(true);
        setChecked(groupOn);
    }
    // With no tool of the group chosen, the button offers the first one that can run, not one that cannot.
    if (!groupOn && !m_currentAction->isEnabled()) {
        auto const usable =
            std::find_if(m_group.begin(), m_group.end(), [](GUT_Action const* action) { return action->isEnabled(); });
        if (usable != m_group.end()) {
            m_currentAction = *usable;
            for (qsizetype k = 0; k < items.size(); ++k) {
                items[k]->setChecked(k == usable - m_group.begin());
            }
            SetHelp(*m_currentAction);
            setIcon(ToolIconOf(*m_currentAction, false));
        }
    }
    bool const anyEnabled =
        std::any_of(m_group.begin(), m_group.end(), [](GUT_Action const* action) { return action->isEnabled(); });
    SetEnabledState(anyEnabled);
}

void UI_BevelToolButton::paintEvent(QPaintEvent* event)
{
    DrawBevel();
    QToolButton::paintEvent(event);
    if (m_group.empty()) {
        return;
    }
    // The menu mark: a right-angled triangle in the icon's bottom-right corner.
    double const iconRight = (width() + kIconSide) / 2.0 - kTriangleInset;
    double const iconBottom = (height() + kIconSide) / 2.0 - kTriangleInset;
    QPainterPath triangle;
    triangle.moveTo(iconRight, iconBottom);
    triangle.lineTo(iconRight - kTriangleLeg, iconBottom);
    triangle.lineTo(iconRight, iconBottom - kTriangleLeg);
    triangle.closeSubpath();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(triangle,
                     isEnabled() ? QColor(Qt::black) : QColor::fromRgbF(kDisabledGrey, kDisabledGrey, kDisabledGrey));
}

// The application's style draws tool buttons flat, so the bevel is drawn here: pressed in for the chosen tool and
// while the button is held down, raised under the pointer.
void UI_BevelToolButton::DrawBevel()
{
    bool const chosen = isChecked();
    bool const held = isDown();
    bool const hovered = isEnabled() && underMouse();
    if (!chosen && !held && !hovered) {
        return;
    }
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.rect = rect();
    option.state &= ~QStyle::State_AutoRaise;
    option.state |= QStyle::State_Raised;
    if (chosen || held) {
        option.state |= QStyle::State_Sunken | QStyle::State_On;
    }
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
}

// --- UI_CarbonFloatingToolBar ---

UI_CarbonFloatingToolBar::UI_CarbonFloatingToolBar(char const* name) : m_window(new QWidget(nullptr, Qt::Tool))
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    m_window->setObjectName(objectName());
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    // The bar is a window of its own that is seldom the active one: its tips show all the same.
    m_window->setAttribute(Qt::WA_AlwaysShowToolTips);
    m_window->setFixedSize(kButtonSide, kInitialHeight);
    m_window->move(0, 0);
    m_window->installEventFilter(this);
    GUT_IdleTimeValidator::GetInstance()->ConnectItem(this, SLOT(validate()));
    GUT_ActionTargetList::RegisterTarget(this);
}

UI_CarbonFloatingToolBar::~UI_CarbonFloatingToolBar()
{
    GUT_ActionTargetList::UnregisterTarget(this);
    GUT_IdleTimeValidator::GetInstance()->DisconnectItem(this, SLOT(validate()));
    delete m_window.data();
}

bool UI_CarbonFloatingToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        // The close box only hides: the show command brings the window back where it was.
        m_window->hide();
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QRect UI_CarbonFloatingToolBar::UpdateForNextControlBounds()
{
    int const height = m_window->height();
    if (height < kButtonSide) {
        m_window->setFixedSize(kButtonSide, kButtonSide);
        return QRect(0, 0, kButtonSide, kButtonSide);
    }
    m_window->setFixedSize(kButtonSide, height + kButtonSide);
    return QRect(0, height, kButtonSide, kButtonSide);
}

template <typename Group> void UI_CarbonFloatingToolBar::AddButton(Group&& actions)
{
    QSize const before = m_window->size();
    QRect const bounds = UpdateForNextControlBounds();
    try {
        m_buttons.push_back(new UI_BevelToolButton(std::forward<Group>(actions), m_window, bounds));
    } catch (...) {
        m_window->setFixedSize(before);
        throw;
    }
}

void UI_CarbonFloatingToolBar::AddAction(GUT_Action* action)
{
    AddButton(action);
}

void UI_CarbonFloatingToolBar::AddActions(std::vector<GUT_Action*> actions)
{
    if (actions.empty()) {
        return;
    }
    if (actions.size() == 1) {
        AddAction(actions.front());
        return;
    }
    AddButton(std::move(actions));
}

void UI_CarbonFloatingToolBar::validate()
{
    for (UI_BevelToolButton* button : m_buttons) {
        button->validate();
    }
}

void UI_CarbonFloatingToolBar::RestoreState(bool useDefaults)
{
    if (!m_window) {
        return;
    }
    UT_String const section(objectName());
    PR_Preferences const& preferences = *PR_Preferences::GetInstance();
    int const x = useDefaults ? kMissing : preferences.LoadUserPref(section, UT_String("x"), kMissing);
    int const y = useDefaults ? kMissing : preferences.LoadUserPref(section, UT_String("y"), kMissing);
    int const visible = useDefaults ? kMissing : preferences.LoadUserPref(section, UT_String("visible"), kMissing);
    if (Fits16Bits(x) && Fits16Bits(y) && (visible == 0 || visible == 1)) {
        m_window->move(x, y);
        m_window->setVisible(visible == 1);
        return;
    }
    m_window->move(DefaultPlace());
    m_window->show();
}

QPoint UI_CarbonFloatingToolBar::DefaultPlace() const
{
    if (objectName() == QLatin1String(kDrawingToolBarName)) {
        return kDrawingDefaultPlace;
    }
    // Below the drawing bar when the screen has room, so that the bars keep to one narrow column at the screen's
    // left and leave the rest to the windows of the layouts; else beside it. Their frames stay a gap apart: a title
    // bar the window system adds above a bar would cover the last buttons of a bar standing right above it.
    auto const* drawing = qobject_cast<UI_CarbonFloatingToolBar const*>(
        GUT_ActionTargetList::GetInstance()->FindTarget(kDrawingToolBarName));
    QSize const drawingFrame = drawing && drawing->Window() ? FrameSize(*drawing->Window()) : QSize(kButtonSide, 0);
    QPoint const below(kDrawingDefaultPlace.x(), kDrawingDefaultPlace.y() + drawingFrame.height() + kDefaultGap);
    QRect const screen = UI_WindowState::ScreenLayoutHook().Get()->PrimaryAvailableGeometry();
    if (m_window && below.y() + FrameSize(*m_window).height() <= screen.bottom()) {
        return below;
    }
    return QPoint(kDrawingDefaultPlace.x() + drawingFrame.width() + kDefaultGap, kDrawingDefaultPlace.y());
}

int UI_CarbonFloatingToolBar::DefaultColumnRight(std::vector<UI_CarbonFloatingToolBar const*> const& bars)
{
    // The bars are one button wide: the column does not change as the window system tells their frames.
    int const barWidth = kButtonSide + kFrameAllowance.width();
    int right = kDrawingDefaultPlace.x() + barWidth;
    for (UI_CarbonFloatingToolBar const* bar : bars) {
        if (bar && bar->Window()) {
            right = std::max(right, bar->DefaultPlace().x() + barWidth);
        }
    }
    return right;
}

void UI_CarbonFloatingToolBar::SaveState()
{
    if (!m_window) {
        return;
    }
    UT_String const section(objectName());
    PR_Preferences& preferences = *PR_Preferences::GetInstance();
    preferences.StoreUserPref(section, UT_String("x"), m_window->x());
    preferences.StoreUserPref(section, UT_String("y"), m_window->y());
    preferences.StoreUserPref(section, UT_String("visible"), m_window->isVisible() ? 1 : 0);
}

void UI_CarbonFloatingToolBar::OnShowToolBar()
{
    if (m_window) {
        m_window->setVisible(!m_window->isVisible());
    }
}

void UI_CarbonFloatingToolBar::OnUpdateShowToolBar(GUT_CmdUI* io_cmdUI)
{
    bool const shown = m_window && m_window->isVisible();
    io_cmdUI->SetEnabled(m_window != nullptr);
    // "Hide" or "Show" tells the state, as for every window: no tick.
    io_cmdUI->SetCheck(shown, false);
    UT_String const format =
        UT_LoadString(UT_String(shown ? u"IDS_COMMON_SHOWHIDE_HIDE" : u"IDS_COMMON_SHOWHIDE_SHOW"), nullptr);
    io_cmdUI->SetText(UT_FormatMessage(format, UT_LoadString(UT_String(objectName()), nullptr)));
}
