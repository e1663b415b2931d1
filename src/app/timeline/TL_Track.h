#pragma once

#include <vector>

class TL_FrameSymbol;

// What a row knows of its bar: where it starts, how long it is, its colours (0x00BBGGRR) and one optional mark per
// frame. The marks are shared, class-wide objects: the track only points at them.
class TL_Track
{
public:
    TL_Track(int startFrame, int numberOfFrames, unsigned long barColor, bool hasBackgroundColor,
             unsigned long backgroundColor);
    virtual ~TL_Track() = default;

    int GetStartFrame() const { return m_startFrame; }
    void SetStartFrame(int frame) { m_startFrame = frame; }
    int GetNumberOfFrames() const { return m_numberOfFrames; }
    // Forgets every mark.
    void SetNumberOfFrames(int frames);
    unsigned long GetBarColor() const { return m_barColor; }
    void SetBarColor(unsigned long colour) { m_barColor = colour; }
    // Null outside 0 .. number of frames − 1.
    TL_FrameSymbol* GetFrameSymbol(int frame) const;
    // Ignored outside 0 .. number of frames − 1.
    void SetFrameSymbol(int frame, TL_FrameSymbol* symbol);

    bool HasBackgroundColor() const { return m_hasBackgroundColor; }
    void SetBackgroundColor(unsigned long colour);
    void ResetBackgroundColor() { m_hasBackgroundColor = false; }
    // The track's own colour when it has one, else the default of every track.
    unsigned long GetBackgroundColor() const;
    static void SetDefaultBackgroundColor(unsigned long colour) { ms_defaultBackgroundColor = colour; }

    static unsigned long ms_defaultBackgroundColor;

private:
    int m_startFrame;
    int m_numberOfFrames;
    unsigned long m_barColor;
    bool m_hasBackgroundColor;
    unsigned long m_backgroundColor;
    std::vector<TL_FrameSymbol*> m_frameSymbols;
};
