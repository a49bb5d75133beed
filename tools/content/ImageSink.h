// The interface between the image painters and the content builder.
//
// Each painter draws its images with cairo at their final size and hands each one to the sink
// together with how the manifest declares it. The sink writes the file, remembers the declaration
// for "properties/resources.xml" and keeps a copy for the contact sheet.
#pragma once

#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

namespace Content {

struct ImageEntry {
    std::string id;    // manifest id, e.g. "IMAGE_BALL"
    std::string file;  // path under the content folder, forward slashes, with extension:
                       // "images/ball.png" (".jpg" is written as JPEG, without alpha)
    int cols = 1;      // cells across
    int rows = 1;      // cells down
    // Further manifest attributes of the declaration, written as they stand, e.g.
    // {"nopal", ""} (presence flag), {"anim", "loop"}, {"framedelay", "4"}.
    std::vector<std::pair<std::string, std::string>> options;
};

class ImageSink {
public:
    virtual ~ImageSink() = default;
    // surface: a CAIRO_FORMAT_ARGB32 image surface holding the whole image (all cells) at its final
    // size. The sink does not take ownership; the caller destroys the surface afterwards.
    virtual void Add(const ImageEntry& entry, cairo_surface_t* surface) = 0;
    // An image whose alpha lives in a separate file (manifest "alphaimage"/"alphagrid"): the
    // mask's blue byte is the alpha. Writes the mask file at maskFile; the caller names it in
    // entry.options of the image it belongs to. The mask file holds the surface as drawn over black
    // (white where the image is opaque), as an opaque grey image.
    virtual void AddMask(const std::string& maskFile, cairo_surface_t* mask) = 0;
};

// The painters, one per part of the game's look. Each adds every image of its groups.
void PaintScreenImages(ImageSink& sink);  // groups Init, Load, Interface, IP, MainMenu,
                                          // LevelSelect, Help, LuckySpin, Story
void PaintGameImages(ImageSink& sink);    // groups Game, Dialog, Character

}  // namespace Content
