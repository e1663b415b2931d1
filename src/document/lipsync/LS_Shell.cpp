/*
 * Presents command-line words and script words as one queue of arguments, and also formats errors,
 * splits paths and allocates strings. s_nextArg counts through the list first and then through the
 * script, and NextArg classifies the word that GetNextArg(false) shows without taking it. The
 * typed getters test the kind before they take the word, so a wrong kind leaves the queue as it
 * was. InitShell comes first, and SetScriptFile when the script's name is the next argument.
 * Failures leave through Error, which throws for a positive status.
 */
#include "document/lipsync/LS_Shell.h"

#include "document/lipsync/LS_CLocaleScope.h"
#include "document/lipsync/LS_RecogniserError.h"
#include "document/lipsync/LipsyncMemoryManager.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace LS {

namespace {

// A script word holds at most this many characters.
constexpr int kMaxScriptWord = 131;

int s_argCount = 0;
char const* const* s_argList = nullptr;
// Starts past the program name and runs on beyond s_argCount into the script words, one position
// for both sources.
int s_nextArg = 1;
std::FILE* s_script = nullptr;
int s_scriptCount = 0;
char s_scriptWord[kMaxScriptWord + 1] = {};
// True while s_scriptWord holds a word that was looked at but not taken; it stops a second look
// from reading further in the file.
bool s_scriptBufLoaded = false;
bool s_wasQuoted = false;

char const* KindName(ArgKind kind)
{
    switch (kind) {
    case SWITCHARG:
        return "Switch";
    case STRINGARG:
        return "String";
    case INTARG:
        return "Int";
    case FLOATARG:
        return "Float";
    case NOARG:
        break;
    }
    return "None";
}

// Stops unless the next argument is of the kind.
void ExpectArg(ArgKind wanted)
{
    ArgKind const next = NextArg();
    if (next == wanted)
        return;
    if (next == NOARG)
        Error(1, "ArgError: %s arg requested but no args left", KindName(wanted));
    Error(1, "ArgError: %s arg requested but next is %s", KindName(wanted), KindName(next));
}

std::string Formatted(char const* format, va_list args)
{
    LS_CLocaleScope const cLocale;
    // Measuring uses up a va_list, so the first pass runs on a copy and the second, which writes,
    // on the original.
    va_list copy;
    va_copy(copy, args);
    int const length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string NameStringOf(char const* path)
{
    char const* const slash = std::strrchr(path, '/');
    return slash ? std::string(slash + 1) : std::string(path);
}

std::string BaseStringOf(char const* path)
{
    // The directory is cut off first, so a dot in it does not count: "a.b/c.d.wav" gives "c.d" and
    // "a.b/c" gives "c".
    std::string name = NameStringOf(path);
    std::size_t const dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

std::string PathStringOf(char const* path)
{
    char const* const slash = std::strrchr(path, '/');
    return slash ? std::string(path, static_cast<std::size_t>(slash - path + 1)) : std::string();
}

std::string ExtnStringOf(char const* path)
{
    std::string const name = NameStringOf(path);
    std::size_t const dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

char* CopyOut(std::string const& text, char* buf)
{
    // The text is already a separate string, so buf may be the very buffer the path came in.
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return buf;
}

} // namespace

void Error(int status, char const* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string const message = Formatted(format, args);
    va_end(args);
    if (status > 0)
        throw LS_RecogniserError(status, message);
    std::fflush(stdout);
    std::printf("%s: WARNING %s\n", ProgramName(), message.c_str());
    std::fflush(stdout);
}

void InitShell(int argc, char const* const* argv)
{
    s_argCount = argc;
    s_argList = argv;
}

char const* ProgramName()
{
    return s_argCount > 0 && s_argList && s_argList[0] ? s_argList[0] : "nul";
}

int NumArgs()
{
    // With 3 list entries, 2 script words and s_nextArg at 1, 3 + 2 - 1 = 4 are left. Before
    // InitShell the result is -1, so callers test for zero or less.
    return s_argCount + s_scriptCount - s_nextArg;
}

ArgKind NextArg()
{
    if (NumArgs() <= 0)
        return NOARG;
    bool const fromScript = s_nextArg >= s_argCount;
    char const* const arg = GetNextArg(false);
    if (!arg)
        return NOARG;
    // Quotes make a script word a string whatever it holds, even digits.
    if (fromScript && s_wasQuoted)
        return STRINGARG;
    char const first = arg[0];
    // A sign belongs to a number only before a digit: "-5" is an int and "-5.0" a float, but "-x"
    // and "-.5" are switches.
    bool const signedDigit = (first == '+' || first == '-') && std::isdigit(static_cast<unsigned char>(arg[1]));
    if (std::isdigit(static_cast<unsigned char>(first)) || signedDigit)
        return std::strchr(arg, '.') ? FLOATARG : INTARG;
    return first == '-' ? SWITCHARG : STRINGARG;
}

char const* GetNextArg(bool step)
{
    if (NumArgs() <= 0)
        return nullptr;
    char const* arg = nullptr;
    if (s_nextArg < s_argCount) {
        arg = s_argList[s_nextArg];
    } else {
        if (!s_scriptBufLoaded) {
            if (!ScriptWord())
                return nullptr;
            s_scriptBufLoaded = true;
        }
        arg = s_scriptWord;
    }
    if (step) {
        // The word itself stays in s_scriptWord; clearing the flag only lets the next call read
        // over it.
        ++s_nextArg;
        s_scriptBufLoaded = false;
    }
    return arg;
}

char const* GetStrArg()
{
    ExpectArg(STRINGARG);
    return GetNextArg(true);
}

char const* GetSwtArg()
{
    ExpectArg(SWITCHARG);
    return GetNextArg(true) + 1;
}

int GetIntArg()
{
    ExpectArg(INTARG);
    char const* const arg = GetNextArg(true);
    int value = 0;
    LS_CLocaleScope const cLocale;
    // %i takes the base from the prefix, so "010" gives 8 and "0x1F" gives 31.
    if (std::sscanf(arg, "%i", &value) != 1)
        Error(1, "GetIntArg: Integer Argument %s", arg);
    return value;
}

float GetFltArg()
{
    ArgKind const next = NextArg();
    // ExpectArg is reached only on a mismatch, so here it always throws; an integer passes because
    // strtod reads it as well.
    if (next != INTARG && next != FLOATARG)
        ExpectArg(FLOATARG);
    return static_cast<float>(strtod_l(GetNextArg(true), nullptr, LS_CLocaleScope::CLocale()));
}

int GetChkedInt(int lo, int hi, char const* option)
{
    if (NextArg() != INTARG)
        Error(1, "GetChkedInt: Integer Arg Required for %s option", option);
    int const value = GetIntArg();
    // Both bounds are allowed values. The argument has been taken by now, unlike on a wrong kind.
    if (value < lo || value > hi)
        Error(1, "GetChkedInt: Integer arg out of range in %s option", option);
    return value;
}

float GetChkedFlt(float lo, float hi, char const* option)
{
    ArgKind const next = NextArg();
    if (next != INTARG && next != FLOATARG)
        Error(1, "GetChkedFlt: Float Arg Required for %s option", option);
    float const value = GetFltArg();
    if (value < lo || value > hi)
        Error(1, "GetChkedFlt: Float arg out of range in %s option", option);
    return value;
}

void SetScriptFile()
{
    if (s_script)
        Error(1, "SetScriptFile: Script file is already open");
    if (NextArg() != STRINGARG)
        Error(1, "SetScriptFile: Script file name expected");
    char const* const name = GetNextArg(true);
    s_script = std::fopen(name, "r");
    if (!s_script)
        Error(3, "SetScriptFile: Cannot open script file %s", name);
    int count = 0;
    // Reading the file through once gives NumArgs its total and brings up an unclosed quote or an
    // overlong word before any script argument is handed out.
    while (ScriptWord())
        ++count;
    std::rewind(s_script);
    s_scriptCount = count;
    // The counting pass leaves the flag as its last word set it.
    s_wasQuoted = false;
}

char const* ScriptWord()
{
    if (!s_script)
        return nullptr;
    int c = std::fgetc(s_script);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(s_script);
    if (c == EOF)
        return nullptr;
    int length = 0;
    auto const append = [&length](int character) {
        if (length == kMaxScriptWord)
            Error(1, "ScriptWord: Word longer than %d characters in script file", kMaxScriptWord);
        s_scriptWord[length++] = static_cast<char>(character);
    };
    s_wasQuoted = c == '\'' || c == '"';
    if (s_wasQuoted) {
        int const quote = c;
        // Only the kind of quote that opened the word closes it, so an apostrophe may stand inside
        // double quotes.
        for (c = std::fgetc(s_script); c != quote; c = std::fgetc(s_script)) {
            if (c == EOF)
                Error(1, "ScriptWord: Closing quote missing in script file");
            append(c);
        }
    } else {
        for (; c != EOF && !std::isspace(c); c = std::fgetc(s_script))
            append(c);
    }
    s_scriptWord[length] = '\0';
    return s_scriptWord;
}

char* NameOf(char const* path, char* buf)
{
    return CopyOut(NameStringOf(path), buf);
}

char* BaseOf(char const* path, char* buf)
{
    return CopyOut(BaseStringOf(path), buf);
}

char* PathOf(char const* path, char* buf)
{
    return CopyOut(PathStringOf(path), buf);
}

char* ExtnOf(char const* path, char* buf)
{
    return CopyOut(ExtnStringOf(path), buf);
}

std::string MakeFN(char const* fn, char const* path, char const* ext)
{
    // "in/a.wav" with path "out" and ext "lab" gives "out/a.lab". An empty path or ext is not
    // null: it drops the directory or the extension.
    std::string name = path ? std::string(path) : PathStringOf(fn);
    if (!name.empty() && name.back() != '/')
        name += '/';
    name += BaseStringOf(fn);
    std::string const extension = ext ? std::string(ext) : ExtnStringOf(fn);
    if (!extension.empty())
        name += "." + extension;
    return name;
}

char* MakeFN(char const* fn, char const* path, char const* ext, char* buf)
{
    return CopyOut(MakeFN(fn, path, ext), buf);
}

char* NewString(int n)
{
    // A negative length takes the same error path as a failed allocation; widening before adding 1
    // keeps the largest int from overflowing.
    void* const block = n < 0 ? nullptr : LipsyncMemoryManager::malloc(static_cast<unsigned long>(n) + 1);
    if (!block)
        Error(2, "NewString: Unable to allocate string");
    char* const text = static_cast<char*>(block);
    text[0] = '\0';
    return text;
}

void Shell_reset_globals() noexcept
{
    if (s_script)
        std::fclose(s_script);
    s_script = nullptr;
    s_argCount = 0;
    s_argList = nullptr;
    s_nextArg = 1;
    s_scriptCount = 0;
    s_scriptWord[0] = '\0';
    s_scriptBufLoaded = false;
    s_wasQuoted = false;
}

} // namespace LS
