#include "figures/stars/star_polychora.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "base/quoted_text.h"
#include "figures/elements.h"
#include "figures/uniform/coxeter_diagram.h"
#include "figures/uniform/uniform_shape.h"

const char* const kStarGroup = "regular star polychora";

const CStarPolychoron kStarTable[kStarPolychora] = {
    {"{3,5,5/2}", "icosahedral 120-cell", "x3o5o5/2o", "faceted 600-cell|polyicosahedron"},
    {"{5/2,5,3}", "small stellated 120-cell", "x5/2o5o3o", "stellated polydodecahedron"},
    {"{5,5/2,5}", "great 120-cell", "x5o5/2o5o", "great polydodecahedron"},
    {"{5,3,5/2}", "grand 120-cell", "x5o3o5/2o", "grand polydodecahedron"},
    {"{5/2,3,5}", "great stellated 120-cell", "x5/2o3o5o", "great stellated polydodecahedron"},
    {"{5/2,5,5/2}", "grand stellated 120-cell", "x5/2o5o5/2o", "grand stellated polydodecahedron"},
    {"{5,5/2,3}", "great grand 120-cell", "x5o5/2o3o", "great grand polydodecahedron"},
    {"{3,5/2,5}", "great icosahedral 120-cell", "x3o5/2o5o", "great faceted 600-cell|great polyicosahedron"},
    {"{3,3,5/2}", "grand 600-cell", "x3o3o5/2o", "grand polytetrahedron"},
    {"{5/2,3,3}", "great grand stellated 120-cell", "x5/2o3o3o", "great grand stellated polydodecahedron"},
};

namespace {

const double kPhi = (1 + std::sqrt(5.0)) / 2;

// The symbol's entries without braces or spaces: "5/2,5,3".
std::string Entries(const char* pszSymbol)
{
    std::string str;
    for (const char* p = pszSymbol; *p; ++p)
        if (*p != '{' && *p != '}' && *p != ' ')
            str += *p;
    return str;
}

std::string FileNameFor(const std::string& strName)
{
    std::string str;
    for (char c : strName)
        str += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return str;
}

const char* const kConvexRegular[][2] = {
    {"3,3,3", "5-cell"},  {"4,3,3", "tesseract"}, {"3,3,4", "16-cell"},
    {"3,4,3", "24-cell"}, {"5,3,3", "120-cell"},  {"3,3,5", "600-cell"},
};

EStarLookup Refuse(std::string* pError, const std::string& strText, const std::string& strWhy)
{
    *pError = QuotedText(strText) + " " + strWhy;
    return eStarRefused;
}

EStarLookup FindBySymbol(const std::string& strText, const std::string& strEntries, int* pIndex, std::string* pError)
{
    for (int i = 0; i < kStarPolychora; ++i)
        if (strEntries == Entries(kStarTable[i].m_pszSymbol)) {
            *pIndex = i;
            return eStarFound;
        }
    for (const auto& convex : kConvexRegular)
        if (strEntries == convex[0])
            return Refuse(pError, strText,
                          std::string("is the convex ") + convex[1] + ", not a star polychoron: choose it as " +
                              convex[1]);
    return Refuse(pError, strText,
                  "is not one of the ten regular star polychora: their symbols are made of 3, 5 and 5/2, such "
                  "as {5/2,5,3} (--list-figures lists them)");
}

// A branch of a diagram: digits, perhaps "/" and digits; its end in *pEnd.
bool ReadBranch(const std::string& str, size_t nAt, std::string* pBranch, size_t* pEnd)
{
    size_t n = nAt;
    while (n < str.size() && std::isdigit(static_cast<unsigned char>(str[n])))
        ++n;
    if (n == nAt)
        return false;
    if (n < str.size() && str[n] == '/') {
        const size_t nDen = ++n;
        while (n < str.size() && std::isdigit(static_cast<unsigned char>(str[n])))
            ++n;
        if (n == nDen)
            return false;
    }
    *pBranch = str.substr(nAt, n - nAt);
    *pEnd = n;
    return true;
}

// A linear diagram of four nodes with a 5/2 branch: x5/2o5o3o, or the same
// read from its other end, o3o5o5/2x.
EStarLookup FindByDiagram(const std::string& strText, int* pIndex, std::string* pError)
{
    std::string strMarks;
    std::vector<std::string> branches;
    size_t n = 0;
    while (n < strText.size()) {
        const char c = strText[n];
        if (c != 'x' && c != 'o' && c != 's')
            return Refuse(pError, strText, "is not a diagram: nodes are x, o or s, joined by branches such as 5/2");
        strMarks += c;
        ++n;
        if (n == strText.size())
            break;
        std::string strBranch;
        if (!ReadBranch(strText, n, &strBranch, &n))
            return Refuse(pError, strText, "is not a diagram: nodes are x, o or s, joined by branches such as 5/2");
        branches.push_back(strBranch);
    }
    if (strMarks.size() != 4 || branches.size() != 3)
        return Refuse(pError, strText,
                      "is not one of the ten regular star polychora: their diagrams have four "
                      "nodes in a row, such as x5/2o5o3o");
    if (strMarks == "ooox") {
        std::reverse(strMarks.begin(), strMarks.end());
        std::reverse(branches.begin(), branches.end());
    }
    if (strMarks != "xooo")
        return Refuse(pError, strText,
                      "is not one of the ten regular star polychora: a regular figure rings one "
                      "end node only, as x5/2o5o3o");
    return FindBySymbol(strText, branches[0] + "," + branches[1] + "," + branches[2], pIndex, pError);
}

bool NameMatches(const std::string& strText, const CStarPolychoron& star)
{
    if (strText == star.m_pszName || strText == FileNameFor(star.m_pszName))
        return true;
    const char* p = star.m_pszOtherNames;
    while (*p) {
        const char* pEnd = std::strchr(p, '|');
        const std::string strOther = pEnd ? std::string(p, pEnd) : std::string(p);
        if (strText == strOther || strText == FileNameFor(strOther))
            return true;
        if (!pEnd)
            break;
        p = pEnd + 1;
    }
    return false;
}

} // namespace

