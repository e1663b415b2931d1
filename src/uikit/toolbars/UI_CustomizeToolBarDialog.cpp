/*
 * Builds the customise dialog from a tool bar's allowed elements and current item names, and edits
 * only its own two lists. Each row shows a readable label but carries the item's name as user
 * data, and that name is what moves between the lists and comes back out through ItemNames. The
 * tool bar is only read, so a cancelled dialog leaves it as it was. The caller reads ItemNames
 * after the dialog is accepted.
 */
#include "uikit/toolbars/UI_CustomizeToolBarDialog.h"

#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/toolbars/UI_CarbonToolBar.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kCustomizeStringTable[] = "UI_Strings";

QString UiText(char const* key)
{
    return UT_LoadString(UT_String(key), kCustomizeStringTable).ToQString();
}

// What the user reads for an item name: the standard items' texts, an element's label or first action's text.
QString LabelFor(UI_CarbonToolBar const& toolBar, std::string const& name)
{
    // Standard names are tried before the allowed elements, so an element with the same name as
    // one of these would show the standard text.
    static constexpr std::pair<char const*, char const*> s_standard[] = {
        {UI_CarbonToolBar::kCustomize, "IDS_TOOLBAR_ITEM_CUSTOMIZE"},
        {UI_CarbonToolBar::kSeparator, "IDS_TOOLBAR_ITEM_SEPARATOR"},
        {UI_CarbonToolBar::kSpace, "IDS_TOOLBAR_ITEM_SPACE"},
        {UI_CarbonToolBar::kFlexibleSpace, "IDS_TOOLBAR_ITEM_FLEXIBLE_SPACE"},
    };
    for (auto const& [standard, key] : s_standard) {
        if (name == standard) {
            return UiText(key);
        }
    }
    for (auto const& element : toolBar.AllowedElements()) {
        if (element.identifier == name) {
            if (!element.label.empty()) {
                return element.label.ToQString();
            }
            // An element without a label borrows its first action's text; with no actions either,
            // its bare name is shown.
            return element.actions.empty() ? QString::fromStdString(name) : element.actions.front()->text();
        }
    }
    // A name that matches nothing is still shown as it stands, so it keeps its row and ItemNames
    // returns it unchanged.
    return QString::fromStdString(name);
}

} // namespace

// The tool bar is held by reference and read again by UseDefaults, so it must outlive the dialog.
UI_CustomizeToolBarDialog::UI_CustomizeToolBarDialog(UI_CarbonToolBar const& toolBar, QWidget* parent)
    : QDialog(parent), m_toolBar(toolBar), m_allowed(new QListWidget(this)), m_shown(new QListWidget(this))
{
    setWindowTitle(UiText("IDS_TOOLBAR_CUSTOMIZE_TITLE"));
    std::vector<std::string> allowed{UI_CarbonToolBar::kCustomize, UI_CarbonToolBar::kSeparator,
                                     UI_CarbonToolBar::kSpace, UI_CarbonToolBar::kFlexibleSpace};
    for (auto const& element : toolBar.AllowedElements()) {
        allowed.push_back(element.identifier);
    }
    Fill(m_allowed, allowed);
    Fill(m_shown, toolBar.ItemNames());

    auto* add = new QPushButton(UiText("IDS_TOOLBAR_CUSTOMIZE_ADD"), this);
    auto* remove = new QPushButton(UiText("IDS_TOOLBAR_CUSTOMIZE_REMOVE"), this);
    auto* defaults = new QPushButton(UiText("IDS_TOOLBAR_CUSTOMIZE_DEFAULTS"), this);
    connect(add, &QPushButton::clicked, this, &UI_CustomizeToolBarDialog::AddItem);
    connect(remove, &QPushButton::clicked, this, &UI_CustomizeToolBarDialog::RemoveItem);
    connect(defaults, &QPushButton::clicked, this, &UI_CustomizeToolBarDialog::UseDefaults);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* middle = new QVBoxLayout;
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addWidget(defaults);
    middle->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_allowed);
    lists->addLayout(middle);
    lists->addWidget(m_shown);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(buttons);
}

// Replaces the whole content of the list: clear deletes the old rows, and each new row is appended
// by being constructed with the list as its owner.
void UI_CustomizeToolBarDialog::Fill(QListWidget* list, std::vector<std::string> const& names)
{
    list->clear();
    for (std::string const& name : names) {
        auto* item = new QListWidgetItem(LabelFor(m_toolBar, name), list);
        // ItemNames and AddItem rely on this role to recover the name, since labels may be
        // translated or alike.
        item->setData(Qt::UserRole, QString::fromStdString(name));
    }
}

std::vector<std::string> UI_CustomizeToolBarDialog::ItemNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < m_shown->count(); ++i) {
        names.push_back(m_shown->item(i)->data(Qt::UserRole).toString().toStdString());
    }
    return names;
}

void UI_CustomizeToolBarDialog::AddItem()
{
    QListWidgetItem const* chosen = m_allowed->currentItem();
    if (!chosen) {
        return;
    }
    // Inserts just below the selected row, or at the end when none is selected: with row 1 of 4
    // current the new item becomes row 2, with no current row it becomes row 4.
    int const row = m_shown->currentRow() < 0 ? m_shown->count() : m_shown->currentRow() + 1;
    // The row is copied, not moved, so the same item, such as a separator, can be added several
    // times.
    auto* item = new QListWidgetItem(chosen->text());
    item->setData(Qt::UserRole, chosen->data(Qt::UserRole));
    m_shown->insertItem(row, item);
    // Selecting the new row makes repeated additions follow one another in order.
    m_shown->setCurrentRow(row);
}

void UI_CustomizeToolBarDialog::RemoveItem()
{
    // takeItem hands ownership to the caller, hence the delete; with no current row it returns
    // null and nothing happens.
    delete m_shown->takeItem(m_shown->currentRow());
}

void UI_CustomizeToolBarDialog::UseDefaults()
{
    Fill(m_shown, m_toolBar.DefaultNames());
}
