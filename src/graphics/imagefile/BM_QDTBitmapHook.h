#pragma once

// Lets whoever caches something made from a stored picture (the renderer keeps a texture per picture) hear that the
// picture changed, so that the cached result is made again. The renderer derives its hook from this class and
// installs it in the BM_QDTBitmap, which owns it from then on.
class BM_QDTBitmapHook
{
public:
    BM_QDTBitmapHook(BM_QDTBitmapHook const&) = delete;
    BM_QDTBitmapHook& operator=(BM_QDTBitmapHook const&) = delete;
    // Abstract, so that only a renderer's own hook can be made.
    virtual ~BM_QDTBitmapHook() = 0;

    // Called after every change of the picture. Does nothing unless overridden.
    virtual void NotifyChange();

protected:
    BM_QDTBitmapHook() = default;
};
