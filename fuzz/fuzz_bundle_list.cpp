// The content-bundle lists as they reach the game: a backend answer (plain
// JSON, nomzo::AssetBundlesList::Parse) and the shipped list or the stored
// state list inside their scramble envelope (StringDecrypt, then
// AssetBundlesRMS::Parse), under the development settings' key. The first
// byte of an input chooses: bit 0 clear, the rest is an answer; set, the rest
// is an envelope, which with bit 1 the fuzzer's text is first scrambled into,
// so the list inside a valid envelope is reached too.
//
// A scrambled text unscrambles to itself, and a list that reads writes a
// text that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_game_settings_support.h"
#include "fuzz/fuzz_support.h"
#include "game/core/bundles/ab_list.h"
#include "game/core/bundles/ab_utils.h"

namespace {

template <typename List>
int CheckList(std::string_view text) {
    const auto list = List::Parse(text);
    if (!list) return kiln::fuzz::Refused(list.error().Describe());
    const std::string written = list->ToJsonText();
    // A text that is not UTF-8 is not written (and says so).
    if (written.empty()) return kiln::fuzz::Accepted();
    const auto again = List::Parse(written);
    kiln::fuzz::Check(again.has_value(), "a written list does not read back");
    kiln::fuzz::Check(again->ToJsonText() == written, "a list changes when read back");
    return kiln::fuzz::Accepted();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    kiln::fuzz::InstallDevelopmentSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest = kiln::fuzz::AsText(data + 1, size - 1);
    if ((data[0] & 1) == 0) return CheckList<nomzo::AssetBundlesList>(rest);

    const nomzo::AssetBundlesUtils utils;
    std::string envelope(rest);
    if ((data[0] & 2) != 0) {
        envelope = utils.StringEncrypt(true, rest);
        const auto back = utils.StringDecrypt(envelope);
        // Only UTF-8 comes back out of an envelope.
        if (back) kiln::fuzz::Check(*back == rest, "a scrambled text unscrambles to another");
    }
    const auto inner = utils.StringDecrypt(envelope);
    if (!inner) return kiln::fuzz::Refused(inner.error().Describe());
    return CheckList<nomzo::AssetBundlesRMS>(*inner);
}
