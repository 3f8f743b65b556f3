// The MD5 lanes against the scalar digest, at every lane width this machine
// runs: every length from 0 to 200 and random lengths up to 1 MiB, each
// message handed over in pieces of random sizes, lanes refilled at random
// by other messages while some are set aside, and every piece's bytes
// overwritten and freed as soon as its job comes back. Under the Windows
// programs the work runs from stack frames at every 16-byte offset of a
// 64-byte alignment, where a spilled vector register on a stack the
// compiler wrongly takes for aligned faults.
#include "diagnostics/Md5Lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "diagnostics/Md5.h"

namespace {

std::string Hex(const unsigned char digest[16]) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

std::string ScalarDigest(const std::vector<unsigned char>& bytes) {
    Md5Context context;
    Md5Init(&context);
    Md5Update(&context, bytes.data(), static_cast<uint32_t>(bytes.size()));
    unsigned char digest[16];
    Md5Final(digest, &context);
    return Hex(digest);
}

struct Message {
    std::vector<unsigned char> bytes;
    std::size_t sent = 0;
    std::unique_ptr<unsigned char[]> piece;  // the piece the lanes hold, a copy of its own
    bool inLanes = false;
    bool finished = false;
    Md5LaneJob job;
};

// A piece's length: often a few bytes or a block boundary's neighbour, at
// times everything that is left.
std::size_t PieceLength(std::size_t left, std::mt19937& random) {
    switch (random() % 6) {
    case 0: return left;
    case 1: return std::min<std::size_t>(left, random() % 3);
    case 2: return std::min<std::size_t>(left, 64 * (random() % 4) + random() % 2 * 63);
    case 3: return std::min<std::size_t>(left, random() % 200);
    default: return std::min<std::size_t>(left, random() % 70000);
    }
}

// Digests every message through lanes, in pieces and random order, and
// returns what went wrong, or the empty text.
std::string DigestAll(CMd5Lanes& lanes, std::vector<Message>& messages, std::mt19937& random) {
    std::vector<Message*> waiting;  // not in the lanes and not finished
    waiting.reserve(messages.size());
    for (Message& message : messages) waiting.push_back(&message);
    std::shuffle(waiting.begin(), waiting.end(), random);
    std::size_t finished = 0;
    while (finished < messages.size()) {
        Md5LaneJob* back = nullptr;
        // Now and then the lanes run with free lanes left; otherwise a
        // waiting message, any of them, takes the next free lane.
        if (!waiting.empty() && random() % 8 != 0) {
            const std::size_t pick = random() % waiting.size();
            Message* message = waiting[pick];
            waiting.erase(waiting.begin() + static_cast<long>(pick));
            const std::size_t length = PieceLength(message->bytes.size() - message->sent, random);
            message->piece.reset(new unsigned char[length + 1]);
            if (length > 0) std::memcpy(message->piece.get(), message->bytes.data() + message->sent, length);
            message->job.data = message->piece.get();
            message->job.length = length;
            message->sent += length;
            message->job.last = message->sent == message->bytes.size();
            message->inLanes = true;
            back = lanes.Submit(&message->job);
        } else {
            back = lanes.Flush();
            if (!back && waiting.empty()) return "the lanes hold nothing and messages are unfinished";
        }
        if (!back) continue;
        Message* message = static_cast<Message*>(back->owner);
        if (!message->inLanes) return "a job came back that was not in the lanes";
        message->inLanes = false;
        // The lanes are done with the piece's bytes.
        std::memset(message->piece.get(), 0xa5, back->length + 1);
        message->piece.reset();
        if (back->last) {
            message->finished = true;
            ++finished;
        } else {
            waiting.push_back(message);
        }
    }
    if (lanes.Held() != 0) return "jobs left in the lanes";
    return "";
}

std::vector<unsigned char> RandomBytes(std::size_t length, std::mt19937& random) {
    std::vector<unsigned char> bytes(length);
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
    return bytes;
}

// Runs work from a frame offset by sixteens * 16 bytes further down the stack.
template <typename Work>
__attribute__((noinline)) void FromStackOffset(unsigned sixteens, Work work) {
    volatile char* pad = static_cast<char*>(__builtin_alloca(16 * sixteens + 1));
    pad[0] = 0;
    work();
}

class Md5LanesAtWidth : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        if (!Md5LaneWidthRuns(GetParam())) {
            GTEST_SKIP() << GetParam() << " lanes do not run on this processor and system";
        }
    }

    // Digests the messages at every stack offset and checks each against
    // the scalar digest.
    void Check(const std::vector<std::vector<unsigned char>>& contents, unsigned seed) {
        for (unsigned offset = 0; offset < 4; ++offset) {
            std::vector<Message> messages(contents.size());
            for (std::size_t i = 0; i < contents.size(); ++i) {
                messages[i].bytes = contents[i];
                messages[i].job.owner = &messages[i];
            }
            std::mt19937 random(seed + offset);
            CMd5Lanes lanes(GetParam());
            ASSERT_EQ(lanes.Width(), GetParam());
            std::string trouble;
            FromStackOffset(offset, [&] { trouble = DigestAll(lanes, messages, random); });
            ASSERT_EQ(trouble, "") << "seed " << seed + offset;
            for (const Message& message : messages) {
                ASSERT_EQ(Hex(message.job.digest), ScalarDigest(message.bytes))
                    << GetParam() << " lanes, " << message.bytes.size() << " bytes, seed " << seed + offset;
            }
        }
    }
};

TEST_P(Md5LanesAtWidth, EveryLengthFrom0To200) {
    std::mt19937 random(200);
    std::vector<std::vector<unsigned char>> contents;
    for (std::size_t length = 0; length <= 200; ++length) contents.push_back(RandomBytes(length, random));
    Check(contents, 1000 * GetParam());
}

TEST_P(Md5LanesAtWidth, RandomLengthsUpToOneMebibyte) {
    std::mt19937 random(GetParam());
    std::vector<std::vector<unsigned char>> contents;
    // More messages than the widest lanes, of lengths spread over every
    // scale, so that lanes finish at different times and are refilled.
    for (int i = 0; i < 40; ++i) {
        const std::size_t scale = std::size_t(1) << (random() % 21);
        contents.push_back(RandomBytes(std::min<std::size_t>(scale + random() % scale, 1 << 20), random));
    }
    Check(contents, 2000 * GetParam());
}

INSTANTIATE_TEST_SUITE_P(Widths, Md5LanesAtWidth, ::testing::Values(1u, 4u, 8u, 16u),
                         [](const ::testing::TestParamInfo<unsigned>& width) {
                             return "Lanes" + std::to_string(width.param);
                         });

#if defined(__x86_64__)
TEST(Md5Lanes, EveryX86_64ProcessorRunsFourLanes) { EXPECT_TRUE(Md5LaneWidthRuns(4)); }
#endif

}  // namespace
