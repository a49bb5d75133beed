/*
 * Opens a font by family name through fontconfig and SDL_ttf, then measures and draws text with it
 * as 8-bit coverage. Open tries the asked family, then the fallback family, then a fixed file, and
 * the fields of the returned object describe the face that was really opened. Both text methods
 * first cut and convert their bytes with ToUtf8, then take the shared lock for the library calls.
 */
#include "tovi/platform/sdl/SystemFont.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

#include "tovi/platform/TextCodec.h"

namespace Tovi::Platform {

namespace {

// The font library and fontconfig are used from the loading thread and the
// main thread; one lock serialises every call.
std::recursive_mutex& LibraryLock() {
    // Recursive because Impl's destructor takes it too: if Open unwinds after the font is made,
    // the same thread already holds it.
    static std::recursive_mutex lock;
    return lock;
}

bool StartLibrary() {
    // The outcome is kept for the run: a failed start is not tried again, and a library someone
    // else has started is not started twice.
    static bool started = TTF_WasInit() > 0 || TTF_Init() == 0;
    return started;
}

constexpr const char* kFallbackFamily = "DejaVu Sans";
constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool SameName(const char* a, const char* b) {
    return a && b && strcasecmp(a, b) == 0;
}

bool IsGenericFamily(const char* name) {
    static const char* const kGeneric[] = {"sans-serif", "serif",   "monospace", "sans",  "mono",
                                           "system-ui",  "cursive", "fantasy",   "emoji", "math"};
    for (const char* g : kGeneric)
        if (SameName(name, g)) return true;
    return false;
}

// What fontconfig chose for a family.
struct Match {
    std::string family;
    std::string file;
    int index = 0;
    bool isBold = false;
    bool isItalic = false;
};

// Finds the face of the family. With strict, only a face of the family itself
// or of one of the families the system's configuration names in its place
// (Liberation Sans for Arial, and so on) counts; the generic default that
// fontconfig offers for any unknown name does not.
// Starts fontconfig once; its configuration is let go at exit.
bool StartFontconfig() {
    // If either step fails, every match fails and Open is left with the fixed fallback file.
    static bool started = FcInit() && std::atexit([] { FcFini(); }) == 0;
    return started;
}

bool MatchFamily(const std::string& family, bool bold, bool italic, bool strict, Match& out) {
    if (!StartFontconfig()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Adds the configured substitute names to the pattern. This has to come before the match, and
    // the strict check below reads those names back.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The best match can be a face unrelated to the asked name, which is why strict compares names
    // afterwards.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool ok = false;
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* name = nullptr;
        // Both strings belong to match, so they are copied into out before it is destroyed.
        ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file &&
             FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name;
        // A generic name such as "serif" names no particular face, so whatever was chosen for it
        // counts.
        if (ok && strict && !IsGenericFamily(family.c_str())) {
            // The names put in place of the family come before the first generic name.
            ok = false;
            FcChar8* wanted = nullptr;
            // With a pattern of Arial, Liberation Sans, sans-serif, DejaVu Sans, a Liberation Sans
            // face is accepted at i = 1, while a DejaVu Sans face is refused because the loop
            // stops at sans-serif.
            for (int i = 0; !ok && FcPatternGetString(pattern, FC_FAMILY, i, &wanted) == FcResultMatch; ++i) {
                const char* w = reinterpret_cast<const char*>(wanted);
                if (IsGenericFamily(w)) break;
                FcChar8* have = nullptr;
                // A face can carry several family names; one equal to the wanted name, case
                // ignored, is enough.
                for (int j = 0; !ok && FcPatternGetString(match, FC_FAMILY, j, &have) == FcResultMatch; ++j)
                    ok = SameName(w, reinterpret_cast<const char*>(have));
            }
        }
        if (ok) {
            out.family = reinterpret_cast<const char*>(name);
            out.file = reinterpret_cast<const char*>(file);
            // These values stand when the face does not state the property.
            int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(match, FC_SLANT, 0, &slant);
            out.index = index;
            // Demibold already counts as bold, so such a face is not thickened again.
            out.isBold = weight >= FC_WEIGHT_DEMIBOLD;
            out.isItalic = slant != FC_SLANT_ROMAN;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return ok;
}

std::string ToUtf8(std::string_view text) {
    // Cut before the conversion, while each character is still one byte, so no UTF-8 sequence can
    // be split.
    return TextCodec::Cp1252ToUtf8(text.substr(0, std::min(text.size(), SystemFont::kMaxTextLength)));
}

}  // namespace

struct SystemFont::Impl {
    TTF_Font* font = nullptr;
    ~Impl() {
        std::lock_guard<std::recursive_mutex> lock(LibraryLock());
        if (font) TTF_CloseFont(font);
    }
};

SystemFont::SystemFont(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

// Defined here because destroying mImpl needs the complete Impl.
SystemFont::~SystemFont() = default;

std::unique_ptr<SystemFont> SystemFont::Open(const std::string& family, int32_t pixelSize, bool bold,
                                             bool italic, bool underline) {
    std::lock_guard<std::recursive_mutex> lock(LibraryLock());
    if (!StartLibrary()) return nullptr;
    // 0 or a negative size becomes 1, and 5000 becomes 1024.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);

    Match match;
    TTF_Font* font = nullptr;
    if (MatchFamily(family, bold, italic, true, match))
        font = TTF_OpenFontIndex(match.file.c_str(), pixelSize, match.index);
    // Also reached when the family was found but its file did not open. Not strict, so any face
    // offered in place of the fallback is taken.
    if (!font && MatchFamily(kFallbackFamily, bold, italic, false, match))
        font = TTF_OpenFontIndex(match.file.c_str(), pixelSize, match.index);
    if (!font) {
        // Overwrites what an earlier match left, so the style flags and the reported names fit the
        // fallback file.
        match = Match{kFallbackFamily, kFallbackFile, 0, false, false};
        font = TTF_OpenFont(kFallbackFile, pixelSize);
    }
    if (!font) return nullptr;

    int style = TTF_STYLE_NORMAL;
    // Only what the face lacks is imitated: bold italic asked of a face that is bold but upright
    // adds just the slant.
    if (bold && !match.isBold) style |= TTF_STYLE_BOLD;
    if (italic && !match.isItalic) style |= TTF_STYLE_ITALIC;
    if (underline) style |= TTF_STYLE_UNDERLINE;
    TTF_SetFontStyle(font, style);

    auto impl = std::make_unique<Impl>();
    impl->font = font;
    std::unique_ptr<SystemFont> result(new SystemFont(std::move(impl)));
    result->mHeight = TTF_FontHeight(font);
    result->mAscent = TTF_FontAscent(font);
    result->mFamily = match.family;
    result->mFile = match.file;
    return result;
}

int32_t SystemFont::MeasureText(std::string_view text) {
    std::string utf8 = ToUtf8(text);
    if (utf8.empty()) return 0;
    std::lock_guard<std::recursive_mutex> lock(LibraryLock());
    int w = 0, h = 0;
    // A failure gives 0 as well, so callers cannot tell it from an empty text.
    if (TTF_SizeUTF8(mImpl->font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool SystemFont::RenderText(std::string_view text, Coverage& out) {
    out = Coverage();
    std::string utf8 = ToUtf8(text);
    if (utf8.empty()) return false;
    std::lock_guard<std::recursive_mutex> lock(LibraryLock());
    int w = 0, h = 0;
    // Measured first so that an oversized surface is never allocated. The product is taken in 64
    // bits: 100000 by 30000 would overflow an int.
    if (TTF_SizeUTF8(mImpl->font, utf8.c_str(), &w, &h) != 0 || int64_t{w} * h > kMaxRenderPixels)
        return false;
    // Blended drawing puts the glyph coverage into the alpha channel; the colour is not read
    // below.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(mImpl->font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return false;
    bool ok = surface->format->BytesPerPixel == 4 && surface->w > 0 && surface->h > 0 &&
              SDL_LockSurface(surface) == 0;
    if (ok) {
        out.width = surface->w;
        out.height = surface->h;
        out.alpha.resize(size_t(out.width) * size_t(out.height));
        // With a mask of 0xFF000000 and a shift of 24, the pixel 0x80FFFFFF gives a coverage of
        // 0x80.
        const uint32_t aMask = surface->format->Amask;
        const uint8_t aShift = surface->format->Ashift;
        for (int32_t y = 0; y < out.height; ++y) {
            // Rows are found by pitch, which can be larger than width * 4; the output rows are
            // packed without gaps.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                y * surface->pitch);
            uint8_t* dst = &out.alpha[size_t(y) * size_t(out.width)];
            for (int32_t x = 0; x < out.width; ++x) dst[x] = static_cast<uint8_t>((row[x] & aMask) >> aShift);
        }
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    if (!ok) out = Coverage();
    return ok;
}

}  // namespace Tovi::Platform
