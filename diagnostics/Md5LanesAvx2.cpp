// Eight lanes in the 256-bit registers of AVX2. Built with AVX2 enabled;
// only this file's code uses it.
#include "diagnostics/Md5LaneKernels.h"

#ifdef SCRIVLO_MD5_VECTOR_LANES

#include <immintrin.h>

#include "diagnostics/Md5LaneSteps.h"

namespace {

// Register set for the shared MD5 rounds. Each 32-bit element of a Word is one lane, so eight
// messages advance together, with lane k in element k.
struct Avx2 {
    using Word = __m256i;
    static constexpr unsigned kWidth = 8;

    // These are unaligned loads and stores, so the pointer needs no 32-byte alignment.
    static Word Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint32_t* p, Word w) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), w); }
    static Word Add(Word a, Word b) { return _mm256_add_epi32(a, b); }
    static Word Constant(uint32_t k) { return _mm256_set1_epi32(static_cast<int>(k)); }

    static Word F(Word x, Word y, Word z) { return _mm256_xor_si256(z, _mm256_and_si256(x, _mm256_xor_si256(y, z))); }
    static Word G(Word x, Word y, Word z) { return _mm256_or_si256(_mm256_and_si256(x, z), _mm256_andnot_si256(z, y)); }
    static Word H(Word x, Word y, Word z) { return _mm256_xor_si256(_mm256_xor_si256(x, y), z); }
    static Word I(Word x, Word y, Word z) {
        return _mm256_xor_si256(y, _mm256_or_si256(x, _mm256_xor_si256(z, _mm256_set1_epi32(-1))));
    }
    template <int S>
    static Word RotateLeft(Word w) {
        // AVX2 has no rotation, so two shifts and an OR build one: for S = 7 the top 7 bits come
        // back through the right shift by 25.
        return _mm256_or_si256(_mm256_slli_epi32(w, S), _mm256_srli_epi32(w, 32 - S));
    }

    // Eight words of each lane at a time, turned from rows into columns:
    // within each 128-bit half as with SSE2, then the halves exchanged.
    static void LoadMessage(const unsigned char* const* lanes, std::size_t offset, Word* x) {
        for (std::size_t group = 0; group < 2; ++group) {
            // Group 0 reads bytes offset to offset+31 of each lane, which are words 0-7, and group
            // 1 the next 32, words 8-15. So each lane pointer needs 64 readable bytes from offset,
            // and x needs sixteen Words.
            const std::size_t at = offset + 32 * group;
            Word r[8];
            for (std::size_t i = 0; i < 8; ++i)
                r[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes[i] + at));
            Word u[8];
            for (std::size_t half = 0; half < 2; ++half) {
                const Word* q = r + 4 * half;
                const Word t0 = _mm256_unpacklo_epi32(q[0], q[1]);
                const Word t1 = _mm256_unpacklo_epi32(q[2], q[3]);
                const Word t2 = _mm256_unpackhi_epi32(q[0], q[1]);
                const Word t3 = _mm256_unpackhi_epi32(q[2], q[3]);
                u[4 * half] = _mm256_unpacklo_epi64(t0, t1);      // words 0 and 4
                u[4 * half + 1] = _mm256_unpackhi_epi64(t0, t1);  // 1 and 5
                u[4 * half + 2] = _mm256_unpacklo_epi64(t2, t3);  // 2 and 6
                u[4 * half + 3] = _mm256_unpackhi_epi64(t2, t3);  // 3 and 7
            }
            for (std::size_t i = 0; i < 4; ++i) {
                // Selector 0x20 joins the low halves (word i of lanes 0-3 and of lanes 4-7) into
                // x[8g+i]. Selector 0x31 joins the high halves into word i+4.
                x[8 * group + i] = _mm256_permute2x128_si256(u[i], u[4 + i], 0x20);
                x[8 * group + 4 + i] = _mm256_permute2x128_si256(u[i], u[4 + i], 0x31);
            }
        }
    }
};

}  // namespace

void Md5LanesAvx2(uint32_t* state, const unsigned char* const* data, std::size_t blocks) {
    RunMd5Lanes<Avx2>(state, data, blocks);
}

#endif
