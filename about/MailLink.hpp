#pragma once
// The suggestion mail's link: a mailto address with a subject and a body that
// ends in today's date, in Chinese date form, the numbers without leading zeros.
#include <string>

namespace hv {

struct CalendarDate {
    int year, month, day;
};

// "mailto:<address>?subject=关于Oakhollow的建议&body=向您提出以下建议:" + three line
// breaks + 20 blanks + "<year> 年 <month> 月 <day> 日". Not percent-encoded.
std::u16string SuggestionMailLink(const std::u16string& address, CalendarDate today);

}  // namespace hv
