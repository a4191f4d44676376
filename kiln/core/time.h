#pragma once
// Frame time. Nothing below the app reads a clock directly: the engine asks
// its FrameClock, which tests and the headless runner replace.
#include <chrono>
#include <cstdint>

namespace kiln {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Monotonic seconds since an arbitrary origin.
    virtual double Now() const = 0;
};

class SteadyFrameClock final : public FrameClock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

// A clock that moves only when told: fixed frame times in tests and headless runs.
class ManualFrameClock final : public FrameClock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0.0;
};

struct FrameTime {
    float deltaTime = 0.0f;          // scaled and clamped
    float unscaledDeltaTime = 0.0f;  // clamped
    float timeScale = 1.0f;
    float time = 0.0f;          // scaled time since start
    float unscaledTime = 0.0f;  // unscaled time since start
    double realtimeSinceStartup = 0.0;
    std::int64_t frameCount = 0;  // frames begun so far; the first frame is 1
    int targetFrameRate = 60;     // <= 0: as fast as possible
    float maximumDeltaTime = 1.0f / 3.0f;
};

// Static reads of the running engine's frame time, for game code.
struct Time {
    static const FrameTime& Frame();
    static float deltaTime() { return Frame().deltaTime; }
    static float unscaledDeltaTime() { return Frame().unscaledDeltaTime; }
    static float timeScale() { return Frame().timeScale; }
    static void SetTimeScale(float scale);
    static float time() { return Frame().time; }
    static float unscaledTime() { return Frame().unscaledTime; }
    static double realtimeSinceStartup() { return Frame().realtimeSinceStartup; }
    static std::int64_t frameCount() { return Frame().frameCount; }
    static int targetFrameRate() { return Frame().targetFrameRate; }
    static void SetTargetFrameRate(int fps);
};

}  // namespace kiln
