#pragma once

#include <memory>

// The clean-ups of the object model's containers of owned elements. Null entries are skipped.

// Deletes every element, then empties the container.
template <class Container> void DeleteContainerElements(Container& container)
{
    for (auto& element : container)
        if constexpr (requires { element.reset(); })
            element.reset();
        else
            delete element;
    container.clear();
}
