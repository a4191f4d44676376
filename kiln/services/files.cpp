/*
 * Reads, writes, moves and deletes files through POSIX calls and std::filesystem, turning system
 * errors into FileResult values. Both whole-file readers share ReadWhole, and both whole-file
 * writers share WriteAtomically, which fills a temporary, flushes it, asks the commit hook and
 * then renames. DataPath and ContentPath pass names through Join before they become paths. Each
 * object's folders are guarded by its mutex_, while the current instance, the temporary counter
 * and the hook are process-wide. SweepTemporaries relies on the name format WriteAtomically uses,
 * so the two must change together.
 */
#include "kiln/services/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fmt/format.h>
#include <fmt/std.h>

#include "kiln/services/log.h"

namespace kiln {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// ENOTDIR counts as missing too: if "a" is a plain file, "a/b" cannot exist. Other errors, such as
// EACCES, become Failed.
FileStatus StatusOf(int error) {
    return error == ENOENT || error == ENOTDIR ? FileStatus::NotFound : FileStatus::Failed;
}

// The error arrives as an argument, so errno is read before formatting can change it.
FileResult Failure(std::string_view what, const fs::path& path, int error) {
    return FileResult::Failure(fmt::format("{} {}: {}", what, path, ErrnoText(error)),
                               StatusOf(error));
}

// Comparing with std::errc conditions matches on meaning, whichever category the code came from;
// the outcome agrees with StatusOf.
FileResult Failure(std::string_view what, const fs::path& path, const std::error_code& ec) {
    const bool missing =
        ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
    return FileResult::Failure(fmt::format("{} {}: {}", what, path, ec.message()),
                               missing ? FileStatus::NotFound : FileStatus::Failed);
}

// Closes on scope exit unless released; close errors matter only on the write
// path, which closes by hand.
class Descriptor {
public:
    // Takes ownership of fd. The negative result of a failed open is accepted and leaves nothing
    // to close.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same number twice, and by then another thread could have been given
    // that number.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Hands the descriptor to the caller and leaves -1, so the destructor does not close it again.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// O_CLOEXEC keeps the descriptor out of programs started by exec. On failure the result is
// negative and errno is that of the last attempt.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes all of `data`, riding out short writes and signals. Returns 0 or an errno.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    // With size 0 nothing is written and the result is 0, so data may be null for an empty file.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // If 4 of 10 bytes were taken, the next round starts at byte 4 with 6 left.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Works for containers of one-byte elements with resize, size and data. Growing the buffer can
// throw std::bad_alloc, which ReadText and ReadBytes catch.
template <typename Container>
FileValue<Container> ReadWhole(const fs::path& path, std::size_t maxBytes) {
    Descriptor fd(OpenRetrying(path.c_str(), O_RDONLY));
    if (!fd.Valid()) return Failure("cannot open", path, errno);
    struct stat info {};
    // Inspecting the descriptor rather than the path ties these checks to the very file read
    // below, even if the path is replaced meanwhile.
    if (::fstat(fd.Get(), &info) != 0) return Failure("cannot inspect", path, errno);
    // A folder can be opened read-only without error, so it has to be turned away here.
    if (!S_ISREG(info.st_mode)) {
        return FileResult::Failure(fmt::format("cannot read {}: not a regular file", path));
    }
    const auto expected = static_cast<std::uint64_t>(info.st_size);
    // Refuses by size before any buffer is allocated.
    if (expected > maxBytes) {
        return FileResult::Failure(fmt::format("cannot read {}: {} bytes, more than the {} allowed",
                                               path, expected, maxBytes));
    }

    // The size is only a hint: the loop reads to the end, whatever the file
    // has grown or shrunk to meanwhile.
    Container data;
    // The spare byte lets the loop meet the end of the file without growing: a 100-byte file gets
    // 101 bytes, and once 100 are filled the next read has room for one and returns 0.
    data.resize(static_cast<std::size_t>(expected) + 1);
    std::size_t used = 0;
    for (;;) {
        // A full buffer must grow first, because a read with no room returns 0 and would pass for
        // the end of the file.
        if (used == data.size()) {
            if (data.size() > maxBytes) {
                return FileResult::Failure(
                    fmt::format("cannot read {}: more than the {} bytes allowed", path, maxBytes));
            }
            data.resize(data.size() * 2);
        }
        const ssize_t n = ::read(fd.Get(), data.data() + used, data.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Failure("cannot read", path, errno);
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    // Doubling can carry the buffer past the limit: with 150 allowed, 101 bytes grow to 202, and
    // 180 may be filled when the end is reached.
    if (used > maxBytes) {
        return FileResult::Failure(
            fmt::format("cannot read {}: more than the {} bytes allowed", path, maxBytes));
    }
    data.resize(used);
    return data;
}

// Each fetch_add yields a different number, which keeps threads of one process from choosing the
// same temporary name.
std::atomic<std::uint64_t> g_tempCounter{0};

// A function-local static is built on first use, so it is ready even if another static's
// initialiser needs it. Hook() does the same.
std::mutex& HookMutex() {
    static std::mutex mutex;
    return mutex;
}

Files::CommitHook& Hook() {
    static Files::CommitHook hook;
    return hook;
}

// The hook is copied under the lock and called outside it, so a hook may call SetBeforeCommitHook
// without deadlocking. With no hook installed the write goes ahead.
bool RunCommitHook(const fs::path& target) {
    Files::CommitHook hook;
    {
        std::lock_guard lock(HookMutex());
        hook = Hook();
    }
    return !hook || hook(target);
}

// Makes the rename itself durable. Some file systems refuse to sync a folder
// (EINVAL); the data is already safe there, so that is no failure.
void SyncFolder(const fs::path& folder) {
    Descriptor fd(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (!fd.Valid()) {
        // Problems here are only logged: the rename has already happened and the target holds the
        // new content.
        Log::Warning("cannot open {} to sync it: {}", folder, ErrnoText(errno));
        return;
    }
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) {
        Log::Warning("cannot sync folder {}: {}", folder, ErrnoText(errno));
    }
}

FileResult WriteAtomically(const fs::path& target, const std::uint8_t* data, std::size_t size) {
    // An empty path or one like "saves/" has no last component to rename onto.
    if (target.empty() || !target.has_filename()) {
        return FileResult::Failure(fmt::format("cannot write {}: not a file name", target));
    }
    // A bare "save.json" has no parent, so "." stands in. Sharing the target's folder keeps the
    // rename within one directory.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // Hidden, and unique per process and write, so concurrent writers of the
    // same file never share a temporary; O_EXCL guards against leftovers.
    fs::path temp;
    int raw = -1;
    int openError = 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Process 4242 writing save.json with counter 7 gets ".save.json.4242-7.tmp", the form
        // TemporaryOwner takes apart.
        temp = folder / fmt::format(".{}.{}-{}.tmp", target.filename().string(),
                                    static_cast<long>(::getpid()), g_tempCounter.fetch_add(1));
        raw = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        // Saved at once, before later calls can overwrite errno; it means something only while raw
        // is negative.
        openError = errno;
        // Only a name clash is worth another attempt, as each round draws a new number.
        if (raw >= 0 || openError != EEXIST) break;
    }
    if (raw < 0) return Failure("cannot create a temporary file for", target, openError);
    Descriptor fd(raw);

    // Every failure after the temporary exists must leave through here, or the temporary stays
    // behind. The result is built before the call, so closing and unlinking cannot disturb the
    // errno it reports.
    auto abandon = [&](FileResult why) {
        if (fd.Valid()) ::close(fd.Release());
        ::unlink(temp.c_str());
        return why;
    };

    // A replaced file keeps its permissions.
    struct stat old {};
    // The rename brings in the temporary's own mode, so an executable script would otherwise lose
    // its execute bit. The mask drops the file type bits from st_mode.
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd.Get(), old.st_mode & 07777);
    }

