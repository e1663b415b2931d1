#pragma once

#include "document/motion/SP_Cube.h"
#include "graphics/vector/VS_Matrix.h"

#include <memory>
#include <set>
#include <vector>

class AS_DopeSheetLevelObj;
class GR_PaletteResolver;

// One composed frame: the levels that take part, each with its placement, colour transform and place in the drawing
// order, plus the bounding cube of everything placed. Media-link levels and clip effects carry nested render data,
// owned here.
class AS_DopeSheetRenderData
{
public:
    // One render entry.
    struct LevelInfo
    {
        VS_Matrix m_matrix;
        // The entry's index in the composition order; renumbered by flattening, offset by Merge.
        int m_index = 0;
        AS_DopeSheetLevelObj* m_level = nullptr;
        float m_colorMult[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float m_colorAdd[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // For a media-link or clip-effect entry the nested data it shows; otherwise the data whose list holds it.
        AS_DopeSheetRenderData* m_renderData = nullptr;
        // 0 outside clip effects; inside one, the number of parameter groups between the effect and the entry.
        int m_clipGroup = 0;
        bool m_maskVisible = false;
        bool m_clipApplied = true;
        int m_primeOrderOverride = 1;
        int m_frame = 0;

        // The drawing order: clip groups first (lower groups before higher, group 0 last); in a group by index;
        // in group 0 by prime order, then elements by depth, then the lower index last.
        bool operator<(const LevelInfo& other) const;
        // 0 background elements, 1 elements by depth, 2 pegs, 3 cameras, 4 foreground elements, 5 sounds.
        unsigned CalculatePrimeOrder() const;
        bool NeedDepth() const;
        // Pegs, cameras, sounds and parameter groups: everything but elements and effects.
        bool NeedDepthClipping() const;
    };
    using RenderList = std::set<LevelInfo>;

    AS_DopeSheetRenderData() = default;
    AS_DopeSheetRenderData(const AS_DopeSheetRenderData&) = delete;
    AS_DopeSheetRenderData& operator=(const AS_DopeSheetRenderData&) = delete;
    ~AS_DopeSheetRenderData();

    const RenderList& GetRenderingList() const { return m_renderList; }
    RenderList& GetRenderingList() { return m_renderList; }
    // Drops the nested data, the cube and the list; keeps the palettes and the frame.
    void Clear();

    void ResetBoundingCube() { m_boundingCube.Reset(); }
    void UpdateBoundingCube(const SP_Cube& cube);
    void UpdateBoundingCube(const VS_Vector& first, const VS_Vector& second);
    void GetBoundingCube(VS_Vector& min, VS_Vector& max) const;
    void GetBoundingCube(SP_Cube& cube) const { cube = m_boundingCube; }
    bool IsBoundingCubeEmpty() const { return m_boundingCube.IsEmpty(); }

    // New render data owned by this one, with its palettes and frame.
    AS_DopeSheetRenderData* CreateNestedRenderData();
    // Inserts every entry of other with its index raised by offset and takes other's nested data; other is cleared.
    // Bounding cubes are not merged.
    void Merge(AS_DopeSheetRenderData& other, unsigned int offset);

    const GR_PaletteResolver* GetPaletteList() const { return m_paletteList; }
    void SetPaletteList(const GR_PaletteResolver* palettes) { m_paletteList = palettes; }
    int GetFrame() const { return m_frame; }
    void SetFrame(int frame) { m_frame = frame; }
    std::size_t GetNestedCount() const { return m_nested.size(); }

private:
    std::vector<std::unique_ptr<AS_DopeSheetRenderData>> m_nested;
    RenderList m_renderList;
    const GR_PaletteResolver* m_paletteList = nullptr;
    SP_Cube m_boundingCube;
    int m_frame = 0;
};
