// The main of every unit-test program. A logged error fails the running test:
// code that meets an unusable state logs and carries on (and a frame call
// that throws is logged and ended), so in a test such a fault would otherwise
// pass unseen. A test that expects an error captures the log (Log::Capture),
// which takes the messages away from this sink while it lives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "kiln/services/log.h"

namespace {

class FailOnErrorSink final : public kiln::LogSink {
public:
    void Write(kiln::LogLevel level, std::string_view message) override {
        stderr_.Write(level, message);
        if (level == kiln::LogLevel::Error) {
            ADD_FAILURE() << "an error was logged: " << message;
        }
    }

private:
    kiln::StderrLogSink stderr_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    kiln::Log::SetSink(std::make_shared<FailOnErrorSink>());
    return RUN_ALL_TESTS();
}
