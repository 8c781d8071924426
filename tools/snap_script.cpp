/*
 * Turns vexlor-snap's command line into a CSnapCommand. CCommandLine splits the words; each option
 * word goes to ReadOption, which sets a field of the command, and every other word goes to
 * ParseStep, which fills one CSnapStep that is appended to m_steps in the order given. ParseStep
 * picks a parser by the text before the first colon, and small helpers take the key, move, edges,
 * cap and first: steps. Once every word is read, ParseSnapCommand checks the script as a whole:
 * the steps after key:Escape, whether anything is written at all, and each anim: against the final
 * --frames and --frame-delay.
 */
#include "snap_script.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"
#include "app/edge_classes.h"
#include "base/quoted_text.h"
#include "figures/element_centres.h"
#include "figures/figure_table.h"
#include "framework/wnd.h"
#include "render/depth_cap.h"

// The text --help prints. The ranges it gives for --frames, --frame-delay, key codes, icon sizes
// and repeat counts are the same ones the parsers below enforce, so a change to a limit belongs in
// both places.
const char kSnapUsage[] = "Usage: vexlor-snap [OPTION]... STEP...\n"
                          "Runs the Vexlor viewer on a screen in memory, feeds it the steps in order as a\n"
                          "user's input, and writes pictures of the screen as PNG files, or animations\n"
                          "as WebP files. The viewer starts as it always does: the 16-cell, standing\n"
                          "still. Every snap: picture carries its view (the text chunk 'Vexlor view'),\n"
                          "which vexlor PICTURE.png and view: open again.\n"
                          "\n"
                          "Options:\n"
                          "  --size=WxH         screen size in pixels, each side 1 to 8192 (default\n"
                          "                     1024x768); the screen is kept in memory, 4 bytes a pixel\n"
                          "                     (8192x8192 takes 256 MiB)\n"
                          "  --frames=N         frames drawn before each snap, 0 to 1000000 (default 1);\n"
                          "                     the frames of each anim:, 1 to 1000000\n"
                          "  --frame-delay=MS   how long an animation shows each frame, 1 to 65535\n"
                          "                     milliseconds (default 5, the viewer's frame); the\n"
                          "                     frames of an anim: may last 2147483647 ms in all\n"
                          "  --model-size=MM    the longest side of a model's bounding box, 1 to 10000\n"
                          "                     millimetres (default 100)\n"
                          "  --tube=KIND        a model's tube radius: scaled (default) follows the\n"
                          "                     projection's scale, so the tubes are the images of equal\n"
                          "                     tubes on the 3-sphere, thin far away; constant keeps one\n"
                          "                     radius\n"
                          "  --list-figures     print every figure, one a line: the twelve in slot order\n"
                          "                     as KEY<tab>FILE-NAME<tab>NAME, then the uniform family by\n"
                          "                     group as -<tab>FILE-NAME<tab>NAME<tab>DIAGRAM<tab>GROUP,\n"
                          "                     and exit\n"
                          "  --describe=FIGURE  print the figure's name, diagram (or -), vertices and\n"
                          "                     edges before they are cut into arcs, edge chord (at\n"
                          "                     circumradius 1), segments per edge, and faces and cells\n"
                          "                     (- for a figure without them), a line each, and exit\n"
                          "  -q, --quiet        no progress line (a run that takes more than a couple of\n"
                          "                     seconds shows one on stderr when stderr is a terminal)\n"
                          "  -h, --help         print this help and exit\n"
                          "  --version          print the version and exit\n"
                          "\n"
                          "A value may follow its option after '=' or as the next word (--size 800x600).\n"
                          "\n"
                          "Steps:\n"
                          "  key:KEY[*N]        press KEY, N times (default once). KEY is a letter or a\n"
                          "                     digit (5, E, r), / [ or ], a name (Escape, Space, Up,\n"
                          "                     Down, Left, Right, Insert, Delete, Home, End, PageUp,\n"
                          "                     PageDown, Enter, Tab, Backspace, Slash, Num0 to Num9),\n"
                          "                     or a key code of two or more digits or in hex (27,\n"
                          "                     0x2D). Names ignore case. Shift+KEY holds Shift\n"
                          "                     (key:Shift+G)\n"
                          "  type:TEXT          type TEXT as the keyboard would (into the find line)\n"
                          "  edges:CLASSES      thin a figure of the uniform family to the edges of\n"
                          "                     these classes, from 1, joined by commas (edges:1,\n"
                          "                     edges:2,3), or all of them again (edges:all); key:K\n"
                          "                     steps through them as the viewer does\n"
                          "  cap:DIST           the 4-D depth cap at DIST (0.05 to 3) from the 4-D eye:\n"
                          "                     edges beyond it are cut; cap:off takes it away (key:D,\n"
                          "                     key:[ and key:] as in the viewer)\n"
                          "  move:X,Y[:HELD]    move the pointer to column X, row Y, holding HELD: left,\n"
                          "                     right or shift, or several joined by + (right+shift)\n"
                          "  frames:N           draw N frames (the viewer draws a frame every 5 ms)\n"
                          "  snap:FILE          draw the --frames frames, then write the screen to FILE:\n"
                          "                     a new file replaces the old one only once it is whole; a\n"
                          "                     device or a pipe gets the picture as a stream, and - is\n"
                          "                     standard output\n"
                          "  figure:FIGURE      show FIGURE: one of the twelve by key, short name or name\n"
                          "                     (5, 600-cell), or of the uniform family by name (snub\n"
                          "                     24-cell, 5,8-duoprism) or diagram (x3o3o5o, x x3o5o,\n"
                          "                     x5o x8o)\n"
                          "  anim:FILE.webp     draw the --frames frames and write each as one frame of\n"
                          "                     a looping, lossless animated WebP: frame k is the\n"
                          "                     picture snap: writes after k frames. The encoder holds\n"
                          "                     some 32 bytes a pixel of the screen besides it (at\n"
                          "                     8192x8192 over 2 GiB; at 1920x1080 some 70 MB)\n"
                          "  view:VIEW          put the view VIEW in (a view string as vexlor's Ctrl+C\n"
                          "                     prints it): the next frame draws the picture it was\n"
                          "                     saved with, and the frames after it turn as it did\n"
                          "  svg:FILE           as snap:, but write the picture as an SVG vector picture:\n"
                          "                     the same segments far to near, each a round-capped\n"
                          "                     stroke in its pen's width and colour, on black; the view\n"
                          "                     is in its metadata\n"
                          "  pdf:FILE           as svg:, but a PDF (drawn by cairo); the view is its\n"
                          "                     subject\n"
                          "  stl:FILE           draw the --frames frames, then write the figure's 3-D\n"
                          "                     picture (the 4-D to 3-D step, before the screen's\n"
                          "                     perspective) as a binary STL model: a tube along every\n"
                          "                     edge's arc and a ball at every vertex, each a closed\n"
                          "                     shell, --model-size across; arcs are kept where the\n"
                          "                     projection enlarges at most 8 times, tubes end with a\n"
                          "                     cap where an arc leaves that\n"
                          "  obj:FILE           as stl:, but OBJ with a group for each tube and ball and\n"
                          "                     their materials in FILE's name with .mtl beside it\n"
                          "  first:KIND[,far]   turn an element of KIND (vertex, edge, face or cell)\n"
                          "                     onto the 4-D eye's axis, as V, B, F and C do (with\n"
                          "                     ,far as with Shift: on the far side, small in the\n"
                          "                     middle), and draw the frames the turn takes; again,\n"
                          "                     the next element of that kind\n"
                          "  stereo:MODE        show stereo pairs: cross (cross-eyed, the right eye's\n"
                          "                     picture on the left), parallel, anaglyph (red-cyan,\n"
                          "                     red for the left eye) or off\n"
                          "  icon:N:FILE        as snap:, but write a menu icon of N x N pixels (16 to\n"
                          "                     1024): the middle square of the screen, scaled down on a\n"
                          "                     dark rounded tile with a grey rim; up to 24 pixels a\n"
                          "                     simpler drawing that stays legible, the tesseract as a\n"
                          "                     square in a square\n"
                          "  slice, slice:H     draw the figure's section instead of the figure (as X):\n"
                          "                     by the hyperplane across the 4-D eye's axis at height\n"
                          "                     H, -1 < H < 1 (slice: the great 2-sphere, H = 0)\n"
                          "  slice:off          draw the figure again\n"
                          "  status             print the status line's words (as I shows them, the\n"
                          "                     section's points and arcs among them) as one line on\n"
                          "                     standard output\n"
                          "\n"
                          "The viewer's controls:\n"
                          "  move:X,Y           turning speeds, from the pointer's offset from the centre\n"
                          "  move:X,Y:left      3-D eye distance (row) and depth range (column)\n"
                          "  move:X,Y:right     aperture (row)\n"
                          "  move:X,Y:shift     4-D eye (row)\n"
                          "  key:1 to key:9, key:0, key:E, key:R\n"
                          "                     choose one of the twelve figures (--list-figures tells\n"
                          "                     which key chooses which)\n"
                          "  key:Up, key:Down   a step of turning in the (z, w) plane, one way or the\n"
                          "                     other\n"
                          "  key:Space          back to the starting orientation; the (z, w) turning\n"
                          "                     stops\n"
                          "  key:Home           the whole view as it started: orientation, speeds, eye,\n"
                          "                     range, aperture\n"
                          "  key:Insert         switch the pointer's two rotations between z and w\n"
                          "  key:P              pause or resume the turning\n"
                          "  key:/ type:TEXT key:Enter\n"
                          "                     find a figure: the find line, its text, and the best\n"
                          "                     match shown (key:Down chooses the next match)\n"
                          "  key:G, key:Shift+G the first figure of the next or the previous group\n"
                          "                     (the twelve, A4, B4, F4, H4, prisms, duoprisms,\n"
                          "                     antiprismatic prisms)\n"
                          "  key:X              slice or not; key:Comma, key:Period move the slice\n"
                          "  key:V, key:B, key:F, key:C\n"
                          "                     vertex-, edge-, face- or cell-first view (first: adds\n"
                          "                     Shift's far side and draws the turn's frames)\n"
                          "  key:S              cycle the stereo modes: off, cross, parallel, anaglyph\n"
                          "  key:Minus, key:Equal\n"
                          "                     narrower or wider eye separation, a hundredth of the\n"
                          "                     eye distance a press (default 0.05)\n"
                          "  key:Escape         quit (no snap may follow)\n"
                          "\n"
                          "Exit status: 0 done; 1 a file or standard output could not be written,\n"
                          "memory ran out or the viewer could not start (one line on stderr says which);\n"
                          "2 a bad argument.\n"
                          "\n"
                          "Examples:\n"
                          "The 600-cell on the default screen, turning for a second (200 frames):\n"
                          "  vexlor-snap key:5 move:600,400 frames:200 snap:600-cell.png\n"
                          "The same second as an animation of 200 frames:\n"
                          "  vexlor-snap --frames 200 key:5 move:600,400 anim:600-cell.webp\n";

