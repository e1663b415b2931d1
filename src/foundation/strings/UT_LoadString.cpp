/*
 * Looks up texts in string tables that are parsed on first use and cached for the whole process.
 * UT_LoadString picks the table name, Table finds or loads that table under a lock, and the key
 * itself is returned when the lookup fails.
 */
#include "foundation/strings/UT_LoadString.h"

#include "foundation/strings/UT_StringTable.h"

#include <QDebug>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

constexpr char kDefaultTable[] = "Localizable";

UT_StringTable LoadTable(std::string const& name)
{
    QString const path = QStringLiteral(":/strings/%1.strings").arg(QString::fromUtf8(name));
    std::vector<UT_StringTable::ParseError> errors;
    std::optional<UT_StringTable> table = UT_StringTable::Load(path, &errors);
    for (UT_StringTable::ParseError const& error : errors)
        qWarning().noquote() << QStringLiteral("%1:%2: %3").arg(path).arg(error.line).arg(error.reason);
    if (!table) {
        qWarning().noquote() << "UT_LoadString: no string table" << path;
        // The empty table is cached like a real one, so a missing file is searched for and
        // reported once per name.
        return UT_StringTable();
    }
    return std::move(*table);
}

// Tables are never removed, so the returned reference stays valid.
UT_StringTable const& Table(std::string const& name)
{
    static std::mutex s_mutex;
    // A std::map leaves its elements in place when others are inserted, which the returned
    // references rely on.
    static std::map<std::string, UT_StringTable, std::less<>> s_tables;
    // Held during loading too, so two threads cannot load the same table twice.
    std::lock_guard const lock(s_mutex);
    auto found = s_tables.find(name);
    if (found == s_tables.end())
        found = s_tables.emplace(name, LoadTable(name)).first;
    return found->second;
}

} // namespace

UT_String UT_LoadString(UT_String const& key, char const* table)
{
    std::string const name = table && *table ? table : kDefaultTable;
    UT_String const* text = Table(name).Find(key);
    return text ? *text : key;
}

UT_String UT_LoadString(char const* id)
{
    // The table name follows the key's NUL terminator.
    return UT_LoadString(UT_String(id), id + std::strlen(id) + 1);
}
