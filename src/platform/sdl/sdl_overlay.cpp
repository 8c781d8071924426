#include "platform/sdl/sdl_overlay.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The font at one size; a window of another height opens it anew.
TTF_Font* theFont = nullptr;
int theFontSize = 0;
bool theTtfOpen = false;
bool theFontFailed = false;

const SDL_Color kText = {235, 235, 235, 255};
const SDL_Color kErrorText = {255, 120, 110, 255};

TTF_Font* FontFor(int nSurfaceHeight)
{
    // Readable on a small window, not huge on a large screen.
    const int nSize = std::clamp(nSurfaceHeight / 45, 11, 28);
    if (theFont != nullptr && theFontSize == nSize)
        return theFont;
    if (theFontFailed)
        return nullptr;
    if (!theTtfOpen) {
        if (TTF_Init() != 0) {
            std::fprintf(stderr, "vexlor: cannot show the help and notes: %s\n", TTF_GetError());
            theFontFailed = true;
            return nullptr;
        }
        theTtfOpen = true;
    }
    TTF_Font* pFont = TTF_OpenFont(VEXLOR_FONT_FILE, nSize);
    if (pFont == nullptr) {
        std::fprintf(stderr, "vexlor: cannot show the help and notes: %s (install fonts-dejavu-core)\n",
                     TTF_GetError());
        theFontFailed = true;
        return nullptr;
    }
    if (theFont != nullptr)
        TTF_CloseFont(theFont);
    theFont = pFont;
    theFontSize = nSize;
    return theFont;
}

// A line of text rendered for blitting, or null for an empty line or a
// failure (which leaves the line out).
SDL_Surface* RenderLine(TTF_Font* pFont, const std::string& strLine, SDL_Color color)
{
    if (strLine.empty())
        return nullptr;
    return TTF_RenderUTF8_Blended(pFont, strLine.c_str(), color);
}

void FillPanel(SDL_Surface* pSurface, SDL_Rect rc)
{
    SDL_FillRect(pSurface, &rc, SDL_MapRGB(pSurface->format, 24, 24, 28));
    // A thin grey rim sets the panel off from a white figure behind it.
    const Uint32 nRim = SDL_MapRGB(pSurface->format, 110, 110, 120);
    SDL_Rect aEdges[4] = {{rc.x, rc.y, rc.w, 1},
                          {rc.x, rc.y + rc.h - 1, rc.w, 1},
                          {rc.x, rc.y, 1, rc.h},
                          {rc.x + rc.w - 1, rc.y, 1, rc.h}};
    SDL_FillRects(pSurface, aEdges, 4, nRim);
}

void Blit(SDL_Surface* pText, SDL_Surface* pSurface, int x, int y)
{
    SDL_Rect rc = {x, y, pText->w, pText->h};
    SDL_BlitSurface(pText, nullptr, pSurface, &rc);
}

// The help: two columns, the inputs and what they do, in a panel centred
// on the window. Returns the panel.
SDL_Rect DrawHelp(SDL_Surface* pSurface, TTF_Font* pFont, const std::string& strHelp)
{
    struct CRow
    {
        SDL_Surface* pInput;
        SDL_Surface* pEffect;
    };
    std::vector<CRow> rows;
    size_t nStart = 0;
    while (nStart < strHelp.size()) {
        size_t nEnd = strHelp.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = strHelp.size();
        const std::string strLine = strHelp.substr(nStart, nEnd - nStart);
        const size_t nTab = strLine.find('\t');
        rows.push_back({RenderLine(pFont, strLine.substr(0, nTab), kText),
                        nTab == std::string::npos ? nullptr : RenderLine(pFont, strLine.substr(nTab + 1), kText)});
        nStart = nEnd + 1;
    }
    const int nLine = TTF_FontLineSkip(pFont);
    const int nGap = nLine;
    int nInputWidth = 0;
    int nEffectWidth = 0;
    for (const CRow& row : rows) {
        nInputWidth = std::max(nInputWidth, row.pInput ? row.pInput->w : 0);
        nEffectWidth = std::max(nEffectWidth, row.pEffect ? row.pEffect->w : 0);
    }
    const int nWidth = nInputWidth + nGap + nEffectWidth + 2 * nGap;
    const int nHeight = static_cast<int>(rows.size()) * nLine + 2 * nGap;
    const int x = std::max(0, (pSurface->w - nWidth) / 2);
    const int y = std::max(0, (pSurface->h - nHeight) / 2);
    const SDL_Rect rcPanel = {x, y, nWidth, nHeight};
    FillPanel(pSurface, rcPanel);
    int nRowY = y + nGap;
    for (const CRow& row : rows) {
        if (row.pInput != nullptr) {
            Blit(row.pInput, pSurface, x + nGap, nRowY);
            SDL_FreeSurface(row.pInput);
        }
        if (row.pEffect != nullptr) {
            Blit(row.pEffect, pSurface, x + nGap + nInputWidth + nGap, nRowY);
            SDL_FreeSurface(row.pEffect);
        }
        nRowY += nLine;
    }
    return rcPanel;
}

