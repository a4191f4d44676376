// Content-bundle manifests (kiln::BundleManifest::Parse), from downloaded
// bundles. A manifest that reads writes a text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kiln/bundle/bundle_manifest.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto manifest = kiln::BundleManifest::Parse(kiln::fuzz::AsText(data, size));
    if (!manifest) {
        return kiln::fuzz::Refused(manifest.error().Describe());
    }
    // Parse is held to the same path rule that is applied here from outside. A manifest without
    // entries skips the loop and still goes through the round trip.
    for (const std::string& path : manifest->EntryPaths()) {
        kiln::fuzz::Check(kiln::IsValidBundleEntryPath(path), "a manifest names a bad path");
    }
    const auto reread = kiln::BundleManifest::Parse(manifest->ToText());
    kiln::fuzz::Check(reread.has_value(), "a written manifest does not read back");
    // The manifests are compared, not their texts: a field ToText left out would be missing from
    // two written texts alike. The has_value check comes first because reread is dereferenced
    // here.
    kiln::fuzz::Check(*reread == *manifest, "a written manifest reads back another manifest");
    return kiln::fuzz::Accepted();
}
