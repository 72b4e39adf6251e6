// The sound service's behaviour, on the silent backend: ids, stopping, pausing, volumes and the
// ads gain, music across scenes, fades and clip ends, all driven by update(dt) by hand.

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::HeadlessSoundService;
using engine::LogCapture;
using engine::MusicOptions;
using engine::SoundClip;
using engine::SoundOptions;

// The step run() uses, one frame at 60 frames per second. The clip lengths are not reached exactly
// by adding it up, so the tests look a little before and a little after an expected end.
constexpr float kFrame = 1.0f / 60.0f;

// Gives each test its own service loaded with five silent clips, so ids, volumes, pauses and
// recorded calls do not carry over from one test to another. Nothing moves until a test calls
// update() or run(), which is what makes the timings below repeatable.
class HeadlessSound : public ::testing::Test {
protected:
    void SetUp() override {
        add("beep", 1.0);     // one second
        add("loop", 0.5);
        add("menu", 10.0);    // musics
        add("garage", 10.0);
        add("race", 10.0);
    }

    void add(const std::string& name, double seconds) {
        // A failed ASSERT leaves only this helper, not the test that is running; the failure is
        // still recorded against that test.
        ASSERT_TRUE(sound.add_clip(name, std::make_shared<SoundClip>(SoundClip::silence(seconds))));
    }

    // Runs frames of 1/60 s until `seconds` have passed.
    void run(float seconds) {
        // Rounding instead of truncating keeps a quotient that lands just under a whole number
        // from losing a frame. run(1.1f) makes 66 steps and run(0.45f) makes 27.
        int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            sound.update(kFrame);
        }
    }

    // Gives -1 for a voice that is no longer on the device, which keeps it apart from a voice that
    // is there but silent at 0.
    [[nodiscard]] float gain(int id) const {
        const auto* voice = sound.output(id);
        return voice != nullptr ? voice->gain : -1.0f;
    }
    // Stricter than is_playing(): the voice must be on the device, not paused there, and have a
    // gain above zero. Music covered by other music is playing but not heard, and so is a voice
    // held by pause_all.
    [[nodiscard]] bool heard(int id) const {
        const auto* voice = sound.output(id);
        return voice != nullptr && !voice->paused && voice->gain > 0.0f;
    }

    HeadlessSoundService sound;
};

// [SECTION] ids and calls

TEST_F(HeadlessSound, IdsArePositiveAndUniqueAndMinusOneWhenNothingPlays) {
    std::set<int> ids;
    for (int i = 0; i < 20; ++i) {
        // Each play_music("menu") here replaces the scene music before it, yet the ids of replaced
        // voices must not be handed out again within the run of twenty.
        int id = i % 2 == 0 ? sound.play_sound("beep") : sound.play_music("menu");
        EXPECT_GT(id, 0);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 20u) << "every start gets an id of its own";

    LogCapture log;
    EXPECT_EQ(sound.play_sound("no_such_clip"), -1);
    EXPECT_EQ(sound.play_music("no_such_clip"), -1);
    EXPECT_EQ(sound.play_sound("no_such_clip", {.loop = true}), -1);
    // Three failed starts, through both play_sound and play_music, share this one message.
    EXPECT_EQ(log.count("no clip named \"no_such_clip\""), 1) << "a missing clip is said once, not every frame";
}

TEST_F(HeadlessSound, CallsOnUnknownOrFinishedIdsAreIgnored) {
    int id = sound.play_sound("beep");
    sound.stop(id);
    // The list holds an id that was valid and has been stopped, the -1 a failed start returns,
    // zero, and a number not handed out here. Callers may therefore pass on the result of a failed
    // start without checking it.
    for (int bad : {id, -1, 0, 12345}) {
        sound.pause(bad);
        sound.resume(bad);
        sound.set_volume(bad, 0.5f);
        sound.stop(bad);
        EXPECT_FALSE(sound.is_playing(bad));
        EXPECT_FALSE(sound.is_paused(bad));
    }
    EXPECT_TRUE(sound.outputs().empty());
}

