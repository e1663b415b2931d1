#pragma once

#include <cstdint>

class flaDump;

// One action of a DoAction tag. Codes of 0x80 and above carry a 16-bit length and a payload.
class flaActionRecord
{
public:
    explicit flaActionRecord(std::int32_t code = 0) : m_code(code) {}
    virtual ~flaActionRecord();

    std::int32_t GetCode() const { return m_code; }
    void SetCode(std::int32_t code) { m_code = code; }
    // The code byte, then for long actions the payload's length and the payload.
    void DumpActionRecordInFile(flaDump& writer) const;

protected:
    // The payload; none here.
    virtual void DumpExtraActionInfoInFile(flaDump& writer) const;

private:
    std::int32_t m_code;
};
