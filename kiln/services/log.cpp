/*
 * Passes messages from any thread to one process-wide sink. Log::Write checks the level, copies
 * the sink pointer under a mutex and calls the sink after releasing it, so a slow sink does not
 * hold up a swap. Capture is built on the same calls and puts back what it displaced, so nested
 * captures must end in reverse order.
 */
#include "kiln/services/log.h"

#include <algorithm>
#include <cstdio>

namespace kiln {

namespace {

// The sink pointer is swapped rarely and read on every message; a reader
// takes its own reference, so a sink replaced mid-message stays alive until
// that message is written.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<LogSink>& SinkSlot() {
    // Built on first use, so a message logged during another file's static initialization still
    // finds a sink.
    static std::shared_ptr<LogSink> sink = std::make_shared<StderrLogSink>();
    return sink;
}

}  // namespace

std::string LogLevelName(LogLevel level) {
    std::string name = EnumNameLower(level);
    // A level without a name prints as `[unknown]` instead of empty brackets.
    return name.empty() ? "unknown" : name;
}

void StderrLogSink::Write(LogLevel level, std::string_view message) {
    // One fwrite per line keeps lines from different threads whole.
    std::string line = fmt::format("[{}] {}\n", LogLevelName(level), message);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void MemoryLogSink::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(message)});
}

std::vector<MemoryLogSink::Entry> MemoryLogSink::Entries() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so a caller can walk it while other threads keep logging.
    return entries_;
}

bool MemoryLogSink::Contains(std::string_view fragment, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        // Relies on the levels' numeric order: a Warning filter also accepts Error, whereas Count
        // matches one level exactly.
        return e.level >= level && e.message.find(fragment) != std::string::npos;
    });
}

std::size_t MemoryLogSink::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; }));
}

std::size_t MemoryLogSink::Size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void MemoryLogSink::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void Log::Write(LogLevel level, std::string_view message) {
    if (!Enabled(level)) return;
    std::shared_ptr<LogSink> sink = Sink();
    if (sink) sink->Write(level, message);
}

std::shared_ptr<LogSink> Log::SetSink(std::shared_ptr<LogSink> sink) {
    if (!sink) sink = std::make_shared<StderrLogSink>();
    std::lock_guard lock(SinkMutex());
    // After the swap the parameter owns the replaced sink, which goes to the caller instead of
    // being destroyed under the lock.
    std::swap(SinkSlot(), sink);
    return sink;
}

std::shared_ptr<LogSink> Log::Sink() {
    std::lock_guard lock(SinkMutex());
    return SinkSlot();
}

// Members initialize in declaration order, so sink_ must stay ahead of previous_, whose
// initializer installs it.
Log::Capture::Capture(LogLevel minLevel)
    : sink_(std::make_shared<MemoryLogSink>()),
      previous_(Log::SetSink(sink_)),
      previousLevel_(Log::MinLevel()) {
    Log::SetMinLevel(minLevel);
}

Log::Capture::~Capture() {
    Log::SetSink(previous_);
    Log::SetMinLevel(previousLevel_);
}

}  // namespace kiln
