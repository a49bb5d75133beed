#include "tools/content/Gallery.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "glintmoor/app/ResourceTable.h"
#include "tools/content/ContentImageSink.h"
#include "tools/content/ImageFile.h"

namespace Content {

namespace {

constexpr int kSheetWidth = 1800;
constexpr int kMaxShown = 420;  // larger images are shown scaled down
constexpr int kPad = 12;
constexpr int kLabel = 30;

// The image as the game sees it: with its separate alpha file applied, when it has one.
cairo_surface_t* WithMask(const ContentImageSink& sink, const ContentImageSink::Image& image) {
    cairo_surface_t* out = CopySurface(image.surface);
    for (const auto& [key, value] : image.entry.options) {
        if (key != "alphaimage" && key != "alphagrid") continue;
        for (const auto& m : sink.Masks()) {
            if (m.file != value) continue;
            int mw = cairo_image_surface_get_width(m.surface), mh = cairo_image_surface_get_height(m.surface);
            cairo_surface_flush(out);
            cairo_surface_flush(m.surface);
            auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(out));
            int stride = cairo_image_surface_get_stride(out) / 4;
            const auto* mp = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(m.surface));
            int mstride = cairo_image_surface_get_stride(m.surface) / 4;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    int mx = key == "alphagrid" ? x % mw : x, my = key == "alphagrid" ? y % mh : y;
                    unsigned a = (mx < mw && my < mh) ? (mp[my * mstride + mx] & 255) : 255;
                    // The file's colour, made opaque, under the mask's alpha.
                    std::uint8_t c[4];
                    Unpremultiply(px[y * stride + x], c);
                    px[y * stride + x] =
                        (a << 24) | ((c[0] * a / 255) << 16) | ((c[1] * a / 255) << 8) | (c[2] * a / 255);
                }
            cairo_surface_mark_dirty(out);
        }
    }
    return out;
}

void Checkerboard(cairo_t* cr, double x, double y, double w, double h, double light = 0.78,
                  double dark = 0.62) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int cy = 0; cy * 8 < h; ++cy)
        for (int cx = 0; cx * 8 < w; ++cx) {
            double v = (cx + cy) % 2 ? dark : light;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + cx * 8, y + cy * 8, 8, 8);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

struct Tile {
    double w, h, scale;
};

Tile Measure(int w, int h, double labelWidth) {
    double scale = std::min(1.0, double(kMaxShown) / std::max(w, h));
    double tw = std::max(w * scale, labelWidth);
    return {tw, h * scale + kLabel, scale};
}

}  // namespace

