#pragma once

#include <cstdint>
#include <vector>

// Places one span (a clip being dragged) among others so that none overlap, disturbing the others as little as
// possible. Lists of spans are sorted by start and free of overlaps.
namespace SpanLayout {

struct Span
{
    std::int32_t start = 0;
    std::int32_t length = 0;

    std::int64_t End() const { return std::int64_t(start) + length; }
    bool operator==(const Span& other) const = default;
};

using SpanIterator = std::vector<Span>::iterator;

// Pushes the overlapped spans aside, trying the span at every place among them; the arrangement of least weight
// wins, the earliest of equal ones. Nothing changes when nothing overlaps.
void ArrangeSpan(std::vector<Span>& spans, Span& span);
// The first and last index of the spans that overlap the span; -1 and -1 when none. True when some do.
bool FindIntersection(const std::vector<Span>& spans, const Span& span, int& first, int& last);
// What an arrangement costs: moving the span itself a thousand times more than moving another by as much. The
// largest value when the span still overlaps the trial list.
std::int64_t CalcWeight(const std::vector<Span>& trial, const Span& span, const std::vector<Span>& before,
                        const Span& spanBefore);
// Moves the spans of [first, last) left so that they end by `end`; when that pushes them below 0 the run is shifted
// back right to start at 0 and its new end is returned, else `end`.
int PlaceSpansBefore(SpanIterator first, SpanIterator last, int end);
// Moves the spans of [first, last) right so that they start at `start` or later; returns `start`.
int PlaceSpansAfter(SpanIterator first, SpanIterator last, int start);

} // namespace SpanLayout
