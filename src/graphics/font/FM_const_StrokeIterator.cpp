/*
 * Steps through flat records by looking up each kind's length; a step only moves, so fillBuf must
 * follow it before the kind and points are read.
 */
#include "graphics/font/FM_const_StrokeIterator.h"

#include <cstdio>

int FM_const_StrokeIterator::RecordLength(int32_t kind)
{
    switch (kind) {
    case stMove:
    case stLine:
        return 3;
    case stConic:
        return 5;
    case stCubic:
        return 7;
    default:
        return 0;
    }
}

void FM_const_StrokeIterator::fillBuf(const int32_t* position)
{
    m_position = position;
    if (!position) {
        m_kind = stNone;
        return;
    }
    m_kind = position[0];
    const int length = RecordLength(m_kind);
    // A conic has length 5, so position[1] to position[4] land in m_coords[0] to m_coords[3]; an
    // unknown kind copies nothing.
    for (int i = 1; i < length; ++i)
        m_coords[i - 1] = position[i];
}

FM_const_StrokeIterator& FM_const_StrokeIterator::operator++()
{
    if (!m_position)
        return *this;
    // Read from the record itself, since m_kind may still describe an earlier one.
    const int length = RecordLength(m_position[0]);
    if (length == 0) {
        std::fputs("FM_const_StrokeIterator::operator ++: BAD StrokeType\n", stderr);
        m_position += 1;
    } else {
        m_position += length;
    }
    return *this;
}
