#pragma once

namespace Tovi {

class PlayFieldImages;
class ResourceManager;

// Prepares the play field's images from the loaded resources: the brick cells, the peg copies and
// the star glows, in the normal or the colour-blind look. Runs at the end of loading on the
// loading thread, so everything it makes is a memory image; display data is made when an image
// is first drawn.
class PlayFieldImageMaker {
public:
    PlayFieldImageMaker(ResourceManager& manager, PlayFieldImages& images);

    // The eight cells of IMAGE_BRICK (IMAGE_BRICKCB in the colour-blind look), each as an image
    // of its own, and the brick glow.
    void CutBrickImages();
    // The peg copies from the cells of IMAGE_BALLPEG (IMAGE_BALLPEGCB); a strip of 20-pixel cells
    // first gets a one-pixel transparent border round every cell and replaces its resource. The
    // last entry is the peg shadow.
    void MakePegImages();
    // The fever star and its glow, each stretched (filtered) to three square sizes.
    void MakeGlowImages();
    // Switches the look and prepares the bricks and pegs again; false when it already was so.
    bool SetColourBlindMode(bool on);

private:
    ResourceManager& mManager;
    PlayFieldImages& mImages;
};

}  // namespace Tovi
