#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>

#include "glintmoor/playfield/ImageMgr.h"
#include "support/TempDir.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/MemoryImage.h"

using namespace Tovi;

namespace {

// An image that counts its deletions.
class CountedImage : public MemoryImage {
public:
    explicit CountedImage(int* deleted) : MemoryImage(nullptr), mDeleted(deleted) {}
    ~CountedImage() override { ++*mDeleted; }

private:
    int* mDeleted;
};

class ImageMgrTest : public ::testing::Test {
protected:
    // Loads any name but those with "missing" in any case, counting each attempt by name as given.
    ImageMgr::Loader Loader() {
        return [this](const std::string& name, uint32_t) -> std::unique_ptr<MemoryImage> {
            ++loads[name];
            std::string lower = name;
            for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (lower.find("missing") != std::string::npos) return nullptr;
            return std::make_unique<CountedImage>(&deleted);
        };
    }
    std::map<std::string, int> loads;
    int deleted = 0;
};

}  // namespace

TEST_F(ImageMgrTest, OneEntryPerNameInAnyCase) {
    ImageMgr cache(Loader());
    bool cached = true;
    MemoryImage* peg = cache.GetImage("Images\\Peg.png", &cached, true);
    ASSERT_NE(peg, nullptr);
    EXPECT_FALSE(cached);
    EXPECT_EQ(cache.GetImage("IMAGES\\peg.PNG", &cached, true), peg);
    EXPECT_TRUE(cached);
    EXPECT_EQ(cache.GetImage("images\\peg.png", nullptr, false), peg);
    EXPECT_EQ(loads.size(), 1u);

    // A name that cannot be loaded answers null, stays uncached and is tried again.
    EXPECT_EQ(cache.GetImage("missing.png", &cached, true), nullptr);
    EXPECT_FALSE(cached);
    EXPECT_EQ(cache.GetImage("MISSING.png", &cached, true), nullptr);
    EXPECT_EQ(loads["missing.png"] + loads["MISSING.png"], 2);

    // Without loading a new name leaves an empty entry, which SetImage fills.
    EXPECT_EQ(cache.GetImage("Pic.jpg", &cached, false), nullptr);
    EXPECT_FALSE(cached);
    auto* pic = new CountedImage(&deleted);
    cache.SetImage("PIC.JPG", pic, true);
    EXPECT_EQ(cache.GetImage("pic.jpg", &cached, false), pic);
    EXPECT_TRUE(cached);
    EXPECT_EQ(loads.count("Pic.jpg"), 0u);

    // Replacing deletes the old image only when asked; the same image again changes nothing.
    cache.SetImage("pic.jpg", pic, true);
    EXPECT_EQ(deleted, 0);
    auto* other = new CountedImage(&deleted);
    cache.SetImage("pic.jpg", other, true);
    EXPECT_EQ(deleted, 1);

    cache.RemoveImage("PIC.jpg");
    EXPECT_EQ(deleted, 2);
    cache.RemoveImage("never.png");

    // Clear deletes the named and the adopted images; the next ask loads anew.
    cache.AdoptImage(new CountedImage(&deleted));
    cache.AdoptImage(nullptr);
    cache.Clear();
    EXPECT_EQ(deleted, 4);
    EXPECT_NE(cache.GetImage("images\\PEG.png", &cached, true), nullptr);
    EXPECT_FALSE(cached);
    EXPECT_EQ(loads["images\\PEG.png"], 1);
}

TEST(ImageMgrFiles, FilesAreFoundThroughThePathResolver) {
    ZuboTest::ScopedRoots roots;
    auto picture = ImageLib::Image::Create(3, 2);
    for (int i = 0; i < 6; ++i) picture->GetBits()[i] = 0xFF102030u + uint32_t(i);
    std::string png;
    ASSERT_TRUE(ImageLib::EncodePNG(*picture, png));
    roots.content.Write("images/Level1.png", png);

    ImageMgr cache;
    bool cached = true;
    MemoryImage* image = cache.GetImage("IMAGES\\level1.PNG", &cached, true);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(cached);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_EQ(image->GetPixels()[5], 0xFF102035u);
    EXPECT_EQ(cache.GetImage("images/nothing.png", nullptr, true), nullptr);
}
