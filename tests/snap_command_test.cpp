// The command line of vexlor-snap, read by the same parser as the viewer's:
// its options in both forms, the one size limit, the steps, and the
// mistakes refused in one line.

#include "snap_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One accepted command line and the fields the parser must leave in CSnapCommand; fields the
// arguments do not set carry the defaults seen in the first case (1024x768, one settle frame).
struct CGoodSnapCase
{
    std::vector<const char*> args;
    bool bHelp;
    bool bVersion;
    bool bListFigures;
    bool bQuiet;
    int nWidth;
    int nHeight;
    int nSettleFrames;
    // The number of steps parsed; options such as --size and --help add none, so a help-only line
    // expects 0.
    size_t nSteps;
};

// The parser reads args from index 0, with no program name first: {"--help"} alone must set bHelp.
// Each row lists only what differs by outcome, e.g. "--frames 0 key:5 snap:a.png" gives 0 settle
// frames and 2 steps. A line with no output step passes only when it asks for help, version, the
// list or a description.
const CGoodSnapCase kGoodSnapCases[] = {
    {{"snap:a.png"}, false, false, false, false, 1024, 768, 1, 1},
    {{"--size", "800x600", "snap:a.png"}, false, false, false, false, 800, 600, 1, 1},
    {{"--size=800X600", "snap:a.png"}, false, false, false, false, 800, 600, 1, 1},
    {{"--size=8192x1", "snap:a.png"}, false, false, false, false, 8192, 1, 1, 1},
    {{"--frames", "0", "key:5", "snap:a.png"}, false, false, false, false, 1024, 768, 0, 2},
    {{"--frames=1000000", "snap:a.png"}, false, false, false, false, 1024, 768, 1000000, 1},
    {{"-q", "move:-5,7:left+shift", "frames:3", "icon:16:i.png"}, false, false, false, true, 1024, 768, 1, 3},
    {{"key:Home", "key:p", "snap:-"}, false, false, false, false, 1024, 768, 1, 3},
    // Options may come after the steps; the last of a kind counts.
    {{"snap:a.png", "--size", "10x20", "--size=30x40"}, false, false, false, false, 30, 40, 1, 1},
    {{"--help"}, true, false, false, false, 1024, 768, 1, 0},
    {{"-h", "--quiet"}, true, false, false, true, 1024, 768, 1, 0},
    {{"--version"}, false, true, false, false, 1024, 768, 1, 0},
    {{"--list-figures"}, false, false, true, false, 1024, 768, 1, 0},
    {{"figure:5", "figure:x5o x8o", "snap:a.png"}, false, false, false, false, 1024, 768, 1, 3},
    // A description, like the list, is all that is asked for.
    {{"--describe", "x5o x8o"}, false, false, false, false, 1024, 768, 1, 0},
};

// Builds the failure label, each argument in single quotes after a space, so an empty argument
// still shows as ''; an empty list gives "".
std::string Joined(const std::vector<const char*>& args)
{
    std::string str;
    for (const char* psz : args)
        str += std::string(" '") + psz + "'";
    return str;
}

// Every good case must parse and match each expected field; a case that fails to parse stops the
// test there, because the fields after it would mean nothing.
TEST(SnapCommand, GoodArgumentsAreRead)
{
    for (const CGoodSnapCase& c : kGoodSnapCases) {
        // A fresh command and error string per case, so nothing left by an earlier case can
        // satisfy a later one.
        CSnapCommand command;
        std::string strError;
        // The cast mirrors argc; the error text is printed only when parsing fails.
        ASSERT_TRUE(ParseSnapCommand(static_cast<int>(c.args.size()), c.args.data(), &command, &strError))
            << Joined(c.args) << ": " << strError;
        EXPECT_EQ(command.m_bHelp, c.bHelp) << Joined(c.args);
        EXPECT_EQ(command.m_bVersion, c.bVersion) << Joined(c.args);
        EXPECT_EQ(command.m_bListFigures, c.bListFigures) << Joined(c.args);
        EXPECT_EQ(command.m_bQuiet, c.bQuiet) << Joined(c.args);
        EXPECT_EQ(command.m_nWidth, c.nWidth) << Joined(c.args);
        EXPECT_EQ(command.m_nHeight, c.nHeight) << Joined(c.args);
        EXPECT_EQ(command.m_nSettleFrames, c.nSettleFrames) << Joined(c.args);
        EXPECT_EQ(command.m_steps.size(), c.nSteps) << Joined(c.args);
    }
}

