/*
 * Keeps one table of interned names and turns label files into linked lists of levels, each with
 * its own array of timed labels. LOpen picks a loader by format; the text loaders pull tokens from
 * GetTrSym through shared look-ahead state, while the SPED loader reads fixed binary records. All
 * of them turn names into table cells with GetLabId, so equal names share one cell and later
 * searches compare pointers instead of text. The scanner, format and option settings are
 * process-wide, so only one file can be scanned at a time, and InitTrScan must prime the scanner
 * before the first token is used. Label arrays are counted from 1 and live in LipsyncMemoryManager
 * memory, which LClose gives back; the names stay in the table.
 */
#include "document/lipsync/LS_Labels.h"

#include "document/lipsync/LS_CLocaleScope.h"
#include "document/lipsync/LS_FilePtr.h"
#include "document/lipsync/LS_NewArray.h"
#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/LipsyncMemoryManager.h"
#include "document/lipsync/NameCell.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <limits>
#include <memory>
#include <string>

namespace LS {

namespace {

// Labels are allocated in blocks of this many.
constexpr int kLabelChunk = 100;
// A name read by ReadLabel holds at most this many characters.
constexpr int kMaxLabelName = 99;
// A token of a label file holds at most this many characters.
constexpr int kMaxToken = 255;

// The kinds of token GetTrSym reports: end of file, end of line, comma, slash, integer, float and
// any other text.
enum TrSym
{
    T_EOF,
    T_EOL,
    T_COM,
    T_SLA,
    T_INT,
    T_FLT,
    T_STR
};

// Heads of the bucket chains, linked through NameCell::next with the newest cell first.
NameCell* hashtab[kHashSize] = {};
short format = HMM;
short formatSet = 0;
bool useSTime = false;
bool stripTriPhones = false;
// The tokenizer: the look-ahead character, the current token and its values.
int curch = ' ';
// The token's kind decides which value is current: trInt is set only for T_INT and trFlt only for
// T_FLT, and otherwise they keep older values. trStr holds the text of words and numbers alike and
// is empty for the other kinds.
TrSym trSym = T_EOF;
int trInt = 0;
float trFlt = 0;
char trStr[kMaxToken + 1] = {};
int numChunks = 0;
char const* const kScribeTags[] = {"LBB:", "LBA:", "UTS:"};
// The tags that start a label line in a SCRIBE file; tokens must match one of them exactly, colon
// included.
char const* scribeMap[3] = {kScribeTags[0], kScribeTags[1], kScribeTags[2]};

// Multiplies by 31 and adds each character, wrapping at 32 bits. For "ab" this gives 97 x 31 + 98
// = 3105, and 3105 % 701 is bucket 301. The cast through signed char makes characters above 127
// hash alike whether or not plain char is signed.
unsigned int Hash(char const* name)
{
    std::uint32_t h = 0;
    for (char const* c = name; *c; ++c)
        h = h * 31u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*c)));
    return h % kHashSize;
}

bool IsBlank(int c)
{
    return c == ' ' || c == '\t';
}

