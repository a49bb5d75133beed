// The contact sheet: every image on a checkerboard with its id and size, and every font's sample
// line, on one PNG to review the whole look.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace Content {

class ContentImageSink;

struct GalleryLine {
    std::string label;                  // e.g. the font id
    cairo_surface_t* sample = nullptr;  // the rendered sample line (not owned)
};

// Writes the sheet: the manifest's images, then the plain pictures (labelled with their files), then
// the lines; false (after printing why) when it cannot be written.
bool WriteGallery(const std::string& file, const ContentImageSink& images, const std::vector<GalleryLine>& lines,
                  const std::vector<GalleryLine>& pictures);

}  // namespace Content
