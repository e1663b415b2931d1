/*
 * Keeps the font numbers used by text in vector drawings in step with the font manager's list,
 * where a font's number is its position. Conversion matches a table of numbers and names against
 * that list and yields a map from old to new numbers, which IsIdentity tests and Renumber applies
 * to the text. In the other direction, UsedFonts collects the numbers found in the text and
 * StoreTable writes them with their names. Renumber and UsedFonts reach the text through the same
 * walk over scenes, levels and drawings.
 */
#include "document/scene/AS_ProjectFonts.h"

#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/font/FontManager.h"
#include "graphics/text/GR_TextLayer.h"

#include <functional>

namespace AS_ProjectFontsWalk {

// A style set with every style: what a family this machine lacks is listed with.
constexpr unsigned kEveryStyle = 15;

// Every vector drawing of the scenes' vector drawing levels, loaded as needed, with the drawing that holds it.
void ForEachVectorDrawing(const std::vector<CDopeSheetObj*>& scenes,
                          const std::function<void(AS_DopeSheetDrawingObj&, GR_VectorDrawingObj&)>& visit)
{
    for (CDopeSheetObj* scene : scenes) {
        // A null scene ends its loop at once, so the list may hold gaps.
        for (std::size_t i = 0; scene && i < scene->GetNumberOfLevel(); ++i) {
            auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(scene->GetLevelListElem(i).GetLevel());
            if (!level)
                continue;
            for (auto it = level->BeginDrawing(); it != level->EndDrawing(); ++it) {
                // The cast also yields null for a missing drawing or one of another kind, so
                // visitors get a real vector drawing.
                if (auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(it->second.GetDrawingObj()))
                    visit(it->second, *drawing);
            }
        }
    }
}

} // namespace AS_ProjectFontsWalk

std::map<unsigned, unsigned> AS_ProjectFonts::Conversion(const Table& table)
{
    std::map<unsigned, unsigned> conversion;
    for (const auto& [number, name] : table) {
        const FontManager::FontList* fonts = nullptr;
        // Fetched again for each name, since addFont below may have changed the list.
        FontManager::getAvailableFonts(fonts);
        const std::size_t size = fonts ? fonts->size() : 0;
        std::size_t found = 0;
        while (found < size && !((*fonts)[found].first == name))
            ++found;
        if (found == size)
            FontManager::addFont(name, AS_ProjectFontsWalk::kEveryStyle);
        // For a font just added, found equals the old size, which relies on addFont appending.
        // With a list of only B, the table 0=A, 1=B gives 0→1 and 1→0.
        conversion[static_cast<unsigned>(number)] = static_cast<unsigned>(found);
    }
    return conversion;
}

// An empty map counts as identity.
bool AS_ProjectFonts::IsIdentity(const std::map<unsigned, unsigned>& conversion)
{
    for (const auto& [from, to] : conversion) {
        if (from != to)
            return false;
    }
    return true;
}

void AS_ProjectFonts::Renumber(const std::vector<CDopeSheetObj*>& scenes,
                               const std::map<unsigned, unsigned>& conversion)
{
    AS_ProjectFontsWalk::ForEachVectorDrawing(scenes, [&](AS_DopeSheetDrawingObj& cell, GR_VectorDrawingObj& drawing) {
        bool renumbered = false;
        for (GR_TextNode* node = drawing.GetBottomTextNode(); node; node = node->GetNextTextNode()) {
            if (auto* text = dynamic_cast<GR_TextLayer*>(node->GetTextLayer())) {
                text->swapFonts(conversion, nullptr);
                renumbered = true;
            }
        }
        // Marked once per drawing that has a text layer, even if its numbers stay the same.
        if (renumbered)
            cell.SetDrawingModified(true);
    });
}

std::set<unsigned> AS_ProjectFonts::UsedFonts(const std::vector<CDopeSheetObj*>& scenes)
{
    std::set<unsigned> used;
    AS_ProjectFontsWalk::ForEachVectorDrawing(scenes, [&](AS_DopeSheetDrawingObj&, GR_VectorDrawingObj& drawing) {
        for (GR_TextNode* node = drawing.GetBottomTextNode(); node; node = node->GetNextTextNode()) {
            if (auto* text = dynamic_cast<GR_TextLayer*>(node->GetTextLayer()))
                text->getUsedFonts(used);
        }
    });
    return used;
}

void AS_ProjectFonts::StoreTable(CPersistentStore& store, const std::set<unsigned>& used)
{
    const FontManager::FontList* fonts = nullptr;
    FontManager::getAvailableFonts(fonts);
    const std::size_t size = fonts ? fonts->size() : 0;
    std::vector<unsigned> named;
    // Numbers past the list have no name and are dropped before the count is written, so count and
    // pairs agree. With three fonts, used {0, 2, 7} stores 2, then the pairs for 0 and 2. Without
    // a list only a zero count is written.
    for (unsigned number : used) {
        if (number < size)
            named.push_back(number);
    }
    store << static_cast<std::uint32_t>(named.size());
    for (unsigned number : named)
        store << static_cast<std::uint32_t>(number) << (*fonts)[number].first;
}