bool IsWhite(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether the token is a number: digits with an optional leading "-" and "." after the first character.
bool IsNumber(char const* token, bool* isFloat)
{
    char const* c = token;
    if (*c == '-')
        ++c;
    bool digits = false;
    *isFloat = false;
    // The point is compared with the start of the token, sign included, so "1.5" and "-.5" are
    // floats but ".5" is text. A lone "-" has no digits and is text too. isFloat means something
    // only when the result is true.
    for (char const* p = c; *p; ++p) {
        if (std::isdigit(static_cast<unsigned char>(*p)))
            digits = true;
        else if (*p == '.' && p != token)
            *isFloat = true;
        else
            return false;
    }
    return digits;
}

// Reads one token, starting from the character already in curch and leaving the first unused
// character there for the next call. Each path must therefore move curch past what it consumed, or
// the same token would come back forever.
void GetTrSym(std::FILE* file)
{
    while (IsBlank(curch))
        curch = std::fgetc(file);
    if (curch == ';') {
        // The comment stops before the line end, which is then reported as T_EOL, so a label
        // followed by a comment still ends its line. A ";" inside a token does not start a
        // comment.
        while (curch != EOF && curch != '\n' && curch != '\r')
            curch = std::fgetc(file);
    }
    trStr[0] = '\0';
    switch (curch) {
    case EOF:
        trSym = T_EOF;
        return;
    case '\n':
        trSym = T_EOL;
        curch = std::fgetc(file);
        return;
    case '\r':
        trSym = T_EOL;
        curch = std::fgetc(file);
        // A carriage return and line feed pair counts as one line end.
        if (curch == '\n')
            curch = std::fgetc(file);
        return;
    case ',':
        trSym = T_COM;
        curch = std::fgetc(file);
        return;
    case '/':
        trSym = T_SLA;
        curch = std::fgetc(file);
        // Line ends are swallowed here as well, so the separator "/ \n" written by LSave gives a
        // single T_SLA with no T_EOL after it.
        while (IsWhite(curch))
            curch = std::fgetc(file);
        return;
    default:
        break;
    }
    int length = 0;
    while (curch != EOF && !IsWhite(curch) && curch != ',') {
        // Tested before the write, so at most 255 characters are stored and the terminator still
        // fits in the 256 bytes.
        if (length == kMaxToken)
            Error(7, "GetTrSym: Label name longer than %d characters", kMaxToken);
        trStr[length++] = static_cast<char>(curch);
        curch = std::fgetc(file);
    }
    trStr[length] = '\0';
    bool isFloat = false;
    if (!IsNumber(trStr, &isFloat)) {
        trSym = T_STR;
        // Stripping comes after the number test, so the sign of "-5" survives, and a word whose
        // stripped form is all digits remains a T_STR.
        if (stripTriPhones)
            TriStrip(trStr);
        return;
    }
    errno = 0;
    if (isFloat) {
        trSym = T_FLT;
        // The C locale keeps "." as the decimal point whatever locale the process uses.
        trFlt = strtof_l(trStr, nullptr, LS_CLocaleScope::CLocale());
    } else {
        trSym = T_INT;
        long const value = std::strtol(trStr, nullptr, 10);
        // Both tests matter: where long is 32 bits only ERANGE reveals an overflow, and where it
        // is 64 bits the comparison with the int limits does.
        if (errno == ERANGE || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            Error(7, "GetTrSym: Number %s out of range", trStr);
        trInt = static_cast<int>(value);
    }
}

// Replaces the look-ahead character left over from the previous file and loads the first token, so
// loaders can test trSym at once.
void InitTrScan(std::FILE* file)
{
    curch = std::fgetc(file);
    GetTrSym(file);
}

void SkipEndOfLines(std::FILE* file)
{
    while (trSym == T_EOL)
        GetTrSym(file);
}

// A time read from a label file in its own unit, in 100 ns units.
int ScaledTime(int value, int scale, char const* routine)
{
    // Widened before multiplying so that the product itself cannot overflow: 4000000 x 625 is
    // 2500000000, beyond an int, and is reported instead of wrapping.
    std::int64_t const scaled = std::int64_t(value) * scale;
    if (scaled < std::numeric_limits<int>::min() || scaled > std::numeric_limits<int>::max())
        Error(7, "%s: Time %d out of range", routine, value);
    return static_cast<int>(scaled);
}

Label MakeLabel(char const* name, int start, int end, float score)
{
    Label label;
    label.labid = GetLabId(name, true);
    label.start = start;
    label.end = end;
    label.score = score;
    return label;
}

// Each line is an optional start, an optional end, a name and an optional score. "0 500000 sil
// -1.5" gives start 0, end 500000 and score -1.5; a single number before the name is the start,
// and absent times stay -1. A slash opens a further level, and anything else after the labels
// except the end of the file is an error.
LabList* LoadHMMLabels(std::FILE* file)
{
    LabList* const transcription = CreateLabList();
    LabList* level = transcription;
    InitTrScan(file);
    while (true) {
        SkipEndOfLines(file);
        while (trSym == T_INT || trSym == T_STR) {
            int start = -1;
            int end = -1;
            if (trSym == T_INT) {
                start = trInt;
                GetTrSym(file);
                if (trSym == T_INT) {
                    end = trInt;
                    GetTrSym(file);
                }
            }
            if (trSym != T_STR)
                Error(7, "LoadHMMLabels: Label Name Expected");
            // Copied because reading the next token overwrites trStr.
            std::string const name = trStr;
            GetTrSym(file);
            float score = 0;
            if (trSym == T_INT || trSym == T_FLT) {
                score = trSym == T_INT ? static_cast<float>(trInt) : trFlt;
                GetTrSym(file);
            }
            if (trSym != T_EOL && trSym != T_EOF)
                Error(7, "LoadHMMLabels: End of Line Expected");
            AddLabel(level, MakeLabel(name.c_str(), start, end, score));
            SkipEndOfLines(file);
        }
        if (trSym != T_SLA)
            break;
        GetTrSym(file);
        // Later labels go to the new level, while transcription keeps pointing at the first one,
        // which is what the caller receives.
        level = CreateLabList();
        AppendLabList(level, transcription);
    }
    if (trSym != T_EOF)
        Error(7, "LoadHMMLabels: Junk at end of HMM transcription");
    return transcription;
}

// Every line must hold a start, an end and a name. Times are multiplied by 625 unless sample times
// are in use, so 1600 becomes 1000000.
LabList* LoadTIMITLabels(std::FILE* file)
{
    LabList* const transcription = CreateLabList();
    int const scale = useSTime ? 1 : 625;
    InitTrScan(file);
    for (SkipEndOfLines(file); trSym != T_EOF; SkipEndOfLines(file)) {
        if (trSym != T_INT)
            Error(7, "LoadTIMITLabels: Start Time expected in TIMIT Label File");
        int const start = trInt;
        GetTrSym(file);
        if (trSym != T_INT)
            Error(7, "LoadTIMITLabels: End Time expected in TIMIT Label File");
        int const end = trInt;
        GetTrSym(file);
        if (trSym != T_STR)
            Error(7, "LoadTIMITLabels: Label Name expected in TIMIT Label File");
        char const* const routine = "LoadTIMITLabels";
        // trStr can be passed without a copy because MakeLabel interns the name before the next
        // token is read.
        AddLabel(transcription,
                 MakeLabel(trStr, ScaledTime(start, scale, routine), ScaledTime(end, scale, routine), 0));
        GetTrSym(file);
    }
    return transcription;
}

// Assembles the bytes in unsigned arithmetic, so the result depends neither on the machine's byte
// order nor on shifting into a sign bit. Bytes 0, 0, 1, 2 give 258.
std::int32_t BigEndian32(unsigned char const* bytes)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) << 24 |
                                     static_cast<std::uint32_t>(bytes[1]) << 16 |
                                     static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]));
}

