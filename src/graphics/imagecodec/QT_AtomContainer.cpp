#include "graphics/imagecodec/QT_AtomContainer.h"

#include "graphics/imagecodec/QT_Exception.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

QByteArray BytesOf(const void* data, unsigned long size)
{
    if (size > static_cast<unsigned long>(std::numeric_limits<int32_t>::max()))
        throw QT_Exception(QT_Exception::s_memoryFull);
    if (size == 0)
        return {};
    if (data == nullptr)
        return QByteArray(static_cast<qsizetype>(size), '\0');
    return QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size));
}

QT_Atom FindParameter(const QT_AtomContainer& container, QT_OSType outer, QT_OSType inner)
{
    const QT_Atom outerAtom = container.FindChildByID(0, outer, 1);
    return outerAtom == 0 ? 0 : container.FindChildByID(outerAtom, inner, 1);
}

std::string TypeText(QT_OSType type)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[i] = static_cast<char>((type >> (24 - 8 * i)) & 0xFF);
    return text;
}

} // namespace

const QT_AtomContainer::Entry* QT_AtomContainer::Find(QT_Atom atom) const
{
    if (atom == 0)
        return &m_top;
    if (atom < 0 || static_cast<size_t>(atom) > m_entries.size())
        return nullptr;
    return &m_entries[static_cast<size_t>(atom) - 1];
}

QT_AtomContainer::Entry* QT_AtomContainer::Find(QT_Atom atom)
{
    return const_cast<Entry*>(static_cast<const QT_AtomContainer*>(this)->Find(atom));
}

QT_Atom QT_AtomContainer::InsertChild(QT_Atom parent, QT_OSType type, int32_t id, const void* data, unsigned long size)
{
    if (Find(parent) == nullptr || FindChildByID(parent, type, id) != 0)
        throw QT_Exception(QT_Exception::s_parameter);
    Entry entry;
    entry.m_type = type;
    entry.m_id = id;
    entry.m_data = BytesOf(data, size);
    m_entries.push_back(std::move(entry));
    const auto atom = static_cast<QT_Atom>(m_entries.size());
    Find(parent)->m_children.push_back(atom);
    return atom;
}

QT_Atom QT_AtomContainer::FindChildByID(QT_Atom parent, QT_OSType type, int32_t id) const
{
    const Entry* entry = Find(parent);
    if (entry == nullptr)
        return 0;
    for (QT_Atom child : entry->m_children) {
        const Entry& candidate = m_entries[static_cast<size_t>(child) - 1];
        if (candidate.m_type == type && candidate.m_id == id)
            return child;
    }
    return 0;
}

QT_Atom QT_AtomContainer::NextChildAnyType(QT_Atom parent, QT_Atom after) const
{
    const Entry* entry = Find(parent);
    if (entry == nullptr || entry->m_children.empty())
        return 0;
    const std::vector<QT_Atom>& children = entry->m_children;
    if (after == 0)
        return children.front();
    const auto found = std::find(children.begin(), children.end(), after);
    if (found == children.end() || found + 1 == children.end())
        return 0;
    return *(found + 1);
}

bool QT_AtomContainer::GetTypeAndID(QT_Atom atom, QT_OSType& type, int32_t& id) const
{
    if (atom == 0 || Find(atom) == nullptr)
        return false;
    const Entry* entry = Find(atom);
    type = entry->m_type;
    id = entry->m_id;
    return true;
}

const QByteArray* QT_AtomContainer::GetData(QT_Atom atom) const
{
    return atom == 0 ? nullptr : (Find(atom) ? &Find(atom)->m_data : nullptr);
}

bool QT_AtomContainer::SetData(QT_Atom atom, const void* data, unsigned long size)
{
    Entry* entry = atom == 0 ? nullptr : Find(atom);
    if (entry == nullptr)
        return false;
    entry->m_data = BytesOf(data, size);
    return true;
}

bool QT_AtomContainerGetParameter(const QT_AtomContainer& container, QT_OSType outer, QT_OSType inner, QT_Handle data)
{
    const QT_Atom atom = FindParameter(container, outer, inner);
    if (atom == 0 || data == nullptr)
        return false;
    *data = *container.GetData(atom);
    return true;
}

bool QT_AtomContainerGetParameter(const QT_AtomContainer& container, QT_OSType outer, QT_OSType inner,
                                  unsigned long size, void* data)
{
    const QT_Atom atom = FindParameter(container, outer, inner);
    if (atom == 0)
        return false;
    const QByteArray& bytes = *container.GetData(atom);
    if (static_cast<unsigned long>(bytes.size()) != size)
        return false;
    if (size != 0)
        std::memcpy(data, bytes.constData(), size);
    return true;
}

void QT_AtomContainerSetParameter(QT_AtomContainer& container, QT_OSType outer, QT_OSType inner, unsigned long size,
                                  const void* data)
{
    const QT_Atom atom = FindParameter(container, outer, inner);
    if (atom == 0)
        throw QT_Exception(QT_Exception::s_nilPointer);
    container.SetData(atom, data, size);
}

void QT_AtomPrint(const QT_AtomContainer& container, QT_Atom atom, const char* indent)
{
    const std::string childIndent = std::string(indent != nullptr ? indent : "") + "\t";
    if (atom != 0) {
        QT_OSType type = 0;
        int32_t id = 0;
        if (!container.GetTypeAndID(atom, type, id))
            return;
        std::printf("%satom type: '%s', ID: %d Size: %d\n", indent != nullptr ? indent : "", TypeText(type).c_str(), id,
                    static_cast<int>(container.GetData(atom)->size()));
    }
    for (QT_Atom child = container.NextChildAnyType(atom, 0); child != 0;
         child = container.NextChildAnyType(atom, child))
        QT_AtomPrint(container, child, childIndent.c_str());
    std::fflush(stdout);
}
