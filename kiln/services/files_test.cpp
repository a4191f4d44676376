/*
 * Runs Files against a real temporary folder, because most of the promises tested concern what is
 * left on disk. FilesTest supplies the folder and clears the process-wide commit hook after each
 * test. Several tests end by listing the folder, which exposes a temporary that a failed write
 * left behind. Joining names and choosing the default data folder need no files, so they are
 * tested without the fixture.
 */
#include "kiln/services/files.h"
#include "kiln/testing/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace kiln {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    // Hooks here capture a test's locals by reference; clearing runs even when an ASSERT ends the
    // test early, so no later write calls a dangling one.
    void TearDown() override { Files::SetBeforeCommitHook(nullptr); }

    // Returns the names in ListFolder's sorted order, so they can be compared with a literal list.
    // A failed listing gives an empty one, as the status is ignored.
    std::vector<std::string> Names(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const FolderEntry& e : Files::ListFolder(folder).value) names.push_back(e.name);
        return names;
    }

    kiln::testing::TempFolder folder_{"kiln-files"};
    // Refers to the path inside folder_, so folder_ must be declared, and thus built, first.
    const fs::path& root_ = folder_.path();
};

TEST_F(FilesTest, WriteInterruptedBeforeRenameKeepsTheOldFileAndNoTemporary) {
    const fs::path target = root_ / "save.json";
    ASSERT_TRUE(Files::WriteText(target, "old content"));

    std::size_t entriesAtCommit = 0;
    fs::path committing;
    // Returning false takes the same way out as a failed rename, with the temporary already
    // written, flushed and closed.
    Files::SetBeforeCommitHook([&](const fs::path& t) {
        committing = t;
        entriesAtCommit = Names(root_).size();
        return false;
    });
    const FileResult result = Files::WriteText(target, "new content that never lands");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.status, FileStatus::Failed);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(committing, target);
    // The two entries are save.json and its temporary.
    EXPECT_EQ(entriesAtCommit, 2u) << "the temporary file sits beside the target";

    // The old content survives because the target is not touched before the rename.
    EXPECT_EQ(Files::ReadText(target).value, "old content");
    EXPECT_EQ(Names(root_), std::vector<std::string>{"save.json"});

    // Interrupting the first write of a file leaves nothing at all.
    EXPECT_FALSE(Files::WriteText(root_ / "fresh.json", "x"));
    EXPECT_FALSE(Files::FileExists(root_ / "fresh.json"));
    EXPECT_EQ(Names(root_), std::vector<std::string>{"save.json"});

    // Without the hook the same write succeeds, so the earlier failures came from the hook alone.
    Files::SetBeforeCommitHook(nullptr);
    ASSERT_TRUE(Files::WriteText(target, "new"));
    EXPECT_EQ(Files::ReadText(target).value, "new");
    EXPECT_EQ(Names(root_), std::vector<std::string>{"save.json"});
}

TEST_F(FilesTest, FailedWritesReportAndLeaveNoTemporary) {
    fs::create_directory(root_ / "folder");
    ASSERT_TRUE(Files::WriteText(root_ / "folder" / "inside", "kept"));

    // The temporary is created beside the folder without trouble; only the final rename fails,
    // which exercises the clean-up after it.
    const FileResult overFolder = Files::WriteText(root_ / "folder", "x");
    EXPECT_EQ(overFolder.status, FileStatus::Failed);
    EXPECT_EQ(Files::ReadText(root_ / "folder" / "inside").value, "kept");

    // Here the temporary itself cannot be created, and the message names the target.
    const FileResult missingFolder = Files::WriteText(root_ / "nowhere" / "file", "x");
    EXPECT_FALSE(missingFolder);
    EXPECT_NE(missingFolder.error.find("nowhere"), std::string::npos);

    // Appending "" leaves a trailing slash and so no file name; the write is refused before
    // anything is created.
    EXPECT_FALSE(Files::WriteText(root_ / "", "x"));
    // One listing covers all three failures: a leftover temporary from the first would show up
    // here.
    EXPECT_EQ(Names(root_), std::vector<std::string>{"folder"});
}

