#include "document/swfmodel/flaColorList.h"

flaColor* flaColorList::Add(std::unique_ptr<flaColor> colour)
{
    m_colours.push_back(std::move(colour));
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
    if (!colour)
        return 0;
    for (std::size_t index = 0; index < m_colours.size(); ++index)
        if (m_colours[index].get() == colour)
            return static_cast<int>(index + 1);
    return 0;
}
