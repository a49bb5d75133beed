#pragma once
#include <cstdint>
#include <string>

namespace Tovi {

// Music by track number. This class itself is the silent variant: loading
// fails and everything else does nothing. (Header-only: the application base
// makes the silent variant without linking the players.)
class MusicInterface {
public:
    // A track's volume and fade, stepped once per update.
    struct TrackFade {
        double volume = 0.0;
        double fadeSpeed = 0.0;  // per update: positive fades in, negative out, 0 none
        double maxVolume = 1.0;  // where a fade-in stops, and what a start plays at
        bool stopWhenSilent = false;
        // Adds the speed, holding at the maximum or at silence (which ends the
        // fade). True when the fade-out reached silence and the track is to stop.
        bool Step() {
            volume += fadeSpeed;
            if (volume > maxVolume) {
                volume = maxVolume;
                fadeSpeed = 0.0;
            } else if (volume < 0.0) {
                volume = 0.0;
                fadeSpeed = 0.0;
                return stopWhenSilent;
            }
            return false;
        }
    };

    virtual ~MusicInterface() = default;
    virtual bool LoadSong(int, const std::string&) { return false; }
    virtual void StartSong(int, int, bool) {}
    virtual void HaltSong(int) {}
    virtual void PauseSong(int) {}
    virtual void ResumeSong(int) {}
    virtual void HaltAllSongs() {}
    virtual void UnloadSong(int) {}
    virtual void UnloadAllSongs() {}
    virtual void PauseAllSongs() {}
    virtual void ResumeAllSongs() {}
    virtual void FadeSongIn(int /*trackId*/, int /*offset*/, double /*speed*/, bool /*noLoop*/) {}
    virtual void FadeSongOut(int /*trackId*/, bool /*stop*/, double /*speed*/) {}
    virtual void FadeAllSongsOut(bool /*stop*/, double /*speed*/) {}
    virtual void SetSongVolume(int, double /*volume*/) {}
    virtual void SetSongVolumeCap(int, double /*maxVolume*/) {}
    virtual bool IsSongPlaying(int) { return false; }
    virtual void SetMusicVolume(double /*volume*/) {}
    virtual void SetSongAmplify(int, double /*amplify*/) {}
    virtual void Update() {}

protected:
    // A volume figure truncated toward zero for the library, kept in int range.
    static int32_t TruncateToInt(double value) {
        if (!(value > -1e9)) return -1000000000;
        if (value > 1e9) return 1000000000;
        return int32_t(value);
    }
};

}  // namespace Tovi
