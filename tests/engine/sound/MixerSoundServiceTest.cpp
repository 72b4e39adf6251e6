// The SDL_mixer backend: it plays through SDL's dummy audio driver (no sound card needed), runs
// silent with one log line when no device opens, and shares its channels sensibly.

#include "engine/backend/sdl/MixerSoundService.h"
#include "engine/services/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::LogCapture;
using engine::MixerSoundService;
using engine::SoundClip;

// Builds an audible test clip on top of a silent one, so length and sample rate come from
// SoundClip::silence. The sign flips every 50 samples: i = 0 to 49 gives 0.2, i = 50 to 99 gives
// -0.2, then it starts over, a square wave with a period of 100 samples.
std::shared_ptr<SoundClip> tone(double seconds) {
    auto clip = std::make_shared<SoundClip>(SoundClip::silence(seconds));
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        clip->samples[i] = (i / 50) % 2 == 0 ? 0.2f : -0.2f;
    }
    return clip;
}

MixerSoundService::Settings dummy_device(int channels = 8) {
    MixerSoundService::Settings settings;
    settings.driver = "dummy";
    settings.channels = channels;
    settings.buffer_samples = 512;
    return settings;
}

TEST(MixerSoundService, PlaysThroughTheDummyDriverAndHearsClipsEnd) {
    // The capture has to exist before the service, because the line about the opened device is
    // written while the service is constructed.
    LogCapture log;
    MixerSoundService sound(dummy_device());
    ASSERT_TRUE(sound.has_output()) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_TRUE(log.contains("audio device open (dummy"));
    ASSERT_TRUE(sound.add_clip("blip", tone(0.05)));
    ASSERT_TRUE(sound.add_clip("hum", tone(0.5)));

    int loop = sound.play_sound("hum", {.volume = 0.5f, .loop = true});
    int pitched = sound.play_sound("hum", {.pitch = 1.5f, .loop = true});
    int blip = sound.play_sound("blip");
    int music = sound.play_music("hum", {.keep_across_scenes = true, .fade_in_seconds = 0.1f});
    // A started sound has a positive id; a refused one gets -1, as the channel test below shows.
    for (int id : {loop, pitched, blip, music}) {
        EXPECT_GT(id, 0);
        EXPECT_TRUE(sound.is_playing(id));
    }
    // Gain and pause for ads are undone in pairs, under the same reason string, before the single
    // loop is paused. The checks after the wait then show that the loop and the music are still
    // playing.
    sound.set_ads_gain(0.0f);
    sound.pause_all("ads");
    sound.resume_all("ads");
    sound.set_ads_gain(1.0f);
    sound.pause(loop);
    EXPECT_TRUE(sound.is_paused(loop));
    sound.resume(loop);

    // The device, not update() time, tells when the blip has ended; the dummy driver drains at
    // the pace of real audio, so this waits a few buffers.
    for (int waited_ms = 0; sound.is_playing(blip) && waited_ms < 5000; waited_ms += 5) {
        // The wait adds up to at most 5000 ms in steps of 5 ms, so a blip that never ends fails
        // the test instead of hanging it. update() gets zero seconds, so only the device's
        // progress can end the 0.05 s clip.
        SDL_Delay(5);
        sound.update(0.0f);
    }
    EXPECT_FALSE(sound.is_playing(blip));
    EXPECT_TRUE(sound.is_playing(loop));
    EXPECT_TRUE(sound.is_playing(music));
    sound.stop_all();
    EXPECT_FALSE(sound.is_playing(loop));
    EXPECT_FALSE(sound.is_playing(pitched));
}

TEST(MixerSoundService, RunsSilentWithOneLogLineWhenNoDeviceOpens) {
    struct Case {
        const char* what;
        // When set, another service opens the dummy device first, so even a valid driver name
        // gives the tested service no output.
        bool hold_device_first;
        const char* driver;
    };
    const Case cases[] = {
        {"no such audio driver", false, "no_such_driver"},
        {"the device is held by another service", true, "dummy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the tested service and therefore destroyed after it. It lives for one
        // turn of the loop only, which is what lets the check after the loop open the device
        // again.
        std::unique_ptr<MixerSoundService> holder;
        if (c.hold_device_first) {
            holder = std::make_unique<MixerSoundService>(dummy_device());
            ASSERT_TRUE(holder->has_output());
        }
        // Starts after the holder is built, so the count below covers only the tested service.
        LogCapture log;
        MixerSoundService::Settings settings = dummy_device();
        settings.driver = c.driver;
        MixerSoundService sound(settings);
        EXPECT_FALSE(sound.has_output());
        EXPECT_EQ(log.count("no audio device"), 1);
        EXPECT_TRUE(log.contains("the game runs silent"));

        // Every call still works, and clips end after their length of update() time.
        ASSERT_TRUE(sound.add_clip("blip", tone(0.5)));
        int id = sound.play_sound("blip");
        EXPECT_GT(id, 0);
        sound.set_sound_volume(0.5f);
        sound.pause(id);
        sound.resume(id);
        // The clip lasts 0.5 s. After 0.4 s it is still playing; another 0.2 s makes 0.6 s, which
        // is past its end.
        sound.update(0.4f);
        EXPECT_TRUE(sound.is_playing(id));
        sound.update(0.2f);
        EXPECT_FALSE(sound.is_playing(id));
        EXPECT_EQ(log.count("no audio device"), 1) << "said once, not at every call";
    }
    // Once the holder is gone, the device can be opened again.
    MixerSoundService again(dummy_device());
    EXPECT_TRUE(again.has_output());
}

TEST(MixerSoundService, TheOldestOneShotGivesWayButLoopsAndMusicNever) {
    // With three channels, the music and the first two one-shots fill them all, so the third
    // one-shot can only play by taking a channel from another sound.
    MixerSoundService sound(dummy_device(3));
    ASSERT_TRUE(sound.has_output());
    ASSERT_TRUE(sound.add_clip("long", tone(30.0)));
    int music = sound.play_music("long");
    int oldest = sound.play_sound("long");
    int newer = sound.play_sound("long");
    int newest = sound.play_sound("long");
    EXPECT_GT(newest, 0) << "a new sound takes the channel of the oldest one-shot";
    sound.update(0.0f);
    EXPECT_FALSE(sound.is_playing(oldest));
    EXPECT_TRUE(sound.is_playing(newer));
    EXPECT_TRUE(sound.is_playing(music));

    // This leaves the music running. Two loops then take the two freed channels, and no one-shot
    // is left that could give way.
    sound.stop_all_sounds();
    EXPECT_GT(sound.play_sound("long", {.loop = true}), 0);
    EXPECT_GT(sound.play_sound("long", {.loop = true}), 0);
    // Two refusals in a row must leave a single log line, so a game that keeps asking does not
    // flood the log.
    LogCapture log;
    EXPECT_EQ(sound.play_sound("long"), -1) << "every channel holds music or a loop";
    EXPECT_EQ(sound.play_sound("long"), -1);
    EXPECT_EQ(log.count("every mixer channel holds music or a loop"), 1);
    EXPECT_TRUE(sound.is_playing(music));
}

} // namespace
