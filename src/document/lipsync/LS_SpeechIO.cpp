/*
 * Holds parameter frames of one fixed size in a single block from LipsyncMemoryManager and
 * converts them, in place, from the kind they are in to a target kind. Frames come from disk
 * through SpOpen, or are built in memory and then passed to SpOp; both first set the shared target
 * s_hcoerce, then allocate a block big enough for the converted frames, then run ConvertHMMData.
 * That order matters, because the block size is worked out from the target and the later steps
 * widen frames without reallocating here. At the other end, GetStreams copies out one frame and
 * splits it into the recogniser's streams.
 */
#include "document/lipsync/LS_SpeechIO.h"

#include "document/lipsync/LS_FilePtr.h"
#include "document/lipsync/LS_FrontEnd.h"
#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LS_SigP.h"
#include "document/lipsync/LipsyncMemoryManager.h"
#include "document/lipsync/Vector.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace LS {

namespace {

constexpr int kGrowthStep = 10000;
constexpr int kMaxSampPeriod = 1000000;

// Indexed by the base kind's number, so the order must follow the kind constants; Str2SampKind
// searches the same table in reverse.
char const* const kKindNames[] = {"WAVEFORM", "LPC",  "LPREFC", "LPCEPSTRA", "LPDELCEP",
                                  "IREFC",    "MFCC", "FBANK",  "MELSPEC",   "ANON"};
char const* const kFormatNames[] = {"NOHEAD", "SPED", "HMM",   "TIMIT",  "NIST",
                                    "SCRIBE", "AIFF", "SDES1", "SUNAU8", "ALIEN"};

short s_format = HMM;
bool s_formatSet = false;
// The target of conversions. ANON means that frames keep their kind, apart from IREFC, which
// ConvertHMMData turns into floats regardless.
short s_hcoerce = ANON;

std::string KindName(short kind)
{
    char buf[kMaxKindName];
    return SampKind2Str(kind, buf);
}

// Whether a description could be that of an HMM parameter file.
bool IsGoodHeader(std::int32_t nSamples, std::int32_t sampPeriod, std::int32_t sampSize, std::int32_t sampKind)
{
    // Also serves as the byte-order test in ReadHMMHeader, which swaps the fields when they fail
    // here. ANON is above MELSPEC and so is refused as the kind of stored data.
    return sampSize > 0 && nSamples >= 0 && sampKind >= 0 && (sampKind & kBaseMask) <= MELSPEC && sampPeriod > 0 &&
           sampPeriod <= kMaxSampPeriod;
}

void CheckHeader(DataFile const* f)
{
    if (!IsGoodHeader(f->nSamples, f->sampPeriod, f->sampSize, f->sampKind))
        Error(19, "GetHMMHeaderInfo: Bad Numbers in HMM format header");
}

// The bytes a file needs for its frames once coerced to the target: the static values, doubled with deltas, plus as
// many again with accelerations; waveforms keep their size. Never less than the frames held now.
std::int64_t CoercedSize(DataFile const* f)
{
    std::int64_t const held = std::int64_t(f->nSamples) * f->sampSize;
    // A waveform is not converted, so it needs no extra room.
    if (BaseSampKind(f->sampKind) == WAVEFORM)
        return held;
    // Four bytes per value even for IREFC, whose values arrive as shorts: 12 shorts take 24 bytes
    // but need 48 as floats. For 100 frames of 9 floats going to _E_D_A, the size is 3600, doubled
    // to 7200, plus 3600, which gives 10800 bytes, or 27 floats a frame.
    std::int64_t size = std::int64_t(f->nSamples) * SampBComp(f) * 4;
    if (HasDelta(f->sampKind) || HasDelta(s_hcoerce))
        size *= 2;
    if (HasAccs(f->sampKind) || HasAccs(s_hcoerce))
        size += std::int64_t(f->nSamples) * SampBComp(f) * 4;
    return std::max(size, held);
}

// A block from the allocator sized for the coerced frames.
void* AllocateCoerced(DataFile* f)
{
    std::int64_t const size = CoercedSize(f);
    // The size is worked out in 64 bits and must fit the 32-bit dataSize; a larger one takes the
    // same error path as a failed allocation.
    void* const block = size <= std::numeric_limits<std::int32_t>::max()
                            ? LipsyncMemoryManager::calloc(static_cast<unsigned long>(size), 1)
                            : nullptr;
    if (!block)
        Error(2, "LoadData: Cannot allocate memory for file data");
    f->dataSize = static_cast<std::int32_t>(size);
    return block;
}

// Stops unless the data block holds `bytes`.
void CheckRoom(DataFile const* f, std::int64_t bytes, char const* routine)
{
    if (bytes > f->dataSize)
        Error(999, "%s: Data block of %d bytes cannot hold %lld", routine, f->dataSize, static_cast<long long>(bytes));
}

// Stops unless the values per frame are those the kind's qualifiers describe, so that every block of a frame
// (statics, deltas, accelerations, their energies) lies where the kind says.
void CheckLayout(DataFile const* f)
{
    short const kind = f->sampKind;
    bool const floats = BaseSampKind(kind) != IREFC;
    int const n = SampNComp(f);
    int const blocks = HasAccs(kind) ? 3 : HasDelta(kind) ? 2 : 1;
    int const suppressed = HasNulle(kind) ? 1 : 0;
    int const basic = SampBComp(f);
    // With _E_D_A_N, 26 values give a basic block of (26 + 1) / 3 = 9, and 9 * 3 - 1 = 26 fits.
    // With 25 values the division truncates to 8, and 8 * 3 - 1 = 23 exposes the mismatch.
    bool const fits = f->sampSize % (floats ? 4 : 2) == 0 && basic >= 1 && n == basic * blocks - suppressed &&
                      (!HasNulle(kind) || (HasEnergy(kind) && HasDelta(kind))) && (!HasAccs(kind) || HasDelta(kind));
    if (!fits)
        Error(18, "ConvertHMMData: %d bytes per frame do not fit the kind %s", f->sampSize, KindName(kind).c_str());
}

// Removes the last value of each block, working from the back so that the indices still to be used
// stay valid. With 9 values per block these are 26, 17 and 8; when the static energy is already
// suppressed, the later ones sit one place lower, at 25 and 16.
void DeleteEnergies(DataFile* f)
{
    short const kind = f->sampKind;
    int const basic = SampBComp(f);
    int const suppressed = HasNulle(kind) ? 1 : 0;
    if (HasAccs(kind))
        DeleteComponents(f, 3 * basic - 1 - suppressed, 3 * basic - 1 - suppressed);
    if (HasDelta(kind))
        DeleteComponents(f, 2 * basic - 1 - suppressed, 2 * basic - 1 - suppressed);
    if (!suppressed)
        DeleteComponents(f, basic - 1, basic - 1);
    f->sampKind = static_cast<short>(kind & ~(kHasEnergy | kHasNullE));
}

// Drops the accelerations, or the deltas once no accelerations follow them. The qualifier is
// cleared last because SampBComp needs it to find the block size: of 27 values in three blocks, 18
// to 26 go.
void DeleteLastBlock(DataFile* f, short qualifier)
{
    int const n = SampNComp(f);
    DeleteComponents(f, n - SampBComp(f), n - 1);
    f->sampKind = static_cast<short>(f->sampKind & ~qualifier);
}

// The static values without energy of every frame through `convert`, the kind moved by `kindStep`.
template <typename Convert> void TransformFrames(DataFile* f, int kindStep, Convert convert)
{
    // Excludes the energy, which stays untouched behind the converted values, while n is the full
    // stride from frame to frame.
    int const dimen = SampDimen(f);
    int const n = SampNComp(f);
    Vector in(dimen);
    Vector out(dimen);
    for (int t = 0; t < f->nSamples; ++t) {
        float* const frame = f->Floats() + std::int64_t(t) * n;
        std::copy(frame, frame + dimen, in.Data());
        convert(in, out);
        std::copy(out.Data(), out.Data() + dimen, frame);
    }
    // The step is added to the base kind's number and leaves the qualifier bits alone, so the
    // numbering of the kinds must not change without the steps.
    f->sampKind = static_cast<short>(f->sampKind + kindStep);
}

// Chains single steps where there is no direct one, going through LPC or FBANK: LPREFC (2) becomes
// LPC (1) and then LPCEPSTRA (3). Each step updates the kind itself. Deltas and accelerations must
// be gone by now, since only the static values are transformed.
void ConvertBase(DataFile* f, short to)
{
    short const from = BaseSampKind(f->sampKind);
    if (!XformPossible(from, to)) {
        Error(20, "XformParms: Auto Transform from %s to %s not possible", KindName(from).c_str(),
              KindName(to).c_str());
    }
    switch (from) {
    case LPC:
        if (to == LPREFC)
            Xform2LPREFC(f);
        else
            Xform2LPCEPSTRA(f);
        break;
    case LPREFC:
        Xform2LPC(f);
        if (to == LPCEPSTRA)
            Xform2LPCEPSTRA(f);
        break;
    case LPCEPSTRA:
        Xform1LPCEPSTRA(f);
        if (to == LPREFC)
            Xform2LPREFC(f);
        break;
    case MELSPEC:
        Xform2FBANK(f);
        if (to == MFCC)
            Xform2MFCC(f);
        break;
    case FBANK:
        Xform2MFCC(f);
        break;
    default:
        break;
    }
}

// Reads the 12-byte header of an HMM parameter file into f; answers whether the file is of the other byte order
// (only a waveform may be).
bool ReadHMMHeader(std::FILE* file, DataFile* f)
{
    unsigned char bytes[kHMMHeaderSize];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        Error(19, "GetHMMHeaderInfo: Cannot read HMM format header");
    std::int32_t nSamples = 0;
    std::int32_t sampPeriod = 0;
    std::int16_t sampSize = 0;
    std::int16_t sampKind = 0;
    // Copied field by field, at offsets 0, 4, 8 and 10, so that neither alignment nor structure
    // padding matters.
    std::memcpy(&nSamples, bytes, 4);
    std::memcpy(&sampPeriod, bytes + 4, 4);
    std::memcpy(&sampSize, bytes + 8, 2);
    std::memcpy(&sampKind, bytes + 10, 2);
    bool swapped = false;
    if (!IsGoodHeader(nSamples, sampPeriod, sampSize, sampKind)) {
        SwapLong(&nSamples);
        SwapLong(&sampPeriod);
        SwapShort(&sampSize);
        SwapShort(&sampKind);
        if (!IsGoodHeader(nSamples, sampPeriod, sampSize, sampKind))
            Error(19, "GetHMMHeaderInfo: Bad Numbers in HMM format header");
        // ByteSwap handles 16-bit samples; parameter frames in the other byte order are refused.
        if (BaseSampKind(sampKind) != WAVEFORM)
            Error(19, "GetHMMHeaderInfo: Cannot byte swap vector data file");
        swapped = true;
    }
    f->nSamples = nSamples;
    f->sampPeriod = sampPeriod;
    f->sampSize = sampSize;
    f->sampKind = sampKind;
    f->hdrSize = kHMMHeaderSize;
    f->format = HMM;
    return swapped;
}

// Expects the header fields and s_hcoerce to be set, since the block is sized from both. The
// pointer in f is overwritten, so f must not own a block at this point.
void LoadData(std::FILE* file, DataFile* f)
{
    std::int64_t const needed = std::int64_t(f->nSamples) * f->sampSize;
    if (std::fseek(file, 0, SEEK_END) != 0)
        Error(3, "LoadData: Cannot seek to start of file data area");
    std::int64_t const fileSize = std::ftell(file);
    // Compared before allocating, so a header that claims more frames than the file holds stops
    // here.
    if (fileSize - f->hdrSize < needed)
        Error(21, "LoadData: File too small to hold %lld data bytes", static_cast<long long>(needed));
    f->data = AllocateCoerced(f);
    if (std::fseek(file, f->hdrSize, SEEK_SET) != 0)
        Error(3, "LoadData: Cannot seek to start of file data area");
    if (std::fread(f->data, 1, static_cast<std::size_t>(needed), file) != static_cast<std::size_t>(needed))
        Error(3, "LoadData: Cannot read data into memory");
}

// The converted frames, or the waveform swapped when it came in the other byte order.
void Coerce(DataFile* f, bool swapWaveform)
{
    if (BaseSampKind(f->sampKind) == WAVEFORM) {
        if (swapWaveform)
            ByteSwap(f);
        return;
    }
    if (s_format != HMM) {
        char name[kMaxKindName];
        Error(999, "SpOpen: No Convertor for format %s", Format2Str(s_format, name));
    }
    ConvertHMMData(f);
}

} // namespace