EStarLookup FindStarPolychoron(const std::string& strText, int* pIndex, std::string* pError)
{
    for (int i = 0; i < kStarPolychora; ++i)
        if (NameMatches(strText, kStarTable[i])) {
            *pIndex = i;
            return eStarFound;
        }
    if (!strText.empty() && strText.front() == '{') {
        if (strText.back() != '}')
            return Refuse(pError, strText, "is not a Schlaefli symbol: write it as {5/2,5,3}");
        std::string strEntries = Entries(strText.c_str());
        return FindBySymbol(strText, strEntries, pIndex, pError);
    }
    if (strText.find('/') != std::string::npos && LooksLikeDiagram(strText.substr(0, strText.find('/'))))
        return FindByDiagram(strText, pIndex, pError);
    return eStarNone;
}

namespace {

// Which vertices a star stands on, how far apart the ends of its edges are
// and how far apart a face's vertices two steps round it.
//
// The edge chords, at circumradius 1, follow from the vertex figure {q,r}:
// its vertices are a vertex's neighbours, and two neighbours are joined in
// it when they share a face with the vertex, so they lie the face's
// two-step chord apart: the edge itself for {3}, phi times it for {5},
// the edge over phi for {5/2}. On the 600-cell's vertices a vertex's 12
// neighbours at 36 degrees (chord 1/phi) form an icosahedron of edge 1/phi
// and long diagonal 1; those at 108 degrees (chord phi) one of edge 1 and
// long diagonal phi; its 20 neighbours at 60 degrees (chord 1) form a
// dodecahedron of edge 1/phi whose great stellation joins those phi
// apart. So {3,5,5/2} takes the 36 degree chords with triangles on the
// short diagonals, {5,5/2,5} and {5,3,5/2} the same chords with pentagons
// on the long ones; {3,5/2,5} and {3,3,5/2} the 108 degree chords with
// triangles on the long diagonals, {5/2,3,5} and {5/2,5,5/2} the same with
// pentagrams on the short ones; {5,5/2,3} and {5/2,5,3} the 60 degree
// chords with pentagons and pentagrams. On the 120-cell's 600 vertices,
// {5/2,3,3} joins each vertex to the four whose tetrahedron has edges its
// chord over phi: the chord phi^2 / sqrt 2 (135.5 degrees), phi^4 times
// the 120-cell's own edge.
struct CStarGeometry
{
    bool m_bOn120Cell;
    double m_dChord;
    double m_dTwoStep; // over the chord
};

CStarGeometry GeometryOf(int nIndex)
{
    const std::string strSymbol = kStarTable[nIndex].m_pszSymbol;
    double dTwoStep = 1.0;
    if (strSymbol.compare(0, 4, "{5/2") == 0)
        dTwoStep = 1 / kPhi;
    else if (strSymbol.compare(0, 2, "{5") == 0)
        dTwoStep = kPhi;
    double dChord = 1.0;
    if (strSymbol == "{5/2,3,3}")
        dChord = kPhi * kPhi / std::sqrt(2.0);
    else if (strSymbol == "{3,5,5/2}" || strSymbol == "{5,5/2,5}" || strSymbol == "{5,3,5/2}")
        dChord = 1 / kPhi;
    else if (strSymbol == "{3,5/2,5}" || strSymbol == "{3,3,5/2}" || strSymbol == "{5/2,3,5}" ||
             strSymbol == "{5/2,5,5/2}")
        dChord = kPhi;
    return CStarGeometry{strSymbol == "{5/2,3,3}", dChord, dTwoStep};
}

constexpr double kSame = 1e-6;

double Distance(const double* a, const double* b)
{
    double d = 0;
    for (int i = 0; i < 4; ++i)
        d += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(d);
}

// The convex polytope on the same vertices, as the family builds it.
void ConvexHullShape(bool bOn120Cell, CUniformShape* pShape)
{
    CCoxeterDiagram diagram;
    std::string strError;
    ParseCoxeterDiagram(bOn120Cell ? "x5o3o3o" : "x3o3o5o", &diagram, &strError);
    BuildWythoffShape(diagram, pShape);
}

} // namespace

