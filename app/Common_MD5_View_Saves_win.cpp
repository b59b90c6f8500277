// The result box's context menu: the edit control's own commands, then
// saving the report and saving the last folder report as a checksum list.
#include "app/Common_MD5_View.hpp"

#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "app/SaveFileAtomically_win.hpp"
#include "app/UnshownBlocks_win.hpp"
#include "digest/checksums/ChecksumWrite.hpp"
#include "runtime/NumberText.hpp"
#include "runtime/PathText.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

constexpr char16_t kSaveReportItem[] = u"保存报告…";
constexpr char16_t kSaveListItem[] = u"保存校验文件…";
constexpr char16_t kWriteSha256Item[] = u"写出SHA256值";
constexpr char16_t kReportFilter[] = u"文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*";
constexpr char16_t kReportName[] = u"Hashvane报告.txt";
constexpr char16_t kSaveFailed[] = u"保存失败：";

// The edit control's commands, by the message each sends the box, with the
// texts they have where the system offers none of its own.
struct EditCommand {
    UINT message;
    const char16_t* fallback;
};
constexpr EditCommand kEditCommands[] = {
    {WM_UNDO, u"&Undo"}, {WM_CUT, u"Cu&t"}, {WM_COPY, u"&Copy"},
    {WM_PASTE, u"&Paste"}, {WM_CLEAR, u"&Delete"}, {EM_SETSEL, u"Select &All"},
};

// The texts of the edit control's own menu in user32, in the system's
// language: Windows has it as menu 1, Wine by name. Items are known by the
// message they stand for (undo may be either of its two).
std::vector<std::u16string> SystemEditTexts() {
    std::vector<std::u16string> texts(std::size(kEditCommands));
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = kEditCommands[i].fallback;
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    HMENU loaded = user32 ? ::LoadMenuW(user32, MAKEINTRESOURCEW(1)) : nullptr;
    if (!loaded && user32) loaded = ::LoadMenuW(user32, L"EDITMENU");
    if (!loaded) return texts;
    HMENU items = ::GetSubMenu(loaded, 0);
    if (!items) items = loaded;
    for (int at = 0; at < ::GetMenuItemCount(items); ++at) {
        wchar_t text[128] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_STRING;
        item.dwTypeData = text;
        item.cch = static_cast<UINT>(std::size(text));
        if (!::GetMenuItemInfoW(items, static_cast<UINT>(at), TRUE, &item) || text[0] == L'\0') continue;
        const UINT id = item.wID == static_cast<UINT>(EM_UNDO) ? static_cast<UINT>(WM_UNDO) : item.wID;
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (kEditCommands[i].message == id) texts[i] = U16(text);
    }
    ::DestroyMenu(loaded);
    return texts;
}

void AddItem(HMENU menu, UINT id, const std::u16string& text, bool enabled) {
    ::AppendMenuW(menu, static_cast<UINT>(MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED)), id, W(text));
}

bool SameFolder(const std::u16string& a, const std::u16string& b) {
    const auto trimmed = [](std::u16string s) {
        while (s.size() > 3 && (s.back() == u'\\' || s.back() == u'/')) s.pop_back();
        return s;
    };
    const std::u16string x = trimmed(a), y = trimmed(b);
    return ::CompareStringOrdinal(W(x), static_cast<int>(x.size()), W(y), static_cast<int>(y.size()), TRUE) == CSTR_EQUAL;
}

// `path` with "/" between its folders and after its last.
std::u16string Slashed(std::u16string path) {
    std::replace(path.begin(), path.end(), u'\\', u'/');
    if (path.empty() || path.back() != u'/') path += u'/';
    return path;
}

// How a list saved in `listFolder` names the files of `reported`: from the
// list's folder when the reported folder lies inside it, or by full path.
std::u16string NamePrefix(const std::u16string& listFolder, const std::u16string& reported) {
    if (SameFolder(listFolder, reported)) return {};
    std::u16string inside = listFolder;
    if (!inside.empty() && inside.back() != u'\\') inside += u'\\';
    if (reported.size() > inside.size() &&
        ::CompareStringOrdinal(W(inside), static_cast<int>(inside.size()), W(reported), static_cast<int>(inside.size()),
                               TRUE) == CSTR_EQUAL)
        return Slashed(reported.substr(inside.size()));
    return Slashed(reported);
}

