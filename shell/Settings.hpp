#pragma once
// Built-in addresses of the program, in one place.
namespace hv::settings {

// The maker's web site, opened by the about-the-author command.
inline constexpr char16_t kMakerSiteAddress[] = u"https://www.hashvane.example/";

}  // namespace hv::settings

namespace hv::settings {

// The maker's toolbox, presented by the more-tools window. Invented names and
// reserved example domains.
inline constexpr char16_t kForumAddress[] = u"https://forum.oakhollow.example";
inline constexpr char16_t kShopAddress[] = u"https://shop.oakhollow.example";
inline constexpr char16_t kDownloadAddress[] = u"https://downloads.example.com/tools/oakhollow2013.html";
inline constexpr char16_t kAuthorMail[] = u"author@oakhollow.example";
inline constexpr char16_t kAuthorName[] = u"林远山";
inline constexpr char16_t kRightsNotice[] = u"版权所有 (C) 2013 林远山，保留所有权利.";

}  // namespace hv::settings
