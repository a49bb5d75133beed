/*
 * Declares a music player that keeps its tracks in one map by id. A track is loaded under an id,
 * then started, paused, faded or halted through that same id, and Update has to be called
 * regularly for fades to move on.
 */
#pragma once
#include <cstdint>
#include <map>

#include "tovi/widgets/MusicInterface.h"

namespace Tovi {

// A forward declaration is enough here because the class holds only a pointer to it.
class BASS_INSTANCE;

// Music through "bass.dll": streams (wav, ogg, mp3) and modules, with fades
// stepped once per update.
class BassMusicInterface : public MusicInterface {
public:
    struct BassTrack : TrackFade {
        uint32_t module = 0;
        uint32_t stream = 0;
        // A non-zero module wins: module 5 with stream 9 gives 5, module 0 with stream 9 gives 9,
        // and 0 means that neither handle is set.
        uint32_t Channel() const { return module ? module : stream; }
    };

    explicit BassMusicInterface(uint32_t window);
    ~BassMusicInterface() override;

    bool LoadSong(int trackId, const std::string& path) override;
    void StartSong(int trackId, int offset, bool noLoop) override;
    void HaltSong(int trackId) override;
    void PauseSong(int trackId) override;
    void ResumeSong(int trackId) override;
    void HaltAllSongs() override;
    void UnloadSong(int trackId) override;
    void UnloadAllSongs() override;
    void PauseAllSongs() override;
    void ResumeAllSongs() override;
    void FadeSongIn(int trackId, int offset, double speed, bool noLoop) override;
    void FadeSongOut(int trackId, bool stop, double speed) override;
    void FadeAllSongsOut(bool stop, double speed) override;
    void SetSongVolume(int trackId, double volume) override;
    void SetSongVolumeCap(int trackId, double maxVolume) override;
    bool IsSongPlaying(int trackId) override;
    void SetMusicVolume(double volume) override;
    void SetSongAmplify(int trackId, double amplify) override;
    void Update() override;

    // Test view of a track; null when the id holds none.
    const BassTrack* Track(int trackId) const;

private:
    BassTrack* Find(int trackId);
    void ApplyVolume(const BassTrack& track);
    void PlayFrom(BassTrack& track, int offset, bool noLoop);
    void FreeHandles(const BassTrack& track);

    BASS_INSTANCE* mBass;
    // Pointers to entries survive inserts and the erasing of other ids, but dangle once their own
    // entry is erased.
    std::map<int, BassTrack> mTracks;
    int mGlobalVolumeScale = 40;
};

}  // namespace Tovi
