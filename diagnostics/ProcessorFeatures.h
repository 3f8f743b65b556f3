// What the processor offers and the system supports of the vector units, as
// CPUID and XGETBV tell it at run time. The 32-bit program in particular may
// run on a processor without SSE2.
#pragma once

struct ProcessorFeatures {
    bool sse2 = false;
    bool avx2 = false;    // and the system saves the 256-bit registers
    bool avx512 = false;  // the foundation set, and the system saves its registers
};

ProcessorFeatures DetectProcessorFeatures();
