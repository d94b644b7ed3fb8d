// Speaker sounds as (frequency, duration) lists from the recorder.
#include <vector>

#include "libbase_fixture.h"
#include "pc/speaker.h"

namespace {

using Sounds = std::vector<pc::SoundEvent>;

// The tests play sounds on the emulated machine and check the recorded events, the elapsed
// emulated time and the state of the speaker. The recorder has to be flushed before its list is
// read, so reads go through `recorded` or through `tones`, which drops silences. `SetUp` clears
// the list after its calibrating delay, and tests that loop over cases call it again to separate
// one case from the next.
Sounds recorded() {
    pc::speaker_flush(pc::machine());
    return pc::machine().rec.sound;
}

// Frequencies of the tones recorded, silences left out.
std::vector<uint32_t> tones() {
    std::vector<uint32_t> out;
    for (const auto& e : recorded())
        if (e.hz != 0) out.push_back(e.hz);
    return out;
}

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        boot_machine();
        delay(5); // calibrated, as after start-up
        pc::machine().rec.sound.clear();
    }
};

TEST_F(SoundTest, ErrorBeepRepeats) {
    // Counts below 1 still give one beep: both 0 and -4 expect a single tone. Each beep takes 50
    // ms, so a count of 3 takes 150 ms.
    const std::pair<int, size_t> cases[] = {{0, 1}, {1, 1}, {3, 3}, {-4, 1}};
    for (auto [howlong, beeps] : cases) {
        SetUp();
        const double t0 = now_ms();
        make_sound(128, howlong);
        EXPECT_EQ(tones(), std::vector<uint32_t>(beeps, 100u)) << howlong;
        EXPECT_NEAR(now_ms() - t0, 50.0 * static_cast<double>(beeps), 2.0);
        EXPECT_EQ(pc::machine().speaker.current_hz, 0u);
    }
}

TEST_F(SoundTest, EffectsTable) {
    const std::tuple<int, uint32_t, uint32_t> cases[] = {
        {128, 100, 50},  {129, 500, 15}, {130, 100, 200}, {131, 2400, 20},
        {132, 2400, 20}, {133, 400, 90}, {134, 100, 5},
    };
    for (auto [which, hz, ms] : cases) {
        SetUp();
        make_sound(which, 1);
        const Sounds s = recorded();
        ASSERT_FALSE(s.empty());
        // Only the first event is compared, so the table gives the opening tone of each effect.
        EXPECT_EQ(s[0].hz, hz);
        EXPECT_NEAR(s[0].duration_ms, ms, 1) << which;
    }
}

TEST_F(SoundTest, ClickIsTwoTonesOnce) {
    // The second argument is no repeat count for this code: 9 still gives just two tones.
    make_sound(136, 9);
    EXPECT_EQ(tones(), (std::vector<uint32_t>{300, 1500}));
}

TEST_F(SoundTest, NoteLeavesTheSpeakerOn) {
    // A note keeps sounding after its duration has passed. Key 0 is the rest that turns the
    // speaker off.
    make_sound(49, 100);
    EXPECT_EQ(pc::machine().speaker.current_hz, 440u);
    make_sound(0, 10);
    EXPECT_EQ(pc::machine().speaker.current_hz, 0u);
}

TEST_F(SoundTest, NoteTable) {
    const std::pair<int, int> cases[] = {{0, 0},    {1, 27},    {40, 262},
                                         {49, 440}, {88, 4186}, {52, 523}};
    for (auto [key, hz] : cases) EXPECT_EQ(note_table[key], hz) << key;
}

TEST_F(SoundTest, CodesOutsideTheTablesDoNothing) {
    // The values probe below the notes, the gap between note 88 and effect 128, and the codes past
    // the click at 136.
    for (int which : {-1, 89, 100, 127, 137, 255, 1000}) {
        const double t0 = now_ms();
        make_sound(which, 100);
        EXPECT_LT(now_ms() - t0, 1.0) << which;
    }
    EXPECT_TRUE(tones().empty());
}

TEST_F(SoundTest, SilencedMakeSoundReturnsAtOnce) {
    set_sound(0);
    EXPECT_EQ(sound_stat(), 0);
    const double t0 = now_ms();
    // Silence also skips the waiting, so a 500 ms rest returns in under 1 ms.
    make_sound(0, 500);
    make_sound(128, 3);
    EXPECT_LT(now_ms() - t0, 1.0);
    EXPECT_TRUE(tones().empty());
}

TEST_F(SoundTest, TuneRepeats) {
    // With the top bit set, the low seven bits plus 2 give the passes: 0x81 gives 3 and 0x8F gives
    // 17. Without that bit the tune plays once.
    const std::pair<uint8_t, size_t> cases[] = {{0x81, 3}, {0x01, 1}, {0x80, 2}, {0x8F, 17}};
    for (auto [rep, passes] : cases) {
        SetUp();
        // After the two header bytes come pairs of key and duration, ended by a pair of zeros. The
        // pair 0, 1 is a rest and leaves no tone.
        const unsigned char tune[] = {10, rep, 49, 2, 0, 1, 40, 3, 0, 0};
        tune_play(tune);
        std::vector<uint32_t> expect;
        for (size_t i = 0; i < passes; ++i) {
            expect.push_back(440);
            expect.push_back(262);
        }
        EXPECT_EQ(tones(), expect) << int{rep};
        EXPECT_EQ(pc::machine().speaker.current_hz, 0u);
    }
}

TEST_F(SoundTest, TuneDurationsDoNotWrap) {
    // The first byte scales each duration, here 255 * 255, which is more than a signed 16-bit
    // integer holds.
    const unsigned char tune[] = {255, 0, 49, 255, 0, 0}; // 65025 ms
    const double t0 = now_ms();
    tune_play(tune);
    EXPECT_NEAR(now_ms() - t0, 65025.0, 5.0);
}

TEST_F(SoundTest, Sweeps) {
    tweet();
    const auto t = tones();
    ASSERT_EQ(t.size(), 60u);
    EXPECT_NEAR(t.front(), 1800, 3); // the timer divisor rounds
    EXPECT_EQ(pc::machine().speaker.current_hz, 0u);
}

TEST_F(SoundTest, SpeakerOffAfterALibraryErrorExit) {
    // The note is left sounding, so the exit itself has to silence it.
    make_sound(40, 5);
    liberrno_settings(0, 0);
    EXPECT_EQ(exit_code_of([] { signal_liberrno(4, nullptr); }), 4);
    EXPECT_EQ(pc::machine().speaker.current_hz, 0u);
}

} // namespace
