#include "document/swfmodel/flaRead.h"

#include "foundation/files/PL_FileSpec.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>

namespace {

// Inflation output and input move in steps of this size, so memory follows what the body really gives.
constexpr std::size_t kInflateStep = 64 * 1024;

std::vector<std::uint8_t> ReadWholeStream(std::istream& stream)
{
    stream.seekg(0, std::ios::end);
    std::streamoff const length = stream.tellg();
    stream.seekg(0, std::ios::beg);
    if (!stream || length <= 0)
        return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    stream.read(reinterpret_cast<char*>(bytes.data()), length);
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(stream.gcount(), 0)));
    return bytes;
}

std::uint32_t LittleEndian32(std::uint8_t const* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

// The bytes inflation holds at once: its output buffer, its step buffer and zlib's own state, which zlib allocates
// through the hooks below.
class InflationMemory
{
public:
    void Add(std::size_t bytes)
    {
        m_held += bytes;
        m_peak = std::max(m_peak, m_held);
    }
    void Remove(std::size_t bytes) { m_held -= bytes; }
    std::size_t Peak() const { return m_peak; }

private:
    std::size_t m_held = 0;
    std::size_t m_peak = 0;
};

// zlib's allocations, each with its size in front so that its release can be counted.
voidpf CountedAlloc(voidpf opaque, uInt items, uInt size)
{
    std::size_t const bytes = std::size_t{items} * size;
    auto* const block = static_cast<std::max_align_t*>(std::malloc(sizeof(std::max_align_t) + bytes));
    if (!block)
        return Z_NULL;
    *reinterpret_cast<std::size_t*>(block) = bytes;
    static_cast<InflationMemory*>(opaque)->Add(bytes);
    return block + 1;
}

void CountedFree(voidpf opaque, voidpf address)
{
    std::max_align_t* const block = static_cast<std::max_align_t*>(address) - 1;
    static_cast<InflationMemory*>(opaque)->Remove(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}

class InflateStream
{
public:
    explicit InflateStream(InflationMemory& memory)
    {
        m_stream.zalloc = CountedAlloc;
        m_stream.zfree = CountedFree;
        m_stream.opaque = &memory;
        if (inflateInit(&m_stream) != Z_OK)
            throw flaRead::dekompressError();
    }
    ~InflateStream() { inflateEnd(&m_stream); }
    InflateStream(InflateStream const&) = delete;
    InflateStream& operator=(InflateStream const&) = delete;
    z_stream& operator*() { return m_stream; }

private:
    z_stream m_stream{};
};

// zlib's deflate gives at most this many bytes out for each byte in (its stored blocks aside, which give fewer):
// a body cannot inflate to more, whatever its length field claims.
constexpr std::uint64_t kMostInflationRatio = 1032;

// The most a body may inflate to, with the header: its declared length (a body that runs past it is refused), and
// no more than the cap.
std::size_t InflationLimit(std::uint32_t declared)
{
    return std::min(declared, flaRead::kMaxInflatedLength);
}

// The buffer for a body of that many compressed bytes: the limit, or less when the body cannot inflate that far. It
// takes it in one allocation and never grows, so a large movie is never copied while it grows.
std::size_t InflatedReserve(std::uint32_t declared, std::size_t bodyBytes)
{
    std::uint64_t const most = std::uint64_t{bodyBytes} * kMostInflationRatio + flaRead::kFileHeaderSize;
    return static_cast<std::size_t>(std::min(std::uint64_t{InflationLimit(declared)}, most));
}

// Appends what one step gave, within the limit and the buffer as reserved.
void AppendInflated(std::vector<std::uint8_t>& inflated, std::vector<std::uint8_t> const& step, std::size_t produced,
                    std::uint32_t declared, InflationMemory const& memory)
{
    if (inflated.size() + produced > InflationLimit(declared)) {
        if (declared > flaRead::kMaxInflatedLength)
            throw flaRead::tooLargeError(memory.Peak());
        throw flaRead::pastDeclaredLengthError(memory.Peak());
    }
    // Not reached for a body that really is deflated (it cannot give more than the reserve allows): refused rather
    // than let the buffer grow and hold its old copy while it does.
    if (inflated.size() + produced > inflated.capacity())
        throw flaRead::dekompressError(memory.Peak());
    inflated.insert(inflated.end(), step.begin(), step.begin() + static_cast<std::ptrdiff_t>(produced));
}

// The file with its body inflated: "FWS", then the version and the length bytes of the compressed header. The body
// is inflated as far as it goes, up to its declared length (and kMaxInflatedLength); a body that runs past it is
// refused, one that ends or breaks part of the way is kept as far as it inflated and marked cut short, and one that
// gives nothing at all is refused.
flaRead::FileImage Inflate(std::vector<std::uint8_t> const& file)
{
    std::uint32_t const declared = LittleEndian32(file.data() + 4);
    if (declared < flaRead::kFileHeaderSize)
        throw flaRead::dekompressError();
    InflationMemory memory;
    flaRead::FileImage image;
    std::vector<std::uint8_t>& inflated = image.bytes;
    inflated.reserve(InflatedReserve(declared, file.size() - flaRead::kFileHeaderSize));
    memory.Add(inflated.capacity());
    inflated.insert(inflated.end(), {'F', 'W', 'S'});
    inflated.insert(inflated.end(), file.begin() + 3, file.begin() + flaRead::kFileHeaderSize);

    InflateStream inflater(memory);
    z_stream& stream = *inflater;
    std::uint8_t const* input = file.data() + flaRead::kFileHeaderSize;
    std::size_t inputLeft = file.size() - flaRead::kFileHeaderSize;
    std::vector<std::uint8_t> step(kInflateStep);
    memory.Add(step.capacity());
    for (;;) {
        if (stream.avail_in == 0 && inputLeft > 0) {
            std::size_t const part = std::min(inputLeft, kInflateStep);
            stream.next_in = const_cast<Bytef*>(input);
            stream.avail_in = static_cast<uInt>(part);
            input += part;
            inputLeft -= part;
        }
        stream.next_out = step.data();
        stream.avail_out = static_cast<uInt>(step.size());
        uInt const inputBefore = stream.avail_in;
        int const result = inflate(&stream, Z_NO_FLUSH);
        std::size_t const produced = step.size() - stream.avail_out;
        AppendInflated(inflated, step, produced, declared, memory);
        if (result == Z_STREAM_END)
            break;
        bool const stalled = produced == 0 && stream.avail_in == inputBefore && inputLeft == 0;
        if ((result != Z_OK && result != Z_BUF_ERROR) || stalled) {
            if (inflated.size() == flaRead::kFileHeaderSize)
                throw flaRead::dekompressError(memory.Peak());
            image.cutShort = true;
            break;
        }
    }
    image.inflationPeak = memory.Peak();
    return image;
}

} // namespace

char const* flaRead::dekompressError::what() const noexcept
{
    return "Compressed SWF could not be decompressed";
}

char const* flaRead::tooLargeError::what() const noexcept
{
    return "Compressed SWF decompresses to more than the import takes";
}

char const* flaRead::pastDeclaredLengthError::what() const noexcept
{
    return "Compressed SWF decompresses to more than its header declares";
}

flaRead::ContainerScope::ContainerScope(flaRead& reader)
    : m_reader(reader), m_savedContainerEnd(reader.m_containerEnd), m_savedTagEnd(reader.m_tagEnd)
{
    reader.m_containerEnd = reader.Limit();
}

flaRead::ContainerScope::~ContainerScope()
{
    m_reader.m_containerEnd = m_savedContainerEnd;
    m_reader.m_tagEnd = m_savedTagEnd;
}

flaRead::Detour::Detour(flaRead& reader, std::size_t position)
    : m_reader(reader), m_position(reader.m_position), m_tagStart(reader.m_tagStart), m_tagEnd(reader.m_tagEnd),
      m_tagLength(reader.m_tagLength), m_containerEnd(reader.m_containerEnd), m_bitsLeft(reader.m_bitsLeft),
      m_bitBuffer(reader.m_bitBuffer), m_failed(reader.m_failed)
{
    reader.m_containerEnd = reader.m_data.size();
    reader.m_tagEnd = reader.m_data.size();
    reader.m_failed = false;
    reader.SetPosition(position);
}

flaRead::Detour::~Detour()
{
    m_reader.m_position = m_position;
    m_reader.m_tagStart = m_tagStart;
    m_reader.m_tagEnd = m_tagEnd;
    m_reader.m_tagLength = m_tagLength;
    m_reader.m_containerEnd = m_containerEnd;
    m_reader.m_bitsLeft = m_bitsLeft;
    m_reader.m_bitBuffer = m_bitBuffer;
    m_reader.m_failed = m_failed;
}

flaRead::flaRead(FileImage&& image)
    : m_tagEnd(image.bytes.size()), m_data(std::move(image.bytes)), m_containerEnd(m_data.size()),
      m_bodyCutShort(image.cutShort), m_inflationPeak(image.inflationPeak)
{
}

flaRead::flaRead(std::istream& stream) : flaRead(LoadFileImage(ReadWholeStream(stream))) {}

flaRead::flaRead(int length, void const* data)
    : flaRead(FileImage{std::vector<std::uint8_t>(static_cast<std::size_t>(std::max(length, 0)))})
{
    if (data && !m_data.empty())
        std::memcpy(m_data.data(), data, m_data.size());
}

std::unique_ptr<flaRead> flaRead::FromFileImage(void const* data, std::size_t length)
{
    auto const* const bytes = static_cast<std::uint8_t const*>(data);
    std::vector<std::uint8_t> file =
        data ? std::vector<std::uint8_t>(bytes, bytes + length) : std::vector<std::uint8_t>();
    return std::unique_ptr<flaRead>(new flaRead(LoadFileImage(std::move(file))));
}

std::unique_ptr<flaRead> flaRead::FromFile(PL_FileSpec const& file)
{
    std::ifstream stream;
    file.get_fstream(stream, std::ios::binary);
    if (!stream.is_open() || !stream)
        return nullptr;
    return std::make_unique<flaRead>(stream);
}

flaRead::FileImage flaRead::LoadFileImage(std::vector<std::uint8_t>&& file)
{
    // Only the first byte tells a compressed file; the movie parser checks the rest of the signature.
    if (file.size() > flaRead::kFileHeaderSize && file[0] == 'C')
        return Inflate(file);
    return FileImage{std::move(file)};
}

void flaRead::Rewind()
{
    m_tagStart = 0;
    m_tagLength = 0;
    m_tagEnd = m_data.size();
    m_containerEnd = m_data.size();
    m_position = 0;
    DropBits();
    m_failed = false;
}

bool flaRead::Has(std::size_t n)
{
    std::size_t const limit = Limit();
    if (m_position <= limit && limit - m_position >= n)
        return true;
    m_failed = true;
    return false;
}

void flaRead::SetPosition(std::size_t position)
{
    DropBits();
    m_position = std::min(position, m_data.size());
}

int flaRead::GetTag()
{
    DropBits();
    m_tagEnd = m_containerEnd;
    m_tagStart = m_position;
    m_tagLength = 0;
    // A header begun and not finished is a file cut inside it; no byte left at all is only the data's end.
    auto const cutHeader = [this] {
        m_tagCut = m_tagCut || m_position < Limit();
        m_tagEnd = m_position;
        return 0;
    };
    if (!Has(2))
        return cutHeader();
    std::uint16_t const word = GetWord();
    std::size_t length = word & 0x3F;
    if (length == 0x3F) {
        if (!Has(4))
            return cutHeader();
        length = GetDWord();
    }
    // A length running past the data or the container is cut to it; the handler finds the rest missing.
    std::size_t const bound = std::min(m_containerEnd, m_data.size());
    std::size_t const room = bound > m_position ? bound - m_position : 0;
    m_tagCut = m_tagCut || length > room;
    m_tagLength = std::min(length, room);
    m_tagEnd = m_position + m_tagLength;
    return word >> 6;
}

std::uint8_t flaRead::GetByte()
{
    DropBits();
    return Has(1) ? m_data[m_position++] : 0;
}

std::uint16_t flaRead::GetWord()
{
    DropBits();
    if (!Has(2)) {
        m_position = std::max(m_position, Limit());
        return 0;
    }
    std::uint16_t const value = static_cast<std::uint16_t>(m_data[m_position] | m_data[m_position + 1] << 8);
    m_position += 2;
    return value;
}

std::uint32_t flaRead::GetDWord()
{
    DropBits();
    if (!Has(4)) {
        m_position = std::max(m_position, Limit());
        return 0;
    }
    std::uint32_t const value = LittleEndian32(m_data.data() + m_position);
    m_position += 4;
    return value;
}

std::uint32_t flaRead::GetBits(long n)
{
    if (n == 0)
        return 0;
    if (n < 0 || n > 32) {
        m_failed = true;
        return 0;
    }
    std::uint64_t result = 0;
    long need = n;
    while (need > m_bitsLeft) {
        need -= m_bitsLeft;
        result |= std::uint64_t{m_bitBuffer} << need;
        m_bitBuffer = Has(1) ? m_data[m_position++] : 0;
        m_bitsLeft = 8;
    }
    m_bitsLeft -= static_cast<int>(need);
    result |= m_bitBuffer >> m_bitsLeft;
    m_bitBuffer &= (1u << m_bitsLeft) - 1u;
    return static_cast<std::uint32_t>(result);
}

std::int32_t flaRead::GetSBits(long n)
{
    std::uint32_t value = GetBits(n);
    if (n > 0 && n < 32 && (value >> (n - 1)) & 1u)
        value |= ~0u << n;
    return static_cast<std::int32_t>(value);
}

void flaRead::GetRect(SRECT* rect)
{
    DropBits();
    long const bits = static_cast<long>(GetBits(5));
    rect->xmin = GetSBits(bits);
    rect->xmax = GetSBits(bits);
    rect->ymin = GetSBits(bits);
    rect->ymax = GetSBits(bits);
}

void flaRead::GetMatrix(MATRIX* matrix)
{
    DropBits();
    // Two terms in one bit count, each present or absent by its flag bit.
    auto pair = [this](std::int32_t& first, std::int32_t& second, std::int32_t absent) {
        if (!GetBits(1)) {
            first = absent;
            second = absent;
            return;
        }
        long const bits = static_cast<long>(GetBits(5));
        first = GetSBits(bits);
        second = GetSBits(bits);
    };
    pair(matrix->scaleX, matrix->scaleY, 0x10000);
    pair(matrix->rotateSkew0, matrix->rotateSkew1, 0);
    long const bits = static_cast<long>(GetBits(5));
    matrix->translateX = GetSBits(bits);
    matrix->translateY = GetSBits(bits);
}

void flaRead::GetCxform(CXFORM* transform, bool withAlpha, bool& hasMultiply, bool& hasAdd)
{
    DropBits();
    hasAdd = GetBits(1) != 0;
    hasMultiply = GetBits(1) != 0;
    long const bits = static_cast<long>(GetBits(4));
    auto term = [&] { return static_cast<std::int16_t>(GetSBits(bits)); };
    *transform = CXFORM();
    if (hasMultiply) {
        transform->redMultiply = term();
        transform->greenMultiply = term();
        transform->blueMultiply = term();
        if (withAlpha)
            transform->alphaMultiply = term();
    }
    if (hasAdd) {
        transform->redAdd = term();
        transform->greenAdd = term();
        transform->blueAdd = term();
        if (withAlpha)
            transform->alphaAdd = term();
    }
}

std::array<std::uint8_t, 4> flaRead::GetColor(bool withAlpha)
{
    std::array<std::uint8_t, 4> colour{};
    colour[0] = GetByte();
    colour[1] = GetByte();
    colour[2] = GetByte();
    colour[3] = withAlpha ? GetByte() : 255;
    return colour;
}

char const* flaRead::GetString()
{
    DropBits();
    std::size_t const limit = Limit();
    if (m_position < limit) {
        auto const* const start = m_data.data() + m_position;
        if (auto const* const nul = static_cast<std::uint8_t const*>(std::memchr(start, 0, limit - m_position))) {
            m_position += static_cast<std::size_t>(nul - start) + 1;
            return reinterpret_cast<char const*>(start);
        }
    }
    m_position = std::max(m_position, limit);
    m_failed = true;
    return "";
}

void flaRead::GetNBytes(std::size_t n, void* destination)
{
    DropBits();
    std::size_t const available = GetBytesLeftInTag();
    std::size_t const copied = std::min(n, available);
    if (copied > 0)
        std::memcpy(destination, m_data.data() + m_position, copied);
    if (copied < n) {
        std::memset(static_cast<std::uint8_t*>(destination) + copied, 0, n - copied);
        m_failed = true;
    }
    m_position += copied;
}

void flaRead::ReadRestOfTagData(void* destination)
{
    GetNBytes(GetBytesLeftInTag(), destination);
}

void flaRead::SkipBytes(std::size_t n)
{
    std::size_t const available = GetBytesLeftInTag();
    if (n > available) {
        m_failed = true;
        n = available;
    }
    m_position += n;
}
