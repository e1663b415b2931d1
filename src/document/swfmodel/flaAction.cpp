/*
 * Writes a list of actions as one DoAction tag.
 */
#include "document/swfmodel/flaAction.h"

#include "document/swfmodel/flaDump.h"

namespace {

constexpr int kDoActionCode = 12;

} // namespace

void flaAction::DumpDoActionTag(flaDump& writer) const
{
    if (m_records.empty())
        return;
    std::int32_t const lengthPosition = writer.BeginLongTag(kDoActionCode);
    for (auto const& record : m_records)
        record->DumpActionRecordInFile(writer);
    writer.DataU8(std::uint8_t{0});
    // Comes after the end byte so that the tag's length counts it.
    writer.FixLength32(lengthPosition);
}
