// The developer tools of the application: debug keys, overlays, screenshots,
// the image dump, video statistics, the product version and the clipboard.
#include "tovi/app/ToviAppBase.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "tovi/core/PathUtil.h"
#include "tovi/core/SectionProfiler.h"
#include "tovi/core/TextUtil.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/SysFont.h"
#include "tovi/graphics/TextureGrid.h"
#include "tovi/platform/sdl/Clipboard.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/sdl/Device3D.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Version.h"
#include "tovi/widgets/SoundManager.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

using namespace Platform;

namespace {

// Function keys have consecutive codes, so F8 is F1 + 7.
constexpr uint32_t kF2 = VKey::F1 + 1, kF3 = VKey::F1 + 2, kF8 = VKey::F1 + 7;
constexpr uint32_t kF11 = VKey::F1 + 10;
constexpr int kOverlayWidth = 50;
constexpr int kThumbSize = 64;

std::string Commas(int64_t value) {
    // FormatWithCommas is given an int, so larger amounts are held at its limit: 3,000,000,000 is
    // shown as 2,147,483,647.
    return FormatWithCommas(int(std::clamp<int64_t>(value, INT_MIN, INT_MAX)));
}

// 0 to 3 for the texture formats A8R8G8B8, A4R4G4B4, R5G6B5 and Palette8;
// -1 for any other value.
int FormatIndex(TextureFormat format) {
    // The result indexes kFormatNames and the per-format arrays in ShowVideoStats, so a new format
    // needs a place in all of them.
    switch (format) {
        case TEXFMT_A8R8G8B8:
            return 0;
        case TEXFMT_A4R4G4B4:
            return 1;
        case TEXFMT_R5G6B5:
            return 2;
        case TEXFMT_PALETTE8:
            return 3;
        default:
            return -1;
    }
}

const char* const kFormatNames[4] = {"A8R8G8B8", "A4R4G4B4", "R5G6B5", "Palette8"};

// The name and a line break before the texture's bytes; nothing for other values.
std::string TextureFormatName(TextureFormat format) {
    int index = FormatIndex(format);
    return index < 0 ? std::string() : std::string(kFormatNames[index]) + "<BR>";
}

// Draws the text white on black into the overlay image, making the image on
// first use. Without a font nothing is drawn.
void DrawOverlayText(ToviAppBase* app, std::shared_ptr<MemoryImage>& image, Font* font,
                     const std::string& text) {
    if (!font) return;
    if (!image) {
        image = std::make_shared<MemoryImage>(app);
        // The size is fixed when the image is first made. Text wider than the image is cut off at
        // its edge.
        image->SetSize(kOverlayWidth, font->GetHeight() + 4);
        image->ForceAlphaFlags(false, false);
        image->SetVolatile(true);
    }
    Graphics g(image.get());
    g.SetColor(Color::ColorRGB(0, 0, 0));
    g.FillRect(0, 0, image->GetWidth(), image->GetHeight());
    g.SetFont(font);
    g.SetColor(Color::ColorRGB(255, 255, 255));
    // The text is placed by its baseline, so the ascent puts its top at the image's upper edge.
    g.DrawText(text, 2, font->GetAscent());
    image->PixelsChanged();
}

// The image's 32-bit pixels as a plain picture (the image is not changed);
// null for an empty image.
std::unique_ptr<ImageLib::Image> PixelsOf(MemoryImage* image) {
    auto picture = ImageLib::Image::Create(image->GetWidth(), image->GetHeight());
    if (!picture) return nullptr;
    // The pixels are asked for on a copy, because GetPixels may have to build them, for instance
    // from a palette, and that must not alter the image being inspected.
    MemoryImage copy(*image);
    // An image that could not give its pixels has none to copy.
    if (!copy.HasPixels() && !copy.HasPalette()) return nullptr;
    const uint32_t* pixels = copy.GetPixels();
    if (!pixels) return nullptr;
    std::copy(pixels, pixels + picture->PixelCount(), picture->GetBits());
    return picture;
}

}  // namespace

bool ToviAppBase::IsHandledAltKey(uint32_t key) {
    // Alt with Enter or with R in either case.
    return key == '\r' || key == 'r' || key == 'R';
}

