/*
 * Turns a WorkProgress into the figures put before a title and into a number from 0 to 10000. Both
 * functions cap files done at files listed and the fraction at 1, but only the number takes
 * listedShare into account.
 */
#include "app/ProgressTitle.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace hv {
namespace {

std::u16string Digits(std::uint64_t n) {
    std::u16string text;
    // The body runs before the test, so 0 gives "0" and not an empty text.
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + n % 10));
        n /= 10;
    } while (n != 0);
    return text;
}

bool ShowsFile(const WorkProgress& p) { return p.fileFraction >= 0; }

// Whole percent, rounded down: 100% only once the file is done.
std::uint64_t Percent(double fraction) {
    return static_cast<std::uint64_t>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100.0));
}

}  // namespace

std::u16string ProgressTitle(const std::u16string& title, const WorkProgress& progress) {
    std::u16string figures;
    if (progress.filesListed > 0)
        figures = Digits(std::min(progress.filesDone, progress.filesListed)) + u"/" + Digits(progress.filesListed);
    if (ShowsFile(progress)) {
        if (!figures.empty()) figures += u" ";
        figures += Digits(Percent(progress.fileFraction)) + u"%";
    }
    return figures.empty() ? title : figures + u" - " + title;
}

std::uint64_t ProgressShare(const WorkProgress& progress) {
    const double file = ShowsFile(progress) ? std::clamp(progress.fileFraction, 0.0, 1.0) : 0.0;
    if (progress.filesListed == 0) return static_cast<std::uint64_t>(std::llround(file * 10000.0));
    const double done = static_cast<double>(std::min(progress.filesDone, progress.filesListed));
    // The current file's fraction counts only while a listed file is left: 1 of 4 at 0.5 gives 1.5
    // / 4 = 0.375, shown as 3750, while 4 of 4 stays at 1.
    const double share = std::min(1.0, (done + (done < static_cast<double>(progress.filesListed) ? file : 0.0)) /
                                           static_cast<double>(progress.filesListed));
    return static_cast<std::uint64_t>(std::llround(share * std::clamp(progress.listedShare, 0.0, 1.0) * 10000.0));
}

}  // namespace hv
