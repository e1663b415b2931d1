#pragma once

#include <memory>

class C3DFunction;
class C3DFunctionPoint;
class CFunctionBase;
class CFunctionPoint;

// The narrow door through which peg and camera code reorders the keys of a function of the frame: frames inserted
// or deleted, keys renumbered, a dropped key put in. The function is not owned; callers set it before each use.
class SP_FunctionAccessor
{
public:
    SP_FunctionAccessor() = default;
    explicit SP_FunctionAccessor(CFunctionBase* function) : m_function(function) {}

    CFunctionBase* GetFunction() const { return m_function; }
    void SetFunction(CFunctionBase* function) { m_function = function; }

    void OffsetPoints(int frame, int offset);
    // The function takes the key; a key already at its frame gives way to it.
    void InsertPoint(std::unique_ptr<CFunctionPoint> point);
    void Resequence();

private:
    CFunctionBase* m_function = nullptr;
};

// The same door for a 3D motion path.
class SP_3DFunctionAccessor
{
public:
    SP_3DFunctionAccessor() = default;
    explicit SP_3DFunctionAccessor(C3DFunction* function) : m_function(function) {}

    C3DFunction* GetFunction() const { return m_function; }
    void SetFunction(C3DFunction* function) { m_function = function; }

    void OffsetPoints(int from, int delta);
    void InsertPoint(std::unique_ptr<C3DFunctionPoint> point);
    void Resequence();

private:
    C3DFunction* m_function = nullptr;
};
