#pragma once

#include "document/motion/CFunctionAdapterBase.h"

class C3DCurvePoint;
class C3DFunction;
class C3DFunctionBox;
class C3DFunctionPoint;
class C3DPoint;
class CCurvePoint;

// Presents one coordinate (x, y or z) of a 3D path as a function of the frame, so that the function editor can edit
// a peg's motion path or pivot path: its keys are the path's keys with that coordinate as value, its curve is the
// path's samples projected on that coordinate, and every edit is carried out on the path itself. The path is
// reached through its holder at every call, so a path replaced in the holder is picked up.
//
// The adapter's own key list holds the adapted keys, rebuilt after every change made through it and whenever the
// list is asked for. Without a path, operations do nothing and answer as an empty function would.
class C3DFunctionAdapter : public CFunctionAdapterBase
{
public:
    using CFunctionBase::ChangeDuration;

    enum eAxis
    {
        eAxisX = 0,
        eAxisY = 1,
        eAxisZ = 2,
    };

    C3DFunctionAdapter() = default;
    // flag is carried for the function editor; the adapter does not read it.
    C3DFunctionAdapter(C3DFunctionBox* path, bool flag, eAxis axis);
    ~C3DFunctionAdapter() override;

    eAxis GetAxis() const { return m_axis; }
    C3DFunctionBox* GetFunctionBox() const { return m_path; }
    bool GetFlag() const { return m_flag; }
    double GetEditorValue() const { return m_editorValue; }

    // --- function of the frame ----------------------------------------------------------------------------------
    double ValueAt(double frame) const override;
    double CurveValue(int left, int right, double frame) const override;
    // The curve must be a CDiscretized3DCurveAdapter; any other is left as it is.
    void DiscretizeCurve(CDiscretizedCurve& curve, double samplesPerSegment) const override;
    PointList& GetPointList() override;
    // The first flag is not used.
    void AddPoint(bool linearHandles, bool constant, double frame, double value, bool checkTolerance) override;
    void RemovePoint(short number) override;
    void MovePoint(short number, double& value, double& frameOut) override;
    void SetConstantKeyFrame(short number, bool constant) override;
    short GetKeyPointNumber(double frame) const override;
    bool IsKeyPoint(double frame) const override;
    // Moves the whole path along the adapted axis only.
    void OffsetFunction(double delta) override;
    int DuplicatePoint(int from, int to, bool makeSource) override;
    bool AllowReshape() const override { return false; }
    bool AllowReshapeConstant() override { return false; }
    bool AllowConstantKeyFrame() const override { return true; }
    void Reshape(short /*preset*/) override {}
    void ReshapeOneSegment(short /*preset*/, short /*keyNumber*/) override {}
    void ReshapeConstant(double /*value*/) override {}
    void ReshapeConstantOneSegment(short /*keyNumber*/, double /*value*/) override {}
    void ChangeCurveType(enSPCurveType /*type*/) override {}
    void MakeCopy(CFunctionBase* /*source*/, bool /*withKeys*/) override {}
    void AddNewCurvePoint(CDiscretizedCurve& /*curve*/, double /*frame*/, double /*value*/,
                          bool /*constant*/) const override
    {
    }
    CUIControlPoint* GetControlPoint(short /*id*/) override { return nullptr; }
    std::unique_ptr<CFunctionBase> Duplicate(bool /*withKeys*/) override { return nullptr; }
    std::unique_ptr<CFunctionPoint> MakeNewPointObject() const override { return nullptr; }
    short GetControlPointID(double /*frame*/, double /*value*/) override { return 0; }
    CFunctionPoint* GetFunctionPoint(short /*number*/) override { return nullptr; }
    C2DPoint MoveControlPoint(short /*id*/, enPointMode /*mode*/, double /*frame*/, double /*value*/) override
    {
        return C2DPoint(0.0, 0.0);
    }
    enSPCurveType GetCurveType() override { return eSPCurveBezier; }

    // --- added for paths ----------------------------------------------------------------------------------------
    virtual void ChangeDuration(short /*duration*/) {}
    // Copies the adapted value at from onto a key locked in time at to (keying from too when asked); index receives
    // the number of the key at to.
    virtual void DuplicatePoint(int from, int to, bool keyAtSource, int& index);
    virtual void SetLockedInTime(short number, double frame, bool lock);
    virtual bool GetLockedInTime(short number);
    virtual void SetLockedInSpace(short number, double frame, bool lock);
    virtual double GetMax() { return 0.0; }
    virtual double GetMin() { return 0.0; }

    void RebuildPointList();
    void GetFunctionPoint(const C3DFunctionPoint& key, CFunctionPoint& point) const;
    void GetCurvePoint(const C3DCurvePoint& sample, CCurvePoint& point) const;
    // Key number of the path; false when there is none.
    bool GetPoint(short number, C3DFunctionPoint*& key) const;
    // Adds a key at frame where the path's other coordinates are, with the adapted coordinate at value.
    void DelegateAddPoint(bool constant, double frame, double value, short& index, bool checkTolerance);
    void SetPointAxisValue(C3DPoint& point, double value) const;
    double GetPointAxisValue(const C3DPoint& point) const;

private:
    C3DFunction* Path() const;

    eAxis m_axis = eAxisX;
    C3DFunctionBox* m_path = nullptr;
    bool m_flag = false;
    double m_editorValue = 40.0;
};
