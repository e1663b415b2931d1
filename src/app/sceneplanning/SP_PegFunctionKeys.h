#pragma once

#include "document/commands/DC_UpdatePegCommand.h"

#include <memory>

class AS_PegLevelObj;
class CAnimationSetObj;
class CFunctionBase;
class DC_ExecutedEdits;

// Keying one value of a peg's one-dimensional function, as the flip commands and the scale tool's arrow keys do: the
// peg's own function is never edited in place, a keyed copy goes to the peg through one peg command.
namespace SP_PegFunctionKeys {

// A copy of the function whose key at the function frame holds the value: the key there is moved, or one is added
// with the user's preferences for new keys.
std::unique_ptr<CFunctionBase> CopyKeyedAt(CFunctionBase& function, int functionFrame, double value);

// Hands the copy to the peg as the function of the kind, through edits. atLastFrame keeps the peg command from
// snapping the last key onto the one before it, which the user just keyed on purpose.
void Apply(DC_ExecutedEdits& edits, CAnimationSetObj* animationSet, AS_PegLevelObj& peg,
           DC_UpdatePegCommand::enPegDataType kind, std::unique_ptr<CFunctionBase> copy, bool atLastFrame);

// The peg's function frame of a scene frame.
int FunctionFrame(AS_PegLevelObj const& peg, int sceneFrame);
// Whether the scene frame is the peg's last.
bool IsLastFrame(AS_PegLevelObj const& peg, int sceneFrame);

} // namespace SP_PegFunctionKeys
