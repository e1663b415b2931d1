// Feeds arbitrary bytes to the speech recogniser's grammar parser as a network definition, served by the config
// adaptor like the built-in grammar. The parser must build a network or throw the recogniser's error; a network it
// builds is cloned and both are checked link by link. The allocator's teardown frees whatever a failed parse left.
#include "FuzzEntry.h"

#include "document/lipsync/LS_Network.h"
#include "document/lipsync/LS_RecogniserError.h"
#include "document/lipsync/LipSyncConfigAdaptor.h"
#include "document/lipsync/LipsyncMemoryManager.h"

#include <cstdlib>
#include <string>

namespace fuzz_lipsync_grammar {

bool Contains(LS::LinkSet const* set, LS::Node const* node)
{
    for (int i = 1; set && i <= set->numLinks; ++i) {
        if (set->links[i] == node)
            return true;
    }
    return false;
}

// Every link of the network has its mirror.
void CheckMirrored(LS::Network const& net)
{
    for (LS::Node const* node = net.chain; node; node = node->chain) {
        for (int i = 1; node->succ && i <= node->succ->numLinks; ++i) {
            if (!Contains(node->succ->links[i]->pred, node))
                std::abort();
        }
    }
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_lipsync_grammar)(unsigned char const* data, std::size_t size)
{
    LipSyncConfigAdaptor::StreamTable const table{{"grammar", std::string(reinterpret_cast<char const*>(data), size)}};
    UT_Hook<LipSyncConfigAdaptor::StreamTable const*>::ScopedOverride const streams(LipSyncConfigAdaptor::StreamsHook(),
                                                                                    &table);
    try {
        LipsyncMemoryManager memory;
        LipSyncConfigAdaptor adaptor;
        LS::Network const net = LS::ParseNetwork("grammar", adaptor);
        CheckMirrored(net);
        LS::Network clone = LS::CloneNetwork(net);
        CheckMirrored(clone);
        LS::FreeNetwork(&clone);
    } catch (LS_RecogniserError const&) {
    }
    return 0;
}

} // namespace fuzz_lipsync_grammar