bool WriteGallery(const std::string& file, const ContentImageSink& sink, const std::vector<GalleryLine>& lines,
                  const std::vector<GalleryLine>& pictures) {
    // The tiles: the manifest's images in id order, so each group's images stand together, then
    // the plain pictures by their files.
    struct Entry {
        std::string label, size;
        cairo_surface_t* surface;  // owned
        int cols = 1, rows = 1;
        bool fallback = false;
    };
    std::vector<Entry> entries;
    for (const auto& e : Tovi::kResourceTable) {
        const auto* image = sink.Find(e.name);
        if (!image) continue;
        std::string size = std::to_string(image->width) + "x" + std::to_string(image->height);
        if (image->entry.cols > 1 || image->entry.rows > 1)
            size += "  " + std::to_string(image->entry.cols) + "x" + std::to_string(image->entry.rows) + " cells";
        if (image->fallback) size += "  NOT PAINTED";
        entries.push_back({image->entry.id, size, WithMask(sink, *image), image->entry.cols, image->entry.rows,
                           image->fallback});
    }
    for (const auto& p : pictures) {
        if (!p.sample) continue;
        const int w = cairo_image_surface_get_width(p.sample), h = cairo_image_surface_get_height(p.sample);
        entries.push_back({p.label, std::to_string(w) + "x" + std::to_string(h) + "  plain file",
                           CopySurface(p.sample)});
    }
    // A measuring pass for the labels and the layout, then the drawing pass.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* pc = cairo_create(probe);
    cairo_select_font_face(pc, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(pc, 10);
    std::vector<Tile> tiles;
    std::vector<std::pair<double, double>> pos;
    double x = kPad, y = kPad, rowH = 0;
    for (const Entry& entry : entries) {
        cairo_text_extents_t a, b;
        cairo_text_extents(pc, entry.label.c_str(), &a);
        cairo_text_extents(pc, entry.size.c_str(), &b);
        const int width = cairo_image_surface_get_width(entry.surface);
        const int height = cairo_image_surface_get_height(entry.surface);
        Tile t = Measure(width, height, std::max(a.x_advance, b.x_advance));
        if (x + t.w > kSheetWidth - kPad && x > kPad) {
            x = kPad;
            y += rowH + kPad;
            rowH = 0;
        }
        pos.emplace_back(x, y);
        tiles.push_back(t);
        x += t.w + kPad;
        rowH = std::max(rowH, t.h);
    }
    y += rowH + 2 * kPad;
    double linesTop = y;
    for (const auto& l : lines) y += (l.sample ? cairo_image_surface_get_height(l.sample) : 0) + 18 + kPad;
    cairo_destroy(pc);
    cairo_surface_destroy(probe);

    int height = static_cast<int>(y + kPad);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const Tile& t = tiles[i];
        auto [ix, iy] = pos[i];
        const double w = cairo_image_surface_get_width(entry.surface) * t.scale;
        const double h = cairo_image_surface_get_height(entry.surface) * t.scale;
        Checkerboard(cr, ix, iy, w, h);
        cairo_save(cr);
        cairo_translate(cr, ix, iy);
        cairo_scale(cr, t.scale, t.scale);
        cairo_set_source_surface(cr, entry.surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(entry.surface);
        // Cell lines, faint, so strips can be checked by eye.
        if (entry.cols > 1 || entry.rows > 1) {
            cairo_set_source_rgba(cr, 0, 1, 1, 0.35);
            cairo_set_line_width(cr, 1);
            for (int c = 1; c < entry.cols; ++c) {
                cairo_move_to(cr, ix + w * c / entry.cols + 0.5, iy);
                cairo_line_to(cr, ix + w * c / entry.cols + 0.5, iy + h);
            }
            for (int r = 1; r < entry.rows; ++r) {
                cairo_move_to(cr, ix, iy + h * r / entry.rows + 0.5);
                cairo_line_to(cr, ix + w, iy + h * r / entry.rows + 0.5);
            }
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, entry.fallback ? 1.0 : 0.92, entry.fallback ? 0.4 : 0.92,
                             entry.fallback ? 0.4 : 0.92);
        cairo_move_to(cr, ix, iy + h + 11);
        cairo_show_text(cr, entry.label.c_str());
        cairo_set_source_rgb(cr, 0.65, 0.7, 0.75);
        cairo_move_to(cr, ix, iy + h + 23);
        cairo_show_text(cr, entry.size.c_str());
    }
    y = linesTop;
    for (const auto& l : lines) {
        cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
        cairo_move_to(cr, kPad, y + 11);
        cairo_show_text(cr, l.label.c_str());
        y += 18;
        if (l.sample) {
            int w = cairo_image_surface_get_width(l.sample), h = cairo_image_surface_get_height(l.sample);
            // Darker checks: most fonts draw light text on the game's dark panels.
            Checkerboard(cr, kPad, y, std::min(w, kSheetWidth - 2 * kPad), h, 0.36, 0.28);
            cairo_set_source_surface(cr, l.sample, kPad, y);
            cairo_paint(cr);
            y += h;
        }
        y += kPad;
    }
    cairo_destroy(cr);
    bool ok = true;
    try {
        WritePng(file, UnpremultipliedPixels(sheet));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content: %s\n", e.what());
        ok = false;
    }
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace Content
