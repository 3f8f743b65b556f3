// MD5 on one core:
//   - Md5Update over 32 KiB blocks, the inventory's read size, beside
//     OpenSSL's MD5 on the same data;
//   - many whole messages at once (4, 8, 16 and 64 streams of 4 KiB, 64 KiB
//     and 1 MiB): through the lanes at every width this machine runs, one
//     after the other through the scalar digest, and one after the other
//     through OpenSSL. Throughput is the streams' bytes together.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "diagnostics/Md5.h"
#include "diagnostics/Md5Lanes.h"

namespace {

// 0x8000 is 32768 bytes, so each iteration of the two update benchmarks hashes exactly one such
// block.
constexpr size_t kBlock = 0x8000;

// Fills the buffer with one linear congruential step per byte, keeping the top eight bits of the
// state. The same seed always gives the same bytes, so the scalar, OpenSSL and lane benchmarks
// digest identical input.
std::vector<unsigned char> Bytes(size_t length, uint32_t seed) {
    std::vector<unsigned char> data(length);
    uint32_t x = seed;
    for (auto& b : data) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(x >> 24);
    }
    return data;
}

// One context runs through every iteration and is never reset, so this times Md5Update alone.
// Md5Final runs once after the loop, and DoNotOptimize on the state keeps the compiler from
// dropping the updates.
void ScrivloMd5Update(benchmark::State& state) {
    const auto data = Bytes(kBlock, 1);
    Md5Context context;
    Md5Init(&context);
    for (auto _ : state) {
        Md5Update(&context, data.data(), kBlock);
        benchmark::DoNotOptimize(context.state);
    }
    unsigned char digest[16];
    Md5Final(digest, &context);
    benchmark::DoNotOptimize(digest);
    state.SetBytesProcessed(int64_t(state.iterations()) * kBlock);
}

// The EVP context is opaque, so ClobberMemory stands in for DoNotOptimize to keep each update from
// being elided. Allocation and finalisation sit outside the timed loop.
void OpenSslMd5Update(benchmark::State& state) {
    const auto data = Bytes(kBlock, 1);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_md5(), nullptr);
    for (auto _ : state) {
        EVP_DigestUpdate(context, data.data(), kBlock);
        benchmark::ClobberMemory();
    }
    unsigned char digest[16];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    benchmark::DoNotOptimize(digest);
    state.SetBytesProcessed(int64_t(state.iterations()) * kBlock);
}

// One message a stream, each of its own bytes.
std::vector<std::vector<unsigned char>> Streams(benchmark::State& state) {
    std::vector<std::vector<unsigned char>> streams;
    // range(0) is the stream count and range(1) each stream's length; seeding with i + 1 gives
    // every stream different bytes.
    for (int64_t i = 0; i < state.range(0); ++i) {
        streams.push_back(Bytes(static_cast<size_t>(state.range(1)), static_cast<uint32_t>(i + 1)));
    }
    return streams;
}

// Each iteration reuses the same jobs, so each one is restarted and pointed at its whole stream as
// a single last piece before it is submitted. Flush is then repeated until it returns false, so
// draining the lanes counts in the time.
void Lanes(benchmark::State& state, unsigned width) {
    const auto streams = Streams(state);
    std::vector<Md5LaneJob> jobs(streams.size());
    CMd5Lanes lanes(width);
    for (auto _ : state) {
        for (size_t i = 0; i < streams.size(); ++i) {
            jobs[i].Restart();
            jobs[i].data = streams[i].data();
            jobs[i].length = streams[i].size();
            jobs[i].last = true;
            lanes.Submit(&jobs[i]);
        }
        while (lanes.Flush()) {
        }
        benchmark::DoNotOptimize(jobs.data());
    }
    // For example, 16 streams of 65536 bytes count as 1048576 bytes per iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * state.range(1));
}

// A fresh context for each stream, so the streams are hashed strictly one after another.
void Scalar(benchmark::State& state) {
    const auto streams = Streams(state);
    unsigned char digest[16];
    for (auto _ : state) {
        for (const auto& stream : streams) {
            Md5Context context;
            Md5Init(&context);
            Md5Update(&context, stream.data(), static_cast<uint32_t>(stream.size()));
            Md5Final(digest, &context);
            benchmark::DoNotOptimize(digest);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * state.range(1));
}

// One EVP context is allocated outside the timed loop and re-initialised for each stream, so only
// hashing is timed, not allocation.
void OpenSsl(benchmark::State& state) {
    const auto streams = Streams(state);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char digest[16];
    for (auto _ : state) {
        for (const auto& stream : streams) {
            unsigned int length = 0;
            EVP_DigestInit_ex(context, EVP_md5(), nullptr);
            EVP_DigestUpdate(context, stream.data(), stream.size());
            EVP_DigestFinal_ex(context, digest, &length);
            benchmark::DoNotOptimize(digest);
        }
    }
    EVP_MD_CTX_free(context);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * state.range(1));
}

// Four stream counts times three sizes give 12 argument pairs for each benchmark passed in.
void StreamArguments(benchmark::internal::Benchmark* benchmark) {
    for (int64_t streams : {4, 8, 16, 64}) {
        for (int64_t size : {4 << 10, 64 << 10, 1 << 20}) benchmark->Args({streams, size});
    }
    benchmark->ArgNames({"streams", "bytes"})->MinTime(0.5);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("Md5Update32KiB", ScrivloMd5Update)->MinTime(2.0);
    benchmark::RegisterBenchmark("OpenSslMd5Update32KiB", OpenSslMd5Update)->MinTime(2.0);
    StreamArguments(benchmark::RegisterBenchmark("Scalar", Scalar));
    StreamArguments(benchmark::RegisterBenchmark("OpenSsl", OpenSsl));
    // A width this machine cannot run is reported and skipped, so it is never registered.
    for (unsigned width : {4u, 8u, 16u}) {
        if (!Md5LaneWidthRuns(width)) {
            std::printf("%u lanes do not run on this processor and system\n", width);
            continue;
        }
        StreamArguments(benchmark::RegisterBenchmark(("Lanes" + std::to_string(width)).c_str(), Lanes, width));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
