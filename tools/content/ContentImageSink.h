// The builder's image sink: keeps every image the painters hand in, writes the files and
// remembers the declarations for the manifest.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/content/ImageSink.h"

namespace Content {

class ContentImageSink : public ImageSink {
public:
    struct Image {
        ImageEntry entry;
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

    void Add(const ImageEntry& entry, cairo_surface_t* surface) override;
    void AddMask(const std::string& maskFile, cairo_surface_t* mask) override;

    // Adds a clearly marked stand-in for every image id of the game that no painter added, with a
    // warning on stderr for each, so that the manifest always loads.
    void AddFallbacks();

    // From now on every image and mask added is written below outDir, on `threads` threads of
    // their own while the painters go on drawing.
    void StartWriting(const std::string& outDir, int threads);
    // Waits until every file is written; false (after printing why) when one could not be.
    bool FinishWriting();

    // In the order added; an id added twice keeps the first (with a warning).
    const std::deque<Image>& Images() const { return images_; }
    const std::deque<Mask>& Masks() const { return masks_; }
    const Image* Find(const std::string& id) const;
    // Problems found in what the painters added (unknown ids, bad paths); printed as they occur.
    int Warnings() const { return warnings_; }

private:
    void Warn(const std::string& text);
    void Enqueue(const std::string& file, cairo_surface_t* surface, bool mask);
    void WriterLoop();

    // Deques: the writers hold references to elements while more are added.
    std::deque<Image> images_;
    std::deque<Mask> masks_;
    std::map<std::string, std::size_t> byId_;
    int warnings_ = 0;

    struct Job {
        std::string file;
        cairo_surface_t* surface;
        bool mask;
    };
    std::string outDir_;
    std::vector<std::thread> writers_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool closing_ = false;
    bool writeFailed_ = false;
};

// A copy of an image surface as ARGB32.
cairo_surface_t* CopySurface(cairo_surface_t* surface);

}  // namespace Content