// Starts an empty file with a zeroed block of 10000 bytes that PutSample enlarges as needed. The
// caller releases the block with SpClose.
void SpCreate(int sampPeriod, int sampSize, short sampKind, DataFile* f)
{
    if (sampSize <= 0)
        Error(999, "SpCreate: Bad sample size %d", sampSize);
    void* const block = LipsyncMemoryManager::calloc(kGrowthStep, 1);
    if (!block)
        Error(2, "SpCreate: Cannot allocate memory for file data");
    f->nSamples = 0;
    f->sampPeriod = sampPeriod;
    f->sampSize = sampSize;
    f->hdrSize = kHMMHeaderSize;
    f->format = HMM;
    f->sampKind = sampKind;
    f->dataSize = kGrowthStep;
    f->data = block;
}

// Writes frame t, overwriting it or extending the file to t + 1 frames. The block may move, so
// pointers into the data do not survive a call.
void PutSample(DataFile* f, int t, void const* frame)
{
    if (t < 0)
        Error(999, "PutSample: Sample %d out of range", t);
    std::int64_t const needed = (std::int64_t(t) + 1) * f->sampSize;
    if (needed > f->dataSize) {
        // Grows by at least kGrowthStep to avoid a reallocation per frame. With 108-byte frames,
        // 92 fit in the first 10000 bytes; frame index 92 needs 10044, so the block grows to
        // 20000.
        std::int64_t const grown = std::max<std::int64_t>(std::int64_t(f->dataSize) + kGrowthStep, needed);
        void* const block = grown <= std::numeric_limits<std::int32_t>::max()
                                ? LipsyncMemoryManager::realloc(f->data, static_cast<unsigned long>(grown))
                                : nullptr;
        if (!block)
            Error(2, "PutSample: Unable to grow data file to %ld bytes", static_cast<long>(grown));
        // The added bytes are cleared, so that frames skipped over in a growing file read as zeros
        // instead of stray memory.
        std::memset(static_cast<char*>(block) + f->dataSize, 0, static_cast<std::size_t>(grown - f->dataSize));
        f->data = block;
        f->dataSize = static_cast<std::int32_t>(grown);
    }
    if (t >= f->nSamples)
        f->nSamples = t + 1;
    std::memcpy(static_cast<char*>(f->data) + std::int64_t(t) * f->sampSize, frame,
                static_cast<std::size_t>(f->sampSize));
}