    if (int error = WriteAll(fd.Get(), data, size); error != 0) {
        return abandon(Failure("cannot write", temp, error));
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (::fsync(fd.Get()) != 0) return abandon(Failure("cannot flush", temp, errno));
    // Close can report a late write error, so it is checked while the old file is still in place.
    // Release comes first, so neither abandon nor the destructor closes again.
    if (::close(fd.Release()) != 0) return abandon(Failure("cannot close", temp, errno));

    if (!RunCommitHook(target)) {
        return abandon(FileResult::Failure(fmt::format("write of {} was interrupted", target)));
    }
    // Readers see either the old file or the new one. A folder at the target makes this fail and
    // the temporary is removed.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        return abandon(Failure("cannot replace", target, errno));
    }
    SyncFolder(folder);
    return FileResult::Success();
}

// The flag is a member guarded by mutex_, which DataFolder holds during the call.
void LogOnce(bool& logged, const fs::path& folder, const FileResult& result) {
    if (logged) return;
    logged = true;
    Log::Error("data folder {} is unusable: {}", folder, result.error);
}

// Null stands for the default instance; Get does the substitution.
std::atomic<Files*> g_current{nullptr};

Files& DefaultFiles() {
    static Files files;
    return files;
}

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        // pw_dir points into the local buffer; converting it to a path copies the text before the
        // buffer is gone.
        return found->pw_dir;
    }
    return {};
}

