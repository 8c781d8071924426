/*
 * Holds the find line's state between keys. Open starts an empty search, and each letter typed or
 * erased reruns FindFigures for up to kShownMatches rows and moves the choice back to the first
 * row. Enter copies the chosen match out before Close frees the list. Key-downs and characters
 * arrive separately, so a flag set by Open lets OnChar drop the '/' that opened the line.
 */
#include "app/find_line.h"

void CFindLine::Open()
{
    m_bOpen = true;
    m_bSkipOpeningSlash = true;
    m_strText.clear();
    m_matches.clear();
    m_nChosen = 0;
}

void CFindLine::Close()
{
    m_bOpen = false;
    m_bSkipOpeningSlash = false;
    m_strText.clear();
    // Closed, the line keeps nothing.
    std::vector<CFigureMatch>().swap(m_matches);
    m_nChosen = 0;
}

CFindLine::EKey CFindLine::OnKey(UINT nChar, UINT)
{
    // The '/' of the key that opened the line comes before any other key.
    m_bSkipOpeningSlash = m_bSkipOpeningSlash && (nChar == VK_OEM_2 || nChar == VK_DIVIDE);
    const int nMatches = static_cast<int>(m_matches.size());
    switch (nChar) {
    case VK_ESCAPE:
        Close();
        return EKey::Closed;
    case VK_RETURN:
        if (nMatches == 0)
            return EKey::Kept;
        // Copied before Close, which empties m_matches.
        m_chosen = m_matches[static_cast<size_t>(m_nChosen)];
        Close();
        return EKey::Chosen;
    case VK_UP:
        if (nMatches > 0)
            m_nChosen = (m_nChosen + nMatches - 1) % nMatches;
        return EKey::Kept;
    case VK_DOWN:
        if (nMatches > 0)
            m_nChosen = (m_nChosen + 1) % nMatches;
        return EKey::Kept;
    case VK_BACK:
        // Backspace on an empty text changes nothing and runs no search.
        if (!m_strText.empty()) {
            m_strText.pop_back();
            Search();
        }
        return EKey::Kept;
    default:
        return EKey::Kept;
    }
}

void CFindLine::OnChar(UINT nChar)
{
    if (m_bSkipOpeningSlash && nChar == '/') {
        m_bSkipOpeningSlash = false;
        return;
    }
    m_bSkipOpeningSlash = false;
    // Control characters, bytes outside ASCII and anything past kMaxText are dropped without a
    // search.
    if (nChar < 0x20 || nChar >= 0x7F || m_strText.size() >= kMaxText)
        return;
    m_strText += static_cast<char>(nChar);
    Search();
}

void CFindLine::Search()
{
    m_matches = FindFigures(m_strText.c_str(), kShownMatches);
    m_nChosen = 0;
}

std::string CFindLine::PanelText() const
{
    // A caret after the text; the rows keep their number so that the panel
    // keeps its height while the matches come and go.
    std::string strPanel = "Find a figure:\t" + m_strText + "\xe2\x96\x8f\n";
    // Rows past the matches stay blank but still end in a newline. The hint for an empty text and
    // the note that nothing matched take row 0 only.
    for (int i = 0; i < kShownMatches; ++i) {
        if (i < static_cast<int>(m_matches.size())) {
            const CFigureMatch& match = m_matches[static_cast<size_t>(i)];
            strPanel += i == m_nChosen ? "\xe2\x96\xb8 " : "   ";
            strPanel += match.m_strName + "\t" + match.m_strGroup;
            if (match.m_strMatched != match.m_strName)
                strPanel += " \xc2\xb7 " + match.m_strMatched;
        } else if (i == 0) {
            strPanel += m_strText.empty() ? "   type a name, a short name or a diagram"
                                          : "   no figure found\tBackspace to change the text";
        }
        strPanel += '\n';
    }
    return strPanel + "\xe2\x86\x91\xe2\x86\x93 choose \xc2\xb7 Enter show\tEscape close";
}
