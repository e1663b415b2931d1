#pragma once

#include "render/editor/CCanvasObj.h"

class CGraphicOps;

// Puts an object that is not a canvas object (a tool manager, an overlay control, a view) into a canvas list. The
// canvas owns and deletes the adapter; the adapter never owns its target, which must outlive it or be cleared first.
// A null target draws nothing.

// Draws through the target's own Draw(CGraphicOps&).
template <class T> class CCanvasObjAdapter : public CCanvasObj
{
public:
    explicit CCanvasObjAdapter(T* target = nullptr) : m_target(target) {}

    void Draw(CGraphicOps& ops) override
    {
        if (m_target)
            m_target->Draw(ops);
    }

    T* GetTarget() const { return m_target; }
    void SetTarget(T* target) { m_target = target; }

private:
    T* m_target;
};

// Draws through any member of the target of the form void (T::*)(CGraphicOps&); a virtual member reaches the
// target's override.
template <class T> class CCanvasObjFunctionAdapter : public CCanvasObj
{
public:
    using DrawMember = void (T::*)(CGraphicOps&);

    CCanvasObjFunctionAdapter(DrawMember member, T* target) : m_member(member), m_target(target) {}

    void Draw(CGraphicOps& ops) override
    {
        if (m_target && m_member)
            (m_target->*m_member)(ops);
    }

    T* GetTarget() const { return m_target; }
    void SetTarget(T* target) { m_target = target; }

private:
    DrawMember m_member;
    T* m_target;
};
