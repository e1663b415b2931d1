/*
 * Writes GotoFrame's payload; the cast keeps the low 16 bits, so 65536 becomes 0.
 */
#include "document/swfmodel/flaActionGotoFrame.h"

#include "document/swfmodel/flaDump.h"

void flaActionGotoFrame::DumpExtraActionInfoInFile(flaDump& writer) const
{
    writer.DataU16(static_cast<std::uint16_t>(m_frameIndex));
}
