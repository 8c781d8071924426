#pragma once

// The twelve figures the viewer shows, once: for every slot of the
// catalogue the key that chooses it, the name a reader knows it by, the
// short name used for files and benchmark cases, and the constructor that
// builds it. The catalogue builds its slots from this table, the key
// handler looks keys up in it, and the tools and benchmarks take their
// names from it.

class CFigure;

// How many figures the viewer holds: the catalogue's slots.
constexpr int kFigureSlots = 12;

struct CFigureTableRow
{
    int m_nSlot;
    char m_cKey;               // '1' to '9', '0', 'E', 'R': also the key's virtual-key code
    const char* m_pszName;     // "tesseract and 16-cell compound"
    const char* m_pszFileName; // "compound": lower case, digits and '-'
    CFigure* (*m_pfnBuild)();  // a new figure of the slot's class
};

extern const CFigureTableRow kFigureTable[kFigureSlots];

// The slot the key with virtual-key code nChar chooses, or -1 when it
// chooses none. Letters act by their code, so Shift and Caps Lock do not
// matter; the keypad's digits have codes of their own and choose nothing.
int FigureSlotForKey(unsigned nChar);
