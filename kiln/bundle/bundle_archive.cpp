/*
 * Opens a bundle's zip file, checks it against the limits and its own manifest, and reads single
 * entries from it into memory. Open does the work in order: libzip's consistency checks, then
 * ReadDirectory, which judges each entry by its declared sizes before anything is inflated, then
 * ReadManifest, which matches the manifest with the directory in both directions. Later reads go
 * through ReadLocked, which holds the data to the size declared. The paths, limits, manifest and
 * entry table stay fixed after Open; the zip handle is shared by all readers, so a mutex guards
 * it.
 */
#include "kiln/bundle/bundle_archive.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <zip.h>

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <utility>

namespace kiln {

namespace {

// Deflate turns at most about 1032 bytes into one; a directory that claims
// more is lying about its sizes (the classic zip bomb).
constexpr std::uint64_t kMaxDeflateRatio = 1100;
// Entries up to this size skip the ratio check; their inflated size is too small to matter.
constexpr std::uint64_t kRatioSlack = 4096;
constexpr std::size_t kReadChunk = std::size_t{64} * 1024;

// The text belongs to the zip_error_t, so it is copied into a string before zip_error_fini
// releases it.
std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Where an entry stands in the zip's directory and its inflated size as declared there.
// ReadDirectory has held the size to the limits; ReadLocked checks that the data agrees with it.
struct Entry {
    zip_uint64_t index = 0;
    std::uint64_t size = 0;
};

}  // namespace

struct BundleArchive::Impl {
    std::filesystem::path path;
    BundleLimits limits;
    BundleManifest manifest;
    // Keyed by path. std::less<> lets a string_view be looked up without building a string first.
    std::map<std::string, Entry, std::less<>> entries;

    // Guards zip. Mutable because the const reads have to lock it as well.
    mutable std::mutex mutex;
    zip_t* zip = nullptr;

    ~Impl() {
        // Null after Close, so the handle is not released twice. Discarding fits an archive opened
        // for reading, as there is nothing to write back.
        if (zip) zip_discard(zip);
    }

    std::string Where() const { return fmt::format("{}", path); }

    // Caller holds the mutex (or is the only owner, while opening). The error
    // does not name the file; the public calls add it.
    std::optional<Bytes> ReadLocked(const std::string& name, const Entry& entry,
                                    std::uint64_t maxBytes, std::string& error) const {
        if (!zip) {
            error = "the bundle is closed";
            return std::nullopt;
        }
        // The stricter of the caller's limit and the bundle's own applies. Comparing the declared
        // size first refuses an oversized entry before any memory is set aside for it.
        const std::uint64_t cap = std::min(maxBytes, limits.maxEntryBytes);
        if (entry.size > cap) {
            error = fmt::format("the entry '{}' is {} bytes, more than the {} allowed", name,
                                entry.size, cap);
            return std::nullopt;
        }
        zip_file_t* file = zip_fopen_index(zip, entry.index, 0);
        if (!file) {
            error = fmt::format("cannot open the entry '{}': {}", name, zip_strerror(zip));
            return std::nullopt;
        }
        Bytes data;
        std::string problem;
        try {
            // A failed allocation is turned into a problem text rather than left to escape, so the
            // code below still closes the file.
            data.resize(static_cast<std::size_t>(entry.size));
        } catch (const std::bad_alloc&) {
            problem = "out of memory";
        }
        std::uint64_t done = 0;
        while (problem.empty() && done < entry.size) {
            // Reads at most 64 KiB at a time: an entry of 150000 bytes takes requests of 65536,
            // 65536 and 18928. zip_fread may return less than asked, so progress follows what it
            // returned.
            const std::uint64_t want = std::min<std::uint64_t>(kReadChunk, entry.size - done);
            const zip_int64_t got = zip_fread(file, data.data() + done, want);
            if (got < 0) {
                problem = zip_file_strerror(file);
            } else if (got == 0) {
                // A read of nothing before the declared end means the data is short; without this
                // case the loop would spin for ever.
                problem = fmt::format("it ends after {} of its {} bytes", done, entry.size);
            } else {
                done += static_cast<std::uint64_t>(got);
            }
        }
        if (problem.empty()) {
            // One byte more: data past the declared size is refused, and the
            // end of the data is where the checksum is compared.
            std::uint8_t extra = 0;
            const zip_int64_t got = zip_fread(file, &extra, 1);
            if (got < 0) {
                problem = zip_file_strerror(file);
            } else if (got > 0) {
                problem = fmt::format("it holds more than the {} bytes it declares", entry.size);
            }
        }
        // Reached from every outcome once the entry is open. The problem text is already a copy,
        // so it survives the closing of the file that libzip's message belongs to.
        zip_fclose(file);
        if (!problem.empty()) {
            error = fmt::format("the entry '{}' is damaged: {}", name, problem);
            return std::nullopt;
        }
        return data;
    }

