#pragma once

// The find line: a line of text over the picture where a figure is found
// by typing any of its names, its diagram or its short name. The best
// matches list under the line as the text changes (figure_finder.h ranks
// them); Up and Down choose among them, Enter takes the one chosen, Escape
// closes the line and nothing else. While it is open every key belongs to
// it: letters type, and no key does what it does over the picture. Closed,
// it holds no matches and costs a frame nothing.

#include <string>
#include <vector>

#include "app/figure_finder.h"
#include "framework/wnd.h"

class CFindLine
{
public:
    static constexpr int kShownMatches = 8;
    // The longest text the line takes: longer than any name or diagram.
    static constexpr size_t kMaxText = 60;

    // What a key did to the line.
    enum class EKey
    {
        Kept,   // the line stays open (text or choice changed, or nothing)
        Closed, // Escape: the line closed, nothing chosen
        Chosen, // Enter on a match: Chosen() holds it, the line closed
    };

    bool IsOpen() const { return m_bOpen; }
    void Open();
    void Close();

    // A key-down while the line is open.
    EKey OnKey(UINT nChar, UINT nFlags);
    // A character typed while the line is open: printable ASCII joins the
    // text. The '/' that opened the line, typed right after its key-down,
    // is not taken as text.
    void OnChar(UINT nChar);

    const std::string& Text() const { return m_strText; }
    const std::vector<CFigureMatch>& Matches() const { return m_matches; }
    int ChosenRow() const { return m_nChosen; }
    // The match Enter took (valid after EKey::Chosen until the next Open).
    const CFigureMatch& Chosen() const { return m_chosen; }

    // The panel shown over the picture: the line, then a row for each
    // match (its name, then its group and the name the text matched), the
    // chosen one marked. A tab parts a row's two columns.
    std::string PanelText() const;

private:
    void Search();

    bool m_bOpen = false;
    bool m_bSkipOpeningSlash = false;
    std::string m_strText;
    std::vector<CFigureMatch> m_matches;
    int m_nChosen = 0;
    CFigureMatch m_chosen{};
};
