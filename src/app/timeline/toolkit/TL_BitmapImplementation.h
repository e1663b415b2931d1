/*
 * Defines what a platform bitmap must offer, its size, and the numbers by which callers choose a
 * picture.
 */
#pragma once

// The platform half of a timeline bitmap: one of the predefined pictures.
class TL_BitmapImplementation
{
public:
    // The predefined pictures; only these values have an image.
    enum Predefined : int
    {
        // The numbers are not contiguous: 1 and 44, for example, name no picture. TL_BitmapQT uses
        // them as cache indexes and sizes its cache from kAddPegReparent, so that must stay the
        // highest value.
        kImageElement = 0,
        kPegElement = 2,
        kCameraElement = 4,
        kEye = 6,
        kMagnifier = 8,
        kSeparateView = 10,
        kEyeRight = 12,
        kSoundElement = 14,
        kCellAnnotation = 16,
        kVectorElement = 18,
        kMediaElement = 20,
        kRadioDown = 22,
        kRadioUp = 24,
        kAdd = 26,
        kDelete = 28,
        kAddPeg = 30,
        kRadioSemiDown = 32,
        kContext = 34,
        kSoloOff = 36,
        kSoloOn = 38,
        kScene = 40,
        kSoloOffDisabled = 42,
        kDeleteDisabled = 43,
        kEffectElement = 45,
        kEffectParamElement = 47,
        kAddEffect = 49,
        kAddPegReparent = 51,
    };

    TL_BitmapImplementation() = default;
    TL_BitmapImplementation(const TL_BitmapImplementation&) = delete;
    TL_BitmapImplementation& operator=(const TL_BitmapImplementation&) = delete;
    // Virtual because TL_Bitmap deletes its implementation through this base.
    virtual ~TL_BitmapImplementation() = default;

    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
};
