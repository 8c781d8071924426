#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/picture_export.h"
#include "app/rotation_step.h"
#include "app/still_picture.h"
#include "app/tour.h"
#include "app/view_string.h"
#include "app/viewer/element_first.h"
#include "app/viewer/find_line.h"
#include "app/viewer/slice_view.h"
#include "app/viewer/stereo.h"
#include "app/viewer/viewer_status.h"
#include "figures/elements.h"
#include "figures/uniform/uniform_holder.h"
#include "framework/wnd.h"
#include "geometry/matrix5.h"

class CFigure;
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
    bool m_bPaused;         // P: the frames keep the orientation as it is
    bool m_bHoldStep;       // the next picture drawn keeps the orientation: a view put in shows first
    bool m_bHelp;           // F1 or H: the controls are shown over the picture
    bool m_bShown;          // a picture has been drawn, from m_shown
    CPictureInputs m_shown; // what the picture on the screen was drawn from
    bool m_bResized;        // the client size changed: the next frame follows it
    int m_nWindowedWidth;   // the size F11 gives the window when it
    int m_nWindowedHeight;  // leaves full screen
    bool m_bStatus;         // I: the status line is shown over the picture
    bool m_bScreenSaver;    // draws for a screen saver, which takes no keys
    CTour m_tour;           // another figure and other speeds now and then
    int m_nNamedFigure;     // the figure the title names; -1 before the first frame
    bool m_bPictureEmpty;   // the picture on the screen has no edge
    int m_nEmptyTicks;      // ticks it has had none
    bool m_bEmptyHint;      // the note shown is the hint for an empty picture
    // Speeds set at the start stand until the pointer moves: the desktop
    // tells where the pointer rests as it enters the window, which is no
    // move of the user's. m_bPointerSeen once that place is known.
    bool m_bHoldTurn;
    bool m_bPointerSeen;
    CPoint m_ptPointerSeen;
    CUniformHolder m_uniform;        // the figure of the uniform family shown, if one is
    CFindLine m_find;                // the find line over the picture (/), while it is open
    CSliceView m_slice;              // X: the section drawn instead of the figure
    CElementFirst m_elementFirst;    // V, B, F, C: an element's centre turned onto the 4-D eye's axis
    CFigureElements m_shownElements; // the elements of figure m_nElementsOf, for m_elementFirst
    int m_nElementsOf;
    CStereo m_stereo; // S, -, =: stereo pairs

    CViewerWnd();
    ~CViewerWnd() override;

    // Why creation failed, for the start-up error message; "" if it did not.
    const char* CreateError() const { return m_pszCreateError; }

    // Before creation: the window shows the figures of pFigures, a
    // catalogue that outlives it, from slot 0, instead of building its own,
    // and leaves it behind when destroyed. A program that starts window
    // after window (the fuzz target) builds the catalogue once.
    void BorrowFigures(CFigureList* pFigures) { m_pBorrowedFigures = pFigures; }

    static constexpr UINT kFramePeriodMs = 5;
    static constexpr UINT kNoteMs = 4000; // how long a note stays over the picture
    static constexpr UINT kNameMs = 2000; // how long a new figure's name stays
    // Two seconds of frames with no edge before the hint how to get the
    // figure back: counted in ticks, so a run repeats exactly.
    static constexpr int kEmptyHintTicks = 2000 / kFramePeriodMs;
    static constexpr UINT kEmptyHintMs = 24 * 3600 * 1000; // stays until the figure is back

    // The hint for a picture that has shown no edge for two seconds.
    static const char* const kEmptyHint;

    // The hint a full-screen start shows for a few seconds: how to get help
    // and how to leave.
    void ShowStartHint();
    // Starts turning at these speeds, radians a frame, as if the pointer
    // and Up or Down had set them.
    void StartTurning(double dRateX, double dRateY, double dRateZW);
    // Tours the figures: another one, and other speeds, every nSeconds of
    // the clock; 0 stops the tour. anFigures: the places in the whole list
    // it shows (empty: kDefaultTourFigures), in an order nSeed chooses.
    void StartTour(int nSeconds, const std::vector<int>& anFigures = {}, uint32_t nSeed = 1);
    // The title names the current figure ("Vexlor — 600-cell"), and a note
    // names a figure that replaced another; every frame runs it after
    // drawing, and the start before the window is shown.
    void FollowFigure();

    // A tick whose picture would never be seen (viewer_unshown_tick.cpp):
    // the orientation turns as a frame turns it, and nothing is drawn.
    void TakeUnshownTick();

    // The figure shown (viewer_family.cpp): one of the twelve by its slot,
    // or one of the uniform family, built now and kept while it is shown;
    // false with the reason when it cannot be built (the figure shown
    // stays). PageDown and PageUp step through the twelve, then the family.
    void ShowCatalogueFigure(int nSlot);
    // nClassMask: the classes of edges drawn (edge_classes.h), all of them
    // unless thinned.
    bool ShowUniformFigure(const CUniformChoice& choice, std::string* pError, unsigned nClassMask = kAllEdgeClasses);
    void StepFigure(int nStep);
    // The figure a choice names, of the twelve or of the family; false with
    // the reason when it cannot be built (viewer_find.cpp).
    bool ShowFigureChoice(const CFigureChoice& choice, std::string* pError);
    // G and Shift+G: the first figure of the next or the previous group of
    // the whole list (figure_index.h).
    void StepFigureGroup(int nStep);
    // Thinning set from outside (vexlor-snap's steps): the classes of
    // edges of the family's figure shown (false, with the reason, for one
    // of the twelve), and the depth cap.
    bool ThinEdges(unsigned nClassMask, std::string* pError);
    void SetDepthCap(bool bOn, float fDistance);
    // The figure shown as a choice, and its place in the whole list (-1
    // for a figure of the family the list leaves out).
    CFigureChoice ShownFigureChoice() const;
    int ShownFigureIndex() const;
    // "37/581 · B4 · runcitruncated tesseract" into the caller's buffer.
    const char* FormatShownPlace(char* pszOut, size_t nSize) const;
    // Slicing on or off at height fHeight, -1 < fHeight < 1 (X and ','
    // and '.' as a script or the command line gives them).
    void SetSlice(bool bOn, float fHeight);
    // The slice's elements follow the figure shown.
    void FollowSliceFigure();
    // The status line's words as I shows them: the figure, the speeds, the
    // eye, and the section when slicing (lines parted by '\n').
    std::string StatusText();
    // The speeds, the camera and the pause as the status line words them.
    CViewerStatus CurrentStatus() const;
    // A number that differs for every figure shown: the slot for the
    // twelve, past them for each figure of the family built.
    int ShownFigureNumber() const;
    // The figure shown in one line: name, diagram and counts.
    std::string ShownFigureLine() const;
    // The name of the figure shown, as the title, its note and the status
    // line give it.
    const char* ShownFigureName() const;
    // The view of the picture on the screen, and the rates, planes and pause
    // it goes on with (viewer_share.cpp).
    CViewState ShownView() const;
    // Puts a view in: the next picture drawn is the one it was saved with,
    // and the frames after it turn as it says.
    void ApplyView(const CViewState& view);

    // The picture on the screen as strokes, the figure shown, its model,
    // and either as the bytes of a file (viewer_export.cpp); false with
    // the reason before the first picture.
    CFigure* ShownFigure() const; // the family's, if one is held, or the catalogue's current one
    bool ShownStrokes(CStrokeList* pStrokes, std::string* pError) const;
    bool BuildShownModel(const CModelOptions& options, CTriangleMesh* pMesh, std::string* pError) const;
    bool FormatShownExport(EExportKind eKind, const CModelOptions& options, const char* pszMtlName, std::string* pBytes,
                           std::string* pError) const;
    // The ways of looking (viewer_looking.cpp). An element-first view of
    // eKind, the far side with bFar; a note says when the figure has no
    // such elements. While its turn runs, ElementTurning is true.
    void PutElementFirst(EElementKind eKind, bool bFar);
    bool ElementTurning() const { return m_elementFirst.Turning(); }
    // The stereo mode, or the separation nSteps hundredths wider.
    void SetStereo(EStereoMode eMode);
    void CycleStereo();
    void WidenStereo(int nSteps);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    // The view commands of the keys (viewer_view.cpp).
    void ResetView();
    void ToggleHelp();
    // The help over the picture: the figure shown, then the controls.
    std::string HelpText() const;
    void SaveScreenshot();
    // Shift+F12, Ctrl+F12, M: the picture as an SVG or a PDF, the model as
    // an STL, saved as F12 saves a PNG.
    void SaveExport(EExportKind eKind);
    // Tells the outcome of each picture saved since the last call: its path
    // on stdout or the error on stderr, and with bOnScreen a note too.
    void ReportSavedPictures(bool bOnScreen);
    void ReportPicture(bool bSaved, const std::string& strText, bool bOnScreen);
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
    // Whether a plain pointer move at point is the pointer resting where
    // it was while speeds set at the start stand (see m_bHoldTurn).
    bool PointerHoldsStill(CPoint point);
    // The frame's part of the tour, before the step is rebuilt.
    void TourFrame();
    // After a frame: the status line follows the state, and the hint an
    // empty picture.
    void ShowState();
    void ShowEmptyHint();
    void ToggleStatus();
    // A note over the picture, through this one place so that the empty
    // picture's hint knows whether it is still the one shown.
    void Note(const char* pszNote, bool bError, UINT nMs);

    // The find line (viewer_find.cpp): opened by '/', it takes every key
    // and character until Enter or Escape closes it.
    void OpenFind();
    void FindKey(UINT nChar, UINT nFlags);
    // The help overlay shows the find line while it is open, the help (or
    // nothing) after.
    void ShowFindPanel();

    // Thinning (viewer_thinning.cpp): K steps through the classes of the
    // edges drawn, D switches the 4-D depth cap, [ and ] move it.
    void CycleEdgeClasses();
    void ToggleDepthCap();
    void MoveDepthCap(int nSteps);
    void NoteDepthCap();
    // The elements of the figure shown (vertices, edges, faces, cells),
    // found the first time they are asked for; false with the reason when
    // the family's figure cannot be built again for them.
    bool FindShownElements(std::string* pError);
    // Before a frame: the orientation of the next frame of an
    // element-first turn; false when none runs.
    bool TakeElementTurnFrame();
    // The frame's picture: a stereo pair when stereo is on.
    void DrawFrameOf(CDC* pWindowDC);

    // Lets go of the family's figure shown, if one is, and gives the pens
    // the twelve's width again (viewer_family.cpp).
    void LeaveUniformFigure();
    // Deletes the catalogue unless it is borrowed.
    void ReleaseFigures();

    const char* m_pszCreateError;
    CFigureList* m_pBorrowedFigures; // null: the window builds and owns its catalogue
};
