#pragma once

// The words the window framework (wnd.h) and its backends (wnd_backend.h)
// both speak: the integer types of messages, the handles, and the record a
// window is made from. Either header includes this one, neither the other.

#include "gfx/gdi.h"

#include <cstdint>

typedef unsigned int UINT;
typedef uintptr_t UINT_PTR;
typedef uintptr_t WPARAM;
typedef int64_t LPARAM;
typedef int64_t LRESULT;
typedef const char* LPCTSTR;

// A cursor: one of the standard shapes (IDC_*), 0 for the desktop's own.
typedef int HCURSOR;

// A window class background: a system colour index plus one; 0 leaves the
// window black until it is drawn.
typedef uintptr_t HBRUSH;

// An icon: pictures of one design at several sizes.
class CIcon;
typedef const CIcon* HICON;

// A window as its backend made it.
class CNativeWindow;
typedef CNativeWindow* HWND;

class CWnd;

struct CREATESTRUCT
{
    DWORD dwExStyle = 0;
    LPCTSTR lpszClass = nullptr;
    LPCTSTR lpszName = nullptr;
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};
typedef CREATESTRUCT* LPCREATESTRUCT;
