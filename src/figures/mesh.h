#pragma once

#include <cstdint>

class CDC;
class CEdge;

// Screen coordinates in pixels: offsets from the screen centre in a vertex,
// positions in the client area where ScreenPoint adds the centre.
struct CScreenPos
{
    int x;
    int y;
};

// Per-frame flag bits shared by vertices and edges.
class CMeshItem
{
public:
    uint8_t m_nFlags;

    void SetFlags(uint8_t bits) { m_nFlags = static_cast<uint8_t>(m_nFlags | bits); }
    uint8_t TestFlags(uint8_t bits) const { return static_cast<uint8_t>(m_nFlags & bits); }
    void ClearFlags() { m_nFlags = 0; }
};

// One node of a vertex's incidence list. Deleting a node deletes the rest
// of its chain, so deleting the head frees the whole list.
class CEdgeLink
{
public:
    CEdge* m_pEdge;
    CEdgeLink* m_pNext;

    CEdgeLink(CEdge* pEdge, CEdgeLink* pNext) : m_pEdge(pEdge), m_pNext(pNext) {}
    ~CEdgeLink() { delete m_pNext; }
    CEdgeLink(const CEdgeLink&) = delete;
    CEdgeLink& operator=(const CEdgeLink&) = delete;
};

// A point of a figure. Vertices live in a zero-filled block, never
// constructed one by one: all-zero is their initial state. The model
// operations compute in double and round every stored value to float.
class CVertex : public CMeshItem
{
public:
    float m_fView[4];      // after the orientation, every frame
    float m_fSpace[3];     // after the 4-D to 3-D projection
    CScreenPos m_ptScreen; // offsets from the screen centre
    CEdgeLink* m_pLinks;   // incidence list, newest link first
    float m_fModel[4];     // on the unit 3-sphere once built

    void SetModel(float x, float y, float z, float w);
    void SetModel(const float p[4]);
    void CopyModel(const CVertex& v);
    // m_fModel = a (1 - t) + b t, with 1 - t rounded to float first.
    void Lerp(const CVertex& a, const CVertex& b, float t);
    float Length() const;
    void Divide(float f);
    void Scale(float f);
    // Scales to length 1; the zero vector becomes (1, 0, 0, 0).
    void Normalize();
    void AddLink(CEdge* pEdge);
    void FreeLinks();

    // The projection pipeline, defined with the camera.
    void Project();
    void Transform();
    bool ToSpace();
    void ToScreen();
    CScreenPos ScreenPoint() const;
    // Queues this vertex's drawable edges into the depth-ordered list.
    void QueueEdges(CEdge*& pHead);
};

// A segment between two vertices; like vertices, edges live in a
// zero-filled block.
class CEdge : public CMeshItem
{
public:
    CVertex* m_pFrom;
    CVertex* m_pTo;
    CEdge* m_pNext; // next in this frame's draw list
    float m_fDepth; // depth key in this frame
    int m_nColor;   // colour scheme, 0 or 1

    void Set(CVertex* pFrom, CVertex* pTo, int nColor);
    // Cuts the edge into nCount pieces along the great arc between its ends,
    // appending the new vertices and edges at the cursors. This edge becomes
    // the last piece of its chain.
    void Subdivide(int nCount, CVertex*& pVertex, CEdge*& pEdge);
    // Like Subdivide, but the new points lie on the 2-sphere of the unit
    // 3-sphere where w = fLevel.
    void SubdivideAtLevel(int nCount, CVertex*& pVertex, CEdge*& pEdge, float fLevel);
    void LinkEnds();
    // The end that is not v; m_pFrom when v is neither end. Inline: the
    // frame asks it of every edge it queues.
    CVertex* OtherEnd(const CVertex* v) const { return v == m_pFrom ? m_pTo : m_pFrom; }

    // The draw list, defined with the drawing.
    void InsertSorted(CEdge*& pLink);
    CScreenPos FromPoint() const;
    CScreenPos ToPoint() const;
};

// A stretch of a draw list whose edges share one draw key, while the list
// is put in order: its first and last edge.
struct CEdgeStretch
{
    CEdge* m_pFirst;
    CEdge* m_pLast;
};

// Where the frame puts a draw list in order: room for a stretch per edge,
// and twice as many order words (a stretch's draw key above its index),
// sorted from one half into the other. Eight-byte words rather than
// stretches that carry their keys (24 bytes), so that each pass of the
// sort moves a third as much.
struct CSortRoom
{
    CEdgeStretch* m_pStretches;
    uint64_t* m_pOrder;
};

// A wire-frame figure: one block of vertices, one block of edges, sized from
// the base counts before building. A figure class's constructor builds it:
// set the three counts, Allocate, place the base vertices and create the base
// edges through the cursors, subdivide every base edge, FinishBuilding.
// If building fails, the destructor releases what was obtained.
class CFigure
{
public:
    CVertex* m_pVertices;
    CEdge* m_pEdges;
    int m_nVertices;
    int m_nEdges;
    int m_nBaseVertices;
    int m_nBaseEdges;
    int m_nSegments;
    CEdge* m_pDrawList;
    CVertex* m_pCorners;
    CVertex* m_pAxisPoints;
    CVertex* m_pSnubPoints;
    // Where the frame puts the draw list in order, for m_nEdges edges: one
    // block obtained with the other two.
    CSortRoom m_sortRoom;

    CFigure();
    // Virtual so that the catalogue can delete every figure class through
    // its CFigure pointer; no figure class holds anything else to free.
    virtual ~CFigure();
    CFigure(const CFigure&) = delete;
    CFigure& operator=(const CFigure&) = delete;

    // Sizes both blocks from the base counts and obtains them, and the sort
    // room, zero-filled; throws std::bad_alloc when one cannot be obtained.
    void Allocate();
    // Frees every incidence list, then both blocks and the sort room;
    // copes with missing ones.
    void Release();

    // The last two steps of building: cut every base edge into m_nSegments
    // pieces along its great arc, appending at the cursors; then link every
    // edge into its two ends' incidence lists.
    void SubdivideBaseEdges(CVertex*& pVertex, CEdge*& pEdge);
    void LinkAllEdges();
    // Ends every figure class's constructor once its cutting is done: the
    // cursors must stand exactly at the ends of the two blocks (checked in
    // every build), then every edge is linked.
    void FinishBuilding(const CVertex* pVertex, const CEdge* pEdge);

    // Point sets placed through the vertex cursor, and looked up by signs:
    // a sign flag of 1 selects +, 0 or any negative value selects -.
    void AddCorners(CVertex*& pVertex);
    void AddAxisPoints(CVertex*& pVertex);
    CVertex* Corner(int a, int b, int c, int d) const;
    CVertex* CornerAt(const int p[4]) const;
    CVertex* AxisPoint(int nAxis, int nSign) const;
    void AddSnubPoints(CVertex*& pVertex);
    CVertex* SnubPoint(int nRow, int nPair, int k) const;

    // Draws one frame of this figure, far to near: BuildDrawList, then
    // DrawList. Defined with the drawing.
    void Render(CDC& dc);
    // The frame's geometry alone: one orientation step, every vertex
    // projected, the drawable edges queued in draw order.
    void BuildDrawList();
    // The frame's drawing alone: the draw list as it stands, each edge with
    // the pen of its depth step, starting with no table pen selected.
    void DrawList(CDC& dc);
    // The same, keeping the key of the table pen selected in nLastPenKey
    // rather than in theLastPenKey, so that several device contexts (the
    // bands of one frame) can draw the list at once.
    void DrawList(CDC& dc, int& nLastPenKey) const;
};
