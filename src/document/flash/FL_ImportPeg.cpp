/*
 * Turns the per-frame matrices of placed objects into level motion. Each ImportFrame call carries
 * the previous frame's values forward, has ApplyMatrix split the new matrices into six value lists
 * per level, and hands the depths to the compactor. UpdatePegs belongs after the last frame: a
 * level whose values stay constant is placed from its frame 0 values, a changing one goes under a
 * new peg whose curves are built from the lists. The lists and the caller's level vector share one
 * index.
 */
#include "document/flash/FL_ImportPeg.h"

#include "document/commands/DC_CreateLevelCommand.h"
#include "document/flash/FL_FrameDepth.h"
#include "document/flash/FL_ValueCompactor.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/C3DPoint.h"
#include "document/motion/CFunctionBase.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/vector/VS_Matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace FL_ImportPegDetail {

// The sign of a product from the signs of its terms, so that tiny terms cannot underflow to a product of 0.
bool ProductNegative(float p, float q)
{
    return (p < 0.0f && q > 0.0f) || (p > 0.0f && q < 0.0f);
}

// Not the negation of ProductNegative: with a term of 0 both are false.
bool ProductPositive(float p, float q)
{
    return (p > 0.0f && q > 0.0f) || (p < 0.0f && q < 0.0f);
}

// A mirrored placement: its determinant's diagonal part is negative, or, with no diagonal part, its other part is.
bool IsMirrored(flaMatrix const& m)
{
    if (m.a != 0.0f && m.d != 0.0f)
        return ProductNegative(m.a, m.d);
    // The determinant is a * d - b * c, so with a or d at 0 only -b * c is left, and a positive b
    // * c means mirrored. A quarter turn (a 0, b 1, c -1, d 0) is not mirrored; b and c both 1 is.
    return ProductPositive(m.b, m.c);
}

} // namespace FL_ImportPegDetail

bool FL_ImportPeg::ListValue::ContainsMotion() const
{
    if (size() < 2)
        return false;
    // Comparing as float ignores differences that only double precision can hold: 1.0 and 1.0 +
    // 1e-12 count as equal.
    auto const first = static_cast<float>(front());
    return std::any_of(begin() + 1, end(), [first](double value) { return static_cast<float>(value) != first; });
}

// The levels and the depth table are kept by reference and must outlive this object. The lists are
// sized from the levels here, so the caller's vector must not grow before UpdatePegs, which
// indexes the lists by it. A negative frame count becomes 0, as the cast would otherwise make it
// huge.
FL_ImportPeg::FL_ImportPeg(CDopeSheetObj& scene, UT_String const& baseName, flaMovie const& movie,
                           std::vector<DopeSheetLevelId> const& levels, FL_FrameDepth const& depth)
    : m_scene(scene), m_namer(scene), m_depth(depth), m_levels(levels), m_baseName(baseName),
      m_frameCount(static_cast<unsigned int>(std::max(movie.GetFrameCount(), 0)))
{
    for (auto* list : {&m_x, &m_y, &m_z, &m_scaleX, &m_scaleY, &m_rotation})
        list->assign(levels.size(), ListValue(m_frameCount, 0.0));
}

FL_ImportPeg::~FL_ImportPeg() = default;

void FL_ImportPeg::ImportFrame(std::vector<ObjectTag> const& tags, unsigned int frame, FL_ValueCompactor& compactor,
                               VS_Matrix const& matrix)
{
    if (frame >= m_frameCount)
        return;
    // Carried over before the tags are applied, so that placed levels overwrite the copies. A
    // level not placed yet keeps the constructor's zeros, its scales included.
    if (frame > 0) {
        for (auto* list : {&m_x, &m_y, &m_z, &m_scaleX, &m_scaleY, &m_rotation})
            for (ListValue& values : *list)
                values[frame] = values[frame - 1];
    }
    // When two tags lead to the same level, the later one wins.
    for (ObjectTag const& tag : tags)
        ApplyMatrix(tag.matrix, tag.depth, frame, matrix);
    compactor.ReserveMore(static_cast<int>(m_z.size()));
    // The compactor gets addresses inside the lists, so these must not be resized while it holds
    // them; the constructor already gave them their full length.
    for (ListValue& values : m_z)
        compactor.AddValue(&values[frame]);
}

