#pragma once

#include "foundation/shared/UT_Hook.h"

#include <map>
#include <sstream>
#include <string>

// Serves the recogniser's data streams by name: the model list "reclist", the grammar "network", the bigram "bigram"
// and one model definition per mouth class. Every reader of the recogniser that would open a file asks it instead.
//
// It serves a table of named streams: the built-in one, unless another is installed through StreamsHook (tests give
// the recogniser models of their own that way). Names match whole and case-sensitive; a name the table lacks leaves
// the stream untouched, so that the caller's first read of its fresh, empty stream fails.
class LipSyncConfigAdaptor
{
public:
    using StreamTable = std::map<std::string, std::string, std::less<>>;

    // The table of the adaptors made while it is installed; the built-in table by default.
    static UT_Hook<StreamTable const*>& StreamsHook();
    static StreamTable const& BuiltInStreams();

    LipSyncConfigAdaptor();

    // The whole stream of that name becomes the string of `stream`, read from its first byte; its state flags are
    // left as they were.
    void get_stream(char const* name, std::istringstream& stream) const;
    // The model set has no directory.
    char const* get_path() const { return nullptr; }

private:
    StreamTable const* m_streams;
};
