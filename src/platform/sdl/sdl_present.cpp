#include "platform/sdl/sdl_present.h"

#include "gfx/gdi_raster.h"
#include "platform/sdl/sdl_overlay.h"

#include <algorithm>
#include <cstring>

void CSdlPresent::Present(const CWndOverlay& overlay)
{
    const CBitmap& screen = m_screen;
    // The window's pixels are in the backend's own images where they
    // could be made: put as they are, without waiting for the server.
    // The help, the status and the notes go over a copy of them in
    // SDL's surface of the window, and so does every picture where
    // there is no image.
    const uint64_t nNow = SDL_GetTicks64();
    const bool bOverlay = overlay.Shows(nNow);
    CPresentTarget target;
    if (!(!bOverlay && ImageTarget(target)) && !SurfaceTarget(target))
        return;
    // Only what changed since the last present is copied and shown; a
    // target that is new (the first, or one made anew for a new size)
    // holds none of the picture yet and gets all of it.
    CRect rc = m_screen.TakeChanged();
    if (target.bImage) {
        // The screen shows the other image's picture, whose drawn tiles
        // lie within what changed before it was put: those rows are
        // looked at again.
        const CRect rcChanged = rc;
        rc = Union(rc, m_rcLastChanged);
        m_rcLastChanged = rcChanged;
    }
    const bool bAll =
        target.pIdentity != m_pShownTarget || target.nWidth != m_nShownWidth || target.nHeight != m_nShownHeight;
    if (bAll) {
        rc = CRect(0, 0, screen.Width(), screen.Height());
        m_pShownTarget = target.pIdentity;
        m_nShownWidth = target.nWidth;
        m_nShownHeight = target.nHeight;
        m_rcOverlay = CRect();
    }
    const CRect rcTarget(0, 0, std::min(target.nWidth, screen.Width()), std::min(target.nHeight, screen.Height()));
    rc = Intersection(rc, rcTarget);
    // The help, the status and the notes lie over the picture: where
    // they were, the picture is put back, and they are drawn anew.
    const CRect rcUnder = Intersection(m_rcOverlay, rcTarget);
    m_rcOverlay = CRect();
    m_aRects.clear();
    bool bCopied = true;
    if (!rc.IsEmpty()) {
        // Within what changed, only the drawn tiles where the target
        // holds the last picture in the format of the window's pixels.
        if (!bAll && target.nFormat == SDL_PIXELFORMAT_RGB888 && m_anShownTiles.size() == size_t(target.nHeight) &&
            m_nShownShift == screen.TileShift()) {
            CopyDrawnTiles(target, rc);
        } else {
            bCopied = CopyRect(target, rc);
            m_aRects.push_back(SdlRect(rc));
        }
    }
    if (bCopied && !rcUnder.IsEmpty()) {
        bCopied = RestoreRect(target, rcUnder);
        m_aRects.push_back(SdlRect(rcUnder));
    }
    EndTarget(target);
    if (!bCopied)
        return;
    if (bOverlay) {
        const SDL_Rect rcDrawn = DrawSdlOverlay(target.pSurface, overlay, nNow);
        m_rcOverlay = Intersection(CRect(rcDrawn.x, rcDrawn.y, rcDrawn.x + rcDrawn.w, rcDrawn.y + rcDrawn.h),
                                   CRect(0, 0, target.nWidth, target.nHeight));
        if (!m_rcOverlay.IsEmpty())
            m_aRects.push_back(SdlRect(m_rcOverlay));
    }
    MergeMostlyCoveringRects();
    // None: nothing changed, and the desktop is told of no rectangle.
    PutRects(target, m_aRects.data(), static_cast<int>(m_aRects.size()));
}

uint32_t* CSdlPresent::PixelRoomFor(int nWidth, int nHeight)
{
    FreeImages();
    if (m_bImageRefused || m_pWindow == nullptr)
        return nullptr;
    // Refused once, refused for the window's life: the display and the
    // window's pixel format stay as they are.
    if (!m_aImages[0].Create(m_pWindow, nWidth, nHeight)) {
        m_bImageRefused = true;
        return nullptr;
    }
    if (m_aImages[1].Create(m_pWindow, nWidth, nHeight) && !m_spare.CreateOver(m_aImages[1].Pixels(), nWidth, nHeight))
        m_aImages[1].Destroy();
    // New images hold nothing of the picture.
    m_pShownTarget = nullptr;
    return m_aImages[0].Pixels();
}

