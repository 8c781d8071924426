// Outside text as messages show it: nothing in it reaches the terminal as a
// control, a line is never split, what was typed stays readable, and a
// megabyte typed by mistake makes a short line.

#include "base/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CQuoteCase
{
    std::string strText;
    const char* pszQuoted;    // QuotedText
    const char* pszPrintable; // PrintableText
};

const CQuoteCase kQuoteCases[] = {
    {"x3o3o5o", "'x3o3o5o'", "x3o3o5o"},
    {"", "''", ""},
    {"x3o\x1b]0;PWN\ax3o", "'x3o\\x1B]0;PWN\\x07x3o'", "x3o\\x1B]0;PWN\\x07x3o"},
    {"a\nb\rc\td", "'a\\x0Ab\\x0Dc\\x09d'", "a\\x0Ab\\x0Dc\\x09d"},
    {std::string("nul\0x", 5), "'nul\\x00x'", "nul\\x00x"},
    {"del\x7f", "'del\\x7F'", "del\\x7F"},
    // The C1 controls, as UTF-8 and as lone bytes (CSI is 0x9B).
    {"\xc2\x9b"
     "2J",
     "'\\xC2\\x9B2J'", "\\xC2\\x9B2J"},
    {"\x9b"
     "2J",
     "'\\x9B2J'", "\\x9B2J"},
    // Well-formed UTF-8 stays; what is not is shown byte by byte.
    {"caf\xc3\xa9 \xe6\xbc\xa2 \xf0\x9f\x98\x80", "'caf\xc3\xa9 \xe6\xbc\xa2 \xf0\x9f\x98\x80'",
     "caf\xc3\xa9 \xe6\xbc\xa2 \xf0\x9f\x98\x80"},
    {"\xff\xc3", "'\\xFF\\xC3'", "\\xFF\\xC3"},
    {"\xc0\x80", "'\\xC0\\x80'", "\\xC0\\x80"},                             // an overlong NUL
    {"\xed\xa0\x80", "'\\xED\\xA0\\x80'", "\\xED\\xA0\\x80"},               // a surrogate
    {"\xf4\x90\x80\x80", "'\\xF4\\x90\\x80\\x80'", "\\xF4\\x90\\x80\\x80"}, // past U+10FFFF
    // A backslash is doubled in a quote, so that \x41 typed is not A.
    {"a\\x41", "'a\\\\x41'", "a\\x41"},
};

TEST(QuotedText, ControlBytesAreEscapedAndTextStaysReadable)
{
    for (const CQuoteCase& c : kQuoteCases) {
        EXPECT_EQ(QuotedText(c.strText), c.pszQuoted);
        EXPECT_EQ(PrintableText(c.strText), c.pszPrintable);
    }
}

TEST(QuotedText, LongTextIsCutWithItsLength)
{
    const std::string strLong(1 << 20, 'q');
    const std::string strQuoted = QuotedText(strLong);
    EXPECT_EQ(strQuoted, "'" + std::string(kMaxQuotedBytes, 'q') + "... (1048576 bytes in all)'");
    // A printed path or line is never cut.
    EXPECT_EQ(PrintableText(strLong), strLong);
    // A character cut at the bound is shown as its bytes, not half of it.
    const std::string strCut = std::string(kMaxQuotedBytes - 1, 'a') + "\xc3\xa9";
    EXPECT_EQ(QuotedText(strCut), "'" + std::string(kMaxQuotedBytes - 1, 'a') + "\\xC3... (201 bytes in all)'");
}

} // namespace
