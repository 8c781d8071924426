#pragma once

// Text from outside (a word typed on the command line, a file's name, a
// view from a link) as a message may show it: whatever it holds, it cannot
// steer the terminal it is printed on (an escape sequence that sets the
// title, a carriage return that overwrites the line) nor split the line in
// two. Every message that quotes such text goes through these.

#include <cstddef>
#include <cstdio>
#include <string>

// The longest part of a text a message quotes; the rest is counted, not
// shown, so that a megabyte typed by mistake is one short line.
constexpr size_t kMaxQuotedBytes = 200;

// The text with its control characters (C0, DEL and the C1 block as UTF-8
// encodes it) and the bytes that are no part of well-formed UTF-8 written
// as \xHH, and with bBackslash the backslash as \\, so that what is shown
// can be told apart from what was typed; printable UTF-8 stays as it is.
// Beyond nMaxBytes of the text it ends in "... (N bytes in all)".
inline std::string EscapedText(const std::string& strText, size_t nMaxBytes, bool bBackslash)
{
    std::string strShown;
    const size_t nSize = strText.size();
    const size_t nEnd = nSize < nMaxBytes ? nSize : nMaxBytes;
    size_t i = 0;
    while (i < nEnd) {
        const unsigned char c = static_cast<unsigned char>(strText[i]);
        // The length of the UTF-8 sequence that starts here, 0 when none
        // (a lone continuation byte, an overlong or a surrogate form).
        size_t nLength = 0;
        if (c >= 0x20 && c < 0x7F)
            nLength = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            nLength = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            nLength = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            nLength = 4;
        bool bWhole = nLength > 0 && i + nLength <= nEnd;
        for (size_t k = 1; bWhole && k < nLength; ++k)
            bWhole = (static_cast<unsigned char>(strText[i + k]) & 0xC0) == 0x80;
        if (bWhole && nLength >= 2) {
            const unsigned char c1 = static_cast<unsigned char>(strText[i + 1]);
            if ((c == 0xC2 && c1 < 0xA0) ||  // U+0080 to U+009F: the C1 controls
                (c == 0xE0 && c1 < 0xA0) ||  // overlong
                (c == 0xED && c1 >= 0xA0) || // surrogates
                (c == 0xF0 && c1 < 0x90) ||  // overlong
                (c == 0xF4 && c1 >= 0x90))   // past U+10FFFF
                bWhole = false;
        }
        if (c == '\\' && bBackslash) {
            strShown += "\\\\";
            ++i;
        } else if (bWhole) {
            strShown.append(strText, i, nLength);
            i += nLength;
        } else {
            char szByte[8];
            std::snprintf(szByte, sizeof szByte, "\\x%02X", c);
            strShown += szByte;
            ++i;
        }
    }
    if (nEnd < nSize)
        strShown += "... (" + std::to_string(nSize) + " bytes in all)";
    return strShown;
}

// Outside text quoted in a message: in single quotes, escaped with its
// backslashes, cut after kMaxQuotedBytes: 'x3o\x1B]0;title\x07x3o'.
inline std::string QuotedText(const std::string& strText)
{
    return "'" + EscapedText(strText, kMaxQuotedBytes, true) + "'";
}

// A whole line or a path as it is printed: control bytes escaped so that
// nothing in it steers the terminal or splits the line; a backslash stays
// (what QuotedText escaped in it stays as it is), and nothing is cut.
inline std::string PrintableText(const std::string& strText)
{
    return EscapedText(strText, strText.size(), false);
}
