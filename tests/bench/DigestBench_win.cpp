// digest_bench: throughput of the file digests under Wine against the same
// computation over the same bytes in memory, and peak memory against file size.
// Prints figures and ratios; asserts nothing (the machine is shared and noisy).
#include <windows.h>
#include <psapi.h>
#include <wincrypt.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "digest/BinaryFileStream_Class.hpp"
#include "digest/CRC32_Class.hpp"
#include "digest/MD5_SHA1_View_Module.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace {

// Sets each file digest against the same algorithm over a memory buffer, and shows whether peak
// memory grows with file size. wmain digests a 16 MiB and then a 1 GiB file, noting the peak after
// each, then writes a 256 MiB buffer to a file and times CRC32, MD5 and SHA1 on both. Digest
// values are thrown away; only times and memory are printed.
constexpr std::size_t kMiB = 1024 * 1024;

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}


// GetTempPathW ends its result with a backslash, so the name is simply appended.
std::u16string TempFile(const wchar_t* name) {
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    return hv::U16(temp, n) + hv::U16(name);
}

void WriteFileOf(const std::u16string& path, const std::vector<std::uint8_t>& bytes) {
    hv::ScopedFile f(::CreateFileW(hv::W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    // Written in 16 MiB pieces, 16 of them for the 256 MiB buffer; min shortens the last when the
    // size is no multiple.
    for (std::size_t off = 0; off < bytes.size(); off += 16 * kMiB)
        ::WriteFile(f.Get(), bytes.data() + off, static_cast<DWORD>(std::min(16 * kMiB, bytes.size() - off)),
                    &written, nullptr);
}

// Gives the file its length by moving the end, without writing any data. The content is of no
// interest, as these files serve the memory figures only.
void SparseFileOf(const std::u16string& path, long long size) {
    hv::ScopedFile f(::CreateFileW(hv::W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    LARGE_INTEGER at;
    at.QuadPart = size;
    ::SetFilePointerEx(f.Get(), at, nullptr, FILE_BEGIN);
    ::SetEndOfFile(f.Get());
}

std::uint32_t FileCrc(const std::u16string& path) {
    hv::BinaryFileStream_Class stream;
    stream.SetFile(path);
    return static_cast<std::uint32_t>(hv::CRC32_Class().GetFileCrc32(stream));
}

// The running value passes from chunk to chunk and is complemented once at the end; doing so per
// chunk would break the chain.
std::uint32_t MemoryCrc(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t off = 0; off < bytes.size(); off += hv::CRC32_Class::kChunkSize)
        crc = hv::Crc32Update(crc, std::span<const std::uint8_t>(bytes).subspan(
                                       off, std::min<std::size_t>(hv::CRC32_Class::kChunkSize, bytes.size() - off)));
    return ~crc;
}

void MemoryHash(const std::vector<std::uint8_t>& bytes, ALG_ID algorithm) {
    HCRYPTPROV provider = 0;
    // CRYPT_VERIFYCONTEXT asks for no stored key container, which plain hashing does not need.
    if (!::CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return;
    HCRYPTHASH hash = 0;
    ::CryptCreateHash(provider, algorithm, 0, 0, &hash);
    for (std::size_t off = 0; off < bytes.size(); off += hv::kHashBlockSize)
        ::CryptHashData(hash, bytes.data() + off,
                        static_cast<DWORD>(std::min<std::size_t>(hv::kHashBlockSize, bytes.size() - off)), 0);
    // Room for SHA1's 20 bytes; MD5 fills 16. length goes in as the capacity and comes back as the
    // size used.
    BYTE digest[20];
    DWORD length = sizeof(digest);
    ::CryptGetHashParam(hash, HP_HASHVAL, digest, &length, 0);
    ::CryptDestroyHash(hash);
    ::CryptReleaseContext(provider, 0);
}

// The peak covers the whole life of the process and never falls, so the small file has to be
// measured before the large one.
double PeakWorkingSetMiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    return static_cast<double>(counters.PeakWorkingSetSize) / static_cast<double>(kMiB);
}

void AllDigestsOf(const std::u16string& path) {
    FileCrc(path);
    hv::GetFileHash(path, hv::CALG_MD5_ID);
    hv::GetFileHash(path, hv::CALG_SHA1_ID);
}

}  // namespace

int wmain() {
    // Peak memory first, before the throughput run's big buffer exists.
    const std::u16string small = TempFile(L"hv-bench-16m.bin");
    const std::u16string large = TempFile(L"hv-bench-1g.bin");
    SparseFileOf(small, 16LL * kMiB);
    SparseFileOf(large, 1024LL * kMiB);
    AllDigestsOf(small);
    const double peakSmall = PeakWorkingSetMiB();
    AllDigestsOf(large);
    const double peakLarge = PeakWorkingSetMiB();
    ::DeleteFileW(hv::W(small));
    ::DeleteFileW(hv::W(large));
    std::printf("peak working set: 16 MiB file %.2f MiB, 1 GiB file %.2f MiB, growth %.3f MiB\n", peakSmall,
                peakLarge, peakLarge - peakSmall);

    const std::size_t size = 256 * kMiB;
    std::vector<std::uint8_t> bytes(size);
    // i * 131 alone repeats every 256 bytes; i >> 11 shifts the pattern every 2048, so byte 0 is 0
    // and byte 2048 is 1.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 11));
    const std::u16string path = TempFile(L"hv-bench-256m.bin");
    WriteFileOf(path, bytes);
    FileCrc(path);  // into the page cache

    const int rounds = 3;
    struct Row {
        const char* name;
        std::function<void()> file, memory;
    };
    // The lambdas hold path and bytes by reference; both live until the loop below is done.
    const Row rows[] = {
        {"CRC32", [&] { FileCrc(path); }, [&] { MemoryCrc(bytes); }},
        {"MD5", [&] { hv::GetFileHash(path, hv::CALG_MD5_ID); }, [&] { MemoryHash(bytes, CALG_MD5); }},
        {"SHA1", [&] { hv::GetFileHash(path, hv::CALG_SHA1_ID); }, [&] { MemoryHash(bytes, CALG_SHA1); }},
    };
    // Decimal megabytes, about 268.4 for 256 MiB, unlike the MiB of the memory figures.
    const double mb = static_cast<double>(size) / 1e6;
    for (const Row& row : rows) {
        // Starts above any real time, so the first round always replaces it. Keeping the minimum
        // drops rounds slowed by other load.
        double fileTime = 1e30, memoryTime = 1e30;
        for (int i = 0; i < rounds; ++i) {  // interleaved, so both see the same machine
            fileTime = std::min(fileTime, SecondsOf(row.file));
            memoryTime = std::min(memoryTime, SecondsOf(row.memory));
        }
        // The ratio is file speed over memory speed, which reduces to memoryTime / fileTime: 0.4 s
        // in memory against 0.5 s from the file prints 0.800.
        std::printf("%-5s file %7.1f MB/s  memory %7.1f MB/s  file/memory throughput %.3f\n", row.name,
                    mb / fileTime, mb / memoryTime, memoryTime / fileTime);
    }
    ::DeleteFileW(hv::W(path));
    return 0;
}
