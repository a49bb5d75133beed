// The content builder: paints every image, renders the image fonts, synthesizes the sounds, writes
// the game's data files (stages, challenges, characters) and the resource manifest into the content
// folder.
//
//   content OUTDIR                 the whole content folder
//   content --gallery FILE.png     a contact sheet of every image and font (no content folder)
//   content --icons DIR            the game's icon for the desktop, DIR/hicolor/NxN/apps/zubo.png
// Any of them may be given together.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "tools/content/ContentImageSink.h"
#include "tools/content/Gallery.h"
#include "tools/content/ImageFile.h"
#include "tools/content/Manifest.h"
#include "tools/content/data/GameData.h"
#include "tools/content/fonts/FontBuilder.h"
#include "tools/content/images/AppIcon.h"
#include "tools/content/sounds/SoundBuilder.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: content [OUTDIR] [--gallery FILE.png] [--icons DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, gallery, icons;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gallery") == 0) {
            if (++i >= argc) return Usage();
            gallery = argv[i];
        } else if (std::strcmp(argv[i], "--icons") == 0) {
            if (++i >= argc) return Usage();
            icons = argv[i];
        } else if (argv[i][0] == '-' || !outDir.empty()) {
            return Usage();
        } else {
            outDir = argv[i];
        }
    }
    if (outDir.empty() && gallery.empty() && icons.empty()) return Usage();
    if (!icons.empty()) {
        try {
            Content::WriteAppIcons(icons, "zubo");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "content: %s\n", e.what());
            return 1;
        }
        if (outDir.empty() && gallery.empty()) return 0;
    }
    int threads = static_cast<int>(std::max(1u, std::min(3u, std::thread::hardware_concurrency())));

    // Fonts and sounds on a thread of their own; the images' files are written by the sink's
    // writers while the painters draw.
    Content::BuiltFonts fonts;
    Content::BuiltSounds sounds;
    std::thread fontsAndSounds([&] {
        fonts = Content::BuildFonts(outDir);
        sounds = Content::BuildSounds(outDir);
    });
    Content::ContentImageSink images;
    if (!outDir.empty()) {
        // Stand-ins of an earlier run go; this run writes the ones still needed.
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(outDir) / "images" / "missing", ignored);
        images.StartWriting(outDir, threads);
    }
    Content::PaintScreenImages(images);
    Content::PaintGameImages(images);
    images.AddFallbacks();
    bool ok = images.FinishWriting();
    fontsAndSounds.join();

    ok = fonts.ok && sounds.ok && ok;
    std::vector<Content::SoundDecl> soundDecls;
    for (const auto& s : sounds.sounds) soundDecls.push_back(s.decl);
    std::vector<Content::FontDecl> fontDecls;
    std::vector<Content::GalleryLine> lines;
    for (const auto& f : fonts.fonts) {
        fontDecls.push_back(f.decl);
        lines.push_back({f.decl.id, f.sample});
    }
    if (!outDir.empty()) {
        // The manifest last: it stands for the whole folder in the build.
        if (ok) {
            try {
                Content::WriteGameData(outDir);
                Content::WriteBytes(outDir + "/properties/resources.xml",
                                    Content::ManifestText(images, soundDecls, fontDecls));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "content: %s\n", e.what());
                ok = false;
            }
        }
    }
    if (!gallery.empty()) {
        std::vector<Content::GalleryLine> pictures;
        Content::PaintPlainPictures([&](const std::string& file, cairo_surface_t* surface) {
            pictures.push_back({file, Content::CopySurface(surface)});
        });
        ok = Content::WriteGallery(gallery, images, lines, pictures) && ok;
        for (auto& p : pictures) cairo_surface_destroy(p.sample);
    }
    return ok ? 0 : 1;
}
