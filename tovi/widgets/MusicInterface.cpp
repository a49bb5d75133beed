/*
 * Gives the do-nothing music player, whose LoadSong and IsSongPlaying answer false, together with
 * the fade step and the number conversion.
 */
#include "tovi/widgets/MusicInterface.h"

namespace Tovi {

bool MusicInterface::LoadSong(int, const std::string&) { return false; }
void MusicInterface::StartSong(int, int, bool) {}
void MusicInterface::HaltSong(int) {}
void MusicInterface::PauseSong(int) {}
void MusicInterface::ResumeSong(int) {}
void MusicInterface::HaltAllSongs() {}
void MusicInterface::UnloadSong(int) {}
void MusicInterface::UnloadAllSongs() {}
void MusicInterface::PauseAllSongs() {}
void MusicInterface::ResumeAllSongs() {}
void MusicInterface::FadeSongIn(int, int, double, bool) {}
void MusicInterface::FadeSongOut(int, bool, double) {}
void MusicInterface::FadeAllSongsOut(bool, double) {}
void MusicInterface::SetSongVolume(int, double) {}
void MusicInterface::SetSongVolumeCap(int, double) {}
bool MusicInterface::IsSongPlaying(int) { return false; }
void MusicInterface::SetMusicVolume(double) {}
void MusicInterface::SetSongAmplify(int, double) {}
void MusicInterface::Update() {}

bool MusicInterface::TrackFade::Step() {
    // With volume 0.9, speed 0.2 and maximum 1.0 the sum 1.1 is held at 1.0. A fade-out that lands
    // exactly on 0 is not below it yet, so it ends one step later.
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

int32_t MusicInterface::TruncateToInt(double value) {
    // Written as a negation so that NaN, which fails every comparison, also ends here. The limits
    // come before the cast because converting a double beyond the int range is undefined.
    if (!(value > -1e9)) return -1000000000;
    if (value > 1e9) return 1000000000;
    return int32_t(value);
}

} // namespace Tovi
