// A stand-in hanshift.dll for the tests that faults inside its conversion,
// after it has begun to rewrite the text, as a damaged library can.
#include <windows.h>

extern "C" __declspec(dllexport) INT WINAPI GBToBig5(char* text) {
    text[0] = 'X';
    volatile char* nowhere = nullptr;
    return *nowhere;
}

extern "C" __declspec(dllexport) INT WINAPI Big5ToGB(char* text) { return GBToBig5(text); }
