#pragma once

#include "document/lipsync/LS_RecogniserError.h"
#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/LipsyncMemoryManager.h"

#include <gtest/gtest.h>

#include <string>

// The front end's kinds: its static frames, then with deltas and accelerations.
constexpr short kLipSyncMfccE = LS::MFCC | LS::kHasEnergy;
constexpr short kLipSyncMfccEDA = LS::MFCC | LS::kHasEnergy | LS::kHasDelta | LS::kHasAccs;

// A recognition run's allocator with the shell set up as the lip-sync facade does it ("nul" names the program).
class LipSyncRun
{
public:
    LipSyncRun() { LS::InitShell(1, s_arguments); }

private:
    static constexpr char const* s_arguments[] = {"nul", ""};
    LipsyncMemoryManager m_memory;
};

// Runs `call`, which must throw the recogniser's error with the status and a message holding `text`.
template <typename Call> void ExpectRecogniserError(Call&& call, int status, std::string const& text)
{
    try {
        call();
        ADD_FAILURE() << "no error; expected status " << status << " with \"" << text << "\"";
    } catch (LS_RecogniserError const& error) {
        EXPECT_EQ(error.Status(), status) << error.what();
        EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
    }
}
