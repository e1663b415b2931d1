#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "foundation/strings/UT_String.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <vector>

class QAction;

// The most recently opened or saved projects, most recent first, kept as file references that follow moves and
// renames. The list fills the recent-projects submenu each time it opens and tells which entry the user picked.
// It is read from the preferences once at start-up and written back once at exit; in between it is the only copy.
class QDS_RecentFileList : public QObject
{
    Q_OBJECT

public:
    // Entries are stored in the preference section under names made from the pattern (one "%d", from 0).
    QDS_RecentFileList(UT_String const& section, UT_String const& entryPattern, unsigned capacity, QObject* parent);
    ~QDS_RecentFileList() override;

    std::size_t GetSize() const { return m_entries.size(); }
    // What entry i resolves to; an empty spec when out of range or no longer found.
    PL_FileSpec GetFileSpec(std::size_t index) const;
    // Moves the project to the front (a new one drops the oldest entry when the list is full).
    void Add(PL_FileSpec const& spec);
    void Remove(std::size_t index);

    void ReadList();
    void WriteList() const;

    void ConnectToMenu(QMenu* menu);
    QMenu* GetMenu() const { return m_menu; }

signals:
    void FileSelected(int i_index);

protected slots:
    void OnActivated(int id);
    void PopulateMenu();
    void MenuDestroyed();

private:
    void OnTriggered(QAction* action);
    UT_String EntryName(unsigned index) const;

    UT_String m_section;
    UT_String m_entryPattern;
    unsigned m_capacity;
    std::vector<PL_FileSpec::SavableID> m_entries;
    QPointer<QMenu> m_menu;
};
