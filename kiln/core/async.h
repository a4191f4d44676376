#pragma once
// An operation that completes over later frames (a scene load, an asset load,
// an HTTP exchange). Routines can wait on one.
#include <functional>
#include <memory>
#include <string>

namespace kiln {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    // Empty when the operation succeeded.
    const std::string& error() const { return error_; }
    void OnCompleted(std::function<void(AsyncOperation&)> callback) {
        if (done_) {
            callback(*this);
        } else {
            completed_ = std::move(callback);
        }
    }

    // For the operation's owner.
    void SetProgress(float p) { progress_ = p; }
    void Complete(std::string error = {}) {
        if (done_) return;
        error_ = std::move(error);
        progress_ = 1.0f;
        done_ = true;
        if (auto cb = std::move(completed_)) cb(*this);
    }

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::string error_;
    std::function<void(AsyncOperation&)> completed_;
};

}  // namespace kiln