void FL_ImportPeg::ApplyMatrix(flaMatrix const& m, int depth, unsigned int frame, VS_Matrix const& importMatrix)
{
    // The depth is the object's place in the display walk, not a level index; a negative result
    // means no level belongs to it and the tag is dropped.
    int const level = m_depth.FindLevelIndex(static_cast<unsigned int>(depth));
    if (level < 0 || static_cast<std::size_t>(level) >= m_x.size() || frame >= m_frameCount)
        return;
    auto const index = static_cast<std::size_t>(level);
    VS_Vector const t = importMatrix.GetTranslation();
    VS_Vector const s = importMatrix.GetScaling();
    // Only the translation and scaling of the import matrix are used, and the scaling affects the
    // position alone, not the object's own scales.
    m_x[index][frame] = m.tx * s.x + t.x;
    m_y[index][frame] = m.ty * s.y + t.y;
    m_z[index][frame] = depth;
    m_scaleY[index][frame] = std::sqrt(m.c * m.c + m.d * m.d);
    float const scaleX = std::sqrt(m.a * m.a + m.b * m.b);
    // A square root loses the sign, so a mirroring is carried by the horizontal scale alone: a -2,
    // d 1 with b and c 0 gives scales -2 and 1 and no rotation.
    m_scaleX[index][frame] = FL_ImportPegDetail::IsMirrored(m) ? -scaleX : scaleX;
    // The angle comes from the c, d pair, which the sign on the horizontal scale leaves alone. For
    // a quarter turn, c -1 and d 0, atan2 gives -pi/2 and the result is 90 degrees.
    m_rotation[index][frame] = std::atan2(m.c, m.d) * -180.0f / std::numbers::pi_v<float>;
}

bool FL_ImportPeg::ContainsMotion(int level) const
{
    auto const index = static_cast<std::size_t>(level);
    if (level < 0 || index >= m_x.size())
        return false;
    return m_x[index].ContainsMotion() || m_y[index].ContainsMotion() || m_z[index].ContainsMotion() ||
           m_scaleX[index].ContainsMotion() || m_scaleY[index].ContainsMotion() || m_rotation[index].ContainsMotion();
}

// Goes on after a peg that could not be made, so one failure does not cost the other levels their
// motion.
bool FL_ImportPeg::UpdatePegs()
{
    bool allMade = true;
    for (std::size_t level = 0; level < m_levels.size(); ++level) {
        if (!ContainsMotion(static_cast<int>(level))) {
            PlaceElement(level);
            continue;
        }
        DopeSheetLevelId const id = CreatePegLevels(static_cast<int>(level));
        auto* const peg = dynamic_cast<AS_PegLevelObj*>(m_scene.GetLevelPtr(id));
        if (!peg) {
            allMade = false;
            continue;
        }
        AS_CommonPegLevel::Attributes& motion = peg->GetPegCommon()->GetAttributes();
        if (motion.velocity.Get())
            motion.velocity.Get()->Reshape(0);
        BuildCatmulCurve(motion.motionPath.Get(), m_x[level], m_y[level], m_z[level], &motion.velocity);
        // North-south takes the vertical scale and east-west the horizontal one, the one that can
        // be negative, just as in PlaceElement.
        BuildSpline(motion.scaleNS.Get(), m_scaleY[level]);
        BuildSpline(motion.scaleEW.Get(), m_scaleX[level]);
        BuildSpline(motion.rotationAngle.Get(), m_rotation[level]);
    }
    return allMade;
}

