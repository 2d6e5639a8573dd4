// Sound-effect requests and the music track: what plays, when it restarts,
// which track is held in each phase of a game. Sounds run on the headless
// platform's virtual clock, so a play ends exactly when its length has passed.
#include "audio/sound.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "assets/catalogue.h"
#include "assets/defaults.h"
#include "boss/boss.h"
#include "main/game_loop.h"
#include "test_world.h"
#include "wav_fixture.h"

namespace {

// ---- sound-effect requests ---------------------------------------------------------

class SoundRequestTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        std::memset(se_sound, 0, sizeof se_sound);
        WriteFile("effect.wav", WavBytes(kEffectMs));
    }
    // Loads the 100 ms test effect into slot `number`.
    int LoadEffect(int number) {
        se_sound[number] = LoadSoundFile("effect.wav", 3);
        return se_sound[number];
    }
    // One frame's request of `number`, played as the frame loop does.
    void RequestAndPlay(int number) {
        std::memset(se_request, 0, sizeof se_request);
        se_request[number] = 1;
        PlaySoundRequests();
    }

    static constexpr int kEffectMs = 100;
};

struct RestartCase {
    const char* name;
    int number;
    bool restarts;  // a second request while it sounds starts it again from the top
};

TEST_F(SoundRequestTest, RepeatedRequestRestartsEveryEffectButTheHitSound) {
    const RestartCase cases[] = {
        {"shot", SE_SHOT, true},
        {"graze", SE_GRAZE, true},
        {"enemy shot (number 0)", SE_ENEMY_SHOT, true},
        {"item (highest number)", SE_ITEM, true},
        {"hit", SE_HIT, false},
    };
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(LoadEffect(c.number), 0);
        RequestAndPlay(c.number);
        EXPECT_EQ(IsSoundPlaying(se_sound[c.number]), 1);
        AdvanceVirtualClock(60);
        RequestAndPlay(c.number);  // still sounding: 40 ms of the first play left
        AdvanceVirtualClock(60);   // 120 ms after the first play began
        // A restarted play is 60 ms into its 100 ms; an untouched one has ended.
        EXPECT_EQ(IsSoundPlaying(se_sound[c.number]), c.restarts ? 1 : 0);
        AdvanceVirtualClock(60);
        EXPECT_EQ(IsSoundPlaying(se_sound[c.number]), 0) << "an effect plays once, not looped";
        FreeSound(se_sound[c.number]);
        se_sound[c.number] = 0;
    }
}

TEST_F(SoundRequestTest, HitSoundPlaysAgainOnceItHasEnded) {
    ASSERT_GT(LoadEffect(SE_HIT), 0);
    RequestAndPlay(SE_HIT);
    AdvanceVirtualClock(kEffectMs + 10);
    ASSERT_EQ(IsSoundPlaying(se_sound[SE_HIT]), 0);
    RequestAndPlay(SE_HIT);
    EXPECT_EQ(IsSoundPlaying(se_sound[SE_HIT]), 1);
}

TEST_F(SoundRequestTest, OnlyFlagsHoldingOnePlayAndEachPlaysOncePerFrame) {
    for (int number : {SE_ENEMY_SHOT, SE_SHOT, SE_GRAZE, SE_ITEM}) ASSERT_GT(LoadEffect(number), 0);
    se_request[SE_SHOT] = 1;
    se_request[SE_ITEM] = 1;
    se_request[SE_GRAZE] = 2;  // not a request: only 1 counts
    se_request[SE_ENEMY_SHOT] = -1;
    PlaySoundRequests();
    EXPECT_EQ(IsSoundPlaying(se_sound[SE_SHOT]), 1);
    EXPECT_EQ(IsSoundPlaying(se_sound[SE_ITEM]), 1);
    EXPECT_EQ(IsSoundPlaying(se_sound[SE_GRAZE]), 0);
    EXPECT_EQ(IsSoundPlaying(se_sound[SE_ENEMY_SHOT]), 0);

    // Three of the same requests in a frame are one flag: however often the
    // graze was asked for, one play runs and ends after one length.
    se_request[SE_GRAZE] = 1;
    se_request[SE_GRAZE] = 1;
    PlaySoundRequests();
    AdvanceVirtualClock(kEffectMs + 10);
    EXPECT_EQ(IsSoundPlaying(se_sound[SE_GRAZE]), 0);
}

TEST_F(SoundRequestTest, RequestsWithoutALoadedEffectAreHarmless) {
    // Slot 4 has no sound (0) and slot 5 a failed load (-1): nothing plays, nothing breaks.
    se_sound[5] = -1;
    ASSERT_GT(LoadEffect(SE_SHOT), 0);
    se_request[4] = 1;
    se_request[5] = 1;
    se_request[SE_SHOT] = 1;
    PlaySoundRequests();
    EXPECT_EQ(IsSoundPlaying(se_sound[SE_SHOT]), 1);
}

// ---- music ---------------------------------------------------------------------------

class MusicTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The track files hold WAV data under their .ogg names: the platform
        // reads a sound by its content, and short WAVs keep the test quick.
        WriteFile(Asset(ASSET_MUSIC_STAGE).path, WavBytes(200));
        WriteFile(Asset(ASSET_MUSIC_BOSS).path, WavBytes(300));
        WriteFile(Asset(ASSET_MUSIC_TITLE).path, WavBytes(150));
        ASSERT_EQ(boss.mid_entry_frame, 1000);
        ASSERT_EQ(boss.final_entry_frame, 3000);
    }
    void TearDown() override {
        // The track's handle dies with the platform.
        music_sound = 0;
        title_music_on = 0;
        music_phase = MUSIC_NONE;
        TestWorld::TearDown();
    }
    void StageFrame(int count) {
        stage_count = count;
        UpdateStageMusic(boss.final_entry_frame);
    }
    // A freed handle is dead: the platform refuses every call on it.
    static bool IsDead(int handle) { return SetSoundVolume(255, handle) == -1; }
};

