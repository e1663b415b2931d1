/*
 * Keeps an ordered list of saved file references and shows it as a menu. A reference is resolved
 * to a path only when it is used, and PopulateMenu drops those that no longer resolve.
 * ConnectToMenu ties the list to one menu at a time. When that menu opens, PopulateMenu numbers
 * its items by their place in the list, and a click comes back through OnTriggered and OnActivated
 * as that number.
 */
#include "app/shell/QDS_RecentFileList.h"

#include "foundation/files/PL_FileName.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <QAction>
#include <QMenu>

QDS_RecentFileList::QDS_RecentFileList(UT_String const& section, UT_String const& entryPattern, unsigned capacity,
                                       QObject* parent)
    : QObject(parent), m_section(section), m_entryPattern(entryPattern), m_capacity(capacity)
{
    setObjectName(QStringLiteral("Recent File List"));
    m_entries.reserve(capacity);
}

QDS_RecentFileList::~QDS_RecentFileList() = default;

PL_FileSpec QDS_RecentFileList::GetFileSpec(std::size_t index) const
{
    PL_FileSpec spec;
    if (index < m_entries.size())
        spec.IFileSpec(m_entries[index], nullptr);
    return spec;
}

void QDS_RecentFileList::Add(PL_FileSpec const& spec)
{
    auto found = m_entries.begin();
    for (; found != m_entries.end(); ++found) {
        PL_FileSpec entry;
        if (entry.IFileSpec(*found, nullptr) == 0 && entry == spec)
            break;
    }
    // A project already listed gives up its old place and the size stays the same; only a new one
    // costs the oldest entry. With capacity 3 and the list A, B, C, adding B gives B, A, C, while
    // adding D gives D, A, B.
    if (found != m_entries.end())
        m_entries.erase(found);
    else if (!m_entries.empty() && m_entries.size() >= m_capacity)
        m_entries.pop_back();
    PL_FileSpec::SavableID id;
    if (spec.GetSavableID(id, nullptr) == 0 && m_capacity > 0)
        m_entries.insert(m_entries.begin(), std::move(id));
}

void QDS_RecentFileList::Remove(std::size_t index)
{
    if (index < m_entries.size())
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

UT_String QDS_RecentFileList::EntryName(unsigned index) const
{
    return UT_FormatMessage(m_entryPattern, static_cast<int>(index));
}

void QDS_RecentFileList::ReadList()
{
    m_entries.clear();
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    for (unsigned i = 0; i < m_capacity; ++i) {
        PL_FileSpec const spec = preferences->LoadUserPathPref(m_section, EntryName(i), PL_FileSpec());
        PL_FileSpec::SavableID id;
        // A name without a usable path is skipped, so gaps close: paths stored under 0 and 2
        // become entries 0 and 1.
        if (spec.IsValid() && spec.GetSavableID(id, nullptr) == 0)
            m_entries.push_back(std::move(id));
    }
}

void QDS_RecentFileList::WriteList() const
{
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    // Every name up to the capacity is deleted first, or a list that has become shorter would
    // leave old paths stored behind its end.
    for (unsigned i = 0; i < m_capacity; ++i)
        preferences->DeleteUserPref(m_section, EntryName(i));
    for (unsigned i = 0; i < m_entries.size(); ++i) {
        PL_FileSpec spec;
        if (spec.IFileSpec(m_entries[i], nullptr) == 0)
            preferences->StoreUserPathPref(m_section, EntryName(i), spec);
    }
}

void QDS_RecentFileList::ConnectToMenu(QMenu* menu)
{
    // Otherwise the former menu would go on calling this list's slots.
    if (m_menu)
        disconnect(m_menu, nullptr, this, nullptr);
    m_menu = menu;
    if (!menu)
        return;
    connect(menu, &QObject::destroyed, this, &QDS_RecentFileList::MenuDestroyed);
    connect(menu, &QMenu::aboutToShow, this, &QDS_RecentFileList::PopulateMenu);
    connect(menu, &QMenu::triggered, this, &QDS_RecentFileList::OnTriggered);
}

void QDS_RecentFileList::OnTriggered(QAction* action)
{
    // QMenu also reports the actions of its submenus here; the items PopulateMenu makes have the
    // menu itself as parent, and their data is a list index.
    if (action && action->parent() == m_menu)
        OnActivated(action->data().toInt());
}

void QDS_RecentFileList::OnActivated(int id)
{
    // With 4 entries, 0 to 3 pick a project, and 4, the number on the clear item, empties the
    // list.
    if (id >= 0 && static_cast<std::size_t>(id) < m_entries.size())
        emit FileSelected(id);
    else
        m_entries.clear();
}

void QDS_RecentFileList::PopulateMenu()
{
    if (!m_menu)
        return;
    m_menu->clear();
    if (!m_entries.empty()) {
        std::size_t i = 0;
        while (i < m_entries.size()) {
            PL_FileSpec spec;
            if (spec.IFileSpec(m_entries[i], nullptr) != 0) {
                // The next entry slides into place i, so i stays as it is, and the numbers already
                // given to earlier items still match the list.
                m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            spec.Up();
            QAction* item = new QAction(PL_FileName::Readable(spec.GetName(false)).ToQString(), m_menu);
            item->setData(static_cast<int>(i));
            m_menu->addAction(item);
            ++i;
        }
        if (i > 0)
            m_menu->addSeparator();
    }
    QAction* clear = new QAction(UT_LoadString(UT_String("IDS_RECENT_CLEARMENU"), nullptr).ToQString(), m_menu);
    clear->setData(static_cast<int>(m_entries.size()));
    clear->setEnabled(!m_entries.empty());
    m_menu->addAction(clear);
}

void QDS_RecentFileList::MenuDestroyed()
{
    m_menu = nullptr;
}
