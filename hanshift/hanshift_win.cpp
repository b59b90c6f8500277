// hanshift.dll: the two stdcall exports over the platform-free scan. The DLL
// is built without the C and C++ runtimes (it imports kernel32 only), so this
// file uses no exceptions, no static objects and no library calls.
#include <windows.h>

#include "hanshift/HanScan.hpp"

namespace {

enum class Charset { GB, BIG5 };

// The table as the call holds it: found, loaded and locked on this module,
// released again by FreeTable.
struct Table {
    HGLOBAL loaded;
    const std::uint8_t* cells;
    std::size_t size;
};

// Our own module, taken from the address of code inside it; the reference
// count is left alone so nothing has to be released.
HMODULE OwnModule() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&OwnModule), &module)) {
        return nullptr;
    }
    return module;
}

// True when [data, data + size) lies inside the module's mapped image. A
// resource whose recorded address or size reaches past the image (a damaged
// file) would otherwise send the scan into memory that is not there.
bool InsideImage(HMODULE module, const void* data, std::size_t size) {
    const auto* base = reinterpret_cast<const std::uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return false;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return false;
    const std::size_t imageSize = nt->OptionalHeader.SizeOfImage;
    const auto* at = static_cast<const std::uint8_t*>(data);
    if (at < base) return false;
    const auto offset = static_cast<std::size_t>(at - base);
    return offset <= imageSize && size <= imageSize - offset;
}

bool LoadCharsetTable(Charset which, Table& table) {
    const HMODULE module = OwnModule();
    if (module == nullptr) return false;
    const HRSRC found = FindResourceW(module, which == Charset::GB ? L"GB" : L"BIG5", L"HANTABLE");
    if (found == nullptr) return false;
    table.loaded = LoadResource(module, found);
    if (table.loaded == nullptr) return false;
    table.cells = static_cast<const std::uint8_t*>(LockResource(table.loaded));
    table.size = SizeofResource(module, found);
    if (table.cells == nullptr || !InsideImage(module, table.cells, table.size)) {
        FreeResource(table.loaded);
        return false;
    }
    return true;
}

void FreeTable(const Table& table) { FreeResource(table.loaded); }

}  // namespace

extern "C" {

// Nothing to set up or tear down: each call finds its own table.
BOOL WINAPI DllMainCRTStartup(HINSTANCE, DWORD, LPVOID) { return TRUE; }

int WINAPI Big5ToGB(char* text) {
    Table table;
    if (!LoadCharsetTable(Charset::BIG5, table)) return 0;
    const std::int32_t count = hv::hanshift::ScanBig5ToGB(table.cells, table.size, text);
    FreeTable(table);
    return count;
}

int WINAPI GBToBig5(char* text) {
    Table table;
    if (!LoadCharsetTable(Charset::GB, table)) return 0;
    const std::int32_t count = hv::hanshift::ScanGBToBig5(table.cells, table.size, text);
    FreeTable(table);
    return count;
}

}  // extern "C"
