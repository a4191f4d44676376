#pragma once
// The file system as the game sees it: a persistent data folder for saves and
// downloads, a read-only folder of shipped content, and whole-file reads and
// writes. A write never leaves a half-written file behind: it goes to a
// temporary file beside the target, is flushed to disk and renamed over it.
//
// Every operation reports failure with a status and a readable error; none
// throws. The operations that take a path are static and touch no instance
// state, so workers may call them freely.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kiln {

enum class FileStatus {
    Ok,
    NotFound,  // the path, or one of its folders, does not exist
    Failed,    // it exists but could not be used, or the request was refused
};

struct FileResult {
    FileStatus status = FileStatus::Ok;
    std::string error;  // empty on success

    bool Ok() const { return status == FileStatus::Ok; }
    bool NotFound() const { return status == FileStatus::NotFound; }
    explicit operator bool() const { return Ok(); }

    static FileResult Success() { return {}; }
    static FileResult Failure(std::string error, FileStatus status = FileStatus::Failed) {
        return {status, std::move(error)};
    }
};

// A result that carries a value when it succeeded.
template <typename T>
struct FileValue : FileResult {
    T value{};

    FileValue() = default;
    FileValue(T v) : value(std::move(v)) {}  // NOLINT(google-explicit-constructor)
    FileValue(FileResult failure) : FileResult(std::move(failure)) {}  // NOLINT
};

struct FolderEntry {
    std::string name;
    bool isFolder = false;

    bool operator==(const FolderEntry&) const = default;
};

using Bytes = std::vector<std::uint8_t>;

// The folder under the data home that holds the game's data.
inline constexpr std::string_view kDefaultAppFolder = "nomzo";

class Files {
public:
    using Path = std::filesystem::path;
    // Called with the target of each atomic write once its temporary file is
    // complete and flushed, just before the rename; returning false abandons
    // the write as if the rename had failed. Only tests install one.
    using CommitHook = std::function<bool(const Path& target)>;

    // Data folder from the environment; no content folder.
    Files();
    Files(Path dataFolder, Path contentFolder);

    // The process-wide instance, always there: until one is installed it is a
    // default one. (Across kiln, Get() must exist and Current() may be null.)
    static Files& Get();
    // Installs `files` (not owned) as the current instance and returns the one
    // it replaces; null brings back the default.
    static Files* SetCurrent(Files* files);

    // Installs a Files for the lifetime of the object: the tests' way to put
    // the data folder into a temporary folder.
    class ScopedCurrent {
    public:
        explicit ScopedCurrent(Files& files) : previous_(SetCurrent(&files)) {}
        ~ScopedCurrent() { SetCurrent(previous_); }
        ScopedCurrent(const ScopedCurrent&) = delete;
        ScopedCurrent& operator=(const ScopedCurrent&) = delete;

    private:
        Files* previous_;
    };

    // $XDG_DATA_HOME/<app> when XDG_DATA_HOME is an absolute path, otherwise
    // ~/.local/share/<app>.
    static Path DefaultDataFolder(std::string_view appFolder = kDefaultAppFolder);

    // The persistent data folder, created (with its parents) on first use
    // after it is set. A folder that cannot be created is logged once; the
    // operations on paths inside it then report their own failures.
    Path DataFolder();
    void SetDataFolder(Path folder);
    Path ContentFolder() const;
    void SetContentFolder(Path folder);

    // A name relative to the data or content folder, refused like Join does.
    FileValue<Path> DataPath(std::string_view name);
    FileValue<Path> ContentPath(std::string_view name) const;

    // `base / name`, for names that come from outside. Refuses an empty name,
    // an absolute one, any ".." component, backslashes and NUL characters, and
    // a name that comes down to the base itself ("." or "./").
    static FileValue<Path> Join(const Path& base, std::string_view name);
    // Whether `name` is one plain file or folder name: Join accepts it and it
    // has no separator.
    static bool IsPlainName(std::string_view name);

    // Whole-file reads. A missing file is NotFound; one that exists but cannot
    // be read (or is larger than maxBytes) is Failed.
    static FileValue<std::string> ReadText(const Path& path, std::size_t maxBytes = kNoLimit);
    static FileValue<Bytes> ReadBytes(const Path& path, std::size_t maxBytes = kNoLimit);

    // Atomic whole-file replacement. The folder must exist. On failure the
    // previous file, if any, is untouched and no temporary file remains.
    static FileResult WriteText(const Path& path, std::string_view text);
    static FileResult WriteBytes(const Path& path, std::span<const std::uint8_t> bytes);

    // Appends `line` and a newline, creating the file. Not atomic: for logs
    // and journals, where a torn last line is tolerable. A line that itself
    // holds a newline is refused.
    static FileResult AppendLine(const Path& path, std::string_view line);

    static bool FileExists(const Path& path);
    static bool FolderExists(const Path& path);
    // NotFound when there was nothing to delete.
    static FileResult DeleteFile(const Path& path);
    // Creates the folder and its parents; Ok when it already exists.
    static FileResult CreateFolder(const Path& path);
    // Deletes the folder and everything in it; NotFound when absent. Refuses
    // an empty path, the root, "." and any path with a ".." component.
    static FileResult DeleteFolder(const Path& path);
    // Renames; the target must not exist yet. Within one volume.
    static FileResult MoveFolder(const Path& from, const Path& to);
    static FileResult MoveFile(const Path& from, const Path& to);
    // The entries of a folder, sorted by name.
    static FileValue<std::vector<FolderEntry>> ListFolder(const Path& path);
    static FileValue<std::uint64_t> FileSize(const Path& path);
    // Bytes free for this user on the volume that holds `path`, or would hold
    // it (the nearest existing folder above it counts).
    static FileValue<std::uint64_t> FreeBytes(const Path& path);

    static void SetBeforeCommitHook(CommitHook hook);

    // Deletes the temporaries that atomic writes of processes no longer
    // running left under `folder` (and its sub-folders) when they were cut
    // off mid-write; a live process's are left alone. Returns how many went.
    static int SweepTemporaries(const Path& folder);

    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

private:
    mutable std::mutex mutex_;
    Path dataFolder_;
    Path contentFolder_;
    bool dataFolderReady_ = false;
    bool dataFolderLogged_ = false;
};

}  // namespace kiln
