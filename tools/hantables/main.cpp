// hantables: writes hanshift's code tables GB.tbl and BIG5.tbl
// from glibc's iconv converters and OpenCC's character dictionaries.
//
//   hantables --out-dir DIR [--stats] [--opencc-dir DIR] [--opencc-dict PATH]
//   hantables --stats
//
// Exit status: 0 done, 1 failure, 2 usage, 77 a data source is not installed.
#include "tools/hantables/TableBuilder.hpp"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;
using namespace hv::hantables;

namespace {

constexpr int kExitMissingSource = 77;

struct Options {
    fs::path outDir;
    bool stats = false;
    // The two defaults are macros set when the tool is built; the command line can replace them.
    fs::path openccDir = HANTABLES_OPENCC_DIR;
    fs::path openccDict = HANTABLES_OPENCC_DICT;
};

// An option that needs a value but stands last matches no branch and makes the whole line invalid.
// When an option is repeated, the later value wins.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--stats") {
            o.stats = true;
        } else if (a == "--out-dir" && hasValue) {
            o.outDir = argv[++i];
        } else if (a == "--opencc-dir" && hasValue) {
            o.openccDir = argv[++i];
        } else if (a == "--opencc-dict" && hasValue) {
            o.openccDict = argv[++i];
        } else {
            return false;
        }
    }
    // With neither statistics nor an output folder there would be nothing to produce.
    return o.stats || !o.outDir.empty();
}

// A private scratch folder for opencc_dict's text output, removed on exit.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp replaces the X characters in place, so the name must be a writable string and is
        // read only after the call.
        std::string name = (fs::temp_directory_path() / "hantables.XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder");
        path_ = name;
    }
    ~ScratchDir() {
        // The error_code form does not throw on a failed removal; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the disk only on closing, so the check comes afterwards. The stream
    // keeps its failed state, so one check covers opening, writing and closing.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

int Run(const Options& o) {
    // The converters are opened first, so a missing one is reported before any dictionary is
    // converted.
    Gb2312 gb;
    Big5 big5;
    ScriptDicts dicts;
    {
        // The scratch folder lives only for this block: once the dictionaries are in memory it is
        // removed, also when a load throws.
        ScratchDir scratch;
        const auto load = [&](const char* name) {
            return LoadOpenccDict(o.openccDict, o.openccDir / (std::string(name) + ".ocd2"), scratch.path());
        };
        dicts.stCharacters = load("STCharacters");
        dicts.twVariants = load("TWVariants");
        dicts.tsCharacters = load("TSCharacters");
        dicts.twVariantsRev = load("TWVariantsRev");
    }
    // Both tables are complete before a file is opened, so a failure up to here leaves existing
    // tables untouched.
    const Tables tables = BuildTables(gb, big5, dicts);
    if (!o.outDir.empty()) {
        fs::create_directories(o.outDir);
        WriteFile(o.outDir / "GB.tbl", tables.gb);
        WriteFile(o.outDir / "BIG5.tbl", tables.big5);
    }
    if (o.stats) std::cout << Statistics(tables, gb, big5);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) {
        std::cerr << "usage: hantables [--out-dir DIR] [--stats] [--opencc-dir DIR] [--opencc-dict PATH]\n";
        return 2;
    }
    // MissingSource is itself a std::exception, so its handler must come first, or status 77 would
    // become 1.
    try {
        return Run(options);
    } catch (const MissingSource& e) {
        std::cerr << "hantables: data source missing: " << e.what() << "\n";
        return kExitMissingSource;
    } catch (const std::exception& e) {
        std::cerr << "hantables: " << e.what() << "\n";
        return 1;
    }
}
