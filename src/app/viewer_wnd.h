#pragma once

#include <cstdint>

#include "app/rotation_step.h"
#include "app/still_picture.h"
#include "app/view_string.h"
#include "geometry/matrix5.h"
#include "platform/wnd.h"

class CFigureList;

// The full-screen viewer window. It owns the figure catalogue, the
// off-screen frame and the rotation state. Every timer tick is one frame;
// mouse moves and key presses only change state and set marks that the
// next frame consumes.
class CViewerWnd : public CWnd
{
public:
    CFigureList* m_pFigures;
    double m_dRateScale; // scale of the rates the controls set
    int m_nPlane;        // second axis of the two pointer-driven planes, 2 or 3
    int m_nStepPlane;    // the m_nPlane the camera's step was last built with
    double m_dRateX;     // radians per frame in the plane (0, m_nPlane)
    double m_dRateY;     // radians per frame in the plane (1, m_nPlane)
    double m_dRateZW;    // radians per frame in the plane (2, 3)
    CMatrix5 m_mRotX;
    CMatrix5 m_mRotY; // R(1, k, y) x R(0, k, x)
    CMatrix5 m_mRotZW;
    uint8_t m_nDirty; // RD_POINTER_PAIR, RD_ZW_PLANE: the rotations the next frame rebuilds
    uint8_t m_bCameraDirty;
    CRect m_rcClient;
    int m_nWidth;
    int m_nHeight;
    CBitmap m_bitmap;
    UINT_PTR m_nTimerId;
    bool m_bPaused;               // P: the frames keep the orientation as it is
    bool m_bHoldStep;             // the next picture drawn keeps the orientation: a view put in shows first
    bool m_bHelp;                 // F1 or H: the controls are shown over the picture
    bool m_bShown;                // a picture has been drawn, from m_shown
    CPictureInputs m_shown;       // what the picture on the screen was drawn from
    bool m_bResized;              // the client size changed: the next frame follows it
    int m_nWindowedWidth;         // the size F11 gives the window when it
    int m_nWindowedHeight;        // leaves full screen

    CViewerWnd();
    ~CViewerWnd() override;

    // Why creation failed, for the start-up error message; "" if it did not.
    const char* CreateError() const { return m_pszCreateError; }

    static constexpr UINT kFramePeriodMs = 5;
    static constexpr UINT kNoteMs = 4000; // how long a note stays over the picture

    // The hint a full-screen start shows for a few seconds: how to get help
    // and how to leave.
    void ShowStartHint();

    // The view of the picture on the screen, and the rates, planes and pause
    // it goes on with (viewer_share.cpp).
    CViewState ShownView() const;
    // Puts a view in: the next picture drawn is the one it was saved with,
    // and the frames after it turn as it says.
    void ApplyView(const CViewState& view);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    // The view commands of the keys (viewer_view.cpp).
    void ResetView();
    void ToggleHelp();
    void SaveScreenshot();
    // Ctrl+C: the view to the clipboard and to standard output.
    void CopyView();
    // Whether a frame now would differ from the picture on the screen, and
    // the drawing of one (viewer_view.cpp).
    bool PictureWouldChange() const;
    void DrawPicture();
    // Makes the off-screen frame and the camera's centre fit the client
    // area; all other state stays.
    void FollowClientSize();
    void ToggleFullScreen();

    const char* m_pszCreateError;
};
