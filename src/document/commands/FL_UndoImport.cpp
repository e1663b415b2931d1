#include "document/commands/FL_UndoImport.h"

#include "document/commands/DC_CreateLevelCommand.h"

#include <stdexcept>

FL_UndoImport::FL_UndoImport(CAnimationSetObj* project, const AS_DopeSheetId& scene,
                             const std::vector<DopeSheetLevelId>& levels, CM_PaletteList& /*paletteList*/,
                             const std::vector<CM_ColorId_t>& palettes, const std::vector<CM_ColorId_t>& colours)
{
    if (!palettes.empty() || !colours.empty())
        throw std::invalid_argument("the undo of an import cannot take palettes or colours away yet");
    m_inner = std::make_unique<DC_RemoveLevelCommand>(project, true, scene, levels);
}

FL_UndoImport::FL_UndoImport(UT_Command* inner) : m_inner(inner) {}

FL_UndoImport::~FL_UndoImport() = default;

UT_Command* FL_UndoImport::Execute()
{
    if (!m_inner)
        return nullptr;
    UT_Command* reverse = m_inner->Execute();
    if (reverse == nullptr || UT_Command::IsRefusal(reverse))
        return reverse;
    return new FL_UndoImport(reverse);
}

unsigned FL_UndoImport::GetSize() const
{
    return m_inner ? m_inner->GetSize() : 0;
}

void FL_UndoImport::RestoreContext()
{
    if (m_inner)
        m_inner->RestoreContext();
}
