#include "tools/content/ContentImageSink.h"

#include <cstdio>
#include <stdexcept>
#include <thread>

#include "glintmoor/app/ResourceTable.h"
#include "tools/content/ImageFile.h"

namespace Content {

namespace {

// A file path under the content folder: relative, forward slashes, no "..".
bool IsContentPath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool IsGameImageId(const std::string& id) {
    for (const auto& e : Tovi::kResourceTable)
        if (e.kind == Tovi::ResourceKind::Image && id == e.name) return true;
    return false;
}

// A loud stand-in: magenta and black checks with a cross.
cairo_surface_t* FallbackSurface(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; x += 8) {
            if (((x + y) / 8) % 2)
                cairo_set_source_rgb(cr, 1, 0, 1);
            else
                cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_rectangle(cr, x, y, 8, 8);
            cairo_fill(cr);
        }
    cairo_set_source_rgb(cr, 1, 1, 0);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, h);
    cairo_move_to(cr, w, 0);
    cairo_line_to(cr, 0, h);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return s;
}

}  // namespace

cairo_surface_t* CopySurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    return copy;
}

ContentImageSink::~ContentImageSink() {
    FinishWriting();
    for (auto& i : images_) cairo_surface_destroy(i.surface);
    for (auto& m : masks_) cairo_surface_destroy(m.surface);
}

void ContentImageSink::Warn(const std::string& text) {
    std::fprintf(stderr, "content: warning: %s\n", text.c_str());
    ++warnings_;
}

void ContentImageSink::Add(const ImageEntry& entry, cairo_surface_t* surface) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        Warn(entry.id + ": not a drawable image surface; left out");
        return;
    }
    if (!IsGameImageId(entry.id)) {
        Warn(entry.id + ": not an image id of the game; left out");
        return;
    }
    if (byId_.count(entry.id)) {
        Warn(entry.id + ": added twice; the first one stays");
        return;
    }
    if (!IsContentPath(entry.file)) {
        Warn(entry.id + ": bad file path \"" + entry.file + "\"; left out");
        return;
    }
    for (const auto& other : images_)
        if (other.entry.file == entry.file) {
            Warn(entry.id + ": file " + entry.file + " is already " + other.entry.id + "'s; left out");
            return;
        }
    Image image;
    image.entry = entry;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    if (entry.cols < 1 || entry.rows < 1 || image.width % entry.cols || image.height % entry.rows)
        Warn(entry.id + ": " + std::to_string(image.width) + "x" + std::to_string(image.height) +
             " does not divide into " + std::to_string(entry.cols) + "x" + std::to_string(entry.rows) +
             " cells");
    image.surface = CopySurface(surface);
    byId_[entry.id] = images_.size();
    images_.push_back(std::move(image));
    Enqueue(images_.back().entry.file, images_.back().surface, false);
}

void ContentImageSink::AddMask(const std::string& maskFile, cairo_surface_t* mask) {
    if (!mask || cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(mask) != CAIRO_SURFACE_TYPE_IMAGE || !IsContentPath(maskFile)) {
        Warn("mask " + maskFile + ": bad path or surface; left out");
        return;
    }
    for (const auto& m : masks_)
        if (m.file == maskFile) {
            Warn("mask " + maskFile + ": added twice; the first one stays");
            return;
        }
    masks_.push_back({maskFile, CopySurface(mask)});
    Enqueue(maskFile, masks_.back().surface, true);
}

void ContentImageSink::AddFallbacks() {
    for (const auto& e : Tovi::kResourceTable) {
        if (e.kind != Tovi::ResourceKind::Image || byId_.count(e.name)) continue;
        Warn(std::string(e.name) + ": not painted yet; a stand-in image is written");
        std::string lower;
        for (const char* p = e.name; *p; ++p)
            lower += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
        Image image;
        image.entry.id = e.name;
        image.entry.file = "images/missing/" + lower + ".png";
        image.entry.options = {{"nopal", ""}};
        image.width = 48;
        image.height = 48;
        image.surface = FallbackSurface(image.width, image.height);
        image.fallback = true;
        byId_[e.name] = images_.size();
        images_.push_back(std::move(image));
        Enqueue(images_.back().entry.file, images_.back().surface, false);
    }
}

const ContentImageSink::Image* ContentImageSink::Find(const std::string& id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &images_[it->second];
}

void ContentImageSink::StartWriting(const std::string& outDir, int threads) {
    outDir_ = outDir;
    for (int t = 0; t < std::max(1, threads); ++t) writers_.emplace_back([this] { WriterLoop(); });
}

void ContentImageSink::Enqueue(const std::string& file, cairo_surface_t* surface, bool mask) {
    if (writers_.empty()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        jobs_.push_back({outDir_ + "/" + file, surface, mask});
    }
    wake_.notify_one();
}

void ContentImageSink::WriterLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            wake_.wait(hold, [this] { return closing_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = jobs_.front();
            jobs_.pop_front();
        }
        try {
            WriteImageFile(job.file, job.mask ? MaskPixels(job.surface) : UnpremultipliedPixels(job.surface));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "content: %s\n", e.what());
            std::lock_guard<std::mutex> hold(lock_);
            writeFailed_ = true;
        }
    }
}

bool ContentImageSink::FinishWriting() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        closing_ = true;
    }
    wake_.notify_all();
    for (auto& t : writers_) t.join();
    writers_.clear();
    return !writeFailed_;
}

}  // namespace Content
