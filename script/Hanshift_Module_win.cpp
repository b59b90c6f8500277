#include "script/Hanshift_Module.hpp"

#include <windows.h>

#include "runtime/BarrierFault_win.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/LibraryLoad_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/PathText.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"
#include "script/FaultBarrier_win.hpp"
#include "script/PairConversion.hpp"

namespace hv {
namespace {

constexpr UINT kGbCodePage = 936;
constexpr UINT kBig5CodePage = 950;

using ConvertExport = ByteTextExport;

// The first call that finds the library binds its export and keeps one
// reference for the rest of the run, so the load and free of every later call
// only move the library's use count instead of mapping it anew.
struct Binding {
    HMODULE module = nullptr;
    ConvertExport gbToBig5 = nullptr;
    // A library that faulted once is not trusted with another text.
    bool faulted = false;
};

Binding& TheBinding() {
    static Binding binding;
    return binding;
}

ConvertExport BoundExport(HMODULE library, const std::u16string& path) {
    Binding& binding = TheBinding();
    if (binding.module == library) return binding.gbToBig5;
    const auto found = reinterpret_cast<ConvertExport>(reinterpret_cast<void*>(::GetProcAddress(library, "GBToBig5")));
    if (!found || binding.module) return found;
    binding.module = LoadLibraryByFullPath(path);
    binding.gbToBig5 = binding.module == library ? found : nullptr;
    return found;
}

std::optional<BytePair> GbPairOf(char16_t c) {
    const wchar_t wide = static_cast<wchar_t>(c);
    char bytes[4];
    BOOL usedDefault = FALSE;
    const int n = ::WideCharToMultiByte(kGbCodePage, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, sizeof(bytes), nullptr,
                                        &usedDefault);
    if (n != 2 || usedDefault) return std::nullopt;
    wchar_t back = 0;
    if (::MultiByteToWideChar(kGbCodePage, MB_ERR_INVALID_CHARS, bytes, 2, &back, 1) != 1 || back != wide)
        return std::nullopt;
    return BytePair{static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1])};
}

std::optional<char16_t> Big5CharOf(BytePair pair) {
    const char bytes[2] = {static_cast<char>(pair.lead), static_cast<char>(pair.trail)};
    wchar_t wide[2] = {};
    if (::MultiByteToWideChar(kBig5CodePage, MB_ERR_INVALID_CHARS, bytes, 2, wide, 2) != 1) return std::nullopt;
    return static_cast<char16_t>(wide[0]);
}

const PairCodec& GbToBig5Codec() {
    static const PairCodec codec{GbPairOf, Big5CharOf, BytePair{0xA1, 0x40}, u'\u3000'};
    return codec;
}

}  // namespace

std::u16string HanshiftLibraryPath() {
    const std::u16string folder = ProgramFolder();
    std::u16string parent = ParentFolderName(folder);
    if (parent.empty()) parent = folder;  // the program sits at a drive root
    return JoinPath(JoinPath(parent, u"Librarys"), u"hanshift.dll");
}

std::u16string ConvertGbToBig5(const std::u16string& text) {
    std::u16string path;
    try {
        if (text.empty() || TheBinding().faulted) return text;
        path = ExtendedLengthPathIfLong(HanshiftLibraryPath());
        // Only this file, never a namesake found through the current folder or PATH.
        ScopedModule library(LoadLibraryByFullPath(path));
        if (!library) return text;
        const ConvertExport gbToBig5 = BoundExport(library.Get(), path);
        if (!gbToBig5) return text;
        return ConvertThroughPairs(text, GbToBig5Codec(), [gbToBig5, &path](char* bytes) -> std::int32_t {
            std::int32_t count = 0;
            if (CallBehindFaultBarrier(gbToBig5, bytes, count, u"GBToBig5", path)) return count;
            TheBinding().faulted = true;
            return -1;
        });
    } catch (...) {
        NoteCaughtException(u"ConvertGbToBig5", path);
        return text;
    }
}

}  // namespace hv
