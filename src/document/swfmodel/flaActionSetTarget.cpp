/*
 * Writes SetTarget's payload, the name up to its first null character.
 */
#include "document/swfmodel/flaActionSetTarget.h"

#include "document/swfmodel/flaDump.h"

void flaActionSetTarget::DumpExtraActionInfoInFile(flaDump& writer) const
{
    writer.StringPrint(m_targetName.c_str());
}
