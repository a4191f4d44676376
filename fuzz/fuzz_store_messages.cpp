// The store service's callback messages, as the purchase library reads them
// before it hands their events to the main thread: the first line is the
// callback's name, the rest its message. The event is then raised on a
// library user that nothing listens to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_records.h"
#include "game/online/purchases/iap_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = kiln::fuzz::AsText(data, size);
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return 0;
    const auto callback =
        nomzo::IAPManager::ReadStoreMessage(text.substr(0, end), std::string(text.substr(end + 1)));
    if (!callback) return kiln::fuzz::Refused("not a callback of the library");
    kiln::fuzz::Check(callback->message.is_object(), "a message was read as something else");
    kiln::fuzz::Check(static_cast<bool>(callback->raise), "a callback raises nothing");
    static nomzo::IAPManagerUser user;
    callback->raise(user);
    return kiln::fuzz::Accepted();
}