// A note: one line in a panel at the bottom-left corner. Returns the
// panel, empty when there is none.
SDL_Rect DrawNote(SDL_Surface* pSurface, TTF_Font* pFont, const std::string& strNote, bool bError)
{
    SDL_Surface* pText = RenderLine(pFont, strNote, bError ? kErrorText : kText);
    if (pText == nullptr)
        return SDL_Rect{};
    const int nPad = TTF_FontHeight(pFont) / 2;
    const SDL_Rect rc = {nPad, pSurface->h - pText->h - 3 * nPad, pText->w + 2 * nPad, pText->h + 2 * nPad};
    FillPanel(pSurface, rc);
    Blit(pText, pSurface, rc.x + nPad, rc.y + nPad);
    SDL_FreeSurface(pText);
    return rc;
}

// The status: its lines in a panel along the top-left corner, where they
// cover least of a figure centred on the window. Returns the panel, empty
// when there is none.
SDL_Rect DrawStatus(SDL_Surface* pSurface, TTF_Font* pFont, const std::string& strStatus)
{
    std::vector<SDL_Surface*> lines;
    size_t nStart = 0;
    while (nStart < strStatus.size()) {
        size_t nEnd = strStatus.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = strStatus.size();
        if (SDL_Surface* pLine = RenderLine(pFont, strStatus.substr(nStart, nEnd - nStart), kText))
            lines.push_back(pLine);
        nStart = nEnd + 1;
    }
    if (lines.empty())
        return SDL_Rect{};
    const int nPad = TTF_FontHeight(pFont) / 2;
    const int nLine = TTF_FontLineSkip(pFont);
    int nWidth = 0;
    for (const SDL_Surface* pLine : lines)
        nWidth = std::max(nWidth, pLine->w);
    const SDL_Rect rc = {nPad, nPad, nWidth + 2 * nPad, static_cast<int>(lines.size()) * nLine + 2 * nPad};
    FillPanel(pSurface, rc);
    int y = rc.y + nPad;
    for (SDL_Surface* pLine : lines) {
        Blit(pLine, pSurface, rc.x + nPad, y);
        SDL_FreeSurface(pLine);
        y += nLine;
    }
    return rc;
}

// The bounds of both rectangles; an empty one adds nothing.
SDL_Rect Bounds(const SDL_Rect& a, const SDL_Rect& b)
{
    if (a.w <= 0 || a.h <= 0)
        return b;
    if (b.w <= 0 || b.h <= 0)
        return a;
    SDL_Rect rc;
    SDL_UnionRect(&a, &b, &rc);
    return rc;
}

} // namespace

SDL_Rect DrawSdlOverlay(SDL_Surface* pSurface, const CWndOverlay& overlay, uint64_t nNowMs)
{
    const bool bNote = overlay.NoteShown(nNowMs);
    if (!overlay.Shows(nNowMs))
        return SDL_Rect{};
    TTF_Font* pFont = FontFor(pSurface->h);
    if (pFont == nullptr)
        return SDL_Rect{};
    SDL_Rect rcDrawn = {};
    if (!overlay.strStatus.empty())
        rcDrawn = Bounds(rcDrawn, DrawStatus(pSurface, pFont, overlay.strStatus));
    if (!overlay.strHelp.empty())
        rcDrawn = Bounds(rcDrawn, DrawHelp(pSurface, pFont, overlay.strHelp));
    if (bNote)
        rcDrawn = Bounds(rcDrawn, DrawNote(pSurface, pFont, overlay.strNote, overlay.bNoteError));
    return rcDrawn;
}

void CloseSdlOverlay()
{
    if (theFont != nullptr)
        TTF_CloseFont(theFont);
    theFont = nullptr;
    theFontSize = 0;
    if (theTtfOpen)
        TTF_Quit();
    theTtfOpen = false;
    theFontFailed = false;
}
