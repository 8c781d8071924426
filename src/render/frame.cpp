#include "render/frame.h"

#include "figures/figure_list.h"
#include "platform/gdi.h"

void DrawFrame(CDC* pWindowDC, CBitmap& bitmap, const CRect& rcClient, CFigureList* pFigures)
{
    CDC memDC;
    memDC.CreateCompatibleDC(pWindowDC);
    CBitmap* pOldBitmap = memDC.SelectObject(&bitmap);
    memDC.FillSolidRect(rcClient, RGB(0, 0, 0));
    if (pFigures)
        pFigures->DrawCurrent(memDC);
    if (pWindowDC)
        pWindowDC->BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &memDC, 0, 0, SRCCOPY);
    if (pOldBitmap)
        memDC.SelectObject(pOldBitmap);
    memDC.DeleteDC();
}