    // Empty on success.
    std::string ReadDirectory() {
        const zip_int64_t count = zip_get_num_entries(zip, 0);
        if (count < 0) return "cannot read the archive's directory";
        // The cast comes after the check for a negative count, which would otherwise turn into a
        // huge number.
        if (static_cast<std::uint64_t>(count) > limits.maxEntries) {
            return fmt::format("it has {} entries, more than the {} allowed", count,
                               limits.maxEntries);
        }
        std::uint64_t total = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            const auto index = static_cast<zip_uint64_t>(i);
            zip_stat_t st;
            zip_stat_init(&st);
            // The raw flag gives the name's bytes as stored, without conversion to another
            // encoding, so the path check and the manifest see the same name.
            if (zip_stat_index(zip, index, ZIP_FL_ENC_RAW, &st) != 0) {
                return fmt::format("cannot read entry {}: {}", i, zip_strerror(zip));
            }
            const zip_uint64_t needed = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE |
                                        ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
            // libzip marks in `valid` which fields it filled in. The checks below rely on these
            // five, so an entry that lacks one is refused.
            if ((st.valid & needed) != needed || !st.name) {
                return fmt::format("entry {} has an incomplete directory record", i);
            }
            const std::string name = st.name;
            if (!IsValidBundleEntryPath(name)) {
                return fmt::format("the entry name '{}' is not allowed in a bundle", name);
            }
            if (st.encryption_method != ZIP_EM_NONE) {
                return fmt::format("the entry '{}' is encrypted", name);
            }
            if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) {
                return fmt::format(
                    "the entry '{}' uses compression method {}, not store or deflate", name,
                    st.comp_method);
            }
            if (st.size > limits.maxEntryBytes) {
                return fmt::format("the entry '{}' is {} bytes, more than the {} allowed", name,
                                   st.size, limits.maxEntryBytes);
            }
            const bool stored = st.comp_method == ZIP_CM_STORE;
            // Stored data must have equal sizes. Deflated data is held to the ratio: 1100000 bytes
            // give 1000 after the division, so 1000 packed bytes pass and 999 are refused.
            // Dividing the size avoids the overflow that multiplying comp_size could cause.
            if ((stored && st.comp_size != st.size) ||
                (!stored && st.size > kRatioSlack && st.size / kMaxDeflateRatio > st.comp_size)) {
                return fmt::format(
                    "the entry '{}' declares {} bytes packed into {}, which is not possible", name,
                    st.size, st.comp_size);
            }
            // Written as a subtraction because total + st.size could wrap round. total cannot
            // exceed the limit, as each size was checked before being added: with a limit of 100
            // and 70 used, 30 more pass and 31 are refused.
            if (st.size > limits.maxTotalBytes - total) {
                return fmt::format("its entries hold more than the {} bytes allowed in total",
                                   limits.maxTotalBytes);
            }
            total += st.size;
            if (!entries.emplace(name, Entry{index, st.size}).second) {
                return fmt::format("the entry '{}' is there twice", name);
            }
        }
        return {};
    }

    // Needs the entry table, so it runs after ReadDirectory. Returns an empty string on success,
    // as that does.
    std::string ReadManifest() {
        const auto it = entries.find(kBundleManifestPath);
        if (it == entries.end()) {
            return fmt::format("not a content bundle: it has no '{}'", kBundleManifestPath);
        }
        std::string error;
        auto bytes = ReadLocked(it->first, it->second, limits.maxManifestBytes, error);
        if (!bytes) return error;
        // A view into `bytes`, which stays alive until parsing is over.
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        auto parsed = BundleManifest::Parse(text);
        if (!parsed) return parsed.error().what;
        manifest = std::move(*parsed);
        const std::vector<std::string> named = manifest.EntryPaths();
        for (const std::string& entryPath : named) {
            // One direction of the match: an entry the manifest promises must exist now, rather
            // than fail at its first load.
            if (entries.find(entryPath) == entries.end()) {
                return fmt::format("the manifest names '{}', which the archive does not hold",
                                   entryPath);
            }
        }
        for (const auto& [name, entry] : entries) {
            // The other direction: nothing may travel in the archive unnamed, apart from the
            // manifest itself. binary_search needs `named` in ascending order, so this depends on
            // EntryPaths giving it sorted; otherwise entries that are named could be refused.
            if (name != kBundleManifestPath &&
                !std::binary_search(named.begin(), named.end(), name)) {
                return fmt::format("the entry '{}' is not named by the manifest", name);
            }
        }
        return {};
    }
};

