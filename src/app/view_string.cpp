#include "app/view_string.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/command_line.h"
#include "app/edge_classes.h"
#include "app/view_limits.h"
#include "base/quoted_text.h"
#include "base/verify.h"
#include "figures/figure_table.h"
#include "render/camera.h"
#include "render/depth_cap.h"
#include "render/stereo_frame.h"

namespace {

const char kPrefix[] = "v1.";
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The record's size: 16 cells, 3 rates, 4 camera values, 3 bytes.
constexpr size_t kRecordBytes = 16 * 4 + 3 * 8 + 4 * 4 + 3;
constexpr size_t kDataChars = (kRecordBytes * 8 + 5) / 6;

class CRecordWriter
{
public:
    void Float(float f)
    {
        uint32_t n = 0;
        std::memcpy(&n, &f, sizeof n);
        Bytes(n, 4);
    }
    void Double(double d)
    {
        uint64_t n = 0;
        std::memcpy(&n, &d, sizeof n);
        Bytes(n, 8);
    }
    void Byte(unsigned n) { Bytes(n, 1); }
    const std::vector<uint8_t>& Data() const { return m_data; }

private:
    void Bytes(uint64_t n, int nCount)
    {
        for (int i = 0; i < nCount; ++i)
            m_data.push_back(static_cast<uint8_t>(n >> (8 * i)));
    }
    std::vector<uint8_t> m_data;
};

class CRecordReader
{
public:
    explicit CRecordReader(const std::vector<uint8_t>& data) : m_data(data) {}
    float Float()
    {
        const uint32_t n = static_cast<uint32_t>(Bytes(4));
        float f = 0;
        std::memcpy(&f, &n, sizeof f);
        return f;
    }
    double Double()
    {
        const uint64_t n = Bytes(8);
        double d = 0;
        std::memcpy(&d, &n, sizeof d);
        return d;
    }
    unsigned Byte() { return static_cast<unsigned>(Bytes(1)); }

private:
    // The caller has checked the record's length.
    uint64_t Bytes(int nCount)
    {
        uint64_t n = 0;
        for (int i = 0; i < nCount; ++i)
            n |= uint64_t{m_data[m_nAt++]} << (8 * i);
        return n;
    }
    const std::vector<uint8_t>& m_data;
    size_t m_nAt = 0;
};

std::string Base64Url(const std::vector<uint8_t>& data)
{
    std::string str;
    uint32_t nBits = 0;
    int nHeld = 0;
    for (uint8_t b : data) {
        nBits = (nBits << 8) | b;
        nHeld += 8;
        while (nHeld >= 6) {
            nHeld -= 6;
            str += kAlphabet[(nBits >> nHeld) & 63];
        }
    }
    if (nHeld > 0)
        str += kAlphabet[(nBits << (6 - nHeld)) & 63];
    return str;
}

int Base64Value(char c)
{
    const char* p = c == '\0' ? nullptr : std::strchr(kAlphabet, c);
    return p == nullptr ? -1 : static_cast<int>(p - kAlphabet);
}

// The character as a reader can see it in a message, even when it is a
// control character or part of a multi-byte one.
std::string Shown(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if (u > 32 && u < 127)
        return QuotedText(std::string(1, c));
    char sz[16];
    std::snprintf(sz, sizeof sz, "byte 0x%02X", u);
    return sz;
}

// The determinant of the 4x4 block, in double, by expansion along the
// first row.
double Determinant4(const CMatrix5& m)
{
    const auto Minor3 = [&m](int nSkip) {
        int c[3];
        for (int i = 0, n = 0; i < 4; ++i)
            if (i != nSkip)
                c[n++] = i;
        const auto a = [&m](int r, int k) { return static_cast<double>(m.m_fCell[r][k]); };
        return a(1, c[0]) * (a(2, c[1]) * a(3, c[2]) - a(2, c[2]) * a(3, c[1])) -
               a(1, c[1]) * (a(2, c[0]) * a(3, c[2]) - a(2, c[2]) * a(3, c[0])) +
               a(1, c[2]) * (a(2, c[0]) * a(3, c[1]) - a(2, c[1]) * a(3, c[0]));
    };
    double dDet = 0.0;
    for (int k = 0; k < 4; ++k)
        dDet += (k % 2 == 0 ? 1.0 : -1.0) * m.m_fCell[0][k] * Minor3(k);
    return dDet;
}

std::string Number(double d)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%g", d);
    return sz;
}

