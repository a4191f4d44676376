/*
 * Puts the asset's name before a problem and gives it to the caller's string or the log.
 */
#include "kiln/bundle/data_asset.h"

#include "kiln/services/log.h"

namespace kiln {

void DataAsset::Report(const std::string& problem, std::string* error) const {
    const std::string message = "data asset '" + name() + "': " + problem;
    if (error) {
        *error = message;
    } else {
        Log::Error("{}", message);
    }
}

}  // namespace kiln