void GetSample(DataFile const* f, int t, void* frame)
{
    if (t < 0 || t >= f->nSamples)
        Error(999, "GetSample: Sample %d outside the file of %d", t, f->nSamples);
    std::memcpy(frame, static_cast<char const*>(f->data) + std::int64_t(t) * f->sampSize,
                static_cast<std::size_t>(f->sampSize));
}

// Converts a file already in memory to the kind GetSampKind names. The frames move to a new block,
// because the present one may have room for the unconverted frames alone; the old block goes back
// to LipsyncMemoryManager and must have come from it.
void SpOp(DataFile* f)
{
    s_format = GetFormat();
    s_hcoerce = GetSampKind(nullptr);
    CheckHeader(f);
    std::int64_t const held = std::int64_t(f->nSamples) * f->sampSize;
    // Guards the copy below: the header fields may not describe more bytes than the block has.
    if (held > f->dataSize)
        Error(19, "GetHMMHeaderInfo: Bad Numbers in HMM format header");
    void* const block = AllocateCoerced(f);
    if (held > 0)
        std::memcpy(block, f->data, static_cast<std::size_t>(held));
    LipsyncMemoryManager::free(f->data);
    f->data = block;
    Coerce(f, false);
}

void SpClose(DataFile* f)
{
    LipsyncMemoryManager::free(f->data);
    f->data = nullptr;
}

