// convert_bench: the cost of one ConvertGbToBig5 call on a 20-character text
// under Wine, the per-call load and free of the library included. Lies in the
// distribution tree, so it finds the library as the program does.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "script/Hanshift_Module.hpp"

int wmain() {
    const std::u16string text = u"文件名称：D:\\数据\\报告-12.txt";  // 20 characters
    using Clock = std::chrono::steady_clock;
    const auto first = Clock::now();
    const std::u16string converted = hv::ConvertGbToBig5(text);
    const double firstMicros = std::chrono::duration<double, std::micro>(Clock::now() - first).count();
    if (converted == text) {
        std::printf("convert_bench: the library was not found; nothing to measure\n");
        return 1;
    }
    double best = 1e30;
    const int calls = 20000;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i) hv::ConvertGbToBig5(text);
        best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls);
    }
    std::printf("ConvertGbToBig5, %zu characters: first call %.1f us, then %.2f us a call (best of 5 x %d)\n",
                text.size(), firstMicros, best, calls);
    return 0;
}
