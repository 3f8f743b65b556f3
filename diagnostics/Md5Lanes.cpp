/*
 * Runs MD5 over several messages at once through the CMd5Lanes job manager. Submit cuts each piece
 * of a message into at most three segments of whole blocks: the carried bytes completed, the
 * piece's own blocks, and the padded final blocks. It then places the job in a free lane and loads
 * the job's chaining values into that lane's columns of m_state. RunUntilOneIsDone runs every busy
 * lane for the fewest blocks any has left, through a vector kernel or RunScalar. Finish copies a
 * finished lane's values back to its job and queues it in the m_done ring, which TakeDone empties
 * in finishing order.
 */
#include "diagnostics/Md5Lanes.h"

#include <cstdint>
#include <cstring>

#include "diagnostics/Md5.h"
#include "diagnostics/Md5LaneKernels.h"
#include "diagnostics/ProcessorFeatures.h"

namespace {

using Kernel = void (*)(uint32_t* state, const unsigned char* const* data, std::size_t blocks);

// Returns null for any width without a kernel, and for every width when the vector kernels are not
// built in. Md5LaneWidthRuns relies on that null.
Kernel KernelOf(unsigned width) {
#ifdef SCRIVLO_MD5_VECTOR_LANES
    switch (width) {
    case 4: return Md5LanesSse2;
    case 8: return Md5LanesAvx2;
    case 16: return Md5LanesAvx512;
    default: break;
    }
#else
    (void)width;
#endif
    return nullptr;
}

// One lane's blocks on the scalar digest, its chaining values gathered from
// and scattered back to their places among the other lanes'.
void RunScalar(uint32_t* state, unsigned width, unsigned lane, const unsigned char* data, std::size_t blocks) {
    // Word i of a lane sits at i * width + lane. With width 4 and lane 2, the words are state[2],
    // state[6], state[10] and state[14].
    uint32_t words[4];
    for (unsigned i = 0; i < 4; ++i) words[i] = state[std::size_t(i) * width + lane];
    for (std::size_t block = 0; block < blocks; ++block) Md5Transform(words, data + 64 * block);
    for (unsigned i = 0; i < 4; ++i) state[std::size_t(i) * width + lane] = words[i];
}

void StoreLittleEndian(unsigned char* p, uint32_t word) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(word >> (8 * i));
}

}  // namespace

// Sets the same starting values as Md5Init and clears the byte count and carried bytes. Finish
// leaves the final chaining values and byte count in the job, so a job must be restarted before it
// carries another message.
void Md5LaneJob::Restart() {
    state[0] = 0x67452301;
    state[1] = 0xEFCDAB89;
    state[2] = 0x98BADCFE;
    state[3] = 0x10325476;
    bytes = 0;
    partialLength = 0;
}

// A width the machine cannot run, 2 for example, falls back to 1, where every round takes the
// scalar path.
CMd5Lanes::CMd5Lanes(unsigned width) : m_nWidth(Md5LaneWidthRuns(width) ? width : 1) {}

Md5LaneJob* CMd5Lanes::Submit(Md5LaneJob* job) {
    // The piece as whole blocks: the carried bytes completed from it, the
    // piece's own whole blocks, and after the last piece the final blocks.
    Lane work{job, {}, 0, 0};
    const unsigned char* data = job->data;
    std::size_t length = job->length;
    // bytes counts the piece before its blocks are cut, so the final length covers every piece.
    // Example: with 50 bytes carried and a piece of 100, 14 bytes complete the fill block, the
    // next 64 make one whole block, and the remaining 22 are carried.
    job->bytes += length;
    if (job->partialLength > 0 && job->partialLength + length >= 64) {
        const std::size_t take = 64 - job->partialLength;
        std::memcpy(job->fill, job->partial, job->partialLength);
        std::memcpy(job->fill + job->partialLength, data, take);
        work.segments[work.count++] = Segment{job->fill, 1};
        data += take;
        length -= take;
        job->partialLength = 0;
    }
    if (length >= 64) {
        work.segments[work.count++] = Segment{data, length / 64};
        data += length / 64 * 64;
        length %= 64;
    }
    if (length > 0) {
        std::memcpy(job->partial + job->partialLength, data, length);
        job->partialLength += length;
    }
    if (job->last) {
        // RFC 1321's padding: 0x80, zeros up to 56 bytes of a block, then
        // the length in bits, least significant byte first.
        const std::size_t carried = job->partialLength;
        // From 56 carried bytes on, the 0x80 byte and the 8 length bytes no longer fit in one
        // block, so a second block is needed. For example, 22 carried bytes take one block, and 60
        // take two.
        const std::size_t blocks = carried < 56 ? 1 : 2;
        std::memcpy(job->final, job->partial, carried);
        std::memset(job->final + carried, 0, 64 * blocks - carried);
        job->final[carried] = 0x80;
        const uint64_t bits = job->bytes * 8;
        StoreLittleEndian(job->final + 64 * blocks - 8, static_cast<uint32_t>(bits));
        StoreLittleEndian(job->final + 64 * blocks - 4, static_cast<uint32_t>(bits >> 32));
        work.segments[work.count++] = Segment{job->final, blocks};
        job->partialLength = 0;
    }

    if (work.count == 0) {
        // Nothing to run: the piece waits in the carried bytes.
        m_done[(m_nFirstDone + m_nDone++) % kMostLanes] = job;
    } else {
        // A lane is free: each call returns a job whenever all lanes are busy.
        unsigned lane = 0;
        while (m_lanes[lane].job) ++lane;
        // The lane's chaining values are loaded from the job, overwriting whatever the empty lane
        // computed while it ran along.
        m_lanes[lane] = work;
        for (unsigned i = 0; i < 4; ++i) m_state[std::size_t(i) * m_nWidth + lane] = job->state[i];
        ++m_nBusy;
    }
    // The lanes run only when every lane is busy and nothing waits to be returned. A call
    // therefore returns either a queued job or one that has just finished.
    if (m_nDone == 0 && m_nBusy == m_nWidth) RunUntilOneIsDone();
    return TakeDone();
}

