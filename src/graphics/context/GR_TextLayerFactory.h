#pragma once

#include "foundation/shared/UT_Hook.h"

#include <functional>
#include <memory>

class GR_TextLayerInterface;

// Makes the empty text layers into which drawings load their text nodes. The text subsystem registers its maker at
// start-up; until then there is none and Create answers null, so that a program without the text subsystem can tell
// that the text of a drawing is beyond it instead of misreading it.
class GR_TextLayerFactory
{
public:
    using Creator = std::function<std::unique_ptr<GR_TextLayerInterface>()>;

    // Where the text subsystem registers its maker; none until then.
    static UT_Hook<Creator>& CreatorHook();
    static bool HasCreator() { return CreatorHook().IsInstalled(); }
    // A new empty text layer, or null when no maker is registered.
    static std::unique_ptr<GR_TextLayerInterface> Create();
};