// The first value of the view that no use of the controls could have
// given, told in one line; "" when there is none. The view's values are
// finite.
std::string OutOfReach(const CViewState& view)
{
    struct CValue
    {
        const char* pszName;
        double dValue;
        double dMin;
        double dMax;
    };
    const CValue kValues[] = {
        {"x rate", view.m_dRateX, -kMaxRate, kMaxRate},
        {"y rate", view.m_dRateY, -kMaxRate, kMaxRate},
        {"(z, w) rate", view.m_dRateZW, -kMaxRate, kMaxRate},
        {"4-D eye", view.m_fEyeW, kMinEyeW, kMaxEyeW},
        {"eye distance", view.m_fEyeDist, -kMaxEyeDist, kMaxEyeDist},
        {"range", view.m_fRange, -kMaxRange, kMaxRange},
        {"aperture", view.m_fAperture, -kMaxAperture, kMaxAperture},
    };
    for (const CValue& value : kValues)
        if (value.dValue < value.dMin || value.dValue > value.dMax)
            return std::string("its ") + value.pszName + " " + Number(value.dValue) +
                   " lies beyond what the controls reach (" + Number(value.dMin) + " to " + Number(value.dMax) + ")";
    // A turn of a rotation by rotations stays one, up to the rounding the
    // viewer mends; a mirror image (determinant -1) is no turn at all.
    const double dDrift = RotationDrift(view.m_mOrientation);
    if (!(dDrift <= kMaxViewDrift))
        return "its orientation is no rotation (it strays " + Number(dDrift) + " from one, where a view strays " +
               Number(kMaxViewDrift) + " at most)";
    if (Determinant4(view.m_mOrientation) < 0.0)
        return "its orientation is a mirror image, which no turn gives";
    return "";
}

bool Fail(std::string* pError, const std::string& strWhy)
{
    *pError = strWhy;
    return false;
}

// Decodes base64url text into bytes; the unused low bits of the last
// character must be 0, so that every record has one text.
bool DecodeBase64(const std::string& strData, size_t nOffset, std::vector<uint8_t>* pData, std::string* pError)
{
    uint32_t nBits = 0;
    int nHeld = 0;
    for (size_t i = 0; i < strData.size(); ++i) {
        const int nValue = Base64Value(strData[i]);
        if (nValue < 0)
            return Fail(pError, "it holds " + Shown(strData[i]) + " at character " + std::to_string(nOffset + i + 1) +
                                    ", where only letters, digits, - and _ may stand");
        nBits = (nBits << 6) | static_cast<uint32_t>(nValue);
        nHeld += 6;
        if (nHeld >= 8) {
            nHeld -= 8;
            pData->push_back(static_cast<uint8_t>(nBits >> nHeld));
        }
    }
    if ((nBits & ((1u << nHeld) - 1)) != 0)
        return Fail(pError, "its last character is not one a view ends in (was the text changed?)");
    return true;
}

// Decodes exactly kDataChars characters into the record.
bool DecodeData(const std::string& strData, size_t nOffset, std::vector<uint8_t>* pData, std::string* pError)
{
    if (strData.size() != kDataChars)
        return Fail(pError, "its data is " + std::to_string(strData.size()) + " characters long where a v1 view has " +
                                std::to_string(kDataChars) + " (was it cut short in a copy?)");
    return DecodeBase64(strData, nOffset, pData, pError);
}

bool AllFinite(const CViewState& view)
{
    for (const auto& row : view.m_mOrientation.m_fCell)
        for (float f : row)
            if (!std::isfinite(f))
                return false;
    return std::isfinite(view.m_dRateX) && std::isfinite(view.m_dRateY) && std::isfinite(view.m_dRateZW) &&
           std::isfinite(view.m_fEyeW) && std::isfinite(view.m_fEyeDist) && std::isfinite(view.m_fRange) &&
           std::isfinite(view.m_fAperture);
}

template <class T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The sections after the data, in the order they are written.
enum EViewSection
{
    kSectionStereo,
    kSectionSeparation,
    kSectionSlice,
    kSectionEdges,
    kSectionCap,
    kViewSections
};

