// vexlor-soak: runs the viewer for a long time at the fastest turning the
// controls allow, on a small screen in memory, choosing another figure
// every so often. It checks that every frame is drawn and that the heap
// stays flat after the warm-up, and that the accumulated orientation stays
// within 1e-4 of a rotation (max |O Oᵀ - I|): the viewer mends it whenever
// rounding carries it past kRotationDriftBound.
//
// With --turn-only the frames turn the orientation as the viewer's frames
// do, step and mend, without drawing: fast enough for 10^7 frames.
//
//   usage: vexlor-soak [--frames N] [--switch-every M] [--up-presses P] [--turn-only]
//   exit status: 0 all well, 1 a frame missing, the heap grew or the
//   orientation drifted, 2 bad usage

#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/viewer/viewer_app.h"
#include "figures/figure_table.h"
#include "platform/headless/headless.h"
#include "render/camera.h"

CViewerApp theApp;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

constexpr int kFigureCount = kFigureSlots;

struct CSoakOptions
{
    long nFrames = 1000000;
    long nSwitchEvery = 1000;
    int nUpPresses = 100;
    bool bTurnOnly = false;
};

// How far from a rotation the orientation may get at worst: the bound at
// which the viewer mends it, plus a frame's rounding, with room to spare.
constexpr double kMaxDrift = 1e-4;

struct CDrift
{
    double dOrtho; // max |O Oᵀ - I| over the 4x4 linear part
    double dDet;   // |det - 1| of the 4x4 linear part
};

CDrift MeasureDrift(const CMatrix5& m)
{
    double a[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[r][c] = m.m_fCell[r][c];
    CDrift drift{0.0, 0.0};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double dDot = 0.0;
            for (int k = 0; k < 4; ++k)
                dDot += a[r][k] * a[c][k];
            drift.dOrtho = std::fmax(drift.dOrtho, std::fabs(dDot - (r == c ? 1.0 : 0.0)));
        }
    // Determinant by elimination with partial pivoting.
    double dDet = 1.0;
    for (int c = 0; c < 4; ++c) {
        int nPivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[nPivot][c]))
                nPivot = r;
        if (a[nPivot][c] == 0.0) {
            dDet = 0.0;
            break;
        }
        if (nPivot != c) {
            for (int k = 0; k < 4; ++k)
                std::swap(a[c][k], a[nPivot][k]);
            dDet = -dDet;
        }
        dDet *= a[c][c];
        for (int r = c + 1; r < 4; ++r) {
            const double f = a[r][c] / a[c][c];
            for (int k = c; k < 4; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    drift.dDet = std::fabs(dDet - 1.0);
    return drift;
}

// Bytes the program holds from the heap now.
size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// Resident set size in kB, from the kernel.
long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string strLine;
    while (std::getline(status, strLine))
        if (strLine.rfind("VmRSS:", 0) == 0)
            return std::atol(strLine.c_str() + 6);
    return -1;
}

bool ParsePositive(const char* psz, long nMax, long* pValue)
{
    char* pEnd = nullptr;
    const long n = std::strtol(psz, &pEnd, 10);
    if (pEnd == psz || *pEnd != '\0' || n < 1 || n > nMax)
        return false;
    *pValue = n;
    return true;
}

bool ParseOptions(int argc, char** argv, CSoakOptions* pOptions)
{
    for (int i = 1; i < argc; ++i) {
        const char* pszName = argv[i];
        if (std::strcmp(pszName, "--turn-only") == 0) {
            pOptions->bTurnOnly = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        long n = 0;
        if (std::strcmp(pszName, "--frames") == 0 && ParsePositive(argv[++i], 1000000000L, &n))
            pOptions->nFrames = n;
        else if (std::strcmp(pszName, "--switch-every") == 0 && ParsePositive(argv[++i], 1000000000L, &n))
            pOptions->nSwitchEvery = n;
        else if (std::strcmp(pszName, "--up-presses") == 0 && ParsePositive(argv[++i], 100000L, &n))
            pOptions->nUpPresses = static_cast<int>(n);
        else
            return false;
    }
    return true;
}

bool IsReportPoint(long nFrame)
{
    // 10^3, 10^4, ... and the last frame.
    for (long n = 1000; n <= nFrame; n *= 10)
        if (n == nFrame)
            return true;
    return false;
}

// The viewer's turn of one frame without the drawing: the step, then the
// mend. Returns the number of frames whose orientation was mended.
long TurnOnly(long nFrames, double* pWorst)
{
    long nMended = 0;
    for (long n = 0; n < nFrames; ++n) {
        theCamera.Accumulate();
        nMended += theCamera.KeepRotation();
        *pWorst = std::fmax(*pWorst, RotationDrift(theCamera.m_mOrientation));
    }
    return nMended;
}

} // namespace

