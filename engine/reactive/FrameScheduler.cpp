#include "engine/reactive/FrameScheduler.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Misuse.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {

void CheckSeconds(float seconds, const char* caller) {
    if (!(seconds >= 0.0f))
        throw Misuse(std::string(caller) + " needs a wait of zero seconds or more, not " +
                     std::to_string(seconds));
}

}  // namespace

struct FrameScheduler::Core : std::enable_shared_from_this<Core> {
    struct Entry {
        std::shared_ptr<Subscription::State> state;
        std::function<void()> run;
        std::function<void()> complete;  // timers only: runs after `run`
        Deadline deadline;               // timed entries only
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    explicit Core(const Clock& clock) : clock(clock) {}

    // Entries are shared so that one stays alive while it runs, even if its subscription ends
    // or the scheduler is cleared from inside its handler.
    Subscription Add(Entries& list, std::function<void()> run, std::function<void()> complete,
                     Deadline deadline) {
        Subscription subscription = Subscription::Make([weak = weak_from_this()] {
            if (const auto core = weak.lock()) core->Prune();
        });
        list.push_back(std::make_shared<Entry>(
            Entry{subscription.Shared(), std::move(run), std::move(complete), deadline}));
        return subscription;
    }

    // Ended entries leave the lists only between ticks, so a tick's indices stay valid.
    void Prune() {
        if (ticking) {
            dirty = true;
            return;
        }
        dirty = false;
        const auto ended = [](const std::shared_ptr<Entry>& entry) {
            return !entry->state->active;
        };
        std::erase_if(everyFrame, ended);
        std::erase_if(timed, ended);
    }

    static void End(Subscription::State& state) {
        state.active = false;
        state.onEnd = nullptr;
    }

    // Marks a tick in progress for its whole scope, handlers that throw included.
    class Ticking {
    public:
        explicit Ticking(Core& core) : _core(core) { _core.ticking = true; }
        ~Ticking() {
            _core.ticking = false;
            if (_core.dirty) _core.Prune();
        }
        Ticking(const Ticking&) = delete;
        Ticking& operator=(const Ticking&) = delete;

    private:
        Core& _core;
    };

    const Clock& clock;
    Entries everyFrame;
    Entries timed;  // timers and delayed values, in the order they were scheduled
    bool ticking = false;
    bool dirty = false;
};

FrameScheduler::FrameScheduler(const Clock& clock) : _core(std::make_shared<Core>(clock)) {}

FrameScheduler::~FrameScheduler() {
    Clear();
}

Stream<Unit> FrameScheduler::EveryFrame() {
    return Stream<Unit>(
        [weak = std::weak_ptr<Core>(_core)](Stream<Unit>::Next onNext, Stream<Unit>::Completed) {
            const std::shared_ptr<Core> core = weak.lock();
            if (!core) return Subscription();
            return core->Add(
                core->everyFrame, [onNext = std::move(onNext)] { onNext(Unit{}); }, {}, Deadline());
        });
}

Stream<Unit> FrameScheduler::Timer(float seconds) {
    CheckSeconds(seconds, "FrameScheduler::Timer");
    return Stream<Unit>([weak = std::weak_ptr<Core>(_core), seconds](
                            Stream<Unit>::Next onNext, Stream<Unit>::Completed onCompleted) {
        const std::shared_ptr<Core> core = weak.lock();
        if (!core) return Subscription();
        return core->Add(
            core->timed, [onNext = std::move(onNext)] { onNext(Unit{}); }, std::move(onCompleted),
            Deadline(core->clock, seconds));
    });
}

void FrameScheduler::Tick() {
    // Held so that a handler may destroy the scheduler during its own tick.
    const std::shared_ptr<Core> core = _core;
    if (core->ticking)
        throw Misuse(
            "FrameScheduler::Tick was called from inside a tick; the runtime ticks each "
            "scheduler once a frame");
    const Core::Ticking ticking(*core);

    const std::size_t frameCount = core->everyFrame.size();
    for (std::size_t i = 0; i < frameCount && i < core->everyFrame.size(); ++i) {
        const std::shared_ptr<Core::Entry> entry = core->everyFrame[i];
        if (entry->state->active) entry->run();
    }

    const std::size_t timedCount = core->timed.size();
    for (std::size_t i = 0; i < timedCount && i < core->timed.size(); ++i) {
        const std::shared_ptr<Core::Entry> entry = core->timed[i];
        if (!entry->state->active || !entry->deadline.Reached(core->clock)) continue;
        entry->run();
        // The handler may have ended its own subscription; then it completes no more.
        if (!entry->state->active) continue;
        Core::End(*entry->state);
        core->dirty = true;
        if (entry->complete) entry->complete();
    }
}

void FrameScheduler::Clear() {
    Core& core = *_core;
    for (const auto& entry : core.everyFrame) Core::End(*entry->state);
    for (const auto& entry : core.timed) Core::End(*entry->state);
    if (core.ticking) {
        core.dirty = true;
        return;
    }
    // Moved out first: releasing a handler's captures must not find the lists half cleared.
    const Core::Entries everyFrame = std::move(core.everyFrame);
    const Core::Entries timed = std::move(core.timed);
    core.everyFrame.clear();
    core.timed.clear();
}

std::size_t FrameScheduler::Count() const {
    const auto active = [](const std::shared_ptr<Core::Entry>& entry) {
        return entry->state->active;
    };
    return static_cast<std::size_t>(
        std::count_if(_core->everyFrame.begin(), _core->everyFrame.end(), active) +
        std::count_if(_core->timed.begin(), _core->timed.end(), active));
}

namespace detail {

ScheduleAction ScheduleAfter(FrameScheduler& scheduler, float seconds, const char* caller) {
    CheckSeconds(seconds, caller);
    return [weak = std::weak_ptr<FrameScheduler::Core>(scheduler._core),
            seconds](std::function<void()> action) {
        const auto core = weak.lock();
        if (!core) return Subscription();
        return core->Add(core->timed, std::move(action), {}, Deadline(core->clock, seconds));
    };
}

}  // namespace detail

}  // namespace engine
