/*
 * Steps through the leaves of a frame without recursion, keeping the enclosing sprites on a stack,
 * outermost first. The constructor and Next both finish in Settle, so between calls the position
 * is at a leaf or at the end. Matrix, colour transform and mask state are worked out on request
 * from the leaf and that stack; they dereference the position, so ask for them only while End is
 * false.
 */
#include "document/swfmodel/flaCharacterInfoIterator.h"

#include "document/swfmodel/flaCharacter.h"

#include <algorithm>

flaCharacterInfoIterator::flaCharacterInfoIterator(flaFrame::IterPair const& placements)
    : m_position(placements.begin), m_end(placements.end)
{
    Settle();
}

void flaCharacterInfoIterator::Advance()
{
    ++m_position;
    ++m_steps;
}

void flaCharacterInfoIterator::Next()
{
    if (End())
        return;
    Advance();
    Settle();
}

void flaCharacterInfoIterator::Settle()
{
    for (;;) {
        // Tested before looking for another leaf, so the last permitted leaf is still handed out
        // and the walk ends on the following step. The stack is cleared too, because End needs it
        // empty.
        if (m_leaves >= kMaxLeaves) {
            m_leftOut = m_leftOut || m_position != m_end || !m_stack.empty();
            m_stack.clear();
            m_position = m_end;
            return;
        }
        if (m_position == m_end) {
            if (m_stack.empty())
                return;
            // The saved position is still that of the sprite just finished; without the Advance
            // below the walk would enter it again.
            m_position = m_stack.back().position;
            m_end = m_stack.back().end;
            m_stack.pop_back();
            Advance();
            continue;
        }
        flaCharacterInfo const& placement = m_position->second;
        flaCharacter const* const character = placement.GetCharacter();
        if (!character || !character->IsSprite()) {
            ++m_leaves;
            return;
        }
        int const frameCount = character->GetSpriteFrameCount();
        m_leftOut = m_leftOut || (frameCount > 0 && m_stack.size() >= kMaxDepth);
        // The second modulo keeps the index in range for a negative count: with 5 frames, 7 shown
        // selects frame 2 and -1 selects frame 4.
        flaFrame const* const frame =
            frameCount > 0 && m_stack.size() < kMaxDepth
                ? character->GetSpriteFrame(((placement.GetFramesShown() % frameCount) + frameCount) % frameCount)
                : nullptr;
        if (!frame) {
            Advance();
            continue;
        }
        m_stack.push_back({m_position, m_end, &placement});
        flaFrame::IterPair const inside = frame->CharacterBeginIter();
        m_position = inside.begin;
        m_end = inside.end;
    }
}

void flaCharacterInfoIterator::GetMatrix(Holder<flaMatrix>& holder) const
{
    if (m_stack.empty()) {
        holder.m_pointer = &m_position->second.GetMatrix();
        return;
    }
    flaMatrix total = m_position->second.GetMatrix();
    for (auto level = m_stack.rbegin(); level != m_stack.rend(); ++level) {
        // Multiply writes into total, so the product so far is copied to serve as its factor.
        flaMatrix const inner = total;
        total.Multiply(inner, level->placement->GetMatrix());
    }
    holder.m_value = total;
    holder.m_pointer = nullptr;
}

void flaCharacterInfoIterator::GetColorTransform(Holder<flaColorXForm>& holder) const
{
    if (m_stack.empty()) {
        holder.m_pointer = &m_position->second.GetColorTransform();
        return;
    }
    // Composed from the outermost placement in to the leaf, the opposite direction to GetMatrix.
    flaColorXForm total;
    for (Level const& level : m_stack)
        total.Compose(level.placement->GetColorTransform());
    total.Compose(m_position->second.GetColorTransform());
    holder.m_value = total;
    holder.m_pointer = nullptr;
}

bool flaCharacterInfoIterator::ContainsColorXForm() const
{
    if (m_position->second.CharacterInfoContainsColorXForm())
        return true;
    for (Level const& level : m_stack)
        if (level.placement->CharacterInfoContainsColorXForm())
            return true;
    return false;
}

bool flaCharacterInfoIterator::IsMask() const
{
    if (m_position->second.GetClipDepth() != 0)
        return true;
    return std::any_of(m_stack.begin(), m_stack.end(),
                       [](Level const& level) { return level.placement->GetClipDepth() != 0; });
}
