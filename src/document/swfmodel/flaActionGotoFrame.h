#pragma once

#include "document/swfmodel/flaActionRecord.h"

// GotoFrame: the targeted timeline shows a frame (0-based, written in 16 bits).
class flaActionGotoFrame : public flaActionRecord
{
public:
    static constexpr std::int32_t kCode = 0x81;
    flaActionGotoFrame() : flaActionRecord(kCode) {}

    void SetFrameIndex(std::int32_t index) { m_frameIndex = index; }
    std::int32_t GetFrameIndex() const { return m_frameIndex; }

protected:
    void DumpExtraActionInfoInFile(flaDump& writer) const override;

private:
    std::int32_t m_frameIndex = 0;
};
