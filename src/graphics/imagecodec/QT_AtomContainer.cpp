/*
 * Stores the whole tree in one flat vector of entries, where children are held as atom numbers
 * rather than pointers, so growing the vector never breaks the tree. Lookups go through Find,
 * which turns an atom number into its entry, and the parameter functions are two lookups in a row,
 * outer atom and then inner atom. ToBytes walks the tree recursively and FromBytes rebuilds it
 * through InsertChild, so bytes read back obey the same sibling rule as atoms inserted by hand.
 */
#include "graphics/imagecodec/QT_AtomContainer.h"

#include "graphics/imagecodec/QT_Exception.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Copies the caller's bytes, so the container never depends on the caller's buffer. A null pointer
// with a size gives that many zero bytes, which reserves room for a later SetData.
QByteArray BytesOf(const void* data, unsigned long size)
{
    // Sizes are kept within 31 bits.
    if (size > static_cast<unsigned long>(std::numeric_limits<int32_t>::max()))
        throw QT_Exception(QT_Exception::s_memoryFull);
    if (size == 0)
        return {};
    if (data == nullptr)
        return QByteArray(static_cast<qsizetype>(size), '\0');
    return QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A missing outer atom must end the search here: passing 0 on as the parent would search the top
// level instead.
QT_Atom FindParameter(const QT_AtomContainer& container, QT_OSType outer, QT_OSType inner)
{
    const QT_Atom outerAtom = container.FindChildByID(0, outer, 1);
    return outerAtom == 0 ? 0 : container.FindChildByID(outerAtom, inner, 1);
}

std::string TypeText(QT_OSType type)
{
    std::string text(4, ' ');
    // The high byte comes first: 0x6E696C70 is shifted by 24, 16, 8 and 0 and reads "nilp".
    for (int i = 0; i < 4; ++i)
        text[i] = static_cast<char>((type >> (24 - 8 * i)) & 0xFF);
    return text;
}

// An atom in bytes: size (header included), type, id, child count, each 32 bits big-endian.
constexpr qsizetype kAtomHeader = 16;
// Deeper trees are refused rather than read on a stack that could run out.
constexpr int kMaxAtomDepth = 64;

void AppendBigEndian(QByteArray& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
}

// The caller makes sure that four bytes are present from `at` on.
uint32_t ReadBigEndian(const QByteArray& bytes, qsizetype at)
{
    uint32_t value = 0;
    // The cast to uint8_t matters where char is signed: a byte 0xFF would otherwise widen to
    // 0xFFFFFFFF and overwrite the bytes already gathered.
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

} // namespace

// Atom numbers start at 1 because 0 means the top level, which lives outside the vector; atom 3 is
// m_entries[2]. The pointer returned for any other atom holds only until the next InsertChild,
// which may move the entries.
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
    // Both checks come before any change, so a refused insertion leaves the tree as it was.
    if (Find(parent) == nullptr || FindChildByID(parent, type, id) != 0)
        throw QT_Exception(QT_Exception::s_parameter);
    Entry entry;
    entry.m_type = type;
    entry.m_id = id;
    entry.m_data = BytesOf(data, size);
    m_entries.push_back(std::move(entry));
    const auto atom = static_cast<QT_Atom>(m_entries.size());
    // The parent is looked up only after the push_back, since that may have moved the parent's own
    // entry.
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

// Looks for `after` from the front on each call, so no iteration state is kept and atoms may be
// appended during a walk. An `after` that is not a child of parent ends the walk with 0.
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

// On false, type and id are left untouched.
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
    // The size must match exactly: a 4-byte parameter asked for with size 2 or 8 is refused rather
    // than cut or padded.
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

// Walks depth first, each parent before its children. For the top level no line is printed, yet
// its children are still indented by one tab.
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

// The top level is written as an atom too, with type 0 and id 0, so an empty container gives 16
// bytes.
QByteArray QT_AtomContainer::ToBytes() const
{
    QByteArray bytes;
    AppendAtom(bytes, m_top);
    return bytes;
}

// Data is written only for an atom without children; for one that has children, the children take
// its place. The size covers the atom's header and everything below it: a parameter of 4 bytes
// takes 20, its outer atom 36, and the container around them 52.
void QT_AtomContainer::AppendAtom(QByteArray& bytes, const Entry& entry) const
{
    const qsizetype start = bytes.size();
    // Holds the place of the size, which is known only once the children have been appended.
    AppendBigEndian(bytes, 0);
    AppendBigEndian(bytes, entry.m_type);
    AppendBigEndian(bytes, static_cast<uint32_t>(entry.m_id));
    AppendBigEndian(bytes, static_cast<uint32_t>(entry.m_children.size()));
    if (entry.m_children.empty())
        bytes.append(entry.m_data);
    for (QT_Atom child : entry.m_children)
        AppendAtom(bytes, m_entries[static_cast<size_t>(child) - 1]);
    const auto size = static_cast<uint32_t>(bytes.size() - start);
    for (int i = 0; i < 4; ++i)
        bytes[start + i] = static_cast<char>((size >> (24 - 8 * i)) & 0xFF);
}

QT_AtomContainer QT_AtomContainer::FromBytes(const QByteArray& bytes)
{
    // The top atom must span the bytes exactly, so both truncated input and trailing bytes are
    // refused. The length test comes first because the reads after it need a full header.
    if (bytes.size() < kAtomHeader || ReadBigEndian(bytes, 0) != static_cast<uint32_t>(bytes.size()) ||
        ReadBigEndian(bytes, 4) != 0 || ReadBigEndian(bytes, 8) != 0)
        throw QT_Exception(QT_Exception::s_parameter);
    QT_AtomContainer container;
    container.ReadAtoms(bytes, kAtomHeader, bytes.size(), 0, 0);
    // The count in the header must agree with the atoms actually found.
    if (container.m_top.m_children.size() != ReadBigEndian(bytes, 12))
        throw QT_Exception(QT_Exception::s_parameter);
    return container;
}

// Reads the atoms that fill bytes [begin, end) as children of parent.
void QT_AtomContainer::ReadAtoms(const QByteArray& bytes, qsizetype begin, qsizetype end, QT_Atom parent, int depth)
{
    // The top level's children are read at depth 0, so depth 64 is still accepted and 65 throws.
    if (depth > kMaxAtomDepth)
        throw QT_Exception(QT_Exception::s_parameter);
    while (begin < end) {
        if (end - begin < kAtomHeader)
            throw QT_Exception(QT_Exception::s_parameter);
        const qsizetype size = ReadBigEndian(bytes, begin);
        // A size below the header would let the loop stand still (size 0) or step into the middle
        // of a header; one beyond `end` would reach into the parent's next sibling or past the
        // buffer.
        if (size < kAtomHeader || size > end - begin)
            throw QT_Exception(QT_Exception::s_parameter);
        const auto type = static_cast<QT_OSType>(ReadBigEndian(bytes, begin + 4));
        const auto id = static_cast<int32_t>(ReadBigEndian(bytes, begin + 8));
        const uint32_t children = ReadBigEndian(bytes, begin + 12);
        const qsizetype body = begin + kAtomHeader;
        // The child count decides how the body is read: with 0 it is plain data, otherwise it is a
        // run of atoms that must fill the body exactly.
        if (children == 0) {
            InsertChild(parent, type, id, bytes.constData() + body, static_cast<unsigned long>(size - kAtomHeader));
        } else {
            const QT_Atom atom = InsertChild(parent, type, id);
            ReadAtoms(bytes, body, begin + size, atom, depth + 1);
            // Looked up afresh, because reading the children grew m_entries. An atom that claims
            // children but has an empty body fails here.
            if (Find(atom)->m_children.size() != children)
                throw QT_Exception(QT_Exception::s_parameter);
        }
        begin += size;
    }
}
