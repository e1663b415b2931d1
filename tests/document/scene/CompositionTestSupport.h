#pragma once

#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_LevelIds.h"
#include "document/scene/AS_MediaLinkComposition.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/vector/VS_Matrix.h"

#include <map>
#include <string>
#include <vector>

// A vector drawing level with a placement of its own that writes a line naming itself (and the colour transform it
// is drawn with) into the logging canvas it is drawn on.
class PlacedLevel : public AS_VectorGraphicLevelObj
{
public:
    PlacedLevel(const char* name, DopeSheetLevelId id, const VS_Matrix& matrix = VS_Matrix());
    void GetMatrix(VS_Matrix& matrix, double) override { matrix = m_matrix; }
    void Draw(CGraphicOps& ops, int frame) override;

    VS_Matrix m_matrix;
};

// A peg whose placement is one fixed matrix.
class FixedPeg : public AS_PegLevelObj
{
public:
    FixedPeg(DopeSheetLevelId id, const VS_Matrix& matrix);
    void GetMatrix(VS_Matrix& matrix, double) override { matrix = m_matrix; }

    VS_Matrix m_matrix;
};

// A media-link level as the compositor sees it: a level of that kind and nothing more.
class FakeMediaLevel : public AS_BaseLevelElement
{
public:
    explicit FakeMediaLevel(DopeSheetLevelId id);
    GR_Box2d GetBBox(int) const override { return GR_Box2d(); }
    bool IsIntersecting(int, const GR_BezierPath2d&) const override { return false; }
    int Range() const override { return 1; }
    int FirstFrame() const override { return 0; }
    int LastFrame() const override { return 0; }
    void Draw(CGraphicOps&, int) override {}
};

// Tells the compositor which scene each media-link level shows; levels it does not know show nothing.
class FakeMediaLinks : public AS_MediaLinkComposition
{
public:
    bool FindNestedScene(AS_DopeSheetLevelObj& level, int frame, NestedScene& scene) override;

    std::map<DopeSheetLevelId, AS_SPCompositionOrder*> m_shows;
    int m_lookups = 0;
};

// One entry of a scene built for the compositor: the level (taken by the scene), its depth and flags.
struct SceneEntry
{
    AS_DopeSheetLevelObj* level;
    int depth;
    bool sceneVisible = true;
    bool considered = true;
};

// Puts the levels into the scene and makes the scene's order the given tree.
void BuildScene(CDopeSheetObj& scene, const std::vector<SceneEntry>& entries);
VS_Matrix Translation(float x, float y, float z);
// The identity with x and y scaled.
VS_Matrix Scaling(float x, float y);