// Reads a parameter file and leaves its converted frames in f, to be released with SpClose. The
// format and target must be set before LoadData, which sizes the block by the target.
void SpOpen(char const* path, DataFile* f)
{
    s_format = GetFormat();
    s_hcoerce = GetSampKind(nullptr);
    // The range check comes first because the next message uses the format as an index into
    // kFormatNames.
    if (s_format < NOHEAD || s_format > ALIEN)
        Error(999, "SpOpen: Unknown format %d", s_format);
    // The recogniser reads parameter files of its own format only.
    if (s_format != HMM)
        Error(999, "SpOpen: Format %s not supported", kFormatNames[s_format]);
    FilePtr file(std::fopen(path, "rb"));
    if (!file)
        Error(3, "SpOpen: Cannot open data file %s", path);
    bool const swapped = ReadHMMHeader(file.get(), f);
    LoadData(file.get(), f);
    Coerce(f, swapped);
    if (std::fclose(file.release()) != 0)
        Error(3, "SpOpen: Unable to close file %s", path);
}

void SpSave(char const* path, DataFile const* f)
{
    // The header stores the frame size in 16 bits, so a larger one is refused before the file is
    // created and an existing one truncated.
    if (f->sampSize <= 0 || f->sampSize > std::numeric_limits<std::int16_t>::max() || f->nSamples < 0)
        Error(3, "PutHMMHeaderInfo: Cannot write HMM format header");
    FilePtr file(std::fopen(path, "wb"));
    if (!file)
        Error(3, "SpSave: Cannot create data file %s for save", path);
    unsigned char header[kHMMHeaderSize];
    std::int16_t const sampSize = static_cast<std::int16_t>(f->sampSize);
    // Written in the machine's own byte order, the one ReadHMMHeader tries first.
    std::memcpy(header, &f->nSamples, 4);
    std::memcpy(header + 4, &f->sampPeriod, 4);
    std::memcpy(header + 8, &sampSize, 2);
    std::memcpy(header + 10, &f->sampKind, 2);
    if (std::fwrite(header, 1, sizeof header, file.get()) != sizeof header)
        Error(3, "PutHMMHeaderInfo: Cannot write HMM format header");
    // The frames follow the header directly, where SpOpen reads them.
    if (std::fseek(file.get(), kHMMHeaderSize, SEEK_SET) != 0)
        Error(3, "SpSave: Cannot seek to start of file data area for save to %s", path);
    std::size_t const bytes = static_cast<std::size_t>(std::int64_t(f->nSamples) * f->sampSize);
    if (bytes > 0 && std::fwrite(f->data, 1, bytes, file.get()) != bytes)
        Error(3, "SpSave: Cannot write data to file %s", path);
    // Closed by hand rather than by FilePtr, because buffered data may fail to reach the disk at
    // this point and the result has to be checked.
    if (std::fclose(file.release()) != 0)
        Error(3, "SpSave: Unable to close save file %s", path);
}

