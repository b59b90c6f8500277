#include "digest/checksums/ChecksumListText.hpp"

#include <algorithm>

#include "runtime/Utf8Text.hpp"

namespace hv {
namespace {

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;

bool IsLineEnd(std::uint8_t b) { return b == kCr || b == kLf; }

bool StartsWith(const std::string& bytes, std::string_view mark) {
    return bytes.size() >= mark.size() && std::string_view(bytes).substr(0, mark.size()) == mark;
}

// Whether `bytes` could still grow into `mark`, or already holds it.
bool CouldBe(const std::string& bytes, std::string_view mark) {
    const std::size_t n = std::min(bytes.size(), mark.size());
    return std::string_view(bytes).substr(0, n) == mark.substr(0, n);
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

}  // namespace

ListTextReader::ListTextReader(AnsiDecoder ansi) : ansi_(std::move(ansi)) {}

std::size_t ListTextReader::BufferedBytes() const { return head_.size() + bytes_.size() + units_.size() * 2; }

void ListTextReader::Decide(bool atEnd) {
    const std::pair<std::string_view, ListTextEncoding> marks[] = {
        {kUtf8Mark, ListTextEncoding::Utf8},
        {kUtf16LeMark, ListTextEncoding::Utf16Le},
        {kUtf16BeMark, ListTextEncoding::Utf16Be},
    };
    bool open = false;
    for (const auto& [mark, encoding] : marks) {
        if (StartsWith(head_, mark)) {
            encoding_ = encoding;
            head_.erase(0, mark.size());
            return;
        }
        open = open || CouldBe(head_, mark);
    }
    if (!open || atEnd) encoding_ = ListTextEncoding::Unmarked;
}

void ListTextReader::Feed(std::span<const std::uint8_t> bytes, const ListLineSink& sink) {
    std::size_t used = 0;
    while (encoding_ == ListTextEncoding::Undecided && used < bytes.size()) {
        head_.push_back(static_cast<char>(bytes[used++]));
        Decide(false);
    }
    if (encoding_ == ListTextEncoding::Undecided) return;
    if (!head_.empty()) {
        const std::string head = std::move(head_);
        head_.clear();
        Consume({reinterpret_cast<const std::uint8_t*>(head.data()), head.size()}, sink);
    }
    Consume(bytes.subspan(used), sink);
}

void ListTextReader::Finish(const ListLineSink& sink) {
    if (encoding_ == ListTextEncoding::Undecided) {
        Decide(true);
        Feed({}, sink);
    }
    if (oddByte_) {
        // Half a unit at the end of a UTF-16 list: an unreadable character.
        oddByte_.reset();
        AppendUnit(0xFFFD, sink);
    }
    if (tooLong_ || !bytes_.empty() || !units_.empty()) EndLine(sink);
    afterCr_ = false;
}

void ListTextReader::Consume(std::span<const std::uint8_t> bytes, const ListLineSink& sink) {
    if (encoding_ == ListTextEncoding::Utf16Le || encoding_ == ListTextEncoding::Utf16Be)
        ConsumeUnits(bytes, sink);
    else
        ConsumeBytes(bytes, sink);
}

void ListTextReader::ConsumeBytes(std::span<const std::uint8_t> bytes, const ListLineSink& sink) {
    auto at = bytes.begin();
    while (at != bytes.end()) {
        if (afterCr_) {
            afterCr_ = false;
            if (*at == kLf) {
                ++at;
                continue;
            }
        }
        const auto end = std::find_if(at, bytes.end(), IsLineEnd);
        if (!tooLong_) {
            const auto room = static_cast<std::ptrdiff_t>(kMaxListLineBytes - bytes_.size());
            if (end - at > room) {
                tooLong_ = true;
                bytes_.clear();
            } else {
                bytes_.append(at, end);
            }
        }
        if (end == bytes.end()) return;
        afterCr_ = *end == kCr;
        EndLine(sink);
        at = end + 1;
    }
}

void ListTextReader::ConsumeUnits(std::span<const std::uint8_t> bytes, const ListLineSink& sink) {
    const bool little = encoding_ == ListTextEncoding::Utf16Le;
    for (const std::uint8_t b : bytes) {
        if (!oddByte_) {
            oddByte_ = b;
            continue;
        }
        const std::uint8_t first = *oddByte_;
        oddByte_.reset();
        AppendUnit(static_cast<char16_t>(little ? first | (b << 8) : (first << 8) | b), sink);
    }
}

void ListTextReader::AppendUnit(char16_t unit, const ListLineSink& sink) {
    if (afterCr_) {
        afterCr_ = false;
        if (unit == kLf) return;
    }
    if (unit == kCr || unit == kLf) {
        afterCr_ = unit == kCr;
        EndLine(sink);
        return;
    }
    if (tooLong_) return;
    if ((units_.size() + 1) * 2 > kMaxListLineBytes) {
        tooLong_ = true;
        units_.clear();
        return;
    }
    units_.push_back(unit);
}

std::u16string ListTextReader::DecodeBytes() const {
    if (encoding_ == ListTextEncoding::Unmarked) {
        if (auto text = DecodeUtf8Strict(bytes_)) return std::move(*text);
        if (ansi_) return ansi_(bytes_);
    }
    return DecodeUtf8Lenient(bytes_);
}

void ListTextReader::EndLine(const ListLineSink& sink) {
    ListTextLine line;
    line.number = ++lines_;
    line.tooLong = tooLong_;
    std::u16string decoded;
    if (!tooLong_) {
        if (encoding_ == ListTextEncoding::Utf16Le || encoding_ == ListTextEncoding::Utf16Be) {
            line.text = units_;
        } else {
            decoded = DecodeBytes();
            line.text = decoded;
        }
    }
    sink(line);
    bytes_.clear();
    units_.clear();
    tooLong_ = false;
}

}  // namespace hv