// Each 16-byte record has a length byte, up to 7 name characters, the start at offset 8 and the
// end at offset 12, both big-endian. A stored time of 258 becomes 2580 unless sample times are in
// use.
LabList* LoadSPEDLabels(std::FILE* file)
{
    LabList* const transcription = CreateLabList();
    int const scale = useSTime ? 1 : 10;
    unsigned char record[16];
    while (true) {
        std::size_t const got = std::fread(record, 1, sizeof record, file);
        if (got == 0)
            break;
        auto const length = static_cast<signed char>(record[0]);
        // A read of 0 bytes is the normal end, but a partial record is an error. Length bytes from
        // 128 up turn negative through the signed cast and are rejected with those above 7.
        if (got != sizeof record || length < 0 || length > 7)
            Error(7, "LoadSPEDLabels: Bad Label in SPED file");
        std::string const name(reinterpret_cast<char const*>(record + 1), static_cast<std::size_t>(length));
        char const* const routine = "LoadSPEDLabels";
        AddLabel(transcription, MakeLabel(name.c_str(), ScaledTime(BigEndian32(record + 8), scale, routine),
                                          ScaledTime(BigEndian32(record + 12), scale, routine), 0));
    }
    return transcription;
}

bool IsScribeTag(char const* token)
{
    for (char const* tag : scribeMap) {
        if (std::strcmp(token, tag) == 0)
            return true;
    }
    return false;
}

// Skips tokens up to the next tag; false at the end of the file.
bool SkipToScribeTag(std::FILE* file)
{
    // The current token is tested before any is read, so a tag already reached is not skipped.
    while (trSym != T_EOF && !(trSym == T_STR && IsScribeTag(trStr)))
        GetTrSym(file);
    return trSym != T_EOF;
}

int ScribeIndex(std::FILE* file, char const* message, int count)
{
    if (trSym != T_INT)
        Error(7, message, count);
    // Saved first, because GetTrSym may replace trInt.
    int const value = trInt;
    GetTrSym(file);
    return value;
}

void ScribeComma(std::FILE* file, int count)
{
    if (trSym != T_COM)
        Error(7, "LoadSCRIBELabels: Comma expected [%d]\n", count);
    GetTrSym(file);
}