Md5LaneJob* CMd5Lanes::Flush() {
    // Unlike Submit, this runs even with lanes free. With nothing busy and nothing queued, it
    // returns null.
    if (m_nDone == 0 && m_nBusy > 0) RunUntilOneIsDone();
    return TakeDone();
}

void CMd5Lanes::RunUntilOneIsDone() {
    const unsigned doneBefore = m_nDone;
    while (m_nDone == doneBefore) {
        // Every segment holds at least one block, so blocks ends up at least 1 and each round
        // makes progress. live ends as the highest-numbered busy lane.
        std::size_t blocks = SIZE_MAX;
        unsigned live = 0;
        for (unsigned lane = 0; lane < m_nWidth; ++lane) {
            const Lane& l = m_lanes[lane];
            if (!l.job) continue;
            const std::size_t left = l.segments[l.next].blocks;
            if (left < blocks) blocks = left;
            live = lane;
        }
        // With a single busy job, live is its lane, and the scalar transform touches only that
        // lane's columns.
        if (m_nBusy == 1) {
            const Lane& l = m_lanes[live];
            RunScalar(m_state, m_nWidth, live, l.segments[l.next].data, blocks);
        } else {
            // An empty lane runs along on a live lane's blocks; what it
            // computes is never read.
            const unsigned char* data[kMostLanes];
            for (unsigned lane = 0; lane < m_nWidth; ++lane) {
                const Lane& l = m_lanes[lane].job ? m_lanes[lane] : m_lanes[live];
                data[lane] = l.segments[l.next].data;
            }
            KernelOf(m_nWidth)(m_state, data, blocks);
        }
        for (unsigned lane = 0; lane < m_nWidth; ++lane) {
            Lane& l = m_lanes[lane];
            if (!l.job) continue;
            Segment& segment = l.segments[l.next];
            segment.data += 64 * blocks;
            segment.blocks -= blocks;
            // A lane is freed only when its last segment is used up; otherwise the next round
            // starts on its next segment. Several lanes can finish in the same round, and the
            // outer loop ends once any has.
            if (segment.blocks == 0 && ++l.next == l.count) Finish(lane);
        }
    }
}

void CMd5Lanes::Finish(unsigned lane) {
    Md5LaneJob* job = m_lanes[lane].job;
    for (unsigned i = 0; i < 4; ++i) job->state[i] = m_state[std::size_t(i) * m_nWidth + lane];
    // Only the last piece writes the digest. After an earlier piece the job comes back holding
    // just its chaining values, ready to be submitted with the next piece.
    if (job->last) {
        for (std::size_t i = 0; i < 4; ++i) StoreLittleEndian(job->digest + 4 * i, job->state[i]);
    }
    m_lanes[lane].job = nullptr;
    --m_nBusy;
    m_done[(m_nFirstDone + m_nDone++) % kMostLanes] = job;
}

// Returns the oldest queued job: m_nFirstDone is the head of the ring and m_nDone its length.
Md5LaneJob* CMd5Lanes::TakeDone() {
    if (m_nDone == 0) return nullptr;
    Md5LaneJob* job = m_done[m_nFirstDone];
    m_nFirstDone = (m_nFirstDone + 1) % kMostLanes;
    --m_nDone;
    return job;
}

bool Md5LaneWidthRuns(unsigned width) {
    // The processor's features are detected once, on the first call, and kept for every later
    // call.
    static const ProcessorFeatures features = DetectProcessorFeatures();
    switch (width) {
    case 1: return true;
    case 4: return KernelOf(4) && features.sse2;
    case 8: return KernelOf(8) && features.avx2;
    case 16: return KernelOf(16) && features.avx512;
    default: return false;
    }
}

// Tries the widest width first, so 16 wins over 8 and 4 where AVX-512 runs. The scalar width 1
// remains when none of them runs.
unsigned Md5BestLaneWidth() {
    static const unsigned kWidths[] = {16, 8, 4};
    for (unsigned width : kWidths) {
        if (Md5LaneWidthRuns(width)) return width;
    }
    return 1;
}
