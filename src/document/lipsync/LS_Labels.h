#pragma once

#include <iosfwd>

// The recogniser's name table (every model, label, variable and special name interned once), the stripping of
// context marks, the reader of a name on a line, and label files: transcriptions of timed labels in one or more
// levels, read in the SPED (1), HMM (2), TIMIT (3) and SCRIBE (5) formats and written in the HMM format. Process-wide
// state, restored by Label_reset_globals when the allocator goes.
namespace LS {

struct NameCell;

// The buckets of the name table.
constexpr int kHashSize = 701;

// A timed label: its name, start and end in 100 ns units (-1 when absent) and a score.
struct Label
{
    NameCell* labid = nullptr;
    int start = -1;
    int end = -1;
    float score = 0;
};

// One level of a transcription: numLabs labels (numbered from 1) and the next level.
struct LabList
{
    short numLabs = 0;
    Label* labs = nullptr; // labs[1 ... numLabs]
    LabList* next = nullptr;
};

// Empties every bucket (the cells stay in the allocator).
void InitLabel();
// The cell of the name; when there is none, a new cell first in its bucket with `create`, else null.
NameCell* GetLabId(char const* name, bool create);
// In place: removes everything up to and including the first "-", then everything from the last "+".
void TriStrip(char* name);
// Reads the name at the reading position of the line (blanks and tabs before it skipped; up to 99 characters, ending
// at a blank, a tab or the line end, which stay in the stream) into buffer (100 bytes); true when one was read.
bool ReadLabel(std::istream& in, char* buffer);

// The label-file format: the one set by SetLFormat, else the one the environment variable HLFORMAT names, else HMM.
short GetLFormat();
void SetLFormat(short format);
// Label times are sample numbers, not scaled to 100 ns.
void UseSampleTime();
// Context marks are stripped from labels as they are read.
void LTriStrip(bool strip);
// The integer value of the environment variable; status 1 when it is missing or not an integer.
int GetEnvValue(char const* name);

LabList* LOpen(char const* path);
// Writes every level in the HMM format.
void LSave(char const* path, LabList const* transcription);
void LClose(LabList* transcription);
LabList* LClone(LabList const* transcription);
LabList* CreateLabList();
void AddLabel(LabList* list, Label const& label);
// Gives the label array the size of its labels (at least one).
void ShrinkLabList(LabList* list);
// Makes level the last level of the transcription.
void AppendLabList(LabList* level, LabList* transcription);
int NumLevels(LabList const* transcription);
// Level `level` (from 1); status 999 when there is none.
LabList* GetLevel(LabList* transcription, int level);
int NumCases(NameCell const* name, LabList* transcription, int level);
// The n-th (from 1) label of the name in the level; status 999 when there is none.
Label* GetCase(NameCell const* name, int n, LabList* transcription, int level);

void Label_reset_globals() noexcept;

} // namespace LS