// After the tag come indices separated by commas, then the words of the label. "LBB: 10, 15, 20, a
// b" gives the name "a_b" from 10 to 20, or 5000 to 10000 with the default period of 500. "UTS:"
// lines have no middle index. Text between tagged lines is skipped, but a file without any tag is
// an error.
LabList* LoadSCRIBELabels(std::FILE* file)
{
    LabList* const transcription = CreateLabList();
    // Sample times take precedence over SAMPPERIOD. The variable is looked up first because
    // GetEnvValue treats a missing one as an error.
    int const period = useSTime ? 1 : std::getenv("SAMPPERIOD") ? GetEnvValue("SAMPPERIOD") : 500;
    InitTrScan(file);
    if (!SkipToScribeTag(file))
        Error(7, "LoadSCRIBELabels: Unexpected EOF");
    int count = 0;
    do {
        ++count;
        bool const utterance = std::strcmp(trStr, "UTS:") == 0;
        GetTrSym(file);
        int const start = ScribeIndex(file, "LoadSCRIBELabels: Start Index expected [%d]\n", count);
        ScribeComma(file, count);
        if (!utterance) {
            ScribeIndex(file, "LoadSCRIBELabels: Start Index expected [%d]\n", count); // the middle, unused
            ScribeComma(file, count);
        }
        int const end = ScribeIndex(file, "LoadSCRIBELabels: End Index expected [%d]\n", count);
        ScribeComma(file, count);
        std::string name;
        // Numbers may be part of the label too, since trStr keeps their original text.
        while (trSym == T_STR || trSym == T_INT || trSym == T_FLT) {
            if (!name.empty())
                name += '_';
            name += trStr;
            GetTrSym(file);
        }
        if (name.empty())
            Error(7, "LoadSCRIBELabels: Label expected [%d]\n", count);
        if (trSym != T_EOL && trSym != T_EOF)
            Error(7, "LoadSCRIBELabels: End of Line expected [%d]\n", count);
        char const* const routine = "LoadSCRIBELabels";
        AddLabel(transcription,
                 MakeLabel(name.c_str(), ScaledTime(start, period, routine), ScaledTime(end, period, routine), 0));
    } while (SkipToScribeTag(file));
    return transcription;
}

// How many labels the array can hold, worked out from the size of its block. One slot is taken off
// because labs[0] is not used: 101 slots hold 100 labels. Gives 0 without an array or a current
// memory manager.
int Capacity(LabList const* list)
{
    LipsyncMemoryManager* const memory = LipsyncMemoryManager::Current();
    return memory && list->labs ? static_cast<int>(memory->GetPtrSize(list->labs) / sizeof(Label)) - 1 : 0;
}

} // namespace

// Labels that already exist keep their old cells, so after this a search with a newly created cell
// of the same name no longer matches them.
void InitLabel()
{
    for (NameCell*& bucket : hashtab)
        bucket = nullptr;
}

// Returns the same cell for the same text, which is what lets NumCases and GetCase compare
// pointers.
NameCell* GetLabId(char const* name, bool create)
{
    unsigned int const bucket = Hash(name);
    for (NameCell* cell = hashtab[bucket]; cell; cell = cell->next) {
        if (std::strcmp(cell->name, name) == 0)
            return cell;
    }
    if (!create)
        return nullptr;
    std::size_t const length = std::strlen(name);
    auto* const text = static_cast<char*>(LipsyncMemoryManager::malloc(static_cast<unsigned long>(length) + 1));
    if (!text)
        Error(2, "NewCell: Cannot allocate space for Label Name");
    std::memcpy(text, name, length + 1);
    auto* const cell = new NameCell;
    // The cell is filled in before it becomes the bucket head, so the chain stays whole if an
    // allocation fails earlier.
    cell->name = text;
    cell->next = hashtab[bucket];
    hashtab[bucket] = cell;
    return cell;
}

// "a-b+c" becomes "b", and "x-y-z+w" becomes "y-z". The regions overlap, hence memmove, and the
// extra byte carries the terminator along. The search for "+" runs on the text already shifted.
void TriStrip(char* name)
{
    if (char* const minus = std::strchr(name, '-'))
        std::memmove(name, minus + 1, std::strlen(minus + 1) + 1);
    if (char* const plus = std::strrchr(name, '+'))
        *plus = '\0';
}

