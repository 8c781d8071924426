#include "figures/uniform/uniform_holder.h"

#include <algorithm>
#include <utility>

#include "figures/stars/star_polychora.h"
#include "figures/uniform/uniform_figure.h"
#include "figures/uniform/uniform_shape.h"

CUniformHolder::CUniformHolder()
    : m_pFigure(nullptr), m_nBaseVertices(0), m_nBaseEdges(0), m_dChord(0), m_nSerial(0), m_nEdgeClasses(0),
      m_nClassMask(kAllEdgeClasses)
{}

CUniformHolder::~CUniformHolder()
{
    Clear();
}

bool CUniformHolder::Hold(const CUniformChoice& choice, std::string* pError, unsigned nClassMask)
{
    if (m_pFigure != nullptr && choice.m_strName == m_choice.m_strName &&
        choice.m_strDiagram == m_choice.m_strDiagram && nClassMask == m_nClassMask)
        return true;
    // Everything that can run out of memory happens before the holder
    // changes; the rest only moves and stores.
    CUniformChoice chosen = choice;
    CUniformShape shape;
    if (!BuildUniformShape(chosen, &shape, pError))
        return false;
    const int nClasses = shape.EdgeClasses();
    const unsigned nAll = (1u << nClasses) - 1;
    // The whole figure is the one of every class; thinned, its counts and
    // chord stay those of the whole.
    const unsigned nMask =
        (nClassMask & nAll) == 0 || (nClassMask & nAll) == nAll ? kAllEdgeClasses : nClassMask & nAll;
    const int nBaseEdges = shape.Edges();
    const double dChord = shape.Chord();
    if (nMask != kAllEdgeClasses)
        shape.KeepEdgeClasses(nMask);
    CFigure* pFigure = new CUniformFigure(shape);
    Clear();
    m_pFigure = pFigure;
    m_choice = std::move(chosen);
    m_nBaseVertices = shape.Vertices();
    m_nBaseEdges = nBaseEdges;
    m_dChord = dChord;
    m_nEdgeClasses = nClasses;
    m_nClassMask = nMask;
    ++m_nSerial;
    return true;
}

void CUniformHolder::Clear()
{
    delete m_pFigure;
    m_pFigure = nullptr;
}

int CUniformHolder::PenWidth() const
{
    // The star polychora's 720 or 1200 long arcs cross the whole picture
    // many times over: at the twelve's width they melt into one white mass.
    if (m_choice.m_strGroup == kStarGroup)
        return kStarPenWidth;
    return std::max(2, std::min(20, static_cast<int>(m_dChord * 30.0)));
}
