/*
 * Keeps the recogniser's data as byte strings in a table and loads the one asked for into the
 * caller's stream. The built-in table is filled once, on first use, and kept from then on. An
 * adaptor takes the installed table's address when it is made, so changing the hook later does not
 * affect it, and the table must outlive it.
 */
#include "document/lipsync/LipSyncConfigAdaptor.h"

#include "document/lipsync/LipSyncData.h"

namespace LipSyncConfigAdaptorFile {

template <std::size_t N> std::string StreamBytes(std::array<unsigned char, N> const& data)
{
    // The length is passed because the data holds NUL bytes, which would end a plain C string
    // early.
    return std::string(reinterpret_cast<char const*>(data.data()), N);
}

} // namespace LipSyncConfigAdaptorFile

UT_Hook<LipSyncConfigAdaptor::StreamTable const*>& LipSyncConfigAdaptor::StreamsHook()
{
    static UT_Hook<StreamTable const*> s_hook(&BuiltInStreams());
    return s_hook;
}

LipSyncConfigAdaptor::StreamTable const& LipSyncConfigAdaptor::BuiltInStreams()
{
    static StreamTable const s_streams = [] {
        StreamTable streams{
            {"reclist", LipSyncConfigAdaptorFile::StreamBytes(LipSyncData::fileRecList)},
            {"bigram", LipSyncConfigAdaptorFile::StreamBytes(LipSyncData::fileBigram)},
            {"network", LipSyncConfigAdaptorFile::StreamBytes(LipSyncData::fileNetwork)},
        };
        for (char const mouth : {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'X'})
            streams.emplace(std::string(1, mouth), LipSyncData::MouthModel(mouth));
        return streams;
    }();
    return s_streams;
}

LipSyncConfigAdaptor::LipSyncConfigAdaptor() : m_streams(StreamsHook().Get()) {}

void LipSyncConfigAdaptor::get_stream(char const* name, std::istringstream& stream) const
{
    auto const found = m_streams->find(std::string_view(name ? name : ""));
    if (found == m_streams->end())
        return;
    std::ios::iostate const state = stream.rdstate();
    stream.str(found->second);
    stream.clear(state);
}
