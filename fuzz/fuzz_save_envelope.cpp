// Save files (nomzo::RMSBase::Load) as a player's disk may hold them: the
// envelope (marker and cipher) around a record, under the development
// settings. The first byte of an input chooses the cipher set (low three
// bits, modulo the number of sets) and, with bit 3, enciphers the rest
// before it is written, so the fuzzer reaches the record inside a valid
// cipher text too; without it the rest is the file as it stands.
//
// A load always ends with a record, and a second load of what the first left
// on disk ends with the same record: a damaged file is set aside and replaced
// by one that reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_game_settings_support.h"
#include "fuzz/fuzz_support.h"
#include "game/core/saves/rms_base.h"
#include "game/core/settings/game_settings.h"
#include "kiln/data/record.h"
#include "kiln/services/files.h"

namespace nomzo {

struct FuzzItemData {
    std::string sId;
    int nCount = 0;
};
KILN_RECORD(FuzzItemData, sId, nCount)

struct FuzzRMSData : RMSBaseData {
    int nScore = 0;
    std::string sName;
    std::optional<float> fBest;
    std::vector<FuzzItemData> arrItems;
    std::map<std::string, std::int64_t> mapCounters;
};
KILN_RECORD_DERIVED(FuzzRMSData, RMSBaseData, nScore, sName, fBest, arrItems, mapCounters)

class FuzzRMS : public RMSBase<FuzzRMSData> {
public:
    explicit FuzzRMS(ESecurityType type) : type_(type) {}

    // Version 2, so that files of version 1 take the drop path.
    int getCurrentVersion() const override { return 2; }
    std::string getRMSName() const override { return RMSPath("fuzz.qzh"); }
    bool useSecurity() const override { return true; }
    ESecurityType getSecurityType() const override { return type_; }
    void FirstInit() override { pRMSData->sName = "fresh"; }

private:
    ESecurityType type_;
};

}  // namespace nomzo

namespace {

std::filesystem::path g_root;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    // Every load writes and flushes files.
    g_root = kiln::fuzz::ScratchFolder("nomzo-fuzz");

    // Kept for the whole run, like the game's own.
    auto* files = new kiln::Files();
    files->SetDataFolder(g_root / "data");
    files->SetContentFolder(g_root / "content");
    kiln::Files::SetCurrent(files);

    kiln::fuzz::InstallDevelopmentSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using nomzo::ESecurityType;
    if (size == 0) return 0;
    const auto type = static_cast<ESecurityType>((data[0] & 7) % 5);
    const bool encipher = (data[0] & 8) != 0;
    const std::string_view payload = kiln::fuzz::AsText(data + 1, size - 1);

    const std::filesystem::path file = nomzo::FuzzRMS(type).getRMSName();
    const std::string content =
        encipher ? nomzo::RMSEnvelope::Encode(payload, true, type).value() : std::string(payload);
    kiln::fuzz::Check(kiln::Files::WriteText(file, content).Ok(), "cannot write the save file");

    nomzo::FuzzRMS first(type);
    first.Load(true);
    kiln::fuzz::Check(first.pRMSData != nullptr, "a load left no record");
    nomzo::FuzzRMS second(type);
    second.Load(true);
    kiln::fuzz::Check(second.pRMSData != nullptr, "a second load left no record");
    kiln::fuzz::Check(kiln::WriteRecord(*first.pRMSData) == kiln::WriteRecord(*second.pRMSData),
                      "a second load reads another record");

    kiln::Files::DeleteFile(file);
    kiln::Files::DeleteFile(file.string() + std::string(nomzo::RMSEnvelope::kSetAsideSuffix));
    return kiln::fuzz::Accepted();
}