TEST_F(HeadlessSound, RecordsEveryCallWithItsArguments) {
    int music = sound.play_music("menu", {.volume = 0.4f, .keep_across_scenes = true});
    int loop = sound.play_sound("loop", {.volume = 0.7f, .loop = true});
    sound.pause(loop);
    sound.set_sound_volume(0.0f);
    sound.set_ads_gain(0.0f);
    sound.pause_all("ads");
    sound.resume_all("ads");
    sound.play_sound("missing");

    const auto& calls = sound.calls();
    // The clips added in SetUp are not in this list, so the index of a record follows the order of
    // the calls above: 3 is set_sound_volume and 6 is resume_all.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0].op, "play_music");
    EXPECT_EQ(calls[0].clip, "menu");
    EXPECT_FLOAT_EQ(calls[0].volume, 0.4f);
    // The call did not ask for looping. The record shows the value in force, and music loops
    // unless told otherwise.
    EXPECT_TRUE(calls[0].loop);
    EXPECT_EQ(calls[0].id, music);
    EXPECT_EQ(calls[1].op, "play_sound");
    EXPECT_EQ(calls[1].id, loop);
    EXPECT_TRUE(calls[1].loop);
    EXPECT_EQ(calls[2].op, "pause");
    EXPECT_EQ(calls[2].id, loop);
    EXPECT_EQ(calls[4].op, "set_ads_gain");
    EXPECT_EQ(calls[5].owner, "ads");
    // A start that fails is recorded too, with -1 as its id. That is why play_sound is counted
    // twice below although one voice came of it.
    EXPECT_EQ(calls[7].id, -1);
    EXPECT_EQ(sound.count_calls("play_sound"), 2);
    EXPECT_EQ(sound.count_calls("play_sound", "loop"), 1);
    sound.clear_calls();
    EXPECT_TRUE(sound.calls().empty());
}

TEST_F(HeadlessSound, AClipNameIsGivenOnce) {
    LogCapture log;
    EXPECT_FALSE(sound.add_clip("beep", std::make_shared<SoundClip>(SoundClip::silence(5.0))));
    // An empty name and a null clip are refused as well, and the refused null clip leaves its name
    // unregistered.
    EXPECT_FALSE(sound.add_clip("", std::make_shared<SoundClip>(SoundClip::silence(1.0))));
    EXPECT_FALSE(sound.add_clip("null", nullptr));
    EXPECT_TRUE(sound.has_clip("beep"));
    EXPECT_FALSE(sound.has_clip("null"));
    EXPECT_TRUE(log.contains("already loaded"));
    // The first clip stays: a one-second beep still ends after one second.
    int id = sound.play_sound("beep");
    run(1.1f);
    EXPECT_FALSE(sound.is_playing(id));
}

// [SECTION] clip ends in time

