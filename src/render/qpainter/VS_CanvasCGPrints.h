#pragma once

#include "foundation/shared/UT_MixBits.h"

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// A 64-bit fingerprint of what a primitive draws, for the painter canvas's kept frames: every value added is mixed
// in, in order.
class VS_Fingerprint
{
public:
    VS_Fingerprint& Add(std::uint64_t value)
    {
        m_hash = UT_MixInto(m_hash, value);
        return *this;
    }
    VS_Fingerprint& Add(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return Add(bits);
    }
    VS_Fingerprint& Add(const QPointF& point) { return Add(point.x()).Add(point.y()); }
    VS_Fingerprint& Add(const QColor& color) { return Add(static_cast<std::uint64_t>(color.rgba64())); }
    VS_Fingerprint& Add(const std::vector<QPointF>& points)
    {
        Add(static_cast<std::uint64_t>(points.size()));
        for (const QPointF& point : points)
            Add(point);
        return *this;
    }
    VS_Fingerprint& Add(const QPolygonF& polygon)
    {
        Add(static_cast<std::uint64_t>(polygon.size()));
        for (const QPointF& point : polygon)
            Add(point);
        return *this;
    }
    VS_Fingerprint& Add(const QPainterPath& path)
    {
        Add(static_cast<std::uint64_t>(path.fillRule())).Add(static_cast<std::uint64_t>(path.elementCount()));
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element element = path.elementAt(i);
            Add(static_cast<std::uint64_t>(element.type)).Add(element.x).Add(element.y);
        }
        return *this;
    }
    VS_Fingerprint& Add(const QPen& pen)
    {
        return Add(pen.color())
            .Add(pen.widthF())
            .Add(static_cast<std::uint64_t>(pen.style()))
            .Add(static_cast<std::uint64_t>(pen.capStyle()))
            .Add(static_cast<std::uint64_t>(pen.joinStyle()))
            .Add(static_cast<std::uint64_t>(pen.isCosmetic()))
            .Add(static_cast<std::uint64_t>(pen.brush().style()));
    }
    VS_Fingerprint& Add(const QTransform& transform)
    {
        return Add(transform.m11())
            .Add(transform.m12())
            .Add(transform.m13())
            .Add(transform.m21())
            .Add(transform.m22())
            .Add(transform.m23())
            .Add(transform.m31())
            .Add(transform.m32())
            .Add(transform.m33());
    }

    std::uint64_t Value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0x6a09e667f3bcc909ull;
};

// The painter canvas's notes by fingerprint, in one flat table of slots, each with its note's key and the kept frame
// the note was last met in: a look-up reads a slot or a few in a row, and a look over the notes for old ones reads the
// slots in order without touching a note. A note stays where it was made until it is let go.
template <class Note> class VS_NoteTable
{
public:
    struct Slot
    {
        std::uint64_t key = 0;
        std::uint64_t lastFrame = 0;
        std::unique_ptr<Note> note;
    };

    // The slot holding the key's note, or null.
    Slot* Find(std::uint64_t key)
    {
        if (m_slots.empty())
            return nullptr;
        for (std::size_t i = Home(key);; i = (i + 1) & Mask()) {
            Slot& slot = m_slots[i];
            if (slot.note && slot.key == key)
                return &slot;
            if (!slot.note && slot.lastFrame != kLetGo)
                return nullptr;
        }
    }
    // The slot of the key, with a new note when it had none.
    Slot& Emplace(std::uint64_t key)
    {
        if (Slot* found = Find(key))
            return *found;
        if ((m_count + m_letGo + 1) * 2 > m_slots.size())
            Rehash();
        std::size_t i = Home(key);
        while (m_slots[i].note)
            i = (i + 1) & Mask();
        Slot& slot = m_slots[i];
        m_letGo -= slot.lastFrame == kLetGo ? 1 : 0;
        slot.key = key;
        slot.lastFrame = 0;
        slot.note = std::make_unique<Note>();
        ++m_count;
        return slot;
    }
    void Erase(Slot& slot)
    {
        slot.note.reset();
        slot.lastFrame = kLetGo;
        --m_count;
        ++m_letGo;
    }
    // Lets go of every note whose slot `old` answers true for.
    template <class Old> void EraseIf(Old&& old)
    {
        for (Slot& slot : m_slots) {
            if (slot.note && old(static_cast<const Slot&>(slot)))
                Erase(slot);
        }
    }
    template <class Visit> void ForEach(Visit&& visit) const
    {
        for (const Slot& slot : m_slots) {
            if (slot.note)
                visit(slot);
        }
    }
    std::size_t Size() const { return m_count; }
    void Clear()
    {
        m_slots.clear();
        m_count = 0;
        m_letGo = 0;
    }

private:
    // A slot whose note was let go: a look-up goes on past it.
    static constexpr std::uint64_t kLetGo = ~std::uint64_t{0};
    static constexpr std::size_t kFewestSlots = 16;

    std::size_t Mask() const { return m_slots.size() - 1; }
    std::size_t Home(std::uint64_t key) const
    {
        return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> (64 - std::countr_zero(m_slots.size())));
    }
    // At most a quarter of the slots full afterwards, none let go.
    void Rehash()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots = std::vector<Slot>(std::bit_ceil(std::max(kFewestSlots, (m_count + 1) * 4)));
        m_letGo = 0;
        for (Slot& slot : old) {
            if (!slot.note)
                continue;
            std::size_t i = Home(slot.key);
            while (m_slots[i].note)
                i = (i + 1) & Mask();
            m_slots[i] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    std::size_t m_letGo = 0;
};
