// Four lanes in the 128-bit registers of SSE2. Built with SSE2 enabled (the
// 32-bit program as a whole is not): only this file's code uses it.
#include "diagnostics/Md5LaneKernels.h"

#ifdef SCRIVLO_MD5_VECTOR_LANES

#include <emmintrin.h>

#include "diagnostics/Md5LaneSteps.h"

namespace {

// Register set for the shared MD5 rounds with four lanes: lane k sits in 32-bit element k of each
// Word.
struct Sse2 {
    using Word = __m128i;
    static constexpr unsigned kWidth = 4;

    static Word Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint32_t* p, Word w) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), w); }
    static Word Add(Word a, Word b) { return _mm_add_epi32(a, b); }
    static Word Constant(uint32_t k) { return _mm_set1_epi32(static_cast<int>(k)); }

    static Word F(Word x, Word y, Word z) { return _mm_xor_si128(z, _mm_and_si128(x, _mm_xor_si128(y, z))); }
    static Word G(Word x, Word y, Word z) { return _mm_or_si128(_mm_and_si128(x, z), _mm_andnot_si128(z, y)); }
    static Word H(Word x, Word y, Word z) { return _mm_xor_si128(_mm_xor_si128(x, y), z); }
    static Word I(Word x, Word y, Word z) {
        return _mm_xor_si128(y, _mm_or_si128(x, _mm_xor_si128(z, _mm_set1_epi32(-1))));
    }
    template <int S>
    static Word RotateLeft(Word w) {
        // The rotation is two shifts and an OR: S = 12 brings the top 12 bits down through a right
        // shift by 20.
        return _mm_or_si128(_mm_slli_epi32(w, S), _mm_srli_epi32(w, 32 - S));
    }

    // Four words of each lane at a time, turned from rows into columns.
    static void LoadMessage(const unsigned char* const* lanes, std::size_t offset, Word* x) {
        for (std::size_t group = 0; group < 4; ++group) {
            // Group g reads bytes 16g to 16g+15 from offset in each lane, which are words 4g to
            // 4g+3. Four groups cover a 64-byte block and fill x[0..15].
            const std::size_t at = offset + 16 * group;
            const Word r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes[0] + at));
            const Word r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes[1] + at));
            const Word r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes[2] + at));
            const Word r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes[3] + at));
            const Word t0 = _mm_unpacklo_epi32(r0, r1);
            const Word t1 = _mm_unpacklo_epi32(r2, r3);
            const Word t2 = _mm_unpackhi_epi32(r0, r1);
            const Word t3 = _mm_unpackhi_epi32(r2, r3);
            // After the 32-bit unpacks, t0 holds word 4g of lanes 0 and 1, then word 4g+1 of the
            // same lanes. Joining the low 64-bit halves of t0 and t1 gives word 4g of lanes 0-3 in
            // lane order.
            x[4 * group] = _mm_unpacklo_epi64(t0, t1);
            x[4 * group + 1] = _mm_unpackhi_epi64(t0, t1);
            x[4 * group + 2] = _mm_unpacklo_epi64(t2, t3);
            x[4 * group + 3] = _mm_unpackhi_epi64(t2, t3);
        }
    }
};

}  // namespace

void Md5LanesSse2(uint32_t* state, const unsigned char* const* data, std::size_t blocks) {
    RunMd5Lanes<Sse2>(state, data, blocks);
}

#endif