void CSdlPresent::BeforeDraw()
{
    if (m_bPutSinceDraw && m_aImages[1].IsMade()) {
        m_screen.Swap(m_spare);
        m_nDrawnImage ^= 1;
    }
    m_bPutSinceDraw = false;
    m_aImages[m_nDrawnImage].WaitForPuts();
}

bool CSdlPresent::ImageTarget(CPresentTarget& target)
{
    // Read-only: writable pixels would count as drawn all over.
    const CBitmap& screen = m_screen;
    const CX11ShmImage& image = m_aImages[m_nDrawnImage];
    if (!image.IsMade() || image.Pixels() != screen.Pixels())
        return false;
    // One target, whichever of the two images the pixels are in.
    target.pIdentity = m_aImages;
    target.pPixels = reinterpret_cast<Uint8*>(image.Pixels());
    target.nPitch = image.Width() * 4;
    target.nWidth = image.Width();
    target.nHeight = image.Height();
    target.nFormat = SDL_PIXELFORMAT_RGB888;
    target.nBytesPerPixel = 4;
    target.bImage = true;
    return true;
}

bool CSdlPresent::SurfaceTarget(CPresentTarget& target)
{
    // Asked for anew each time: SDL drops the surface when the window's
    // size changes and makes a new one on the next request.
    SDL_Surface* pSurface = SDL_GetWindowSurface(m_pWindow);
    if (pSurface == nullptr || (SDL_MUSTLOCK(pSurface) && SDL_LockSurface(pSurface) != 0))
        return false;
    target.pIdentity = pSurface;
    target.pPixels = static_cast<Uint8*>(pSurface->pixels);
    target.nPitch = pSurface->pitch;
    target.nWidth = pSurface->w;
    target.nHeight = pSurface->h;
    target.nFormat = pSurface->format->format;
    target.nBytesPerPixel = pSurface->format->BytesPerPixel;
    target.pSurface = pSurface;
    return true;
}

void CSdlPresent::FreeImages()
{
    m_spare.DeleteObject();
    m_aImages[1].Destroy();
    m_aImages[0].Destroy();
    m_nDrawnImage = 0;
    m_bPutSinceDraw = false;
}

void CSdlPresent::EndTarget(const CPresentTarget& target)
{
    if (!target.bImage && SDL_MUSTLOCK(target.pSurface))
        SDL_UnlockSurface(target.pSurface);
}

void CSdlPresent::MergeMostlyCoveringRects()
{
    if (m_aRects.size() < 2)
        return;
    SDL_Rect rcBounds = m_aRects.front();
    int64_t nArea = 0;
    for (const SDL_Rect& rc : m_aRects) {
        SDL_UnionRect(&rcBounds, &rc, &rcBounds);
        nArea += static_cast<int64_t>(rc.w) * rc.h;
    }
    if (2 * nArea >= static_cast<int64_t>(rcBounds.w) * rcBounds.h) {
        m_aRects.clear();
        m_aRects.push_back(rcBounds);
    }
}

void CSdlPresent::PutRects(const CPresentTarget& target, const SDL_Rect* pRects, int nRects)
{
    if (target.bImage) {
        m_aImages[m_nDrawnImage].Put(pRects, nRects);
        m_bPutSinceDraw = m_bPutSinceDraw || nRects > 0;
    } else
        SDL_UpdateWindowSurfaceRects(m_pWindow, pRects, nRects);
}

