#pragma once

class BM_UncompressedBitmap;

// Receives the pictures of one acquisition: Start once when the scanner has
// been enabled, AddImage once per page, End once when the acquisition ends
// (also when it ends in failure or is cancelled).
class UT_TWAINListener
{
public:
    virtual ~UT_TWAINListener() = default;

    virtual void Start() = 0;
    // One scanned page; the listener owns the bitmap from now on.
    virtual void AddImage(BM_UncompressedBitmap* image) = 0;
    virtual void End() = 0;
    // True asks for every page as an 8-bit grey map, whatever the scanner
    // delivers.
    virtual bool Wants8bitGrayScale() const { return false; }
};
