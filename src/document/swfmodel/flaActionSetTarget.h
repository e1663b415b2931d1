#pragma once

#include "document/swfmodel/flaActionRecord.h"

#include <string>

// SetTarget: the following actions act on the named sprite; an empty name targets the movie itself.
class flaActionSetTarget : public flaActionRecord
{
public:
    static constexpr std::int32_t kCode = 0x8B;
    flaActionSetTarget() : flaActionRecord(kCode) {}

    void SetTargetName(std::string const& name) { m_targetName = name; }
    std::string const& GetTargetName() const { return m_targetName; }

protected:
    void DumpExtraActionInfoInFile(flaDump& writer) const override;

private:
    std::string m_targetName;
};
