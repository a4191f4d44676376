#pragma once
// The engine's log. Messages are formatted with fmt only when their level is
// enabled, then handed to one replaceable sink. Workers log too, so the sink
// swap and the built-in sinks are safe to use from any thread.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "kiln/services/enum.h"
#include "kiln/services/expected.h"

namespace kiln {

KILN_ENUM(LogLevel, int, Debug = 0, Info = 1, Warning = 2, Error = 3);

// "debug", "info", "warning" or "error".
std::string LogLevelName(LogLevel level);

// Receives every message that passes the minimum level. Write may be called
// from several threads at once; an implementation does its own locking.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// The default: one line per message on stderr, "[warning] message".
class StderrLogSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
};

// Keeps every message, for tests to assert on.
class MemoryLogSink final : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };

    void Write(LogLevel level, std::string_view message) override;

    std::vector<Entry> Entries() const;
    // Whether some message (at `level` or above) contains `fragment`.
    bool Contains(std::string_view fragment, LogLevel level = LogLevel::Debug) const;
    std::size_t Count(LogLevel level) const;
    std::size_t Size() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

class Log {
public:
    template <typename... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        Format(LogLevel::Debug, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Format(LogLevel::Info, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Format(LogLevel::Warning, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Format(LogLevel::Error, format, std::forward<Args>(args)...);
    }

    // An already formatted message; dropped below the minimum level.
    static void Write(LogLevel level, std::string_view message);

    static bool Enabled(LogLevel level) { return level >= MinLevel(); }
    static LogLevel MinLevel() { return minLevel_.load(std::memory_order_relaxed); }
    static void SetMinLevel(LogLevel level) { minLevel_.store(level, std::memory_order_relaxed); }

    // Installs a sink and returns the one it replaces; null brings back stderr.
    static std::shared_ptr<LogSink> SetSink(std::shared_ptr<LogSink> sink);
    static std::shared_ptr<LogSink> Sink();

    // Routes the log into a memory sink for the lifetime of the object, with
    // every level enabled, and puts the previous sink and level back after.
    class Capture {
    public:
        explicit Capture(LogLevel minLevel = LogLevel::Debug);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        MemoryLogSink& Sink() const { return *sink_; }

    private:
        std::shared_ptr<MemoryLogSink> sink_;
        std::shared_ptr<LogSink> previous_;
        LogLevel previousLevel_;
    };

private:
    template <typename... Args>
    static void Format(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
        if (!Enabled(level)) return;
        Write(level, fmt::format(format, std::forward<Args>(args)...));
    }

    static inline std::atomic<LogLevel> minLevel_{LogLevel::Info};
};

// The value of `result`, or T{} after logging its error: for the callers whose
// only answer to a failure is to log it and go on.
template <typename T>
T ValueOrLog(Expected<T> result) {
    if (result) return std::move(*result);
    Log::Error("{}", result.error().Describe());
    return T{};
}

// Logs a failed call's error; true when it succeeded.
inline bool SucceededOrLog(const Expected<void>& result) {
    if (!result) Log::Error("{}", result.error().Describe());
    return result.has_value();
}

}  // namespace kiln
