// What vexlor and vexlor-snap share of reading a command line: how words
// become options and values, sizes, bounded numbers, figure names, the
// "did you mean" of a close misspelling and the shapes of the messages.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---- Sizes: one limit for the window and the picture tool's screen. ----

struct CSizeCase
{
    const char* pszText;
    bool bGood;
    int nWidth;
    int nHeight;
};

const CSizeCase kSizeCases[] = {
    {"800x600", true, 800, 600},  {"800X600", true, 800, 600},
    {"1x1", true, 1, 1},          {"8192x8192", true, 8192, 8192},
    {"1x8192", true, 1, 8192},    {"0800x0600", true, 800, 600},
    {"8193x1", false, 0, 0},      {"1x8193", false, 0, 0},
    {"16384x16384", false, 0, 0}, {"0x600", false, 0, 0},
    {"800x0", false, 0, 0},       {"", false, 0, 0},
    {"x", false, 0, 0},           {"800", false, 0, 0},
    {"800x", false, 0, 0},        {"x600", false, 0, 0},
    {"-8x6", false, 0, 0},        {"+8x6", false, 0, 0},
    {" 8x6", false, 0, 0},        {"8x6 ", false, 0, 0},
    {"8x6x", false, 0, 0},        {"8xx6", false, 0, 0},
    {"8*6", false, 0, 0},         {"99999999999999999999x1", false, 0, 0},
};

TEST(PictureSize, TableOfGoodAndBadSizes)
{
    for (const CSizeCase& c : kSizeCases) {
        int nWidth = -1;
        int nHeight = -1;
        EXPECT_EQ(ParsePictureSize(c.pszText, &nWidth, &nHeight), c.bGood) << "'" << c.pszText << "'";
        if (c.bGood) {
            EXPECT_EQ(nWidth, c.nWidth) << c.pszText;
            EXPECT_EQ(nHeight, c.nHeight) << c.pszText;
        } else {
            EXPECT_EQ(nWidth, -1) << "a refused size changed the width: " << c.pszText;
            EXPECT_EQ(nHeight, -1) << "a refused size changed the height: " << c.pszText;
        }
    }
}

TEST(PictureSize, LooksLikeOneWhenMeantAsOneRightOrNot)
{
    for (const char* psz : {"800x600", "0x600", "99999x1", "8X6"})
        EXPECT_TRUE(LooksLikeSize(psz)) << psz;
    for (const char* psz : {"", "x", "800", "--figure", "8x6x", "-8x6", "8x", "x6", "key:5"})
        EXPECT_FALSE(LooksLikeSize(psz)) << psz;
}

// ---- Bounded whole numbers and numbers. ----

struct CIntCase
{
    const char* pszText;
    long nMin;
    long nMax;
    bool bGood;
    long nValue;
};

const CIntCase kIntCases[] = {
    {"0", 0, 10, true, 0},
    {"10", 0, 10, true, 10},
    {"007", 0, 10, true, 7},
    {"11", 0, 10, false, 0},
    {"-1", 0, 10, false, 0},
    {"-5", -10, 10, true, -5},
    {"-10", -10, 10, true, -10},
    {"-11", -10, 10, false, 0},
    {"-", -10, 10, false, 0},
    {"+5", 0, 10, false, 0},
    {"", 0, 10, false, 0},
    {" 5", 0, 10, false, 0},
    {"5 ", 0, 10, false, 0},
    {"5x", 0, 10, false, 0},
    {"0x5", 0, 10, false, 0},
    {"2147483647", -2147483648L, 2147483647L, true, 2147483647L},
    {"-2147483648", -2147483648L, 2147483647L, true, -2147483648L},
    {"2147483648", -2147483648L, 2147483647L, false, 0},
    {"99999999999999999999999", 0, 10, false, 0},
};

