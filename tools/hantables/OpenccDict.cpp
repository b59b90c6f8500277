/*
 * Turns a compiled OpenCC dictionary into a map in memory: the opencc_dict tool writes it out as
 * text, the text is parsed line by line and then deleted. The tool and the dictionary are checked
 * before anything runs, so a missing installation is told apart from a failed conversion.
 */
#include "tools/hantables/OpenccDict.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/hantables/Charsets.hpp"

extern char** environ;

namespace hv::hantables {

namespace {

// Runs the tool by its full path (no shell, no PATH search) and waits for it.
int RunTool(const std::filesystem::path& tool, std::vector<std::string> args) {
    // argv points into the strings of args, so args must not grow or change once the pointers are
    // taken.
    args.insert(args.begin(), tool.string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A tool ended by a signal gives -1, so the caller needs to compare with 0 only.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

CharDict LoadOpenccDict(const std::filesystem::path& openccDict, const std::filesystem::path& ocd2,
                        const std::filesystem::path& workDir) {
    if (access(openccDict.c_str(), X_OK) != 0) {
        throw MissingSource("opencc_dict is not installed at " + openccDict.string() + " (package opencc)");
    }
    if (!std::filesystem::is_regular_file(ocd2)) {
        throw MissingSource("OpenCC dictionary " + ocd2.string() + " is not installed (package libopencc1.1)");
    }
    // The text is named after the dictionary: STCharacters.ocd2 becomes STCharacters.txt in
    // workDir.
    const auto text = workDir / (ocd2.stem().string() + ".txt");
    if (RunTool(openccDict, {"-i", ocd2.string(), "-o", text.string(), "-f", "ocd2", "-t", "text"}) != 0) {
        throw std::runtime_error("opencc_dict failed to convert " + ocd2.string());
    }

    IconvConverter utf8("UTF-32LE", "UTF-8");
    CharDict dict;
    std::ifstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // "key<TAB>candidate candidate ..."
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const auto key = DecodeUtf8(utf8, line.substr(0, tab));
        if (!key || key->size() != 1) continue;
        std::vector<char32_t> candidates;
        std::istringstream rest(line.substr(tab + 1));
        std::string word;
        while (rest >> word) {
            const auto c = DecodeUtf8(utf8, word);
            if (c && c->size() == 1) candidates.push_back((*c)[0]);
        }
        // FirstCandidate calls front() unchecked, so a key left without candidates must not be
        // stored. For a repeated key emplace keeps the earlier entry.
        if (!candidates.empty()) dict.emplace((*key)[0], std::move(candidates));
    }
    in.close();
    std::filesystem::remove(text);
    // This also catches a text file that could not be opened, since the loop then reads nothing.
    if (dict.empty()) throw std::runtime_error("no entries read from " + ocd2.string());
    return dict;
}

char32_t FirstCandidate(const CharDict& dict, char32_t c) {
    const auto it = dict.find(c);
    return it == dict.end() ? c : it->second.front();
}

}  // namespace hv::hantables
