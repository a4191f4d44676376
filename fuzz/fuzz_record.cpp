// Records read from save files (kiln::ReadRecord): every kind of field a
// record may hold, nested. A text that reads must also write, and what it
// writes must read back to the same text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "kiln/data/record.h"

namespace fuzz_record {

enum class EKind : std::uint8_t { NONE = 0, FRUIT = 1, GHOST = 2 };
enum class ESigned : std::int16_t { LOW = -300, HIGH = 300 };

struct ItemRMSData {
    std::string id;
    int nCount = 0;
    std::optional<float> fWeight;
    EKind eKind = EKind::NONE;
};
KILN_RECORD(ItemRMSData, id, nCount, fWeight, eKind)

struct BaseRMSData {
    std::int32_t VER = -1;
};
KILN_RECORD(BaseRMSData, VER)

struct SlotRMSData {
    std::vector<std::optional<ItemRMSData>> arrItems;
    std::map<std::string, std::vector<int>> mapCounts;
};
KILN_RECORD(SlotRMSData, arrItems, mapCounts)

struct ShopRMSData : BaseRMSData {
    bool bOpen = false;
    std::uint8_t nSmall = 0;
    std::int64_t nBig = 0;
    std::uint64_t nHuge = 0;
    double dRatio = 0.5;
    float fSpeed = 1.0f;
    ESigned eSigned = ESigned::LOW;
    std::string sName = "shop";
    std::optional<std::string> sNote;
    ItemRMSData featured;
    std::optional<SlotRMSData> slot;
    std::vector<ItemRMSData> arrStock;
    std::vector<std::vector<double>> arrGrid;
    std::map<std::string, ItemRMSData> mapByName;
    std::map<std::string, std::optional<bool>> mapFlags;
};
KILN_RECORD_DERIVED(ShopRMSData, BaseRMSData, bOpen, nSmall, nBig, nHuge, dRatio, fSpeed, eSigned,
                    sName, sNote, featured, slot, arrStock, arrGrid, mapByName, mapFlags)

}  // namespace fuzz_record

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz_record::ShopRMSData;
    ShopRMSData record;
    try {
        record = kiln::ReadRecord<ShopRMSData>(kiln::fuzz::AsText(data, size));
    } catch (const kiln::JsonError& error) {
        return kiln::fuzz::Refused(error.what());
    }

    // Everything a record read holds can be saved, and a save reads back
    // whole: the first write is the canonical text.
    std::string written;
    try {
        written = kiln::WriteRecord(record);
    } catch (const kiln::JsonError& error) {
        kiln::fuzz::Broken(std::string("a record that was read cannot be written: ") +
                           error.what());
    }
    try {
        const auto again = kiln::ReadRecord<ShopRMSData>(written);
        kiln::fuzz::Check(kiln::WriteRecord(again) == written,
                          "a written record does not read back the same");
    } catch (const kiln::JsonError& error) {
        kiln::fuzz::Broken(std::string("a written record does not read back: ") + error.what());
    }
    return kiln::fuzz::Accepted();
}
