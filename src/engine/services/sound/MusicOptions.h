#pragma once
// MusicOptions: how SoundService::play_music starts a music: its volume, whether it loops,
// whether it outlives scene changes and its fades. Written with designated initialisers:
//   sound.play_music("music_main", {.volume = 0.8f, .keep_across_scenes = true});

namespace engine {

struct MusicOptions {
    float volume = 1.0f; // 0 to 1
    bool loop = true;
    // Kept music outlives scene changes; other music is stopped, with its fade-out, by
    // SoundService::on_scene_change().
    bool keep_across_scenes = false;
    float fade_in_seconds = 0.0f;
    float fade_out_seconds = 0.0f; // used whenever this music is stopped
};

} // namespace engine