// rename(2) that refuses to replace an existing target, atomically where the
// file system supports it.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two errors mean the flag is not supported here; others, such as EEXIST, are real
    // answers and go back to the caller.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link at the target counts as taken.
    if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

FileResult Move(const fs::path& from, const fs::path& to, bool folder) {
    std::error_code ec;
    const fs::file_status status = fs::status(from, ec);
    if (!fs::exists(status)) {
        return FileResult::Failure(fmt::format("cannot move {}: it does not exist", from),
                                   FileStatus::NotFound);
    }
    // The status follows links, so a link to a folder passes as a folder.
    if (folder != fs::is_directory(status)) {
        return FileResult::Failure(
            fmt::format("cannot move {}: not a {}", from, folder ? "folder" : "file"));
    }
    if (int error = RenameNoReplace(from, to); error != 0) {
        // The source was there a moment ago; a missing target folder must not
        // read as a missing source.
        FileResult result = Failure(fmt::format("cannot move {} to", from), to, error);
        result.status = FileStatus::Failed;
        return result;
    }
    return FileResult::Success();
}

}  // namespace

Files::Files() : dataFolder_(DefaultDataFolder()) {}

Files::Files(Path dataFolder, Path contentFolder)
    : dataFolder_(std::move(dataFolder)), contentFolder_(std::move(contentFolder)) {}

namespace {

// ".<name>.<pid>-<n>.tmp", as WriteAtomically names its temporaries: the pid,
// or 0 for any other name.
long TemporaryOwner(const std::string& name) {
    if (name.size() < 8 || name.front() != '.' || !name.ends_with(".tmp")) return 0;
    const std::string_view stem(name.data(), name.size() - 4);
    // Searching from the back lets the target's name hold dots and dashes: in
    // ".my-save.json.4242-7.tmp" the last dash precedes 7, and the last dot before it precedes
    // 4242.
    const std::size_t dash = stem.rfind('-');
    const std::size_t dot = stem.rfind('.', dash == std::string_view::npos ? 0 : dash);
    // A dot at index 0 is the leading one, so ".4242-7.tmp" has no target name and is not ours.
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0) return 0;
    long pid = 0;
    for (std::size_t i = dot + 1; i < dash; ++i) {
        // The bound is tested before multiplying, which stops a long run of digits before it can
        // overflow a 64-bit long.
        if (stem[i] < '0' || stem[i] > '9' || pid > 1000000000) return 0;
        pid = pid * 10 + (stem[i] - '0');
    }
    // ProcessRuns casts the number to pid_t, so larger values are refused here.
    if (pid > 2147483647) return 0;
    for (std::size_t i = dash + 1; i < stem.size(); ++i) {
        if (stem[i] < '0' || stem[i] > '9') return 0;
    }
    // Both runs of digits must be non-empty: ".a.-7.tmp" and ".a.42-.tmp" give 0.
    return dash > dot + 1 && dash + 1 < stem.size() ? pid : 0;
}

