#pragma once
// The report block of one file, from the file itself: each value is taken in
// its own step, and a step that fails leaves out exactly its line.
#include <string>

#include "digest/BinaryFileStream_Class.hpp"
#include "digest/CRC32_Class.hpp"
#include "digest/ReportBlock.hpp"

namespace hv {

// `stream` and `crc` may serve many files in turn (a folder report uses one of
// each). The file is read once for the CRC32, and only when its line is on,
// and once for each digest.
std::u16string ComposeFileReport(const ReportOptions& options, const std::u16string& path,
                                 BinaryFileStream_Class& stream, const CRC32_Class& crc,
                                 const TextConverter& convert);

}  // namespace hv
