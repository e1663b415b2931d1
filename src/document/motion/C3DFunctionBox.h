#pragma once

#include "document/motion/C3DFunction.h"

#include <memory>

// The holder of one 3D path. A path changes kind by being replaced inside its holder, so whatever must follow a path
// across such a change (the function editor's axis adapters) keeps the holder rather than the path.
class C3DFunctionBox
{
public:
    C3DFunctionBox() = default;
    explicit C3DFunctionBox(std::unique_ptr<C3DFunction> function) : m_function(std::move(function)) {}
    C3DFunctionBox(const C3DFunctionBox&) = delete;
    C3DFunctionBox& operator=(const C3DFunctionBox&) = delete;

    // The path held now; null when empty.
    C3DFunction* Get() const { return m_function.get(); }
    // Deletes the path held and takes function in its place.
    void Set(std::unique_ptr<C3DFunction> function) { m_function = std::move(function); }
    std::unique_ptr<C3DFunction> Release() { return std::move(m_function); }

private:
    std::unique_ptr<C3DFunction> m_function;
};
