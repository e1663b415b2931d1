/*
 * Settles a span dropped onto a sorted, overlap-free list by trying each split of the list. For a
 * split, the spans left of it are packed up against the wanted start, the span goes where they
 * end, and the rest are pushed right from its end. The left side is settled first because its
 * packing can force the span further right. Each trial is scored against the positions that came
 * in, and the cheapest is kept.
 */
#include "app/soundeditor/SpanLayout.h"

#include <cstdlib>
#include <limits>

namespace SpanLayout {

bool FindIntersection(const std::vector<Span>& spans, const Span& span, int& first, int& last)
{
    first = -1;
    last = -1;
    std::int64_t const end = span.End();
    for (std::size_t i = 0; i < spans.size(); ++i) {
        Span const& other = spans[i];
        if (first == -1) {
            if (other.start >= end)
                break;
            // Ends are exclusive: a span ending at 10 and one starting at 10 only touch.
            if (other.End() > span.start)
                first = last = static_cast<int>(i);
        } else if (other.start < end) {
            last = static_cast<int>(i);
        } else {
            break;
        }
    }
    return first != -1;
}

std::int64_t CalcWeight(const std::vector<Span>& trial, const Span& span, const std::vector<Span>& before,
                        const Span& spanBefore)
{
    int first = -1;
    int last = -1;
    if (FindIntersection(trial, span, first, last))
        return std::numeric_limits<std::int64_t>::max();
    std::int64_t weight = 1000 * std::llabs(std::int64_t(span.start) - spanBefore.start);
    for (std::size_t i = 0; i < trial.size() && i < before.size(); ++i)
        weight += std::llabs(std::int64_t(trial[i].start) - before[i].start);
    return weight;
}

int PlaceSpansBefore(SpanIterator first, SpanIterator last, int end)
{
    // Walks leftwards and stops at the first span that fits, since all before it fit too. With
    // [0,10) and [10,20) and end 15, the starts become 5 and -5; the shift by 5 then gives 0 and
    // 10, and 20 is returned.
    int boundary = end;
    for (SpanIterator it = last; it != first;) {
        --it;
        if (it->End() <= boundary)
            break;
        it->start = boundary - it->length;
        boundary = it->start;
    }
    if (first == last || first->start >= 0)
        return end;
    int const shift = -first->start;
    for (SpanIterator it = first; it != last; ++it)
        it->start += shift;
    return static_cast<int>((last - 1)->End());
}

int PlaceSpansAfter(SpanIterator first, SpanIterator last, int start)
{
    int boundary = start;
    for (SpanIterator it = first; it != last && it->start < boundary; ++it) {
        it->start = boundary;
        boundary = static_cast<int>(it->End());
    }
    return start;
}

void ArrangeSpan(std::vector<Span>& spans, Span& span)
{
    int first = -1;
    int last = -1;
    if (!FindIntersection(spans, span, first, last))
        return;
    std::vector<Span> const incoming = spans;
    Span const incomingSpan = span;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    std::vector<Span> trial;
    // The first i spans stay left of the dragged one. For [0,10) and a span at 4 of length 4, i =
    // 0 costs 8 and i = 1 costs 6000, so the neighbour moves.
    for (int i = first; i <= last + 1; ++i) {
        trial = incoming;
        int const start = PlaceSpansBefore(trial.begin(), trial.begin() + i, incomingSpan.start);
        PlaceSpansAfter(trial.begin() + i, trial.end(), static_cast<int>(start + incomingSpan.length));
        Span const placed{start, incomingSpan.length};
        std::int64_t const weight = CalcWeight(trial, placed, incoming, incomingSpan);
        if (weight < best) {
            best = weight;
            spans = trial;
            span = placed;
        }
    }
}

} // namespace SpanLayout
