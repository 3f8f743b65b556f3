/*
 * Computes RFC 1321 MD5 digests. Md5Init sets the chaining values, Md5Update collects input in the
 * context's buffer and hands each full 64-byte block to Md5Transform, and Md5Final pads, appends
 * the bit length and writes the digest. The context's count and buffer carry state from call to
 * call, so the calls run Init, any number of Updates, then one Final. After Final the context is
 * zeroed and must be initialised again before reuse. ComputeStreamMd5 feeds a stream through this
 * in 32 KiB reads, and Md5DigestText renders the 16 bytes as hex for the log.
 */
#include "diagnostics/Md5.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The padding is a single 0x80 byte followed by zeros, and Md5Final takes between 1 and 64 of
// these bytes.
const unsigned char kPadding[64] = {0x80};

inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// On little-endian hosts a memcpy reads the word without needing p to be aligned. Elsewhere the
// bytes are assembled least significant first, so both branches give the same value.
inline uint32_t LoadLittleEndian(const unsigned char* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
#else
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
#endif
}

inline void StoreLittleEndian(unsigned char* p, uint32_t word) {
    p[0] = static_cast<unsigned char>(word);
    p[1] = static_cast<unsigned char>(word >> 8);
    p[2] = static_cast<unsigned char>(word >> 16);
    p[3] = static_cast<unsigned char>(word >> 24);
}

// The four auxiliary functions. F in the form that needs one operation fewer;
// G as a sum of two disjoint masks, which lets its halves be added separately.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) + (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// In one step, a becomes b plus (a + f(b, c, d) + message word + constant) rotated left by s. It
// expands to two statements, so it is only used as a statement of its own.
#define MD5_STEP(f, a, b, c, d, x, s, ac) \
    (a) += f((b), (c), (d)) + (x) + uint32_t(ac); \
    (a) = RotateLeft((a), (s)) + (b)

}  // namespace

