#pragma once

// The pen table: 2 colour schemes x 40 depth steps of solid pens. Step 0
// (nearest) is white and thePenWidth wide in both schemes; far steps are
// thin dark grey with a blue (scheme 0) or red (scheme 1) tint.

class CPen;

constexpr int kPenSchemes = 2;
constexpr int kPenSteps = 40;

extern CPen* thePenTable[kPenSchemes][kPenSteps];
extern int thePenWidth;
// The key (step | scheme << 8) of the table pen selected into the device
// context being drawn, or -1 for none.
extern int theLastPenKey;

// Creates the 80 pens; an entry whose pen object cannot be allocated stays
// null. Then no table pen counts as selected.
void BuildPens(int nWidth);
// Deletes every pen of the table and clears the entries.
void DestroyPens();

// The quadratic blend of the pen formulas: a a + c b a.
double PenBlend(double a, double b, double c);
// One 8-bit colour channel: trunc(blend x 175 + 80).
int PenChannel(double a, double b, double c);

// The pen key of a queued edge: its depth step (trunc(depth x 40), kept
// within the table) and its colour scheme.
int PenKey(float fDepth, int nColor);
