#pragma once

#include "document/swfmodel/flaActionRecord.h"

#include <memory>
#include <vector>

class flaDump;

// The actions of one DoAction tag, in order; the list owns them.
class flaAction
{
public:
    void AddActionRecord(std::unique_ptr<flaActionRecord> record) { m_records.push_back(std::move(record)); }
    bool IsEmpty() const { return m_records.empty(); }
    std::size_t GetCount() const { return m_records.size(); }
    flaActionRecord const& Get(std::size_t index) const { return *m_records[index]; }

    // The DoAction tag (long form): every action, then the end-of-actions byte. An empty list writes nothing.
    void DumpDoActionTag(flaDump& writer) const;

private:
    std::vector<std::unique_ptr<flaActionRecord>> m_records;
};