TEST_F(FilesTest, BytesWithNulsRoundTrip) {
    // NULs at the start, middle and end would expose any step that treats the data as a C string.
    const Bytes bytes = {0x00, 'a', 0x00, 0xFF, 0x00, 0x80, 0x00};
    const fs::path path = root_ / "blob.bin";
    ASSERT_TRUE(Files::WriteBytes(path, bytes));
    EXPECT_EQ(Files::ReadBytes(path).value, bytes);
    EXPECT_EQ(Files::FileSize(path).value, bytes.size());

    // The explicit length keeps both NULs; without it the string would stop after "a".
    const std::string text("a\0b\0", 4);
    ASSERT_TRUE(Files::WriteText(path, text));
    EXPECT_EQ(Files::ReadText(path).value, text);

    // An empty write must still replace the content with a zero-length file, and reading that is a
    // success.
    ASSERT_TRUE(Files::WriteBytes(path, {}));
    const auto empty = Files::ReadBytes(path);
    EXPECT_TRUE(empty);
    EXPECT_TRUE(empty.value.empty());
}

TEST_F(FilesTest, ReadsTellMissingFromUnreadable) {
    const auto missing = Files::ReadText(root_ / "absent.json");
    EXPECT_EQ(missing.status, FileStatus::NotFound);
    // A missing folder on the way counts as missing, just like a missing file.
    EXPECT_EQ(Files::ReadBytes(root_ / "absent" / "deeper").status, FileStatus::NotFound);

    fs::create_directory(root_ / "folder");
    // The folder can be opened, so it is the regular-file check that gives Failed.
    EXPECT_EQ(Files::ReadText(root_ / "folder").status, FileStatus::Failed);

    ASSERT_TRUE(Files::WriteText(root_ / "big", std::string(100, 'x')));
    // The limit is inclusive: 100 bytes pass with 100 allowed and fail with 99.
    EXPECT_TRUE(Files::ReadText(root_ / "big", 100));
    EXPECT_EQ(Files::ReadText(root_ / "big", 99).status, FileStatus::Failed);

    // Permissions do not bind root, so this part only means something for a user.
    if (::geteuid() != 0) {
        ASSERT_TRUE(Files::WriteText(root_ / "secret", "x"));
        ::chmod((root_ / "secret").c_str(), 0);
        const auto unreadable = Files::ReadText(root_ / "secret");
        EXPECT_EQ(unreadable.status, FileStatus::Failed);
        EXPECT_FALSE(unreadable.error.empty());
    }
}

TEST_F(FilesTest, ReplacingKeepsPermissions) {
    const fs::path path = root_ / "script";
    ASSERT_TRUE(Files::WriteText(path, "a"));
    // A new temporary is created with at most 0644, so the execute bit can only come from the file
    // being replaced.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    ASSERT_TRUE(Files::WriteText(path, "b"));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
}