std::u16string FolderNameOf(const std::u16string& folder) {
    std::u16string name = folder;
    while (!name.empty() && (name.back() == u'\\' || name.back() == u'/')) name.pop_back();
    const std::size_t slash = name.find_last_of(u"\\/");
    if (slash != std::u16string::npos) name = name.substr(slash + 1);
    if (name.size() == 2 && name[1] == u':') name.pop_back();  // a drive's root: its letter
    return name;
}


// A list format's name, as the save dialog's types and its notes give it.
std::u16string FormatName(ChecksumAlgorithm algorithm) {
    switch (algorithm) {
        case ChecksumAlgorithm::Crc32: return u"SFV (CRC32)";
        case ChecksumAlgorithm::Md5: return u"MD5";
        case ChecksumAlgorithm::Sha1: return u"SHA1";
        case ChecksumAlgorithm::Sha256: return u"SHA-256";
        case ChecksumAlgorithm::Sha384: return u"SHA-384";
        case ChecksumAlgorithm::Sha512: return u"SHA-512";
    }
    return {};
}

}  // namespace

HMENU Common_MD5_View::BuildResultBoxMenu() {
    HMENU menu = ::CreatePopupMenu();
    if (!menu) return nullptr;
    const HWND box = Text1.Hwnd();
    DWORD start = 0, end = 0;
    ::SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool selection = start != end;
    const bool hasText = ::GetWindowTextLengthW(box) > 0;
    const bool writable = (::GetWindowLongW(box, GWL_STYLE) & ES_READONLY) == 0;
    const bool enabled[] = {
        writable && ::SendMessageW(box, EM_CANUNDO, 0, 0) != 0,
        writable && selection,
        selection,
        writable && ::IsClipboardFormatAvailable(CF_UNICODETEXT),
        writable && selection,
        hasText,
    };
    const std::vector<std::u16string> texts = SystemEditTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        AddItem(menu, kEditCommands[i].message, texts[i], enabled[i]);
        if (i == 0 || i == 4) ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AddItem(menu, kSaveReportCommand, Shown(kSaveReportItem), hasText);
    AddItem(menu, kSaveChecksumListCommand, Shown(kSaveListItem), folderToSave_ != nullptr);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, static_cast<UINT>(MF_STRING | (settings_.writeSha256 ? MF_CHECKED : MF_UNCHECKED)), kWriteSha256Command,
                  W(Shown(kWriteSha256Item)));
    return menu;
}

void Common_MD5_View::OnContextCommand(int id) {
    const HWND box = Text1.Hwnd();
    switch (id) {
        case WM_UNDO:
        case WM_CUT:
        case WM_COPY:
        case WM_PASTE:
        case WM_CLEAR: ::SendMessageW(box, static_cast<UINT>(id), 0, 0); break;
        case EM_SETSEL: ::SendMessageW(box, EM_SETSEL, 0, -1); break;
        case kSaveReportCommand: SaveReport(); break;
        case kSaveChecksumListCommand: SaveChecksumList(); break;
        case kWriteSha256Command:
            settings_.writeSha256 = !settings_.writeSha256;
            StoreUserSettings(SettingsFile, settings_);
            break;
        default: break;
    }
}

void Common_MD5_View::Text1_ContextMenu(LPARAM at) {
    if (dialogOpen_ || Closing()) return;
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (point.x == -1 && point.y == -1) {  // from the keyboard: at the box's corner
        point = POINT{0, 0};
        ::ClientToScreen(Text1.Hwnd(), &point);
    }
    HMENU menu = BuildResultBoxMenu();
    if (!menu) return;
    ::SetFocus(Text1.Hwnd());
    const int chosen = static_cast<int>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x,
                                                         point.y, 0, hwnd_, nullptr));
    ::DestroyMenu(menu);
    if (chosen != 0 && hwnd_) OnContextCommand(chosen);
}