// One refused command line and the exact message the parser must give.
struct CBadSnapCase
{
    std::vector<const char*> args;
    // Compared with EXPECT_EQ, so any change of wording, quoting or escaping here must be made in
    // the parser too.
    std::string strError; // the one line, whole
};

// Shared tail of every bad-figure message, from both the figure: step and --describe.
const char kBadFigureHint[] =
    "give a key (1-9, 0, E, R), a short name such as compound, a name such as 600-cell or snub 24-cell, or a "
    "diagram such as x3o3o5o (--list-figures lists them)";

// The message names the first mistake met, even when an earlier option was --help. Where a close
// option exists it is suggested, as '--sise' gets '--size'. The WebP rows turn on 2147483647 ms:
// 40000 x 65535 and 32769 x 65535 = 2147516415 both pass it.
const CBadSnapCase kBadSnapCases[] = {
    {{},
     "nothing to write: give at least one snap:FILE, svg:FILE, pdf:FILE, stl:FILE, obj:FILE, anim:FILE, "
     "icon:N:FILE or status step"},
    {{"--size", "9000x10", "snap:a.png"},
     "bad size '9000x10' for '--size': give WxH, each side 1 to 8192, e.g. 800x600"},
    {{"--size=16384x16384", "snap:a.png"},
     "bad size '16384x16384' for '--size': give WxH, each side 1 to 8192, e.g. 800x600"},
    {{"--size", "0x10", "snap:a.png"}, "bad size '0x10' for '--size': give WxH, each side 1 to 8192, e.g. 800x600"},
    {{"--size", "640", "snap:a.png"}, "bad size '640' for '--size': give WxH, each side 1 to 8192, e.g. 800x600"},
    {{"--size"}, "option '--size' needs a value"},
    {{"--frames", "-1", "snap:a.png"}, "bad number of frames '-1' for '--frames': give 0 to 1000000"},
    {{"--frames=lots", "snap:a.png"}, "bad number of frames 'lots' for '--frames': give 0 to 1000000"},
    {{"--quiet=yes", "snap:a.png"}, "option '--quiet' takes no value"},
    {{"--bogus", "snap:a.png"}, "unknown option '--bogus'"},
    {{"--sise", "10x10", "snap:a.png"}, "unknown option '--sise'; did you mean '--size'?"},
    {{"--list-figure"}, "unknown option '--list-figure'; did you mean '--list-figures'?"},
    {{"--fraems=3", "snap:a.png"}, "unknown option '--fraems'; did you mean '--frames'?"},
    // A mistake anywhere stops the run, even after --help.
    {{"--help", "--bogus"}, "unknown option '--bogus'"},
    {{"--help", "jump:3"},
     "'jump:3': unknown step 'jump:' (steps are key:, type:, move:, frames:, figure:, edges:, cap:, view:, first:, "
     "stereo:, snap:, svg:, pdf:, stl:, obj:, anim:, icon:, slice and status)"},
    {{"slice:1", "snap:a.png"}, "'slice:1': a slice's height must be a number between -1 and 1 (slice:0.25), or off"},
    {{"slice:on", "snap:a.png"}, "'slice:on': a slice's height must be a number between -1 and 1 (slice:0.25), or off"},
    {{"key:Escape", "snap:a.png"}, "'snap:a.png': the viewer has closed (key:Escape) before this step"},
    {{"key:Escape", "stl:a.stl"}, "'stl:a.stl': the viewer has closed (key:Escape) before this step"},
    {{"svg:"}, "'svg:': a svg: step needs a file name"},
    {{"--tube=fat", "stl:a.stl"}, "bad tube 'fat' for '--tube': give scaled or constant"},
    {{"--model-size=0", "stl:a.stl"},
     "bad model size '0' for '--model-size': give the longest side in whole millimetres, 1 to 10000"},
    {{"first:cells", "snap:a.png"},
     "'first:cells': give first:KIND or first:KIND,far, KIND one of vertex, edge, face and cell"},
    {{"first:cell,near", "snap:a.png"},
     "'first:cell,near': give first:KIND or first:KIND,far, KIND one of vertex, edge, face and cell"},
    {{"stereo:red", "snap:a.png"}, "'stereo:red': give stereo:cross, stereo:parallel, stereo:anaglyph or stereo:off"},
    {{"move:1,y", "snap:a.png"}, "'move:1,y': the position must be two whole numbers X,Y"},
    {{"key:Up*0", "snap:a.png"}, "'key:Up*0': the repeat count after * must be a number from 1 to 1000000"},
    // Figures are named as the viewer's --figure names them.
    {{"figure:cube", "snap:a.png"},
     std::string("'figure:cube': bad figure 'cube': ") + kBadFigureHint + "; did you mean 'tesseract'?"},
    {{"--describe=cube"},
     std::string("bad figure 'cube' for '--describe': ") + kBadFigureHint + "; did you mean 'tesseract'?"},
    {{"figure:x3o3o", "snap:a.png"},
     "'figure:x3o3o': bad figure 'x3o3o': not a diagram of a four-dimensional figure: 'x3o3o' has 3 nodes, four are "
     "needed"},
    {{"--describe"}, "option '--describe' needs a value"},
    {{"key:Escape", "figure:5"}, "'figure:5': the viewer has closed (key:Escape) before this step"},
    // An animation's end past the format's 32-bit clock of milliseconds is
    // refused before anything is drawn; the longest one passes.
    {{"--frames", "40000", "--frame-delay", "65535", "anim:o.webp"},
     "'anim:o.webp': 40000 frames of 65535 ms last longer than an animated WebP can time (2147483647 ms); give "
     "fewer --frames or a shorter --frame-delay"},
    {{"anim:o.webp", "--frame-delay=65535", "--frames=32769"},
     "'anim:o.webp': 32769 frames of 65535 ms last longer than an animated WebP can time (2147483647 ms); give "
     "fewer --frames or a shorter --frame-delay"},
    // What was typed is quoted as typed, its control bytes escaped.
    {{"--describe=x3o\x1b]0;PWN\ax3o"},
     "bad figure 'x3o\\x1B]0;PWN\\x07x3o' for '--describe': give a key (1-9, 0, E, R), a short name such as "
     "compound, a name such as 600-cell or snub 24-cell, or a diagram such as x3o3o5o (--list-figures lists them)"},
    {{"key:\r\n", "snap:a.png"},
     "'key:\\x0D\\x0A': unknown key '\\x0D\\x0A' (a letter, a digit, a key name, or a key code up to 255 such as 27 "
     "or 0x2D)"},
    {{"--describe=x99999999999999999999o x3o"},
     "bad figure 'x99999999999999999999o x3o' for '--describe': polygon out of range: 'x99999999999999999999o x3o' "
     "has the branch 99999999999999999999; p may be 3 to 100"},
    {{"--describe=x3o x101o"},
     "bad figure 'x3o x101o' for '--describe': polygon out of range: 'x3o x101o' names a 101-gon; p may be 3 to 100"},
};

