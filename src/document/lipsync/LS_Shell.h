#pragma once

#include <string>

// The service layer under the speech recogniser: its error and warning routine, the reading of arguments from a
// command line and a script file (for tools built on the recogniser), file-name routines and strings from the
// recogniser's allocator. Process-wide state, restored by Shell_reset_globals when the allocator goes.
namespace LS {

// The kinds of argument NextArg answers.
enum ArgKind
{
    SWITCHARG = 0,
    STRINGARG = 1,
    INTARG = 2,
    FLOATARG = 3,
    NOARG = 4
};

// Reports an error (status > 0) or a warning (status <= 0), the message formatted like printf in the C locale.
// A warning writes "<program>: WARNING <message>" and a newline to the standard output and returns; an error throws
// LS_RecogniserError with the status and the message.
void Error(int status, char const* format, ...) __attribute__((format(printf, 2, 3)));

// Stores the argument list for the whole run (argument 0 is the program name that prefixes warnings); the list must
// outlive the run.
void InitShell(int argc, char const* const* argv);
// The program name given to InitShell, "nul" without one.
char const* ProgramName();

// Arguments left, in the list and the script together.
int NumArgs();
// The kind of the next argument, without taking it.
ArgKind NextArg();
// The next argument (from the list, then the script), taken when `step`; null when none is left. A word from the
// script stays valid until the next is read.
char const* GetNextArg(bool step);
char const* GetStrArg();
// The switch's name without its "-".
char const* GetSwtArg();
// Decimal, octal or hexadecimal.
int GetIntArg();
// An integer or a float argument.
float GetFltArg();
int GetChkedInt(int lo, int hi, char const* option);
float GetChkedFlt(float lo, float hi, char const* option);
// The next argument names a script file whose words continue the argument list.
void SetScriptFile();
// The next word of the script (quoted words may hold blanks); null at the end of the file.
char const* ScriptWord();

// The file-name parts of a path, written to buf, which must hold the path (MakeFN: the path, the name and the
// extension) and a NUL. Each answers buf.
char* NameOf(char const* path, char* buf);
char* BaseOf(char const* path, char* buf);
char* PathOf(char const* path, char* buf);
char* ExtnOf(char const* path, char* buf);
// The directory (`path`, else that of fn) with a "/" when it lacks one, the base name of fn, then "." and the
// extension (`ext`, else that of fn) when there is one. Null path or ext mean "none given".
char* MakeFN(char const* fn, char const* path, char const* ext, char* buf);
std::string MakeFN(char const* fn, char const* path, char const* ext);

// n + 1 bytes from the recogniser's allocator holding the empty string.
char* NewString(int n);

void Shell_reset_globals() noexcept;

} // namespace LS
