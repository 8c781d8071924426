#pragma once

// Standard output that tells the truth: what the programs print there (the
// help, the version, the list of figures, the paths of saved pictures) may
// meet a full disk or a closed pipe, and that is a failure to report, not a
// success. The programs ignore SIGPIPE, so such a write fails with the
// system's reason instead of ending them.

#include <string>

// Writes the text and flushes it. False when it could not be written; the
// first reason is kept for CloseStandardOutput.
bool WriteStandardOutput(const std::string& strText);

// At the end: flushes and closes standard output. When anything written
// there was lost, says so in one line on stderr ("PROGRAM: cannot write to
// standard output: REASON") unless bReport is false (the program already
// failed and said why), and returns false.
bool CloseStandardOutput(const char* pszProgram, bool bReport = true);

// Until the end of the program, a write to a closed pipe fails with EPIPE
// instead of ending the program with SIGPIPE.
void IgnoreBrokenPipes();
