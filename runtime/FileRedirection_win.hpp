#pragma once
// A 32-bit program on 64-bit Windows sees System32 redirected to SysWOW64, so
// a system file the user named would be read, listed or versioned from the
// other folder. While a FileRedirectionOff lives, this thread's file calls
// see the path as named. The loader needs the redirection to find system
// DLLs, so one lives only around file calls that load no library.

namespace hv {

class FileRedirectionOff {
public:
    // A no-op where the system has no WoW64 (the calls are looked up at run time).
    FileRedirectionOff();
    ~FileRedirectionOff();
    FileRedirectionOff(const FileRedirectionOff&) = delete;
    FileRedirectionOff& operator=(const FileRedirectionOff&) = delete;

private:
    void* previous_ = nullptr;
    bool off_ = false;
};

// `call()` made with the redirection off; its error stays for GetLastError.
template <typename Call>
auto AsNamed(Call&& call) {
    const FileRedirectionOff off;
    return call();
}

}  // namespace hv
