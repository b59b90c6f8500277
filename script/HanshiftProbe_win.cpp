// hanshift_probe <hex UTF-16 text>...: converts each text in turn as the
// program does and prints "<hex UTF-16 result>... <full path of a loaded
// hanshift.dll, or ->". Copied into folder layouts by the tests, since where
// the library is looked for depends on where the program lies. With
// HV_PROBE_OLD_LOADER set, it loads as on Windows 7 without the loader update.
#include <windows.h>

#include <cstdio>
#include <string>

#include "runtime/LibraryLoad_win.hpp"
#include "runtime/WideText_win.hpp"
#include "script/Hanshift_Module.hpp"

int wmain(int argc, wchar_t** argv) {
    if (::GetEnvironmentVariableW(L"HV_PROBE_OLD_LOADER", nullptr, 0) > 0) hv::PretendLoaderLacksSearchFlags(true);
    hv::RestrictLibrarySearch();
    for (int arg = 1; arg < argc || arg == 1; ++arg) {
        std::u16string text;
        for (const wchar_t* p = arg < argc ? argv[arg] : L""; p[0] && p[1] && p[2] && p[3]; p += 4)
            text.push_back(static_cast<char16_t>(std::wcstoul(std::wstring(p, 4).c_str(), nullptr, 16)));
        const std::u16string converted = hv::ConvertGbToBig5(text);
        if (arg > 1) std::printf(" ");
        for (const char16_t c : converted) std::printf("%04X", static_cast<unsigned>(c));
    }
    wchar_t loaded[MAX_PATH] = L"-";
    if (HMODULE module = ::GetModuleHandleW(L"hanshift.dll")) ::GetModuleFileNameW(module, loaded, MAX_PATH);
    std::printf(" %ls\n", loaded);
    return 0;
}
