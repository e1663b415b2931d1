/*
 * Hands the message to std::runtime_error and keeps the status beside it.
 */
#include "document/lipsync/LS_RecogniserError.h"

LS_RecogniserError::LS_RecogniserError(int status, std::string const& message)
    : std::runtime_error(message), m_status(status)
{
}

LS_RecogniserError::~LS_RecogniserError() = default;
