#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "tovi/platform/sdl/FmodApi.h"
#include "tovi/widgets/MusicInterface.h"

namespace Tovi {

class FMOD_INSTANCE;

// Music through "fmod.dll": modules, and sampled tracks (an Ogg Vorbis file
// decoded once into a cached WAV file beside it, or an intro joined to a loop)
// played on the FMOD channel numbered by the track id.
class FModMusicInterface : public MusicInterface {
public:
    struct FModTrack : TrackFade {
        Platform::Fmod::Sample sample = nullptr;
        Platform::Fmod::Module module = nullptr;
        bool loop = false;
    };

    explicit FModMusicInterface(uint32_t window);
    ~FModMusicInterface() override;

    bool LoadSong(int trackId, const std::string& path) override;
    void StartSong(int trackId, int offset, bool noLoop) override;
    void HaltSong(int trackId) override;
    void PauseSong(int trackId) override;
    void ResumeSong(int trackId) override;
    void HaltAllSongs() override;
    void FadeSongIn(int trackId, int offset, double speed, bool noLoop) override;
    void FadeSongOut(int trackId, bool stop, double speed) override;
    void FadeAllSongsOut(bool stop, double speed) override;
    void SetSongVolume(int trackId, double volume) override;
    bool IsSongPlaying(int trackId) override;
    void SetMusicVolume(double volume) override;
    void Update() override;
    virtual bool LoadIntroAndLoop(int trackId, const std::string& introPath, const std::string& loopPath,
                                  bool loop);
    virtual bool LoadSample(int trackId, const std::string& path, bool loop);

    // "music\intro" -> "music\cached_intro.wav".
    static std::string CachedSamplePath(const std::string& path);
    const FModTrack* Track(int trackId) const;

private:
    FModTrack* Find(int trackId);
    Platform::Fmod::Sample LoadSampleCached(const std::string& path);
    void ApplyVolume(int trackId, const FModTrack& track);
    void StopTrack(int trackId, const FModTrack& track);

    FMOD_INSTANCE* mFmod;
    std::map<int, FModTrack> mTracks;
    double mMusicVolume = 1.0;
    int mModuleVolumeScale = 100;
    int mSampleVolumeScale = 100;
};

}  // namespace Tovi
