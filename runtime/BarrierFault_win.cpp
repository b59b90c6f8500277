/*
 * Keeps one record of the last failure in the process. The noting functions fill a local
 * BarrierFault and hand it to Keep, which numbers and stores it under a mutex and then writes the
 * debugger's line. A failure in a window goes through NoteCaughtException, with its message and
 * class as the call. The noting functions let no exception out, because they run while another
 * failure is being dealt with.
 */
#include "runtime/BarrierFault_win.hpp"

#include <exception>
#include <mutex>

#include "runtime/NumberedError.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

// Program-wide: the digests run on worker threads, and a test reads the
// record from the thread that started them.
std::mutex& RecordLock() {
    static std::mutex lock;
    return lock;
}

// The reference may be used only while RecordLock() is held.
BarrierFault& Record() {
    static BarrierFault record;
    return record;
}

std::u16string Hex(DWORD value) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string out = u"0x";
    for (int shift = 28; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
    return out;
}

std::u16string Widened(const std::string& bytes) {
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    // n is 0 for empty input too, which comes out as an empty string.
    if (n <= 0) return std::u16string(bytes.begin(), bytes.end());
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                          reinterpret_cast<wchar_t*>(out.data()), n);
    return out;
}

// "Hashvane: GBToBig5 (Q:\x\hanshift.dll) stopped by fault 0xC0000005".
std::u16string DebugLine(const BarrierFault& f) {
    std::u16string line = u"Hashvane: ";
    line += f.call;
    if (!f.path.empty()) {
        line += u" (";
        line += f.path;
        line += u')';
    }
    if (f.kind == BarrierFault::Kind::Fault) {
        line += u" stopped by fault ";
    } else {
        line += u" stopped by exception \"";
        line += Widened(f.what);
        line += u"\", code ";
    }
    line += Hex(f.code);
    line += u'\n';
    return line;
}

void Keep(BarrierFault fault) noexcept {
    try {
        {
            const std::lock_guard<std::mutex> hold(RecordLock());
            // Read and raised under one lock, so two threads cannot take the same number. The lock
            // ends before the debug line is built, and the record stays stored even if building
            // that line fails.
            fault.count = Record().count + 1;
            Record() = fault;
        }
        ::OutputDebugStringW(W(DebugLine(fault)));
    } catch (...) {
        // Out of memory while noting a failure: the failure itself was handled.
    }
}

}  // namespace

void NoteBarrierFault(std::u16string_view call, std::u16string_view path, DWORD code) noexcept {
    try {
        BarrierFault fault;
        fault.kind = BarrierFault::Kind::Fault;
        fault.call = call;
        fault.path = path;
        fault.code = code;
        Keep(std::move(fault));
    } catch (...) {
    }
}

void NoteCaughtException(std::u16string_view call, std::u16string_view path) noexcept {
    try {
        BarrierFault fault;
        fault.kind = BarrierFault::Kind::Exception;
        fault.call = call;
        fault.path = path;
        try {
            // Raises the exception being handled once more to learn its type. With none in
            // progress this would end the program through std::terminate, so the caller must be
            // inside a catch block.
            throw;
        } catch (const NumberedError& e) {
            fault.code = static_cast<DWORD>(e.Number());
            fault.what = e.what();
            if (fault.path.empty()) fault.path = e.Source();
        } catch (const std::exception& e) {
            fault.what = e.what();
        } catch (...) {
            fault.what = "unknown exception";
        }
        Keep(std::move(fault));
    } catch (...) {
    }
}

void NoteCaughtInWindow(HWND hwnd, UINT msg) noexcept {
    try {
        // Zeroed, so a failed GetClassNameW leaves an empty class name.
        wchar_t className[256] = {};
        ::GetClassNameW(hwnd, className, 256);
        std::u16string call = u"message ";
        call += Hex(msg);
        call += u" to ";
        call += U16(className);
        NoteCaughtException(call);
    } catch (...) {
    }
}

BarrierFault LastBarrierFault() {
    const std::lock_guard<std::mutex> hold(RecordLock());
    // The copy is made before the lock is released.
    return Record();
}

}  // namespace hv
