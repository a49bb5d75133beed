#include "tools/content/Manifest.h"

#include <cstdio>

#include "glintmoor/app/ResourceTable.h"
#include "tools/content/ContentImageSink.h"

namespace Content {

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Attr(const std::string& key, const std::string& value) {
    return " " + key + "=\"" + Escaped(value) + "\"";
}

template <typename T>
const T* FindDecl(const std::vector<T>& decls, const char* id) {
    for (const auto& d : decls)
        if (d.id == id) return &d;
    return nullptr;
}

}  // namespace

std::string ManifestText(const ContentImageSink& images, const std::vector<SoundDecl>& sounds,
                         const std::vector<FontDecl>& fonts) {
    std::string out =
        "<?xml version=\"1.0\"?>\n<!-- Made by tools/content; do not edit. -->\n<ResourceManifest>\n";
    for (int g = 0; g < Tovi::kResourceGroupCount; ++g) {
        out += std::string("  <Resources") + Attr("id", Tovi::kResourceGroupNames[g]) + ">\n";
        for (const auto& e : Tovi::kResourceTable) {
            if (static_cast<int>(e.group) != g) continue;
            std::string line;
            switch (e.kind) {
                case Tovi::ResourceKind::Image:
                    if (const auto* image = images.Find(e.name)) {
                        line = "<Image" + Attr("id", e.name) + Attr("path", image->entry.file);
                        if (image->entry.cols != 1) line += Attr("cols", std::to_string(image->entry.cols));
                        if (image->entry.rows != 1) line += Attr("rows", std::to_string(image->entry.rows));
                        for (const auto& [key, value] : image->entry.options) {
                            // A presence flag is written with its own name as the value.
                            line += Attr(key, value.empty() ? key : value);
                        }
                    }
                    break;
                case Tovi::ResourceKind::Sound:
                    if (const auto* sound = FindDecl(sounds, e.name))
                        line = "<Sound" + Attr("id", e.name) + Attr("path", sound->file);
                    break;
                case Tovi::ResourceKind::Font:
                    if (const auto* font = FindDecl(fonts, e.name)) {
                        line = "<Font" + Attr("id", e.name) + Attr("path", font->path);
                        if (!font->image.empty()) line += Attr("image", font->image);
                    }
                    break;
            }
            if (line.empty()) {
                std::fprintf(stderr, "content: warning: %s is not made yet; left out of the manifest\n",
                             e.name);
                continue;
            }
            out += "    " + line + "/>\n";
        }
        out += "  </Resources>\n";
    }
    out += "</ResourceManifest>\n";
    return out;
}

}  // namespace Content
