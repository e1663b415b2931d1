#pragma once

#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaMatrix.h"

#include <cstddef>
#include <vector>

// Walks the leaves of a frame: its placements in depth order, descending into placed sprites (the sprite's current
// frame, frames shown modulo its frame count, at the sprite's place), with the matrices and colour transforms of
// the enclosing placements composed. The step counter counts every advance, the internal ones that leave a sprite
// or skip one without frames included; the importer numbers the leaves with it.
//
// Sprites nested deeper than kMaxDepth are skipped, and a frame gives at most kMaxLeaves leaves: a chain of nested
// sprites must neither exhaust the stack nor, doubling at every level, make billions of leaves.
class flaCharacterInfoIterator
{
public:
    static constexpr std::size_t kMaxDepth = 64;
    static constexpr std::size_t kMaxLeaves = 1000000;

    // A result that either refers to a placement's own value or holds a composed one.
    template <class T> class Holder
    {
    public:
        T const& Get() const { return m_pointer ? *m_pointer : m_value; }
        bool RefersToPlacement() const { return m_pointer != nullptr; }

    private:
        friend class flaCharacterInfoIterator;
        T m_value;
        T const* m_pointer = nullptr;
    };

    explicit flaCharacterInfoIterator(flaFrame::IterPair const& placements);

    bool End() const { return m_position == m_end && m_stack.empty(); }
    void Next();
    flaCharacterInfo const& operator*() const { return m_position->second; }
    flaCharacterInfo const* operator->() const { return &m_position->second; }
    int GetStepCount() const { return m_steps; }
    // The number of sprites the current leaf is inside.
    std::size_t GetLevel() const { return m_stack.size(); }
    // Whether the walk so far passed over sprites nested deeper than kMaxDepth, or stopped at kMaxLeaves.
    bool LeftOut() const { return m_leftOut; }

    // At top level the placement's own matrix; inside sprites the leaf's matrix, then the innermost enclosing
    // placement's, out to the outermost.
    void GetMatrix(Holder<flaMatrix>& holder) const;
    // At top level the placement's own transform; inside sprites the leaf's applied first, then the enclosing ones
    // from the innermost out.
    void GetColorTransform(Holder<flaColorXForm>& holder) const;
    // Whether the leaf or a placement enclosing it has a colour transform.
    bool ContainsColorXForm() const;
    // Whether the leaf or a placement enclosing it has a clip depth: the leaf is part of a mask, not of the picture.
    bool IsMask() const;

private:
    struct Level
    {
        flaFrame::Placements::const_iterator position;
        flaFrame::Placements::const_iterator end;
        flaCharacterInfo const* placement;
    };

    // Moves on to the next leaf, at the position or after it.
    void Settle();
    void Advance();

    flaFrame::Placements::const_iterator m_position;
    flaFrame::Placements::const_iterator m_end;
    std::vector<Level> m_stack;
    int m_steps = 0;
    std::size_t m_leaves = 0;
    bool m_leftOut = false;
};