TEST(BoundedInt, TableOfGoodAndBadNumbers)
{
    for (const CIntCase& c : kIntCases) {
        long nValue = 12345;
        EXPECT_EQ(ParseBoundedInt(c.pszText, c.nMin, c.nMax, &nValue), c.bGood)
            << "'" << c.pszText << "' in " << c.nMin << ".." << c.nMax;
        EXPECT_EQ(nValue, c.bGood ? c.nValue : 12345) << c.pszText;
    }
}

struct CNumberCase
{
    const char* pszText;
    bool bGood;
    double dValue;
};

// Within -0.2 to 0.2, as --turn reads each speed.
const CNumberCase kNumberCases[] = {
    {"0", true, 0.0},    {"0.2", true, 0.2},  {"-0.2", true, -0.2},   {".05", true, 0.05}, {"-.05", true, -0.05},
    {"+0.1", true, 0.1}, {"0.", true, 0.0},   {"0.0100", true, 0.01}, {"0.21", false, 0},  {"-0.25", false, 0},
    {"1", false, 0},     {"", false, 0},      {".", false, 0},        {"-", false, 0},     {"1e-2", false, 0},
    {"0.1.2", false, 0}, {" 0.1", false, 0},  {"0.1 ", false, 0},     {"nan", false, 0},   {"inf", false, 0},
    {"0x0.1", false, 0}, {"--0.1", false, 0}, {"0,1", false, 0},
};

TEST(BoundedNumber, TableOfGoodAndBadNumbers)
{
    for (const CNumberCase& c : kNumberCases) {
        double dValue = 99.0;
        EXPECT_EQ(ParseBoundedNumber(c.pszText, -0.2, 0.2, &dValue), c.bGood) << "'" << c.pszText << "'";
        EXPECT_EQ(dValue, c.bGood ? c.dValue : 99.0) << c.pszText;
    }
}

// ---- Figure names: the one resolver. ----