TEST(FilesJoinTest, RefusesNamesThatLeaveTheirFolder) {
    const fs::path base = "/data/nomzo";
    struct Case {
        std::string name;
        std::optional<fs::path> joined;  // nullopt: refused
    };
    // Dots are harmless unless a whole component is "..", as "...", "..hidden" and "name.." show.
    // "a/../b" would stay inside the base but is refused all the same. The explicit length of 3 in
    // the last case keeps the NUL in the name.
    const Case cases[] = {
        {"save.json", base / "save.json"},
        {"bundles/maze_01.zip", base / "bundles" / "maze_01.zip"},
        {"a/./b", base / "a" / "b"},
        {"a//b", base / "a" / "b"},
        {"...", base / "..."},
        {"..hidden", base / "..hidden"},
        {"name..", base / "name.."},
        {"", std::nullopt},
        {".", std::nullopt},
        {"./", std::nullopt},
        {"..", std::nullopt},
        {"../x", std::nullopt},
        {"a/../b", std::nullopt},
        {"a/b/../../..", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"//x", std::nullopt},
        {"a\\..\\..\\x", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, since all cases share the same assertions.
        SCOPED_TRACE(c.name);
        const auto joined = Files::Join(base, c.name);
        if (c.joined) {
            ASSERT_TRUE(joined) << joined.error;
            EXPECT_EQ(joined.value, *c.joined);
        } else {
            // A refused name is Failed, not NotFound: nothing was looked up on disk.
            EXPECT_EQ(joined.status, FileStatus::Failed);
            EXPECT_FALSE(joined.error.empty());
        }
    }
    EXPECT_TRUE(Files::IsPlainName("slot_1.sav"));
    EXPECT_FALSE(Files::IsPlainName("a/b"));
    EXPECT_FALSE(Files::IsPlainName(".."));
}

TEST_F(FilesTest, FolderOperations) {
    const fs::path nested = root_ / "a" / "b" / "c";
    ASSERT_TRUE(Files::CreateFolder(nested));
    EXPECT_TRUE(Files::FolderExists(nested));
    EXPECT_TRUE(Files::CreateFolder(nested)) << "an existing folder is fine";

    ASSERT_TRUE(Files::AppendLine(nested / "journal.txt", "one"));
    ASSERT_TRUE(Files::AppendLine(nested / "journal.txt", "two"));
    EXPECT_EQ(Files::ReadText(nested / "journal.txt").value, "one\ntwo\n");
    // Refused before the file is opened, so the journal still holds two lines when it is read
    // after the move.
    EXPECT_FALSE(Files::AppendLine(nested / "journal.txt", "three\nfour"));
    EXPECT_FALSE(Files::CreateFolder(nested / "journal.txt")) << "a file is in the way";
    EXPECT_TRUE(Files::FileExists(nested / "journal.txt"));
    EXPECT_FALSE(Files::FolderExists(nested / "journal.txt"));

    ASSERT_TRUE(Files::WriteText(root_ / "a" / "z.txt", "z"));
    const auto listing = Files::ListFolder(root_ / "a");
    ASSERT_TRUE(listing);
    // "b" comes before "z.txt" by name; folders are not grouped first.
    EXPECT_EQ(listing.value, (std::vector<FolderEntry>{{"b", true}, {"z.txt", false}}));
    EXPECT_EQ(Files::ListFolder(root_ / "none").status, FileStatus::NotFound);
    EXPECT_EQ(Files::ListFolder(root_ / "a" / "z.txt").status, FileStatus::Failed);

    // Moves refuse to replace, and say which side was missing.
    ASSERT_TRUE(Files::CreateFolder(root_ / "taken"));
    // "taken" is an empty folder, which a plain rename(2) may replace, so this shows that the
    // no-replace rule holds.
    EXPECT_FALSE(Files::MoveFolder(root_ / "a", root_ / "taken"));
    EXPECT_TRUE(Files::FolderExists(root_ / "a"));
    EXPECT_EQ(Files::MoveFolder(root_ / "none", root_ / "x").status, FileStatus::NotFound);
    // The source exists and the target's parent does not; the error is turned into Failed so it
    // cannot be read as a missing source.
    EXPECT_EQ(Files::MoveFolder(root_ / "a", root_ / "none" / "x").status, FileStatus::Failed);
    EXPECT_FALSE(Files::MoveFolder(root_ / "a" / "z.txt", root_ / "y")) << "not a folder";
    ASSERT_TRUE(Files::MoveFolder(root_ / "a", root_ / "moved"));
    EXPECT_FALSE(Files::FolderExists(root_ / "a"));
    // The journal two levels down came along with the renamed folder.
    EXPECT_EQ(Files::ReadText(root_ / "moved" / "b" / "c" / "journal.txt").value, "one\ntwo\n");

    ASSERT_TRUE(Files::MoveFile(root_ / "moved" / "z.txt", root_ / "z.bad"));
    EXPECT_EQ(Files::ReadText(root_ / "z.bad").value, "z");
    EXPECT_FALSE(Files::MoveFile(root_ / "moved" / "b", root_ / "q")) << "not a file";

    EXPECT_FALSE(Files::DeleteFile(root_ / "moved")) << "a folder is no file";
    ASSERT_TRUE(Files::DeleteFile(root_ / "z.bad"));
    // The second delete of the same name shows that an absent file is told apart from a failed
    // delete.
    EXPECT_EQ(Files::DeleteFile(root_ / "z.bad").status, FileStatus::NotFound);
    EXPECT_EQ(Files::FileSize(root_ / "z.bad").status, FileStatus::NotFound);

    // The second path leads back to the root folder itself, yet is refused for its ".." alone.
    // "./" is caught because it normalises to ".".
    for (const fs::path& refused :
         {root_ / "taken" / "..", root_ / ".." / fs::path(root_).filename(), fs::path("/"),
          fs::path(""), fs::path("."), fs::path("./")}) {
        EXPECT_FALSE(Files::DeleteFolder(refused)) << refused;
    }
    // Neither path that climbs with ".." deleted anything.
    EXPECT_TRUE(Files::FolderExists(root_ / "taken"));
    ASSERT_TRUE(Files::WriteText(root_ / "plain", "p"));
    EXPECT_FALSE(Files::DeleteFolder(root_ / "plain")) << "not a folder";
    ASSERT_TRUE(Files::DeleteFolder(root_ / "moved"));
    EXPECT_FALSE(Files::FolderExists(root_ / "moved"));
    EXPECT_EQ(Files::DeleteFolder(root_ / "moved").status, FileStatus::NotFound);
}

TEST_F(FilesTest, FreeSpaceOfTheVolumeHoldingAPath) {
    const auto here = Files::FreeBytes(root_);
    ASSERT_TRUE(here) << here.error;
    EXPECT_GT(here.value, 0u);
    // Three levels are missing, so the probe climbs back to the existing root folder.
    const auto notYet = Files::FreeBytes(root_ / "not" / "made" / "yet.json");
    ASSERT_TRUE(notYet) << notYet.error;
    EXPECT_GT(notYet.value, 0u);
}

TEST_F(FilesTest, DataFolderIsMadeOnFirstUseAndResolvesNames) {
    Files files(root_ / "home" / "nomzo", root_ / "content");
    // Constructing a Files creates nothing; the first DataFolder call does.
    EXPECT_FALSE(Files::FolderExists(root_ / "home"));
    EXPECT_EQ(files.DataFolder(), root_ / "home" / "nomzo");
    EXPECT_TRUE(Files::FolderExists(root_ / "home" / "nomzo"));

    EXPECT_EQ(files.DataPath("save.json").value, root_ / "home" / "nomzo" / "save.json");
    // DataPath passes on Join's refusal.
    EXPECT_FALSE(files.DataPath("../escape"));
    EXPECT_EQ(files.ContentPath("mazes/01.json").value, root_ / "content" / "mazes" / "01.json");
    EXPECT_FALSE(Files(root_, {}).ContentPath("mazes/01.json")) << "no content folder set";

    // Addresses are compared because the point is which instance is current, before, during and
    // after the scope.
    Files* before = &Files::Get();
    {
        Files::ScopedCurrent scope(files);
        EXPECT_EQ(&Files::Get(), &files);
    }
    EXPECT_EQ(&Files::Get(), before);
}

// Changes the process environment, so the old values are saved first. The checks are EXPECT rather
// than ASSERT so that a failure cannot skip the restoring loop.
TEST(FilesDataFolderTest, FollowsTheXdgDataHome) {
    struct Env {
        const char* name;
        std::optional<std::string> saved;
    };
    Env env[] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}};
    for (Env& e : env) {
        // Copies the text, because setenv may invalidate the pointer getenv returned.
        if (const char* v = std::getenv(e.name)) e.saved = v;
    }

    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(Files::DefaultDataFolder(), fs::path("/srv/data/nomzo"));
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    // The relative value is passed over in favour of HOME.
    EXPECT_EQ(Files::DefaultDataFolder(), fs::path("/home/player/.local/share/nomzo"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Files::DefaultDataFolder("other"), fs::path("/home/player/.local/share/other"));

    for (const Env& e : env) {
        // A variable that was unset before must be unset again; an empty value is not the same
        // thing.
        if (e.saved) {
            ::setenv(e.name, e.saved->c_str(), 1);
        } else {
            ::unsetenv(e.name);
        }
    }
}