bool ToviAppBase::HandleKeyWithModifiers(uint32_t key, bool ctrl, bool alt) {
    (void)key, (void)ctrl, (void)alt;
    // No combination is handled here, and false says so.
    return false;
}

std::string ToviAppBase::GetExtraReportText() {
    // An empty text leaves the path of the saved demo as the attachment in EndDemoAfterCrash.
    return std::string();
}

bool ToviAppBase::HandleDebugKey(uint32_t key) {
    // True marks a key as used up by a tool. F8, F10 and F11 return it, while R, F2 and F3 do
    // their work and still return false. DebugToolKey names the same three keys for playback, so a
    // change here has to be made there too.
    WidgetManager* wm = mWidgetManager;
    // The modifiers come from the widget manager's key table; without a manager all three count as
    // released.
    bool shift = wm && wm->mKeyDown[VKey::Shift];
    bool ctrl = wm && wm->mKeyDown[VKey::Control];
    bool alt = wm && wm->mKeyDown[VKey::Menu];

    if (key == 'R') {
        // A reparse that showed a message box took the key releases with it.
        if (alt && !ReparseTuningValues() && wm)
            std::fill(std::begin(wm->mKeyDown), std::end(wm->mKeyDown), false);
        return false;
    }
    if (key == kF2) {
        SectionProfiler& profiler = SectionProfiler::Instance();
        // The first press starts the measurement, the second stops it and shows the report. The
        // backlog is reset after the message box so that the time spent reading is not caught up
        // in a burst of updates.
        if (!profiler.IsProfiling()) {
            ResetUpdateBacklog(false);
            profiler.Start();
        } else {
            profiler.Stop();
            MessageBoxNarrow(profiler.Report(), "Perf Results", 0);
            ResetUpdateBacklog(false);
        }
        return false;
    }
    if (key == kF3) {
        if (shift) {
            // With Shift the overlay is always shown and changes between mode 0, the frame rate,
            // and mode 1, the mouse position.
            mShowFps = true;
            if (++mFpsMode >= 2) mFpsMode = 0;
        } else {
            mShowFps = !mShowFps;
        }
        if (wm) wm->InvalidateSubtree();
        if (mShowFps) {
            // Counting starts afresh, so frames and time from before the overlay was hidden do not
            // enter the rate. The first-refresh flag has the overlay drawn at once and not only
            // after a second.
            mFpsTimer.Start();
            mFpsOverlayFrames = 0;
            mFpsRate = 0;
            mFpsFirstRefresh = true;
        }
        return false;
    }
    if (key == kF8) {
        if (shift) {
            // Switches 3D and rebuilds the display.
            Set3DAcceleration(!Is3DAccelerated(), true);
            // The state is asked for again after the switch, so the message tells what is really
            // in force.
            MessageBoxNarrow(FormatString("3D-Mode: %s", Is3DAccelerated() ? "ON" : "OFF"), "Mode Switch", 0);
        } else {
            ShowVideoStats();
        }
        return true;
    }
    if (key == VKey::F10) {
        if (ctrl) {
            // Comparing exactly works because 0.25 has an exact binary form. Any other speed, not
            // just 1.0, goes to a quarter first.
            mSpeedFactor = mSpeedFactor == 0.25 ? 1.0 : 0.25;
        } else if (shift) {
            // Shift returns to normal running, and the backlog is reset so that the time spent
            // halted is not made up for. F10 alone advances by one step.
            mStepMode = StepMode::Run;
            ResetUpdateBacklog(false);
        } else {
            mStepMode = StepMode::StepOnce;
        }
        return true;
    }
    if (key == kF11) {
        if (shift)
            DumpImages();
        else
            TakeScreenshot();
        return true;
    }
    return false;
}

bool ToviAppBase::DebugToolKey(uint32_t key) {
    // ReplayDemoRecord asks this to keep the keys from the widgets without running the tools
    // again, so the list must match the keys for which HandleDebugKey returns true.
    return key == kF8 || key == VKey::F10 || key == kF11;
}

