/*
 * Supplies levels that turn compositing into text, and builds the scenes they are placed in.
 * BuildScene hands the levels to a scene and shapes its order into a tree by writing a stream and
 * letting the order read it. When a level is drawn, it logs a line with its name, frame, x
 * position and colour transform. The log then shows what was drawn, in which order and with which
 * state. Media-link levels draw nothing themselves, and a lookup table says which scene they show.
 */
#include "CompositionTestSupport.h"

#include "document/scene/AS_CommonVectorDrawingLevel.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/canvas/LoggingCanvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// The level id also serves as the id of freshly made shared data, so placed levels with different
// ids are not clones of one another.
PlacedLevel::PlacedLevel(const char* name, DopeSheetLevelId id, const VS_Matrix& matrix)
    : AS_VectorGraphicLevelObj(id, new AS_CommonVectorDrawingLevel(UT_String(name), AS_CommonLevelId(id))),
      m_matrix(matrix)
{
}

void PlacedLevel::Draw(CGraphicOps& ops, int frame)
{
    // On a visual builder that is not a logging canvas the level draws nothing.
    auto* canvas = dynamic_cast<LoggingCanvas*>(ops.GetVisualBuilder());
    if (!canvas)
        return;
    GR_GraphicOpsColorTransform const& colors = *ops.GetColorTransform();
    char text[160];
    // Matrix element 12 is the x translation. A level A at x 5 in frame 3 with an unchanged
    // transform gives "draw A f3 x5 mult 1,1,1,1 add 0,0,0,0". A line longer than the buffer is
    // cut off at its end.
    std::snprintf(text, sizeof text, "draw %s f%d x%g mult %g,%g,%g,%g add %g,%g,%g,%g", GetLevelName().utf8().c_str(),
                  frame, static_cast<double>(ops.GetModelMatrix()[12]), static_cast<double>(colors.m_multipliers[0]),
                  static_cast<double>(colors.m_multipliers[1]), static_cast<double>(colors.m_multipliers[2]),
                  static_cast<double>(colors.m_multipliers[3]), static_cast<double>(colors.m_offsets[0]),
                  static_cast<double>(colors.m_offsets[1]), static_cast<double>(colors.m_offsets[2]),
                  static_cast<double>(colors.m_offsets[3]));
    std::string line = text;
    if (!colors.IsNormalColorTransform()) {
        // Washes and highlights: the colour they make of opaque black tells them apart.
        line += " through " + LoggingCanvas::Text(colors.ApplyColorTransform(VS_RGBA(0, 0, 0, 255)));
    }
    canvas->Log(line);
}

FixedPeg::FixedPeg(DopeSheetLevelId id, const VS_Matrix& matrix)
    : AS_PegLevelObj(std::unique_ptr<AS_PegLevelObj>(AS_PegLevelObj::BuildPeg(UT_String("Peg"), id, 10)).get(), id),
      m_matrix(matrix)
{
}

FakeMediaLevel::FakeMediaLevel(DopeSheetLevelId id)
    : AS_BaseLevelElement(kMediaLinkLevelType, id,
                          new AS_CommonVectorDrawingLevel(UT_String("Media"), AS_CommonLevelId(id)))
{
}

bool FakeMediaLinks::FindNestedScene(AS_DopeSheetLevelObj& level, int frame, NestedScene& scene)
{
    // Counted before the search, so lookups that find nothing count too.
    ++m_lookups;
    auto const found = m_shows.find(level.GetLevelId());
    // For an unknown level the caller's scene is left untouched.
    if (found == m_shows.end())
        return false;
    scene.m_order = found->second;
    scene.m_frame = frame;
    return true;
}

void BuildScene(CDopeSheetObj& scene, const std::vector<SceneEntry>& entries)
{
    for (SceneEntry const& entry : entries)
        scene.AddLevel(entry.level);
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    // The record written per entry must match, in order and width, what Update reads. The casts to
    // 32 bits fix the width whatever the platform's size_t is.
    writer << static_cast<std::int32_t>(entries.size());
    for (SceneEntry const& entry : entries)
        writer << entry.level->GetLevelId() << true << static_cast<std::int32_t>(entry.depth) << false << true
               << entry.sceneVisible;
    CPersistentStore reader(stream, true);
    AS_SPCompositionOrder& order = *scene.GetSPCompositionOrder();
    order.Update(reader);
    // The considered flag is not part of the record, so it is set once Update has built the
    // entries. Index i must mean the same entry in both lists.
    for (int i = 0; i < order.GetSize(); ++i)
        order.SetConsidered(i, entries[static_cast<std::size_t>(i)].considered);
}

VS_Matrix Translation(float x, float y, float z)
{
    return VS_Matrix::CreateTranslate(VS_Vector(x, y, z));
}

VS_Matrix Scaling(float x, float y)
{
    return VS_Matrix::CreateScale(VS_Vector(x, y, 1.0f));
}
