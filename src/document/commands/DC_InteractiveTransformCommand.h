#pragma once

#include "document/scene/AS_LevelIds.h"
#include "foundation/commands/UT_Command.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <memory>
#include <vector>

class AS_DopeSheetLevelObj;
class CGraphicOps;
class VS_CanvasObjBuilder;
class AS_PegLevelObj;
class C3DFunction;
class CFunctionBase;
class SP_ToolContext;
class UT_ComplexCommand;

// The free transform (move, rotate, scale, skew, flip) of every selected peg by one drag matrix. Each live step keys
// the pegs from the state taken at Initialize, so steps do not accumulate; Finalize files the drag as one step.
// The selection is the global cell iterator's: a selected peg stands for itself, a selected element for the peg it
// hangs from.
class DC_InteractiveTransformCommand : public UT_Command
{
public:
    // The start state of one peg. It owns its function copies until a finished drag hands them back to the peg, so
    // the copies of a peg the drag skipped go with it.
    struct pegProperties
    {
        DopeSheetLevelId levelId = -1; // -1: the selected level brings no peg
        int proportionalScaling = 0;
        int snapMotionPath = 0;
        int snapRotation = 0;
        int snapSkew = 0;
        int snapScaleNS = 0;
        int snapScaleEW = 0;
        VS_Matrix worldMatrix;
        VS_Matrix ownMatrix;
        std::unique_ptr<C3DFunction> motionPath;
        std::unique_ptr<CFunctionBase> rotation;
        std::unique_ptr<CFunctionBase> skew;
        std::unique_ptr<CFunctionBase> scaleEW;
        std::unique_ptr<CFunctionBase> scaleNS;
        VS_Vector position;
        VS_Vector rotationPivot;
        VS_Vector scalingPivot;
        double rotationAngle = 0.0;
        double skewAngle = 0.0;
        VS_Vector scale;

        pegProperties();
        pegProperties(pegProperties&&) noexcept;
        pegProperties& operator=(pegProperties&&) noexcept;
        ~pegProperties();
    };

    DC_InteractiveTransformCommand();
    ~DC_InteractiveTransformCommand() override;

    UT_Command* Execute() override { return nullptr; }

    void Initialize();
    // skewOnly is the skew tool's drag: the skew and the stretch of the skewed axis are kept (with the shift the
    // stretch brings), the turn and the east-west scale left as they are.
    void ApplyTransform(SP_ToolContext& context, const VS_Matrix& drag, bool flipX, bool flipY, bool moveDepth,
                        bool skewOnly);
    // With a group, puts the start functions back in the pegs and adds one command per peg that carries the
    // transformed ones; without, sets the transformed values into the pegs.
    void ApplyTransform(SP_ToolContext& context, const VS_Matrix& drag, bool flipX, bool flipY, bool moveDepth,
                        UT_ComplexCommand* group, bool skewOnly);
    void Finalize(SP_ToolContext& context, const VS_Matrix& drag, bool flipX, bool flipY, bool moveDepth);

    // The colour the tools draw their widgets in, by the manipulators' rule.
    static void SetDefaultColor(VS_CanvasObjBuilder* builder, CGraphicOps& ops);

    bool IsActive() const { return m_active != 0; }
    const std::vector<pegProperties>& GetPegs() const { return m_pegs; }

    // The peg that a selected level brings to a transform; null when none.
    static AS_PegLevelObj* PegOf(AS_DopeSheetLevelObj* level);

private:
    static pegProperties PropertiesOf(AS_PegLevelObj* peg, int frame);
    void ApplyLive(SP_ToolContext& context, AS_PegLevelObj& peg, const pegProperties& p, int d, const VS_Matrix& drag,
                   bool flipX, bool flipY, bool moveDepth, bool skewOnly);
    void AddToGroup(SP_ToolContext& context, AS_PegLevelObj& peg, pegProperties& p, int d, UT_ComplexCommand& group,
                    bool skewOnly);

    int m_active = 0;
    std::vector<pegProperties> m_pegs;
};
