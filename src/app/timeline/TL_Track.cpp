/*
 * Stores a row's bar and a table with one mark pointer per frame of it. Every change of length
 * goes through SetNumberOfFrames, which rebuilds the table, so marks have to be set after the
 * length.
 */
#include "app/timeline/TL_Track.h"

#include <algorithm>

unsigned long TL_Track::ms_defaultBackgroundColor = 0;

TL_Track::TL_Track(int startFrame, int numberOfFrames, unsigned long barColor, bool hasBackgroundColor,
                   unsigned long backgroundColor)
    : m_startFrame(startFrame), m_numberOfFrames(0), m_barColor(barColor), m_hasBackgroundColor(hasBackgroundColor),
      m_backgroundColor(backgroundColor)
{
    // The length starts at 0 above and is set here together with the table.
    SetNumberOfFrames(numberOfFrames);
}

void TL_Track::SetNumberOfFrames(int frames)
{
    m_numberOfFrames = frames;
    // A negative length gives an empty table. Existing entries are reset to null even when the
    // length stays the same.
    m_frameSymbols.assign(static_cast<size_t>(std::max(frames, 0)), nullptr);
}

TL_FrameSymbol* TL_Track::GetFrameSymbol(int frame) const
{
    if (frame < 0 || frame >= static_cast<int>(m_frameSymbols.size()))
        return nullptr;
    return m_frameSymbols[static_cast<size_t>(frame)];
}

void TL_Track::SetFrameSymbol(int frame, TL_FrameSymbol* symbol)
{
    if (frame >= 0 && frame < static_cast<int>(m_frameSymbols.size()))
        m_frameSymbols[static_cast<size_t>(frame)] = symbol;
}

void TL_Track::SetBackgroundColor(unsigned long colour)
{
    m_backgroundColor = colour;
    m_hasBackgroundColor = true;
}

unsigned long TL_Track::GetBackgroundColor() const
{
    return m_hasBackgroundColor ? m_backgroundColor : ms_defaultBackgroundColor;
}
