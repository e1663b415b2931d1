#include "uikit/actions/GUT_PopupMenu.h"

#include "uikit/actions/GUT_CmdUI.h"

#include <QAction>

#include <exception>

GUT_PopupMenu::GUT_PopupMenu(QWidget* parent, char const* name) : QMenu(parent)
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    connect(this, &QMenu::aboutToShow, this, &GUT_PopupMenu::validateMenu);
    connect(this, &QMenu::triggered, this, &GUT_PopupMenu::OnTriggered);
}

int GUT_PopupMenu::InsertItem(UT_String const& text, GUT_ActionTarget const& target, char const* slot,
                              QKeySequence const& accel, int index, int id)
{
    QString label = text.ToQString();
    if (!accel.isEmpty()) {
        label += QLatin1Char('\t') + accel.toString(QKeySequence::NativeText);
    }
    if (id == -1) {
        id = GUT_FreeItemId(*this);
    }
    auto* item = new QAction(label, this);
    item->setData(id);
    PlaceItem(item, index);
    std::string const command = slot ? slot : "";
    m_items.try_emplace(id, ActionInvoker{target, command, GUT_NullTarget::GenerateUpdateSlotName(command), item});
    return id;
}

QAction* GUT_FindItem(QWidget const& menu, int id)
{
    for (QAction* item : menu.actions()) {
        QVariant const data = item->data();
        if (data.typeId() == QMetaType::Int && data.toInt() == id) {
            return item;
        }
    }
    return nullptr;
}

void GUT_PopupMenu::PlaceItem(QAction* item, int index)
{
    QList<QAction*> const items = actions();
    QAction* before = index >= 0 && index < items.size() ? items[index] : nullptr;
    insertAction(before, item);
}

int GUT_FreeItemId(QWidget const& menu)
{
    int id = -2;
    while (GUT_FindItem(menu, id)) {
        --id;
    }
    return id;
}

void GUT_PopupMenu::validateMenu()
{
    for (auto& [id, invoker] : m_items) {
        GUT_CmdUI cmdUI;
        if (GUT_ActionTargetList::ResolveTarget(invoker.target)) {
            try {
                GUT_NullTarget::ValidateAction(invoker.target.GetObject(), invoker.slot, invoker.updateSlot, cmdUI);
            } catch (std::exception const& error) {
                GUT_ReportCommandFailure(error.what());
                cmdUI = GUT_CmdUI();
            }
        }
        QAction* item = invoker.item;
        if (item->isEnabled() != cmdUI.IsEnabled()) {
            item->setEnabled(cmdUI.IsEnabled());
        }
        if (item->isChecked() != cmdUI.IsChecked()) {
            item->setCheckable(true);
            item->setChecked(cmdUI.IsChecked());
        }
        QString const text = cmdUI.GetText().ToQString();
        if (!text.isEmpty() && text != item->text()) {
            item->setText(text);
        }
    }
}

void GUT_PopupMenu::activateAction(int id)
{
    auto const found = m_items.find(id);
    if (found == m_items.end() || !GUT_ActionTargetList::ResolveTarget(found->second.target)) {
        return;
    }
    try {
        GUT_NullTarget::PerformAction(found->second.target.GetObject(), found->second.slot);
    } catch (std::exception const& error) {
        GUT_ReportCommandFailure(error.what());
    }
}

void GUT_PopupMenu::OnTriggered(QAction* item)
{
    // Submenus pass their items' triggers up to this menu too; only this menu's own items are its to run.
    auto const found = m_items.find(item->data().toInt());
    if (item->data().typeId() == QMetaType::Int && found != m_items.end() && found->second.item == item) {
        activateAction(found->first);
    }
}
