#pragma once

#include "SDK_Types.h"

class SDK_Framework;

// Turns an importer's description of drawings into drawings; implemented by the application, a new one for every
// file and valid only during ImportFile.
//
// Protocol: BeginDrawing … EndDrawing any number of times, each one drawing; inside, BeginLayer … EndLayer pairs
// with AddStroke calls between them; the side-0 colour current at EndLayer fills the layer's regions. A clip is
// BeginClip, one layer holding the clip path, the layers to clip, EndClip; clips nest.
class SDK_INTERFACE SDK_DrawingFactory
{
public:
    // Other values act as 0.
    enum StrokeSide : std::int32_t
    {
        kFillSide = 0,
        kOtherSide = 1
    };
    // The vector model's line types; other values are ignored.
    enum StrokeStyle : std::int32_t
    {
        kLineType0 = 0,
        kLineType1 = 1,
        kLineType2 = 2,
        kZeroWidthLine = 3,
        kThickLine = 4
    };

    virtual ~SDK_DrawingFactory() {}
    virtual void BeginDrawing() = 0;
    virtual void EndDrawing() = 0;
    // A null handle means no colour.
    virtual void SetCurrentColor(StrokeSide side, const SDK_ColorID* color) = 0;
    virtual void SetCurrentColor(StrokeSide side, const SDK_GradientID* gradient, const SDK_Matrix2x3& placement) = 0;
    virtual void SetCurrentColor(StrokeSide side, const SDK_TextureID* texture, const SDK_Matrix2x3& placement) = 0;
    virtual void SetCurrentStrokeStyle(StrokeStyle style) = 0;
    virtual void SetCurrentStrokeColor(const SDK_ColorID* color) = 0;
    virtual void SetCurrentStrokeWidth(float width) = 0;
    // knots: knotCount increasing indices into points, where one Bezier segment ends and the next begins; a
    // segment's degree (1 to 3) is the difference of its two knots.
    virtual void AddStroke(int knotCount, int* knots, SDK_Point* points) = 0;
    virtual void BeginClip() = 0;
    virtual void EndClip() = 0;
    virtual void BeginLayer() = 0;
    virtual void EndLayer() = 0;
    virtual SDK_Framework* GetFramework() = 0;
    // 2500.0 model units.
    virtual double GetModelWidth() = 0;
    // 1/1024: the grid model coordinates are rounded to.
    virtual double GetRoundingQuantum() = 0;
    // True once the user asked to cancel; lets the progress window handle pending events.
    virtual bool CancelImport() = 0;
};

static_assert(sizeof(SDK_DrawingFactory::StrokeSide) == 4 && sizeof(SDK_DrawingFactory::StrokeStyle) == 4);