// Stops after 99 characters, leaving the rest of a longer name in the stream for the next call.
// Line ends are not skipped, so at the end of a line the buffer becomes empty and the result is
// false.
bool ReadLabel(std::istream& in, char* buffer)
{
    while (IsBlank(in.peek()))
        in.get();
    int length = 0;
    while (length < kMaxLabelName) {
        int const c = in.peek();
        if (c == std::char_traits<char>::eof() || IsWhite(c))
            break;
        buffer[length++] = static_cast<char>(in.get());
    }
    buffer[length] = '\0';
    return length > 0;
}

short GetLFormat()
{
    if (formatSet)
        return format;
    if (char const* const name = std::getenv("HLFORMAT"))
        return Str2Format(name);
    return HMM;
}

// The separate flag lets an explicit HMM override HLFORMAT, which the value of format alone could
// not show.
void SetLFormat(short labelFormat)
{
    format = labelFormat;
    formatSet = 1;
}

void UseSampleTime()
{
    useSTime = true;
}

void LTriStrip(bool strip)
{
    stripTriPhones = strip;
}

int GetEnvValue(char const* name)
{
    char const* const value = std::getenv(name);
    if (!value)
        Error(1, "GetEnvValue: Need Integer Environment Var %s", name);
    errno = 0;
    long const number = std::strtol(value, nullptr, 10);
    // Requiring a digit first rejects an empty value, leading blanks and signs, so the result is
    // never negative.
    if (!std::isdigit(static_cast<unsigned char>(value[0])) || errno == ERANGE ||
        number > std::numeric_limits<int>::max())
        Error(1, "GetEnvValue: %s must be an integer", name);
    return static_cast<int>(number);
}

LabList* LOpen(char const* path)
{
    short const labelFormat = GetLFormat();
    // SPED records are binary, and text mode could alter their bytes on platforms that translate
    // line ends.
    FilePtr file(std::fopen(path, labelFormat == SPED ? "rb" : "r"));
    if (!file)
        Error(3, "LOpen: Unable to open label file %s", path);
    switch (labelFormat) {
    case SPED:
        return LoadSPEDLabels(file.get());
    case HMM:
        return LoadHMMLabels(file.get());
    case TIMIT:
        return LoadTIMITLabels(file.get());
    case SCRIBE:
        return LoadSCRIBELabels(file.get());
    default:
        Error(1, "LOpen: Illegal label file format [%d]", labelFormat);
    }
    return nullptr;
}

void LSave(char const* path, LabList const* transcription)
{
    FilePtr file(std::fopen(path, "w"));
    if (!file)
        Error(3, "LSave: Unable to create label file %s", path);
    // Stays in force until the function returns, so "%f" writes the "." that IsNumber expects when
    // the file is read back.
    LS_CLocaleScope const cLocale;
    for (LabList const* level = transcription; level; level = level->next) {
        if (level != transcription)
            std::fprintf(file.get(), "/ \n");
        bool starts = false;
        bool ends = false;
        bool scores = false;
        // Columns are chosen per level: once one label has a start, every line of that level gets
        // one, with -1 for labels lacking it. The same goes for ends, and for scores other than 0.
        for (int i = 1; i <= level->numLabs; ++i) {
            starts = starts || level->labs[i].start >= 0;
            ends = ends || level->labs[i].end >= 0;
            scores = scores || level->labs[i].score != 0;
        }
        for (int i = 1; i <= level->numLabs; ++i) {
            Label const& label = level->labs[i];
            if (starts)
                std::fprintf(file.get(), "%d ", label.start);
            if (ends)
                std::fprintf(file.get(), "%d ", label.end);
            std::fprintf(file.get(), "%s ", label.labid->name);
            if (scores)
                std::fprintf(file.get(), "%f", static_cast<double>(label.score));
            std::fprintf(file.get(), "\n");
        }
    }
    // The result of closing is checked because buffered output may fail only then, for instance on
    // a full disk. release() hands over the handle so that it is not closed twice.
    if (std::fclose(file.release()) != 0)
        Error(3, "LSave: Unable to create label file %s", path);
}

void LClose(LabList* transcription)
{
    while (transcription) {
        // Read before the header is freed. The name cells are left alone, since other labels may
        // share them.
        LabList* const next = transcription->next;
        LipsyncMemoryManager::free(transcription->labs);
        LipsyncMemoryManager::free(transcription);
        transcription = next;
    }
}

// Copies the levels and their label arrays but shares the name cells, so searches by cell work on
// the clone as well. A null transcription gives null.
LabList* LClone(LabList const* transcription)
{
    LabList* clone = nullptr;
    for (LabList const* level = transcription; level; level = level->next) {
        LabList* const copy = CreateLabList();
        for (int i = 1; i <= level->numLabs; ++i)
            AddLabel(copy, level->labs[i]);
        if (clone)
            AppendLabList(copy, clone);
        else
            clone = copy;
    }
    return clone;
}

