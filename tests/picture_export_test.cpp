// The picture on the screen as strokes, SVG and PDF, and the figure's 3-D
// picture as a model: the strokes are the very segments, order and pens the
// frame drew; the SVG and the PDF carry them and the view; every shell of a
// model is closed and wound outward, with no degenerate triangle, and the
// model is as large as asked.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/picture_export.h"
#include "app/picture_saver.h"
#include "app/picture_view.h"
#include "app/rotation_step.h"
#include "app/screenshot.h"
#include "app/tube_model.h"
#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"
#include "figures/figure_table.h"
#include "figures/mesh.h"
#include "gfx/gdi.h"
#include "gfx/stroke_list.h"
#include "io/model_files.h"
#include "io/svg_picture.h"
#include "io/vector_files.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"
#include "render/frame.h"
#include "render/frame_bands.h"
#include "render/pens.h"

namespace fs = std::filesystem;

namespace {

// Each instance makes its own folder, named from the process id and a serial number, so folders
// within one run and across runs at once do not collide. Any leftover folder of that name is
// removed first.
class CExportDir
{
public:
    CExportDir()
    {
        m_path = fs::temp_directory_path() /
                 ("vexlor-export-" + std::to_string(getpid()) + "-" + std::to_string(theSerial++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~CExportDir()
    {
        std::error_code error;
        // The error_code overload is used so that a failed removal does not throw from the
        // destructor.
        fs::remove_all(m_path, error);
    }
    // An empty name gives the folder itself, which the viewer test uses as the pictures folder.
    std::string Path(const std::string& strName = "") const
    {
        return strName.empty() ? m_path.string() : (m_path / strName).string();
    }

private:
    static int theSerial;
    fs::path m_path;
};
int CExportDir::theSerial = 0;

// Reads the whole file as bytes through its stream buffer, with no line-ending changes.
std::string ReadAll(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The camera of a viewer of this size, turning in every plane.
void StartTurning(int nWidth, int nHeight)
{
    // Resets the global camera first, so that a camera turned by an earlier test does not carry
    // over.
    theCamera = CCamera();
    theCamera.SetCenter(nWidth, nHeight);
    CMatrix5 mRotX, mRotY, mRotZW;
    RebuildStep(RD_POINTER_PAIR | RD_ZW_PLANE, 2, 0.0666, 0.05, 0.004, mRotX, mRotY, mRotZW);
    // Recompute runs after the centre is set, so the camera's derived state reflects this viewer's
    // size.
    theCamera.Recompute();
}

class FrameStrokes : public ::testing::Test
{
protected:
    // theCamera is global, and StartTurning changes it, so the fixture puts back a default camera
    // for the tests that follow.
    ~FrameStrokes() override { theCamera = CCamera(); }
    CFigureList m_figures;
};

// Every figure, a few turning frames each: the strokes are the draw list's
// edges in its order, from and to their screen points, each with the pen
// the frame drew it with.
TEST_F(FrameStrokes, AreTheDrawListsSegmentsInOrderWithTheirPens)
{
    const int nWidth = 320, nHeight = 240;
    StartTurning(nWidth, nHeight);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, nWidth, nHeight));
    const CRect rc(0, 0, nWidth, nHeight);
    for (int nSlot = 0; nSlot < CFigureList::kSlots; ++nSlot) {
        m_figures.m_nCurrent = nSlot;
        // Three frames are drawn per figure, and each one is compared against the draw list as it
        // stands after that frame.
        for (int nFrame = 0; nFrame < 3; ++nFrame) {
            DrawFrame(nullptr, bitmap, rc, &m_figures);
            CStrokeList strokes;
            // Takes the strokes that the last DrawFrame recorded.
            TakeFrameStrokes(&strokes);
            EXPECT_EQ(strokes.m_nWidth, nWidth);
            EXPECT_EQ(strokes.m_nHeight, nHeight);
            const CFigure& figure = *m_figures.m_apFigures[nSlot];
            size_t n = 0;
            // Walks the draw list as a linked list: edge n must be stroke n, with the same screen
            // end points.
            for (const CEdge* e = figure.m_pDrawList; e; e = e->m_pNext, ++n) {
                ASSERT_LT(n, strokes.m_aStrokes.size()) << nSlot;
                const CStroke& stroke = strokes.m_aStrokes[n];
                const CScreenPos from = e->FromPoint(), to = e->ToPoint();
                EXPECT_EQ(stroke.m_nX0, from.x);
                EXPECT_EQ(stroke.m_nY0, from.y);
                EXPECT_EQ(stroke.m_nX1, to.x);
                EXPECT_EQ(stroke.m_nY1, to.y);
                // Looks up the global pen the same way the key is split: high byte for the row,
                // low byte for the step.
                const int nKey = PenKey(e->m_fDepth, e->m_nColor);
                const CPen* pPen = thePenTable[nKey >> 8][nKey & 0xFF];
                ASSERT_GE(stroke.m_nPen, 0);
                // m_nPen indexes the stroke list's own pen list, so the widths and pixels are
                // compared by value with the table's pen.
                const CStrokePen& pen = strokes.m_aPens[static_cast<size_t>(stroke.m_nPen)];
                EXPECT_EQ(pen.m_nWidth, pPen->Width()) << nSlot << " stroke " << n;
                EXPECT_EQ(pen.m_nPixel, pPen->Pixel()) << nSlot << " stroke " << n;
            }
            // The list must hold no strokes beyond the draw list's edges, and at least one.
            EXPECT_EQ(n, strokes.m_aStrokes.size()) << nSlot;
            EXPECT_GT(n, 0u) << nSlot;
            // Consecutive runs have different pens: one run a pen change.
            for (size_t s = 1; s < strokes.m_aStrokes.size(); ++s)
                EXPECT_LE(strokes.m_aStrokes[s - 1].m_nPen, strokes.m_aStrokes[s].m_nPen);
        }
    }
    // A frame that draws no figure leaves no strokes of the one before.
    DrawFigureFrame(nullptr, bitmap, rc, nullptr);
    CStrokeList strokes;
    TakeFrameStrokes(&strokes);
    // A frame with no figure clears the strokes, yet it still records its size: the width stays
    // 320.
    EXPECT_TRUE(strokes.m_aStrokes.empty());
    EXPECT_EQ(strokes.m_nWidth, nWidth);
}

// The pens a frame drew with stay in its strokes when the pens are made
// anew afterwards, as choosing a figure of the uniform family does.
TEST_F(FrameStrokes, KeepTheirPensWhenThePensAreMadeAnew)
{
    StartTurning(200, 150);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 200, 150));
    // Slot 4 is drawn at the default pen width before the pens are rebuilt.
    m_figures.m_nCurrent = 4;
    DrawFrame(nullptr, bitmap, CRect(0, 0, 200, 150), &m_figures);
    CStrokeList before;
    TakeFrameStrokes(&before);
    // The strokes are taken twice, the second time after the table is rebuilt at width 3. Equal
    // pens then show that the stroke list keeps its own width and pixel values instead of reading
    // the current table.
    DestroyPens();
    BuildPens(3);
    CStrokeList after;
    TakeFrameStrokes(&after);
    DestroyPens();
    // The pens are rebuilt at thePenWidth again, so later tests see the usual table.
    BuildPens(thePenWidth);
    ASSERT_FALSE(before.m_aPens.empty());
    EXPECT_EQ(before.m_aPens.size(), after.m_aPens.size());
    for (size_t i = 0; i < before.m_aPens.size(); ++i) {
        EXPECT_EQ(before.m_aPens[i].m_nWidth, after.m_aPens[i].m_nWidth);
        EXPECT_EQ(before.m_aPens[i].m_nPixel, after.m_aPens[i].m_nPixel);
    }
    EXPECT_EQ(before.m_aPens.back().m_nWidth > 3, true) << "the nearest pens of width 20 were drawn with";
}

// A 40 × 30 picture with pens given as width and pixel, and strokes given as x0, y0, x1, y1 and
// pen index. The first stroke starts off the canvas at x = -1. The middle two share pen 1.
CStrokeList HandStrokes()
{
    CStrokeList strokes;
    strokes.m_nWidth = 40;
    strokes.m_nHeight = 30;
    // The pen of width 0 is written with stroke-width 1 in the first path below.
    strokes.m_aPens = {{0, 0x505054}, {5, 0xA7A7FF}, {20, 0xFFFFFF}};
    strokes.m_aStrokes = {{-1, 2, 10, 12, 0}, {3, 4, 5, 6, 1}, {7, 8, 9, 10, 1}, {0, 0, 39, 29, 2}};
    return strokes;
}

TEST(SvgPicture, StrokesInOrderRoundCappedOnePathAPenOnBlack)
{
    const std::string svg = FormatSvg(HandStrokes(), "v1.5-cell.abc");
    EXPECT_EQ(svg.compare(0, 5, "<?xml"), 0);
    EXPECT_NE(svg.find("width=\"40\" height=\"30\" viewBox=\"0 0 40 30\""), std::string::npos);
    // The background is a black rectangle that covers the whole view box.
    EXPECT_NE(svg.find("<rect width=\"40\" height=\"30\" fill=\"#000000\"/>"), std::string::npos);
    EXPECT_NE(svg.find("stroke-linecap=\"round\""), std::string::npos);
    // A one-pixel pen is a line one unit wide; pixel n's centre is n + 0.5.
    const size_t nThin = svg.find("<path stroke=\"#505054\" stroke-width=\"1\" d=\"M-0.5 2.5L10.5 12.5\"/>");
    // The two strokes of pen 1 share one path, as two subpaths: 3, 4 becomes M3.5 4.5.
    const size_t nMid =
        svg.find("<path stroke=\"#a7a7ff\" stroke-width=\"5\" d=\"M3.5 4.5L5.5 6.5 M7.5 8.5L9.5 10.5\"/>");
    const size_t nNear = svg.find("<path stroke=\"#ffffff\" stroke-width=\"20\" d=\"M0.5 0.5L39.5 29.5\"/>");
    ASSERT_NE(nThin, std::string::npos) << svg;
    ASSERT_NE(nMid, std::string::npos) << svg;
    ASSERT_NE(nNear, std::string::npos) << svg;
    // Paths come in pen order, thinnest first, so each wider pen is drawn over the thinner ones.
    EXPECT_LT(nThin, nMid);
    EXPECT_LT(nMid, nNear);
    std::string strView;
    // The view text given to FormatSvg is found again in the output.
    ASSERT_TRUE(FindSvgViewText(svg, &strView));
    EXPECT_EQ(strView, "v1.5-cell.abc");
}

TEST(SvgPicture, WithoutAViewOrStrokes)
{
    CStrokeList strokes;
    strokes.m_nWidth = 8;
    strokes.m_nHeight = 6;
    // With a null view the SVG carries no view, and with no strokes it has no path, but the
    // document is still closed.
    const std::string svg = FormatSvg(strokes, nullptr);
    std::string strView;
    EXPECT_FALSE(FindSvgViewText(svg, &strView));
    EXPECT_EQ(svg.find("<path"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // Text that is no view is escaped, never markup.
    const std::string escaped = FormatSvg(strokes, "a<b>&\"c'");
    // All five XML special characters are written as entities.
    EXPECT_NE(escaped.find("a&lt;b&gt;&amp;&quot;c&apos;"), std::string::npos);
}

TEST(PdfPicture, OnePageThatCarriesTheView)
{
    std::string strBytes, strError;
    ASSERT_TRUE(FormatPdf(HandStrokes(), "v1.600-cell.xyz_-9", &strBytes, &strError)) << strError;
    EXPECT_EQ(strBytes.compare(0, 5, "%PDF-"), 0);
    std::string strView;
    ASSERT_TRUE(FindPdfViewText(strBytes, &strView));
    EXPECT_EQ(strView, "v1.600-cell.xyz_-9");
    CStrokeList empty;
    // A default stroke list makes FormatPdf fail with this message instead of writing a page.
    EXPECT_FALSE(FormatPdf(empty, nullptr, &strBytes, &strError));
    EXPECT_EQ(strError, "there is no picture to save yet");
}

// vexlor FILE.svg and FILE.pdf open the view the picture carries; a file
// rewritten without it says so.
TEST(VectorPictureView, ReadBackFromTheFiles)
{
    CExportDir dir;
    std::string strError, strText;
    ASSERT_TRUE(WriteSvgFile(dir.Path("a.svg").c_str(), HandStrokes(), "v1.tesseract.q", &strError)) << strError;
    ASSERT_TRUE(WritePdfFile(dir.Path("a.pdf").c_str(), HandStrokes(), "v1.tesseract.r", &strError)) << strError;
    // ReadPictureViewText reads the view from each kind of file it is given, SVG and PDF alike.
    ASSERT_TRUE(ReadPictureViewText(dir.Path("a.svg").c_str(), &strText, &strError)) << strError;
    EXPECT_EQ(strText, "v1.tesseract.q");
    ASSERT_TRUE(ReadPictureViewText(dir.Path("a.pdf").c_str(), &strText, &strError)) << strError;
    EXPECT_EQ(strText, "v1.tesseract.r");
    // A picture written without a view saves fine, but reading it back fails with the message
    // below.
    ASSERT_TRUE(WriteSvgFile(dir.Path("bare.svg").c_str(), HandStrokes(), nullptr, &strError));
    EXPECT_FALSE(ReadPictureViewText(dir.Path("bare.svg").c_str(), &strText, &strError));
    EXPECT_NE(strError.find("carries no Vexlor view"), std::string::npos) << strError;
    // A new file never replaces one of the same name.
    std::string strNewPath;
    // a.svg already exists, so the writer picks a-2.svg and reports that name through strNewPath.
    ASSERT_TRUE(WriteSvgFile(dir.Path("a.svg").c_str(), HandStrokes(), nullptr, &strError, &strNewPath));
    EXPECT_EQ(strNewPath, dir.Path("a-2.svg"));
}

// Each shell's edges are used twice, once each way (closed, consistently
// wound), its volume is positive (outward), no triangle is degenerate, and
// the bounding box's longest side is the size asked for.
void ExpectPrintable(const CTriangleMesh& mesh, double dSize, const std::string& strWhat)
{
    // With no triangles there is no first point to start the bounding box from.
    ASSERT_GT(mesh.Triangles(), 0u) << strWhat;
    CMeshPoint lo = mesh.m_aPoints[0], hi = lo;
    for (const CMeshPoint& p : mesh.m_aPoints) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << strWhat;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // The longest side must match the size asked for within a relative 1e-9.
    EXPECT_NEAR(std::max(hi.x - lo.x, std::max(hi.y - lo.y, hi.z - lo.z)), dSize, dSize * 1e-9) << strWhat;
    // The lowest coordinate on any axis is 0, so no point lies below the origin, and the box
    // touches it on at least one axis.
    EXPECT_NEAR(std::min(lo.x, std::min(lo.y, lo.z)), 0.0, 1e-9) << strWhat;
    size_t nCovered = 0;
    int nBad = 0;
    for (const CMeshShell& shell : mesh.m_aShells) {
        // Shells must be contiguous and in order. Together with the check after the loop, they
        // cover every triangle exactly once.
        EXPECT_EQ(shell.m_nFirstTriangle, nCovered) << strWhat << " " << shell.m_strName;
        nCovered += shell.m_nTriangles;
        // Counts each directed edge. A triangle v0, v1, v2 adds v0→v1, v1→v2 and v2→v0.
        std::map<std::pair<uint32_t, uint32_t>, int> uses;
        double dVolume = 0;
        for (size_t t = shell.m_nFirstTriangle; t < shell.m_nFirstTriangle + shell.m_nTriangles; ++t) {
            const uint32_t* v = &mesh.m_aTriangles[3 * t];
            for (int k = 0; k < 3; ++k)
                ++uses[{v[k], v[(k + 1) % 3]}];
            const CMeshPoint &a = mesh.m_aPoints[v[0]], &b = mesh.m_aPoints[v[1]], &c = mesh.m_aPoints[v[2]];
            const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
            const double wx = c.x - a.x, wy = c.y - a.y, wz = c.z - a.z;
            // Cross product of the two sides; the triangle's area is half its length.
            const double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
            const double dArea = 0.5 * std::sqrt(nx * nx + ny * ny + nz * nz);
            // The area bound scales with dSize squared, so it stays relative to the model's size.
            // nBad caps the reported failures at five for the whole mesh. The negated test also
            // catches a NaN area.
            if (!(dArea > 1e-12 * dSize * dSize) && nBad++ < 5)
                ADD_FAILURE() << strWhat << " " << shell.m_strName << ": a degenerate triangle";
            // Signed volume of the tetrahedron the triangle forms with the origin, a · (b × c) /
            // 6. Summed over a closed shell this gives the enclosed volume, which is positive only
            // when the faces wind outward.
            dVolume +=
                (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6;
        }
        for (const auto& use : uses) {
            const auto back = uses.find({use.first.second, use.first.first});
            // A closed, consistently wound shell uses every directed edge exactly once and its
            // reverse exactly once. A hole, a flipped triangle or a doubled face breaks this.
            if ((use.second != 1 || back == uses.end() || back->second != 1) && nBad++ < 5)
                ADD_FAILURE() << strWhat << " " << shell.m_strName << ": edge " << use.first.first << "-"
                              << use.first.second << " is not used once each way";
        }
        if (!(dVolume > 0) && nBad++ < 5)
            ADD_FAILURE() << strWhat << " " << shell.m_strName << ": not wound outward (volume " << dVolume << ")";
    }
    EXPECT_EQ(nCovered, mesh.Triangles()) << strWhat;
}

// Composes rotations by angles a, b and c in the planes of axes 0 and 3, 1 and 2, and 2 and 3,
// multiplied in that order.
CMatrix5 Turned(double a, double b, double c)
{
    CMatrix5 m, r;
    m.SetPlaneRotation(0, 3, a);
    r.SetPlaneRotation(1, 2, b);
    m.Multiply(r);
    r.SetPlaneRotation(2, 3, c);
    m.Multiply(r);
    return m;
}

TEST(TubeModel, EveryFigureIsClosedShellsOfTheSizeAsked)
{
    for (int nSlot = 0; nSlot < CFigureList::kSlots; ++nSlot) {
        const std::unique_ptr<CFigure> pFigure(kFigureTable[nSlot].m_pfnBuild());
        for (const ETubeRadius eRadius : {ETubeRadius::Scaled, ETubeRadius::Constant}) {
            CModelOptions options;
            options.m_eRadius = eRadius;
            // Slot 5 is checked at 100 mm and the others at 37.5 mm, so the scaling is tried at
            // two sizes.
            options.m_dSizeMm = nSlot == 5 ? 100.0 : 37.5;
            CTriangleMesh mesh;
            std::string strError;
            ASSERT_TRUE(BuildTubeModel(*pFigure, Turned(0.3, 0.2, 0.1), 1.0f, options, &mesh, &strError)) << strError;
            ExpectPrintable(mesh, options.m_dSizeMm,
                            std::string(kFigureTable[nSlot].m_pszName) +
                                (eRadius == ETubeRadius::Scaled ? " scaled" : " constant"));
        }
    }
}

// The shells a figure's tesseract gets: a tube per edge and a ball per
// vertex when the whole figure is kept.
TEST(TubeModel, ATubeAnEdgeAndABallAVertex)
{
    const std::unique_ptr<CFigure> pFigure(kFigureTable[1].m_pfnBuild()); // the tesseract
    ASSERT_EQ(pFigure->m_nBaseVertices, 16);
    CTriangleMesh mesh;
    std::string strError;
    ASSERT_TRUE(BuildTubeModel(*pFigure, Turned(0.3, 0.2, 0.1), 1.0f, CModelOptions(), &mesh, &strError));
    int nTubes = 0, nBalls = 0;
    for (const CMeshShell& shell : mesh.m_aShells) {
        nTubes += shell.m_strName.compare(0, 5, "edge-") == 0;
        nBalls += shell.m_strName.compare(0, 7, "vertex-") == 0;
    }
    // 32 edges and 16 vertices of the tesseract give 32 tubes and 16 balls.
    EXPECT_EQ(nTubes, 32);
    EXPECT_EQ(nBalls, 16);
}

// The balls' radii: the same everywhere with constant tubes; in the ratio
// of the projection's scale 1 / (1 - w) with scaled ones.
TEST(TubeModel, BallsFollowTheProjectionsScaleOrStayTheSame)
{
    const std::unique_ptr<CFigure> pFigure(kFigureTable[1].m_pfnBuild());
    const CMatrix5 m = Turned(0.3, 0.2, 0.1);
    for (const ETubeRadius eRadius : {ETubeRadius::Scaled, ETubeRadius::Constant}) {
        CModelOptions options;
        options.m_eRadius = eRadius;
        CTriangleMesh mesh;
        std::string strError;
        ASSERT_TRUE(BuildTubeModel(*pFigure, m, 1.0f, options, &mesh, &strError));
        std::vector<double> aRadius, aScale;
        for (const CMeshShell& shell : mesh.m_aShells) {
            if (shell.m_strName.compare(0, 7, "vertex-") != 0)
                continue;
            // The vertex index is the number after the "vertex-" prefix.
            const int nVertex = std::stoi(shell.m_strName.substr(7));
            // The ball's poles are its last two points: half their distance.
            std::vector<uint32_t> used(mesh.m_aTriangles.begin() + 3 * shell.m_nFirstTriangle,
                                       mesh.m_aTriangles.begin() + 3 * (shell.m_nFirstTriangle + shell.m_nTriangles));
            // The highest point index used by the ball's triangles is its last point. The two
            // poles differ only in z, so half their z distance is the radius.
            const uint32_t nTop = *std::max_element(used.begin(), used.end());
            const CMeshPoint &n = mesh.m_aPoints[nTop], &s = mesh.m_aPoints[nTop - 1];
            aRadius.push_back(std::fabs(n.z - s.z) / 2);
            double w = 0;
            // w is the vertex's model coordinates dotted with column 3 of the matrix. For example,
            // w = 0.5 gives a scale of 2, so a scaled ball there is twice the radius of one at w =
            // 0.
            for (int k = 0; k < 4; ++k)
                w += pFigure->m_pVertices[nVertex].m_fModel[k] * static_cast<double>(m.m_fCell[k][3]);
            aScale.push_back(1.0 / (1.0 - w));
        }
        ASSERT_EQ(aRadius.size(), 16u);
        for (size_t i = 1; i < aRadius.size(); ++i) {
            // Each radius is compared to the first ball's, so the overall size scaling cancels
            // out.
            const double dExpected = eRadius == ETubeRadius::Scaled ? aScale[i] / aScale[0] : 1.0;
            EXPECT_NEAR(aRadius[i] / aRadius[0], dExpected, 1e-6) << i;
        }
    }
}

// The 16-cell unturned has a vertex at the 4-D eye, which the projection
// sends to infinity: it gets no ball, the arcs into it end where they
// leave the kept region, and every point stays finite.
TEST(TubeModel, ArcsSentToInfinityEndWhereTheyLeaveTheKeptRegion)
{
    const std::unique_ptr<CFigure> pFigure(kFigureTable[0].m_pfnBuild()); // the 16-cell
    CMatrix5 identity;
    // Unturned, so the 16-cell has a vertex at the eye.
    identity.Identity(1.0f);
    CTriangleMesh mesh;
    std::string strError;
    ASSERT_TRUE(BuildTubeModel(*pFigure, identity, 1.0f, CModelOptions(), &mesh, &strError)) << strError;
    // 100 is the size that the default options are expected to give here.
    ExpectPrintable(mesh, 100.0, "16-cell at the eye");
    int nBalls = 0, nTubes = 0;
    for (const CMeshShell& shell : mesh.m_aShells) {
        nBalls += shell.m_strName.compare(0, 7, "vertex-") == 0;
        nTubes += shell.m_strName.compare(0, 5, "edge-") == 0;
    }
    // Of the 16-cell's 8 vertices, the one at the eye gets no ball, which leaves 7.
    EXPECT_EQ(nBalls, 7);
    EXPECT_EQ(nTubes, 24); // the six arcs into the eye's vertex are kept, shortened
}

TEST(ModelFiles, BinaryStlAndObjWithGroups)
{
    const std::unique_ptr<CFigure> pFigure(kFigureTable[6].m_pfnBuild()); // the 5-cell
    CTriangleMesh mesh;
    std::string strError;
    ASSERT_TRUE(BuildTubeModel(*pFigure, Turned(0.5, 0.4, 0.3), 1.0f, CModelOptions(), &mesh, &strError));
    const std::string stl = FormatStl(mesh, "Vexlor model of the 5-cell");
    // Binary STL: an 80-byte header, a 4-byte triangle count, then 50 bytes per triangle (normal
    // and three corners as 12 floats, plus 2 attribute bytes).
    ASSERT_EQ(stl.size(), 84 + 50 * mesh.Triangles());
    // A binary file whose header began with "solid" could be read as ASCII STL.
    EXPECT_NE(stl.compare(0, 5, "solid"), 0) << "readers would take it for text";
    uint32_t nCount = 0;
    for (int i = 0; i < 4; ++i)
        nCount |= uint32_t{static_cast<unsigned char>(stl[80 + i])} << (8 * i);
    EXPECT_EQ(nCount, mesh.Triangles());
    const std::string obj = FormatObj(mesh, "the 5-cell", "m.mtl");
    EXPECT_NE(obj.find("mtllib m.mtl\n"), std::string::npos);
    size_t nGroups = 0, nFaces = 0, nPoints = 0;
    std::istringstream lines(obj);
    for (std::string strLine; std::getline(lines, strLine);) {
        nGroups += strLine.compare(0, 2, "g ") == 0;
        nFaces += strLine.compare(0, 2, "f ") == 0;
        nPoints += strLine.compare(0, 2, "v ") == 0;
    }
    EXPECT_EQ(nGroups, mesh.m_aShells.size());
    EXPECT_EQ(nGroups, 15u); // 10 edges and 5 vertices
    EXPECT_EQ(nFaces, mesh.Triangles());
    EXPECT_EQ(nPoints, mesh.m_aPoints.size());
    const std::string mtl = FormatMtl();
    // Every material in kMeshMaterials must be declared in the MTL text.
    for (const CMeshMaterial& material : kMeshMaterials)
        EXPECT_NE(mtl.find(std::string("newmtl ") + material.m_pszName), std::string::npos);
}

// Shift+F12, Ctrl+F12 and M save the picture on the screen and the model
// in the pictures folder under F12's names.
class ViewerExport : public ::testing::Test
{
protected:
    // The headless screen is 160 × 120.
    ViewerExport() : m_screen(160, 120)
    {
        theCamera = CCamera();
        // The file writer and PDF formatter are globals that the viewer saves through. The
        // destructor clears them again.
        theFileWriter = WriteWholeFile;
        thePdfFormatter = FormatPdf;
        // The pictures-folder variable is saved here so the destructor can restore it, or unset it
        // if it was not set.
        const char* pszOld = std::getenv("XDG_PICTURES_DIR");
        m_bHadOld = pszOld != nullptr;
        m_strOld = m_bHadOld ? pszOld : "";
    }
    ~ViewerExport() override
    {
        theCamera = CCamera();
        theFileWriter = nullptr;
        thePdfFormatter = nullptr;
        if (m_bHadOld)
            setenv("XDG_PICTURES_DIR", m_strOld.c_str(), 1);
        else
            unsetenv("XDG_PICTURES_DIR");
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance());
        // A mouse move, then three drawn frames, so there is a picture on screen to save.
        m_screen.PostMouseMove(0, 20, 100);
        m_screen.RunUntilIdle();
        ASSERT_EQ(m_screen.RunFrames(3), 3);
    }

    CPictureSaverNow m_saverNow;
    // Declared after m_saverNow, so it is built from a saver that already exists and is destroyed
    // before it.
    CUsePictureSaver m_useNow{&m_saverNow};
    CHeadlessScreen m_screen;
    CViewerApp m_app;
    bool m_bHadOld = false;
    std::string m_strOld;
};

TEST_F(ViewerExport, ShiftCtrlF12AndMSaveBesideThePngs)
{
    CExportDir dir;
    // Points the pictures folder at the temporary folder, so each save lands where the test counts
    // files.
    setenv("XDG_PICTURES_DIR", dir.Path().c_str(), 1);
    const struct
    {
        UINT nKey;
        UINT nFlags;
        const char* pszExtension;
        const char* pszStart;
    } kCases[] = {
        {VK_F12, KF_SHIFT, ".svg", "<?xml"},
        {VK_F12, KF_CONTROL, ".pdf", "%PDF-"},
        {'M', 0, ".stl", "binary STL: Vexlor model of the 16-cell"},
    };
    // The view shown now; each vector picture must carry this same string.
    const std::string strView = FormatViewString(m_app.m_pViewerWnd->ShownView());
    for (const auto& c : kCases) {
        m_screen.PostKeyDown(c.nKey, 1, c.nFlags);
        m_screen.RunUntilIdle();
        std::vector<std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path()))
            if (entry.path().extension() == c.pszExtension)
                files.push_back(entry.path().string());
        // Each key makes exactly one file of its kind, named with the "vexlor-" prefix.
        ASSERT_EQ(files.size(), 1u) << c.pszExtension;
        EXPECT_EQ(fs::path(files[0]).filename().string().compare(0, 7, "vexlor-"), 0);
        const std::string strBytes = ReadAll(files[0]);
        // The STL header carries the model text, which names the 16-cell shown by default.
        EXPECT_EQ(strBytes.compare(0, std::strlen(c.pszStart), c.pszStart), 0) << files[0];
        // Only the SVG and PDF carry a view; the STL is not read back.
        if (c.nKey == VK_F12) {
            std::string strText, strError;
            ASSERT_TRUE(ReadPictureViewText(files[0].c_str(), &strText, &strError)) << strError;
            EXPECT_EQ(strText, strView);
        }
    }
    // Plain F12 saves no other kind (no PNG writer is installed here).
    m_screen.PostKeyDown(VK_F12);
    m_screen.RunUntilIdle();
    size_t nFiles = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path()))
        nFiles += entry.is_regular_file();
    EXPECT_EQ(nFiles, 3u);
}

} // namespace
