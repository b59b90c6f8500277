/*
 * Joins the address, the fixed Chinese wording and the date into one string, taking each part as
 * given, unchecked.
 */
#include "about/MailLink.hpp"

namespace hv {
namespace {

// The digits and sign are ASCII, so widening char by char is enough.
std::u16string Decimal(int n) {
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}

}  // namespace

std::u16string SuggestionMailLink(const std::u16string& address, CalendarDate today) {
    return u"mailto:" + address + u"?subject=关于Oakhollow的建议&body=" + u"向您提出以下建议:" +
           u"\r\n\r\n\r\n" + std::u16string(20, u' ') + Decimal(today.year) + u" 年 " + Decimal(today.month) +
           u" 月 " + Decimal(today.day) + u" 日";
}

}  // namespace hv
