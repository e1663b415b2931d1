/*
 * Forwards key edits to the function currently set, for functions of the frame and for 3D paths
 * alike. A function must be set before any edit, as the pointer is used directly, and inserted
 * keys are moved into the function.
 */
#include "document/motion/SP_FunctionAccessor.h"

#include "document/motion/C3DFunction.h"
#include "document/motion/CFunctionBase.h"

void SP_FunctionAccessor::OffsetPoints(int frame, int offset)
{
    m_function->OffsetPoints(frame, offset);
}

void SP_FunctionAccessor::InsertPoint(std::unique_ptr<CFunctionPoint> point)
{
    m_function->InsertPoint(std::move(point));
}

void SP_FunctionAccessor::Resequence()
{
    m_function->Resequence();
}

void SP_3DFunctionAccessor::OffsetPoints(int from, int delta)
{
    m_function->OffsetPoints(from, delta);
}

void SP_3DFunctionAccessor::InsertPoint(std::unique_ptr<C3DFunctionPoint> point)
{
    m_function->InsertPoint(std::move(point));
}

void SP_3DFunctionAccessor::Resequence()
{
    m_function->Resequence();
}