int main(int argc, char** argv)
{
    CSoakOptions options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: vexlor-soak [--frames N] [--switch-every M] [--up-presses P] [--turn-only]\n");
        return 2;
    }

    CHeadlessScreen screen(kWidth, kHeight);
    if (!theApp.InitInstance())
        return 1;

    // The pointer at the top-left corner turns both pointer-driven planes
    // as fast as they go (-0.2 and -0.2 H / W radians a frame); Up has no
    // limit, so the (z, w) plane turns at 0.004 a press.
    screen.PostMouseMove(0, 0, 0);
    for (int i = 0; i < options.nUpPresses; ++i)
        screen.PostKeyDown(VK_UP);
    screen.RunUntilIdle();
    // One frame drawn gives the camera the step the rates make.
    if (screen.RunFrames(1) != 1) {
        std::fprintf(stderr, "vexlor-soak: FAILED: the viewer draws no frame\n");
        return 1;
    }
    std::printf("vexlor-soak: %ld frames on %dx%d, rates x %.4f y %.4f zw %.4f, ", options.nFrames, kWidth, kHeight,
                -0.2, -0.2 * kHeight / kWidth, -0.004 * options.nUpPresses);
    if (options.bTurnOnly)
        std::printf("turned as the viewer turns them, not drawn\n");
    else
        std::printf("another figure every %ld frames\n", options.nSwitchEvery);
    std::printf("%10s %14s %14s %12s %10s\n", "frames", "max|OOt-I|", "|det-1|", "heap bytes", "RSS kB");

    // The warm-up ends once every figure has been drawn: the heap is then
    // what it stays.
    const long nWarmUp = std::min(options.nFrames, options.nSwitchEvery * kFigureCount);
    size_t nHeapAfterWarmUp = 0;
    long nHeapGrowth = 0;
    long nMissing = 0;
    int nFigure = 0;
    double dWorstDrift = 0.0;
    long nMended = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long nFrame = 0; nFrame < options.nFrames;) {
        const long nUntilSwitch = options.nSwitchEvery - nFrame % options.nSwitchEvery;
        long nChunk = std::min(nUntilSwitch, options.nFrames - nFrame);
        // Stop at every report point and at the end of the warm-up.
        for (long n = nFrame + 1; n < nFrame + nChunk; ++n)
            if (IsReportPoint(n) || n == nWarmUp) {
                nChunk = n - nFrame;
                break;
            }
        if (options.bTurnOnly) {
            nMended += TurnOnly(nChunk, &dWorstDrift);
        } else {
            const int nDrawn = screen.RunFrames(static_cast<int>(nChunk));
            nMissing += nChunk - nDrawn;
        }
        dWorstDrift = std::fmax(dWorstDrift, RotationDrift(theCamera.m_mOrientation));
        nFrame += nChunk;
        if (nFrame == nWarmUp)
            nHeapAfterWarmUp = HeapInUse();
        else if (nFrame > nWarmUp)
            nHeapGrowth = std::max(nHeapGrowth, static_cast<long>(HeapInUse()) - static_cast<long>(nHeapAfterWarmUp));
        if (IsReportPoint(nFrame) || nFrame == options.nFrames) {
            const CDrift drift = MeasureDrift(theCamera.m_mOrientation);
            std::printf("%10ld %14.3e %14.3e %12zu %10ld\n", nFrame, drift.dOrtho, drift.dDet, HeapInUse(),
                        ResidentKb());
            std::fflush(stdout);
        }
        if (nFrame % options.nSwitchEvery == 0 && !options.bTurnOnly) {
            nFigure = (nFigure + 1) % kFigureCount;
            screen.PostKeyDown(static_cast<unsigned char>(kFigureTable[nFigure].m_cKey));
            screen.RunUntilIdle();
        }
        if (screen.HasQuit())
            break;
    }
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("vexlor-soak: %.1f s, %ld frames missing, heap growth after warm-up %ld bytes\n", dSeconds, nMissing,
                nHeapGrowth);
    std::printf("vexlor-soak: worst max|OOt-I| %.3e (at most %.0e allowed)", dWorstDrift, kMaxDrift);
    if (options.bTurnOnly)
        std::printf(", mended %ld times", nMended);
    std::printf("\n");
    if (nMissing != 0 || nHeapGrowth != 0 || screen.HasQuit() || !(dWorstDrift <= kMaxDrift)) {
        std::fprintf(stderr, "vexlor-soak: FAILED\n");
        return 1;
    }
    return 0;
}
