#pragma once
// Libraries are loaded by full path, never found through the current folder
// or PATH. Windows 7 without its 2011 loader update has neither
// SetDefaultDllDirectories nor the LOAD_LIBRARY_SEARCH_* flags: there the
// older safe form stands in (the current folder taken out of the search, the
// library's own folder searched for what it needs).
#include <windows.h>

#include <string>

namespace hv {

// At start-up, before any library is loaded on demand.
void RestrictLibrarySearch();

// Loads the library at the absolute `path`; what it needs comes from its own
// folder or the system folder. Null (with the error set) when it cannot.
HMODULE LoadLibraryByFullPath(const std::u16string& path);

// Whether the loader has the 2011 update's search flags. Tests turn it off to
// take the older form on a system that has them.
bool LoaderHasSearchFlags();
void PretendLoaderLacksSearchFlags(bool lacks);

}  // namespace hv