// Brings the frames to s_hcoerce by stripping what the target lacks, changing the base kind, then
// rebuilding derived blocks from the new statics. The kind is updated along with each change,
// because SampBComp and the helpers locate blocks by it. MFCC_E with 9 values thus grows to 18 and
// then 27 for MFCC_E_D_A.
void ConvertHMMData(DataFile* f)
{
    // Done ahead of the ANON test, so these shorts become floats even when no target is set.
    // Subtracting 3 takes IREFC (5) to LPREFC (2).
    if (BaseSampKind(f->sampKind) == IREFC) {
        CvtShort2Float(f);
        f->sampKind = static_cast<short>(f->sampKind - 3);
    }
    if (s_hcoerce == ANON || BaseSampKind(f->sampKind) == WAVEFORM)
        return;
    short target = s_hcoerce;
    // LPDELCEP is shorthand for cepstra with deltas; spelling it out lets the steps below treat
    // the deltas as an ordinary qualifier.
    if (BaseSampKind(target) == LPDELCEP)
        target = static_cast<short>((target & ~kBaseMask) | LPCEPSTRA | kHasDelta);
    if (HasNulle(target) && !(HasEnergy(target) && HasDelta(target)))
        Error(18, "ConvertHMMData: Null E only possible when _E_D set");
    if (HasAccs(target) && !HasDelta(target))
        Error(18, "ConvertHMMData: Accs _A only possible when _D set");
    // A suppressed static energy cannot come back.
    if (HasEnergy(target) && (!HasEnergy(f->sampKind) || (HasNulle(f->sampKind) && !HasNulle(target))))
        Error(18, "ConvertHMMData: Cannot create energy data");
    CheckLayout(f);
    if (f->sampKind == target)
        return;
    // A new base makes existing deltas and accelerations stale, so both are dropped below even
    // when the target wants them, and are computed afresh after ConvertBase.
    bool const baseDiffers = BaseSampKind(f->sampKind) != BaseSampKind(target);
    if (HasNulle(f->sampKind) && baseDiffers)
        Error(20, "XformParms: Auto Transform with _N not implemented");
    // Accelerations go before deltas, since DeleteLastBlock can only take the block at the end of
    // the frame.
    if (HasAccs(f->sampKind) && (!HasAccs(target) || baseDiffers))
        DeleteLastBlock(f, kHasAccs);
    if (HasDelta(f->sampKind) && (!HasDelta(target) || baseDiffers))
        DeleteLastBlock(f, kHasDelta);
    if (HasEnergy(f->sampKind) && !HasEnergy(target))
        DeleteEnergies(f);
    if (baseDiffers)
        ConvertBase(f, BaseSampKind(target));
    if (HasDelta(target) && !HasDelta(f->sampKind)) {
        // Regresses over the whole static block, energy included: values 0 to 8 when it holds 9.
        // The flag is set afterwards, as SampBComp would otherwise halve the block before the
        // deltas exist.
        DoRegression(f, 0, SampBComp(f) - 1, 2);
        f->sampKind = static_cast<short>(f->sampKind | kHasDelta);
    }
    if (HasAccs(target) && !HasAccs(f->sampKind)) {
        // Read again because the deltas have widened the frame. The accelerations are the
        // regression of that last block: values 9 to 17 of 18.
        int const n = SampNComp(f);
        DoRegression(f, n - SampBComp(f), n - 1, 2);
        f->sampKind = static_cast<short>(f->sampKind | kHasAccs);
    }
    // Left until last because the deltas are computed from the static energy. It is the final
    // value of the first block, index 8 of 9.
    if (HasNulle(target) && !HasNulle(f->sampKind)) {
        int const staticEnergy = SampBComp(f) - 1;
        DeleteComponents(f, staticEnergy, staticEnergy);
        f->sampKind = static_cast<short>(f->sampKind | kHasNullE);
    }
}