Font* ToviAppBase::GetDevFont() {
    // A font set in mDevFont takes precedence. Otherwise one is made on first use and kept; if
    // that fails the result is null, which DrawOverlayText accepts, and the next call tries again.
    if (!mDevFont && !mOwnDevFont) {
        auto font = std::make_shared<SysFont>(this, "Tahoma", 8, 0, false, false, false);
        // A font that could not be opened has no height: nothing to draw with.
        if (font->GetHeight() > 0) mOwnDevFont = font;
    }
    return mDevFont ? mDevFont : mOwnDevFont.get();
}

void ToviAppBase::DrawFpsOverlay() {
    // Expects one call for each frame drawn, as the calls are what is counted. The text changes
    // only when a second has passed or on the first refresh.
    ++mFpsOverlayFrames;
    if (mFpsTimer.Milliseconds() < 1000 && !mFpsFirstRefresh) return;
    mFpsTimer.Stop();
    double ms = mFpsTimer.Milliseconds();
    // The first refresh has no full interval behind it and shows 0. Later ones are rounded to the
    // nearest whole number: 61 frames in 1016 ms are 60.04, shown as 60.
    if (mFpsFirstRefresh || ms <= 0)
        mFpsRate = 0;
    else
        mFpsRate = int(std::floor(mFpsOverlayFrames * 1000.0 / ms + 0.5));
    mFpsFirstRefresh = false;
    mFpsTimer.Start();
    mFpsOverlayFrames = 0;
    DrawOverlayText(this, mFpsOverlay, GetDevFont(), FormatString("FPS: %d", mFpsRate));
}

void ToviAppBase::DrawMousePosOverlay(int x, int y) {
    // Shares the image of the frame rate, since only one of the two modes is shown at a time.
    DrawOverlayText(this, mFpsOverlay, GetDevFont(), FormatString("%d,%d", x, y));
}

void ToviAppBase::DrawDemoTimeOverlay() {
    uint32_t now = TickCount();
    // The text is renewed once per second of demo time: at a quarter of the speed that is every
    // 4000 ms.
    double period = mSpeedFactor > 0 ? 1000.0 / mSpeedFactor : 1000.0;
    // The unsigned difference stays right when the tick counter wraps round to zero.
    if (mDemoTimeOverlayDrawn && now - mDemoTimeOverlayTick < period) return;
    mDemoTimeOverlayDrawn = true;
    mDemoTimeOverlayTick = now;
    // The time left, held at zero once playback has passed the recorded length. With 12345 updates
    // of 10 ms to go it is 123450 ms, shown as 00:02:03.
    int64_t left = int64_t(mDemoLength - mUpdateCount) * mUpdateLength;
    if (left < 0) left = 0;
    DrawOverlayText(
        this, mDemoTimeOverlay, GetDevFont(),
        FormatString("%02d:%02d:%02d", int(left / 3600000), int(left / 60000 % 60), int(left / 1000 % 60)));
}

Rect ToviAppBase::DrawDevOverlays() {
    // Returns the rectangle covering what was drawn on the frame, or an empty one when nothing
    // was.
    if (!mShowFps) return Rect();
    if (mFpsMode == 0)
        DrawFpsOverlay();
    else if (mWidgetManager)
        DrawMousePosOverlay(mWidgetManager->mMouseX, mWidgetManager->mMouseY);
    if (mPlayingDemo) DrawDemoTimeOverlay();
    Image* frame = mWidgetManager ? mWidgetManager->mScreenImage : nullptr;
    if (!frame) return Rect();
    Graphics g(frame);
    Rect area;
    auto draw = [&](MemoryImage* overlay, int x, int y) {
        g.DrawImage(overlay, x, y);
        area = area.Union(Rect(x, y, overlay->GetWidth(), overlay->GetHeight()));
    };
    int overlayHeight = mFpsOverlay ? mFpsOverlay->GetHeight() : 0;
    if (mFpsOverlay) draw(mFpsOverlay.get(), mWidth - mFpsOverlay->GetWidth() - 10, mHeight - overlayHeight - 10);
    // The demo time sits above the other overlay with a gap of 5. On a height of 600 with both
    // images 17 high, the lower one starts at 573 and the demo time covers 551 to 568.
    if (mPlayingDemo && mDemoTimeOverlay)
        draw(mDemoTimeOverlay.get(), mWidth - mDemoTimeOverlay->GetWidth() - 10,
             mHeight - overlayHeight - mDemoTimeOverlay->GetHeight() - 15);
    return area;
}

