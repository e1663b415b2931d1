/*
 * Writes a definition on the first call only, then sets the current item back to 0.
 */
#include "document/swfmodel/flaCharacter.h"

#include "document/swfmodel/flaDump.h"

flaCharacter::~flaCharacter() = default;

void flaCharacter::DumpInFile(flaDump& writer)
{
    if (m_written)
        return;
    writer.SetCurrentItem(m_sizeReportItem);
    DumpCharacterInFile(writer);
    writer.SetCurrentItem(0);
    m_written = true;
}
