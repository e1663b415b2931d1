/*
 * Keeps one table of panel makers by name, which Install changes and Create calls on demand.
 */
#include "app/shell/QDS_PanelCreators.h"

#include <utility>

std::map<UT_String, QDS_PanelCreators::Creator>& QDS_PanelCreators::Creators()
{
    // Built on first use, so a maker can be installed even during static initialization.
    static std::map<UT_String, Creator> s_creators;
    return s_creators;
}

QDS_PanelCreators::Creator QDS_PanelCreators::Install(UT_String const& name, Creator creator)
{
    auto& creators = Creators();
    Creator previous;
    auto const found = creators.find(name);
    if (found != creators.end()) {
        previous = std::move(found->second);
        // emplace leaves an existing entry as it is, so the old maker must go first.
        creators.erase(found);
    }
    if (creator)
        creators.emplace(name, std::move(creator));
    return previous;
}

bool QDS_PanelCreators::Has(UT_String const& name)
{
    return Creators().count(name) != 0;
}

QWidget* QDS_PanelCreators::Create(UT_String const& name, QWidget* parent)
{
    auto const found = Creators().find(name);
    return found == Creators().end() ? nullptr : found->second(parent);
}