void FL_ImportPeg::PlaceElement(std::size_t level)
{
    auto* const element = dynamic_cast<AS_BaseLevelElement*>(m_scene.GetLevelPtr(m_levels[level]));
    // With no frames the lists are empty and have no value 0 to read.
    if (!element || m_frameCount == 0)
        return;
    // UpdatePegs comes here only for levels without motion, so the values of frame 0 stand for
    // every frame.
    element->SetOffset(C3DPoint(m_x[level][0], m_y[level][0], m_z[level][0]));
    element->SetRotation(m_rotation[level][0]);
    element->SetScaleEW(m_scaleX[level][0]);
    element->SetScaleNS(m_scaleY[level][0]);
}

DopeSheetLevelId FL_ImportPeg::CreatePegLevels(int level)
{
    if (level < 0 || static_cast<std::size_t>(level) >= m_levels.size())
        return kNoLevelId;
    UT_String name = m_baseName;
    name += UT_LoadString(UT_String("IDS_FL_PEG"), "FL_Strings");
    std::vector<DopeSheetLevelId> ids;
    std::vector<AS_CommonLevelId> commonIds;
    // Every peg proposes the same name, and the namer makes it unique. The length is at least 2
    // frames even for a shorter movie, in step with the two keys the curve builders make of a
    // single value.
    AS_DopeSheetLevelObj* const peg = DC_CreateLevel(&m_scene, 1, m_namer.Unique(name), kPegLevelType,
                                                     static_cast<int>(std::max(m_frameCount, 2u)), ids, commonIds);
    if (!peg)
        return kNoLevelId;
    DopeSheetLevelId const id = peg->GetLevelId();
    // Recorded before the composition order is touched, so GetCreatedLevels reports the peg even
    // when it has no place there.
    m_createdPegs.push_back(id);
    if (AS_SPCompositionOrder* order = m_scene.GetSPCompositionOrder()) {
        int const pegIndex = order->GetIdxFromLevelId(id);
        if (pegIndex >= 0) {
            order->SetSceneVisible(pegIndex, false);
            order->SetCollapsed(pegIndex, true);
            // The level's index is looked up by id now that the peg exists, and the level then
            // becomes the peg's child.
            order->ChangeParent(order->GetIdxFromLevelId(m_levels[static_cast<std::size_t>(level)]), pegIndex);
        }
    }
    return id;
}

void FL_ImportPeg::GetCreatedLevels(std::vector<DopeSheetLevelId>& levels) const
{
    levels.insert(levels.end(), m_createdPegs.begin(), m_createdPegs.end());
}

void BuildCatmulCurve(C3DFunction* path, FL_ImportPeg::ListValue const& x, FL_ImportPeg::ListValue const& y,
                      FL_ImportPeg::ListValue const& z, CFunctionBox* velocity)
{
    if (!path || x.empty())
        return;
    path->SetFunctionResolution(1);
    std::vector<C3DPoint> points;
    // The shortest list sets the number of points, so none is read past its end.
    std::size_t const count = std::min({x.size(), y.size(), z.size()});
    points.reserve(count + 1);
    for (std::size_t k = 0; k < count; ++k)
        points.emplace_back(static_cast<float>(x[k]), static_cast<float>(y[k]), static_cast<float>(z[k]));
    // One point gives no segment: the position (5, 3, 1) alone becomes two equal points and the
    // range 0 to 2.
    if (points.size() == 1)
        points.push_back(points.front());
    path->MakeCopyFromPoints(points, 0, static_cast<int>(points.size()), velocity);
}

void BuildSpline(CFunctionBase* function, FL_ImportPeg::ListValue const& values)
{
    if (!function || values.empty())
        return;
    // A single value is held over two keys.
    std::vector<double> keys =
        values.size() == 1 ? std::vector<double>(2, values.front()) : std::vector<double>(values.begin(), values.end());
    function->MakeCopyFromValues(keys, 0, static_cast<int>(keys.size()), true);
    function->Reshape(0);
}