BundleArchive::BundleArchive(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because the unique_ptr has to be able to delete it.
BundleArchive::~BundleArchive() = default;

Expected<std::unique_ptr<BundleArchive>> BundleArchive::Open(const std::filesystem::path& path,
                                                             const BundleLimits& limits) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->limits = limits;
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare the directory with the entries' own headers and refuse an
    // archive where they disagree.
    impl->zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!impl->zip) {
        const std::string where = impl->Where();
        switch (code) {
            case ZIP_ER_NOENT:
                return Unexpected{where, "no such file"};
            case ZIP_ER_EXISTS:
                return Unexpected{where, "not a content bundle: an entry name is there twice"};
            case ZIP_ER_NOZIP:
                return Unexpected{where, "not a content bundle: not a zip archive"};
            default:
                return Unexpected{where,
                                  fmt::format("not a content bundle: {}", ZipErrorText(code))};
        }
    }
    // From here on an early return destroys impl, whose destructor closes the zip.
    std::string problem = impl->ReadDirectory();
    if (problem.empty()) problem = impl->ReadManifest();
    if (!problem.empty()) return Unexpected{impl->Where(), std::move(problem)};
    return std::unique_ptr<BundleArchive>(new BundleArchive(std::move(impl)));
}

const std::filesystem::path& BundleArchive::path() const {
    return impl_->path;
}

const BundleManifest& BundleArchive::manifest() const {
    return impl_->manifest;
}

const BundleLimits& BundleArchive::limits() const {
    return impl_->limits;
}

// Takes no lock, since the table does not change after Open; it therefore also answers once the
// archive is closed.
std::optional<std::uint64_t> BundleArchive::EntrySize(std::string_view entryPath) const {
    const auto it = impl_->entries.find(entryPath);
    if (it == impl_->entries.end()) return std::nullopt;
    return it->second.size;
}

Expected<Bytes> BundleArchive::Read(std::string_view entryPath, std::uint64_t maxBytes) const {
    const auto it = impl_->entries.find(entryPath);
    if (it == impl_->entries.end()) {
        return Unexpected{impl_->Where(), fmt::format("the bundle has no entry '{}'", entryPath)};
    }
    // Held for the whole read, so reads from several threads take turns and Close waits for the
    // one in progress.
    std::lock_guard lock(impl_->mutex);
    std::string error;
    auto data = impl_->ReadLocked(it->first, it->second, maxBytes, error);
    if (!data) return Unexpected{impl_->Where(), std::move(error)};
    return std::move(*data);
}

// Inflates each entry and drops the data at once, so memory holds one entry at a time. The lock is
// kept for the whole pass, and the first damaged entry ends it.
Expected<void> BundleArchive::VerifyContents() const {
    std::lock_guard lock(impl_->mutex);
    for (const auto& [name, entry] : impl_->entries) {
        std::string error;
        // kNoLimit leaves maxEntryBytes as the cap that counts in ReadLocked.
        if (!impl_->ReadLocked(name, entry, kNoLimit, error)) {
            return Unexpected{impl_->Where(), std::move(error)};
        }
    }
    return {};
}

// May be called more than once. Afterwards reads fail with "the bundle is closed", while the path,
// manifest and sizes can still be asked for.
void BundleArchive::Close() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->zip) zip_discard(impl_->zip);
    impl_->zip = nullptr;
}

bool BundleArchive::isOpen() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->zip != nullptr;
}

}  // namespace kiln