// Values per frame of any sort, energies and derived blocks included; IREFC and waveforms use two
// bytes a value, the rest four.
int SampNComp(DataFile const* f)
{
    return f->sampSize / (BaseSampKind(f->sampKind) == IREFC || BaseSampKind(f->sampKind) == WAVEFORM ? 2 : 4);
}

// The size of one block with its energy, counted as if a suppressed static energy were still
// there: 26 values with _E_D_A_N give 27 / 3 = 9. Accelerations are tested first because such a
// kind has the delta flag as well.
int SampBComp(DataFile const* f)
{
    int n = SampNComp(f);
    if (HasNulle(f->sampKind))
        ++n;
    if (HasAccs(f->sampKind))
        return n / 3;
    if (HasDelta(f->sampKind))
        return n / 2;
    return n;
}

int SampDimen(DataFile const* f)
{
    return SampBComp(f) - (HasEnergy(f->sampKind) ? 1 : 0);
}

short BaseSampKind(short kind)
{
    return static_cast<short>(kind & kBaseMask);
}

bool HasEnergy(short kind)
{
    return (kind & kHasEnergy) != 0;
}

bool HasDelta(short kind)
{
    return (kind & kHasDelta) != 0;
}

bool HasNulle(short kind)
{
    return (kind & kHasNullE) != 0;
}

bool HasAccs(short kind)
{
    return (kind & kHasAccs) != 0;
}

// The buffer must hold the longest name with all four qualifiers, LPCEPSTRA_E_D_N_A, which takes
// 18 bytes with the terminator.
char* SampKind2Str(short kind, char* buf)
{
    int const base = BaseSampKind(kind);
    std::string name = base <= ANON ? kKindNames[base] : "???";
    if (HasEnergy(kind))
        name += "_E";
    if (HasDelta(kind))
        name += "_D";
    if (HasNulle(kind))
        name += "_N";
    if (HasAccs(kind))
        name += "_A";
    std::memcpy(buf, name.c_str(), name.size() + 1);
    return buf;
}

// Peels two-character qualifiers off the end, in whatever order they come, and looks up the rest:
// MFCC_E_D_A loses _A, _D and _E and leaves MFCC. Qualifiers on ANON are discarded.
short Str2SampKind(char const* name)
{
    std::string base = name;
    short qualifiers = 0;
    while (base.size() > 2 && base[base.size() - 2] == '_') {
        switch (base.back()) {
        case 'A':
            qualifiers |= kHasAccs;
            break;
        case 'D':
            qualifiers |= kHasDelta;
            break;
        case 'E':
            qualifiers |= kHasEnergy;
            break;
        case 'N':
            qualifiers |= kHasNullE;
            break;
        default:
            Error(18, "Str2SampKind: unknown sampkind qualifier %s", name);
        }
        base.resize(base.size() - 2);
    }
    short kind = -1;
    for (short i = WAVEFORM; i <= ANON; ++i) {
        if (base == kKindNames[i])
            kind = i;
    }
    if (kind < 0)
        Error(1, "Str2SampKind: Unknown Sample Kind %s", name);
    if (kind == ANON)
        return ANON;
    if (kind == LPDELCEP) {
        kind = LPCEPSTRA;
        qualifiers |= kHasDelta;
    }
    return static_cast<short>(kind | qualifiers);
}

// The argument is ignored. The answer fixes the target of SpOp and SpOpen, and
// ExtractSoundFeatures assumes 27 floats per frame from it, so the two must change together.
short GetSampKind(char const*)
{
    return MFCC | kHasEnergy | kHasDelta | kHasAccs;
}

char* Format2Str(short format, char* buf)
{
    char const* const name = format >= NOHEAD && format <= ALIEN ? kFormatNames[format] : kFormatNames[ALIEN];
    std::memcpy(buf, name, std::strlen(name) + 1);
    return buf;
}

// A name not in the table gives ALIEN, just as Format2Str gives ALIEN's name for a number out of
// range.
short Str2Format(char const* name)
{
    for (short i = NOHEAD; i <= ALIEN; ++i) {
        if (std::strcmp(name, kFormatNames[i]) == 0)
            return i;
    }
    return ALIEN;
}

