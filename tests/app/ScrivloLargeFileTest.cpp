// Scrivlo.exe with files beyond 2 GiB and 4 GiB: the size column is the
// whole size in bytes, and the digest covers every byte. The files are
// sparse (a length set with SetEndOfFile), so they take no disk space, but
// the program reads them whole.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>

#include "tests/app/EndToEnd.h"

namespace scrivlo_e2e {
namespace {

using scrivlo_test::CTranscript;

LONGLONG SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

struct LargeFile {
    const char* name;
    LONGLONG size;
    const char* md5;  // of that many zero bytes
};

// head -c 3000000000 /dev/zero | md5sum
const LargeFile kThreeBillion = {"three_billion.bin", 3000000000LL, "560cc3b4e982943f7c5e84f80d17f32f"};
// head -c 4294967301 /dev/zero | md5sum
const LargeFile kFourGibAndFive = {"four_gib_and_five.bin", 4294967301LL, "968a8809aa0886d87f385d88733a98d2"};

class ScrivloLargeFile : public ScrivloEndToEnd {
protected:
    void RunWith(const LargeFile& file) {
        MakeFolder(m_common);
        MakeFolder(m_shared);
        MakeFolder(m_install);
        PutText(kCurrentVersionKey, "CommonFilesDir", m_common);
        PutText(kInstallKey, "InstallDir", m_install);
        const std::string path = m_install + file.name;
        ASSERT_TRUE(MakeSparseFile(path, file.size)) << GetLastError();
        ASSERT_EQ(file.size, SizeOf(path));

        const DWORD start = GetTickCount();
        const CTranscript transcript = Run();
        std::cout << file.name << ": the run took " << GetTickCount() - start << " ms" << std::endl;
        DeleteFileA(path.c_str());
        ExpectTranscript(transcript, kEverythingPresent);

        ExpectedLog log;
        log.Section(m_shared);
        log.NoFiles();
        log.Section(m_install);
        log.File(file.md5, file.name, file.size);
        EXPECT_EQ(log.text, ReadFile(m_folder + "QZScrivlo.log"));
        EXPECT_EQ(ExpectedProductScript(), ReadFile(m_folder + "QZRegNode.reg"));
    }
};

// Past 2 GiB: not the negative number of the size's low 32 bits.
TEST_F(ScrivloLargeFile, ThreeBillionBytesAreListedWithTheirWholeSize) { RunWith(kThreeBillion); }

// Past 4 GiB: not the 5 that its low 32 bits would give.
TEST_F(ScrivloLargeFile, FourGibAndFiveBytesAreListedWithTheirWholeSize) { RunWith(kFourGibAndFive); }

}  // namespace
}  // namespace scrivlo_e2e
