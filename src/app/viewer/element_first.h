#pragma once

// Element-first views: a key turns the figure so that the centre of one of
// its vertices, edges, 2-faces or cells lies on the 4-D eye's axis, on the
// eye's side (the element surrounds the picture) or, with Shift, on the far
// side (small, in the middle); then spins it about the axis so that a
// neighbouring element of the same kind points up the screen. The same key
// again takes the next element of that kind, nearest to the axis first as
// the figure stood at the first press. The turn runs over the frames of
// CElementTurn and leaves the turning speeds at zero; the window sets the
// speeds, this class the orientation of each frame of the turn.

#include <string>
#include <vector>

#include "app/viewer/element_turn.h"
#include "figures/element_centres.h"

struct CFigureElements;

class CElementFirst
{
public:
    // A press of the key of eKind (bFar with Shift) while the figure
    // numbered nFigure (CViewerWnd::ShownFigureNumber), whose elements are
    // these, stands at mOrientation. False, with *pNote saying why, when
    // the figure has no elements of that kind; the view is then left as it
    // is.
    bool Press(EElementKind eKind, bool bFar, const CFigureElements& elements, int nFigure,
               const CMatrix5& mOrientation, std::string* pNote);
    // Before a frame: while a turn runs, the orientation this frame shows;
    // false, leaving it untouched, when none runs.
    bool Frame(CMatrix5* pOrientation) { return m_turn.NextFrame(pOrientation); }
    bool Turning() const { return m_turn.Running(); }
    // Ends a turn where it stands and forgets the elements' order (another
    // view was put in, the orientation reset).
    void Cancel();

    // The element the last press chose: its index among the figure's
    // centres of that kind (ElementCentres), and the centres.
    int ChosenElement() const { return m_nChosen; }
    // The figure number the elements are of (-1 before the first press).
    int Figure() const { return m_nFigure; }
    const std::vector<CElementCentre>& Centres() const { return m_centres; }

private:
    // The elements' order for the presses to come: by how near each is to
    // the axis as mOrientation shows it.
    void Order(const CMatrix5& mOrientation);
    // The neighbours that fix the spin: the nearest elements to the chosen
    // one, the second not in the plane of the first; -1 for none.
    void Neighbours(int nChosen, int* pFirst, int* pSecond) const;

    bool m_bKnown = false; // m_anOrder holds an order for the key below
    EElementKind m_eKind = EElementKind::Vertex;
    bool m_bFar = false;
    int m_nFigure = -1;
    std::vector<CElementCentre> m_centres;
    std::vector<int> m_anOrder;
    int m_nNext = 0;
    int m_nChosen = -1;
    CElementTurn m_turn;
};
