// Sixteen lanes in the 512-bit registers of AVX-512 (its foundation set
// alone). Built with AVX-512 enabled; only this file's code uses it. Each
// auxiliary function is one ternary-logic instruction, each rotation one
// instruction.
#include "diagnostics/Md5LaneKernels.h"

#ifdef SCRIVLO_MD5_VECTOR_LANES

// GCC 12's own intrinsics fill the unused operand of their masked forms
// with a deliberately undefined value, which its optimiser then reports as
// possibly uninitialised wherever they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "diagnostics/Md5LaneSteps.h"

namespace {

struct Avx512 {
    using Word = __m512i;
    static constexpr unsigned kWidth = 16;

    static Word Load(const uint32_t* p) { return _mm512_loadu_si512(p); }
    static void Store(uint32_t* p, Word w) { _mm512_storeu_si512(p, w); }
    static Word Add(Word a, Word b) { return _mm512_add_epi32(a, b); }
    static Word Constant(uint32_t k) { return _mm512_set1_epi32(static_cast<int>(k)); }

    // The truth tables of the four functions, bit (x << 2 | y << 1 | z).
    static Word F(Word x, Word y, Word z) { return _mm512_ternarylogic_epi32(x, y, z, 0xca); }
    static Word G(Word x, Word y, Word z) { return _mm512_ternarylogic_epi32(x, y, z, 0xe4); }
    static Word H(Word x, Word y, Word z) { return _mm512_ternarylogic_epi32(x, y, z, 0x96); }
    static Word I(Word x, Word y, Word z) { return _mm512_ternarylogic_epi32(x, y, z, 0x39); }
    template <int S>
    static Word RotateLeft(Word w) {
        return _mm512_rol_epi32(w, S);
    }

    // A lane's whole block is one register: sixteen rows turned into
    // columns, in 128-bit quarters as with SSE2, then the quarters gathered.
    static void LoadMessage(const unsigned char* const* lanes, std::size_t offset, Word* x) {
        Word u[16];
        for (std::size_t quad = 0; quad < 4; ++quad) {
            const Word r0 = _mm512_loadu_si512(lanes[4 * quad] + offset);
            const Word r1 = _mm512_loadu_si512(lanes[4 * quad + 1] + offset);
            const Word r2 = _mm512_loadu_si512(lanes[4 * quad + 2] + offset);
            const Word r3 = _mm512_loadu_si512(lanes[4 * quad + 3] + offset);
            const Word t0 = _mm512_unpacklo_epi32(r0, r1);
            const Word t1 = _mm512_unpacklo_epi32(r2, r3);
            const Word t2 = _mm512_unpackhi_epi32(r0, r1);
            const Word t3 = _mm512_unpackhi_epi32(r2, r3);
            // Quarter q of u[4 * quad + j] holds word 4q + j of these four lanes.
            u[4 * quad] = _mm512_unpacklo_epi64(t0, t1);
            u[4 * quad + 1] = _mm512_unpackhi_epi64(t0, t1);
            u[4 * quad + 2] = _mm512_unpacklo_epi64(t2, t3);
            u[4 * quad + 3] = _mm512_unpackhi_epi64(t2, t3);
        }
        for (std::size_t j = 0; j < 4; ++j) {
            // Quarters 0, 1 of lanes 0-3 and 4-7, then 2, 3 of them; the same of lanes 8-15.
            const Word p0 = _mm512_shuffle_i32x4(u[j], u[4 + j], 0x44);
            const Word p1 = _mm512_shuffle_i32x4(u[j], u[4 + j], 0xee);
            const Word q0 = _mm512_shuffle_i32x4(u[8 + j], u[12 + j], 0x44);
            const Word q1 = _mm512_shuffle_i32x4(u[8 + j], u[12 + j], 0xee);
            x[j] = _mm512_shuffle_i32x4(p0, q0, 0x88);
            x[4 + j] = _mm512_shuffle_i32x4(p0, q0, 0xdd);
            x[8 + j] = _mm512_shuffle_i32x4(p1, q1, 0x88);
            x[12 + j] = _mm512_shuffle_i32x4(p1, q1, 0xdd);
        }
    }
};

}  // namespace

void Md5LanesAvx512(uint32_t* state, const unsigned char* const* data, std::size_t blocks) {
    RunMd5Lanes<Avx512>(state, data, blocks);
}

#endif
