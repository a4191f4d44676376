#pragma once
// The archive under a content bundle: opens a zip file, checks it against
// the bundle format (bundle_manifest.h) and reads its entries. libzip stays
// behind this header.
//
// Opening checks everything the archive's directory tells without inflating
// anything: the file is a zip archive; no entry is encrypted or packed with
// another method than store or deflate; entry names are valid bundle paths
// and unique; each declared size is within the limits, and so is their sum;
// a declared size agrees with the packed size (store keeps it, deflate cannot
// shrink data more than about a thousand times, so a larger ratio is a lie);
// the manifest parses; every entry it names exists and every other entry is
// refused. Reading an entry then never takes more than its declared size: data
// that runs longer, ends early or fails its checksum is an error.
//
// Error texts begin with the file's path. An archive may be read from any
// thread; reads are serialised.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/bundle/bundle_manifest.h"
#include "kiln/services/expected.h"
#include "kiln/services/files.h"

namespace kiln {

class BundleArchive {
public:
    static constexpr std::uint64_t kNoLimit = static_cast<std::uint64_t>(-1);

    // An error (where: the file) for a file that is missing, is not a bundle
    // of this format and version, or breaks one of the checks above.
    static Expected<std::unique_ptr<BundleArchive>> Open(const std::filesystem::path& path,
                                                         const BundleLimits& limits = {});
    ~BundleArchive();
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;

    const std::filesystem::path& path() const;
    const BundleManifest& manifest() const;
    const BundleLimits& limits() const;
    // The size the archive declares for an entry; none for a path it lacks.
    std::optional<std::uint64_t> EntrySize(std::string_view entryPath) const;

    // The whole entry, at most `maxBytes` long (and within the limits). Fails
    // once the archive is closed.
    Expected<Bytes> Read(std::string_view entryPath, std::uint64_t maxBytes = kNoLimit) const;
    // Reads every entry through: the full check of a file that came from
    // outside, whose bytes were not all looked at by Open.
    Expected<void> VerifyContents() const;

    // Lets go of the file. Reads after it fail; a read in progress finishes.
    void Close();
    bool isOpen() const;

private:
    struct Impl;
    explicit BundleArchive(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kiln
