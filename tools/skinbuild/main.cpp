// hv_skinbuild MANIFEST OUTPUT [--preview PREVIEW.bmp]
// Builds a skin file from a manifest of pictures and numbers (format in
// skin/SKIN_FORMAT.md). Nothing is written unless the skin is complete.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/skinbuild/BmpFile.hpp"
#include "tools/skinbuild/Manifest.hpp"
#include "tools/skinbuild/Preview.hpp"
#include "tools/skinbuild/SkinCheck.hpp"

namespace {

constexpr int kPreviewWidth = 500;

void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Written beside the target and renamed, so a failed run leaves no half file.
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw hv::skinbuild::BuildError("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, path);
}

int Usage() {
    std::fprintf(stderr, "usage: hv_skinbuild MANIFEST OUTPUT [--preview PREVIEW.bmp]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--preview")) return Usage();
    const std::filesystem::path manifest = argv[1];
    try {
        std::ifstream in(manifest, std::ios::binary);
        if (!in) throw hv::skinbuild::BuildError("cannot read the manifest");
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const hv::SkinBag bag =
            hv::skinbuild::BuildSkinBag(hv::skinbuild::ParseManifest(text), manifest.parent_path());
        const auto problems = hv::skinbuild::SkinProblems(bag);
        for (const std::string& p : problems) std::fprintf(stderr, "%s: %s\n", manifest.string().c_str(), p.c_str());
        if (!problems.empty()) return 1;
        Save(argv[2], hv::SkinFileBytes(bag));
        if (argc == 5) Save(argv[4], hv::skinbuild::EncodeBmp24(hv::skinbuild::RenderPreview(bag, kPreviewWidth)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", manifest.string().c_str(), e.what());
        return 1;
    }
    return 0;
}
