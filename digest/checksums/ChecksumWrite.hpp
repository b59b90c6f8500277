#pragma once
// The bytes of the files "save" writes: checksum lists other tools read back
// (md5sum -c, sha1sum -c, sha256sum -c, SFV checkers), UTF-8 without a mark
// and with LF line ends, and the saved report, UTF-8 with a mark and CR LF.
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// The name a list in `folder` gives the file at `path` inside it: the rest of
// the path after the folder, with "/" between folders ("sub/a.txt"). None
// when `path` does not start with the folder and a separator.
std::optional<std::u16string> RelativeListName(std::u16string_view folder, std::u16string_view path);

// "<lower-case hex> *<name>\n". A name holding "\", LF or CR is written in the
// escaped form ("\" first, then "\\", "\n" and "\r" in the name). "/" in the
// name separates folders. None for an empty name or one that is not valid
// UTF-16 (an unpaired surrogate could not be found again from its UTF-8).
std::optional<std::string> GnuListLine(std::u16string_view hex, std::u16string_view name);

// "<name> <upper-case hex>\n", the form SFV tools write. SFV has no escapes,
// so a name with an LF or CR, one that would read as a comment (";" or "#"
// first), one starting with U+FEFF (read as the list's mark when first), one ending in a blank (read back without it) and one that would
// make the line read as another form cannot be written: none for those, as
// for the names GnuListLine refuses.
std::optional<std::string> SfvListLine(std::u16string_view name, std::u16string_view hex);

// The result box's text as a saved report: a UTF-8 mark, then the text with
// every line end, CR LF or a lone CR or LF, written as CR LF.
std::string ReportFileBytes(std::u16string_view text);

}  // namespace hv
