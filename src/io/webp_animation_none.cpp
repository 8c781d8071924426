// CWebpAnimation for builds without libwebp (the WebAssembly tools): every
// animation is refused with the reason.

#include "io/webp_animation.h"

struct CWebpAnimation::CState
{};

CWebpAnimation::CWebpAnimation() = default;
CWebpAnimation::~CWebpAnimation() = default;

bool CWebpAnimation::Begin(int, int, int, std::string* pError)
{
    *pError = "this vexlor-snap was built without WebP and cannot write animations";
    return false;
}

bool CWebpAnimation::AddFrame(const uint32_t*, std::string* pError)
{
    *pError = "no animation was begun";
    return false;
}

bool CWebpAnimation::Finish(const char*, std::string* pError)
{
    *pError = "no animation was begun";
    return false;
}
