#pragma once

#include "graphics/imagecodec/QT_Types.h"
#include "graphics/imagecodec/auto_handle.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// An atom: a handle on one entry of a container; 0 is the container's top level.
using QT_Atom = int32_t;

// A tree of typed entries holding settings, as exporters keep theirs: every
// atom has a type, an id unique among its siblings of that type, data bytes
// and child atoms, in the order they were inserted.
class QT_AtomContainer
{
public:
    QT_AtomContainer() = default;

    // A new child of parent at the end of its children, holding size bytes of
    // data. Throws QT_Exception(s_parameter) for an unknown parent or when parent
    // already has a child of that type and id.
    QT_Atom InsertChild(QT_Atom parent, QT_OSType type, int32_t id, const void* data = nullptr, unsigned long size = 0);

    // 0 when parent has no such child (or is unknown).
    QT_Atom FindChildByID(QT_Atom parent, QT_OSType type, int32_t id) const;
    // The child of parent after `after` (0: the first), of any type; 0 past the last.
    QT_Atom NextChildAnyType(QT_Atom parent, QT_Atom after) const;
    bool GetTypeAndID(QT_Atom atom, QT_OSType& type, int32_t& id) const;

    // Null for the top level and unknown atoms.
    const QByteArray* GetData(QT_Atom atom) const;
    // False for the top level and unknown atoms.
    bool SetData(QT_Atom atom, const void* data, unsigned long size);

    // The container as bytes, to keep it in the preferences: big-endian, each atom as its size, type, id, child
    // count and then its children or its data.
    QByteArray ToBytes() const;
    // Reads what ToBytes wrote. Throws QT_Exception(s_parameter) for bytes that are not such a container.
    static QT_AtomContainer FromBytes(const QByteArray& bytes);

private:
    struct Entry
    {
        QT_OSType m_type = 0;
        int32_t m_id = 0;
        QByteArray m_data;
        std::vector<QT_Atom> m_children;
    };

    void AppendAtom(QByteArray& bytes, const Entry& entry) const;
    void ReadAtoms(const QByteArray& bytes, qsizetype begin, qsizetype end, QT_Atom parent, int depth);
    const Entry* Find(QT_Atom atom) const;
    Entry* Find(QT_Atom atom);

    Entry m_top;
    std::vector<Entry> m_entries; // atom n is m_entries[n - 1]
};

// A parameter is the data of the inner atom (id 1) inside the outer atom (id 1)
// at the container's top level.

// Copies the parameter into data (resized to fit); false when an atom is missing.
bool QT_AtomContainerGetParameter(const QT_AtomContainer& container, QT_OSType outer, QT_OSType inner, QT_Handle data);
// Copies the parameter into size bytes at data; false, data untouched, when an
// atom is missing or the parameter is not exactly size bytes.
bool QT_AtomContainerGetParameter(const QT_AtomContainer& container, QT_OSType outer, QT_OSType inner,
                                  unsigned long size, void* data);
// Replaces the parameter's data; never creates atoms: a missing one throws
// QT_Exception('nilp').
void QT_AtomContainerSetParameter(QT_AtomContainer& container, QT_OSType outer, QT_OSType inner, unsigned long size,
                                  const void* data);
// Debugging dump to standard output: for atom (not the top level) one line
// "<indent>atom type: '<type>', ID: <id> Size: <bytes>", then each child one tab
// further in.
void QT_AtomPrint(const QT_AtomContainer& container, QT_Atom atom, const char* indent);
