#pragma once

// An element whose content is one fixed box, for tests that pick, select or drag elements in the scene views
// without drawing anything into them.

#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CommonVectorDrawingLevel.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Box2d.h"

#include <gtest/gtest.h>

namespace sceneplanning_test {

// An element whose content is one fixed box in its own space; a path meets it when their boxes meet. The scene
// views show it edge-on in the top and side views, where it can be picked.
class BoxElement : public AS_BaseLevelElement
{
public:
    BoxElement(DopeSheetLevelId id, GR_Box2d const& box)
        : AS_BaseLevelElement(kMediaLinkLevelType, id,
                              new AS_CommonVectorDrawingLevel(UT_String("Box"), AS_CommonLevelId(id))),
          m_box(box)
    {
    }
    GR_Box2d GetBBox(int) const override { return m_box; }
    bool IsIntersecting(int, GR_BezierPath2d const& path) const override
    {
        GR_Box2d area;
        for (unsigned i = 0; i < path.GetNumPoints(); ++i)
            area.AddClosed(path.GetPoint(i));
        return !area.IsEmpty() && area.GetMin().x <= m_box.GetMax().x && area.GetMax().x >= m_box.GetMin().x &&
               area.GetMin().y <= m_box.GetMax().y && area.GetMax().y >= m_box.GetMin().y;
    }
    int Range() const override { return 1000; }
    int FirstFrame() const override { return 0; }
    int LastFrame() const override { return 999; }
    void Draw(CGraphicOps&, int) override {}

    GR_Box2d m_box;
};

inline GR_Box2d BoxOf(double left, double bottom, double right, double top)
{
    GR_Box2d box;
    box.AddClosed(GR_Point2d(left, bottom));
    box.AddClosed(GR_Point2d(right, top));
    return box;
}

inline int IndexInOrder(CDopeSheetObj& scene, AS_DopeSheetLevelObj* level)
{
    return scene.GetSPCompositionOrder()->GetIdxFromLevelId(level->GetLevelId());
}

// A box element added to the scene, hung on the parent when there is one.
inline BoxElement* AddBoxElement(CDopeSheetObj& scene, AS_DopeSheetLevelObj* parent, GR_Box2d const& box)
{
    auto* element = new BoxElement(scene.GetNextLevelId(), box);
    EXPECT_TRUE(scene.AddLevel(element));
    if (parent) {
        EXPECT_TRUE(
            scene.GetSPCompositionOrder()->ChangeParent(IndexInOrder(scene, element), IndexInOrder(scene, parent)));
    }
    return element;
}

} // namespace sceneplanning_test
