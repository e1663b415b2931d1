#include "document/lipsync/LipSyncConfigAdaptor.h"

#include "document/lipsync/LipSyncData.h"

namespace LipSyncConfigAdaptorFile {

template <std::size_t N> std::string StreamBytes(std::array<unsigned char, N> const& data)
{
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
    // The eight mouth models are not built in yet: their names answer nothing.
    static StreamTable const s_streams{
        {"reclist", LipSyncConfigAdaptorFile::StreamBytes(LipSyncData::fileRecList)},
        {"bigram", LipSyncConfigAdaptorFile::StreamBytes(LipSyncData::fileBigram)},
        {"network", LipSyncConfigAdaptorFile::StreamBytes(LipSyncData::fileNetwork)},
    };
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