short GetFormat()
{
    return s_format;
}

void SetFormat(short format)
{
    s_format = format;
    s_formatSet = true;
}

// Holds until the next SpOp or SpOpen, which replace the target with GetSampKind's.
void SetCoerceKind(short kind)
{
    s_hcoerce = kind;
}

short GetCoerceKind()
{
    return s_hcoerce;
}

bool VAXOrder()
{
    return std::endian::native == std::endian::little;
}

// Order 0 stands for little-endian data and 1 for big-endian; any other value asks for no swap.
bool MustSwap(short order)
{
    if (order == 0)
        return !VAXOrder();
    if (order == 1)
        return VAXOrder();
    return false;
}

void SwapShort(short* p)
{
    // Unsigned, so that the right shift brings in no sign bits: 0x1234 becomes 0x3412.
    auto const value = static_cast<unsigned short>(*p);
    *p = static_cast<short>(static_cast<unsigned short>((value >> 8) | (value << 8)));
}

void SwapLong(int* p)
{
    auto const value = static_cast<unsigned int>(*p);
    *p = static_cast<int>((value >> 24) | ((value >> 8) & 0xff00u) | ((value << 8) & 0xff0000u) | (value << 24));
}

void ByteSwap(DataFile* f)
{
    if (BaseSampKind(f->sampKind) != WAVEFORM)
        Error(999, "Attempt to swap non-waveform data");
    auto* const samples = static_cast<short*>(f->data);
    // Counted from the bytes held, so frames of several 16-bit values are swapped in full.
    std::int64_t const count = std::int64_t(f->nSamples) * f->sampSize / 2;
    for (std::int64_t i = 0; i < count; ++i)
        SwapShort(samples + i);
}

// Lists the conversions ConvertBase can carry out: the three linear-prediction kinds convert both
// ways, while the filterbank kinds lead one way towards MFCC. A kind outside the list, such as
// WAVEFORM, converts to nothing.
bool XformPossible(short from, short to)
{
    switch (from) {
    case LPC:
    case LPREFC:
    case LPCEPSTRA:
        return to == LPC || to == LPREFC || to == LPCEPSTRA;
    case LPDELCEP:
    case IREFC:
    case MFCC:
        return to == from;
    case FBANK:
        return to == MFCC || to == FBANK;
    case MELSPEC:
        return to == MFCC || to == FBANK || to == MELSPEC;
    default:
        return false;
    }
}

void Xform2LPREFC(DataFile* f)
{
    TransformFrames(f, +1, [](Vector const& in, Vector& out) { LPC2RefC(in, out); });
}

void Xform2LPC(DataFile* f)
{
    TransformFrames(f, -1, [](Vector const& in, Vector& out) { RefC2LPC(in, out); });
}

void Xform2LPCEPSTRA(DataFile* f)
{
    TransformFrames(f, +2, [](Vector const& in, Vector& out) { LPC2Cepstrum(in, out); });
}

void Xform1LPCEPSTRA(DataFile* f)
{
    TransformFrames(f, -2, [](Vector const& in, Vector& out) { Cepstrum2LPC(in, out); });
}

void Xform2FBANK(DataFile* f)
{
    TransformFrames(f, -1, [](Vector const& in, Vector& out) {
        // Flooring at 1 keeps the logarithm at 0 or above and defined for zero or negative
        // channels.
        for (int i = 1; i <= in.Size(); ++i)
            out[i] = static_cast<float>(std::log(static_cast<double>(std::max(in[i], 1.0f))));
    });
}

void Xform2MFCC(DataFile* f)
{
    TransformFrames(f, -1, [](Vector const& in, Vector& out) { FBank2MFCC(in, out, in.Size()); });
}

// Removes values first to last, counted from 0 and inclusive, from each frame and closes the gaps.
// The frame size shrinks but the block does not, and the kind is left for the caller to correct.
void DeleteComponents(DataFile* f, int first, int last)
{
    int const n = SampNComp(f);
    if (first < 0 || last < first || last >= n)
        Error(999, "DeleteComponents: Values %d to %d outside the frame of %d", first, last, n);
    int const removed = last - first + 1;
    int const kept = n - removed;
    float* const data = f->Floats();
    for (std::int64_t t = 0; t < f->nSamples; ++t) {
        float const* const from = data + t * n;
        float* const to = data + t * kept;
        // Frames are packed front to back, so a write lands at or before the data still to be
        // read. Source and target can overlap, which is why this is memmove: dropping 9 of 27
        // values moves frame 1 from offset 27 to 18.
        std::memmove(to, from, sizeof(float) * static_cast<std::size_t>(first));
        std::memmove(to + first, from + last + 1, sizeof(float) * static_cast<std::size_t>(n - last - 1));
    }
    f->sampSize -= 4 * removed;
}

