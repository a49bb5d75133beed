// The builder's image sink: keeps every image the painters hand in, writes the files and
// remembers the declarations for the manifest.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/content/ImageSink.h"

namespace Content {

class ContentImageSink : public ImageSink {
public:
    struct Image {
        ImageSpec spec;
        int width = 0;
        int height = 0;
        cairo_surface_t* surface = nullptr;  // a copy, owned by the sink
        bool fallback = false;
    };
    struct Mask {
        std::string file;
        cairo_surface_t* surface = nullptr;  // a copy, owned by the sink
    };

    ContentImageSink() = default;
    ContentImageSink(const ContentImageSink&) = delete;
    ContentImageSink& operator=(const ContentImageSink&) = delete;
    ~ContentImageSink() override;

    void Add(const ImageSpec& spec, cairo_surface_t* surface) override;
    void AddMask(const std::string& maskFile, cairo_surface_t* mask) override;

    // Adds a clearly marked stand-in for every image id of the game that no painter added, with a
    // warning on stderr for each, so that the manifest always loads.
    void AddFallbacks();

    // Writes every image and mask file below outDir, on up to `threads` threads. Returns false
    // (after printing why) when a file could not be written.
    bool WriteFiles(const std::string& outDir, int threads) const;

    // Images by id; an id added twice keeps the first (with a warning).
    const std::vector<Image>& Images() const { return images_; }
    const std::vector<Mask>& Masks() const { return masks_; }
    const Image* Find(const std::string& id) const;
    // Problems found in what the painters added (unknown ids, bad paths); printed as they occur.
    int Warnings() const { return warnings_; }

private:
    void Warn(const std::string& text);

    std::vector<Image> images_;
    std::vector<Mask> masks_;
    std::map<std::string, std::size_t> byId_;
    int warnings_ = 0;
};

// A copy of an image surface as ARGB32.
cairo_surface_t* CopySurface(cairo_surface_t* surface);

}  // namespace Content
