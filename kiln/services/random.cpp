#include "kiln/services/random.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kiln {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// One fixed stream for every generator: the state alone then says everything.
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

std::uint64_t SplitMix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// FNV-1a over the name's bytes; std::hash differs between libraries.
std::uint64_t HashName(std::string_view name) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ULL;
    }
    return h;
}

struct Registry {
    std::mutex mutex;
    std::uint64_t globalSeed = 0;
    // Node-based and never shrunk, so handed-out references stay valid.
    std::map<std::string, std::unique_ptr<Random>, std::less<>> domains;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    state_ = 0;
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    return (xorshifted >> rot) | (xorshifted << ((0U - rot) & 31U));
}

std::uint32_t Random::Below(std::uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: the high half of a 64-bit product is the
    // result; low halves under 2^32 mod bound would bias it and are redrawn.
    std::uint64_t m = std::uint64_t{NextU32()} * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        const std::uint32_t threshold = (0U - bound) % bound;
        while (low < threshold) {
            m = std::uint64_t{NextU32()} * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32U);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(std::int64_t{max} - std::int64_t{min});
    return static_cast<int>(std::int64_t{min} + Below(span));
}

float Random::Value01() {
    // 2^24 + 1 evenly spaced floats from 0 to 1, both included; each is exact.
    constexpr std::uint32_t kSteps = 1U << 24U;
    return static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
    if (!(min < max) && !(max < min)) return min;  // equal, or a NaN bound
    const float t = Value01();
    // In double so that a span like -FLT_MAX..FLT_MAX does not overflow, and
    // clamped because rounding may step one ulp past a bound.
    const double value = double{min} + (double{max} - double{min}) * double{t};
    const float lo = std::min(min, max);
    const float hi = std::max(min, max);
    return std::clamp(static_cast<float>(value), lo, hi);
}

Random& Random::Domain(std::string_view name) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.domains.find(name);
    if (it == registry.domains.end()) {
        auto generator = std::make_unique<Random>(DomainSeed(registry.globalSeed, name));
        it = registry.domains.emplace(std::string(name), std::move(generator)).first;
    }
    return *it->second;
}

void Random::SeedAll(std::uint64_t seed) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    registry.globalSeed = seed;
    for (auto& [name, generator] : registry.domains) generator->Seed(DomainSeed(seed, name));
}

std::uint64_t Random::GlobalSeed() {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.globalSeed;
}

std::uint64_t Random::DomainSeed(std::uint64_t globalSeed, std::string_view name) {
    return SplitMix64(SplitMix64(globalSeed) ^ HashName(name));
}

}  // namespace kiln