// Each bad case must fail and give its one line whole; EXPECT rather than ASSERT lets every case
// report.
TEST(SnapCommand, BadArgumentsAreRefusedWithOneLine)
{
    for (const CBadSnapCase& c : kBadSnapCases) {
        CSnapCommand command;
        std::string strError;
        EXPECT_FALSE(ParseSnapCommand(static_cast<int>(c.args.size()), c.args.data(), &command, &strError))
            << Joined(c.args);
        EXPECT_EQ(strError, c.strError) << Joined(c.args);
    }
}

// The limit's edge from the accepted side: 32768 x 65535 = 2147450880 ms, under 2147483647, while
// one frame more is refused in kBadSnapCases.
TEST(SnapCommand, TheLongestAnimationIsTaken)
{
    const std::vector<const char*> args = {"--frames", "32768", "--frame-delay", "65535", "anim:o.webp"};
    CSnapCommand command;
    std::string strError;
    EXPECT_TRUE(ParseSnapCommand(static_cast<int>(args.size()), args.data(), &command, &strError)) << strError;
}

// A megabyte typed by mistake is quoted in a short line that tells its length.
TEST(SnapCommand, LongTextIsQuotedShort)
{
    // 7 bytes of "figure:" plus 1 << 20 = 1048576 'q's make 1048583 bytes, the total the message
    // must report.
    const std::string strLong = "figure:" + std::string(1 << 20, 'q');
    // strLong owns the text, so its c_str() stays valid while args is parsed.
    const std::vector<const char*> args = {strLong.c_str(), "snap:a.png"};
    CSnapCommand command;
    std::string strError;
    EXPECT_FALSE(ParseSnapCommand(static_cast<int>(args.size()), args.data(), &command, &strError));
    // The quote is cut short: the whole line stays under 1000 bytes, and only its first 1000 are
    // printed on failure.
    EXPECT_LT(strError.size(), 1000u) << strError.substr(0, 1000);
    EXPECT_NE(strError.find("(1048583 bytes in all)"), std::string::npos) << strError.substr(0, 1000);
    // No newline anywhere keeps the error a single line.
    EXPECT_EQ(strError.find('\n'), std::string::npos);
}

