#include "document/flash/FL_LevelNamer.h"

#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/strings/UT_FormatMessage.h"

#include <algorithm>

void FL_LevelNamer::ReadSceneNames()
{
    m_read = true;
    for (std::size_t index = 0; index < m_scene.GetNumberOfLevel(); ++index) {
        CDopeSheetObj::LevelListElem const& entry = m_scene.GetLevelListElem(index);
        if (!entry.IsDeleted())
            m_taken.insert(entry.GetLevel()->GetLevelName());
    }
}

UT_String FL_LevelNamer::Unique(UT_String const& name)
{
    if (!m_read)
        ReadSceneNames();
    if (!IsTaken(name))
        return Take(name);
    // As the scene numbers: a name that ends in a number counts on from it, any other is numbered from 2.
    UT_String base = name;
    unsigned int first = 2;
    UT_String::size_type const blank = name.rfind(u' ');
    if (blank != UT_String::npos) {
        int const number = UT_W2Int(name.substr(blank + 1));
        if (number != 0) {
            base = name.substr(0, blank);
            first = static_cast<unsigned int>(number) + 1;
        }
    }
    // The numbers below the one kept were all taken when they were tried, and names are only ever added.
    auto const kept = m_next.find(name);
    for (unsigned int number = kept == m_next.end() ? first : std::max(first, kept->second);; ++number) {
        UT_String const candidate = UT_FormatMessage("%S %d", base, static_cast<int>(number));
        if (!IsTaken(candidate)) {
            m_next[name] = number + 1;
            return Take(candidate);
        }
    }
}

UT_String FL_LevelNamer::Take(UT_String const& name)
{
    m_taken.insert(name);
    return name;
}