void BuildStarShape(int nIndex, CUniformShape* pShape)
{
    const CStarGeometry geometry = GeometryOf(nIndex);
    CUniformShape shape;
    ConvexHullShape(geometry.m_bOn120Cell, &shape);
    shape.m_edges.clear();
    for (int i = 0; i < shape.Vertices(); ++i)
        for (int j = i + 1; j < shape.Vertices(); ++j)
            if (std::fabs(Distance(shape.Vertex(i), shape.Vertex(j)) - geometry.m_dChord) < kSame)
                shape.m_edges.push_back({i, j, 1, 0}); // one class: all edges are alike
    *pShape = std::move(shape);
}

void StarElements(int nIndex, const CUniformShape& shape, CFigureElements* pElements)
{
    const CStarGeometry geometry = GeometryOf(nIndex);
    CFigureElements e;
    e.m_adVertices = shape.m_adVertices;
    std::vector<std::vector<int>> neighbours(static_cast<size_t>(shape.Vertices()));
    for (const CUniformEdge& edge : shape.m_edges) {
        e.m_anEdges.push_back(edge.m_nFrom);
        e.m_anEdges.push_back(edge.m_nTo);
        neighbours[static_cast<size_t>(edge.m_nFrom)].push_back(edge.m_nTo);
        neighbours[static_cast<size_t>(edge.m_nTo)].push_back(edge.m_nFrom);
    }
    const double dTwoStep = geometry.m_dTwoStep * geometry.m_dChord;
    const auto Near = [](double a, double b) { return std::fabs(a - b) < kSame; };
    // A face goes round from edge to edge, each vertex two steps from the
    // one before the last, in the plane of its first three.
    std::unordered_set<uint64_t> seen;
    const auto Corner = [](int b, int a, int c) {
        return static_cast<uint64_t>(b) << 42 | static_cast<uint64_t>(std::min(a, c)) << 21 |
               static_cast<uint64_t>(std::max(a, c));
    };
    for (int b = 0; b < e.Vertices(); ++b)
        for (int a : neighbours[static_cast<size_t>(b)])
            for (int c : neighbours[static_cast<size_t>(b)]) {
                if (a >= c || !Near(Distance(e.Vertex(a), e.Vertex(c)), dTwoStep) || seen.count(Corner(b, a, c)))
                    continue;
                // The plane through a, b and c: its two directions.
                double u[4], v[4];
                for (int i = 0; i < 4; ++i) {
                    u[i] = e.Vertex(b)[i] - e.Vertex(a)[i];
                    v[i] = e.Vertex(c)[i] - e.Vertex(a)[i];
                }
                const auto Dot = [](const double* x, const double* y) {
                    return x[0] * y[0] + x[1] * y[1] + x[2] * y[2] + x[3] * y[3];
                };
                const double uu = Dot(u, u), uv = Dot(u, v), vv = Dot(v, v), det = uu * vv - uv * uv;
                const auto InPlane = [&](int x) {
                    double r[4];
                    for (int i = 0; i < 4; ++i)
                        r[i] = e.Vertex(x)[i] - e.Vertex(a)[i];
                    const double ru = Dot(r, u), rv = Dot(r, v);
                    const double s = (ru * vv - rv * uv) / det, t = (rv * uu - ru * uv) / det;
                    for (int i = 0; i < 4; ++i)
                        r[i] -= s * u[i] + t * v[i];
                    return std::sqrt(Dot(r, r)) < kSame;
                };
                std::vector<int> cycle{a, b, c};
                bool bClosed = false;
                while (cycle.size() <= 12) {
                    const int nPrev = cycle[cycle.size() - 2], nCur = cycle.back();
                    int nNext = -1;
                    for (int x : neighbours[static_cast<size_t>(nCur)])
                        if (x != nPrev && Near(Distance(e.Vertex(nPrev), e.Vertex(x)), dTwoStep) && InPlane(x)) {
                            nNext = x;
                            break;
                        }
                    if (nNext < 0)
                        break;
                    if (nNext == a) {
                        bClosed = true;
                        break;
                    }
                    cycle.push_back(nNext);
                }
                if (!bClosed)
                    continue;
                const size_t n = cycle.size();
                double centre[4] = {0, 0, 0, 0};
                for (size_t k = 0; k < n; ++k) {
                    seen.insert(Corner(cycle[k], cycle[(k + n - 1) % n], cycle[(k + 1) % n]));
                    for (int i = 0; i < 4; ++i)
                        centre[i] += e.Vertex(cycle[k])[i];
                }
                const double dLength = std::sqrt(Dot(centre, centre));
                for (double& x : centre)
                    x /= dLength;
                e.m_faces.push_back(std::move(cycle));
                e.m_adFaceCentres.insert(e.m_adFaceCentres.end(), centre, centre + 4);
            }
    // The cells' centres. A cell's symmetries (those of its regular
    // polyhedron, reflections of the whole figure's group) fix its centre's
    // direction and no other: the 120 cells {p,q} of an icosahedral cell
    // group lie towards the points fixed by such groups, which are the
    // 600-cell's vertices; the 600 tetrahedra of {3,3,5/2} lie towards the
    // 600-cell's own cells' centres; the 120 cells of {5/2,3,3} towards the
    // 120-cell's own cells' centres.
    const std::string strSymbol = kStarTable[nIndex].m_pszSymbol;
    if (strSymbol == "{3,3,5/2}" || strSymbol == "{5/2,3,3}") {
        CUniformShape hull;
        ConvexHullShape(geometry.m_bOn120Cell, &hull);
        CFigureElements convex;
        UniformElements(hull, &convex);
        e.m_adCellCentres = convex.m_adCellCentres;
    } else {
        e.m_adCellCentres = e.m_adVertices;
    }
    e.m_bHasFaces = true;
    *pElements = std::move(e);
}