bool CSdlPresent::CopyPixels(const CPresentTarget& target, const CRect& rc) const
{
    const CBitmap& screen = m_screen;
    // 0x00RRGGBB is SDL's RGB888; for that format this is a copy row by
    // row at the target's pitch, for any other a conversion.
    if (target.bImage)
        return true; // they are the window's pixels
    const uint32_t* pFrom = screen.Pixels() + static_cast<size_t>(rc.top) * screen.Width() + rc.left;
    Uint8* pTo = target.pPixels + static_cast<size_t>(rc.top) * target.nPitch +
                 static_cast<size_t>(rc.left) * target.nBytesPerPixel;
    return SDL_ConvertPixels(rc.Width(), rc.Height(), SDL_PIXELFORMAT_RGB888, pFrom, screen.Width() * 4, target.nFormat,
                             pTo, target.nPitch) == 0;
}

bool CSdlPresent::RestoreRect(const CPresentTarget& target, const CRect& rc)
{
    if (!CopyPixels(target, rc))
        return false;
    // Its rows may now show the picture's drawn tiles there.
    if (m_anShownTiles.size() == size_t(target.nHeight)) {
        for (int y = rc.top; y < rc.bottom; ++y)
            m_anShownTiles[static_cast<size_t>(y)] |= m_screen.DrawnTiles(y);
    }
    return true;
}

bool CSdlPresent::CopyRect(const CPresentTarget& target, const CRect& rc)
{
    const CBitmap& screen = m_screen;
    if (!CopyPixels(target, rc))
        return false;
    // The target now holds the window's pixels: non-black only in their
    // drawn tiles, wherever rc did not reach as much as inside it.
    // Room for the rectangles of a present: a strip's runs each, the
    // picture put back under the overlay, and the overlay.
    m_aRects.reserve(static_cast<size_t>(target.nHeight / kStripRows + 2) * kMaxRunsPerStrip + 2);
    m_anShownTiles.assign(static_cast<size_t>(target.nHeight), 0);
    m_nShownShift = screen.TileShift();
    const int nRows = std::min(target.nHeight, screen.Height());
    for (int y = 0; y < nRows; ++y)
        m_anShownTiles[static_cast<size_t>(y)] = screen.DrawnTiles(y);
    return true;
}

void CSdlPresent::CopyDrawnTiles(const CPresentTarget& target, const CRect& rc)
{
    const CBitmap& screen = m_screen;
    const int nShift = screen.TileShift();
    const int64_t xFirst = rc.left, xLast = rc.right - 1;
    const uint64_t nInRect = TileRun(xFirst >> nShift, xLast >> nShift);
    uint64_t nStripTiles = 0;
    int yStripTop = 0, yStripBottom = 0;
    for (int y = rc.top; y < rc.bottom; ++y) {
        uint64_t& nShown = m_anShownTiles[static_cast<size_t>(y)];
        const uint64_t nDrawn = screen.DrawnTiles(y);
        const uint64_t nToCopy = (nShown | nDrawn) & nInRect;
        nShown = nDrawn;
        if (nToCopy != 0) {
            // The image is the window's pixels: only its rectangles.
            if (!target.bImage) {
                const uint32_t* pFrom = screen.Pixels() + static_cast<size_t>(y) * screen.Width();
                uint32_t* pTo = reinterpret_cast<uint32_t*>(target.pPixels + static_cast<size_t>(y) * target.nPitch);
                ForEachRun(nToCopy, nShift, xFirst, xLast, [&](int64_t l, int64_t r) {
                    std::memcpy(pTo + l, pFrom + l, static_cast<size_t>(r - l + 1) * sizeof *pTo);
                });
            }
            if (nStripTiles == 0)
                yStripTop = y;
            yStripBottom = y + 1;
            nStripTiles |= nToCopy;
        }
        if (((y + 1) % kStripRows == 0 || y + 1 == rc.bottom) && nStripTiles != 0) {
            // A strip copied in most of its stretch goes as one
            // rectangle over the stretch, as the copy above does with a
            // row: a few black pixels more for the server to copy, far
            // fewer requests.
            ForEachRun(nStripTiles, nShift, xFirst, xLast, [&](int64_t l, int64_t r) {
                // Within the room CopyRect kept: no allocation per frame.
                m_aRects.push_back(SDL_Rect{int(l), yStripTop, int(r - l + 1), yStripBottom - yStripTop});
            });
            nStripTiles = 0;
        }
    }
}
