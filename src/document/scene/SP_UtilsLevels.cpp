// The scene-planning functions that walk levels and composition orders (the matrix arithmetic is with the motion
// maths).
#include "document/motion/C3DPoint.h"
#include "document/motion/SP_Utils.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "foundation/shared/UT_Hook.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/vector/VS_Matrix.h"

#include <stdexcept>
#include <string>

namespace {

// The matrix the peg contributes to a chain of the kind.
void PegMatrix(AS_PegLevelObj& peg, int kind, double frame, VS_Matrix& out)
{
    switch (kind) {
    case SP_Utils::eTranslationRotation:
        peg.GetTranslationRotationMatrix(out, frame);
        break;
    // These three kinds take the same matrix from this peg and differ only through KindPassedOn,
    // which chooses the kind used for the pegs above it.
    case SP_Utils::eTranslationThenRotation:
    case SP_Utils::eTranslationOnly:
    case SP_Utils::eTranslationThenFull:
        peg.GetTranslationMatrix(out, frame);
        break;
    case SP_Utils::eInverseTranslationRotation:
        peg.GetInvTranslationRotationMatrix(out, frame);
        break;
    default:
        peg.GetMatrix(out, frame);
        break;
    }
}

// Multiplies the matrices of the level's parents, nearest first, by recursion: each call finds one
// parent, asks for the chain above it in parents, and joins the two. The level's own matrix is not
// part of the result. depth counts the parents already passed.
void ParentChain(const AS_SPCompositionOrder& order, int frame, SP_Utils::LevelId level, int kind, VS_Matrix& out,
                 SP_Utils::LevelId stopLevel, std::size_t depth)
{
    out.IdentityMatrix();
    SP_Utils::ParentEntry const parent = SP_Utils::ParentFinderHook().Get()(order, level);
    // Top of the chain: out is still the identity, so the caller's product is left unchanged.
    if (parent.id == -1)
        return;
    if (!parent.level) {
        throw std::runtime_error("the composition order names a parent level " + std::to_string(parent.id) +
                                 " that the scene does not hold");
    }
    // Every parent stands earlier in the order than its child, so a chain longer than the order is damaged.
    if (depth > static_cast<std::size_t>(order.GetSize()))
        throw std::runtime_error("the composition order ranks a level under itself");

    VS_Matrix own;
    VS_Matrix parents;
    auto* const peg = dynamic_cast<AS_PegLevelObj*>(parent.level);
    // A parent that is not a peg has one matrix for every kind and hands the kind on unchanged, so
    // the next peg above is still treated as the first one.
    if (!peg) {
        parent.level->GetMatrix(own, frame);
        ParentChain(order, frame, parent.id, kind, parents, stopLevel, depth + 1);
        out.MatrixMult(own, parents);
        return;
    }
    PegMatrix(*peg, kind, frame, own);
    // The stop level's own matrix is included and nothing above it is. A stopLevel of -1 never
    // matches, since a parent id of -1 has already returned.
    if (parent.id == stopLevel) {
        out = own;
        return;
    }
    ParentChain(order, frame, parent.id, SP_Utils::KindPassedOn(kind), parents, stopLevel, depth + 1);
    // Inverting a product reverses its order: for a peg A under a peg B the chain is A * B, and
    // its inverse is inverse(B) * inverse(A), so the parents' part goes first.
    if (kind == SP_Utils::eInverseTranslationRotation)
        out.MatrixMult(parents, own);
    else
        out.MatrixMult(own, parents);
}

} // namespace

// A level without a parent gives a default entry. Otherwise the id and the pointer are read from
// the same index, so they describe the same level.
SP_Utils::ParentEntry SP_Utils::FindParentInOrder(const AS_SPCompositionOrder& order, LevelId level)
{
    int const entry = order.GetParentIdxOfLevel(level);
    if (entry < 0)
        return {};
    return {order.GetLevelId(entry), order.GetLevelPtr(static_cast<unsigned>(entry))};
}

// A null order means the global iterator's current one; when that is null too, out stays the
// identity. Throws what ParentChain throws on a damaged order.
void SP_Utils::GetParentMatrix(const AS_SPCompositionOrder* order, int frame, LevelId level, int kind, VS_Matrix& out,
                               LevelId stopLevel)
{
    out.IdentityMatrix();
    if (!order)
        order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    if (order)
        ParentChain(*order, frame, level, kind, out, stopLevel, 0);
}

void SP_Utils::GetParentMatrix(VS_Matrix& out, int frame, AS_DopeSheetLevelObj* level)
{
    out.IdentityMatrix();
    // The global iterator carries no current level yet; without a level the identity stays.
    if (level)
        GetParentMatrix(nullptr, frame, level->GetLevelId(), eFullMatrix, out, -1);
}