// Widens shorts to floats within the same block, which must already have room for twice the bytes.
// 32767 becomes 1.0. The kind still says IREFC on return, and ConvertHMMData adjusts it.
void CvtShort2Float(DataFile* f)
{
    std::int64_t const count = std::int64_t(f->nSamples) * f->sampSize / 2;
    CheckRoom(f, count * 4, "CvtShort2Float");
    auto const* const shorts = static_cast<short const*>(f->data);
    float* const floats = f->Floats();
    // From the end, so that no value is overwritten before it is read.
    for (std::int64_t i = count - 1; i >= 0; --i)
        floats[i] = static_cast<float>(shorts[i]) / 32767.0f;
    f->sampSize *= 2;
}

// widths[0] is the number of streams, with a negative one taken as 0, and widths[1] onwards are
// their sizes.
void MakeStreams(Streams* streams, short const* widths)
{
    if (widths[0] > Streams::kMaxStreams)
        Error(1000, "MakeStreams: %d streams requested (Max is %d)", widths[0], Streams::kMaxStreams);
    streams->numStreams = std::max<short>(widths[0], 0);
    for (int s = 1; s <= streams->numStreams; ++s)
        streams->vec[s] = new Vector(widths[s]);
}

void GetStreams(DataFile const* f, int t, Streams& streams)
{
    Vector frame(SampNComp(f));
    // Rejects kinds stored as shorts: a 24-byte IREFC frame counts 12 values, which would be 48
    // bytes as floats.
    if (f->sampSize != 4 * frame.Size())
        Error(999, "GetStreams: Frames of %d bytes are not floats", f->sampSize);
    GetSample(f, t, frame.Data());
    V2Streams(frame, streams, f->sampKind);
}

// Deals consecutive pieces of v out to the streams, whose sizes must add up to its length. When
// the last stream is meant for the energies, v itself is reordered first.
void V2Streams(Vector& v, Streams& streams, short kind)
{
    int const size = v.Size();
    int total = 0;
    for (int s = 1; s <= streams.numStreams; ++s)
        total += streams[s].Size();
    if (total != size)
        Error(999, "Vec2Streams: vec size=%d, total stream size=%d", size, total);
    int const numStreams = streams.numStreams;
    // Four streams, or three without accelerations, mean one per block plus one for energies.
    // Three streams with accelerations are a plain split, each block keeping its own energy.
    if ((numStreams == 4 || (numStreams == 3 && !HasAccs(kind))) && HasEnergy(kind)) {
        int const basic = (HasNulle(kind) ? size + 1 : size) / (HasAccs(kind) ? 3 : 2);
        int last = size - 1;
        if (HasAccs(kind)) {
            // With 27 values, the delta energy moves from 18 to 26, next to the acceleration
            // energy at 27. The static energy then moves from 9 to 25, leaving blocks at 1 to 8, 9
            // to 16 and 17 to 24 and the energies in order at 25 to 27.
            EShift(v, size - basic, size - 1);
            last = size - 2;
        }
        // A suppressed static energy is not in the frame, so there is nothing to move.
        if (!HasNulle(kind))
            EShift(v, basic, last);
    }
    int next = 1;
    for (int s = 1; s <= numStreams; ++s) {
        Vector& stream = streams[s];
        std::copy(v.Data() + next - 1, v.Data() + next - 1 + stream.Size(), stream.Data());
        next += stream.Size();
    }
}

// Works on a copy because V2Streams may reorder its input.
void Vec2Streams(Vector const& v, Streams& streams, short kind)
{
    Vector copy(v.Size());
    v.Copy(copy);
    V2Streams(copy, streams, kind);
}

// Moves element i to place j and shifts those between down by one, so the others keep their order.
// Positions count from 1.
void EShift(Vector& v, int i, int j)
{
    if (i < 1 || j < i || j > v.Size())
        Error(999, "EShift: Cannot move element %d to %d of %d", i, j, v.Size());
    float const moved = v[i];
    for (int k = i; k < j; ++k)
        v[k] = v[k + 1];
    v[j] = moved;
}

void SpIO_reset_globals() noexcept
{
    s_format = HMM;
    s_formatSet = false;
    s_hcoerce = ANON;
}

} // namespace LS
