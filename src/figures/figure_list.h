#pragma once

class CDC;
class CFigure;

// The catalogue of the twelve figures the viewer can show, all built once
// when the viewer window is created, and the slot of the one on screen.
// Choosing another figure only stores a slot number. The pen table is built
// after the figures and destroyed after them; since that ties the catalogue
// to the drawing, the class is defined with it, in render/figure_list.cpp.
class CFigureList
{
public:
    static constexpr int kSlots = 12;

    CFigure* m_apFigures[kSlots]; // slot i holds the figure of row i of figures/figure_table.h
    int m_nCurrent;               // 0 to 11, written directly by the window's key handler

    // Builds the figures in slot order, then the pens. When memory runs out
    // the figures already built are freed and std::bad_alloc passes on.
    CFigureList();
    ~CFigureList();
    CFigureList(const CFigureList&) = delete;
    CFigureList& operator=(const CFigureList&) = delete;

    // Draws the current figure, leaving the device context's pen as it was.
    void DrawCurrent(CDC& dc);

private:
    void DestroyFigures();
};
