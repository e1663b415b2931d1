#include "document/media/AS_SoundCol.h"

#include <algorithm>

void AS_SoundCol::Merge(const AS_SoundCol& other)
{
    insert(end(), other.begin(), other.end());
}

void AS_SoundCol::AddOffset(int offset)
{
    for (AS_SoundColElem& element : *this)
        element.m_offset += offset;
}

void AS_SoundCol::ResolveOverlap()
{
    // Sounds that start together keep the order they were collected in, which is the order of their levels.
    std::stable_sort(begin(), end(), [](const AS_SoundColElem& a, const AS_SoundColElem& b) {
        return a.m_offset + a.m_startFrame < b.m_offset + b.m_startFrame;
    });
}

int AS_SoundCol::GetLastFrame() const
{
    int last = 0;
    for (const AS_SoundColElem& element : *this)
        last = std::max(last, element.m_offset + element.m_stopFrame);
    return last;
}
