#pragma once

#include "graphics/drawing/GR_VectorStroke.h"

#include <cstdint>
#include <iterator>
#include <utility>

// The key of a stroke tree in creation order that carries the stroke's serial: the tree then compares plain numbers
// instead of reaching into two strokes at every step of every look-up. Made from a stroke (never null) wherever one is
// named.
struct GR_StrokeSerialKey
{
    GR_StrokeSerialKey(GR_VectorStroke* stroke) : m_serial(stroke->GetSerial()), m_stroke(stroke) {}

    uint64_t m_serial;
    GR_VectorStroke* m_stroke;
};

// Creation order, as GR_StrokeSerialLess orders the strokes themselves.
struct GR_StrokeSerialKeyLess
{
    bool operator()(const GR_StrokeSerialKey& a, const GR_StrokeSerialKey& b) const { return a.m_serial < b.m_serial; }
};

// try_emplace into a tree keyed by GR_StrokeSerialKey. New strokes come in creation order, after every stroke keyed
// before: those go at the end without a descent of the tree.
template <class Tree, class... Value>
std::pair<typename Tree::iterator, bool> GR_TryEmplaceBySerial(Tree& tree, const GR_StrokeSerialKey& key,
                                                               Value&&... value)
{
    if (tree.empty() || std::prev(tree.end())->first.m_serial < key.m_serial)
        return {tree.try_emplace(tree.end(), key, std::forward<Value>(value)...), true};
    return tree.try_emplace(key, std::forward<Value>(value)...);
}
