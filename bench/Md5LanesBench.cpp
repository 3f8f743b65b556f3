// The MD5 lanes inside the Windows program, under Wine: the aggregate
// throughput of 4, 8, 16 and 64 streams of 4 KiB, 64 KiB and 1 MiB at every
// lane width the machine runs, beside the same streams one after the other
// through the scalar digest. One thread; each figure is the best of five
// runs of at least 0.2 s each, by the thread's own processor time.
//   md5_lanes_bench.exe
// Prints "streams bytes scalar-MB/s lanes4 lanes8 lanes16" lines; a width
// that does not run here shows as "-".
#include <windows.h>

#include <cstdio>
#include <vector>

#include "diagnostics/Md5.h"
#include "diagnostics/Md5Lanes.h"

namespace {

// The thread's user and kernel time in seconds.
double ThreadSeconds() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
}

std::vector<std::vector<unsigned char>> Streams(size_t count, size_t length) {
    std::vector<std::vector<unsigned char>> streams(count, std::vector<unsigned char>(length));
    uint32_t x = 1;
    for (auto& stream : streams) {
        for (auto& b : stream) {
            x = x * 1664525u + 1013904223u;
            b = static_cast<unsigned char>(x >> 24);
        }
    }
    return streams;
}

// Megabytes a second of digesting all streams with width lanes (0: the
// scalar digest).
double Throughput(const std::vector<std::vector<unsigned char>>& streams, unsigned width) {
    std::vector<Md5LaneJob> jobs(streams.size());
    CMd5Lanes lanes(width ? width : 1);
    double best = 0;
    for (int run = 0; run < 5; ++run) {
        const double start = ThreadSeconds();
        double seconds = 0;
        size_t bytes = 0;
        do {
            for (size_t i = 0; i < streams.size(); ++i) {
                if (width == 0) {
                    Md5Context context;
                    Md5Init(&context);
                    Md5Update(&context, streams[i].data(), static_cast<uint32_t>(streams[i].size()));
                    Md5Final(jobs[i].digest, &context);
                } else {
                    jobs[i].Restart();
                    jobs[i].data = streams[i].data();
                    jobs[i].length = streams[i].size();
                    jobs[i].last = true;
                    lanes.Submit(&jobs[i]);
                }
                bytes += streams[i].size();
            }
            while (lanes.Flush()) {
            }
            seconds = ThreadSeconds() - start;
        } while (seconds < 0.2);
        const double rate = static_cast<double>(bytes) / seconds / 1e6;
        if (rate > best) best = rate;
    }
    return best;
}

}  // namespace

int main() {
    std::printf("streams bytes scalar-MB/s lanes4 lanes8 lanes16\n");
    const size_t counts[] = {4, 8, 16, 64};
    const size_t lengths[] = {4 << 10, 64 << 10, 1 << 20};
    for (size_t count : counts) {
        for (size_t length : lengths) {
            const auto streams = Streams(count, length);
            std::printf("%zu %zu %.0f", count, length, Throughput(streams, 0));
            for (unsigned width : {4u, 8u, 16u}) {
                if (Md5LaneWidthRuns(width)) {
                    std::printf(" %.0f", Throughput(streams, width));
                } else {
                    std::printf(" -");
                }
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    return 0;
}
