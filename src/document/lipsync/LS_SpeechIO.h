#pragma once

#include "document/lipsync/DataFile.h"
#include "document/lipsync/Streams.h"

// The speech data container's life (in-memory creation, frame access, opening for recognition, files), the parameter
// kinds with their qualifiers, the coercion of frames to the kind the models need, byte order and the stream split.
// Process-wide state (the file format, the coercion target) is restored by SpIO_reset_globals. Failures throw
// LS_RecogniserError through Error.
//
// Parameter files of the HMM format hold a 12-byte header (frames int32, period int32, bytes per frame int16, kind
// int16) and the frames, all in the machine's byte order. A file of the other order is recognised by its header:
// waveforms are swapped, parameter files refused.
namespace LS {

class Vector;

// Base parameter kinds, in the low 6 bits of a kind.
enum SampKindBase : short
{
    WAVEFORM = 0,
    LPC = 1,
    LPREFC = 2,
    LPCEPSTRA = 3,
    LPDELCEP = 4,
    IREFC = 5,
    MFCC = 6,
    FBANK = 7,
    MELSPEC = 8,
    ANON = 9
};

// Qualifiers.
constexpr short kHasEnergy = 0x40; // _E: log energy included
constexpr short kHasNullE = 0x80;  // _N: absolute log energy suppressed
constexpr short kHasDelta = 0x100; // _D: deltas appended
constexpr short kHasAccs = 0x200;  // _A: accelerations appended
constexpr short kBaseMask = 0x3f;

// File format codes.
enum FileFormat : short
{
    NOHEAD = 0,
    SPED = 1,
    HMM = 2,
    TIMIT = 3,
    NIST = 4,
    SCRIBE = 5,
    AIFF = 6,
    SDES1 = 7,
    SUNAU8 = 8,
    ALIEN = 9
};

// The bytes a buffer for SampKind2Str and Format2Str must hold.
constexpr int kMaxKindName = 32;
// The bytes of the HMM format's header.
constexpr int kHMMHeaderSize = 12;

// An empty in-memory file with a 10000-byte block.
void SpCreate(int sampPeriod, int sampSize, short sampKind, DataFile* f);
// Stores frame t (from 0), growing the file (and its block, by at least 10000 bytes) when t lies beyond its end.
void PutSample(DataFile* f, int t, void const* frame);
// Copies frame t out; status 999 outside the file.
void GetSample(DataFile const* f, int t, void* frame);
// Opens an in-memory file for recognition: checks it as a header would be, gives it a block with room for the
// coerced frames, and coerces parameter frames to the target kind (MFCC_E_D_A).
void SpOp(DataFile* f);
// Frees the data block.
void SpClose(DataFile* f);
// Reads a speech file of the current format (only HMM is supported) and coerces it as SpOp does.
void SpOpen(char const* path, DataFile* f);
// Writes the file in the HMM format.
void SpSave(char const* path, DataFile const* f);
// Coerces the frames to the target kind (below).
void ConvertHMMData(DataFile* f);

// Values per frame; basic (static) values per frame, a suppressed energy included; static values without energy.
int SampNComp(DataFile const* f);
int SampBComp(DataFile const* f);
int SampDimen(DataFile const* f);

short BaseSampKind(short kind);
bool HasEnergy(short kind);
bool HasDelta(short kind);
bool HasNulle(short kind);
bool HasAccs(short kind);
// The base name and the qualifiers in the order _E, _D, _N, _A; buf holds kMaxKindName bytes.
char* SampKind2Str(short kind, char* buf);
short Str2SampKind(char const* name);
// The coercion target of the recogniser: always the kind of "MFCC_E_D_A".
short GetSampKind(char const* name);
char* Format2Str(short format, char* buf);
// ALIEN for an unknown name.
short Str2Format(char const* name);
short GetFormat();
void SetFormat(short format);
// The kind ConvertHMMData coerces to until SpOp or SpOpen chooses the recogniser's (tests and tools).
void SetCoerceKind(short kind);
short GetCoerceKind();

// Whether this machine stores numbers least significant byte first (it does).
bool VAXOrder();
// Whether data of the order (0 little-endian, 1 big-endian, anything else native) must be swapped here.
bool MustSwap(short order);
void SwapShort(short* p);
void SwapLong(int* p);
// Swaps every 16-bit sample of a waveform file; status 999 for other kinds.
void ByteSwap(DataFile* f);

bool XformPossible(short from, short to);
void Xform2LPREFC(DataFile* f);
void Xform2LPC(DataFile* f);
void Xform2LPCEPSTRA(DataFile* f);
void Xform1LPCEPSTRA(DataFile* f);
void Xform2FBANK(DataFile* f);
void Xform2MFCC(DataFile* f);
// Removes values first ... last (from 0) of every frame.
void DeleteComponents(DataFile* f, int first, int last);
// Widens 16-bit values to floats (value / 32767).
void CvtShort2Float(DataFile* f);

// widths[0] is the number of streams (at most 4), widths[1 ...] their widths.
void MakeStreams(Streams* streams, short const* widths);
// Frame t (from 0) split into the streams by the file's kind.
void GetStreams(DataFile const* f, int t, Streams& streams);
// Splits v into the streams, moving the energy values behind the cepstra first; V2Streams reorders v in place,
// Vec2Streams works on a copy.
void V2Streams(Vector& v, Streams& streams, short kind);
void Vec2Streams(Vector const& v, Streams& streams, short kind);
// Moves element i to position j, shifting i+1 ... j down by one (from 1).
void EShift(Vector& v, int i, int j);

void SpIO_reset_globals() noexcept;

} // namespace LS
