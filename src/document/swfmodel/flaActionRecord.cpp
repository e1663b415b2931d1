/*
 * Writes an action's code and, for long codes, a length and the payload that subclasses supply by
 * overriding DumpExtraActionInfoInFile.
 */
#include "document/swfmodel/flaActionRecord.h"

#include "document/swfmodel/flaDump.h"

namespace {

constexpr std::int32_t kFirstLongCode = 0x80;

} // namespace

flaActionRecord::~flaActionRecord() = default;

void flaActionRecord::DumpExtraActionInfoInFile(flaDump&) const {}

void flaActionRecord::DumpActionRecordInFile(flaDump& writer) const
{
    writer.DataU8(static_cast<std::uint8_t>(m_code));
    if (m_code < kFirstLongCode)
        return;
    std::int32_t const lengthPosition = writer.GetCurrentPosition();
    // Holds the length's place, since the payload's size is known only once it is written.
    writer.DataU16(std::uint16_t{0});
    DumpExtraActionInfoInFile(writer);
    writer.FixLength16(lengthPosition);
}