namespace {

// One named key for kKeyNames. The lookup compares through EqualNoCase, which lowers only the
// user's text, so pszName must be written all in lower case or it can never match.
struct CKeyName
{
    const char* pszName;
    unsigned nCode;
};

// The keys a user may want by name: the viewer's own and their neighbours.
const CKeyName kKeyNames[] = {
    {"escape", VK_ESCAPE},
    {"esc", VK_ESCAPE},
    {"space", VK_SPACE},
    {"up", VK_UP},
    {"down", VK_DOWN},
    {"left", 37},
    {"right", 39},
    {"insert", VK_INSERT},
    {"ins", VK_INSERT},
    {"delete", 46},
    {"del", 46},
    {"home", 36},
    {"end", 35},
    {"pageup", 33},
    {"pagedown", 34},
    {"enter", 13},
    {"return", 13},
    {"tab", 9},
    {"backspace", 8},
    {"slash", VK_OEM_2},
    {"comma", VK_OEM_COMMA},
    {"period", VK_OEM_PERIOD},
    {"minus", VK_OEM_MINUS},
    {"equal", VK_OEM_PLUS},
    {"plus", VK_OEM_PLUS},
};

// What a step may be, for the messages that refuse one.
const char kStepList[] = "(steps are key:, type:, move:, frames:, figure:, edges:, cap:, view:, first:, stereo:, "
                         "snap:, svg:, pdf:, stl:, obj:, anim:, icon:, slice and status)";

// True when a equals b with a's letters lowered; b is used as it is, so it must already be lower
// case. For example, "ESC", "Esc" and "esc" all match "esc".
bool EqualNoCase(const std::string& a, const char* b)
{
    // Comparing lengths first rules out a mismatch cheaply and keeps b[i] inside b in the loop
    // below.
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return true;
}

// A whole number of a step, as the options' numbers are read.
bool ParseInt(const std::string& str, long nMin, long nMax, long* pValue)
{
    return ParseBoundedInt(str.c_str(), nMin, nMax, pValue);
}

// Tries in order: one character (a letter or digit as itself, or one of / [ ]), then a name from
// kKeyNames, then Num0 to Num9, then a hex or decimal code. A single character never reaches the
// number parsers, so "5" is the digit key 5 (code 53) and a decimal code needs two digits or more,
// as in "27" or "09". A letter is upper-cased first, so "e" gives 69, the code of 'E'.
bool ParseKeyCode(const std::string& strKey, unsigned* pCode)
{
    if (strKey.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(strKey[0]);
        // Digits and letters are their own key codes, letters upper-case.
        if (std::isdigit(c) || std::isalpha(c)) {
            *pCode = static_cast<unsigned>(std::toupper(c));
            return true;
        }
        // The punctuation string and anCodes are parallel: the character at index i maps to
        // anCodes[i], so '[' gives VK_OEM_4.
        const char* const pszPunctuation = "/[]";
        const unsigned anCodes[] = {VK_OEM_2, VK_OEM_4, VK_OEM_6};
        for (int i = 0; i < 3; ++i)
            if (c == static_cast<unsigned char>(pszPunctuation[i])) {
                *pCode = anCodes[i];
                return true;
            }
        // Any other single character is refused here, without a look at the names; a comma, for
        // instance, must be given as the name "comma".
        return false;
    }
    for (const CKeyName& key : kKeyNames)
        if (EqualNoCase(strKey, key.pszName)) {
            *pCode = key.nCode;
            return true;
        }
    // "Num7" or "NUM7" gives VK_NUMPAD0 + 7; only the prefix ignores case, and the fourth
    // character must be a digit.
    if (strKey.size() == 4 && EqualNoCase(strKey.substr(0, 3), "num") &&
        std::isdigit(static_cast<unsigned char>(strKey[3]))) {
        *pCode = VK_NUMPAD0 + static_cast<unsigned>(strKey[3] - '0');
        return true;
    }
    long nCode = 0;
    // A hex code needs "0x" or "0X" and at least one more character; at most two hex digits may
    // follow, so "0x2D" gives 45 and "0x100" is refused. With two digits strtol cannot overflow.
    if (strKey.size() > 2 && strKey[0] == '0' && (strKey[1] == 'x' || strKey[1] == 'X')) {
        const std::string strHex = strKey.substr(2);
        if (strHex.size() > 2 || strHex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        nCode = std::strtol(strHex.c_str(), nullptr, 16);
    } else if (!ParseInt(strKey, 0, 255, &nCode)) {
        return false;
    }
    // Zero gets through both parsers ("0x0", "00") and is refused only here, since a key code
    // starts at 1.
    if (nCode < 1 || nCode > 255)
        return false;
    *pCode = static_cast<unsigned>(nCode);
    return true;
}

// Peels a repeat count "*N" off the end, then a "Shift+" prefix off the front, then reads the key.
// For example, "Shift+G*3" gives count 3, KF_SHIFT and the code of 'G'; "Up" gives count 1, no
// flags and VK_UP.
bool ParseKeyStep(const std::string& strArg, CSnapStep* pStep, std::string* pError)
{
    std::string strKey = strArg;
    long nCount = 1;
    // The last '*' holds the count. A '*' at index 0 is not taken as a count, so "*3" stays whole
    // and is refused as an unknown key instead of becoming an empty key pressed three times.
    const size_t nStar = strKey.rfind('*');
    if (nStar != std::string::npos && nStar > 0) {
        if (!ParseInt(strKey.substr(nStar + 1), 1, 1000000, &nCount)) {
            *pError = "the repeat count after * must be a number from 1 to 1000000";
            return false;
        }
        strKey.resize(nStar);
    }
    // Cleared here, since a step that is reused could still hold an earlier value.
    pStep->m_nFlags = 0;
    // Longer than six, so a key must follow the prefix: "Shift+" alone stays whole and fails as an
    // unknown key.
    if (strKey.size() > 6 && EqualNoCase(strKey.substr(0, 6), "shift+")) {
        pStep->m_nFlags = KF_SHIFT;
        strKey.erase(0, 6);
    }
    if (!ParseKeyCode(strKey, &pStep->m_nCode)) {
        *pError = "unknown key " + QuotedText(strKey) +
                  " (a letter, a digit, a key name, or a key code up to 255 such as 27 or 0x2D)";
        return false;
    }
    pStep->m_eKind = ESnapStep::Key;
    // The count fits an int, since ParseInt held it to 1000000.
    pStep->m_nCount = static_cast<int>(nCount);
    return true;
}

// Reads "X,Y" with an optional ":HELD". For example, "600,400:right+shift" gives x 600, y 400 and
// MK_RBUTTON | MK_SHIFT; "600,400" gives no flags, which is pointer movement with nothing held.
bool ParseMoveStep(const std::string& strArg, CSnapStep* pStep, std::string* pError)
{
    const size_t nComma = strArg.find(',');
    const size_t nColon = strArg.find(':');
    // The comma must come before any colon, so "10:left,5" is refused instead of being read as X
    // "10:left".
    if (nComma == std::string::npos || (nColon != std::string::npos && nColon < nComma)) {
        *pError = "a move needs a position X,Y";
        return false;
    }
    // Y runs from after the comma to the colon, or to the end when there is none.
    const std::string strY =
        strArg.substr(nComma + 1, nColon == std::string::npos ? std::string::npos : nColon - nComma - 1);
    long x = 0, y = 0;
    // Both coordinates are held to int's range, so the casts into m_nX and m_nY cannot overflow;
    // negative and off-screen positions pass.
    if (!ParseInt(strArg.substr(0, nComma), INT_MIN, INT_MAX, &x) || !ParseInt(strY, INT_MIN, INT_MAX, &y)) {
        *pError = "the position must be two whole numbers X,Y";
        return false;
    }
    unsigned nFlags = 0;
    if (nColon != std::string::npos) {
        // The added '+' lets every name, the last one too, end at a plus in the loop. An empty
        // name, as from "left++right" or from a colon with nothing after it, matches no button and
        // is refused.
        const std::string strHeld = strArg.substr(nColon + 1) + "+";
        size_t nStart = 0;
        for (size_t nPlus = strHeld.find('+'); nPlus != std::string::npos; nPlus = strHeld.find('+', nStart)) {
            const std::string strName = strHeld.substr(nStart, nPlus - nStart);
            if (EqualNoCase(strName, "left"))
                nFlags |= MK_LBUTTON;
            else if (EqualNoCase(strName, "right"))
                nFlags |= MK_RBUTTON;
            else if (EqualNoCase(strName, "shift"))
                nFlags |= MK_SHIFT;
            else {
                *pError = "unknown held button " + QuotedText(strName) + " (left, right or shift, joined by +)";
                return false;
            }
            nStart = nPlus + 1;
        }
    }
    pStep->m_eKind = ESnapStep::Move;
    pStep->m_nX = static_cast<int>(x);
    pStep->m_nY = static_cast<int>(y);
    pStep->m_nFlags = nFlags;
    return true;
}

// "all" keeps every class. Otherwise each character except the commas is moved down by one, so the
// user's counting from 1 becomes the code ParseEdgeClassesCode reads: "2,3" becomes "12". Commas
// are only dropped, so "2,3" and "23" give the same code, and ParseEdgeClassesCode alone judges
// the order and range.
bool ParseEdgesStep(const std::string& strRest, CSnapStep* pStep, std::string* pError)
{
    unsigned nMask = kAllEdgeClasses;
    if (strRest != "all") {
        // Classes as a user counts them, from 1: edges:1, edges:2,3.
        std::string strCode;
        for (char c : strRest)
            if (c != ',')
                strCode += static_cast<char>(c - 1);
        if (!ParseEdgeClassesCode(strCode, &nMask)) {
            *pError = "edges: takes all, or classes from 1 to 4 in order joined by commas (edges:1, edges:2,3)";
            return false;
        }
    }
    pStep->m_eKind = ESnapStep::Edges;
    // The class mask travels in m_nCode.
    pStep->m_nCode = nMask;
    return true;
}

// m_nCount works as a switch: 0 for cap:off, 1 for a cap at the distance in m_fValue. The distance
// is held to CDepthCap's own kMin and kMax.
bool ParseCapStep(const std::string& strRest, CSnapStep* pStep, std::string* pError)
{
    double dCap = 0;
    // The kind is set first, so the early return for "off" leaves a complete step.
    pStep->m_eKind = ESnapStep::Cap;
    if (strRest == "off") {
        pStep->m_nCount = 0;
        return true;
    }
    if (!ParseBoundedNumber(strRest.c_str(), CDepthCap::kMin, CDepthCap::kMax, &dCap)) {
        *pError = "cap: takes a distance from the 4-D eye from 0.05 to 3, or off";
        return false;
    }
    pStep->m_nCount = 1;
    pStep->m_fValue = static_cast<float>(dCap);
    return true;
}

// Turns first:KIND into the key the viewer itself takes, with KF_SHIFT for ",far". For example,
// "edge,far" gives 'B' with KF_SHIFT, and "cell" gives 'C' without it. Any text after the comma
// other than exactly "far" is refused.
bool ParseFirstStep(const std::string& strRest, CSnapStep* pStep, std::string* pError)
{
    // The key a user presses for the kind, and Shift for the far side.
    static const char kKeys[kElementKinds] = {'V', 'B', 'F', 'C'};
    const size_t nComma = strRest.find(',');
    const std::string strKind = strRest.substr(0, nComma);
    EElementKind eKind;
    if (!ParseElementKind(strKind, &eKind) || (nComma != std::string::npos && strRest.substr(nComma + 1) != "far")) {
        *pError = "give first:KIND or first:KIND,far, KIND one of vertex, edge, face and cell";
        return false;
    }
    pStep->m_eKind = ESnapStep::First;
    // kKeys is indexed by the kind's value, so its letters must stay in the order of EElementKind:
    // vertex, edge, face, cell.
    pStep->m_nCode = static_cast<unsigned char>(kKeys[static_cast<int>(eKind)]);
    pStep->m_nFlags = nComma != std::string::npos ? KF_SHIFT : 0;
    return true;
}

// The verb is the text before the first colon and the rest is everything after it, so file names
// and icon specs may hold more colons: "icon:48:a:b.png" has the verb "icon" and the rest
// "48:a:b.png". The bare words slice and status are tested first, and "slice" comes before the
// colon check because it may stand alone.
bool ParseStep(const std::string& strArg, CSnapStep* pStep, std::string* pError)
{
    const size_t nColon = strArg.find(':');
    const std::string strVerb = strArg.substr(0, nColon);
    const std::string strRest = nColon == std::string::npos ? "" : strArg.substr(nColon + 1);
    // Words that stand alone as steps.
    if (strArg == "slice") {
        // A bare "slice" turns the section on at height 0, the great 2-sphere.
        pStep->m_eKind = ESnapStep::Slice;
        pStep->m_nCount = 1;
        pStep->m_fValue = 0.0f;
        return true;
    }
    if (strArg == "status") {
        pStep->m_eKind = ESnapStep::Status;
        return true;
    }
    if (strVerb == "slice") {
        pStep->m_eKind = ESnapStep::Slice;
        // Any rest other than "off" turns the section on, and its height is read into m_fValue.
        pStep->m_nCount = strRest == "off" ? 0 : 1;
        if (strRest != "off" && !ParseSliceHeight(strRest.c_str(), &pStep->m_fValue)) {
            *pError = "a slice's height must be a number between -1 and 1 (slice:0.25), or off";
            return false;
        }
        return true;
    }
    // Any word without a colon that is not one of the bare words is refused here.
    if (nColon == std::string::npos) {
        *pError = std::string("not a step ") + kStepList;
        return false;
    }
    if (strVerb == "key")
        return ParseKeyStep(strRest, pStep, pError);
    if (strVerb == "move")
        return ParseMoveStep(strRest, pStep, pError);
    if (strVerb == "edges")
        return ParseEdgesStep(strRest, pStep, pError);
    if (strVerb == "cap")
        return ParseCapStep(strRest, pStep, pError);
    if (strVerb == "type") {
        // Control characters and every byte from 0x7F up are refused, so non-ASCII text such as
        // UTF-8 is refused as well.
        for (char c : strRest)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
                *pError = "type: takes printable ASCII text";
                return false;
            }
        pStep->m_eKind = ESnapStep::Type;
        // The text to type travels in m_strPath.
        pStep->m_strPath = strRest;
        return true;
    }
    if (strVerb == "frames") {
        // Zero frames is allowed here: a frames:0 step draws nothing.
        long n = 0;
        if (!ParseInt(strRest, 0, 1000000, &n)) {
            *pError = "the number of frames must be a number from 0 to 1000000";
            return false;
        }
        pStep->m_eKind = ESnapStep::Frames;
        pStep->m_nCount = static_cast<int>(n);
        return true;
    }
    if (strVerb == "figure") {
        // One of the twelve is chosen by its key, as a user would; a figure
        // of the family is shown through the window as PageDown shows one.
        CFigureChoice figure;
        std::string strWhy;
        if (!ResolveFigureName(strRest.c_str(), &figure, &strWhy)) {
            *pError = "bad figure " + QuotedText(strRest) + ": " + strWhy;
            return false;
        }
        pStep->m_eKind = ESnapStep::Figure;
        pStep->m_strPath = strRest;
        // For one of the twelve, m_nCode holds its key character, so the step can press it as a
        // user would. For a figure of the family it is 0, and m_uniform carries the choice. The
        // name the user gave is kept in m_strPath.
        pStep->m_nCode = figure.m_nSlot >= 0 ? static_cast<unsigned char>(kFigureTable[figure.m_nSlot].m_cKey) : 0;
        pStep->m_uniform = figure.m_uniform;
        return true;
    }
    if (strVerb == "icon") {
        const size_t nColon2 = strRest.find(':');
        long n = 0;
        // Refused when there is no second colon, when the size is outside 16 to 1024, or when
        // nothing follows the colon: "icon:48:" has no file name.
        if (nColon2 == std::string::npos || !ParseInt(strRest.substr(0, nColon2), 16, 1024, &n) ||
            nColon2 + 1 == strRest.size()) {
            *pError = "an icon needs a size from 16 to 1024 and a file name (icon:48:vexlor-48.png)";
            return false;
        }
        pStep->m_eKind = ESnapStep::Icon;
        pStep->m_nCount = static_cast<int>(n);
        pStep->m_strPath = strRest.substr(nColon2 + 1);
        return true;
    }
    if (strVerb == "view") {
        std::string strWhy;
        if (!ParseViewString(strRest, &pStep->m_view, &strWhy)) {
            *pError = "not a view this Vexlor reads: " + strWhy;
            return false;
        }
        pStep->m_eKind = ESnapStep::View;
        return true;
    }
    if (strVerb == "first")
        return ParseFirstStep(strRest, pStep, pError);
    if (strVerb == "stereo") {
        if (!ParseStereoMode(strRest, &pStep->m_eStereo)) {
            *pError = "give stereo:cross, stereo:parallel, stereo:anaglyph or stereo:off";
            return false;
        }
        pStep->m_eKind = ESnapStep::Stereo;
        return true;
    }
    if (strVerb == "anim") {
        // nExt is where a five-character ".webp" would start. It is npos when the name is shorter
        // than five, and 0 when the name is only ".webp", and both are refused. The ending ignores
        // case, so "a.WEBP" passes: for a six-character name nExt is 1.
        const size_t nExt = strRest.size() >= 5 ? strRest.size() - 5 : std::string::npos;
        if (nExt == std::string::npos || nExt == 0 || !EqualNoCase(strRest.substr(nExt), ".webp")) {
            *pError = "an animation is written as animated WebP: give a file name ending in .webp";
            return false;
        }
        pStep->m_eKind = ESnapStep::Anim;
        pStep->m_strPath = strRest;
        return true;
    }
    if (strVerb == "snap") {
        // Any name that is not empty is accepted here, "-" for standard output among them;
        // CSafeFile judges the path later.
        if (strRest.empty()) {
            *pError = "a snap needs a file name";
            return false;
        }
        pStep->m_eKind = ESnapStep::Snap;
        pStep->m_strPath = strRest;
        return true;
    }
    // The four vector and model formats share the kind Export and differ only in m_eExport, and
    // each needs a file name after its colon.
    const struct
    {
        const char* pszVerb;
        EExportKind eKind;
    } kExports[] = {
        {"svg", EExportKind::Svg}, {"pdf", EExportKind::Pdf}, {"stl", EExportKind::Stl}, {"obj", EExportKind::Obj}};
    for (const auto& exp : kExports)
        if (strVerb == exp.pszVerb) {
            if (strRest.empty()) {
                *pError = std::string("a ") + exp.pszVerb + ": step needs a file name";
                return false;
            }
            pStep->m_eKind = ESnapStep::Export;
            pStep->m_eExport = exp.eKind;
            pStep->m_strPath = strRest;
            return true;
        }
    *pError = "unknown step " + QuotedText(strVerb + ":") + " " + kStepList;
    return false;
}

// The ids that connect kSnapOptions to the cases of ReadOption.
enum ESnapOption
{
    kOptHelp,
    kOptVersion,
    kOptListFigures,
    kOptDescribe,
    kOptQuiet,
    kOptSize,
    kOptFrames,
    kOptFrameDelay,
    kOptModelSize,
    kOptTube,
};

// The options in the form CCommandLine reads. A Required value may follow after '=' or as the next
// word, as the help says.
const COption kSnapOptions[] = {
    {kOptHelp, "--help", "-h", EOptionValue::None, nullptr},
    {kOptVersion, "--version", nullptr, EOptionValue::None, nullptr},
    {kOptListFigures, "--list-figures", nullptr, EOptionValue::None, nullptr},
    {kOptDescribe, "--describe", nullptr, EOptionValue::Required, nullptr},
    {kOptQuiet, "--quiet", "-q", EOptionValue::None, nullptr},
    {kOptSize, "--size", nullptr, EOptionValue::Required, nullptr},
    {kOptFrames, "--frames", nullptr, EOptionValue::Required, nullptr},
    {kOptFrameDelay, "--frame-delay", nullptr, EOptionValue::Required, nullptr},
    {kOptModelSize, "--model-size", nullptr, EOptionValue::Required, nullptr},
    {kOptTube, "--tube", nullptr, EOptionValue::Required, nullptr},
};

// Reads one option into the command; false with *pError when its value is bad.
bool ReadOption(const CArgument& arg, CSnapCommand* pCommand, std::string* pError)
{
    // Each case overwrites its field, so when an option is given twice the last one counts,
    // --describe included.
    switch (arg.m_pOption->m_nId) {
    case kOptHelp:
        pCommand->m_bHelp = true;
        break;
    case kOptVersion:
        pCommand->m_bVersion = true;
        break;
    case kOptListFigures:
        pCommand->m_bListFigures = true;
        break;
    case kOptDescribe: {
        CFigureChoice figure;
        std::string strWhy;
        if (!ResolveFigureName(arg.m_pszValue, &figure, &strWhy)) {
            *pError = BadValue("figure", arg.m_pszValue, arg.m_pszWord, strWhy);
            return false;
        }
        pCommand->m_bDescribe = true;
        pCommand->m_describe = figure;
        break;
    }
    case kOptQuiet:
        pCommand->m_bQuiet = true;
        break;
    case kOptSize:
        // Both sides are written through the two pointers.
        if (!ParsePictureSize(arg.m_pszValue, &pCommand->m_nWidth, &pCommand->m_nHeight)) {
            *pError = BadSize(arg.m_pszValue, arg.m_pszWord);
            return false;
        }
        break;
    case kOptFrames: {
        long n = 0;
        if (!ParseBoundedInt(arg.m_pszValue, 0, 1000000, &n)) {
            *pError = BadValue("number of frames", arg.m_pszValue, arg.m_pszWord, "give 0 to 1000000");
            return false;
        }
        // The value fits an int, since it was held to 1000000.
        pCommand->m_nSettleFrames = static_cast<int>(n);
        break;
    }
    case kOptFrameDelay: {
        long n = 0;
        if (!ParseBoundedInt(arg.m_pszValue, 1, 65535, &n)) {
            *pError = BadValue("frame delay", arg.m_pszValue, arg.m_pszWord,
                               "give the milliseconds each animation frame shows, 1 to 65535");
            return false;
        }
        pCommand->m_nFrameDelayMs = static_cast<int>(n);
        break;
    }
    case kOptModelSize: {
        long n = 0;
        // The bounds come from kMinModelSizeMm and kMaxModelSizeMm, so the range in the message
        // must follow them.
        if (!ParseBoundedInt(arg.m_pszValue, static_cast<long>(kMinModelSizeMm), static_cast<long>(kMaxModelSizeMm),
                             &n)) {
            *pError = BadValue("model size", arg.m_pszValue, arg.m_pszWord,
                               "give the longest side in whole millimetres, 1 to 10000");
            return false;
        }
        pCommand->m_model.m_dSizeMm = static_cast<double>(n);
        break;
    }
    case kOptTube:
        if (!ParseTubeRadius(arg.m_pszValue, &pCommand->m_model.m_eRadius)) {
            *pError = BadValue("tube", arg.m_pszValue, arg.m_pszWord, "give scaled or constant");
            return false;
        }
        break;
    }
    return true;
}

} // namespace

