/*
 * Owns the styles and keeps a pointer-to-position map in step with the vector, so IndexOf needs no
 * scan.
 */
#include "document/swfmodel/flaColorList.h"

flaColor* flaColorList::Add(std::unique_ptr<flaColor> colour)
{
    m_colours.push_back(std::move(colour));
    // Taken after the push, so the first entry gets 1 and 0 stays free to mean absent.
    m_positions.emplace(m_colours.back().get(), static_cast<int>(m_colours.size()));
    return m_colours.back().get();
}

bool flaColorList::CheckColorAlreadyExist(flaColor const& colour) const
{
    for (auto const& entry : m_colours)
        if (entry->GetColor() == colour.GetColor())
            return true;
    return false;
}

int flaColorList::IndexOf(flaColor const* colour) const
{
    auto const found = colour ? m_positions.find(colour) : m_positions.end();
    return found == m_positions.end() ? 0 : found->second;
}
