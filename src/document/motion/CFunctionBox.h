#pragma once

#include "document/motion/CFunctionBase.h"

#include <memory>

// The holder of one function of the frame. A function changes kind by being replaced inside its holder, so whatever
// must follow a function across such a change (a velocity-based function's reference, a motion path's timing, the
// editor's adapters) keeps the holder rather than the function.
class CFunctionBox
{
public:
    CFunctionBox() = default;
    explicit CFunctionBox(std::unique_ptr<CFunctionBase> function) : m_function(std::move(function)) {}
    CFunctionBox(const CFunctionBox&) = delete;
    CFunctionBox& operator=(const CFunctionBox&) = delete;

    // The function held now; null when empty.
    CFunctionBase* Get() const { return m_function.get(); }
    // Deletes the function held and takes function in its place.
    void Set(std::unique_ptr<CFunctionBase> function) { m_function = std::move(function); }
    // Gives up the function held, leaving the holder empty.
    std::unique_ptr<CFunctionBase> Release() { return std::move(m_function); }

private:
    std::unique_ptr<CFunctionBase> m_function;
};
