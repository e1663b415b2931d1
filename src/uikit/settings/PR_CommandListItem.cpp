/*
 * Creates list items that pair a visible text with an id, optionally placed in a list on
 * construction.
 */
#include "uikit/settings/PR_CommandListItem.h"

#include <QListWidget>

PR_CommandListItem::PR_CommandListItem(QListWidget* list, QString const& id, QString const& text)
    : QListWidgetItem(text, list), m_id(id)
{
}

PR_CommandListItem::PR_CommandListItem(QString const& id, QString const& text) : QListWidgetItem(text), m_id(id) {}

PR_CommandListItem::PR_CommandListItem(QListWidget* list, QString const& id, QString const& text,
                                       QListWidgetItem* after)
    : QListWidgetItem(text), m_id(id)
{
    // An after item missing from the list has row -1, so this one goes first.
    list->insertItem(after ? list->row(after) + 1 : 0, this);
}

PR_CommandListItem::~PR_CommandListItem() = default;
