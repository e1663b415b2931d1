#pragma once

#include "document/motion/C2DPoint.h"
#include "document/motion/CUIControlPoint.h"

#include <cstdint>
#include <memory>

// One key of a function of the frame: a value (y) at a frame (x). The kinds of key differ in their handles: Bezier
// keys carry two, straight and velocity-based keys none, and report so through the handle operations (null handles,
// id 0), which lets the function-wide edits treat every kind alike.
class CFunctionPoint : public C2DPoint
{
public:
    // The fewest bytes a stored key takes: frame, value, point mode and point number (the constant byte is absent
    // from older files).
    static constexpr unsigned kMinStoredSize = 4 + 4 + 2 + 2;

    CFunctionPoint() = default;
    virtual ~CFunctionPoint() = default;

    // The memory estimate of the undo accounting.
    virtual int GetSize() const;
    // A copy of this key with all its fields; null for kinds that are never cloned.
    virtual std::unique_ptr<CFunctionPoint> Clone() const;

    virtual short GetRightControlPointID() const = 0;
    virtual short GetLeftControlPointID() const = 0;
    virtual void SetLeftControlPointID(short id) = 0;
    virtual void SetRightControlPointID(short id) = 0;
    virtual CUIControlPoint* GetRightControlPoint() = 0;
    virtual CUIControlPoint* GetLeftControlPoint() = 0;
    virtual CUIControlPoint* GetUIControlPoints() = 0;
    virtual C2DPoint ValidateControlPointMove(CUIControlPoint* handle, double frame, double value) = 0;

    // Takes position, point mode, point number, the carried word and the constant flag of another key of any kind.
    virtual void Convert(const CFunctionPoint& other);
    // frame += dFrame; the value is multiplied by scale when dValue is 0, else dValue is added to it.
    virtual void Offset(double dFrame, double dValue, double scale);
    // Frame and value as 32-bit floats, point mode and point number as 16 bits, then the constant byte, which files
    // of version 52 and older lack.
    virtual void Load(CPersistentStore& store);
    virtual void Store(CPersistentStore& store) const;
    // Puts the key at (frame, value); the tangent shapes the handles of the kinds that have them.
    virtual void SetKeyPointValue(double frame, double value, const C2DPoint& tangent);

    short GetPointMode() const { return m_pointMode; }
    void SetPointMode(short mode) { m_pointMode = mode; }
    short GetPointNumber() const { return m_pointNumber; }
    void SetPointNumber(short number) { m_pointNumber = number; }
    bool GetConstantKeyFrame() const { return m_constantKeyFrame; }
    void SetConstantKeyFrame(bool constant) { m_constantKeyFrame = constant; }
    // A word that copies carry over for their owner; it is not stored.
    std::int32_t GetUserValue() const { return m_userValue; }
    void SetUserValue(std::int32_t value) { m_userValue = value; }

protected:
    CFunctionPoint(const CFunctionPoint&) = default;
    CFunctionPoint& operator=(const CFunctionPoint&) = default;

private:
    short m_pointMode = 0;
    short m_pointNumber = 0;
    std::int32_t m_userValue = 0;
    // The segment this key opens holds the key's value up to the next key.
    bool m_constantKeyFrame = false;
};
