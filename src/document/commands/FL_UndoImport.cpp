/*
 * Runs the removals that undo an import and turns their inverse into the redo. The main
 * constructor fills a group in the reverse of the order it is to run in, and the other wraps a
 * command that already exists. Execute wraps what the inner command returns in the same class, so
 * undo and redo alternate through it.
 */
#include "document/commands/FL_UndoImport.h"

#include "document/commands/DC_CreateLevelCommand.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CUI_RemoveColorCommand.h"
#include "graphics/color/CUI_RemovePaletteCommand.h"

FL_UndoImport::FL_UndoImport(CAnimationSetObj* project, const AS_DopeSheetId& scene,
                             const std::vector<DopeSheetLevelId>& levels, CM_PaletteList& paletteList,
                             const std::vector<CM_ColorId_t>& palettes, const std::vector<CM_ColorId_t>& colours)
{
    auto removeLevels = std::make_unique<DC_RemoveLevelCommand>(project, true, scene, levels);
    // With no colours to take away, the level removal needs no group around it.
    if (palettes.empty() && colours.empty()) {
        m_inner = std::move(removeLevels);
        return;
    }
    auto group = std::make_unique<UT_ComplexCommand>();
    AddColourRemovals(*group, paletteList, palettes, colours, scene);
    // Added last, so it runs first. With palettes P1 and P2 and colour C1, the order is levels,
    // C1, P2, P1.
    group->AddCommand(std::move(removeLevels));
    m_inner = std::move(group);
}

FL_UndoImport::FL_UndoImport(UT_Command* inner) : m_inner(inner) {}

FL_UndoImport::~FL_UndoImport() = default;

void FL_UndoImport::AddColourRemovals(UT_ComplexCommand& group, CM_PaletteList& paletteList,
                                      const std::vector<CM_ColorId_t>& palettes,
                                      const std::vector<CM_ColorId_t>& colours, const AS_DopeSheetId& scene)
{
    for (const CM_ColorId_t& palette : palettes)
        group.AddCommand(std::make_unique<CUI_RemovePaletteCommand>(&paletteList, palette, false, scene));
    for (const CM_ColorId_t& colour : colours) {
        // The holding palette is looked up now, while the command is built, and not when it runs.
        CM_Palette* holder = nullptr;
        int index = -1;
        if (paletteList.WhereIsColor(colour, holder, index) && holder)
            group.AddCommand(
                std::make_unique<CUI_RemoveColorCommand>(&paletteList, holder->GetPaletteID(), colour, scene));
    }
}

UT_Command* FL_UndoImport::Execute()
{
    if (!m_inner)
        return nullptr;
    UT_Command* reverse = m_inner->Execute();
    // Handed back unwrapped, so that the caller can still recognise a refusal.
    if (reverse == nullptr || UT_Command::IsRefusal(reverse))
        return reverse;
    return new FL_UndoImport(reverse);
}

unsigned FL_UndoImport::GetSize() const
{
    // An empty command counts as size 0.
    return m_inner ? m_inner->GetSize() : 0;
}

void FL_UndoImport::RestoreContext()
{
    if (m_inner)
        m_inner->RestoreContext();
}