const char* const kSectionWords[kViewSections] = {"stereo", "sep", "slice", "edges", "cap"};

std::string FloatText(float f)
{
    CRecordWriter record;
    record.Float(f);
    return Base64Url(record.Data());
}

// A section's value of one float: its 4 bytes as 6 characters.
bool ParseFloatText(const std::string& strValue, size_t nOffset, float* pf, std::string* pError)
{
    std::vector<uint8_t> data;
    if (strValue.size() != 6 || !DecodeBase64(strValue, nOffset, &data, pError))
        return false;
    CRecordReader record(data);
    *pf = record.Float();
    return true;
}

// The sections of a view that differ from their defaults, as text.
std::string FormatSections(const CViewState& view)
{
    std::string str;
    if (view.m_eStereo != EStereoMode::Off)
        str += std::string(".") + kSectionWords[kSectionStereo] + "-" + StereoModeName(view.m_eStereo);
    if (!SameBits(view.m_fSeparation, kDefaultSeparation))
        str += std::string(".") + kSectionWords[kSectionSeparation] + "-" + FloatText(view.m_fSeparation);
    if (view.m_bSlice)
        str += std::string(".") + kSectionWords[kSectionSlice] + "-" + FloatText(view.m_fSlice);
    if (view.m_nFigure < 0 && view.m_nEdgeClasses != kAllEdgeClasses)
        str += std::string(".") + kSectionWords[kSectionEdges] + "-" + EdgeClassesCode(view.m_nEdgeClasses);
    if (view.m_bDepthCap)
        str += std::string(".") + kSectionWords[kSectionCap] + "-" + FloatText(view.m_fDepthCap);
    return str;
}

// Reads one section's value into the view.
bool ParseSection(int nSection, const std::string& strValue, size_t nOffset, CViewState* pView, std::string* pError)
{
    switch (nSection) {
    case kSectionStereo:
        if (!ParseStereoMode(strValue, &pView->m_eStereo) || pView->m_eStereo == EStereoMode::Off)
            return Fail(pError, "its stereo mode '" + strValue + "' is none of cross, parallel and anaglyph");
        return true;
    case kSectionSeparation: {
        if (strValue.size() != 6)
            return Fail(pError,
                        "its eye separation is " + std::to_string(strValue.size()) + " characters long where it has 6");
        if (!ParseFloatText(strValue, nOffset, &pView->m_fSeparation, pError))
            return false;
        if (!IsSeparation(pView->m_fSeparation))
            return Fail(pError,
                        "its eye separation is not a number from 0 to " + std::to_string(kMaxSeparation).substr(0, 3));
        if (SameBits(pView->m_fSeparation, kDefaultSeparation))
            return Fail(pError, "it gives the eye separation that a view without it has");
        return true;
    }
    case kSectionSlice:
        if (!ParseFloatText(strValue, nOffset, &pView->m_fSlice, pError) ||
            !(pView->m_fSlice > -1.0f && pView->m_fSlice < 1.0f))
            return Fail(pError, "its slice section does not hold a height between -1 and 1");
        pView->m_bSlice = true;
        return true;
    case kSectionEdges:
        if (!ParseEdgeClassesCode(strValue, &pView->m_nEdgeClasses))
            return Fail(pError, "its edges section names no classes of edges (digits 0 to 3, each once, in order)");
        return true;
    case kSectionCap:
        if (!ParseFloatText(strValue, nOffset, &pView->m_fDepthCap, pError) || !std::isfinite(pView->m_fDepthCap) ||
            pView->m_fDepthCap < CDepthCap::kMin || pView->m_fDepthCap > CDepthCap::kMax)
            return Fail(pError, "its depth cap is not a distance from 0.05 to 3");
        pView->m_bDepthCap = true;
        return true;
    }
    return false;
}