TEST_F(MusicTest, TitleTrackStartsOnceAndLoops) {
    PlayTitleMusic();
    const int title = music_sound;
    ASSERT_GT(title, 0);
    EXPECT_EQ(title_music_on, 1);
    EXPECT_EQ(IsSoundPlaying(title), 1);
    for (int frame = 0; frame < 30; ++frame) {
        AdvanceVirtualClock(16);
        PlayTitleMusic();
    }
    EXPECT_EQ(music_sound, title) << "later title frames must not load the track again";
    EXPECT_EQ(IsSoundPlaying(title), 1) << "480 ms into a 150 ms track: it loops";
}

TEST_F(MusicTest, TitleTrackIsTrackThreeOfTheStage) {
    std::filesystem::remove(File(Asset(ASSET_MUSIC_TITLE).path));
    PlayTitleMusic();
    EXPECT_EQ(music_sound, -1);
    EXPECT_EQ(title_music_on, 1) << "a missing track is not retried every frame";
}

TEST_F(MusicTest, StageAndBossTracksFollowTheStageClock) {
    struct Step {
        int stage_count;
        int phase;     // music_phase after the call
        bool playing;  // music_sound sounding after the call
    };
    const Step steps[] = {
        {1, MUSIC_STAGE_LOADED, false},  // loaded on the first playing frame
        {2, MUSIC_STAGE_LOADED, false},
        {59, MUSIC_STAGE_LOADED, false},
        {60, MUSIC_STAGE_PLAYING, true},  // starts one second in
        {61, MUSIC_STAGE_PLAYING, true},
        {1000, MUSIC_STAGE_PLAYING, true},  // the mid-boss leaves the music alone
        {2999, MUSIC_STAGE_PLAYING, true},
        {3000, MUSIC_BOSS_PLAYING, true},  // boss track loaded and started in one frame
        {3000, MUSIC_BOSS_PLAYING, true},  // the clock stands still under the boss
        {3001, MUSIC_BOSS_PLAYING, true},
    };
    int stage_track = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.stage_count);
        StageFrame(step.stage_count);
        AdvanceVirtualClock(16);
        EXPECT_EQ(music_phase, step.phase);
        ASSERT_GT(music_sound, 0);
        EXPECT_EQ(IsSoundPlaying(music_sound), step.playing ? 1 : 0);
        if (step.stage_count == 1) stage_track = music_sound;
        if (step.stage_count < 3000) {
            EXPECT_EQ(music_sound, stage_track);
        }
    }
    EXPECT_NE(music_sound, stage_track);
    EXPECT_TRUE(IsDead(stage_track)) << "the stage track is freed when the boss track replaces it";
}

TEST_F(MusicTest, StageTrackLoopsAndBossEntryFollowsTheBossRecord) {
    boss.final_entry_frame = 500;
    StageFrame(1);
    StageFrame(60);
    AdvanceVirtualClock(700);  // 200 ms track
    EXPECT_EQ(IsSoundPlaying(music_sound), 1);
    StageFrame(3000);
    EXPECT_EQ(music_phase, MUSIC_STAGE_PLAYING) << "entry frame comes from the boss record";
    StageFrame(500);
    EXPECT_EQ(music_phase, MUSIC_BOSS_PLAYING);
}

TEST_F(MusicTest, BossTrackIsTrackOne) {
    std::filesystem::remove(File(Asset(ASSET_MUSIC_BOSS).path));
    StageFrame(1);
    StageFrame(60);
    ASSERT_GT(music_sound, 0);
    StageFrame(3000);
    EXPECT_EQ(music_sound, -1) << "track 1 is the boss track and it is missing";
    EXPECT_EQ(music_phase, MUSIC_BOSS_PLAYING) << "a missing track does not stop the phases";
}

TEST_F(MusicTest, StageCountSixtyBeforeTheTrackIsLoadedStillStartsIt) {
    // The load and the start fall through in one call.
    StageFrame(60);
    EXPECT_EQ(music_phase, MUSIC_STAGE_PLAYING);
    EXPECT_EQ(IsSoundPlaying(music_sound), 1);
}

TEST_F(MusicTest, RetryFreesTheBossTrackAndTheStageTrackStartsAgain) {
    StageFrame(1);
    StageFrame(60);
    StageFrame(3000);
    const int boss_track = music_sound;
    ASSERT_EQ(IsSoundPlaying(boss_track), 1);

    func_state = STATE_NEW_GAME;
    RunScene();  // the new-game frame: free the track, reset, read the schedule
    EXPECT_EQ(func_state, STATE_PLAY);
    EXPECT_TRUE(IsDead(boss_track));
    EXPECT_EQ(music_sound, 0);
    EXPECT_EQ(music_phase, MUSIC_NONE);
    EXPECT_EQ(title_music_on, 0);
    EXPECT_EQ(stage_loop_ms, STAGE_LOOP_MS_DEFAULT);
    EXPECT_EQ(boss_loop_ms, BOSS_LOOP_MS_DEFAULT);

    StageFrame(1);
    EXPECT_EQ(music_phase, MUSIC_STAGE_LOADED);
    EXPECT_EQ(IsSoundPlaying(music_sound), 0);
    StageFrame(60);
    EXPECT_EQ(IsSoundPlaying(music_sound), 1);
}

}  // namespace
