#pragma once
// report_bench's stoplisting run (tests/bench/ListingStopBench_win.cpp).
#include "app/Common_MD5_View.hpp"

namespace hv::bench {

// A tree of `count` empty files; a stop and a close during its listing.
void ListingStopBench(int count);

}  // namespace hv::bench