// These are RFC 1321's four starting chaining values, and the bit count starts at zero.
void Md5Init(Md5Context* context) {
    context->count[0] = context->count[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xEFCDAB89;
    context->state[2] = 0x98BADCFE;
    context->state[3] = 0x10325476;
}

void Md5Update(Md5Context* context, const unsigned char* input, uint32_t length) {
    // index is the number of bytes already waiting in buffer, which is the byte count mod 64. The
    // bit count spans two 32-bit words: a carry out of the low word bumps the high one, and length
    // >> 29 adds the bits that length << 3 shifts out.
    uint32_t index = (context->count[0] >> 3) & 0x3F;
    context->count[0] += length << 3;
    if (context->count[0] < (length << 3)) {
        context->count[1]++;
    }
    context->count[1] += length >> 29;

    // Example: with 100 bytes hashed so far and length 100, index is 36 and partLength 28. The
    // first 28 bytes complete the buffer, which is transformed, and the loop transforms
    // input[28..91]. The last 8 bytes then wait in buffer at index 0.
    const uint32_t partLength = 64 - index;
    uint32_t i = 0;
    if (length >= partLength) {
        std::memcpy(&context->buffer[index], input, partLength);
        Md5Transform(context->state, context->buffer);
        for (i = partLength; i + 63 < length; i += 64) {
            Md5Transform(context->state, &input[i]);
        }
        index = 0;
    }
    if (length > i) {
        std::memcpy(&context->buffer[index], &input[i], length - i);
    }
}

void Md5Final(unsigned char digest[16], Md5Context* context) {
    unsigned char bits[8];
    // The length is captured before padding because the Md5Update calls below also add to count.
    StoreLittleEndian(bits, context->count[0]);
    StoreLittleEndian(bits + 4, context->count[1]);

    const uint32_t index = (context->count[0] >> 3) & 0x3F;
    // padLength brings the byte count to 56 mod 64, leaving room for the 8 length bytes. At index
    // 10 it pads 46 bytes, ending one block. At index 60 it pads 60 bytes, so the message ends two
    // blocks later at 128.
    const uint32_t padLength = (index < 56) ? (56 - index) : (120 - index);
    Md5Update(context, kPadding, padLength);
    Md5Update(context, bits, 8);

    for (size_t i = 0; i < 4; ++i) {
        StoreLittleEndian(digest + 4 * i, context->state[i]);
    }
    // The context may hold message bytes; leave nothing of them behind.
    volatile unsigned char* wipe = reinterpret_cast<volatile unsigned char*>(context);
    // Writing through a volatile pointer keeps the compiler from dropping these stores as dead,
    // since nothing reads the context again.
    for (size_t i = 0; i < sizeof *context; ++i) {
        wipe[i] = 0;
    }
}

// Loads the block as 16 little-endian words and runs four rounds of 16 steps with F, G, H and I,
// rotating the roles of a, b, c and d from step to step. The final additions into state chain this
// block to the next.
void Md5Transform(uint32_t state[4], const unsigned char block[64]) {
    uint32_t x[16];
    for (size_t i = 0; i < 16; ++i) {
        x[i] = LoadLittleEndian(block + 4 * i);
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    MD5_STEP(F, a, b, c, d, x[0], 7, 0xd76aa478);
    MD5_STEP(F, d, a, b, c, x[1], 12, 0xe8c7b756);
    MD5_STEP(F, c, d, a, b, x[2], 17, 0x242070db);
    MD5_STEP(F, b, c, d, a, x[3], 22, 0xc1bdceee);
    MD5_STEP(F, a, b, c, d, x[4], 7, 0xf57c0faf);
    MD5_STEP(F, d, a, b, c, x[5], 12, 0x4787c62a);
    MD5_STEP(F, c, d, a, b, x[6], 17, 0xa8304613);
    MD5_STEP(F, b, c, d, a, x[7], 22, 0xfd469501);
    MD5_STEP(F, a, b, c, d, x[8], 7, 0x698098d8);
    MD5_STEP(F, d, a, b, c, x[9], 12, 0x8b44f7af);
    MD5_STEP(F, c, d, a, b, x[10], 17, 0xffff5bb1);
    MD5_STEP(F, b, c, d, a, x[11], 22, 0x895cd7be);
    MD5_STEP(F, a, b, c, d, x[12], 7, 0x6b901122);
    MD5_STEP(F, d, a, b, c, x[13], 12, 0xfd987193);
    MD5_STEP(F, c, d, a, b, x[14], 17, 0xa679438e);
    MD5_STEP(F, b, c, d, a, x[15], 22, 0x49b40821);

    MD5_STEP(G, a, b, c, d, x[1], 5, 0xf61e2562);
    MD5_STEP(G, d, a, b, c, x[6], 9, 0xc040b340);
    MD5_STEP(G, c, d, a, b, x[11], 14, 0x265e5a51);
    MD5_STEP(G, b, c, d, a, x[0], 20, 0xe9b6c7aa);
    MD5_STEP(G, a, b, c, d, x[5], 5, 0xd62f105d);
    MD5_STEP(G, d, a, b, c, x[10], 9, 0x02441453);
    MD5_STEP(G, c, d, a, b, x[15], 14, 0xd8a1e681);
    MD5_STEP(G, b, c, d, a, x[4], 20, 0xe7d3fbc8);
    MD5_STEP(G, a, b, c, d, x[9], 5, 0x21e1cde6);
    MD5_STEP(G, d, a, b, c, x[14], 9, 0xc33707d6);
    MD5_STEP(G, c, d, a, b, x[3], 14, 0xf4d50d87);
    MD5_STEP(G, b, c, d, a, x[8], 20, 0x455a14ed);
    MD5_STEP(G, a, b, c, d, x[13], 5, 0xa9e3e905);
    MD5_STEP(G, d, a, b, c, x[2], 9, 0xfcefa3f8);
    MD5_STEP(G, c, d, a, b, x[7], 14, 0x676f02d9);
    MD5_STEP(G, b, c, d, a, x[12], 20, 0x8d2a4c8a);

    MD5_STEP(H, a, b, c, d, x[5], 4, 0xfffa3942);
    MD5_STEP(H, d, a, b, c, x[8], 11, 0x8771f681);
    MD5_STEP(H, c, d, a, b, x[11], 16, 0x6d9d6122);
    MD5_STEP(H, b, c, d, a, x[14], 23, 0xfde5380c);
    MD5_STEP(H, a, b, c, d, x[1], 4, 0xa4beea44);
    MD5_STEP(H, d, a, b, c, x[4], 11, 0x4bdecfa9);
    MD5_STEP(H, c, d, a, b, x[7], 16, 0xf6bb4b60);
    MD5_STEP(H, b, c, d, a, x[10], 23, 0xbebfbc70);
    MD5_STEP(H, a, b, c, d, x[13], 4, 0x289b7ec6);
    MD5_STEP(H, d, a, b, c, x[0], 11, 0xeaa127fa);
    MD5_STEP(H, c, d, a, b, x[3], 16, 0xd4ef3085);
    MD5_STEP(H, b, c, d, a, x[6], 23, 0x04881d05);
    MD5_STEP(H, a, b, c, d, x[9], 4, 0xd9d4d039);
    MD5_STEP(H, d, a, b, c, x[12], 11, 0xe6db99e5);
    MD5_STEP(H, c, d, a, b, x[15], 16, 0x1fa27cf8);
    MD5_STEP(H, b, c, d, a, x[2], 23, 0xc4ac5665);

    MD5_STEP(I, a, b, c, d, x[0], 6, 0xf4292244);
    MD5_STEP(I, d, a, b, c, x[7], 10, 0x432aff97);
    MD5_STEP(I, c, d, a, b, x[14], 15, 0xab9423a7);
    MD5_STEP(I, b, c, d, a, x[5], 21, 0xfc93a039);
    MD5_STEP(I, a, b, c, d, x[12], 6, 0x655b59c3);
    MD5_STEP(I, d, a, b, c, x[3], 10, 0x8f0ccc92);
    MD5_STEP(I, c, d, a, b, x[10], 15, 0xffeff47d);
    MD5_STEP(I, b, c, d, a, x[1], 21, 0x85845dd1);
    MD5_STEP(I, a, b, c, d, x[8], 6, 0x6fa87e4f);
    MD5_STEP(I, d, a, b, c, x[15], 10, 0xfe2ce6e0);
    MD5_STEP(I, c, d, a, b, x[6], 15, 0xa3014314);
    MD5_STEP(I, b, c, d, a, x[13], 21, 0x4e0811a1);
    MD5_STEP(I, a, b, c, d, x[4], 6, 0xf7537e82);
    MD5_STEP(I, d, a, b, c, x[11], 10, 0xbd3af235);
    MD5_STEP(I, c, d, a, b, x[2], 15, 0x2ad7d2bb);
    MD5_STEP(I, b, c, d, a, x[9], 21, 0xeb86d391);

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef MD5_STEP

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

int ComputeFileMd5(char* digestText, const char* path) {
    // The unique_ptr closes the file on every return path, including when ComputeStreamMd5 fails.
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) {
        return 0;
    }
    return ComputeStreamMd5(digestText, file.get());
}

int ComputeStreamMd5(char* digestText, std::FILE* file) {
    Md5Context context;
    Md5Init(&context);

    // One read buffer for the whole file; memory does not grow with its size.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[0x8000]);
    // feof turns true only after a read reaches the end, so the last pass may read 0 bytes, and
    // Md5Update with length 0 changes nothing. got is at most 0x8000, so the cast to uint32_t
    // cannot truncate.
    while (!std::feof(file)) {
        const size_t got = std::fread(buffer.get(), 1, 0x8000, file);
        if (std::ferror(file)) {
            // A digest of part of the file is never presented as the file's.
            return 0;
        }
        Md5Update(&context, buffer.get(), static_cast<uint32_t>(got));
    }

    // digestText is written only here, after the whole stream has been read, which is why a
    // failure leaves it as it was.
    unsigned char digest[16];
    Md5Final(digest, &context);
    Md5DigestText(digest, digestText);
    return 1;
}

// Each byte becomes two digits, high nibble first, so 0xa5 gives "a5". text needs 33 bytes, and
// kMd5TextCapacity leaves two to spare.
void Md5DigestText(const unsigned char digest[16], char* text) {
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < 16; ++i) {
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 0x0F];
    }
    text[32] = '\0';
}
