// Writes the viewer's 32 x 32 icon, a white disc on a clear square, as the
// PNG file named on the command line, for the desktop's application menu.

#include <cstdio>
#include <string>

#include "app/viewer_icon.h"
#include "png_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vexlor-icon FILE.png\n");
        return 2;
    }
    CViewerIcon icon;
    std::string strError;
    if (!WritePng(argv[1], icon.m_aLarge, 32, 32, true, &strError)) {
        std::fprintf(stderr, "vexlor-icon: %s\n", strError.c_str());
        return 1;
    }
    return 0;
}
