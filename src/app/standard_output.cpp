#include "app/standard_output.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// The reason the first lost write gave, 0 while none was lost.
int s_nFirstErrno = 0;

void NoteFailure(int nErrno)
{
    if (s_nFirstErrno == 0)
        s_nFirstErrno = nErrno != 0 ? nErrno : EIO;
}

} // namespace

bool WriteStandardOutput(const std::string& strText)
{
    errno = 0;
    if (std::fwrite(strText.data(), 1, strText.size(), stdout) != strText.size() || std::fflush(stdout) != 0) {
        NoteFailure(errno);
        return false;
    }
    return true;
}

bool CloseStandardOutput(const char* pszProgram, bool bReport)
{
    errno = 0;
    if (std::fflush(stdout) != 0)
        NoteFailure(errno);
    // A write made elsewhere (a picture sent to "-") leaves its mark on the
    // stream even when its reason is gone.
    if (std::ferror(stdout))
        NoteFailure(errno);
    // A standard output closed from the start (>&-) fails to close too; that
    // alone loses nothing, as any write to it has failed above.
    errno = 0;
    if (std::fclose(stdout) != 0 && errno != EBADF)
        NoteFailure(errno);
    if (s_nFirstErrno == 0)
        return true;
    if (bReport)
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", pszProgram, std::strerror(s_nFirstErrno));
    return false;
}

void IgnoreBrokenPipes()
{
    std::signal(SIGPIPE, SIG_IGN);
}
