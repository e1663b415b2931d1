#pragma once

#include "foundation/messages/UT_CollectingMessageHandler.h"

// Installed while the built-in importer runs: collects its messages for the import's summary instead of showing
// them, and answers questions with the cancelling choice.
class Import_MessageHandler : public UT_CollectingMessageHandler
{
};
