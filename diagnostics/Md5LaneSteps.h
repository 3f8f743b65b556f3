// The 64 steps of MD5's compression (RFC 1321) over every lane of a vector
// at once, for the lane kernels. Each kernel's source includes this with a
// vector type V of its own, local to that source and compiled for its
// instruction set; nothing here is a function of its own outside the
// template, so no code built for one instruction set is shared with code
// that runs without it.
//
// V provides:
//   Word                        a vector of 32-bit words, one a lane
//   kWidth                      the lanes in a Word
//   Load(p), Store(p, w)        kWidth words, unaligned
//   Add(a, b), Constant(k)
//   F, G, H, I (x, y, z)        RFC 1321's auxiliary functions
//   RotateLeft<S>(w)
//   LoadMessage(lanes, offset, x)
//       the 16 little-endian words of each lane's block at
//       lanes[i] + offset into x[0..15], lane i in word i of each
#pragma once

#include <cstddef>
#include <cstdint>

template <class V, int Round, int Shift>
inline typename V::Word Md5LaneStep(typename V::Word a, typename V::Word b, typename V::Word c, typename V::Word d,
                                    typename V::Word x, uint32_t constant) {
    typename V::Word f;
    if constexpr (Round == 0) {
        f = V::F(b, c, d);
    } else if constexpr (Round == 1) {
        f = V::G(b, c, d);
    } else if constexpr (Round == 2) {
        f = V::H(b, c, d);
    } else {
        f = V::I(b, c, d);
    }
    return V::Add(b, V::template RotateLeft<Shift>(V::Add(V::Add(a, f), V::Add(x, V::Constant(constant)))));
}

