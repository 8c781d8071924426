#pragma once

// How an SDL window's pixels reach the screen. On X11 they live in two
// shared-memory images of the backend's own, drawn into in turn
// (sdl_xshm.h): what changed is put on the screen without a copy and
// without waiting for the server, which copies one image while the next
// frame is drawn in the other. Elsewhere, and while the help, the status or
// a note shows over the picture (drawn with SDL's surface functions,
// sdl_overlay.h), they go through a copy in SDL's window surface. Either
// way only what changed since the last present goes to the screen.

#include "framework/wnd_backend.h"
#include "gfx/gdi.h"
#include "platform/sdl/sdl_xshm.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

class CSdlPresent
{
public:
    // For the window pWindow (made later, where it is not yet) whose
    // pixels are screen; both must outlive this object.
    CSdlPresent(SDL_Window* const& pWindow, CBitmap& screen) : m_pWindow(pWindow), m_screen(screen) {}
    CSdlPresent(const CSdlPresent&) = delete;
    CSdlPresent& operator=(const CSdlPresent&) = delete;

    // Puts what changed in the window's pixels on the screen, and the
    // help, the status or a note of overlay over them.
    void Present(const CWndOverlay& overlay);
    // The next present shows the whole picture, whatever changed (the
    // desktop lost it).
    void ShowAllNext() { m_pShownTarget = nullptr; }

    // See CNativeWindow::PixelRoomFor. The window's pixels live in the
    // backend's own images where they can be made, so that a present
    // copies nothing: two, drawn into in turn, so that a frame never waits
    // for the server's copy of the frame before; one where the second
    // cannot be had.
    uint32_t* PixelRoomFor(int nWidth, int nHeight);

    // See CNativeWindow::BeforeDraw. After a put of the image the
    // window's pixels are in, they move to the other (its older picture
    // and drawn tiles with them: the frame's copy covers every tile drawn
    // in either, so it leaves there exactly the new picture), whose last
    // put the server has long copied.
    void BeforeDraw();
    // Lets go of the images: before the window goes.
    void FreeImages();

private:
    // Rows of the surface whose changed parts go to the desktop together:
    // one rectangle for each run of adjacent tiles copied in any of them.
    // Few enough rectangles for the server, close enough to the figure's
    // lines: a line crossing the window touches one or two tiles of a strip.
    static constexpr int kStripRows = 32;
    // Runs of set bits in a word of 64 tiles.
    static constexpr int kMaxRunsPerStrip = 32;

    // What a present shows the window's pixels from: the backend's own
    // images, where they are, or SDL's surface of the window, into which
    // they are copied (locked while it is written).
    struct CPresentTarget
    {
        const void* pIdentity = nullptr; // the surface, or the pair of images
        Uint8* pPixels = nullptr;
        int nPitch = 0;
        int nWidth = 0;
        int nHeight = 0;
        Uint32 nFormat = SDL_PIXELFORMAT_UNKNOWN;
        int nBytesPerPixel = 0;
        SDL_Surface* pSurface = nullptr; // SDL's; null for the image
        bool bImage = false;
    };

    static SDL_Rect SdlRect(const CRect& rc) { return SDL_Rect{rc.left, rc.top, rc.Width(), rc.Height()}; }

    // The window's pixels in the backend's own image, where they are.
    bool ImageTarget(CPresentTarget& target);

    // SDL's surface of the window, locked where it must be; false where
    // SDL has none or cannot lock it.
    bool SurfaceTarget(CPresentTarget& target);

    // The target's pixels are written.
    static void EndTarget(const CPresentTarget& target);

    // Rectangles that cover most of their bounds go as one rectangle over
    // the bounds: the server copies each rectangle of a request on its own,
    // and a dense figure's hundreds of strips cost it far more than the
    // few pixels between them.
    void MergeMostlyCoveringRects();

    // Puts the rectangles of the target on the screen.
    void PutRects(const CPresentTarget& target, const SDL_Rect* pRects, int nRects);

    // Copies rc of the window's pixels into the target, converting them to
    // its format. False when SDL cannot.
    bool CopyPixels(const CPresentTarget& target, const CRect& rc) const;

    // Puts the picture back in rc of the target, where the help, the status
    // or a note lay over it. False when SDL cannot.
    bool RestoreRect(const CPresentTarget& target, const CRect& rc);

    // Copies rc of the window's pixels into the target, which held none of
    // them or the last picture with only rc changed since. False when SDL
    // cannot.
    bool CopyRect(const CPresentTarget& target, const CRect& rc);

    // Copies, in each row of rc, only the tiles drawn in the window's
    // pixels or shown non-black on the target: elsewhere both are black.
    // The target held the window's pixels after the last present and only
    // rc changed since. Gathers the rectangles to hand the desktop in
    // m_aRects: in each strip of rows, one for each run of the tiles copied
    // in any row of it, from the strip's first row with a copy to its last.
    // Tiles between the runs may be copied too (one copy over a row's
    // mostly drawn stretch costs less than one per run), but there both
    // sides are black: the desktop is not told of them. A plain copy: it
    // cannot fail.
    void CopyDrawnTiles(const CPresentTarget& target, const CRect& rc);

    // The tiles of each row of the target that may be other than black,
    // in the window pixels' tiles of 2^m_nShownShift columns.
    std::vector<uint64_t> m_anShownTiles;
    int m_nShownShift = 0;
    // The rectangles of the last present, room kept for a strip each.
    std::vector<SDL_Rect> m_aRects;
    // The backend's own images: m_screen's pixels live in
    // m_aImages[m_nDrawnImage], m_spare's in the other (when it is made).
    CX11ShmImage m_aImages[2];
    int m_nDrawnImage = 0;
    CBitmap m_spare;
    bool m_bPutSinceDraw = false; // the drawn image was put since it was last drawn in
    bool m_bImageRefused = false; // the window's pixels are the framework's own
    // What changed in the window's pixels before the last present.
    CRect m_rcLastChanged;
    // The target the last present went to, and its size; null when the
    // next one shows the whole picture whatever changed.
    const void* m_pShownTarget = nullptr;
    int m_nShownWidth = 0;
    int m_nShownHeight = 0;
    CRect m_rcOverlay; // what the last present drew the help, the status or a note over

    SDL_Window* const& m_pWindow; // the window's, made after this object
    CBitmap& m_screen;            // the window's pixels
};
