/*
 * Walks a folder tree on the calling thread and feeds each block read to a SHA1 and an MD5 hash,
 * so a file is read once for both. The digests are fetched and dropped; just the count goes back.
 * ReferenceWalk acquires the provider before the walk, since File creates its hashes from it, and
 * releases it afterwards.
 */
#include "tests/bench/ReferenceWalk_win.hpp"

#include <windows.h>
#include <wincrypt.h>

#include <vector>

namespace hv::bench {
namespace {

struct Walk {
    HCRYPTPROV provider = 0;
    std::vector<BYTE> buffer = std::vector<BYTE>(32768);
    std::size_t files = 0;

    void File(const std::wstring& path) {
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
        HCRYPTHASH sha1 = 0, md5 = 0;
        ::CryptCreateHash(provider, CALG_SHA1, 0, 0, &sha1);
        ::CryptCreateHash(provider, CALG_MD5, 0, 0, &md5);
        DWORD got = 0;
        // End of file is a successful read of 0 bytes: 40000 bytes come as 32768, 7232, then 0.
        while (::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0) {
            ::CryptHashData(sha1, buffer.data(), got, 0);
            ::CryptHashData(md5, buffer.data(), got, 0);
        }
        BYTE digest[20];
        DWORD length = sizeof(digest);
        ::CryptGetHashParam(sha1, HP_HASHVAL, digest, &length, 0);
        // The call before wrote the value's size into length; MD5's 16 bytes fit the 20 sized for
        // SHA1.
        length = sizeof(digest);
        ::CryptGetHashParam(md5, HP_HASHVAL, digest, &length, 0);
        ::CryptDestroyHash(sha1);
        ::CryptDestroyHash(md5);
        ::CloseHandle(file);
        ++files;
    }

    void Folder(const std::wstring& folder) {
        std::vector<std::wstring> subfolders;
        WIN32_FIND_DATAW found{};
        HANDLE find = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (find == INVALID_HANDLE_VALUE) return;
        do {
            const std::wstring name = found.cFileName;
            // Following the dot entries would recurse without end; a hidden folder is left out
            // with everything below it.
            if (name == L"." || name == L".." || (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                subfolders.push_back(folder + L"\\" + name);
            else
                File(folder + L"\\" + name);
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
        // Recursing after FindClose keeps one search handle open at a time, however deep the tree.
        for (const auto& sub : subfolders) Folder(sub);
    }
};

}  // namespace

std::size_t ReferenceWalk(const std::u16string& folder) {
    Walk walk;
    if (!::CryptAcquireContextW(&walk.provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return 0;
    walk.Folder(std::wstring(folder.begin(), folder.end()));
    ::CryptReleaseContext(walk.provider, 0);
    return walk.files;
}

}  // namespace hv::bench