void ToviAppBase::TakeScreenshot() {
    // The frame as the display would present it: the image the widgets paint.
    MemoryImage* frame = mWidgetManager ? dynamic_cast<MemoryImage*>(mWidgetManager->mScreenImage) : nullptr;
    if (frame) SaveScreenshot(frame);
}

bool ToviAppBase::SaveScreenshot(MemoryImage* image) {
    Files::MakeDirectory("_screenshots");
    // The new number is one above the highest in the folder, so gaps are not filled: after image1
    // and image7 comes image8. An existing picture is therefore not overwritten.
    int highest = 0;
    for (const Files::Entry& entry : Files::List("_screenshots/*.png")) {
        int n = 0;
        if (!entry.isDirectory && std::sscanf(entry.name.c_str(), "image%d.png", &n) == 1)
            highest = std::max(highest, n);
    }
    std::unique_ptr<ImageLib::Image> pixels = image ? PixelsOf(image) : nullptr;
    // Nothing is saved without pixels, or when the highest number is already the largest int and
    // adding one would overflow.
    if (!pixels || highest == INT_MAX) return false;
    bool saved = ImageLib::SavePNGFile("_screenshots/image" + std::to_string(highest + 1) + ".png", *pixels);
    // Encoding and writing take time that the updates should not try to make up.
    ResetUpdateBacklog(false);
    return saved;
}

ToviAppBase::ImageMemory ToviAppBase::MemoryOfImage(MemoryImage* image) {
    // Works out bytes from the size of the image and from which forms of its data exist; only the
    // texture's figure is kept by the texture itself.
    ImageMemory m;
    int64_t area = int64_t(image->GetWidth()) * image->GetHeight();
    if (image->HasPixels()) m.pixels = 4 * area;
    bool palette = image->HasPalette() && image->GetPaletteIndices();
    // One byte for each pixel's index plus 256 colours of 4 bytes. A palette image of 256 x 256
    // takes 65536 + 1024 = 66560 bytes.
    if (palette) m.palette = area + 1024;
    // For a palette image the native alpha data is counted per colour, not per pixel.
    if (image->mNativeAlpha) m.nativeAlpha = palette ? 1024 : 4 * area;
    if (image->mRLAlpha) m.rlAlpha = area;
    if (image->mRLAdditive) m.rlAdditive = area;
    if (auto* surfaceImage = dynamic_cast<DDImage*>(image); surfaceImage && surfaceImage->HasSurface())
        m.surface = 4 * area;
    if (image->mTextureGrid) m.texture = image->mTextureGrid->mTextureMemory;
    return m;
}