// Reads the sections of strText from nAt on (each '.' word '-' value), in
// their fixed order, each at most once.
bool ParseSections(const std::string& strText, size_t nAt, CViewState* pView, std::string* pError)
{
    int nNext = 0; // the first section that may still come
    while (nAt < strText.size()) {
        // strText[nAt] is the '.' that begins the section.
        const size_t nEnd = std::min(strText.find('.', nAt + 1), strText.size());
        const std::string strSection = strText.substr(nAt + 1, nEnd - nAt - 1);
        const size_t nDash = strSection.find('-');
        const std::string strWord = strSection.substr(0, nDash);
        const std::string strShown = QuotedText(strWord);
        int nSection = -1;
        for (int k = 0; k < kViewSections; ++k)
            if (strWord == kSectionWords[k])
                nSection = k;
        if (nSection < 0)
            return Fail(pError, "it holds a section this Vexlor does not know (" + strShown + ")");
        if (nDash == std::string::npos || nDash + 1 == strSection.size())
            return Fail(pError, "its section " + strShown + " has no value after '-'");
        if (nSection < nNext)
            return Fail(pError, "its section " + strShown + " is out of order or given twice");
        if (!ParseSection(nSection, strSection.substr(nDash + 1), nAt + nDash + 2, pView, pError))
            return false;
        nNext = nSection + 1;
        nAt = nEnd;
    }
    return true;
}

} // namespace

// How a view writes its figure: one text for each figure, so that a view
// has one text.
std::string FigureText(const CViewState& view)
{
    // The catalogue's current slot is always one of its slots; the bound
    // keeps a wrong one from reading outside the table.
    const bool bFamily = view.m_nFigure == -1 && !view.m_uniform.m_strFileName.empty();
    const bool bKnownSlot = view.m_nFigure >= 0 && view.m_nFigure < kFigureSlots;
    VEXLOR_VERIFY(bKnownSlot || bFamily, "a view's figure is a slot of the catalogue or one of the uniform family");
    std::string strFigure = kFigureTable[bKnownSlot ? view.m_nFigure : 0].m_pszFileName;
    if (bFamily) {
        // A figure of the family goes by its file name: letters, digits
        // and '-', as an address takes them. Where the twelve have the
        // name ("tesseract"), which the name would bring back, by its
        // diagram, spaces as '-'.
        strFigure = view.m_uniform.m_strFileName;
        if (FigureSlotForName(strFigure.c_str()) >= 0) {
            strFigure = view.m_uniform.m_strDiagram;
            std::replace(strFigure.begin(), strFigure.end(), ' ', '-');
        }
    }
    return strFigure;
}

std::string FormatViewString(const CViewState& view)
{
    CRecordWriter record;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            record.Float(view.m_mOrientation.m_fCell[r][c]);
    record.Double(view.m_dRateX);
    record.Double(view.m_dRateY);
    record.Double(view.m_dRateZW);
    record.Float(view.m_fEyeW);
    record.Float(view.m_fEyeDist);
    record.Float(view.m_fRange);
    record.Float(view.m_fAperture);
    record.Byte(static_cast<unsigned>(view.m_nStepPlane));
    record.Byte(static_cast<unsigned>(view.m_nPlane));
    record.Byte(view.m_bPaused ? VS_PAUSED : 0);
    return std::string(kPrefix) + FigureText(view) + "." + Base64Url(record.Data()) + FormatSections(view);
}