// The usage text must start with its usage line and mention each key, option, limit and note
// listed below.
TEST(SnapHelp, ListsTheKeysAndTheLimitAndNamesItself)
{
    const std::string strUsage = kSnapUsage;
    // rfind from position 0 returns 0 only when strUsage begins with that text, so this is a
    // prefix test.
    EXPECT_EQ(strUsage.rfind("Usage: vexlor-snap [OPTION]... STEP...\n", 0), 0u);
    for (const char* psz : {"key:Home", "key:P", "key:Space", "key:Insert", "key:Escape", "1 to 8192", "--size=WxH",
                            "--frames=N", "--list-figures", "-q, --quiet", "-h, --help", "--version", "Exit status",
                            "some 32 bytes a pixel", "2147483647 ms in all"})
        EXPECT_NE(strUsage.find(psz), std::string::npos) << psz;
}

// A figure: step holds the figure as the one resolver read it: one of the
// twelve as its key, one of the family as its choice; --describe the same.
TEST(SnapCommand, FiguresAreReadByTheOneResolver)
{
    // Two figure: steps, one by short name and one by diagram, and a --describe that is an option
    // and adds no step.
    const std::vector<const char*> args = {"figure:Compound", "figure:o3o3o5x", "--describe=snub 24-cell",
                                           "snap:a.png"};
    CSnapCommand command;
    std::string strError;
    ASSERT_TRUE(ParseSnapCommand(static_cast<int>(args.size()), args.data(), &command, &strError)) << strError;
    // Two figure steps plus snap:a.png; the --describe before the snap did not count.
    ASSERT_EQ(command.m_steps.size(), 3u);
    EXPECT_EQ(command.m_steps[0].m_eKind, ESnapStep::Figure);
    // "Compound" resolves to one of the keyed figures and is stored as its key character '3'.
    EXPECT_EQ(command.m_steps[0].m_nCode, static_cast<unsigned>('3'));
    EXPECT_EQ(command.m_steps[1].m_eKind, ESnapStep::Figure);
    // A family figure has code 0 and carries its choice instead; o3o3o5x reads as the 120-cell.
    EXPECT_EQ(command.m_steps[1].m_nCode, 0u);
    EXPECT_EQ(command.m_steps[1].m_uniform.m_strName, "120-cell");
    EXPECT_TRUE(command.m_bDescribe);
    // The description of a family figure has slot -1 and keeps the diagram the resolver gave for
    // the name.
    EXPECT_EQ(command.m_describe.m_nSlot, -1);
    EXPECT_EQ(command.m_describe.m_uniform.m_strDiagram, "s3s4o3o");
}

} // namespace
