#pragma once
#include <cstdint>
#include <string>

namespace Tovi {

// Music by track number. This class itself is the silent variant: loading
// fails and everything else does nothing.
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
        bool Step();
    };

    virtual ~MusicInterface() = default;
    virtual bool LoadSong(int trackId, const std::string& path);
    virtual void StartSong(int trackId, int offset, bool noLoop);
    virtual void HaltSong(int trackId);
    virtual void PauseSong(int trackId);
    virtual void ResumeSong(int trackId);
    virtual void HaltAllSongs();
    virtual void UnloadSong(int trackId);
    virtual void UnloadAllSongs();
    virtual void PauseAllSongs();
    virtual void ResumeAllSongs();
    virtual void FadeSongIn(int trackId, int offset, double speed, bool noLoop);
    virtual void FadeSongOut(int trackId, bool stop, double speed);
    virtual void FadeAllSongsOut(bool stop, double speed);
    virtual void SetSongVolume(int trackId, double volume);
    virtual void SetSongVolumeCap(int trackId, double maxVolume);
    virtual bool IsSongPlaying(int trackId);
    virtual void SetMusicVolume(double volume);
    virtual void SetSongAmplify(int trackId, double amplify);
    virtual void Update();

protected:
    // A volume figure truncated toward zero for the library, kept in int range.
    static int32_t TruncateToInt(double value);
};

} // namespace Tovi