// state: the chaining values of kWidth lanes, word 0 of every lane, then
// word 1, 2 and 3. data: where each lane's blocks start. Runs blocks
// consecutive 64-byte blocks of every lane.
template <class V>
void RunMd5Lanes(uint32_t* state, const unsigned char* const* data, std::size_t blocks) {
    using W = typename V::Word;
    constexpr std::size_t n = V::kWidth;
    W a = V::Load(state);
    W b = V::Load(state + n);
    W c = V::Load(state + 2 * n);
    W d = V::Load(state + 3 * n);
    for (std::size_t block = 0; block < blocks; ++block) {
        W x[16];
        V::LoadMessage(data, 64 * block, x);
        const W a0 = a, b0 = b, c0 = c, d0 = d;

        a = Md5LaneStep<V, 0, 7>(a, b, c, d, x[0], 0xd76aa478);
        d = Md5LaneStep<V, 0, 12>(d, a, b, c, x[1], 0xe8c7b756);
        c = Md5LaneStep<V, 0, 17>(c, d, a, b, x[2], 0x242070db);
        b = Md5LaneStep<V, 0, 22>(b, c, d, a, x[3], 0xc1bdceee);
        a = Md5LaneStep<V, 0, 7>(a, b, c, d, x[4], 0xf57c0faf);
        d = Md5LaneStep<V, 0, 12>(d, a, b, c, x[5], 0x4787c62a);
        c = Md5LaneStep<V, 0, 17>(c, d, a, b, x[6], 0xa8304613);
        b = Md5LaneStep<V, 0, 22>(b, c, d, a, x[7], 0xfd469501);
        a = Md5LaneStep<V, 0, 7>(a, b, c, d, x[8], 0x698098d8);
        d = Md5LaneStep<V, 0, 12>(d, a, b, c, x[9], 0x8b44f7af);
        c = Md5LaneStep<V, 0, 17>(c, d, a, b, x[10], 0xffff5bb1);
        b = Md5LaneStep<V, 0, 22>(b, c, d, a, x[11], 0x895cd7be);
        a = Md5LaneStep<V, 0, 7>(a, b, c, d, x[12], 0x6b901122);
        d = Md5LaneStep<V, 0, 12>(d, a, b, c, x[13], 0xfd987193);
        c = Md5LaneStep<V, 0, 17>(c, d, a, b, x[14], 0xa679438e);
        b = Md5LaneStep<V, 0, 22>(b, c, d, a, x[15], 0x49b40821);

        a = Md5LaneStep<V, 1, 5>(a, b, c, d, x[1], 0xf61e2562);
        d = Md5LaneStep<V, 1, 9>(d, a, b, c, x[6], 0xc040b340);
        c = Md5LaneStep<V, 1, 14>(c, d, a, b, x[11], 0x265e5a51);
        b = Md5LaneStep<V, 1, 20>(b, c, d, a, x[0], 0xe9b6c7aa);
        a = Md5LaneStep<V, 1, 5>(a, b, c, d, x[5], 0xd62f105d);
        d = Md5LaneStep<V, 1, 9>(d, a, b, c, x[10], 0x02441453);
        c = Md5LaneStep<V, 1, 14>(c, d, a, b, x[15], 0xd8a1e681);
        b = Md5LaneStep<V, 1, 20>(b, c, d, a, x[4], 0xe7d3fbc8);
        a = Md5LaneStep<V, 1, 5>(a, b, c, d, x[9], 0x21e1cde6);
        d = Md5LaneStep<V, 1, 9>(d, a, b, c, x[14], 0xc33707d6);
        c = Md5LaneStep<V, 1, 14>(c, d, a, b, x[3], 0xf4d50d87);
        b = Md5LaneStep<V, 1, 20>(b, c, d, a, x[8], 0x455a14ed);
        a = Md5LaneStep<V, 1, 5>(a, b, c, d, x[13], 0xa9e3e905);
        d = Md5LaneStep<V, 1, 9>(d, a, b, c, x[2], 0xfcefa3f8);
        c = Md5LaneStep<V, 1, 14>(c, d, a, b, x[7], 0x676f02d9);
        b = Md5LaneStep<V, 1, 20>(b, c, d, a, x[12], 0x8d2a4c8a);

        a = Md5LaneStep<V, 2, 4>(a, b, c, d, x[5], 0xfffa3942);
        d = Md5LaneStep<V, 2, 11>(d, a, b, c, x[8], 0x8771f681);
        c = Md5LaneStep<V, 2, 16>(c, d, a, b, x[11], 0x6d9d6122);
        b = Md5LaneStep<V, 2, 23>(b, c, d, a, x[14], 0xfde5380c);
        a = Md5LaneStep<V, 2, 4>(a, b, c, d, x[1], 0xa4beea44);
        d = Md5LaneStep<V, 2, 11>(d, a, b, c, x[4], 0x4bdecfa9);
        c = Md5LaneStep<V, 2, 16>(c, d, a, b, x[7], 0xf6bb4b60);
        b = Md5LaneStep<V, 2, 23>(b, c, d, a, x[10], 0xbebfbc70);
        a = Md5LaneStep<V, 2, 4>(a, b, c, d, x[13], 0x289b7ec6);
        d = Md5LaneStep<V, 2, 11>(d, a, b, c, x[0], 0xeaa127fa);
        c = Md5LaneStep<V, 2, 16>(c, d, a, b, x[3], 0xd4ef3085);
        b = Md5LaneStep<V, 2, 23>(b, c, d, a, x[6], 0x04881d05);
        a = Md5LaneStep<V, 2, 4>(a, b, c, d, x[9], 0xd9d4d039);
        d = Md5LaneStep<V, 2, 11>(d, a, b, c, x[12], 0xe6db99e5);
        c = Md5LaneStep<V, 2, 16>(c, d, a, b, x[15], 0x1fa27cf8);
        b = Md5LaneStep<V, 2, 23>(b, c, d, a, x[2], 0xc4ac5665);

        a = Md5LaneStep<V, 3, 6>(a, b, c, d, x[0], 0xf4292244);
        d = Md5LaneStep<V, 3, 10>(d, a, b, c, x[7], 0x432aff97);
        c = Md5LaneStep<V, 3, 15>(c, d, a, b, x[14], 0xab9423a7);
        b = Md5LaneStep<V, 3, 21>(b, c, d, a, x[5], 0xfc93a039);
        a = Md5LaneStep<V, 3, 6>(a, b, c, d, x[12], 0x655b59c3);
        d = Md5LaneStep<V, 3, 10>(d, a, b, c, x[3], 0x8f0ccc92);
        c = Md5LaneStep<V, 3, 15>(c, d, a, b, x[10], 0xffeff47d);
        b = Md5LaneStep<V, 3, 21>(b, c, d, a, x[1], 0x85845dd1);
        a = Md5LaneStep<V, 3, 6>(a, b, c, d, x[8], 0x6fa87e4f);
        d = Md5LaneStep<V, 3, 10>(d, a, b, c, x[15], 0xfe2ce6e0);
        c = Md5LaneStep<V, 3, 15>(c, d, a, b, x[6], 0xa3014314);
        b = Md5LaneStep<V, 3, 21>(b, c, d, a, x[13], 0x4e0811a1);
        a = Md5LaneStep<V, 3, 6>(a, b, c, d, x[4], 0xf7537e82);
        d = Md5LaneStep<V, 3, 10>(d, a, b, c, x[11], 0xbd3af235);
        c = Md5LaneStep<V, 3, 15>(c, d, a, b, x[2], 0x2ad7d2bb);
        b = Md5LaneStep<V, 3, 21>(b, c, d, a, x[9], 0xeb86d391);

        a = V::Add(a, a0);
        b = V::Add(b, b0);
        c = V::Add(c, c0);
        d = V::Add(d, d0);
    }
    V::Store(state, a);
    V::Store(state + n, b);
    V::Store(state + 2 * n, c);
    V::Store(state + 3 * n, d);
}
