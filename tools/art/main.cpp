// hv_art OUT_DIR: draws Hashvane's icons into OUT_DIR.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include "tools/art/draw/ImageFiles.hpp"
#include "tools/art/icons/AppIcons.hpp"

namespace {

using namespace hv::art;

template <typename Draw>
void WriteIcon(const std::filesystem::path& path, const std::vector<int>& sizes, Draw draw) {
    std::vector<Canvas> images;
    for (int size : sizes) images.push_back(draw(size));
    // The 256 px image as PNG keeps the program a quarter of a megabyte smaller.
    SaveFile(path, EncodeIco(images, 256));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hv_art OUT_DIR\n");
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        WriteIcon(dir / "Hashvane.ico", kAppIconSizes, AppIcon);
        WriteIcon(dir / "Image1.ico", kPictureSizes, CheckPicture);
        WriteIcon(dir / "Image3.ico", kPictureSizes, DocumentPicture);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hv_art: %s\n", e.what());
        return 1;
    }
    return 0;
}