// Tries the level kinds in turn. For any other kind, or a null level, it returns false and leaves
// offset as it was.
bool SP_Utils::GetObjectOffset(AS_DopeSheetLevelObj* level, C3DPoint& offset)
{
    if (auto* const element = dynamic_cast<AS_BaseLevelElement*>(level)) {
        offset.SetPoint(element->GetOffset());
        return true;
    }
    if (auto* const peg = dynamic_cast<AS_PegLevelObj*>(level)) {
        const AS_PegLevelObj::Attributes& a = peg->GetAttributes();
        offset.SetPoint(static_cast<float>(a.offsetEW), static_cast<float>(a.offsetNS), static_cast<float>(a.offsetFB));
        return true;
    }
    if (auto* const camera = dynamic_cast<AS_CameraLevelObj*>(level)) {
        offset.SetPoint(static_cast<float>(camera->GetOffsetEW()), static_cast<float>(camera->GetOffsetNS()),
                        static_cast<float>(camera->GetOffsetFB()));
        return true;
    }
    return false;
}

// The first child is the one with the lowest index in the order. Children of other kinds are
// passed over, and null means that there is no vector drawing directly under the parent.
AS_VectorGraphicLevelObj* SP_Utils::GetFirstVectorDrawingChild(AS_SPCompositionOrder* order, LevelId parent)
{
    if (!order)
        return nullptr;
    const ParentFinder& findParent = ParentFinderHook().Get();
    for (int i = 0; i < order->GetSize(); ++i) {
        if (findParent(*order, order->GetLevelId(i)).id != parent)
            continue;
        if (auto* const drawing = dynamic_cast<AS_VectorGraphicLevelObj*>(order->GetLevelPtr(static_cast<unsigned>(i))))
            return drawing;
    }
    return nullptr;
}

// Finds the pivot of the peg's first vector drawing child and carries it through that child's
// matrix. On false, pivot is untouched.
bool SP_Utils::GetChildPivot(AS_SPCompositionOrder* order, LevelId peg, int frame, C3DPoint& pivot)
{
    AS_VectorGraphicLevelObj* const child = GetFirstVectorDrawingChild(order, peg);
    if (!child)
        return false;
    C3DPoint own = child->GetRotationPivot();
    // A negative frame has no drawing: cast to unsigned, -1 would become a huge index. The level's
    // rotation pivot then stays in use.
    AS_DopeSheetDrawingObj* const drawing = frame >= 0 ? child->GetDrawing(static_cast<unsigned>(frame)) : nullptr;
    auto* const vector = drawing ? dynamic_cast<GR_VectorDrawingObj*>(drawing->GetDrawingObj()) : nullptr;
    // A pivot stored in the drawing itself overrides the level's; it is two-dimensional, so z
    // becomes 0.
    if (vector && vector->HasPivot())
        own = C3DPoint(static_cast<float>(vector->GetPivot().x), static_cast<float>(vector->GetPivot().y), 0.0f);
    VS_Matrix matrix;
    child->GetMatrix(matrix, frame);
    VS_Vector const placed = matrix.TransformVector(VS_Vector(own.GetX(), own.GetY(), own.GetZ()));
    pivot.SetPoint(placed.x, placed.y, placed.z);
    return true;
}

// The result tells whether the parent peg follows a child's pivot, and isLinkedChild whether this
// level is that child. With drawings A and B, in that order, under such a peg, both return true
// but only A sets the flag.
bool SP_Utils::HasPivotLinkedParent(AS_SPCompositionOrder* order, AS_DopeSheetLevelObj* level, bool& isLinkedChild)
{
    // Set before the early returns, so the caller's flag is defined on every path.
    isLinkedChild = false;
    auto* const drawingLevel = dynamic_cast<AS_VectorGraphicLevelObj*>(level);
    if (!order || !drawingLevel)
        return false;
    ParentEntry const parent = ParentFinderHook().Get()(*order, level->GetLevelId());
    auto* const peg = dynamic_cast<AS_PegLevelObj*>(parent.level);
    if (!peg || !peg->GetAttributes().pivotFollowsChild)
        return false;
    isLinkedChild = GetFirstVectorDrawingChild(order, parent.id) == drawingLevel;
    return true;
}

bool SP_Utils::HasPivotLinkedParent(AS_DopeSheetLevelObj* level, bool& isLinkedChild)
{
    return HasPivotLinkedParent(AS_GlobalCellIteratorObservable.GetCompositionOrder(), level, isLinkedChild);
}
