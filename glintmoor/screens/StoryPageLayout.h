// Where a stage's story page puts its two speakers and their words: the content builder paints each
// stage's scene with the two characters standing at these places, and the story screen draws the
// speech boxes by them. Screen pixels of the 800 x 600 page.
#pragma once

namespace Tovi::StoryPage {

struct Area {
    int x, y, width, height;
};

// The speakers: the stage's character (0) and the next stage's (1), standing on the scene's
// ground, each centred on (x, y) with the body's radius.
inline constexpr int kSpeakerX[2] = {128, 672};
inline constexpr int kSpeakerY[2] = {468, 468};
inline constexpr int kSpeakerRadius = 56;

// The speech boxes: the first up on the left over its speaker, the second lower on the right over
// its speaker; the words go inside, kSpeechPadding from the edges.
inline constexpr Area kSpeech[2] = {{40, 78, 470, 156}, {290, 252, 470, 156}};
inline constexpr int kSpeechPadding = 14;

// The scene of stage n (1 to 11) is the file "images/story/stage<n>" of the content folder.
inline constexpr const char* kScenePrefix = "images/story/stage";

}  // namespace Tovi::StoryPage
