// Outside bytes that reach the string layer: UTF-8 text from files and string tables. Decoding must never fail,
// and decoding what utf8() wrote must give the same units back.
#include "FuzzEntry.h"

#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_String.h"
#include "foundation/strings/UT_StringTable.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int QD_FUZZ_INITIALIZE(fuzz_strings)(int*, char***)
{
    // A faulty format is reported as a warning holding the whole format, here the whole input: the runs stay quiet.
    qInstallMessageHandler([](QtMsgType, QMessageLogContext const&, QString const&) {});
    return 0;
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_strings)(std::uint8_t const* data, std::size_t size)
{
    std::string_view const bytes(reinterpret_cast<char const*>(data), size);
    UT_String const decoded = UT_String::FromUTF8(bytes);
    if (UT_String::FromUTF8(decoded.utf8()) != decoded)
        std::abort();
    UT_W2S(decoded);
    UT_W2Int(decoded);
    UT_W2Float(decoded);
    UT_FormatMessage(decoded, 1, u"x", "y", 2.5);
    UT_StringTable::Parse(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return 0;
}
