#pragma once

// Defines VEXLOR_ASAN when this file is compiled under AddressSanitizer;
// GCC and clang announce it in different ways.
#if defined(__SANITIZE_ADDRESS__)
#define VEXLOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXLOR_ASAN 1
#endif
#endif
