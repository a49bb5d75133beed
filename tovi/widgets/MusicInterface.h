#pragma once

namespace Tovi {

// The silent music player: every operation does nothing. Real players derive
// from it.
class MusicInterface {
public:
    virtual ~MusicInterface() = default;
    virtual void SetMusicVolume(double volume) { (void)volume; }
    virtual void HaltAllSongs() {}
    virtual void Update() {}
    virtual bool IsSongPlaying() { return false; }
};

} // namespace Tovi