// Signal 0 delivers nothing and only tests the pid; EPERM means the process exists but belongs to
// another user. The pid must be positive, since kill gives 0 and negative numbers other meanings.
bool ProcessRuns(long pid) {
    return pid == static_cast<long>(::getpid()) || ::kill(static_cast<pid_t>(pid), 0) == 0 ||
           errno == EPERM;
}

}  // namespace

// An error while walking, a missing folder included, ends the sweep quietly with the count so far.
int Files::SweepTemporaries(const Path& folder) {
    int removed = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(
             folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const long pid = TemporaryOwner(it->path().filename().string());
        // A pid since reused by another process counts as running, so in doubt the file is kept.
        if (pid <= 0 || ProcessRuns(pid)) continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
        } else {
            Log::Warning("cannot delete the leftover temporary {}: {}", it->path(),
                         ErrnoText(errno));
        }
    }
    return removed;
}

// The acquire load pairs with the exchange in SetCurrent, so a thread that sees a new pointer also
// sees what was written to the object before it was installed.
Files& Files::Get() {
    Files* files = g_current.load(std::memory_order_acquire);
    return files != nullptr ? *files : DefaultFiles();
}

// The result is never null, so ScopedCurrent can simply hand it back. After that g_current may
// hold the default's address instead of null, which is the same to Get.
Files* Files::SetCurrent(Files* files) {
    Files* previous = g_current.exchange(files, std::memory_order_acq_rel);
    return previous != nullptr ? previous : &DefaultFiles();
}

Files::Path Files::DefaultDataFolder(std::string_view appFolder) {
    // The base directory rules ask to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr) {
        const Path base(xdg);
        // An empty value is not absolute either and falls through to the home folder.
        if (base.is_absolute()) return base / appFolder;
    }
    const Path home = HomeFolder();
    if (!home.empty()) return home / ".local" / "share" / appFolder;
    std::error_code ec;
    const Path temp = fs::temp_directory_path(ec);
    Log::Warning("no home folder; keeping data under {}", temp);
    return temp / appFolder;
}

// A failed creation leaves dataFolderReady_ false, so each later call tries again, though only the
// first failure is logged. The path is returned either way, as a copy taken under the lock.
Files::Path Files::DataFolder() {
    std::lock_guard lock(mutex_);
    if (!dataFolderReady_) {
        const FileResult made = CreateFolder(dataFolder_);
        if (made) {
            dataFolderReady_ = true;
        } else {
            LogOnce(dataFolderLogged_, dataFolder_, made);
        }
    }
    return dataFolder_;
}

void Files::SetDataFolder(Path folder) {
    std::lock_guard lock(mutex_);
    dataFolder_ = std::move(folder);
    // Both flags belong to the old folder; clearing them lets the new one be created and, if that
    // fails, logged.
    dataFolderReady_ = false;
    dataFolderLogged_ = false;
}

Files::Path Files::ContentFolder() const {
    std::lock_guard lock(mutex_);
    return contentFolder_;
}

void Files::SetContentFolder(Path folder) {
    std::lock_guard lock(mutex_);
    contentFolder_ = std::move(folder);
}

// DataFolder locks and unlocks mutex_ itself, so this must not be called with the lock held.
FileValue<Files::Path> Files::DataPath(std::string_view name) {
    return Join(DataFolder(), name);
}

FileValue<Files::Path> Files::ContentPath(std::string_view name) const {
    // One copy serves both the check and the join, so a concurrent SetContentFolder cannot change
    // the folder between them.
    const Path folder = ContentFolder();
    if (folder.empty()) {
        return FileResult::Failure(fmt::format("no content folder is set for {:?}", name));
    }
    return Join(folder, name);
}

