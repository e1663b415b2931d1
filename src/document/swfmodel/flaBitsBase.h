#pragma once

#include <cstdint>

// What every bitmap character has: its id and the size-report item its bytes are charged to.
class flaBitsBase
{
public:
    std::int32_t GetId() const { return m_id; }
    void SetId(std::int32_t id) { m_id = id; }
    std::int32_t GetSizeReportItem() const { return m_sizeReportItem; }
    void SetSizeReportItem(std::int32_t item) { m_sizeReportItem = item; }

private:
    std::int32_t m_id = -1;
    std::int32_t m_sizeReportItem = 0;
};
