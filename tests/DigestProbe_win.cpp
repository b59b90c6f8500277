// digest_probe <path>: "<length> <crc32> <md5> <sha1> <sha256> <sha384> <sha512>"
// of one file, through the program's own stream, CRC and digest routines; the
// last two from one read of the file, as a list's entries take them.
#include <windows.h>

#include <cstdio>
#include <string>

#include "digest/BinaryFileStream_Class.hpp"
#include "digest/CRC32_Class.hpp"
#include "digest/FileDigests_win.hpp"
#include "digest/HexText.hpp"
#include "digest/MD5_SHA1_View_Module.hpp"
#include "runtime/NumberedError.hpp"
#include "runtime/WideText_win.hpp"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: digest_probe <path>\n");
        return 2;
    }
    const std::u16string path = hv::U16(argv[1]);
    try {
        hv::BinaryFileStream_Class stream;
        stream.SetFile(path);
        const long long length = stream.Length();
        const auto crc = static_cast<std::uint32_t>(hv::CRC32_Class().GetFileCrc32(stream));
        const std::u16string md5 = hv::GetFileHash(path, hv::CALG_MD5_ID);
        const std::u16string sha1 = hv::GetFileHash(path, hv::CALG_SHA1_ID);
        const std::u16string sha256 = hv::GetFileHash(path, hv::CALG_SHA256_ID);
        hv::DigestChoice longer;
        longer.sha384 = longer.sha512 = true;
        const hv::FileDigests both = hv::DigestFile(path, longer);
        if (!both.sha384 || !both.sha512) throw hv::NumberedError(hv::NumberedError::FileNotFound);
        const std::u16string line =
            hv::Crc32Text(crc) + u" " + md5 + u" " + sha1 + u" " + sha256 + u" " + *both.sha384 + u" " + *both.sha512;
        std::printf("%lld %s\n", length, std::string(line.begin(), line.end()).c_str());
    } catch (const hv::NumberedError& e) {
        std::fprintf(stderr, "digest_probe: error %d\n", static_cast<int>(e.Number()));
        return 1;
    }
    return 0;
}