FileValue<Files::Path> Files::Join(const Path& base, std::string_view name) {
    auto refuse = [&](std::string_view why) {
        return FileResult::Failure(fmt::format("refused name {:?}: {}", name, why));
    };
    if (name.empty()) return refuse("it is empty");
    if (name.find('\0') != std::string_view::npos) return refuse("it holds a NUL character");
    if (name.find('\\') != std::string_view::npos) return refuse("it holds a backslash");
    if (name.front() == '/') return refuse("it is absolute");
    bool namesSomething = false;
    std::size_t start = 0;
    // The <= lets a trailing slash yield a last, empty part; after the final part start becomes
    // size + 1 and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        // Whole components are compared, so "..hidden" and "..." pass, while "a/../b" is refused
        // although it would normalise to "b".
        if (part == "..") return refuse("it leaves its folder");
        if (!part.empty() && part != ".") namesSomething = true;
        start = end + 1;
    }
    if (!namesSomething) return refuse("it names no file");
    // Normalising turns "a//b" and "a/./b" into "a/b". It works on the text alone and resolves no
    // links.
    return base / Path(name).lexically_normal();
}

bool Files::IsPlainName(std::string_view name) {
    return name.find('/') == std::string_view::npos && Join({}, name).Ok();
}

FileValue<std::string> Files::ReadText(const Path& path, std::size_t maxBytes) {
    // The buffer follows the file's size, so a huge file can exhaust memory; that becomes a Failed
    // result.
    try {
        return ReadWhole<std::string>(path, maxBytes);
    } catch (const std::bad_alloc&) {
        return FileResult::Failure(fmt::format("cannot read {}: out of memory", path));
    }
}

FileValue<Bytes> Files::ReadBytes(const Path& path, std::size_t maxBytes) {
    try {
        return ReadWhole<Bytes>(path, maxBytes);
    } catch (const std::bad_alloc&) {
        return FileResult::Failure(fmt::format("cannot read {}: out of memory", path));
    }
}