// Fields change only when their option appears, so pCommand must come in holding the defaults and
// no steps, since steps are appended. Options may stand anywhere among the steps and apply to the
// whole script: the anim: checks run after every word is read, so "anim:a.webp --frames 200"
// passes. On false, pCommand may already hold some of the steps.
bool ParseSnapCommand(int argc, const char* const* argv, CSnapCommand* pCommand, std::string* pError)
{
    // Becomes true at the first key:Escape. bSnaps records whether any step writes something.
    bool bClosed = false;
    bool bSnaps = false;
    // The option count is worked out from the table itself, so adding an entry needs no other
    // change.
    CCommandLine line(argc, argv, kSnapOptions, static_cast<int>(sizeof kSnapOptions / sizeof kSnapOptions[0]));
    CArgument arg;
    while (line.Next(&arg)) {
        if (arg.m_pOption != nullptr) {
            if (!ReadOption(arg, pCommand, pError))
                return false;
            continue;
        }
        const std::string strArg = arg.m_pszWord;
        CSnapStep step;
        std::string strWhy;
        if (!ParseStep(strArg, &step, &strWhy)) {
            *pError = QuotedText(strArg) + ": " + strWhy;
            return false;
        }
        // Escape closes the viewer: nothing is left to picture after it.
        const bool bWrites = step.m_eKind == ESnapStep::Snap || step.m_eKind == ESnapStep::Icon ||
                             step.m_eKind == ESnapStep::Anim || step.m_eKind == ESnapStep::Export;
        // Only the steps that write or change what is shown are refused after Escape. A key, move,
        // type, frames, edges, cap, slice or status step after it is still accepted.
        if ((bWrites || step.m_eKind == ESnapStep::View || step.m_eKind == ESnapStep::Figure ||
             step.m_eKind == ESnapStep::First || step.m_eKind == ESnapStep::Stereo) &&
            bClosed) {
            *pError = QuotedText(strArg) + ": the viewer has closed (key:Escape) before this step";
            return false;
        }
        // Only the code is tested: key:Shift+Escape and key:Escape*3 close the viewer too.
        if (step.m_eKind == ESnapStep::Key && step.m_nCode == VK_ESCAPE)
            bClosed = true;
        // A status line is written too: a script may log the state alone.
        bSnaps = bSnaps || bWrites || step.m_eKind == ESnapStep::Status;
        pCommand->m_steps.push_back(step);
    }
    // Next returning false can mean an error as well as the end of the words, so the error is
    // checked after the loop.
    if (!line.Error().empty()) {
        *pError = line.Error();
        return false;
    }
    // Help, the version, the list of figures and a description are all
    // that is asked for.
    if (!bSnaps && !pCommand->m_bHelp && !pCommand->m_bVersion && !pCommand->m_bListFigures && !pCommand->m_bDescribe) {
        *pError = "nothing to write: give at least one snap:FILE, svg:FILE, pdf:FILE, stl:FILE, obj:FILE, anim:FILE, "
                  "icon:N:FILE or status step";
        return false;
    }
    // An animation of no frames is no file a reader would take; one whose
    // end lies past what the format's clock counts (a signed 32-bit number
    // of milliseconds, some 24 days) would be written wrong.
    const long long nAnimMs = static_cast<long long>(pCommand->m_nSettleFrames) * pCommand->m_nFrameDelayMs;
    // --frames and --frame-delay are tested only when there is an anim: step, so a script without
    // one may use --frames 0.
    for (const CSnapStep& step : pCommand->m_steps) {
        if (step.m_eKind == ESnapStep::Anim && pCommand->m_nSettleFrames < 1) {
            *pError = QuotedText("anim:" + step.m_strPath) + ": an animation needs --frames of 1 or more";
            return false;
        }
        if (step.m_eKind == ESnapStep::Anim && nAnimMs > kMaxAnimationMs) {
            *pError = QuotedText("anim:" + step.m_strPath) + ": " + std::to_string(pCommand->m_nSettleFrames) +
                      " frames of " + std::to_string(pCommand->m_nFrameDelayMs) +
                      " ms last longer than an animated WebP can time (" + std::to_string(kMaxAnimationMs) +
                      " ms); give fewer --frames or a shorter --frame-delay";
            return false;
        }
    }
    return true;
}
