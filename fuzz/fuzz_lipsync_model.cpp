// Feeds arbitrary bytes to the speech recogniser's model reader as a binary model definition, served by the config
// adaptor like the built-in models. The reader must load it or throw the recogniser's error; a model it loads is
// scored on a frame of zeros in every emitting state, and written back as text. The allocator's teardown frees
// whatever a failed read left behind.
#include "FuzzEntry.h"

#include "document/lipsync/HMMList.h"
#include "document/lipsync/LS_Model.h"
#include "document/lipsync/LS_ModelWriter.h"
#include "document/lipsync/LS_OutP.h"
#include "document/lipsync/LS_RecogniserError.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/LipSyncConfigAdaptor.h"
#include "document/lipsync/LipsyncMemoryManager.h"

#include <cstdio>
#include <string>

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_lipsync_model)(unsigned char const* data, std::size_t size)
{
    LipSyncConfigAdaptor::StreamTable const table{{"list", std::string("M\n")},
                                                  {"M", std::string(reinterpret_cast<char const*>(data), size)}};
    UT_Hook<LipSyncConfigAdaptor::StreamTable const*>::ScopedOverride const streams(LipSyncConfigAdaptor::StreamsHook(),
                                                                                    &table);
    try {
        LipsyncMemoryManager memory;
        LipSyncConfigAdaptor adaptor;
        LS::HMMList models;
        LS::CreateHMMList(&models, "list", adaptor);
        LS::LoadHMMDefs(&models, adaptor, nullptr);
        LS::HMMDef* const hmm = models.entries[1].hmm;
        LS::Streams frame;
        LS::MakeStreams(&frame, hmm->swidth);
        for (int state = 2; state < hmm->numStates; ++state)
            LS::OutP(frame, hmm, state);
        LS::HSave("/dev/null", hmm);
    } catch (LS_RecogniserError const&) {
    }
    return 0;
}
