#pragma once

#include <stdexcept>
#include <string>

// The error of the speech recogniser: every failure of its readers, numerics and decoder ends here instead of ending
// the program. It carries the recogniser's status code (2 for memory, 3 for files, 9 for numerics, ...) and the
// message as the routine that failed wrote it; what() answers the message.
class LS_RecogniserError : public std::runtime_error
{
public:
    LS_RecogniserError(int status, std::string const& message);
    ~LS_RecogniserError() override;

    int Status() const { return m_status; }

private:
    int m_status;
};