TEST_F(FilesTest, SweepRemovesOnlyTheTemporariesOfProcessesThatAreGone) {
    ASSERT_TRUE(Files::CreateFolder(root_ / "sub").Ok());
    // 2147483647 is above any pid the kernel hands out.
    const std::string gone = ".save.json.2147483647-3.tmp";
    // This process is running, so its own temporary must survive.
    const std::string mine = ".save.json." + std::to_string(::getpid()) + "-1.tmp";
    // Each name fails for one reason: a live pid, no leading dot or ".tmp", no dash with numbers,
    // and no leading dot despite a dead pid.
    const std::vector<std::string> kept = {mine, "save.json", ".hidden.tmp", "a.2147483647-3.tmp"};
    for (const std::string& name : kept) ASSERT_TRUE(Files::WriteText(root_ / name, "x").Ok());
    ASSERT_TRUE(Files::WriteText(root_ / gone, "half").Ok());
    ASSERT_TRUE(Files::WriteText(root_ / "sub" / gone, "half").Ok());

    // One leftover in the folder and one in its sub-folder make 2.
    EXPECT_EQ(Files::SweepTemporaries(root_), 2);
    EXPECT_FALSE(Files::FileExists(root_ / gone));
    EXPECT_FALSE(Files::FileExists(root_ / "sub" / gone));
    for (const std::string& name : kept) EXPECT_TRUE(Files::FileExists(root_ / name)) << name;
    // A missing folder is no error for the sweep; there is just nothing to remove.
    EXPECT_EQ(Files::SweepTemporaries(root_ / "missing"), 0);
}

}  // namespace
}  // namespace kiln