std::string ToviAppBase::ImageListHtml(const std::vector<MemoryImage*>& images, const std::string& date) {
    // The figures are gathered in a first pass, because the grand total stands above the table.
    // The entries of memory and images share their index.
    std::vector<ImageMemory> memory;
    ImageMemory sum;
    int64_t total = 0;
    for (MemoryImage* image : images) {
        ImageMemory m = MemoryOfImage(image);
        memory.push_back(m);
        total += m.Total();
        sum.pixels += m.pixels;
        sum.palette += m.palette;
        sum.surface += m.surface;
        sum.texture += m.texture;
        sum.nativeAlpha += m.nativeAlpha;
        sum.rlAlpha += m.rlAlpha;
        sum.rlAdditive += m.rlAdditive;
    }
    // An absent part becomes a cell with a blank, so that each row keeps the same number of
    // columns.
    auto part = [](const char* name, int64_t bytes, bool present) {
        return std::string("<TD>") + (present ? name + Commas(bytes) : "&nbsp;") + "</TD>\n";
    };
    auto flag = [](const char* name, bool set) {
        return std::string("<TD>") + (set ? name : "&nbsp;") + "</TD>\n";
    };
    std::string html = "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>" + date + "\n</B></FONT><BR>\n";
    html += "Total Image Allocation: " + Commas(total) +
            " bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4><TR>\n";
    for (size_t k = 0; k < images.size(); ++k) {
        MemoryImage* image = images[k];
        const ImageMemory& m = memory[k];
        // The first row was already opened together with the table.
        if (k > 0) html += "<TR>\n";
        html += FormatString(
            "<TD><A HREF=img%04d.png><IMG SRC=thumb%04d.jpg WIDTH=%d HEIGHT=%d>"
            "</A></TD>\n",
            int(k), int(k), kThumbSize, kThumbSize);
        html += FormatString("<TD ALIGN=RIGHT>%d x %d<BR>%s bytes</TD>\n", image->GetWidth(),
                             image->GetHeight(), Commas(m.Total()).c_str());
        html += part("mBits<BR>", m.pixels, m.pixels != 0);
        html += part("Palletized<BR>", m.palette, m.palette != 0);
        html += part("DDSurface<BR>", m.surface, m.surface != 0);
        std::string texture = "Texture<BR>";
        if (image->mTextureGrid) texture += TextureFormatName(image->mTextureGrid->mFormat);
        // The cell depends on the texture being there and not on its size, so a texture of zero
        // bytes is still listed.
        html += part(texture.c_str(), m.texture, image->mTextureGrid != nullptr);
        html += flag("Volatile", image->mVolatile);
        html += flag("Forced", image->mForced);
        html += flag("HasAlpha", image->mHasAlpha);
        html += flag("HasTrans", image->mHasTrans);
        html += part("NativeAlpha<BR>", m.nativeAlpha, m.nativeAlpha != 0);
        html += part("RLAlpha<BR>", m.rlAlpha, m.rlAlpha != 0);
        html += part("RLAdditive<BR>", m.rlAdditive, m.rlAdditive != 0);
        html += "<TD>" + (image->mFileName.empty() ? std::string("&nbsp;") : image->mFileName) + "</TD>\n";
        html += "</TR>\n";
    }
    html += "<TD>Totals</TD>\n";
    // The totals follow the order of the columns above: the overall size, four kinds of memory,
    // four blanks for the flags, three alpha figures and a blank for the file name.
    for (int64_t v : {total, sum.pixels, sum.palette, sum.surface, sum.texture})
        html += "<TD>" + Commas(v) + "</TD>\n";
    for (int i = 0; i < 4; ++i) html += "<TD>&nbsp;</TD>\n";
    for (int64_t v : {sum.nativeAlpha, sum.rlAlpha, sum.rlAdditive}) html += "<TD>" + Commas(v) + "</TD>\n";
    html += "<TD>&nbsp;</TD>\n";
    html += "</TABLE></CENTER></BODY></HTML>\n";
    return html;
}

void ToviAppBase::DumpImages() {
    // The loading thread and its picture threads draw into the images they make: the dump waits
    // until they are done.
    if (mLoadingStarted) {
        std::unique_lock lock(mLoadingEndLock);
        mLoadingEnd.wait(lock, [this] { return mLoadingFinished.load(); });
    }
    DeleteDirectoryTree("_dump");
    if (Files::MakeDirectory("_dump")) {
        do {
            SleepMs(100);
        } while (Files::MakeDirectory("_dump"));
    }

    // Largest first; equal totals keep the order of the image set. Empty
    // images have nothing to show and are left out.
    std::vector<MemoryImage*> images;
    {
        // The display lock is held while the image set is walked and copied into a list of its
        // own, which can then be sorted.
        std::lock_guard<std::recursive_mutex> lock(GetDisplayLock());
        for (MemoryImage* image : ImageSet())
            if (image->GetWidth() > 0 && image->GetHeight() > 0) images.push_back(image);
    }
    std::stable_sort(images.begin(), images.end(), [](MemoryImage* a, MemoryImage* b) {
        return MemoryOfImage(a).Total() > MemoryOfImage(b).Total();
    });

    std::time_t now = std::time_t(UnixTime());
    std::tm local{};
    localtime_r(&now, &local);
    char date[32] = "";
    std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", &local);
    // The page refers to its pictures by position in this sorted list, and the loop below names
    // its files by the same positions.
    Files::WriteFile("_dump/imagelist.html", ImageListHtml(images, date));

    for (size_t k = 0; k < images.size(); ++k) {
        std::unique_ptr<ImageLib::Image> copy = PixelsOf(images[k]);
        // An image without pixels is skipped but keeps its number, so the later files still match
        // their rows.
        if (!copy) continue;
        int w = copy->GetWidth(), h = copy->GetHeight();
        auto thumb = ImageLib::Image::Create(kThumbSize, kThumbSize);
        if (thumb) {
            for (int y = 0; y < kThumbSize; ++y) {
                // Samples at the centre of each thumbnail pixel. For h = 128 the first row reads
                // row 1 and the last reads 8128 / 64 = 127, so the index stays inside the picture.
                // Both axes are scaled separately, which stretches pictures that are not square.
                int64_t sy = int64_t(std::floor((y + 0.5) * h)) / kThumbSize;
                for (int x = 0; x < kThumbSize; ++x) {
                    int64_t sx = int64_t(std::floor((x + 0.5) * w)) / kThumbSize;
                    thumb->GetBits()[y * kThumbSize + x] = copy->GetBits()[sy * w + sx];
                }
            }
            ImageLib::SaveJPEGFile(FormatString("_dump/thumb%04d.jpg", int(k)), *thumb);
        }
        ImageLib::SavePNGFile(FormatString("_dump/img%04d.png", int(k)), *copy);
    }
}

