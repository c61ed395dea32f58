// Sounds held as handles and played by our own small mixer.
//
// A sound is decoded whole when loaded (WAV, or Ogg Vorbis for music). Each
// handle has three voices, so a sound started again while it plays overlaps
// itself up to three times, the oldest voice being taken over after that.
#pragma once

#include <string>

namespace platform {

// Returns a handle > 0, or -1 when the file is missing or unreadable.
int LoadSound(const std::string& path);
// Plays from the start, once or looping.
void PlaySound(int handle, bool loop);
void StopSound(int handle);
bool IsSoundPlaying(int handle);
// 0-255 on a logarithmic curve, 0 silent, 255 full.
void SetSoundVolume(int handle, int volume);
// The volume last set, 0-255 (255 until one is set); -1 for a bad handle.
int GetSoundVolume(int handle);
void DeleteSound(int handle);
void DeleteAllSounds();

// Length of a loaded sound in milliseconds (0 for a bad handle).
int GetSoundLengthMs(int handle);

}  // namespace platform
