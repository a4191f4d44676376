/*
 * Builds a zip archive in memory from a manifest and its files, and can write the result to disk.
 * BuildBundle checks the manifest, the limits and the match between names and files before libzip
 * is involved, then hands BuildZip a list of views in their final order. BuildZip adds the
 * entries, closes the archive into a memory source and lets TakeBytes copy the result out. The
 * views and libzip's sources only point at the caller's bytes, so those must stay in place until
 * the archive is closed.
 */
#include "kiln/bundle/bundle_writer.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string_view>

namespace kiln {

namespace {

// 2000-01-01 00:00:00 in MS-DOS form. A time_t would go through the local
// time zone on its way into the archive, and the bytes with it.
constexpr zip_uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
// A regular file, rw-r--r--, in the high half of the attributes.
constexpr zip_uint32_t kUnixAttributes = 0100644u << 16;
constexpr zip_uint32_t kDeflateLevel = 9;

// The size test comes first because the subtraction would wrap for a text shorter than the suffix.
// Case matters: "a.PNG" does not end in ".png", so it gets deflated.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Frees what it holds unless released; zip_close hands the archive back.
struct ZipGuard {
    zip_t* zip = nullptr;
    zip_source_t* out = nullptr;
    // The open archive goes first and drops its own reference to the source; then ours is
    // released. Every early return in BuildZip relies on this.
    ~ZipGuard() {
        if (zip) zip_discard(zip);
        if (out) zip_source_free(out);
    }
};

// Works only after a successful zip_close, which is what puts the finished archive into `out`. The
// caller keeps its reference to `out`.
std::optional<Bytes> TakeBytes(zip_source_t* out, std::string& error) {
    if (zip_source_open(out) != 0) {
        error = fmt::format("cannot read the archive back: {}",
                            zip_error_strerror(zip_source_error(out)));
        return std::nullopt;
    }
    Bytes bytes;
    std::uint8_t chunk[16384];
    while (true) {
        // A read gives at most one chunk and 0 at the end: 40000 bytes arrive as 16384, 16384 and
        // 7232.
        const zip_int64_t got = zip_source_read(out, chunk, sizeof chunk);
        if (got < 0) {
            error = fmt::format("cannot read the archive back: {}",
                                zip_error_strerror(zip_source_error(out)));
            zip_source_close(out);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    zip_source_close(out);
    return bytes;
}

struct EntryView {
    const std::string* path;
    const Bytes* data;
};

std::optional<Bytes> BuildZip(std::span<const EntryView> files, std::string& error) {
    // libzip leaves no archive behind when it closes one without entries, so there would be
    // nothing to read back.
    if (files.empty()) {
        error = "an archive needs at least one entry";
        return std::nullopt;
    }
    ZipGuard guard;
    zip_error_t zerr;
    zip_error_init(&zerr);
    guard.out = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!guard.out) {
        error = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return std::nullopt;
    }
    guard.zip = zip_open_from_source(guard.out, ZIP_TRUNCATE, &zerr);
    if (!guard.zip) {
        error = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return std::nullopt;
    }
    zip_error_fini(&zerr);
    // The archive takes a reference of its own; ours keeps the bytes alive
    // after zip_close.
    zip_source_keep(guard.out);

    for (const EntryView& file : files) {
        const std::string& path = *file.path;
        // The final 0 leaves ownership of the bytes with the caller; libzip reads them during
        // zip_close, not here.
        zip_source_t* source =
            zip_source_buffer(guard.zip, file.data->data(), file.data->size(), 0);
        if (!source) {
            error = zip_strerror(guard.zip);
            return std::nullopt;
        }
        // Without ZIP_FL_OVERWRITE, a name that was already added makes this call fail.
        const zip_int64_t index = zip_file_add(guard.zip, path.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes over the source only when the add succeeds, so after a failure it
            // must be freed here.
            zip_source_free(source);
            error = fmt::format("cannot add '{}': {}", path, zip_strerror(guard.zip));
            return std::nullopt;
        }
        const auto i = static_cast<zip_uint64_t>(index);
        const bool png = EndsWith(path, ".png");
        if (zip_set_file_compression(guard.zip, i, png ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     png ? 0 : kDeflateLevel) != 0 ||
            zip_file_set_dostime(guard.zip, i, kDosTime, kDosDate, 0) != 0 ||
            zip_file_set_external_attributes(guard.zip, i, 0, ZIP_OPSYS_UNIX, kUnixAttributes) !=
                0) {
            error = fmt::format("cannot set up '{}': {}", path, zip_strerror(guard.zip));
            return std::nullopt;
        }
    }
    // Compression and writing happen here, so read errors of any entry also surface here. On
    // failure the archive stays open and the guard discards it.
    if (zip_close(guard.zip) != 0) {
        error = fmt::format("cannot write the archive: {}", zip_strerror(guard.zip));
        return std::nullopt;
    }
    // A successful close has freed the archive; discarding it again would be a double free.
    guard.zip = nullptr;
    return TakeBytes(guard.out, error);
}

}  // namespace

namespace detail {

// Adds no manifest of its own: a caller that wants one passes it as a file.
Expected<Bytes> BuildZipArchive(std::span<const BundleFile> files) {
    std::vector<EntryView> views;
    for (const BundleFile& f : files) views.push_back({&f.path, &f.data});
    std::string error;
    auto bytes = BuildZip(views, error);
    if (!bytes) return Unexpected{"zip archive", std::move(error)};
    return std::move(*bytes);
}

}  // namespace detail

Expected<Bytes> BuildBundle(const BundleManifest& manifest, std::span<const BundleFile> files,
                            const BundleLimits& limits) {
    const std::string where = "bundle '" + manifest.name + "'";
    const std::string text = manifest.ToText();
    // The reader's own rules, so a bundle that is written is one that opens.
    if (auto parsed = BundleManifest::Parse(text); !parsed) {
        return Unexpected{parsed.error().Within(where)};
    }
    if (text.size() > limits.maxManifestBytes) {
        return Unexpected{where, fmt::format("the manifest is {} bytes, more than the {} allowed",
                                             text.size(), limits.maxManifestBytes)};
    }
    // The extra one is the manifest's own entry, so a limit of 4096 leaves room for 4095 files.
    if (files.size() + 1 > limits.maxEntries) {
        return Unexpected{where, fmt::format("{} entries are more than the {} allowed",
                                             files.size() + 1, limits.maxEntries)};
    }

    // Sorts pointers, so the caller's files are neither copied nor reordered.
    std::vector<const BundleFile*> sorted;
    for (const BundleFile& f : files) sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(),
              [](const BundleFile* a, const BundleFile* b) { return a->path < b->path; });
    // Comes back sorted, which the binary search below depends on.
    const std::vector<std::string> named = manifest.EntryPaths();
    std::set<std::string_view> present;
    // The manifest counts towards the total: if it takes 70 bytes of a 100-byte limit, a 30-byte
    // file still fits and a 31-byte one is refused. Sizes are those before compression.
    std::uint64_t total = text.size();
    for (const BundleFile* f : sorted) {
        if (!present.insert(f->path).second) {
            return Unexpected{where, fmt::format("the file '{}' is given twice", f->path)};
        }
        if (!std::binary_search(named.begin(), named.end(), f->path)) {
            return Unexpected{where,
                              fmt::format("the file '{}' is not named by the manifest", f->path)};
        }
        if (f->data.size() > limits.maxEntryBytes ||
            f->data.size() > limits.maxTotalBytes - total) {
            return Unexpected{where,
                              fmt::format("the file '{}' goes past the size limits", f->path)};
        }
        total += f->data.size();
    }
    // The loop above showed that each given file is named; this one shows that each named path is
    // given, so the two sets are equal.
    for (const std::string& path : named) {
        if (present.count(path) == 0) {
            return Unexpected{
                where, fmt::format("the manifest names '{}', but no such file is given", path)};
        }
    }

    // The path and bytes need to be locals that outlive BuildZip, because the first view points at
    // them.
    const std::string manifestPath(kBundleManifestPath);
    const Bytes manifestBytes(text.begin(), text.end());
    std::vector<EntryView> entries;
    entries.reserve(sorted.size() + 1);
    entries.push_back({&manifestPath, &manifestBytes});
    for (const BundleFile* f : sorted) entries.push_back({&f->path, &f->data});
    std::string error;
    auto bytes = BuildZip(entries, error);
    if (!bytes) return Unexpected{where, std::move(error)};
    return std::move(*bytes);
}

FileResult WriteBundle(const std::filesystem::path& path, const BundleManifest& manifest,
                       std::span<const BundleFile> files, const BundleLimits& limits) {
    const auto bytes = BuildBundle(manifest, files, limits);
    // A refused bundle returns before the disk is touched, so a file already at `path` stays as it
    // was.
    if (!bytes) return FileResult::Failure(bytes.error().Describe());
    return Files::WriteBytes(path, *bytes);
}

}  // namespace kiln
