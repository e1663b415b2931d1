/*
 * Builds the recogniser's small text and number streams as byte arrays and reads the larger mouth
 * models from Qt resources. The bigram is written as readable floats and turned into big-endian
 * bytes, whatever the byte order of the machine. A model that cannot be had comes back as an empty
 * string, not as an error.
 */
#include "document/lipsync/LipSyncData.h"

#include <QFile>

#include <array>
#include <bit>
#include <cstdint>

namespace LipSyncData {

namespace {

// One count, then ten rows of a code and ten probabilities: 1 + 10 * 11 = 111 values, which make
// the 444 bytes of the stream.
constexpr std::size_t kBigramValues = 111;

// Rows are the preceding mouth class, columns the following one, in the order of the rows. Only B may follow
// itself; ENTER leads to X, and only X leads to EXIT.
constexpr float kBigram[kBigramValues] = {
    10,
    // code A B C D E F G X ENTER EXIT
    65,
    0,
    0.3f,
    0.2388889f,
    0.3541667f,
    0.04305556f,
    0.02083334f,
    0.008333335f,
    0.03472223f,
    0,
    0,
    66,
    0.05438757f,
    0.02193784f,
    0.3308958f,
    0.3781993f,
    0.0452468f,
    0.04159049f,
    0.02399451f,
    0.1037477f,
    0,
    0,
    67,
    0.1112844f,
    0.7217889f,
    0,
    0.04264171f,
    0.002080083f,
    0.02392096f,
    0.06136245f,
    0.03692148f,
    0,
    0,
    68,
    0.06823529f,
    0.7929412f,
    0.07435294f,
    0,
    0.002352941f,
    0,
    0.04564706f,
    0.01647059f,
    0,
    0,
    69,
    0.07723577f,
    0.7845529f,
    0.04878049f,
    0.02845529f,
    0,
    0,
    0.04878049f,
    0.01219512f,
    0,
    0,
    70,
    0.08906882f,
    0.7368421f,
    0.07287449f,
    0.04453441f,
    0,
    0,
    0.03238866f,
    0.0242915f,
    0,
    0,
    71,
    0.03314917f,
    0.378453f,
    0.2596685f,
    0.2596685f,
    0.01933702f,
    0.01104972f,
    0,
    0.03867403f,
    0,
    0,
    88,
    0.0708502f,
    0.4848178f,
    0.02125506f,
    0.02125506f,
    0.001012146f,
    0,
    0.01619433f,
    0,
    0,
    0.3846154f,
    -1,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    1,
    0,
    0,
    -2,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    1,
};

constexpr std::array<unsigned char, 444> BigEndianBytes()
{
    std::array<unsigned char, 444> bytes{};
    for (std::size_t i = 0; i < kBigramValues; ++i) {
        // Shifting the bit pattern puts the highest byte first: the leading 10 is 0x41200000 and
        // becomes 41 20 00 00.
        auto const bits = std::bit_cast<std::uint32_t>(kBigram[i]);
        for (std::size_t b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<unsigned char>(bits >> (24 - 8 * b));
    }
    return bytes;
}

// The bytes of a text, its terminating NUL included.
template <std::size_t N> constexpr std::array<unsigned char, N> TextBytes(char const (&text)[N])
{
    std::array<unsigned char, N> bytes{};
    for (std::size_t i = 0; i < N; ++i)
        bytes[i] = static_cast<unsigned char>(text[i]);
    return bytes;
}

} // namespace

// Eight letters, eight line ends and the NUL make 17 bytes; the declared size must change with the
// text, or this does not compile.
std::array<unsigned char, 17> const fileRecList = TextBytes("A\nB\nC\nD\nE\nF\nG\nX\n");
std::array<unsigned char, 48> const fileNetwork = TextBytes("$vsm = A | B | C | D | E | F | G | X;\n(<$vsm>)\n");
std::array<unsigned char, 444> const fileBigram = BigEndianBytes();

std::string MouthModel(char mouth)
{
    // Checked before the resource path is built, so that only the eight known letters ever reach
    // it.
    if (!((mouth >= 'A' && mouth <= 'G') || mouth == 'X'))
        return {};
    QFile model(QStringLiteral(":/lipsync/%1.hmm").arg(QChar(mouth)));
    if (!model.open(QIODevice::ReadOnly))
        return {};
    // The size goes with the bytes below, since a binary model may hold NULs.
    QByteArray const bytes = model.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace LipSyncData
