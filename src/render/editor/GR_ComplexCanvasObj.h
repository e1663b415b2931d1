#pragma once

#include "render/editor/CCanvasObj.h"

#include <vector>

// Several drawables as one entry of an editor canvas; it owns them and draws them in order.
class GR_ComplexCanvasObj : public CCanvasObj
{
public:
    GR_ComplexCanvasObj() = default;
    GR_ComplexCanvasObj(const GR_ComplexCanvasObj&) = delete;
    GR_ComplexCanvasObj& operator=(const GR_ComplexCanvasObj&) = delete;
    ~GR_ComplexCanvasObj() override { Clear(); }

    void Draw(CGraphicOps& context) override;
    // Takes the child.
    void Append(CCanvasObj* child) { m_children.push_back(child); }
    // Deletes every child.
    void Clear();
    int Size() const { return static_cast<int>(m_children.size()); }

private:
    std::vector<CCanvasObj*> m_children;
};
