#include "io/svg_picture.h"

#include <cstdio>

#include "gfx/stroke_list.h"

const char kSvgViewNamespace[] = "urn:x-vexlor:view";
const char kSvgViewElement[] = "vexlor:view";

namespace {

// Text for an attribute or element: the five characters XML reserves as
// references.
std::string Escaped(const char* psz)
{
    std::string str;
    for (; *psz != '\0'; ++psz) {
        switch (*psz) {
        case '&':
            str += "&amp;";
            break;
        case '<':
            str += "&lt;";
            break;
        case '>':
            str += "&gt;";
            break;
        case '"':
            str += "&quot;";
            break;
        case '\'':
            str += "&apos;";
            break;
        default:
            str += *psz;
            break;
        }
    }
    return str;
}

// A pixel position as the centre of its pixel: n + 0.5, exact in decimal.
void AppendCentre(std::string* pOut, int n)
{
    char sz[24];
    const long long v = static_cast<long long>(n);
    // -0.5 for -1, 0.5 for 0: the sign comes from the sum, not from n.
    if (v < 0)
        std::snprintf(sz, sizeof sz, "-%lld.5", -v - 1);
    else
        std::snprintf(sz, sizeof sz, "%lld.5", v);
    *pOut += sz;
}

} // namespace

std::string FormatSvg(const CStrokeList& strokes, const char* pszView)
{
    const std::string strW = std::to_string(strokes.m_nWidth);
    const std::string strH = std::to_string(strokes.m_nHeight);
    std::string out;
    out.reserve(256 + strokes.m_aStrokes.size() * 28);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:vexlor=\"";
    out += kSvgViewNamespace;
    out += "\" version=\"1.1\" width=\"" + strW + "\" height=\"" + strH + "\" viewBox=\"0 0 " + strW + " " + strH +
           "\">\n";
    out += "<title>Vexlor</title>\n";
    if (pszView != nullptr) {
        out += "<metadata><";
        out += kSvgViewElement;
        out += ">" + Escaped(pszView) + "</";
        out += kSvgViewElement;
        out += "></metadata>\n";
    }
    out += "<rect width=\"" + strW + "\" height=\"" + strH + "\" fill=\"#000000\"/>\n";
    // Every stroke has round caps, as the wide pens' ends are round; a
    // one-pixel pen is a line one unit wide.
    out += "<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    int nPen = -1;
    for (const CStroke& stroke : strokes.m_aStrokes) {
        if (stroke.m_nPen != nPen) {
            if (nPen >= 0)
                out += "\"/>\n";
            nPen = stroke.m_nPen;
            const CStrokePen& pen = strokes.m_aPens[static_cast<size_t>(nPen)];
            char sz[80];
            std::snprintf(sz, sizeof sz, "<path stroke=\"#%06x\" stroke-width=\"%d\" d=\"", pen.m_nPixel & 0xFFFFFFu,
                          pen.m_nWidth > 1 ? pen.m_nWidth : 1);
            out += sz;
        } else {
            out += ' ';
        }
        out += 'M';
        AppendCentre(&out, stroke.m_nX0);
        out += ' ';
        AppendCentre(&out, stroke.m_nY0);
        out += 'L';
        AppendCentre(&out, stroke.m_nX1);
        out += ' ';
        AppendCentre(&out, stroke.m_nY1);
    }
    if (nPen >= 0)
        out += "\"/>\n";
    out += "</g>\n</svg>\n";
    return out;
}

bool FindSvgViewText(const std::string& strDocument, std::string* pText)
{
    // The element is looked for inside the metadata only, as written above.
    const size_t nMeta = strDocument.find("<metadata>");
    if (nMeta == std::string::npos)
        return false;
    const size_t nMetaEnd = strDocument.find("</metadata>", nMeta);
    const std::string strOpen = std::string("<") + kSvgViewElement + ">";
    const std::string strClose = std::string("</") + kSvgViewElement + ">";
    const size_t nOpen = strDocument.find(strOpen, nMeta);
    if (nOpen == std::string::npos || nMetaEnd == std::string::npos || nOpen > nMetaEnd)
        return false;
    const size_t nText = nOpen + strOpen.size();
    const size_t nClose = strDocument.find(strClose, nText);
    if (nClose == std::string::npos || nClose > nMetaEnd)
        return false;
    // A view is letters, digits, '.', '-' and '_': no reference to undo.
    *pText = strDocument.substr(nText, nClose - nText);
    return true;
}

bool FindPdfViewText(const std::string& strDocument, std::string* pText)
{
    // A view has no parenthesis or backslash the string would escape.
    const std::string strKey = "/Subject (";
    const size_t nKey = strDocument.rfind(strKey);
    if (nKey == std::string::npos)
        return false;
    const size_t nText = nKey + strKey.size();
    const size_t nEnd = strDocument.find(')', nText);
    if (nEnd == std::string::npos || nEnd == nText)
        return false;
    const std::string strText = strDocument.substr(nText, nEnd - nText);
    if (strText.find_first_of("\\(") != std::string::npos)
        return false;
    *pText = strText;
    return true;
}
