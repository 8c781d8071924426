// The picture on the screen as a vector picture and the figure shown as a
// model: what the window gives vexlor-snap, and the desktop's keys that
// save them (Shift+F12 an SVG, Ctrl+F12 a PDF, M an STL model) in the
// pictures folder under F12's names.

#include <ctime>
#include <new>
#include <string>
#include <utility>

#include "app/picture_saver.h"
#include "app/screenshot.h"
#include "app/viewer/viewer_wnd.h"
#include "figures/figure_table.h"
#include "render/figure_list.h"
#include "render/frame_bands.h"

bool CViewerWnd::ShownStrokes(CStrokeList* pStrokes, std::string* pError) const
{
    if (!m_bShown) {
        *pError = "there is no picture to save yet";
        return false;
    }
    // The strokes of the last frame drawn, which is the picture on the
    // screen: a still or paused picture is not drawn again.
    TakeFrameStrokes(pStrokes);
    return true;
}

bool CViewerWnd::BuildShownModel(const CModelOptions& options, CTriangleMesh* pMesh, std::string* pError) const
{
    const CFigure* pFigure = ShownFigure();
    if (!m_bShown || pFigure == nullptr) {
        *pError = "there is no picture to make a model of yet";
        return false;
    }
    // The orientation and 4-D eye the picture on the screen was drawn with.
    return BuildTubeModel(*pFigure, m_shown.m_mOrientation, m_shown.m_fEyeW, options, pMesh, pError);
}

bool CViewerWnd::FormatShownExport(EExportKind eKind, const CModelOptions& options, const char* pszMtlName,
                                   std::string* pBytes, std::string* pError) const
{
    CStrokeList strokes;
    CTriangleMesh mesh;
    if (IsModelKind(eKind) ? !BuildShownModel(options, &mesh, pError) : !ShownStrokes(&strokes, pError))
        return false;
    const std::string strView = FormatViewString(ShownView());
    const std::string strTitle = std::string("Vexlor model of the ") + ShownFigureName() + ", millimetres";
    return FormatExport(eKind, strokes, mesh, strView.c_str(), strTitle.c_str(), pszMtlName, pBytes, pError);
}

void CViewerWnd::SaveExport(EExportKind eKind)
{
    const std::string strWhat = std::string("cannot save the ") + (IsModelKind(eKind) ? "model: " : "picture: ");
    std::string strError;
    try {
        const std::time_t nNow = std::time(nullptr);
        const std::tm* pTime = std::localtime(&nNow);
        if (thePictureSaver == nullptr || theFileWriter == nullptr) {
            strError = strWhat + "this program saves none";
        } else if (pTime == nullptr) {
            strError = strWhat + "the clock gives no local time";
        } else {
            CPictureJob job;
            job.m_time = *pTime;
            job.m_strExtension = ExportExtension(eKind);
            job.m_pfnWriteFile = theFileWriter;
            std::string strWhy;
            if (FormatShownExport(eKind, CModelOptions(), nullptr, &job.m_strFileBytes, &strWhy))
                thePictureSaver->Start(std::move(job), &strError);
            else
                strError = strWhat + strWhy;
        }
    } catch (const std::bad_alloc&) {
        strError = strWhat + "out of memory";
    }
    if (!strError.empty())
        ReportPicture(false, strError, true);
    ReportSavedPictures(true);
}
