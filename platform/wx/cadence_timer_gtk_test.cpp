// The backend's window timers on the toolkit's main loop: a tick that outlasts its period lets
// the queue run before the next one (events that take several turns of the loop, a paint whose
// priority is below every event's), a timer killed or set again from its own tick behaves, and a
// killed timer is freed with its source.
#include "platform/wx/ui_environment_wx.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr uint32_t kTimerId = 7;
constexpr int32_t kPeriodMs = 10;
constexpr auto kSlowTick = 3 * std::chrono::milliseconds(kPeriodMs);
// The toolkit's paints and resizes run at this priority and below every event.
constexpr int kPaintPriority = G_PRIORITY_HIGH_IDLE + 20;
// The display's events come one a turn of the loop, as long as any wait.
constexpr int kQueuedEvents = 5;

// Runs the main loop until `done` or a generous limit of turns.
template <class Done> bool RunLoopUntil(Done done)
{
    for (int turn = 0; turn < 100000 && !done(); ++turn)
        g_main_context_iteration(nullptr, TRUE);
    return done();
}

class SlowTicks final : public UiTimerTarget
{
  public:
    void OnTimer(uint32_t) override
    {
        ++ticks;
        if (ticks == 1) {
            g_idle_add_full(G_PRIORITY_DEFAULT, &SlowTicks::OneEvent, this, nullptr);
            g_idle_add_full(kPaintPriority, &SlowTicks::Paint, this, nullptr);
        }
        std::this_thread::sleep_for(kSlowTick);
    }

    static int OneEvent(void* data)
    {
        auto* self = static_cast<SlowTicks*>(data);
        if (++self->events < kQueuedEvents)
            return G_SOURCE_CONTINUE;
        self->eventsDoneInTick = self->ticks;
        return G_SOURCE_REMOVE;
    }
    static int Paint(void* data)
    {
        auto* self = static_cast<SlowTicks*>(data);
        self->paintedInTick = self->ticks;
        return G_SOURCE_REMOVE;
    }

    int ticks = 0;
    int events = 0;
    int eventsDoneInTick = 0;
    int paintedInTick = 0;
};

class CadenceTimerTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        if (wxTheApp == nullptr)
            GTEST_SKIP() << "no display";
    }
    WxUiEnvironment ui_;
};

TEST_F(CadenceTimerTest, ATickThatOutlastsItsPeriodLetsTheQueueRunFirst)
{
    SlowTicks target;
    ASSERT_EQ(ui_.SetTimer(target, kTimerId, kPeriodMs), kTimerId);
    ASSERT_TRUE(RunLoopUntil([&] { return target.ticks >= 3; }));
    ui_.KillTimer(target, kTimerId);
    EXPECT_EQ(target.eventsDoneInTick, 1);
    EXPECT_EQ(target.paintedInTick, 1);
}

// Stops itself on its third tick, and on its first sets itself again at another period.
class SelfSetting final : public UiTimerTarget
{
  public:
    explicit SelfSetting(UiEnvironment& ui) : ui_(ui) {}
    void OnTimer(uint32_t id) override
    {
        ++ticks;
        if (ticks == 1)
            ui_.SetTimer(*this, id, 2 * kPeriodMs);
        if (ticks == 3)
            ui_.KillTimer(*this, id);
    }
    UiEnvironment& ui_;
    int ticks = 0;
};

TEST_F(CadenceTimerTest, ATimerSetOrKilledFromItsOwnTickKeepsToIt)
{
    SelfSetting target(ui_);
    ui_.SetTimer(target, kTimerId, kPeriodMs);
    ASSERT_TRUE(RunLoopUntil([&] { return target.ticks >= 3; }));
    // Stopped: a while of the loop's time brings no fourth tick.
    bool waited = false;
    const unsigned wake = g_timeout_add(
        10 * kPeriodMs,
        [](void* flag) {
            *static_cast<bool*>(flag) = true;
            return int(G_SOURCE_REMOVE);
        },
        &waited);
    ASSERT_NE(wake, 0u);
    ASSERT_TRUE(RunLoopUntil([&] { return waited; }));
    EXPECT_EQ(target.ticks, 3);
}

// Kills another target's timer from its tick, as a window closed by one timer takes its
// children's timers with it.
class Killer final : public UiTimerTarget
{
  public:
    Killer(UiEnvironment& ui, UiTimerTarget& victim) : ui_(ui), victim_(victim) {}
    void OnTimer(uint32_t) override
    {
        ++ticks;
        ui_.KillTimer(victim_, kTimerId);
        killed = true;
    }
    UiEnvironment& ui_;
    UiTimerTarget& victim_;
    int ticks = 0;
    bool killed = false;
};

class Victim final : public UiTimerTarget
{
  public:
    void OnTimer(uint32_t) override { ticksAfterKill += killer != nullptr && killer->killed ? 1 : 0; }
    const Killer* killer = nullptr;
    int ticksAfterKill = 0;
};

