// The frame clock and the message timers counted in frames.
#include <gtest/gtest.h>

#include "tests/unit/case_name.h"

#include <vector>

#include "core/sys.h"
#include "shell/loop/sys_timers.h"
#include "shell/session/clock.h"

// FrameDue does more than answer: a true result uses up the tick and sets the next one. After the
// frame at 1050 the next is due at 1100, hence 40 ms to wait at 1060.
TEST(ShellClock, FirstFrameOnePeriodAfterTheStart)
{
    FrameClock c;
    StartFrameClock(&c, 50, 1000);
    EXPECT_FALSE(FrameDue(&c, 1000));
    EXPECT_FALSE(FrameDue(&c, 1049));
    EXPECT_EQ(MsUntilFrame(&c, 1049), 1u);
    EXPECT_TRUE(FrameDue(&c, 1050));
    EXPECT_FALSE(FrameDue(&c, 1050));  // one frame per due tick
    EXPECT_EQ(MsUntilFrame(&c, 1060), 40u);
}

// The next frame is reckoned from when the last was due, not from when it was taken. The frame
// taken at 70 was due at 50, so the next comes at 100 and not at 120.
TEST(ShellClock, KeepsTheBeatWhenALittleLate)
{
    FrameClock c;
    StartFrameClock(&c, 50, 0);
    EXPECT_TRUE(FrameDue(&c, 70));   // 20 ms late
    EXPECT_FALSE(FrameDue(&c, 99));
    EXPECT_TRUE(FrameDue(&c, 100));  // still on the 50 ms grid
}

TEST(ShellClock, NoBurstAfterAStall)
{
    FrameClock c;
    StartFrameClock(&c, 50, 0);
    ASSERT_TRUE(FrameDue(&c, 50));
    // Suspended for ten seconds: 200 ticks missed, one frame comes.
    int frames = 0;
    // Asking at every millisecond for one period would expose any backlog being worked off. Only
    // the first call, at 10050, may give a frame.
    for (uint64_t t = 10050; t < 10100; t++)
        frames += FrameDue(&c, t) ? 1 : 0;
    EXPECT_EQ(frames, 1);
    // And the next a whole period after it.
    EXPECT_FALSE(FrameDue(&c, 10100 - 1));
    EXPECT_TRUE(FrameDue(&c, 10100));
}

// Periods below 10 ms, zero and negative ones included, are raised to 10, so the clock never gets
// a period that cannot advance it.
TEST(ShellClock, ClockPeriodHasTheSystemsFloor)
{
    EXPECT_EQ(ClockPeriodFor(50), 50);
    EXPECT_EQ(ClockPeriodFor(10), 10);
    EXPECT_EQ(ClockPeriodFor(9), 10);
    EXPECT_EQ(ClockPeriodFor(0), 10);
    EXPECT_EQ(ClockPeriodFor(-5), 10);
}

// A delay, the frame period, both in milliseconds, and the number of frames the delay should last.
struct TimerCase {
    int32_t milliseconds;
    int64_t period;
    uint64_t frames;
};

static void PrintTo(const TimerCase& c, std::ostream* os)
{
    *os << c.milliseconds << "ms_every" << c.period;
}

class ShellTimerFrames : public ::testing::TestWithParam<TimerCase> {};

TEST_P(ShellTimerFrames, CeilingOfDelayOverPeriod)
{
    EXPECT_EQ(TimerFrames(GetParam().milliseconds, GetParam().period), GetParam().frames);
}

// A part of a frame counts as a whole one: 4000 / 30 is 133.3 and gives 134. The result is at
// least 1, also for a delay of zero or less.
INSTANTIATE_TEST_SUITE_P(Cases, ShellTimerFrames,
                         ::testing::Values(TimerCase{4000, 50, 80}, TimerCase{2500, 50, 50},
                                           TimerCase{4000, 30, 134}, TimerCase{2500, 10, 250},
                                           TimerCase{4000, 7000, 1}, TimerCase{1, 50, 1},
                                           TimerCase{0, 50, 1}, TimerCase{-3, 50, 1}),
                         CaseName());

// Each firing as its tick and timer id, in the order the handler was called. It is shared by the
// tests, so each clears it first.
static std::vector<std::pair<uint64_t, int>> fired;
// The handler is passed only an id, so RunTicks leaves the current tick here before firing.
static uint64_t firingTick;

// Stopping the timer makes it a single shot; a timer left running would fire again a period later
// and add more entries.
static void Note(int id)
{
    fired.push_back({firingTick, id});
    SysStopTimer(id);
}

// Runs ticks first..last, firing what is due before each.
static void RunTicks(uint64_t first, uint64_t last)
{
    for (uint64_t k = first; k <= last; k++) {
        AdvanceTimerClock(k);
        firingTick = k;
        FireDueFrameTimers(k, Note);
    }
}

TEST(ShellFrameTimers, StartedBeforeTickJFiresBeforeTickJPlusCeiling)
{
    // Timers and the record outlive a test, so both are reset before the clock is set.
    fired.clear();
    StopAllFrameTimers();
    SetTimerClock(50, 1);
    SysStartTimer(TIMER_LONG_MESSAGE, 4000);  // at start-up: before tick 1
    RunTicks(1, 200);
    ASSERT_EQ(fired.size(), 1u);
    // 4000 ms at 50 ms is 80 frames, and counting from tick 1 gives 81.
    EXPECT_EQ(fired[0].first, 81u);
    EXPECT_EQ(fired[0].second, TIMER_LONG_MESSAGE);

    // Started during tick 100 (after its timers fired): fires before 150.
    fired.clear();
    // Setting the clock to 100 stands for being inside that tick; 2500 ms is 50 frames, which
    // leads to 150.
    SetTimerClock(50, 100);
    SysStartTimer(TIMER_SHORT_MESSAGE, 2500);
    RunTicks(101, 300);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].first, 150u);
}

TEST(ShellFrameTimers, StoppedTimerNeverFiresAndTiesGoByIdOrder)
{
    fired.clear();
    StopAllFrameTimers();
    SetTimerClock(50, 1);
    // The short timer is started first on purpose: both fall due at tick 3, and the expected
    // order, long before short, then cannot come from the order of starting.
    SysStartTimer(TIMER_SHORT_MESSAGE, 100);  // 2 frames
    SysStartTimer(TIMER_LONG_MESSAGE, 100);
    SysStartTimer(1, 50);
    // Timer 1 would have been due at tick 2, so a third entry would appear if stopping it had no
    // effect.
    SysStopTimer(1);
    RunTicks(1, 10);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0], std::make_pair(uint64_t{3}, TIMER_LONG_MESSAGE));
    EXPECT_EQ(fired[1], std::make_pair(uint64_t{3}, TIMER_SHORT_MESSAGE));
}

static int repeats;
// Unlike Note, this leaves the timer running, which is what makes it repeat.
static void CountOnly(int)
{
    repeats++;
}

TEST(ShellFrameTimers, TimerItsHandlerLeavesRunningFiresAgainAPeriodLater)
{
    repeats = 0;
    StopAllFrameTimers();
    SetTimerClock(50, 1);
    SysStartTimer(TIMER_SHORT_MESSAGE, 100);  // due before tick 3, then 5, 7, 9
    // The loop is written out because RunTicks always fires with Note, which would stop the timer
    // after its first firing.
    for (uint64_t k = 1; k <= 9; k++) {
        AdvanceTimerClock(k);
        FireDueFrameTimers(k, CountOnly);
    }
    EXPECT_EQ(repeats, 4);
    // The timer is still running here and would otherwise stay active for whatever test comes
    // next.
    StopAllFrameTimers();
}
