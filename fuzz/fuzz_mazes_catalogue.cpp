// The backend's mazes catalogue: the maze records and the item bundles that
// price them, in the answer's shape.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_records.h"
#include "game/progression/economy_manager.h"
#include "game/progression/mazes_rms.h"

namespace {

struct CatalogueAnswer {
    std::vector<nomzo::MazeElemReceivedData> mazes;
    std::vector<nomzo::ItemBundleAggregator> itemBundles;
};
KILN_RECORD(CatalogueAnswer, mazes, itemBundles)

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!kiln::fuzz::ReadAndRoundTrip<CatalogueAnswer>(kiln::fuzz::AsText(data, size))) return 0;
    return kiln::fuzz::Accepted();
}
