#include "document/media/AS_SoundCol.h"

#include <algorithm>
#include <functional>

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
    std::stable_sort(begin(), end(), [](const AS_SoundColElem& a, const AS_SoundColElem& b) {
        return std::less<const MMX_SoundBuffer*>()(a.m_buffer, b.m_buffer);
    });
}

int AS_SoundCol::GetLastFrame() const
{
    int last = 0;
    for (const AS_SoundColElem& element : *this)
        last = std::max(last, element.m_offset + element.m_stopFrame);
    return last;
}
