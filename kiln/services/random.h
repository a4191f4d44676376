#pragma once
// Seedable random numbers that come out the same on every platform and
// standard library: the engine is PCG32 and every mapping onto a range is our
// own, so a round replays from its seed. The standard distributions are not
// used on purpose; their output is implementation-defined.
//
// Each domain of the game ("ghosts", "fruit", ...) has its own generator, so
// one system drawing more numbers does not shift another's sequence.
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

namespace kiln {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // The whole state in one number, for saving a round and resuming it.
    std::uint64_t State() const { return state_; }
    void SetState(std::uint64_t state) { state_ = state; }

    std::uint32_t NextU32();
    // Uniform over [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform over the closed [min, max]. Bounds in either order; both ends can
    // come out.
    float Range(float min, float max);
    // Uniform over the closed [0, 1].
    float Value01();
    // Uniform over [0, bound); 0 when bound is 0. No bias for any bound.
    std::uint32_t Below(std::uint32_t bound);

    // Fisher-Yates with our own index draws, so the order depends only on the
    // seed (std::shuffle's does not).
    template <typename It>
    void Shuffle(It first, It last) {
        auto n = std::distance(first, last);
        for (auto i = n - 1; i > 0; --i) {
            auto j = static_cast<decltype(i)>(Below(static_cast<std::uint32_t>(i + 1)));
            using std::swap;
            swap(*(first + i), *(first + j));
        }
    }

    // The generator of a named domain, created on first use and seeded from
    // the global seed and the name. The reference stays valid for the whole
    // run. Looking a domain up is thread-safe; drawing from one is not, so a
    // domain belongs to one thread at a time.
    static Random& Domain(std::string_view name);
    // Re-seeds every domain, existing and future, from `seed`.
    static void SeedAll(std::uint64_t seed);
    static std::uint64_t GlobalSeed();
    // The seed a domain gets under a global seed. Stable across versions, as
    // recorded seeds depend on it.
    static std::uint64_t DomainSeed(std::uint64_t globalSeed, std::string_view name);

private:
    std::uint64_t state_ = 0;
};

}  // namespace kiln