void Common_MD5_View::SaveReport() {
    if (dialogOpen_ || Closing()) return;
    std::u16string chosen;
    int filter = 1;
    if (!InDialog([&] { return SaveFile && SaveFile(hwnd_, Shown(kReportFilter), Shown(kReportName), {}, chosen, filter); }) ||
        chosen.empty() || !hwnd_)
        return;
    SaveOrSayWhy(chosen, ReportFileBytes(Text1.Text()));
}

void Common_MD5_View::SaveChecksumList() {
    if (dialogOpen_ || Closing() || !folderToSave_) return;
    // Held apart: a folder report that ends while the dialog is open replaces the one to save.
    const std::shared_ptr<const ReportedFolder> folder = folderToSave_;
    std::vector<ChecksumAlgorithm> formats{ChecksumAlgorithm::Md5};
    for (const ChecksumAlgorithm a : {ChecksumAlgorithm::Sha1, ChecksumAlgorithm::Crc32, ChecksumAlgorithm::Sha256})
        if (folder->Has(a)) formats.push_back(a);
    std::u16string filter;
    for (const ChecksumAlgorithm a : formats) {
        const std::u16string extension(ChecksumListExtension(a));
        if (!filter.empty()) filter += u"|";
        filter += FormatName(a) + Shown(u" 校验文件") + u" (*" + extension + u")|*" + extension;
    }
    std::u16string chosen;
    int index = 1;
    const std::u16string defaultName = FolderNameOf(folder->Folder()) + std::u16string(ChecksumListExtension(formats[0]));
    if (!InDialog([&] { return SaveFile && SaveFile(hwnd_, filter, defaultName, folder->Folder(), chosen, index); }) ||
        chosen.empty() || !hwnd_)
        return;
    ChecksumAlgorithm algorithm = formats[static_cast<std::size_t>(std::clamp<int>(index, 1, static_cast<int>(formats.size())) - 1)];
    // The name and the lines always agree. A name that says its format
    // (typed over the type box's) is written so, as the user typed it, when
    // the report has those values; one whose format the report lacks is not
    // saved at all: any other lines under that name would lie. A name that
    // says no format takes the chosen one's extension.
    if (const std::optional<ChecksumAlgorithm> named = ChecksumListAlgorithm(chosen)) {
        if (std::find(formats.begin(), formats.end(), *named) == formats.end()) {
            const std::u16string kind = FormatName(*named);
            AppendNote(Shown(u"校验文件未保存：文件名表明是 " + kind + u" 校验文件，但报告中没有 " + kind + u" 值"));
            return;
        }
        algorithm = *named;
    } else {
        chosen += ChecksumListExtension(algorithm);
    }
    const ReportedFolder::List list = folder->ListOf(algorithm, NamePrefix(ParentFolderName(chosen), folder->Folder()));
    if (!SaveOrSayWhy(chosen, list.bytes)) return;
    if (const std::optional<std::size_t> listed = folder->StoppedOf())
        AppendNote(Shown(u"此校验文件只含停止前报告的 " + Decimal(folder->Files()) + u" 个文件，共 " + Decimal(*listed) +
                         u" 个"));
    if (list.unnamed > 0) AppendNote(Shown(u"有 " + Decimal(list.unnamed) + u" 个文件的名称无法写入校验文件，已略去"));
    if (list.valueless > 0) AppendNote(Shown(u"有 " + Decimal(list.valueless) + u" 个文件没有可写入的值，已略去"));
}

bool Common_MD5_View::SaveOrSayWhy(const std::u16string& path, const std::string& bytes) {
    const DWORD error = SaveFileAtomically(path, bytes);
    if (error != 0) AppendNote(Shown(kSaveFailed) + SystemErrorText(error));
    return error == 0;
}

void Common_MD5_View::AppendNote(const std::u16string& line) {
    AppendAfterPending(Text1, unshown_, line + kLineEnd + kLineEnd);
    EnableCopyAndClear();
}

}  // namespace hv