TEST(FigureName, KeysNamesAndShortNamesIgnoringCase)
{
    const struct
    {
        const char* pszName;
        int nSlot;
    } kCases[] = {
        {"1", 0},          {"5", 4},
        {"0", 9},          {"e", 10},
        {"E", 10},         {"r", 11},
        {"600-cell", 4},   {"600-CELL", 4},
        {"tesseract", 1},  {"compound", 2},
        {"Compound", 2},   {"torus grid", 9},
        {"torus-grid", 9}, {"icosa-layers", 11},
        {"5-cell", 6},     {"tesseract and 16-cell compound", 2},
        {"", -1},          {"13", -1},
        {"cube", -1},      {"600-cel", -1},
        {"600-cells", -1}, {" 5", -1},
        {"Q", -1},         {"-1", -1},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(FigureSlotForName(c.pszName), c.nSlot) << "'" << c.pszName << "'";
}

// Every figure of the family is found again by its file name, as views
// and scripts write it; where one of the twelve has the name (the
// tesseract), the name is the twelve's and the diagram the family's.
TEST(FigureName, EveryFamilyFigureIsFoundByItsFileName)
{
    int nTwelvesNames = 0;
    for (int i = 0; i < UniformFamilyCount(); ++i) {
        const CUniformChoice member = UniformFamilyMember(i);
        CFigureChoice choice;
        std::string strWhy;
        ASSERT_TRUE(ResolveFigureName(member.m_strFileName.c_str(), &choice, &strWhy))
            << member.m_strFileName << ": " << strWhy;
        if (choice.m_nSlot >= 0) {
            ++nTwelvesNames;
            ASSERT_TRUE(ResolveFigureName(member.m_strDiagram.c_str(), &choice, &strWhy)) << member.m_strDiagram;
        }
        EXPECT_EQ(choice.m_nSlot, -1) << member.m_strFileName;
        EXPECT_EQ(choice.m_uniform.m_nListIndex, i) << member.m_strFileName;
    }
    // The 5-cell, the tesseract, the 16-cell, the 24-cell, the 120-cell
    // and the 600-cell.
    EXPECT_EQ(nTwelvesNames, 6);
}

// Both programs read a figure through ResolveFigureName: the twelve first
// (so "5-cell" is the twelve's, not the family's x3o3o3o), then the
// uniform family by name or diagram; a faulty diagram says what is wrong
// with it, a word that names nothing how figures are named.
TEST(FigureName, TheResolverTakesTheTwelveThenTheFamily)
{
    const struct
    {
        const char* pszName;
        bool bGood;
        int nSlot;
        const char* pszFamilyName; // a good figure of the family; else how *pWhy starts
    } kCases[] = {
        {"5", true, 4, ""},
        {"5-cell", true, 6, ""},
        {"COMPOUND", true, 2, ""},
        {"x3o3o5o", true, -1, "600-cell"},
        {"o3o3o5x", true, -1, "120-cell"},
        {"Snub 24-cell", true, -1, "snub 24-cell"},
        {"x5o x8o", true, -1, "5,8-duoprism"},
        {"snub-24-cell", true, -1, "snub 24-cell"},
        {"5-8-duoprism", true, -1, "5,8-duoprism"},
        {"7-gonal-antiprismatic-prism", true, -1, "7-gonal antiprismatic prism"},
        {"600-cell", true, 4, ""},
        {"x3o6o3o", false, -1, "not convex: "},
        {"s3s3s3s", false, -1, "not uniform: "},
        {"x3o3o", false, -1, "not a diagram of a four-dimensional figure: "},
        {"cube", false, -1, "give a key (1-9, 0, E, R), a short name such as compound, "},
        {"snub-24", false, -1, "give a key (1-9, 0, E, R), a short name such as compound, "},
        {"", false, -1, "give a key (1-9, 0, E, R), a short name such as compound, "},
    };
    for (const auto& c : kCases) {
        CFigureChoice choice;
        std::string strWhy;
        ASSERT_EQ(ResolveFigureName(c.pszName, &choice, &strWhy), c.bGood) << "'" << c.pszName << "': " << strWhy;
        if (c.bGood) {
            EXPECT_EQ(choice.m_nSlot, c.nSlot) << c.pszName;
            if (c.nSlot < 0) {
                EXPECT_EQ(choice.m_uniform.m_strName, c.pszFamilyName) << c.pszName;
            }
        } else {
            EXPECT_EQ(strWhy.rfind(c.pszFamilyName, 0), 0u) << c.pszName << ": " << strWhy;
            EXPECT_EQ(strWhy.find('\n'), std::string::npos) << strWhy;
        }
    }
}

// ---- Words, options and values. ----

enum
{
    kHelp,
    kSize,
    kWindow,
    kWindowId,
    kFlag
};

const COption kOptions[] = {
    {kHelp, "--help", "-h", EOptionValue::None, nullptr},
    {kSize, "--size", nullptr, EOptionValue::Required, nullptr},
    {kWindow, "--window", nullptr, EOptionValue::Optional, LooksLikeSize},
    {kWindowId, "--window-id", nullptr, EOptionValue::Required, nullptr},
    {kFlag, "--fullscreen", nullptr, EOptionValue::None, nullptr},
};

// Every argument read, as "--name" or "--name=value" for an option and
// "word" for any other word, then "error: ..." when the line was refused.
std::vector<std::string> Read(std::vector<const char*> args)
{
    CCommandLine line(static_cast<int>(args.size()), args.data(), kOptions,
                      static_cast<int>(sizeof kOptions / sizeof kOptions[0]));
    std::vector<std::string> read;
    CArgument arg;
    while (line.Next(&arg)) {
        if (arg.m_pOption == nullptr)
            read.push_back(std::string("word ") + arg.m_pszWord);
        else
            read.push_back(std::string(arg.m_pOption->m_pszLong) + (arg.m_pszValue ? "=" : "") +
                           (arg.m_pszValue ? arg.m_pszValue : ""));
    }
    if (!line.Error().empty())
        read.push_back("error: " + line.Error());
    return read;
}

struct CLineCase
{
    std::vector<const char*> args;
    std::vector<std::string> read;
};

const CLineCase kLineCases[] = {
    {{}, {}},
    {{"--help"}, {"--help"}},
    {{"-h"}, {"--help"}},
    {{"--size=3x4"}, {"--size=3x4"}},
    {{"--size", "3x4"}, {"--size=3x4"}},
    // A required value is the next word, whatever it is.
    {{"--size", "--help"}, {"--size=--help"}},
    {{"--size="}, {"--size="}},
    {{"--size"}, {"error: option '--size' needs a value"}},
    // An optional value after a space only when the word is meant as one.
    {{"--window"}, {"--window"}},
    {{"--window", "800x600"}, {"--window=800x600"}},
    {{"--window", "0x600"}, {"--window=0x600"}},
    {{"--window", "--help"}, {"--window", "--help"}},
    {{"--window", "key:5"}, {"--window", "word key:5"}},
    {{"--window=800x600", "900x700"}, {"--window=800x600", "word 900x700"}},
    {{"--window="}, {"--window="}},
    {{"--help=yes"}, {"error: option '--help' takes no value"}},
    {{"-h=1"}, {"error: unknown option '-h=1'"}},
    {{"key:5", "-", "snap:-"}, {"word key:5", "word -", "word snap:-"}},
    // Nothing after a mistake is read.
    {{"--bogus", "--help"}, {"error: unknown option '--bogus'"}},
    {{"--help", "--bogus", "--help"}, {"--help", "error: unknown option '--bogus'"}},
    // Close misspellings are named.
    {{"--windw"}, {"error: unknown option '--windw'; did you mean '--window'?"}},
    {{"--wnidow=3x3"}, {"error: unknown option '--wnidow'; did you mean '--window'?"}},
    {{"--Help"}, {"error: unknown option '--Help'; did you mean '--help'?"}},
    {{"--sise", "3x3"}, {"error: unknown option '--sise'; did you mean '--size'?"}},
    {{"-size=3x3"}, {"error: unknown option '-size=3x3'; did you mean '--size'?"}},
    {{"--window-di=5"}, {"error: unknown option '--window-di'; did you mean '--window-id'?"}},
    {{"--fullscren"}, {"error: unknown option '--fullscren'; did you mean '--fullscreen'?"}},
    {{"--full"}, {"error: unknown option '--full'; did you mean '--fullscreen'?"}},
    // Far from every option, too short to guess, or the start of two: no guess.
    {{"--frobnicate"}, {"error: unknown option '--frobnicate'"}},
    {{"--sz"}, {"error: unknown option '--sz'"}},
    {{"--win"}, {"error: unknown option '--win'"}},
    {{"-x"}, {"error: unknown option '-x'"}},
    {{"-hh"}, {"error: unknown option '-hh'"}},
    {{"--"}, {"error: unknown option '--'"}},
};

TEST(CommandLine, TableOfWords)
{
    for (const CLineCase& c : kLineCases) {
        std::string strArgs;
        for (const char* psz : c.args)
            strArgs += std::string(" '") + psz + "'";
        EXPECT_EQ(Read(c.args), c.read) << "arguments:" << strArgs;
    }
}

// ---- Message shapes. ----

TEST(CommandLineMessages, HaveOneShape)
{
    EXPECT_EQ(BadSize("9000x10", "--size"),
              "bad size '9000x10' for '--size': give WxH, each side 1 to 8192, e.g. 800x600");
    EXPECT_EQ(BadValue("figure", "cube", "--figure", "give a key"), "bad figure 'cube' for '--figure': give a key");
    EXPECT_EQ(RefusalLine("vexlor-snap", "unknown option '--x'"),
              "vexlor-snap: unknown option '--x' (try 'vexlor-snap --help')\n");
    EXPECT_EQ(RefusalLine("vexlor", "why"), "vexlor: why (try 'vexlor --help')\n");
}

} // namespace
