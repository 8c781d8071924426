#include "app/picture_saver.h"

#include <cstdio>
#include <iterator>
#include <new>
#include <utility>

#include "app/standard_output.h"
#include "app/viewer/viewer_app.h"
#include "base/quoted_text.h"

// None until a program that saves pictures puts its saver in: the page
// saves through the browser and so carries none of the saving.
CPictureSaver* thePictureSaver = nullptr;

bool CPictureSaverNow::Start(CPictureJob&& job, std::string* /*pError*/)
{
    m_finished.push_back(SavePicture(job));
    return true;
}

void CPictureSaverNow::TakeFinished(std::vector<CPictureOutcome>* pOutcomes)
{
    if (pOutcomes->empty()) {
        pOutcomes->swap(m_finished);
        return;
    }
    pOutcomes->insert(pOutcomes->end(), std::make_move_iterator(m_finished.begin()),
                      std::make_move_iterator(m_finished.end()));
    m_finished.clear();
}

void PrintPictureOutcome(bool bSaved, const std::string& strText)
{
    // A path or a reason may hold any byte a folder's name holds: printed
    // so that none of them steers the terminal or splits the line.
    if (bSaved) {
        // A lost print (a closed pipe, a full disk) is told at the end.
        WriteStandardOutput(PrintableText(strText) + "\n");
    } else {
        // vexlor-snap runs the viewer's window too, and names itself.
        const CViewerApp* pApp = dynamic_cast<const CViewerApp*>(CWinApp::GetApp());
        std::fprintf(stderr, "%s: %s\n", pApp != nullptr ? pApp->m_pszExeName : "vexlor",
                     PrintableText(strText).c_str());
    }
}

void FinishAndPrintPictures(CPictureSaver* pSaver)
{
    pSaver->WaitAll();
    std::vector<CPictureOutcome> outcomes;
    try {
        pSaver->TakeFinished(&outcomes);
    } catch (const std::bad_alloc&) {
        std::fputs("vexlor: the pictures are written, but there is no memory left to tell where\n", stderr);
        return;
    }
    for (const CPictureOutcome& outcome : outcomes) {
        if (!outcome.m_strNote.empty())
            PrintPictureOutcome(false, outcome.m_strNote);
        PrintPictureOutcome(outcome.m_bSaved, outcome.m_bSaved ? outcome.m_strPath : outcome.m_strError);
    }
}
