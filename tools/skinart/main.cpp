// hv_skinart OUT_DIR: draws the default skin's pictures into OUT_DIR as .bmp
// files and writes skin.manifest, the skin builder's input.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "tools/art/draw/ImageFiles.hpp"
#include "tools/skinart/SkinArt.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hv_skinart OUT_DIR\n");
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        const hv::skinart::Layout layout;
        std::string manifest = "# Hashvane's default skin, drawn by hv_skinart.\n";
        for (const auto& piece : hv::skinart::DrawPieces(layout)) {
            const std::string file = piece.key + ".bmp";
            hv::art::SaveFile(dir / file, hv::art::EncodeBmp32(piece.picture));
            manifest += "picture " + piece.key + " " + file + "\n";
        }
        for (const auto& n : hv::skinart::SkinNumbers(layout))
            manifest += "number " + n.key + " " + std::to_string(n.value) + "\n";
        // Written last: its time stamp says the pictures are complete.
        const std::vector<std::uint8_t> bytes(manifest.begin(), manifest.end());
        hv::art::SaveFile(dir / "skin.manifest", bytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hv_skinart: %s\n", e.what());
        return 1;
    }
    return 0;
}
