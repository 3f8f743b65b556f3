#include "diagnostics/ProcessorFeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>

#include <cstdint>
#endif

#if defined(__i386__) || defined(__x86_64__)

namespace {

// The registers whose state the system saves and restores (XCR0).
uint64_t SavedRegisterState() {
    uint32_t low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<uint64_t>(high) << 32) | low;
}

}  // namespace

ProcessorFeatures DetectProcessorFeatures() {
    ProcessorFeatures features;
    // Zero when the processor has no CPUID at all (asked for through the
    // flags register on the 32-bit program).
    const unsigned highest = __get_cpuid_max(0, nullptr);
    if (highest < 1) return features;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    __cpuid(1, eax, ebx, ecx, edx);
    features.sse2 = (edx & bit_SSE2) != 0;
    // Without OSXSAVE the system keeps no state of the wider registers, and
    // XGETBV itself is not there.
    if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0 || highest < 7) return features;
    const uint64_t saved = SavedRegisterState();
    const bool ymmSaved = (saved & 0x6) == 0x6;    // XMM and the upper halves of YMM
    const bool zmmSaved = (saved & 0xe6) == 0xe6;  // and the mask registers, the upper ZMM, ZMM16-31
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    features.avx2 = ymmSaved && (ebx & bit_AVX2) != 0;
    features.avx512 = zmmSaved && (ebx & bit_AVX512F) != 0;
    return features;
}

#else

ProcessorFeatures DetectProcessorFeatures() { return ProcessorFeatures(); }

#endif