TEST_F(HeadlessSound, OneShotsEndAfterTheirLengthAndLoopsNever) {
    struct Case {
        const char* what;
        SoundOptions options;
        float still_playing_at;
        // A negative value skips the second half of the check, since a looping voice has no end to
        // wait for.
        float ended_by; // < 0: never
    };
    const Case cases[] = {
        {"one-shot", {}, 0.95f, 1.05f},
        {"an octave up is half as long", {.pitch = 2.0f}, 0.45f, 0.55f},
        {"an octave down is twice as long", {.pitch = 0.5f}, 1.9f, 2.1f},
        {"loop", {.loop = true}, 60.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessSoundService fresh;
        fresh.add_clip("beep", std::make_shared<SoundClip>(SoundClip::silence(1.0)));
        int id = fresh.play_sound("beep", c.options);
        // The clock runs on from the first loop into the second, so both limits count from the
        // start of the voice. At pitch 2 the one-second clip lasts 1 / 2 = 0.5 s: it must still
        // play at about 0.45 s and be gone by about 0.55 s.
        float t = 0.0f;
        for (; t < c.still_playing_at; t += kFrame) fresh.update(kFrame);
        EXPECT_TRUE(fresh.is_playing(id));
        if (c.ended_by >= 0.0f) {
            for (; t < c.ended_by; t += kFrame) fresh.update(kFrame);
            EXPECT_FALSE(fresh.is_playing(id));
            EXPECT_EQ(fresh.output(id), nullptr);
        }
    }
}

TEST_F(HeadlessSound, TimeIsTheCallersNotTheWallClock) {
    int id = sound.play_sound("beep");
    sound.update(0.0f);
    sound.update(-5.0f);
    sound.update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(sound.is_playing(id)) << "zero, negative and NaN steps move nothing";
    // The two steps add up to 1.001 s, just past the one-second clip. Had any of the three odd
    // steps above moved the position, one of these checks would miss the end.
    sound.update(0.999f);
    EXPECT_TRUE(sound.is_playing(id));
    sound.update(0.002f);
    EXPECT_FALSE(sound.is_playing(id));
}

// [SECTION] stopping

TEST_F(HeadlessSound, StopOneStopAllSoundsAndStopAll) {
    struct Case {
        const char* what;
        std::function<void(HeadlessSoundService&, int first)> act;
        // Whether each voice must still be playing after the action, in the order the voices are
        // started below.
        bool first, second, loop, music;
    };
    const Case cases[] = {
        {"stop one", [](HeadlessSoundService& s, int first) { s.stop(first); }, false, true, true, true},
        {"stop all sounds keeps the music", [](HeadlessSoundService& s, int) { s.stop_all_sounds(); }, false, false, false, true},
        {"stop music keeps the sounds", [](HeadlessSoundService& s, int) { s.stop_music(); }, true, true, true, false},
        {"stop all", [](HeadlessSoundService& s, int) { s.stop_all(); }, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessSoundService s;
        s.add_clip("beep", std::make_shared<SoundClip>(SoundClip::silence(1.0)));
        s.add_clip("menu", std::make_shared<SoundClip>(SoundClip::silence(10.0)));
        int first = s.play_sound("beep");
        int second = s.play_sound("beep");
        int loop = s.play_sound("beep", {.loop = true});
        // The music is marked to survive scene changes, which does not protect it from stop_music
        // or stop_all.
        int music = s.play_music("menu", {.keep_across_scenes = true});
        c.act(s, first);
        EXPECT_EQ(s.is_playing(first), c.first);
        EXPECT_EQ(s.is_playing(second), c.second);
        EXPECT_EQ(s.is_playing(loop), c.loop);
        EXPECT_EQ(s.is_playing(music), c.music);
        EXPECT_EQ(s.output(first) != nullptr, c.first) << "a stopped voice leaves the device at once";
    }
}

TEST_F(HeadlessSound, ASceneChangeStopsSceneMusicAndLoopsButNotOneShotsOrKeptMusic) {
    // Three voices meet the same scene change. The loop is stopped because nothing would end it by
    // itself, while the one-shot runs out on its own and the kept music is meant to go on.
    int kept = sound.play_music("menu", {.keep_across_scenes = true});
    int click = sound.play_sound("beep");
    int spray = sound.play_sound("loop", {.loop = true});
    sound.on_scene_change();
    EXPECT_TRUE(sound.is_playing(kept));
    EXPECT_TRUE(sound.is_playing(click)) << "a button's click is not cut by the load it starts";
    EXPECT_FALSE(sound.is_playing(spray));

    int garage = sound.play_music("garage");
    sound.on_scene_change();
    EXPECT_FALSE(sound.is_playing(garage));
    // No update() comes between the scene change and this check: without fade times the kept music
    // is back at once.
    EXPECT_TRUE(heard(kept)) << "the kept music comes back once the scene's music is gone";
}

// [SECTION] pausing one voice

TEST_F(HeadlessSound, APausedVoiceKeepsItsPlaceInTime) {
    int id = sound.play_sound("beep");
    run(0.5f);
    sound.pause(id);
    EXPECT_TRUE(sound.is_paused(id));
    EXPECT_FALSE(sound.is_playing(id));
    ASSERT_NE(sound.output(id), nullptr);
    // A paused voice stays on the device with its flag set, and is_playing() is false for it. Only
    // a stopped or finished voice has no output.
    EXPECT_TRUE(sound.output(id)->paused);
    run(10.0f);
    EXPECT_TRUE(sound.is_paused(id)) << "time stands still for a paused voice";
    sound.resume(id);
    EXPECT_TRUE(sound.is_playing(id));
    EXPECT_FALSE(sound.output(id)->paused);
    // Half a second was played before the pause, so this brings the clip to 0.95 s, still short of
    // its end. The next 0.1 s takes it to 1.05 s. The ten paused seconds count for nothing.
    run(0.45f);
    EXPECT_TRUE(sound.is_playing(id));
    run(0.1f);
    EXPECT_FALSE(sound.is_playing(id)) << "the rest of the clip played after the resume";
}

TEST_F(HeadlessSound, EngineLoopsStartPausedAndSwapLikeTheRaceCarDoes) {
    // Both loops are started once and then swapped by pause and resume, so their ids stay valid
    // throughout and the pitch given to the idle loop is still there at the end.
    int run_loop = sound.play_sound("loop", {.loop = true});
    int idle_loop = sound.play_sound("loop", {.pitch = 0.8f, .loop = true});
    sound.pause(run_loop);
    sound.pause(idle_loop);
    EXPECT_FALSE(heard(run_loop));
    EXPECT_FALSE(heard(idle_loop));
    sound.resume(idle_loop); // idle
    EXPECT_TRUE(heard(idle_loop));
    sound.pause(idle_loop); // running
    sound.resume(run_loop);
    EXPECT_TRUE(heard(run_loop));
    EXPECT_FALSE(heard(idle_loop));
    EXPECT_FLOAT_EQ(sound.output(idle_loop)->pitch, 0.8f);
}

// [SECTION] pausing everything, per owner

TEST_F(HeadlessSound, PauseAllIsHeldPerOwnerAndLiftedOnlyWhenEveryOwnerLetsGo) {
    // One call in a sequence, with the overall pause expected right after it. Checking after every
    // step shows at which release the pause is lifted, not just that it is lifted in the end.
    struct Step {
        bool pause; // pause_all or resume_all
        const char* owner;
        bool paused_after;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // The owners act as a set, not a counter: "ads" pausing twice is released by one resume. With
    // "settings" and "ads" both holding, the first release leaves the pause in place and the
    // second lifts it, whichever owner goes first. An empty owner name is not accepted as a
    // holder.
    const Case cases[] = {
        {"one owner", {{true, "ads", true}, {false, "ads", false}}},
        {"the advert closing does not lift the settings' pause",
         {{true, "settings", true}, {true, "ads", true}, {false, "ads", true}, {false, "settings", false}}},
        {"released in the other order", {{true, "ads", true}, {true, "settings", true}, {false, "ads", true}, {false, "settings", false}}},
        {"holding twice is holding once", {{true, "ads", true}, {true, "ads", true}, {false, "ads", false}}},
        {"a stranger's resume does nothing", {{true, "ads", true}, {false, "menu", true}, {false, "", true}, {false, "ads", false}}},
        {"resuming what was never paused", {{false, "ads", false}, {true, "ads", true}, {false, "ads", false}}},
        {"an empty owner cannot pause", {{true, "", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessSoundService s;
        s.add_clip("menu", std::make_shared<SoundClip>(SoundClip::silence(10.0)));
        int music = s.play_music("menu");
        for (const Step& step : c.steps) {
            SCOPED_TRACE(std::string(step.pause ? "pause_all " : "resume_all ") + step.owner);
            step.pause ? s.pause_all(step.owner) : s.resume_all(step.owner);
            EXPECT_EQ(s.is_all_paused(), step.paused_after);
            EXPECT_EQ(s.output(music)->paused, step.paused_after);
            // This differs from pause(id), after which is_playing() is false. Here only the output
            // is marked as paused.
            EXPECT_TRUE(s.is_playing(music)) << "the game's own view of the voice does not change";
        }
    }
}

TEST_F(HeadlessSound, PauseAllStopsTimeKeepsOwnPausesAndHoldsNewSounds) {
    int own = sound.play_sound("beep");
    int other = sound.play_sound("beep");
    sound.pause(own);
    run(0.5f);
    sound.pause_all("ads");
    EXPECT_TRUE(sound.is_all_paused_by("ads"));
    EXPECT_FALSE(sound.is_all_paused_by("settings"));
    // A start during the pause still returns a valid id. The voice exists with its output paused
    // and begins to move when the last owner lets go.
    int started_meanwhile = sound.play_sound("beep");
    EXPECT_GT(started_meanwhile, 0);
    EXPECT_TRUE(sound.output(started_meanwhile)->paused) << "a sound started under the advert waits";
    run(30.0f);
    EXPECT_TRUE(sound.is_playing(other)) << "no time passes for anything while all is paused";
    sound.resume_all("ads");
    EXPECT_TRUE(sound.is_paused(own)) << "a voice's own pause outlives the pause of everything";
    EXPECT_TRUE(sound.output(own)->paused);
    EXPECT_FALSE(sound.output(started_meanwhile)->paused);
    // The older voice had played 0.5 s before the pause and reaches 1.05 s, so it has ended. The
    // one started during the pause has played just 0.55 s of its second.
    run(0.55f);
    EXPECT_FALSE(sound.is_playing(other));
    EXPECT_TRUE(sound.is_playing(started_meanwhile));
}

// [SECTION] volumes and the ads gain

TEST_F(HeadlessSound, EveryGainMultiplies) {
    struct Case {
        float voice, sound_volume, music_volume, ads, expected_sound, expected_music;
    };
    // The gain is the voice's volume times the volume of its kind times the ads gain: 0.8 * 0.5 *
    // 0.5 = 0.2 in the sixth row. Sounds ignore the music volume and music ignores the sound
    // volume. Each factor is clamped before multiplying, so 2 and 3 both count as 1, and -1 counts
    // as 0.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
        {0.5f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f},
        {0.5f, 0.5f, 1.0f, 1.0f, 0.25f, 0.5f},
        {0.5f, 1.0f, 0.2f, 1.0f, 0.5f, 0.1f},
        {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f},  // the advert mutes everything
        {0.8f, 0.5f, 0.5f, 0.5f, 0.2f, 0.2f},
        {2.0f, 3.0f, -1.0f, 1.0f, 1.0f, 0.0f}, // clamped to 0..1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "voice " << c.voice << " sound " << c.sound_volume << " music "
                                          << c.music_volume << " ads " << c.ads);
        HeadlessSoundService s;
        s.add_clip("beep", std::make_shared<SoundClip>(SoundClip::silence(1.0)));
        s.add_clip("menu", std::make_shared<SoundClip>(SoundClip::silence(10.0)));
        // Volumes set before the voices start and after must agree.
        int effect_before = s.play_sound("beep", {.volume = c.voice});
        int music = s.play_music("menu", {.volume = c.voice});
        s.set_sound_volume(c.sound_volume);
        s.set_music_volume(c.music_volume);
        s.set_ads_gain(c.ads);
        int effect_after = s.play_sound("beep", {.volume = c.voice});
        EXPECT_FLOAT_EQ(s.output(effect_before)->gain, c.expected_sound);
        EXPECT_FLOAT_EQ(s.output(effect_after)->gain, c.expected_sound);
        EXPECT_FLOAT_EQ(s.output(music)->gain, c.expected_music);
    }
}

TEST_F(HeadlessSound, TheAdsGainLeavesThePlayersVolumesAlone) {
    sound.set_sound_volume(0.6f);
    sound.set_music_volume(0.3f);
    int music = sound.play_music("menu");
    sound.set_ads_gain(0.0f);
    EXPECT_FLOAT_EQ(sound.sound_volume(), 0.6f);
    EXPECT_FLOAT_EQ(sound.music_volume(), 0.3f);
    EXPECT_FLOAT_EQ(sound.ads_gain(), 0.0f);
    EXPECT_FLOAT_EQ(gain(music), 0.0f);
    // The new volume is stored while the ads gain still holds the output at zero. Once that gain
    // returns to 1, the music comes up at the new 1.0 and not at the old 0.3.
    sound.set_music_volume(1.0f); // the player changes a setting during the advert
    EXPECT_FLOAT_EQ(gain(music), 0.0f);
    sound.set_ads_gain(1.0f);
    EXPECT_FLOAT_EQ(gain(music), 1.0f);
}

TEST_F(HeadlessSound, ANotANumberVolumeIsSilenceAndSaidInTheLog) {
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    int id = sound.play_sound("beep", {.volume = nan});
    EXPECT_FLOAT_EQ(gain(id), 0.0f);
    // Bringing the voice back to full volume first means the silence checked below can come only
    // from the sound volume, which turns NaN into 0.
    sound.set_volume(id, 1.0f);
    sound.set_sound_volume(nan);
    EXPECT_FLOAT_EQ(sound.sound_volume(), 0.0f);
    EXPECT_FLOAT_EQ(gain(id), 0.0f);
    EXPECT_TRUE(log.contains("not a number"));
}

TEST_F(HeadlessSound, SetVolumeChangesOneVoiceAtOnce) {
    // Both voices play the same clip, which shows that volume belongs to the voice and not to the
    // clip.
    int a = sound.play_sound("loop", {.loop = true});
    int b = sound.play_sound("loop", {.loop = true});
    sound.set_volume(a, 0.25f);
    EXPECT_FLOAT_EQ(gain(a), 0.25f);
    EXPECT_FLOAT_EQ(gain(b), 1.0f);
}

// [SECTION] music

TEST_F(HeadlessSound, KeptMusicPlaysOnAcrossScenesAndStopsOfEffects) {
    int music = sound.play_music("menu", {.volume = 0.5f, .keep_across_scenes = true});
    for (int scene = 0; scene < 3; ++scene) {
        sound.play_sound("loop", {.loop = true});
        sound.stop_all_sounds(); // what the wash does when the finger lifts
        sound.on_scene_change();
        run(1.0f);
    }
    EXPECT_TRUE(sound.is_playing(music));
    EXPECT_FLOAT_EQ(gain(music), 0.5f);
    // The music has now run for 63 s on a ten-second clip, so it must have looped several times.
    run(60.0f);
    EXPECT_TRUE(sound.is_playing(music)) << "music loops by default";
}

TEST_F(HeadlessSound, SceneMusicCoversKeptMusicWhichComesBackWhereItWas) {
    int kept = sound.play_music("menu", {.keep_across_scenes = true});
    run(2.0f);
    int garage = sound.play_music("garage");
    EXPECT_TRUE(heard(garage));
    EXPECT_FALSE(heard(kept)) << "one music is heard at a time";
    EXPECT_TRUE(sound.is_playing(kept)) << "covered, not stopped";
    // Scene music replaces the scene music before it, while the kept music underneath stays
    // covered. At most one of each is left, and stopping the scene music uncovers the kept one.
    int race = sound.play_music("race");
    EXPECT_FALSE(sound.is_playing(garage)) << "newer scene music replaces older scene music";
    EXPECT_TRUE(heard(race));
    sound.stop(race);
    EXPECT_TRUE(heard(kept));
    EXPECT_FLOAT_EQ(gain(kept), 1.0f);
}

TEST_F(HeadlessSound, StartingKeptMusicReplacesEveryMusic) {
    int old_kept = sound.play_music("menu", {.keep_across_scenes = true});
    int scene = sound.play_music("garage");
    int new_kept = sound.play_music("race", {.keep_across_scenes = true});
    EXPECT_FALSE(sound.is_playing(old_kept));
    EXPECT_FALSE(sound.is_playing(scene));
    EXPECT_TRUE(heard(new_kept));
    // None of these has a fade-out, so the replaced voices leave the device at once instead of
    // lingering beside the new one.
    EXPECT_EQ(sound.outputs().size(), 1u);
}

TEST_F(HeadlessSound, AFailedMusicStartLeavesTheOldMusicPlaying) {
    int music = sound.play_music("menu");
    // The missing clip has to be noticed before the current music is replaced, or a wrong name
    // would leave the scene silent.
    EXPECT_EQ(sound.play_music("missing"), -1);
    EXPECT_TRUE(heard(music));
}

TEST_F(HeadlessSound, OneShotMusicEndsAfterItsLength) {
    int jingle = sound.play_music("menu", {.loop = false});
    // The clip lasts ten seconds: 9.9 s is still inside it, and 0.2 s more passes the end.
    run(9.9f);
    EXPECT_TRUE(sound.is_playing(jingle));
    run(0.2f);
    EXPECT_FALSE(sound.is_playing(jingle));
}

// [SECTION] fades

TEST_F(HeadlessSound, AFadeInRisesEvenlyAndCompletes) {
    int music = sound.play_music("menu", {.volume = 0.8f, .fade_in_seconds = 2.0f});
    EXPECT_FLOAT_EQ(gain(music), 0.0f);
    // The fade scales the voice's own volume. Each 0.5 s step is a quarter of the two seconds, so
    // the gain rises by 0.8 / 4 = 0.2 a step and then holds at 0.8 instead of climbing on to 1.
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 0.8f, 0.8f};
    for (float e : expected) {
        sound.update(0.5f);
        EXPECT_NEAR(gain(music), e, 1e-5f);
    }
}

TEST_F(HeadlessSound, AFadeOutRunsBeforeTheMusicEnds) {
    int music = sound.play_music("menu", {.fade_out_seconds = 1.0f});
    sound.stop(music);
    EXPECT_FALSE(sound.is_playing(music)) << "stopped as far as the game is concerned";
    ASSERT_NE(sound.output(music), nullptr) << "still heard while it fades";
    sound.update(0.25f);
    EXPECT_NEAR(gain(music), 0.75f, 1e-5f);
    sound.update(0.5f);
    EXPECT_NEAR(gain(music), 0.25f, 1e-5f);
    // The steps now total 1.05 s, past the one-second fade, and the voice is taken off the device.
    sound.update(0.3f);
    EXPECT_EQ(sound.output(music), nullptr);
    EXPECT_TRUE(sound.outputs().empty());
}

TEST_F(HeadlessSound, AFadeOutStartsFromWhereTheFadeInGot) {
    int music = sound.play_music("menu", {.fade_in_seconds = 1.0f, .fade_out_seconds = 1.0f});
    sound.update(0.4f);
    sound.stop(music);
    sound.update(0.2f);
    // The fade-in had reached 0.4 when the stop came. The level falls from there at the full rate
    // of 1 per second, giving 0.2 after 0.2 s. It reaches zero after 0.4 s, so the step to 0.45 s
    // removes the voice well before a whole second.
    EXPECT_NEAR(gain(music), 0.2f, 1e-5f);
    sound.update(0.25f);
    EXPECT_EQ(sound.output(music), nullptr);
}

TEST_F(HeadlessSound, APausedVoiceStoppedWithAFadeEndsAtOnce) {
    int music = sound.play_music("menu", {.fade_out_seconds = 1.0f});
    sound.pause(music);
    // Time does not move for a paused voice, so its fade-out could not progress. The stop skips
    // the fade and frees the voice immediately.
    sound.stop(music);
    EXPECT_EQ(sound.output(music), nullptr) << "a fade nobody hears would never end";
}

TEST_F(HeadlessSound, FadesStandStillWhileAllIsPaused) {
    int music = sound.play_music("menu", {.fade_in_seconds = 1.0f});
    sound.update(0.5f);
    sound.pause_all("ads");
    // Five seconds would complete the one-second fade many times over, so a gain still at 0.5
    // shows that the fade was held.
    sound.update(5.0f);
    sound.resume_all("ads");
    EXPECT_NEAR(gain(music), 0.5f, 1e-5f);
}

TEST_F(HeadlessSound, MusicCrossFadesWithKeptMusic) {
    int kept = sound.play_music("menu", {.keep_across_scenes = true});
    int scene = sound.play_music("garage", {.fade_in_seconds = 1.0f, .fade_out_seconds = 2.0f});
    sound.update(0.25f);
    // The kept music sinks over the fade-in time of the music covering it, one second here,
    // although it was started without fade times of its own. The two gains add up to 1 on the way.
    EXPECT_NEAR(gain(kept), 0.75f, 1e-5f);
    EXPECT_NEAR(gain(scene), 0.25f, 1e-5f);
    sound.update(1.0f);
    EXPECT_FALSE(heard(kept));
    EXPECT_NEAR(gain(scene), 1.0f, 1e-5f);
    // The scene's music leaves over two seconds; the kept one rises over the same two.
    sound.on_scene_change();
    // Half of the two-second fade-out has passed, so both stand at 0.5.
    sound.update(1.0f);
    EXPECT_NEAR(gain(scene), 0.5f, 1e-5f);
    EXPECT_NEAR(gain(kept), 0.5f, 1e-5f);
    // The extra hundredth takes the total safely past two seconds, so rounding cannot leave the
    // old voice on the device with a sliver of gain.
    sound.update(1.01f);
    EXPECT_EQ(sound.output(scene), nullptr);
    EXPECT_NEAR(gain(kept), 1.0f, 1e-5f);
}

} // namespace