void ToviAppBase::ShowVideoStats() {
    int64_t videoTotal = 0, videoFree = 0, textureSum = 0;
    int formatCount[4] = {};
    int64_t formatBytes[4] = {};
    {
        std::lock_guard<std::recursive_mutex> lock(GetDisplayLock());
        for (MemoryImage* image : ImageSet()) {
            const TextureGrid* grid = image->mTextureGrid;
            if (!grid) continue;
            // The sum includes textures of a format without an index, so the lines for the four
            // formats can add up to less than the total.
            textureSum += grid->mTextureMemory;
            int index = FormatIndex(grid->mFormat);
            if (index < 0) continue;
            ++formatCount[index];
            formatBytes[index] += grid->mTextureMemory;
        }
    }
    // The system tells only the total; what the textures take is counted as used.
    uint64_t total = 0;
    if (mDisplay && mDisplay->GetLayer() &&
        Device3D::AvailableVideoMemory(mDisplay->GetLayer(), total) >= 0) {
        // If no display is there or the query fails, both figures stay at zero and the message
        // shows 0/0 KB.
        videoTotal = int64_t(std::min<uint64_t>(total, uint64_t(INT64_MAX)));
        // Held at zero when the textures take more than the reported total, in which case the used
        // amount shown equals the total.
        videoFree = std::max<int64_t>(videoTotal - textureSum, 0);
    }
    // The recommendation is asked first, so Supported means that 3D is on without being
    // recommended.
    const char* verdict = Is3DRecommended() ? "Recommended" : Is3DAccelerated() ? "Supported" : "Unsupported";
    std::string text = FormatString("3D-Mode is %s (3D is %s on this system)\r\n\r\n",
                                    Is3DAccelerated() ? "On" : "Off", verdict);
    text += FormatString("Num Images: %d\r\n", int(GetMemoryImageCount()));
    text += FormatString("Num Sounds: %d\r\n", mSoundManager ? mSoundManager->LoadedSoundCount() : 0);
    text += FormatString("Video Memory: %s/%s KB\r\n", Commas((videoTotal - videoFree) / 1024).c_str(),
                         Commas(videoTotal / 1024).c_str());
    text += FormatString("Texture Memory: %s KB\r\n", Commas(textureSum / 1024).c_str());
    for (int i = 0; i < 4; ++i)
        text += FormatString("%s: %d - %s KB\r\n", kFormatNames[i], formatCount[i],
                             Commas(formatBytes[i] / 1024).c_str());
    MessageBoxNarrow(text, "Video Stats", 0);
}

std::string ToviAppBase::ReadProductVersion(const std::string& path) {
    return Version::ProductVersion(path);
}

void ToviAppBase::CopyToClipboard(const std::string& text) {
    // A replay leaves the clipboard of whoever is watching untouched.
    if (mPlayingDemo) return;
    Clipboard::SetText(text);
}

std::string ToviAppBase::ReadClipboard() {
    std::string text;
    // Playback does not look at the real clipboard. SyncDemoString supplies the recorded text
    // instead, and if no record can be taken the result stays empty. While recording, the text
    // that was read becomes part of the demo.
    if (!mPlayingDemo) Clipboard::GetText(text);
    SyncDemoString(text);
    return text;
}

}  // namespace Tovi
