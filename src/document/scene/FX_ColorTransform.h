#pragma once

#include "document/scene/FX_Base.h"

#include <array>
#include <memory>

class CFunctionBase;
class CInterpolation;

// Eight linear functions of the frame, a multiplicative and an additive term for red, green, blue and alpha, that the
// compositor folds into the colour transform of the levels under the effect: a channel value c (0..255) is drawn as
// c * multiplicative + additive. A new transform is constant (factors 1, offsets 0) over 20 frames.
//
// Stored as the eight functions as typed objects, multiplicative red, green, blue, alpha, then additive red, green,
// blue, alpha. A stored object that is not a linear function leaves the default function of its row.
class FX_ColorTransform : public FX_Base
{
public:
    enum Row : int
    {
        kRedMult = 0,
        kGreenMult,
        kBlueMult,
        kAlphaMult,
        kRedAdd,
        kGreenAdd,
        kBlueAdd,
        kAlphaAdd,
        kRowCount,
    };

    FX_ColorTransform();
    ~FX_ColorTransform() override;

    static UT_String GetStaticEffectName();

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    std::vector<UT_String> GetParamList() override { return {}; }
    void Draw(CGraphicOps& ops, int frame) override;
    void Apply(CGraphicOps& ops, int frame) override;
    bool IsComposite() override { return false; }
    UT_String GetEffectName() override { return GetStaticEffectName(); }
    bool IsEffectDynamic() override { return true; }
    // Resizes all eight functions; when that adds a point to any of them, the old last frame becomes a key frame of
    // all eight, so they keep their keys in step.
    void SetAllFunctionDuration(int duration) override;
    int GetEffectType() override { return kColorTransformType; }
    int Range() override;
    bool IsKeyFrame(int frame) override;
    bool IsClonable() const override { return true; }

    // The factors and offsets (red, green, blue, alpha) at an effect frame; frames before 0 read frame 0 and frames
    // at or past the end read the last frame.
    void GetColorTransform(float* mult, float* add, int frame) const;

    // Each takes ownership of a linear function in place of its row's; anything else changes nothing and stays the
    // caller's.
    void UpdateRedMultiplicative(CFunctionBase* function) { Update(kRedMult, function); }
    void UpdateGreenMultiplicative(CFunctionBase* function) { Update(kGreenMult, function); }
    void UpdateBlueMultiplicative(CFunctionBase* function) { Update(kBlueMult, function); }
    void UpdateAlphaMultiplicative(CFunctionBase* function) { Update(kAlphaMult, function); }
    void UpdateRedAdditive(CFunctionBase* function) { Update(kRedAdd, function); }
    void UpdateGreenAdditive(CFunctionBase* function) { Update(kGreenAdd, function); }
    void UpdateBlueAdditive(CFunctionBase* function) { Update(kBlueAdd, function); }
    void UpdateAlphaAdditive(CFunctionBase* function) { Update(kAlphaAdd, function); }

    // Makes the frame a key of every function that lacks one there, at the value the function has there.
    void AddKeyFrame(int frame);
    void RemoveKeyFrame(int frame);
    // Reads one typed object into the slot when it is a linear function; anything else is dropped.
    static void LoadFunction(CPersistentStore& store, std::unique_ptr<CInterpolation>& slot);

    CInterpolation* GetFunction(Row row) const { return m_functions[static_cast<std::size_t>(row)].get(); }

private:
    void Update(Row row, CFunctionBase* function);
    void SetConstantKeyExempt();

    std::array<std::unique_ptr<CInterpolation>, kRowCount> m_functions;
};
