/*
 * Keeps a set of strokes in creation order in one of two forms: a sorted array inside the object
 * while it is small, a heap-allocated tree once it outgrows that. A non-null tree pointer decides
 * which form is in force, and the inline count is then 0. Each look-up and change tests the
 * pointer first and uses the matching half of the iterator. Inserting can turn the array into a
 * tree, but erasing never turns it back; clearing or assigning does.
 */
#include "graphics/drawing/GR_StrokeSet.h"

#include "graphics/drawing/GR_VectorStroke.h"

bool GR_StrokeSerialLess::operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const
{
    // The null stroke first; it has no serial.
    const uint64_t serialA = a ? a->GetSerial() : 0;
    const uint64_t serialB = b ? b->GetSerial() : 0;
    return serialA < serialB;
}

GR_StrokeSet::GR_StrokeSet(const GR_StrokeSet& other)
{
    *this = other;
}

GR_StrokeSet::GR_StrokeSet(GR_StrokeSet&& other) noexcept
{
    *this = std::move(other);
}

GR_StrokeSet::~GR_StrokeSet() = default;

GR_StrokeSet& GR_StrokeSet::operator=(const GR_StrokeSet& other)
{
    // Without this check, resetting the tree below would destroy the strokes about to be copied.
    if (this == &other)
        return *this;
    if (other.size() > s_inlineCount) {
        m_tree = std::make_unique<Tree>(other.begin(), other.end());
        m_count = 0;
        return *this;
    }
    // A copy small enough lies inside, whatever form the original has.
    m_tree.reset();
    m_count = 0;
    for (GR_VectorStroke* stroke : other)
        m_strokes[m_count++] = stroke;
    return *this;
}

GR_StrokeSet& GR_StrokeSet::operator=(GR_StrokeSet&& other) noexcept
{
    if (this == &other)
        return *this;
    m_tree = std::move(other.m_tree);
    // Copies nothing when the source was a tree, as its count is then 0. Either way the source
    // ends up empty, with neither tree nor inline strokes.
    std::copy(other.m_strokes, other.m_strokes + other.m_count, m_strokes);
    m_count = other.m_count;
    other.m_count = 0;
    return *this;
}

GR_StrokeSet& GR_StrokeSet::operator=(std::initializer_list<GR_VectorStroke*> strokes)
{
    clear();
    insert(strokes.begin(), strokes.end());
    return *this;
}

void GR_StrokeSet::clear()
{
    m_tree.reset();
    m_count = 0;
}

void GR_StrokeSet::swap(GR_StrokeSet& other) noexcept
{
    // Three moves, so whole trees change hands without being rebuilt, and the two sets may be in
    // different forms.
    GR_StrokeSet taken(std::move(other));
    other = std::move(*this);
    *this = std::move(taken);
}

GR_VectorStroke** GR_StrokeSet::InlineLowerBound(const GR_VectorStroke* stroke) const
{
    auto* strokes = const_cast<GR_VectorStroke**>(m_strokes);
    return std::lower_bound(strokes, strokes + m_count, stroke, GR_StrokeSerialLess());
}

void GR_StrokeSet::MoveToTree()
{
    m_tree = std::make_unique<Tree>(m_strokes, m_strokes + m_count);
    // The count has to drop to 0 here, since moving from a set relies on it to tell how many
    // inline strokes to copy.
    m_count = 0;
}

std::pair<GR_StrokeSet::const_iterator, bool> GR_StrokeSet::insert(GR_VectorStroke* stroke)
{
    if (m_tree) {
        const auto [place, added] = m_tree->insert(stroke);
        return {const_iterator(place), added};
    }
    GR_VectorStroke** place = InlineLowerBound(stroke);
    GR_VectorStroke** const end = m_strokes + m_count;
    // The lower bound is the first stroke not older than this one; if this one is not older
    // either, the serials match and the stroke is already in the set.
    if (place != end && !GR_StrokeSerialLess()(stroke, *place))
        return {const_iterator(place), false};
    if (m_count == s_inlineCount) {
        MoveToTree();
        // The place found points into the array that was just given up, so the insertion starts
        // over and takes the tree branch. Iterators obtained before this are no longer usable.
        return insert(stroke);
    }
    // Shifts from the back because the ranges overlap: putting serial 5 into 3, 7, 9 moves 9, then
    // 7, one slot up and frees the slot after 3.
    std::copy_backward(place, end, end + 1);
    *place = stroke;
    ++m_count;
    return {const_iterator(place), true};
}

GR_StrokeSet::const_iterator GR_StrokeSet::erase(const_iterator place)
{
    if (m_tree)
        return const_iterator(m_tree->erase(place.m_node));
    auto* at = const_cast<GR_VectorStroke**>(place.m_inline);
    // Closes the gap, so the same slot then holds the next stroke, or is the end, and serves as
    // the returned iterator.
    std::copy(at + 1, m_strokes + m_count, at);
    --m_count;
    return const_iterator(at);
}

GR_StrokeSet::const_iterator GR_StrokeSet::erase(const_iterator first, const_iterator last)
{
    if (m_tree)
        return const_iterator(m_tree->erase(first.m_node, last.m_node));
    auto* from = const_cast<GR_VectorStroke**>(first.m_inline);
    auto* to = const_cast<GR_VectorStroke**>(last.m_inline);
    std::copy(to, m_strokes + m_count, from);
    // Erasing slots 1 up to 3 of five strokes moves the last two down to slots 1 and 2 and leaves
    // a count of 3.
    m_count -= static_cast<uint32_t>(to - from);
    return const_iterator(from);
}

GR_StrokeSet::size_type GR_StrokeSet::erase(const GR_VectorStroke* stroke)
{
    const const_iterator place = find(stroke);
    if (place == end())
        return 0;
    erase(place);
    return 1;
}

GR_StrokeSet::const_iterator GR_StrokeSet::find(const GR_VectorStroke* stroke) const
{
    if (m_tree)
        return const_iterator(m_tree->find(const_cast<GR_VectorStroke*>(stroke)));
    GR_VectorStroke** place = InlineLowerBound(stroke);
    // The lower bound may be a newer stroke, so it counts as found only when the serials are
    // equal.
    if (place != m_strokes + m_count && !GR_StrokeSerialLess()(stroke, *place))
        return const_iterator(place);
    return end();
}

GR_StrokeSet::const_iterator GR_StrokeSet::lower_bound(const GR_VectorStroke* stroke) const
{
    if (m_tree)
        return const_iterator(m_tree->lower_bound(const_cast<GR_VectorStroke*>(stroke)));
    return const_iterator(InlineLowerBound(stroke));
}

GR_StrokeSet::const_iterator GR_StrokeSet::upper_bound(const GR_VectorStroke* stroke) const
{
    if (m_tree)
        return const_iterator(m_tree->upper_bound(const_cast<GR_VectorStroke*>(stroke)));
    auto* strokes = const_cast<GR_VectorStroke**>(m_strokes);
    return const_iterator(std::upper_bound(strokes, strokes + m_count, stroke, GR_StrokeSerialLess()));
}
