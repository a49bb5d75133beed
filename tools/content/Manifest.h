// "properties/resources.xml": every resource id of the game in its group, with its file and
// options, in id order.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Content {

class ContentImageSink;

struct SoundDecl {
    std::string id;
    std::string file;  // under the content folder
};

struct FontDecl {
    std::string id;
    std::string path;   // the descriptor, or with `image` the metrics file
    std::string image;  // empty for a descriptor font
};

// The manifest's text. Resources the builder did not make are left out with a warning each.
std::string ManifestText(const ContentImageSink& images, const std::vector<SoundDecl>& sounds,
                         const std::vector<FontDecl>& fonts);

}  // namespace Content
