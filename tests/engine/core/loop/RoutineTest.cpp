/*
 * Checks when a routine, a coroutine owned by a component, runs, waits and ends. The coroutines at
 * the top write to a shared journal through mark() and at(); the tests start them on a host
 * component, advance the runtime with frame() and compare the journal with the expected order. A
 * routine runs inside startRoutine up to its first wait, so its first entries appear before the
 * next frame. After that the frame resumes it: Frame waits between OnUpdate and OnLateUpdate,
 * EndOfFrame waits after OnLateUpdate. take() also empties the journal, so a comparison covers
 * only what happened since the previous take().
 */
#include <stdexcept>

#include "engine/core/base/Contract.h"
#include "engine/core/loop/Routine.h"
#include "engine/core/loop/RoutineScheduler.h"
#include "engine/core/loop/Time.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "support/CoreFixture.h"

namespace {

using coretest::CoreRecorder;
using coretest::journal;
using engine::Routine;
using engine::SceneObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace wait = engine::wait;

// An empty component, there to own routines. Its type name and its object's name form the
// "CoreRoutineHost on 'Host'" part of the log messages checked below.
class CoreRoutineHost : public engine::Component {
    ENGINE_TYPE_INLINE(CoreRoutineHost, engine::Component)
};

void mark(const std::string& text) {
    journal().entries.push_back(text);
}
// "<name>@<frame>": what ran, and in which frame.
std::string at(const std::string& name) {
    // The frame count is read when the text is built, so a coroutine has to call this after a wait
    // to record the frame in which it was resumed.
    return name + "@" + std::to_string(engine::Runtime::current().time().frameCount());
}

// Marks "<name> ended" when the routine's frame is destroyed, however it ends.
struct Ended {
    // A copy would mark a second time when it dies, so the coroutines create this in place as a
    // local.
    std::string name;
    ~Ended() { mark(name + " ended"); }
};

// The name is taken by value so that it lives in the coroutine's frame. A reference to the
// caller's temporary string would dangle after the first wait, when startRoutine has returned.
Routine twoFrames(std::string name) {
    mark(at(name + " a"));
    co_await wait::Frame{};
    mark(at(name + " b"));
    co_await wait::Frame{};
    mark(at(name + " c"));
}

Routine twoEndsOfFrame(std::string name) {
    mark(at(name + " a"));
    co_await wait::EndOfFrame{};
    mark(at(name + " b"));
    co_await wait::EndOfFrame{};
    mark(at(name + " c"));
}

Routine ticker(std::string name) {
    Ended ended{name};
    // The loop has no exit: this coroutine ends only when its frame is destroyed from outside, and
    // the local above then marks the end.
    for (;;) {
        co_await wait::Frame{};
        mark(at(name));
    }
}

// The wait is a by-value parameter, so a condition or operation it holds stays alive in the
// coroutine's frame until co_await takes it over. The single mark tells in which frame the wait
// ended.
template <class Wait> Routine waitThenMark(std::string name, Wait w) {
    co_await std::move(w);
    mark(at(name));
}

Routine inner(std::string name, int frames) {
    mark(at(name + " start"));
    // With frames at 0 there is no wait at all, and the routine finishes within the call that
    // starts it.
    for (int i = 0; i < frames; ++i) {
        co_await wait::Frame{};
    }
    mark(at(name + " end"));
}

Routine outer(int innerFrames) {
    mark(at("outer start"));
    // inner runs at once up to its own first wait, and outer goes on in the same pass in which
    // inner ends.
    co_await inner("inner", innerFrames);
    mark(at("outer end"));
}

Routine deep() {
    mark(at("deep start"));
    co_await outer(2);
    mark(at("deep end"));
}

Routine failing(std::string what, int frames) {
    Ended ended{what};
    for (int i = 0; i < frames; ++i) {
        co_await wait::Frame{};
    }
    // Unwinding destroys the Ended local first, so its entry comes before anything the catching
    // routine marks.
    throw std::runtime_error(what);
}

Routine catching() {
    try {
        // The exception is thrown a frame after this call, yet it comes out of the co_await, so an
        // ordinary try block catches it.
        co_await failing("nested", 1);
    } catch (const std::runtime_error& e) {
        mark(at(std::string("caught ") + e.what()));
    }
    // A further wait after the handler shows that the routine is still resumed once it has dealt
    // with the exception.
    co_await wait::Frame{};
    mark(at("after"));
}

Routine uncaught() {
    co_await failing("deep failure", 1);
    mark("never");
}

class RoutineTest : public coretest::RuntimeTest {
protected:
    // host is initialised from hostObject, so hostObject must stay declared first: members are
    // initialised in declaration order.
    RoutineTest()
        : hostObject(rt().createObject("Host")), host(hostObject->addComponent<CoreRoutineHost>()) {}