LabList* CreateLabList()
{
    LabList* const list = NewArray<LabList>(1, "CreateLabList: Cannot create LabList header");
    // One slot more than the chunk, because labels are numbered from 1.
    list->labs = NewArray<Label>(kLabelChunk + 1, "CreateLabList: Cannot create LabList body");
    numChunks = 1;
    return list;
}

// Appends a copy, enlarging the array by 100 labels when it is full: a list shrunk to 37 grows to
// 137. Growing may move the array, so earlier pointers into it become invalid, and label must not
// refer to an element of this same list.
void AddLabel(LabList* list, Label const& label)
{
    // numLabs is a short, so the limit of 32767 has to be tested before the increment.
    if (list->numLabs == std::numeric_limits<short>::max())
        Error(999, "AddLabel: A level holds at most %d labels", std::numeric_limits<short>::max());
    if (list->numLabs >= Capacity(list)) {
        int const capacity = Capacity(list) + kLabelChunk;
        auto* const labs = static_cast<Label*>(
            LipsyncMemoryManager::realloc(list->labs, static_cast<unsigned long>(capacity + 1) * sizeof(Label)));
        if (!labs)
            Error(2, "AddLabel: Cannot grow lab list");
        list->labs = labs;
        ++numChunks;
    }
    list->labs[++list->numLabs] = label;
}

void ShrinkLabList(LabList* list)
{
    // Keeps room for one label even in an empty list. With 37 labels the block shrinks to 38
    // slots, counting the unused first one. The array may move, as in AddLabel.
    int const wanted = list->numLabs > 0 ? list->numLabs : 1;
    if (wanted == Capacity(list))
        return;
    auto* const labs = static_cast<Label*>(
        LipsyncMemoryManager::realloc(list->labs, static_cast<unsigned long>(wanted + 1) * sizeof(Label)));
    if (!labs)
        Error(2, "ShrinkLabList: Cannot shrink label list");
    list->labs = labs;
}

// The transcription must not be null. Levels already linked after the given one come along with
// it.
void AppendLabList(LabList* level, LabList* transcription)
{
    while (transcription->next)
        transcription = transcription->next;
    transcription->next = level;
}

int NumLevels(LabList const* transcription)
{
    int count = 0;
    for (; transcription; transcription = transcription->next)
        ++count;
    return count;
}

LabList* GetLevel(LabList* transcription, int level)
{
    for (int i = 1; transcription && i < level; ++i)
        transcription = transcription->next;
    // The loop does not run for a level below 1 and would leave the first level selected, so that
    // case is tested separately. Asking for level 3 of 2 runs off the end and is caught as null.
    if (!transcription || level < 1)
        Error(999, "GetLevel: Cant get transcription level %d", level);
    return transcription;
}

int NumCases(NameCell const* name, LabList* transcription, int level)
{
    LabList const* const list = GetLevel(transcription, level);
    int count = 0;
    for (int i = 1; i <= list->numLabs; ++i)
        count += list->labs[i].labid == name;
    return count;
}

// Counts only matching labels, so with matches at 3 and 7, n = 2 gives the address of labs[7]. The
// pointer refers into the list's own array and holds only until that array is resized or freed.
Label* GetCase(NameCell const* name, int n, LabList* transcription, int level)
{
    LabList* const list = GetLevel(transcription, level);
    int seen = 0;
    for (int i = 1; i <= list->numLabs; ++i) {
        if (list->labs[i].labid == name && ++seen == n)
            return &list->labs[i];
    }
    Error(999, "GetCase: Cannot find %d'th occurrence of %s", n, name ? name->name : "");
    return nullptr;
}

// Returns the table, the options and the scanner to their starting values. The names live in the
// allocator's memory, so the buckets must be emptied when it goes, or the next GetLabId would
// follow stale cells. Transcriptions are not freed here.
void Label_reset_globals() noexcept
{
    InitLabel();
    format = HMM;
    formatSet = 0;
    useSTime = false;
    stripTriPhones = false;
    curch = ' ';
    trSym = T_EOF;
    trInt = 0;
    trFlt = 0;
    trStr[0] = '\0';
    numChunks = 0;
    for (int i = 0; i < 3; ++i)
        scribeMap[i] = kScribeTags[i];
}

} // namespace LS
