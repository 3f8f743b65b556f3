// Files in flight in the lanes: results come back in the order the files
// finished, whatever the lanes' width, and files still in flight when the
// object goes are closed.
#include "diagnostics/FileDigests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

// Files held in memory; a path not among them cannot be opened.
class CMemoryFiles : public CFileBlockReader {
public:
    struct Open {
        const std::string* content;
        std::size_t at;
    };

    void* OpenFile(const std::u16string& path) override {
        const auto found = files.find(path);
        if (found == files.end()) return nullptr;
        ++open;
        return new Open{&found->second, 0};
    }
    long ReadBlock(void* file, unsigned char* buffer, std::size_t capacity) override {
        auto* handle = static_cast<Open*>(file);
        const std::size_t got = std::min(capacity, handle->content->size() - handle->at);
        std::copy_n(handle->content->data() + handle->at, got, buffer);
        handle->at += got;
        return static_cast<long>(got);
    }
    void CloseFile(void* file) override {
        --open;
        delete static_cast<Open*>(file);
    }

    std::map<std::u16string, std::string> files;
    int open = 0;
};

TEST(FileDigestLanes, FinishedInOrderAndNoFileLeftOpen) {
    for (const unsigned width : {4u, 8u, 16u}) {
        if (!Md5LaneWidthRuns(width)) continue;
        SCOPED_TRACE(width);
        CMemoryFiles memory;
        memory.files[u"long"] = std::string(320, 'x');  // five blocks
        int tags[4] = {};
        {
            CFileDigestLanes lanes(memory, width, 64);
            // Two that cannot be opened finish at once, before they are
            // taken back; two long files stay in flight.
            lanes.Start(u"missing1", &tags[0]);
            lanes.Start(u"long", &tags[1]);
            lanes.Start(u"missing2", &tags[2]);
            lanes.Start(u"long", &tags[3]);
            EXPECT_EQ(memory.open, 2);
            CFileDigestLanes::Result result;
            ASSERT_TRUE(lanes.TakeFinished(&result));
            EXPECT_EQ(result.tag, &tags[0]);
            EXPECT_FALSE(result.ok);
            ASSERT_TRUE(lanes.TakeFinished(&result));
            EXPECT_EQ(result.tag, &tags[2]);
            EXPECT_FALSE(lanes.TakeFinished(&result));
            EXPECT_EQ(lanes.InFlight(), 2u);
        }
        EXPECT_EQ(memory.open, 0) << "files in flight are closed with the lanes";
    }
}

}  // namespace
