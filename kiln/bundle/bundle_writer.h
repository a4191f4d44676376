#pragma once
// Writing content bundles (the format is in bundle_manifest.h). The same
// manifest and files always give the same bytes: the manifest comes first and
// the files follow sorted by path, every entry carries the same time stamp
// and attributes, PNG files are stored (they are compressed already) and the
// rest is deflated at a fixed level. So a bundle's hash changes only when its
// content does.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kiln/bundle/bundle_manifest.h"
#include "kiln/services/expected.h"
#include "kiln/services/files.h"

namespace kiln {

struct BundleFile {
    std::string path;  // inside the archive
    Bytes data;
};

// Refused, naming the bundle, when the result would not open: the manifest
// breaks a rule, a file it names is missing, a file is not named by it, or
// sizes go past `limits`.
Expected<Bytes> BuildBundle(const BundleManifest& manifest, std::span<const BundleFile> files,
                            const BundleLimits& limits = {});
// BuildBundle, then an atomic write to `path` (whose folder must exist).
FileResult WriteBundle(const std::filesystem::path& path, const BundleManifest& manifest,
                       std::span<const BundleFile> files, const BundleLimits& limits = {});

namespace detail {

// A zip archive of exactly these entries, in this order, with no check at
// all: for tests that need the archives a writer must never make.
Expected<Bytes> BuildZipArchive(std::span<const BundleFile> files);

}  // namespace detail

}  // namespace kiln
