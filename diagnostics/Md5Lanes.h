// MD5 (RFC 1321) of many messages at once, one message a lane of the vector
// unit: 4 lanes with SSE2, 8 with AVX2, 16 with AVX-512, or a single lane on
// the scalar digest. A job manager keeps every lane busy while there is work:
// each lane holds one job; a round runs all lanes for as many blocks as the
// job with the fewest left needs and hands that job back, and the lane it
// leaves is taken by the next job submitted, so messages of different lengths
// leave no lane idle. Final padding goes through the lanes like any other
// block. A round with one job alone runs the scalar digest, which is faster
// for one message than a vector of lanes.
//
// The digests are those of Md5Init, Md5Update and Md5Final on the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// One message on its way through the lanes. Before each Submit the caller
// sets the next piece of the message (data, length; any length, 0 too) and
// whether it is the last one; the bytes stay where they are until the job
// comes back. After the last piece has come back, digest holds the digest.
struct Md5LaneJob {
    const unsigned char* data = nullptr;
    std::size_t length = 0;
    bool last = false;
    void* owner = nullptr;  // the caller's own
    unsigned char digest[16] = {};

    // Starts a new message (a job starts as one).
    void Restart();

    // The lanes' own.
    uint32_t state[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
    uint64_t bytes = 0;              // message bytes so far
    unsigned char partial[64] = {};  // bytes short of a whole block, carried to the next piece
    std::size_t partialLength = 0;
    unsigned char fill[64] = {};    // the carried bytes completed from the next piece
    unsigned char final[128] = {};  // the last bytes, padding and length
};

class CMd5Lanes {
public:
    static constexpr unsigned kMostLanes = 16;

    // width: 1, 4, 8 or 16; a width the machine does not run
    // (Md5LaneWidthRuns) gives the single scalar lane.
    explicit CMd5Lanes(unsigned width);

    CMd5Lanes(const CMd5Lanes&) = delete;
    CMd5Lanes& operator=(const CMd5Lanes&) = delete;

    unsigned Width() const { return m_nWidth; }

    // Hands job's next piece to the lanes. Returns a job whose piece is done
    // (this one or another), or null while lanes are still free for more:
    // the lanes run only once every lane holds a job. A job is the lanes'
    // from its Submit until it is returned; submitting it again before
    // then is an error.
    Md5LaneJob* Submit(Md5LaneJob* job);

    // Runs the lanes with the jobs they hold, however few, until one is
    // done, and returns it; null when there is none.
    Md5LaneJob* Flush();

    // Jobs held, running or done and not yet returned.
    unsigned Held() const { return m_nBusy + m_nDone; }

private:
    // Consecutive 64-byte blocks of one job.
    struct Segment {
        const unsigned char* data;
        std::size_t blocks;
    };
    struct Lane {
        Md5LaneJob* job;
        Segment segments[3];
        unsigned count;  // segments
        unsigned next;   // the segment under way
    };

    // Runs rounds until a job is done: in each, all busy lanes for the
    // blocks the shortest segment under way still has. Lanes whose job is
    // done are freed. At least one lane must be busy.
    void RunUntilOneIsDone();
    void Finish(unsigned lane);
    Md5LaneJob* TakeDone();

    unsigned m_nWidth;
    unsigned m_nBusy = 0;
    // The chaining values of every lane: word 0 of all lanes, then word 1...
    uint32_t m_state[4 * kMostLanes] = {};
    Lane m_lanes[kMostLanes] = {};
    // Jobs done and not yet returned, in the order they finished; a job
    // whose piece needs no block waits here too. Every call that finds all
    // lanes busy returns one, so busy lanes and jobs waiting here are
    // together fewer than the width between calls, and at most the width
    // within one.
    Md5LaneJob* m_done[kMostLanes] = {};
    unsigned m_nFirstDone = 0;
    unsigned m_nDone = 0;
};

// Whether this processor and system run lanes of width (1 always; 4 with
// SSE2; 8 with AVX2 and the system saving its registers; 16 with AVX-512
// and the same).
bool Md5LaneWidthRuns(unsigned width);

// The widest lanes that run here.
unsigned Md5BestLaneWidth();
