#pragma once

namespace Tovi {

class ImageRegistry;
class SoundManager;

// What the resource manager loads through: the images (files and shared
// ones) and the sounds of the application.
class ResourceHost {
public:
    virtual ~ResourceHost() = default;
    virtual ImageRegistry* GetImageRegistry() = 0;
    // None while the application has no sound.
    virtual SoundManager* GetSoundManager() = 0;
};

}  // namespace Tovi