bool ParseViewString(const std::string& strText, CViewState* pView, std::string* pError)
{
    if (strText.empty())
        return Fail(pError, "the view is empty");
    if (strText.size() > kMaxViewStringLength)
        return Fail(pError, "the view is " + std::to_string(strText.size()) + " characters long, far more than a view");
    const size_t nPrefix = sizeof kPrefix - 1;
    if (strText.compare(0, nPrefix, kPrefix) != 0) {
        // "v" and a number and a dot: a view of another version.
        const size_t nDigits = strText[0] == 'v' ? strText.find_first_not_of("0123456789", 1) : 0;
        const bool bOtherVersion = nDigits > 1 && nDigits != std::string::npos && strText[nDigits] == '.';
        return Fail(pError, bOtherVersion ? "the view is of a version this Vexlor does not know (it reads v1.)"
                                          : "not a view: a view begins with v1.");
    }
    const size_t nDot = strText.find('.', nPrefix);
    if (nDot == std::string::npos)
        return Fail(pError, "the view names a figure but holds no data after it");
    const std::string strFigure = strText.substr(nPrefix, nDot - nPrefix);
    CViewState view;
    // The figure is read as every figure is named (ResolveFigureName): the
    // twelve's short names, and the uniform family's too.
    CFigureChoice figure;
    std::string strWhy;
    if (strFigure.find('\0') == std::string::npos && ResolveFigureNameQuietly(strFigure.c_str(), &figure, &strWhy)) {
        view.m_nFigure = figure.m_nSlot;
        view.m_uniform = figure.m_uniform;
    } else {
        return Fail(pError, "the view names no figure this Vexlor knows (" + QuotedText(strFigure.substr(0, 40)) + ")");
    }
    // The data runs to the first section, if there is one.
    std::vector<uint8_t> data;
    const size_t nSections = std::min(strText.find('.', nDot + 1), strText.size());
    if (!DecodeData(strText.substr(nDot + 1, nSections - nDot - 1), nDot + 1, &data, pError))
        return false;
    if (!ParseSections(strText, nSections, &view, pError))
        return false;

    CRecordReader record(data);
    // The fifth row and column are the identity's in every orientation the
    // viewer reaches: its steps never change them.
    view.m_mOrientation.Identity(1.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            view.m_mOrientation.m_fCell[r][c] = record.Float();
    view.m_dRateX = record.Double();
    view.m_dRateY = record.Double();
    view.m_dRateZW = record.Double();
    view.m_fEyeW = record.Float();
    view.m_fEyeDist = record.Float();
    view.m_fRange = record.Float();
    view.m_fAperture = record.Float();
    view.m_nStepPlane = static_cast<int>(record.Byte());
    view.m_nPlane = static_cast<int>(record.Byte());
    const unsigned nFlags = record.Byte();
    view.m_bPaused = (nFlags & VS_PAUSED) != 0;

    if ((view.m_nStepPlane != 2 && view.m_nStepPlane != 3) || (view.m_nPlane != 2 && view.m_nPlane != 3))
        return Fail(pError, "its plane pairs are " + std::to_string(view.m_nStepPlane) + " and " +
                                std::to_string(view.m_nPlane) + ", where each must be 2 or 3");
    if ((nFlags & ~VS_PAUSED) != 0)
        return Fail(pError, "its flags hold bits this Vexlor does not know");
    if (!AllFinite(view))
        return Fail(pError, "it holds a value that is not a finite number");
    const std::string strOutOfReach = OutOfReach(view);
    if (!strOutOfReach.empty())
        return Fail(pError, strOutOfReach);
    // Names are read in any case and in other forms, but a view writes its
    // figure one way only.
    const std::string strCanonical = FigureText(view);
    if (strFigure != strCanonical)
        return Fail(pError, "the view writes its figure '" + strCanonical + "' where it has another text");
    // Sections too are written one way: in their order, each once, none at
    // its default, edges for a figure of the family only.
    if (strText.compare(nSections, std::string::npos, FormatSections(view)) != 0)
        return Fail(pError, "its sections are not in the order and form a view writes them");
    *pView = view;
    return true;
}

bool SameView(const CViewState& a, const CViewState& b)
{
    return a.m_nFigure == b.m_nFigure && (a.m_nFigure >= 0 || a.m_uniform.m_strName == b.m_uniform.m_strName) &&
           SameBits(a.m_mOrientation.m_fCell, b.m_mOrientation.m_fCell) && SameBits(a.m_dRateX, b.m_dRateX) &&
           SameBits(a.m_dRateY, b.m_dRateY) && SameBits(a.m_dRateZW, b.m_dRateZW) && a.m_nStepPlane == b.m_nStepPlane &&
           a.m_nPlane == b.m_nPlane && SameBits(a.m_fEyeW, b.m_fEyeW) && SameBits(a.m_fEyeDist, b.m_fEyeDist) &&
           SameBits(a.m_fRange, b.m_fRange) && SameBits(a.m_fAperture, b.m_fAperture) && a.m_bPaused == b.m_bPaused &&
           a.m_nEdgeClasses == b.m_nEdgeClasses && a.m_bDepthCap == b.m_bDepthCap &&
           SameBits(a.m_fDepthCap, b.m_fDepthCap) && a.m_bSlice == b.m_bSlice && SameBits(a.m_fSlice, b.m_fSlice) &&
           a.m_eStereo == b.m_eStereo && SameBits(a.m_fSeparation, b.m_fSeparation);
}
