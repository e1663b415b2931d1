/*
 * Passes one context to each non-null child in append order; clearing also empties the list, so
 * destruction deletes nothing twice.
 */
#include "render/editor/GR_ComplexCanvasObj.h"

void GR_ComplexCanvasObj::Draw(CGraphicOps& context)
{
    for (CCanvasObj* child : m_children) {
        if (child)
            child->Draw(context);
    }
}

void GR_ComplexCanvasObj::Clear()
{
    for (CCanvasObj* child : m_children)
        delete child;
    m_children.clear();
}
