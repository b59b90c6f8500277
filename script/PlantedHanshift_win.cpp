// A stand-in hanshift.dll for the tests: whoever loads it gets every byte of
// the text turned into 'X', so a test sees at once that it was used.
#include <windows.h>

extern "C" __declspec(dllexport) INT WINAPI GBToBig5(char* text) {
    INT n = 0;
    for (; text[n] != 0; ++n) text[n] = 'X';
    return n;
}

extern "C" __declspec(dllexport) INT WINAPI Big5ToGB(char* text) { return GBToBig5(text); }
