#pragma once

#include <QListWidgetItem>
#include <QString>

class QListWidget;

// An item of the shortcut page's command list: it shows a command's text and carries the command's action id.
class PR_CommandListItem : public QListWidgetItem
{
public:
    PR_CommandListItem(QListWidget* list, QString const& id, QString const& text);
    PR_CommandListItem(QString const& id, QString const& text);
    // Inserted after the given item of the list (first when none).
    PR_CommandListItem(QListWidget* list, QString const& id, QString const& text, QListWidgetItem* after);
    ~PR_CommandListItem() override;

    void SetId(QString const& id) { m_id = id; }
    QString const& GetId() const { return m_id; }

private:
    QString m_id;
};