// Both are overdue when the loop next looks, so both are taken as ready in one turn; the first
// kills the second, which must not tick any more in that turn (its target may be gone by then).
TEST_F(CadenceTimerTest, ATimerKilledByAnotherInTheSameTurnDoesNotTick)
{
    Victim victim;
    Killer killer(ui_, victim);
    victim.killer = &killer;
    ui_.SetTimer(killer, kTimerId, kPeriodMs);
    ui_.SetTimer(victim, kTimerId, kPeriodMs);
    std::this_thread::sleep_for(3 * std::chrono::milliseconds(kPeriodMs));
    ASSERT_TRUE(RunLoopUntil([&] { return killer.ticks >= 2; }));
    ui_.KillTimer(killer, kTimerId);
    EXPECT_EQ(victim.ticksAfterKill, 0);
}

// Its first tick throws, as an allocation that fails in a tick's drawing does; later ones count.
class ThrowsOnce final : public UiTimerTarget
{
  public:
    void OnTimer(uint32_t) override
    {
        if (++ticks == 1)
            throw std::bad_alloc();
    }
    int ticks = 0;
};

// GLib's dispatch cannot be unwound: the exception reaches the caller of the toolkit's loop as
// one out of an event handler does, the loop it ran in ends, and the timer ticks on.
TEST_F(CadenceTimerTest, AThrowingTickEndsTheLoopWithItsExceptionAndTheTimerGoesOn)
{
    ThrowsOnce target;
    ASSERT_EQ(ui_.SetTimer(target, kTimerId, kPeriodMs), kTimerId);
    const int depth = g_main_depth();
    wxGUIEventLoop loop;
    EXPECT_THROW(loop.Run(), std::bad_alloc);
    ASSERT_EQ(g_main_depth(), depth) << "unwound through GLib's dispatch";
    EXPECT_TRUE(RunLoopUntil([&] { return target.ticks >= 2; }));
    ui_.KillTimer(target, kTimerId);
}

} // namespace

// Notes the GLib source that its timer ticks on, and on later ticks dies as the test tells it.
class Mortal final : public UiTimerTarget
{
  public:
    void OnTimer(uint32_t) override
    {
        ++ticks;
        if (ticks == 1)
            source = g_source_get_id(g_main_current_source());
        else if (onLaterTick)
            onLaterTick(*this);
    }
    std::function<void(Mortal&)> onLaterTick;
    const char* way = nullptr;
    unsigned source = 0;
    int ticks = 0;
    bool dead = false;
};

// Every download and preview is a target of its own: a thousand timers set and killed in every
// way a timer dies must leave none of their sources for the loop to walk on every turn.
TEST_F(CadenceTimerTest, KilledTimersAreFreedWithTheirSources)
{
    constexpr int kTimersPerWay = 250;
    UiEnvironment& ui = ui_;
    const auto die = [&ui](Mortal& m) {
        ui.KillTimer(m, kTimerId);
        m.dead = true;
    };
    struct Way
    {
        const char* name;
        // Arms a pair of targets; true when the test kills the first from outside.
        std::function<bool(Mortal&, Mortal&)> arm;
    };
    const Way ways[] = {
        {"killed from outside", [](Mortal&, Mortal&) { return true; }},
        {"killed from its own tick",
         [&](Mortal& first, Mortal& second) {
             first.onLaterTick = die;
             second.onLaterTick = die;
             return false;
         }},
        {"killed by another's tick",
         [&](Mortal& killer, Mortal& victim) {
             killer.onLaterTick = [&, victim = &victim](Mortal& self) {
                 if (victim->ticks == 0)
                     return;
                 die(*victim);
                 die(self);
             };
             return false;
         }},
        {"set again from its own tick, then killed",
         [&](Mortal& first, Mortal& second) {
             const auto setAgain = [&](Mortal& self) {
                 if (self.ticks == 2) {
                     ui.KillTimer(self, kTimerId);
                     ui.SetTimer(self, kTimerId, kPeriodMs);
                 } else {
                     die(self);
                 }
             };
             first.onLaterTick = setAgain;
             second.onLaterTick = setAgain;
             return false;
         }},
    };
    std::deque<Mortal> targets;
    std::vector<Mortal*> killedFromOutside;
    for (const Way& way : ways) {
        for (int i = 0; i < kTimersPerWay; i += 2) {
            Mortal& first = targets.emplace_back();
            Mortal& second = targets.emplace_back();
            first.way = second.way = way.name;
            if (way.arm(first, second)) {
                killedFromOutside.push_back(&first);
                killedFromOutside.push_back(&second);
            }
        }
    }
    for (Mortal& target : targets)
        ASSERT_EQ(ui_.SetTimer(target, kTimerId, kPeriodMs), kTimerId);
    ASSERT_TRUE(RunLoopUntil([&] {
        return std::all_of(targets.begin(), targets.end(), [](const Mortal& m) { return m.ticks > 0; });
    }));
    for (Mortal* target : killedFromOutside)
        die(*target);
    ASSERT_TRUE(RunLoopUntil(
        [&] { return std::all_of(targets.begin(), targets.end(), [](const Mortal& m) { return m.dead; }); }));
    std::map<std::string, int> attached;
    for (const Mortal& target : targets) {
        if (g_main_context_find_source_by_id(nullptr, target.source) != nullptr)
            ++attached[target.way];
    }
    EXPECT_TRUE(attached.empty()) << testing::PrintToString(attached);
}
