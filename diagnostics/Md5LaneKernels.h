// The vector kernels of the MD5 lanes, each in a source file of its own built
// for its instruction set; CMd5Lanes calls one only where it runs. Each runs
// blocks consecutive 64-byte blocks of every lane: lane i reads from data[i]
// and keeps its chaining values in state[i], state[width + i],
// state[2 * width + i] and state[3 * width + i].
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__i386__) || defined(__x86_64__)
#define SCRIVLO_MD5_VECTOR_LANES 1
void Md5LanesSse2(uint32_t* state, const unsigned char* const* data, std::size_t blocks);
void Md5LanesAvx2(uint32_t* state, const unsigned char* const* data, std::size_t blocks);
void Md5LanesAvx512(uint32_t* state, const unsigned char* const* data, std::size_t blocks);
#endif
