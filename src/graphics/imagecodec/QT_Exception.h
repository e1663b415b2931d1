#pragma once

#include "graphics/imagecodec/QT_Types.h"

#include <cstdint>
#include <exception>
#include <string>

// The error of a media, picture or memory operation of the media layer,
// carrying its result code: a negative platform error number, or 'nilp' when an
// operation succeeded but produced nothing. Catchers read m_error directly.
class QT_Exception : public std::exception
{
public:
    // Result codes the layer uses.
    static constexpr int32_t s_endOfFile = -39;
    static constexpr int32_t s_fileNotFound = -43;
    static constexpr int32_t s_parameter = -50;
    static constexpr int32_t s_memoryFull = -108;
    static constexpr int32_t s_invalidPixelDepth = -157;
    static constexpr int32_t s_noCodec = -8961;
    static constexpr int32_t s_nilPointer = static_cast<int32_t>(QT_FourCharCode("nilp"));

    explicit QT_Exception(long code) : m_error(static_cast<int32_t>(code)) {}
    ~QT_Exception() override;

    // "NULL pointer exception" for 'nilp'; otherwise the text of the code followed
    // by the code in parentheses, as "Memory full error(-108)". Valid until the
    // next call or the exception's end.
    const char* what() const noexcept override;

    int32_t m_error;

private:
    mutable std::string m_message;
};