    SceneObject* hostObject;
    CoreRoutineHost* host;
};

TEST_F(RoutineTest, FrameWaitsResumeInTheNextFrameAfterTheUpdates) {
    objectWith("R");
    take();
    host->startRoutine(twoFrames("r"));
    EXPECT_THAT(take(), ElementsAre("r a@0")) << "runs at once up to its first wait";
    frame();
    EXPECT_THAT(take(), ElementsAre("R.OnStart", "R.OnPhysicsStep", "R.OnUpdate", "r b@1", "R.OnLateUpdate"));
    frame();
    EXPECT_THAT(take(), ElementsAre("R.OnPhysicsStep", "R.OnUpdate", "r c@2", "R.OnLateUpdate"));

    // Started during OnUpdate: not resumed in the same frame.
    journal().react = [&](CoreRecorder&, std::string_view cb) {
        if (cb == "OnUpdate") {
            host->startRoutine(twoFrames("u"));
        }
    };
    frame();
    // Cleared before the next frame, or the OnUpdate of frame 4 would start a second routine and
    // add "u a@4".
    journal().react = nullptr;
    frame();
    EXPECT_THAT(take(), ElementsAre("R.OnPhysicsStep", "R.OnUpdate", "u a@3", "R.OnLateUpdate",
                                    "R.OnPhysicsStep", "R.OnUpdate", "u b@4", "R.OnLateUpdate"));
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeAfterLateUpdate) {
    objectWith("R");
    // Gets R's OnStart out of the way, so that the lists below hold only the callbacks that come
    // in each frame.
    frame();
    take();
    host->startRoutine(twoEndsOfFrame("e"));
    frame(2);
    EXPECT_THAT(take(), ElementsAre("e a@1", "R.OnPhysicsStep", "R.OnUpdate", "R.OnLateUpdate", "e b@2",
                                    "R.OnPhysicsStep", "R.OnUpdate", "R.OnLateUpdate", "e c@3"));
    // Started in OnUpdate, the end of that same frame is already the next pass.
    bool started = false;
    journal().react = [&](CoreRecorder&, std::string_view cb) {
        if (cb == "OnUpdate" && !started) {
            started = true;
            host->startRoutine(twoEndsOfFrame("u"));
        }
    };
    frame();
    EXPECT_THAT(take(), ElementsAre("R.OnPhysicsStep", "R.OnUpdate", "u a@4", "R.OnLateUpdate", "u b@4"));
}

TEST_F(RoutineTest, SecondsFollowScaledTimeAndRealSecondsDoNot) {
    rt().time().setTimeScale(0.0f);
    host->startRoutine(waitThenMark("scaled", wait::Seconds{0.05f}));
    host->startRoutine(waitThenMark("real", wait::RealSeconds{0.05f}));
    // A frame is 0.02 s here. Real time passes 0.05 s in the third frame, at 0.06 s, while at
    // scale 0 game time stands still and the scaled wait gets no nearer to its end.
    frame(13);
    EXPECT_THAT(take(), ElementsAre("real@3"));
    rt().time().setTimeScale(1.0f);
    // Game time now grows by 0.02, 0.04 and 0.06 s, so the scaled wait is over in the third of
    // these frames, number 16.
    frame(3);
    EXPECT_THAT(take(), ElementsAre("scaled@16"));

    // Even no time at all lasts until the next frame.
    host->startRoutine(waitThenMark("zero", wait::Seconds{0.0f}));
    host->startRoutine(waitThenMark("real zero", wait::RealSeconds{0.0f}));
    frame();
    EXPECT_THAT(take(), ElementsAre("zero@17", "real zero@17"));
}

TEST_F(RoutineTest, UntilIsCheckedOnceAFrame) {
    bool ready = false;
    int checks = 0;
    host->startRoutine(waitThenMark("until", wait::Until{[&] {
                                        ++checks;
                                        return ready;
                                    }}));
    EXPECT_EQ(checks, 0) << "not checked in the pass that began the wait";
    frame(3);
    EXPECT_EQ(checks, 3);
    ready = true;
    // The first of these frames makes the fourth check, which succeeds and ends the wait. The
    // second no longer calls the condition, so the count stays at 4.
    frame(2);
    EXPECT_EQ(checks, 4);
    EXPECT_THAT(take(), ElementsAre("until@4"));
}

TEST_F(RoutineTest, OperationWaitsForASceneOperation) {
    scenes({{"scenes/A.json", R"({"objects": [{"name": "A"}]})"}});
    auto op = rt().loadSceneAsync(0);
    host->startRoutine(waitThenMark("loaded", wait::Operation{op}));
    host->startRoutine(waitThenMark("no operation", wait::Operation{nullptr}));
    // A null operation counts as finished: that routine passes its wait without suspending and is
    // heard first, although it was started second.
    EXPECT_THAT(take(), ElementsAre("no operation@0"));
    frame();
    EXPECT_THAT(take(), ElementsAre("loaded@1"));
    EXPECT_TRUE(op->isDone());
}

TEST_F(RoutineTest, NestedRoutinesStartAtOnceAndHandBackInTheSamePass) {
    host->startRoutine(outer(1));
    EXPECT_THAT(take(), ElementsAre("outer start@0", "inner start@0"));
    frame();
    EXPECT_THAT(take(), ElementsAre("inner end@1", "outer end@1"));

    host->startRoutine(outer(0));
    EXPECT_THAT(take(), ElementsAre("outer start@1", "inner start@1", "inner end@1", "outer end@1"));

    host->startRoutine(deep());
    // The innermost routine waits two frames, from frame 1 to frame 3. All three levels then end
    // in one pass, innermost first.
    frame(2);
    EXPECT_THAT(take(), ElementsAre("deep start@1", "outer start@1", "inner start@1", "inner end@3",
                                    "outer end@3", "deep end@3"));
    EXPECT_EQ(rt().routines().count(), 0u);
}

TEST_F(RoutineTest, ExceptionsTravelUpNestedRoutinesAndAreLoggedWhenUncaught) {
    host->startRoutine(catching());
    host->startRoutine(uncaught());
    host->startRoutine(ticker("t"));
    frame(2);
    EXPECT_THAT(take(), ElementsAre("nested ended", "caught nested@1", "deep failure ended", "t@1", "after@2",
                                    "t@2"));
    EXPECT_TRUE(log.contains("Routine: CoreRoutineHost on 'Host' threw: deep failure"));
    // Only the uncaught exception is logged. It also does not keep the ticker, started after the
    // failing routine, from being resumed in the same pass.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(rt().routines().count(), 1u) << "only the ticker is left";

    // So is a condition that throws; the frame goes on.
    log.clear();
    host->startRoutine(
        waitThenMark("never", wait::Until{[]() -> bool { throw std::runtime_error("bad condition"); }}));
    // The condition is called for the first time in this frame, so the exception arises here and
    // not in startRoutine.
    frame();
    EXPECT_THAT(take(), ElementsAre("t@3"));
    EXPECT_TRUE(log.contains("Routine: CoreRoutineHost on 'Host' threw: bad condition"));
    EXPECT_EQ(rt().routines().count(), 1u);
    frame();
    EXPECT_THAT(take(), ElementsAre("t@4"));

    // Failing before its first wait is logged the same way.
    host->startRoutine(failing("at once", 0));
    // No frame has run since the start, so the error was logged before startRoutine returned.
    EXPECT_TRUE(log.contains("Routine: CoreRoutineHost on 'Host' threw: at once"));
    EXPECT_THAT(take(), ElementsAre("at once ended"));
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwnerOrItsObjectButNotWhenDisabled) {
    struct Case {
        const char* how;
        std::function<void(engine::Runtime&, SceneObject&)> act;
        std::vector<std::string> expected; // the frame in which it happens, and the next one
    };
    // Disabling the component leaves its routines running. Deactivating the object or destroying
    // it immediately ends them on the spot, before another frame. destroy() takes effect at the
    // end of the frame, so both tickers run once more.
    const Case cases[] = {
        {"disable",
         [](engine::Runtime&, SceneObject& o) { o.getComponent<CoreRoutineHost>()->setEnabled(false); },
         {"a@N", "b@N", "a@N+1", "b@N+1"}},
        {"deactivate", [](engine::Runtime&, SceneObject& o) { o.setActive(false); }, {"a ended", "b ended"}},
        {"destroy",
         [](engine::Runtime& r, SceneObject& o) { r.destroy(&o); },
         {"a@N", "b@N", "a ended", "b ended"}},
        {"destroy the component",
         [](engine::Runtime& r, SceneObject& o) { r.destroy(o.getComponent<CoreRoutineHost>()); },
         {"a@N", "b@N", "a ended", "b ended"}},
        {"destroy now",
         [](engine::Runtime& r, SceneObject& o) { r.destroyImmediate(&o); },
         {"a ended", "b ended"}},
    };
    for (const Case& c : cases) {
        SceneObject* o = rt().createObject(c.how);
        auto* h = o->addComponent<CoreRoutineHost>();
        h->startRoutine(ticker("a"));
        h->startRoutine(ticker("b"));
        frame();
        take();
        // The number of the next frame: the action happens between frames, and frame(2) then runs
        // n and n + 1.
        const int64_t n = rt().time().frameCount() + 1;
        c.act(rt(), *o);
        frame(2);
        std::vector<std::string> expected;
        for (std::string e : c.expected) {
            if (auto p = e.find("@N"); p != std::string::npos) {
                // Keeps the text up to the "@" and puts the number after it. In the first case n
                // is 2, so "a@N" becomes "a@2" and "b@N+1" becomes "b@3".
                e = e.substr(0, p + 1) + std::to_string(e.substr(p + 2) == "+1" ? n + 1 : n);
            }
            expected.push_back(e);
        }
        EXPECT_EQ(take(), expected) << c.how;
        // The tickers of the disabled component are still alive. They have to go before the count
        // below, and would otherwise write into the next case's journal.
        if (std::string(c.how) == "disable") {
            rt().destroyImmediate(o);
            take();
        }
        EXPECT_EQ(rt().routines().count(), 0u) << c.how;
    }
}

TEST_F(RoutineTest, StopRoutineAndStopAllRoutines) {
    engine::RoutineId a = host->startRoutine(ticker("a"));
    host->startRoutine(ticker("b"));
    host->startRoutine(ticker("c"));
    host->stopRoutine(a);
    // Stopping a routine again, or an id that none of these routines has, does nothing: "a ended"
    // appears once, and b and c carry on.
    host->stopRoutine(a);
    host->stopRoutine(12345);
    EXPECT_THAT(take(), ElementsAre("a ended"));
    frame();
    EXPECT_THAT(take(), ElementsAre("b@1", "c@1"));
    host->stopAllRoutines();
    EXPECT_THAT(take(), ElementsAre("b ended", "c ended"));
    frame();
    EXPECT_THAT(take(), IsEmpty());

    // A routine that stops itself runs on to its next wait, and ends there.
    engine::RoutineId self = 0;
    // The id is known only when startRoutine returns, so the body gets its address. The first wait
    // lets startRoutine return and self be assigned before the body reads it a frame later. Both
    // pointers are parameters because those are copied into the coroutine's frame, while captures
    // would stay in the lambda object.
    auto body = [](CoreRoutineHost* owner, const engine::RoutineId* id) -> Routine {
        Ended ended{"self"};
        co_await wait::Frame{};
        owner->stopRoutine(*id);
        mark("after stop");
        co_await wait::Frame{};
        mark("never");
    };
    self = host->startRoutine(body(host, &self));
    frame(2);
    EXPECT_THAT(take(), ElementsAre("after stop", "self ended"));
}

// Release builds go on after the refused runtime (it throws); debug builds stop there.
TEST_F(RoutineTest, ARefusedSecondRuntimeLeavesTheRoutineClockAlone) {
    if (engine::Contract::traps()) {
        GTEST_SKIP() << "a second runtime stops debug builds";
    }
    frame(5);
    EXPECT_THROW(engine::Runtime second, std::logic_error);
    // Started between frames: the wait is measured from the current time, 0.1 s.
    host->startRoutine(waitThenMark("later", wait::Seconds{0.05f}));
    // The wait ends at 0.1 + 0.05 = 0.15 s. Frames 6 and 7 reach 0.12 and 0.14 s, and frame 8
    // passes it at 0.16 s. A wait measured from zero would already end in frame 6.
    frame(3);
    EXPECT_THAT(take(), ElementsAre("later@8"));
}

} // namespace
