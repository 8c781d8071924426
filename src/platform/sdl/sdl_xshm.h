#pragma once

// A window's pixels in an X shared-memory image of the backend's own: the
// frame is drawn straight into it and put on the screen without waiting
// for the X server. SDL's own window surface is such an image too, but
// the pixels must be copied into it, and SDL waits (XSync) after every put
// until the server has copied it; here the wait comes only when the image
// is next drawn in, and only for this image's puts (their completion
// event), so that with two images drawn in turn the server copies one
// while the next frame is composed in the other. Only for X windows of
// depth 24 whose pixels are 32 bits of 0x00RRGGBB on a server on this
// machine: elsewhere Create refuses and the caller shows the picture
// through SDL's surface.

#include <SDL.h>

#include <cstdint>
#include <memory>

class CX11ShmImage
{
public:
    CX11ShmImage();
    ~CX11ShmImage();
    CX11ShmImage(const CX11ShmImage&) = delete;
    CX11ShmImage& operator=(const CX11ShmImage&) = delete;

    // An image of nWidth x nHeight, in rows of nWidth pixels, for pWindow,
    // in place of the one made before. False, with none made, where pWindow
    // is no X window, the server cannot share memory with this program (a
    // display on another machine, no such extension), or the window's
    // pixels are not 32 bits of 0x00RRGGBB at depth 24.
    bool Create(SDL_Window* pWindow, int nWidth, int nHeight);
    // Lets go of the image, once the server has copied out every put.
    void Destroy();

    bool IsMade() const { return m_pPixels != nullptr; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    uint32_t* Pixels() const { return m_pPixels; }
    // Waits until the server has copied out every rectangle of this image
    // put so far: before the pixels are written.
    void WaitForPuts();

    // Hands the server nRects rectangles of the image to copy to the same
    // place in the window, and returns without waiting for it.
    void Put(const SDL_Rect* pRects, int nRects);

private:
    // The part of rc within the image (the server refuses a rectangle
    // beyond it); empty (w = 0) where none.
    SDL_Rect ClipToImage(const SDL_Rect& rc) const;

    struct CX11Parts; // Xlib's handles, kept out of the includers' way
    std::unique_ptr<CX11Parts> m_pX11;
    uint32_t* m_pPixels = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bPutPending = false;          // a put the server may not have copied yet
    unsigned long m_nLastPutRequest = 0; // the number of the last put's request
};