FileResult Files::WriteText(const Path& path, std::string_view text) {
    return WriteAtomically(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

FileResult Files::WriteBytes(const Path& path, std::span<const std::uint8_t> bytes) {
    return WriteAtomically(path, bytes.data(), bytes.size());
}

FileResult Files::AppendLine(const Path& path, std::string_view line) {
    // An embedded newline would read back as two entries.
    if (line.find('\n') != std::string_view::npos) {
        return FileResult::Failure(
            fmt::format("cannot append to {}: the line holds a newline", path));
    }
    // O_APPEND moves to the current end for each write, so text added by others is not
    // overwritten.
    Descriptor fd(OpenRetrying(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644));
    if (!fd.Valid()) return Failure("cannot open", path, errno);
    // One write call, so lines appended by several writers do not interleave.
    std::string whole(line);
    whole.push_back('\n');
    if (int error =
            WriteAll(fd.Get(), reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size());
        error != 0) {
        return Failure("cannot append to", path, error);
    }
    if (::close(fd.Release()) != 0) return Failure("cannot close", path, errno);
    return FileResult::Success();
}

// The error_code overload gives false on errors instead of throwing. Links are followed.
bool Files::FileExists(const Path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::FolderExists(const Path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

FileResult Files::DeleteFile(const Path& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link to a folder is unlinked like a file.
    if (fs::is_directory(fs::symlink_status(path, ec))) {
        return FileResult::Failure(fmt::format("cannot delete {}: it is a folder", path));
    }
    if (::unlink(path.c_str()) != 0) return Failure("cannot delete", path, errno);
    return FileResult::Success();
}

FileResult Files::CreateFolder(const Path& path) {
    if (path.empty()) return FileResult::Failure("cannot create a folder with an empty path");
    std::error_code ec;
    fs::create_directories(path, ec);
    // The outcome decides, not the call's error: a folder another process made meanwhile is still
    // a success.
    if (FolderExists(path)) return FileResult::Success();
    if (ec) {
        FileResult result = Failure("cannot create folder", path, ec);
        // A missing or blocked parent would otherwise read as NotFound.
        result.status = FileStatus::Failed;
        return result;
    }
    return FileResult::Failure(fmt::format("cannot create folder {}: a file is in the way", path));
}

FileResult Files::DeleteFolder(const Path& path) {
    // A recursive delete through ".." is never what a caller meant, and one
    // of the root or the working folder is a disaster; refuse them by form.
    const Path normal = path.lexically_normal();
    // The original path is searched because normalising folds ".." away: "taken/sub/.." would look
    // like plain "taken/".
    const bool climbs =
        std::any_of(path.begin(), path.end(), [](const Path& p) { return p == ".."; });
    if (path.empty() || climbs || normal == "." || normal == normal.root_path()) {
        return FileResult::Failure(fmt::format("refused to delete folder {}", path));
    }
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) {
        return FileResult::Failure(fmt::format("cannot delete folder {}: it does not exist", path),
                                   FileStatus::NotFound);
    }
    // A link to a folder counts as one; only the link goes.
    if (!fs::is_directory(status) && !(fs::is_symlink(status) && FolderExists(path))) {
        return FileResult::Failure(fmt::format("cannot delete folder {}: not a folder", path));
    }
    // remove_all does not follow links, so what a link points to survives.
    fs::remove_all(path, ec);
    if (ec) {
        FileResult result = Failure("cannot delete folder", path, ec);
        result.status = FileStatus::Failed;
        return result;
    }
    return FileResult::Success();
}

FileResult Files::MoveFolder(const Path& from, const Path& to) {
    return Move(from, to, true);
}

FileResult Files::MoveFile(const Path& from, const Path& to) {
    return Move(from, to, false);
}

FileValue<std::vector<FolderEntry>> Files::ListFolder(const Path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        return FileResult::Failure(fmt::format("cannot list {}: it does not exist", path),
                                   FileStatus::NotFound);
    }
    if (!fs::is_directory(status)) {
        return FileResult::Failure(fmt::format("cannot list {}: not a folder", path));
    }
    std::vector<FolderEntry> entries;
    fs::directory_iterator it(path, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code kindError;
        // Links are followed, so a link to a folder is listed as one; an entry whose kind cannot
        // be read is listed as no folder.
        entries.push_back({it->path().filename().string(), it->is_directory(kindError)});
    }
    // A failed step also ends the loop, so without this check a partial listing would pass for a
    // complete one.
    if (ec) {
        FileResult result = Failure("cannot list", path, ec);
        result.status = FileStatus::Failed;
        return result;
    }
    // The file system gives no fixed order. Names compare by character code, so "Z" sorts before
    // "a".
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

FileValue<std::uint64_t> Files::FileSize(const Path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Failure("cannot inspect", path, errno);
    if (!S_ISREG(info.st_mode)) {
        return FileResult::Failure(fmt::format("cannot size {}: not a regular file", path));
    }
    return static_cast<std::uint64_t>(info.st_size);
}

FileValue<std::uint64_t> Files::FreeBytes(const Path& path) {
    std::error_code ec;
    // Made absolute first, so climbing through the parents ends at the root.
    Path probe = fs::absolute(path, ec);
    if (ec) return Failure("cannot resolve", path, ec);
    while (!fs::exists(probe, ec) && probe.has_relative_path()) probe = probe.parent_path();
    const fs::space_info space = fs::space(probe, ec);
    if (ec) {
        FileResult result = Failure("cannot measure free space at", probe, ec);
        result.status = FileStatus::Failed;
        return result;
    }
    // available is what an unprivileged process may use, which can be less than free.
    return static_cast<std::uint64_t>(space.available);
}

// An empty hook switches it off. A write that has already copied the old hook still runs it.
void Files::SetBeforeCommitHook(CommitHook hook) {
    std::lock_guard lock(HookMutex());
    Hook() = std::move(hook);
}

}  // namespace kiln
