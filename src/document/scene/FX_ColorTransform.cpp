/*
 * Keeps eight functions of the frame, indexed by Row, and evaluates them into four factors and
 * four offsets. Duration and key queries ask a single row, so the code relies on all rows having
 * the same length and key frames; the resize, add and remove methods therefore loop over all of
 * them. Functions enter through the constructor, LoadFunction or Update.
 */
#include "document/scene/FX_ColorTransform.h"

#include "document/motion/CInterpolation.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/scene/FX_Strings.h"
#include "foundation/persist/CPersistentStore.h"

#include <algorithm>

namespace {

// Frames count from 0, so a last frame of 19 gives 20 frames.
constexpr short kDefaultLastFrame = 19;

// Rows 0 to 3 are factors and start at 1.0; rows 4 to 7 are offsets and start at 0.0.
double DefaultValue(int row)
{
    return row < FX_ColorTransform::kRedAdd ? 1.0 : 0.0;
}

} // namespace

FX_ColorTransform::FX_ColorTransform()
{
    for (int row = 0; row < kRowCount; ++row)
        m_functions[static_cast<std::size_t>(row)] =
            std::make_unique<CInterpolation>(0, DefaultValue(row), kDefaultLastFrame, DefaultValue(row));
    SetConstantKeyExempt();
}

FX_ColorTransform::~FX_ColorTransform() = default;

UT_String FX_ColorTransform::GetStaticEffectName()
{
    return FX_Strings::Load("IDS_FX_COLOR_TRANS");
}

void FX_ColorTransform::Load(CPersistentStore& store)
{
    for (auto& function : m_functions)
        LoadFunction(store, function);
    // Loading may have replaced the functions flagged by the constructor, so the flag is set
    // again.
    SetConstantKeyExempt();
}

void FX_ColorTransform::Store(CPersistentStore& store) const
{
    for (auto const& function : m_functions)
        store.StoreObject(function.get());
}

void FX_ColorTransform::LoadFunction(CPersistentStore& store, std::unique_ptr<CInterpolation>& slot)
{
    std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
    // Ownership passes to the slot only once the cast succeeds. Otherwise the local pointer
    // deletes the object and the slot keeps its function.
    if (auto* linear = dynamic_cast<CInterpolation*>(object.get())) {
        object.release();
        slot.reset(linear);
    }
}

void FX_ColorTransform::Draw(CGraphicOps&, int) {}

void FX_ColorTransform::Apply(CGraphicOps&, int) {}

void FX_ColorTransform::SetAllFunctionDuration(int duration)
{
    CInterpolation const& red = *GetFunction(kRedMult);
    // Both values must be read before the resize. The red count stands for every row, as their
    // keys are in step.
    int const oldLastFrame = red.GetDuration() - 1;
    std::size_t const oldPointCount = red.GetConstPointList().size();
    // Update puts in functions without setting this flag, so every row gets it before the resize.
    SetConstantKeyExempt();
    for (auto& function : m_functions)
        function->ChangeDuration(static_cast<short>(duration), false, false, false);
    bool const gained = std::any_of(m_functions.begin(), m_functions.end(), [&](auto const& function) {
        return function->GetConstPointList().size() > oldPointCount;
    });
    if (gained)
        AddKeyFrame(oldLastFrame);
}

int FX_ColorTransform::Range()
{
    return GetFunction(kRedMult)->GetDuration();
}

bool FX_ColorTransform::IsKeyFrame(int frame)
{
    return GetFunction(kRedMult)->GetKeyPointNumber(frame) >= 0;
}

void FX_ColorTransform::GetColorTransform(float* mult, float* add, int frame) const
{
    // With 20 frames, frame 25 reads frame 19 and frame -3 reads frame 0.
    int const duration = GetFunction(kRedAdd)->GetDuration();
    // Past the functions' last frame the transform holds its last value, also at the frame just past it.
    int const effectFrame = std::max(0, std::min(frame, duration - 1));
    for (int channel = 0; channel < 4; ++channel) {
        // Row order pairs the terms: channel 2 reads rows 2 and 6, both blue. The caller's arrays
        // need room for four floats each.
        mult[channel] = static_cast<float>(GetFunction(static_cast<Row>(kRedMult + channel))->ValueAt(effectFrame));
        add[channel] = static_cast<float>(GetFunction(static_cast<Row>(kRedAdd + channel))->ValueAt(effectFrame));
    }
}

void FX_ColorTransform::Update(Row row, CFunctionBase* function)
{
    auto* linear = dynamic_cast<CInterpolation*>(function);
    if (!linear)
        return;
    // Deletes the row's previous function, so pointers obtained earlier from GetFunction for this
    // row become invalid.
    m_functions[static_cast<std::size_t>(row)].reset(linear);
}

void FX_ColorTransform::AddKeyFrame(int frame)
{
    bool const linearHandles = SceneKeyPreferences::UseLinearSpline();
    for (auto& function : m_functions) {
        // A row that already has a key here is skipped, so its key stays as it is.
        if (function->GetKeyPointNumber(frame) >= 0)
            continue;
        function->AddPoint(linearHandles, false, frame, function->ValueAt(frame), true);
    }
}

void FX_ColorTransform::RemoveKeyFrame(int frame)
{
    for (auto& function : m_functions) {
        // RemovePoint takes a key number, not a frame; a negative number means this row has no key
        // there.
        short const key = function->GetKeyPointNumber(frame);
        if (key >= 0)
            function->RemovePoint(key);
    }
}

void FX_ColorTransform::SetConstantKeyExempt()
{
    for (auto& function : m_functions)
        function->SetConstantKeyExempt(true);
}
