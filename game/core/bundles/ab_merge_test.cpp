/*
 * Checks the merge, the entry comparison, the query and the group selection against the real
 * settings and list types. The merge table is data-driven: each row describes the entries of one
 * GAME group on the local, received and shipped side, and the fixture builds the lists and bundle
 * files from it, runs the merge and leaves the local list for the test to inspect. Rows are
 * compared by entries, result flags, group hash and address, and by which files remain on disk.
 * Separate tests cover names that point outside the group folder, several groups at once, and
 * lists that are missing.
 */
#include "game/core/bundles/ab_merge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/testing/save_test_support.h"

namespace nomzo {
namespace {

using testing_support::SaveFolderTest;
using Loc = AssetBundleLocation;
using Group = AssetBundlesGroupsTypes;

// One bundle entry of a case: its location matters only on the local side.
struct E {
    // The defaults keep rows short: {"c"} means location NONE, hash "h" and no data_hash. Two
    // entries of the same name are therefore equal for the merge unless a row gives one of them
    // another hash.
    std::string name;
    Loc loc = Loc::NONE;
    std::string hash = "h";
    std::string data_hash = {};

    // Compares all four members in order, which lets whole entry vectors go into EXPECT_EQ.
    bool operator==(const E&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of E; it
// makes a failed row print its entries readably.
void PrintTo(const E& e, std::ostream* os) {
    *os << "{" << e.name << ", " << kiln::EnumName(e.loc) << ", " << e.hash << ", " << e.data_hash
        << "}";
}

// The type is fixed to GAME and the size to 100, since the merge decides by neither entry size nor
// order. The loop relies on a group built from a type already having an entry list.
AssetBundlesListElement MakeGroup(const std::vector<E>& entries, std::string hash,
                                  std::string address = "") {
    AssetBundlesListElement group(Group::GAME);
    group.assets_hash = std::move(hash);
    group.address = std::move(address);
    for (const E& e : entries) {
        group.assets->emplace_back(e.name, 100, e.hash, e.data_hash, e.loc);
    }
    return group;
}

// The reverse of MakeGroup, leaving out the size and the loaded bundle, which the rows do not
// check.
std::vector<E> Entries(const AssetBundlesListElement& group) {
    std::vector<E> out;
    for (const auto& a : *group.assets) out.push_back({a.name, a.loc, a.hash, a.data_hash});
    return out;
}

struct MergeCase {
    // Rows use designated initializers, which must follow the order of declaration, so a new
    // member has to be placed with the existing rows in mind.
    const char* what = "";
    std::vector<E> local = {};
    // None: the answer has no group of this type.
    std::optional<std::vector<E>> received = {};
    std::vector<E> shipped = {};
    bool withDependencies = false;
    // Run gives the local group the hash "L", so the default "R" lets the merge go ahead; a row
    // that sets "L" here tests the early stop.
    std::string receivedHash = "R";
    std::vector<E> expected = {};
    // The default suits rows that really merge. Those stopped by an equal hash or a missing group
    // must set it to false.
    bool changed = true;
    bool restored = false;
    // Files of downloaded entries (all made before the merge).
    std::vector<std::string> filesKept = {};
    std::vector<std::string> filesDeleted = {};
};

class AssetBundlesMergeTest : public SaveFolderTest {
protected:
    // Version 1 must match the version Run gives local_, because the merge looks for files in the
    // folder of the local list's version.
    Path GroupFile(const std::string& name) {
        return AssetBundlesSettingsAbstract::rmsGroupVersionLocation(1, Group::GAME) / name;
    }

    // Sets up disk and lists for one row, then merges. The lists other than local_ live only
    // during the call, so later checks read local_ and the returned result.
    AssetBundlesMergeResult Run(const MergeCase& c) {
        // A fresh list for each row keeps the entries of the previous one out.
        local_ = AssetBundlesRMS(1);
        local_.resources->push_back(MakeGroup(c.local, "L"));
        // The name "x" serves only to reach the group's folder; no such file is made.
        std::filesystem::create_directories(GroupFile("x").parent_path());
        for (const E& e : c.local) {
            // Only these two locations stand for a file on disk, so a row expecting a file to be
            // kept or deleted needs its entry in one of them.
            if (e.loc == Loc::DOWNLOADED || e.loc == Loc::DOWNLOADED_OLD) {
                Write(GroupFile(e.name), "bundle " + e.name);
            }
        }
        AssetBundlesList received(1);
        // Without a value the received list holds no groups at all, unlike an empty vector, which
        // gives a group that lists no entries and so removes local ones.
        if (c.received) {
            received.resources->push_back(MakeGroup(*c.received, c.receivedHash, "https://cdn/g"));
        }
        AssetBundlesList shipped(1);
        // The shipped group is present even when the row names no shipped entries. Its hash "S"
        // plays no part, as the merge reads only its entries.
        shipped.resources->push_back(MakeGroup(c.shipped, "S"));
        AssetBundlesSpecificData data;
        AssetBundlesGroup game;
        game.assetBundlesGroup = Group::GAME;
        // This flag decides whether a DOWNLOADED entry that is no longer listed loses its file or
        // becomes DOWNLOADED_OLD.
        game.withDependencies = c.withDependencies;
        data.AssetBundlesGroupsList.push_back(game);

        const std::vector<Group> groups = {Group::GAME};
        return AssetBundlesListMerge::UpdateAssetBundlesRMS(local_, received, groups, &shipped,
                                                            &data);
    }

    // Kept as a member so that the merged list outlives Run.
    AssetBundlesRMS local_;
};

TEST_F(AssetBundlesMergeTest, MergeTable) {
    // In the row for a group loaded as a whole, the walk goes from the end: "old" is
    // DOWNLOADED_OLD and stays, "b" loses its file and is erased, "a" loses its file and returns
    // as the shipped "hs". In the row of pending downloads, "c" goes because its shipped entry is
    // not EMBEDDED, while "n", already NONE, still takes its shipped copy.
    const MergeCase cases[] = {
        {.what = "equal group hashes change nothing, even with other entries",
         .local = {{"a", Loc::DOWNLOADED}, {"b", Loc::TO_DOWNLOAD}},
         .received = std::vector<E>{{"c"}},
         .receivedHash = "L",
         .expected = {{"a", Loc::DOWNLOADED}, {"b", Loc::TO_DOWNLOAD}},
         .changed = false,
         .filesKept = {"a"}},
        {.what = "a group the answer lacks is left alone",
         .local = {{"a", Loc::TO_DOWNLOAD}},
         .received = std::nullopt,
         .expected = {{"a", Loc::TO_DOWNLOAD}},
         .changed = false},
        {.what = "new entries are to download, equal ones stay as they are",
         .local = {{"a", Loc::DOWNLOADED}, {"e", Loc::EMBEDDED}},
         .received = std::vector<E>{{"a"}, {"e"}, {"n", Loc::DOWNLOADED, "hn"}},
         .expected = {{"a", Loc::DOWNLOADED}, {"e", Loc::EMBEDDED}, {"n", Loc::TO_DOWNLOAD, "hn"}},
         .filesKept = {"a"}},
        {.what = "a changed hash is to download, shipped copies included",
         .local = {{"a", Loc::DOWNLOADED}, {"e", Loc::EMBEDDED}},
         .received = std::vector<E>{{"a", Loc::NONE, "h2"}, {"e", Loc::NONE, "h2"}},
         .expected = {{"a", Loc::TO_DOWNLOAD, "h2"}, {"e", Loc::TO_DOWNLOAD, "h2"}},
         .filesKept = {"a"}},
        {.what = "data hashes decide when both sides have one",
         .local = {{"same", Loc::DOWNLOADED, "h", "d"},
                   {"other", Loc::DOWNLOADED, "h", "d"},
                   {"half", Loc::DOWNLOADED, "h", "d"}},
         .received = std::vector<E>{{"same", Loc::NONE, "h2", "d"},
                                    {"other", Loc::NONE, "h", "d2"},
                                    {"half", Loc::NONE, "h2", ""}},
         .expected = {{"same", Loc::DOWNLOADED, "h", "d"},
                      {"other", Loc::TO_DOWNLOAD, "h", "d2"},
                      {"half", Loc::TO_DOWNLOAD, "h2", ""}}},
        {.what = "removed downloads of a group loaded one by one stay usable",
         .local = {{"a", Loc::DOWNLOADED}, {"old", Loc::DOWNLOADED_OLD}, {"k", Loc::DOWNLOADED}},
         .received = std::vector<E>{{"k"}},
         .expected = {{"a", Loc::DOWNLOADED_OLD},
                      {"old", Loc::DOWNLOADED_OLD},
                      {"k", Loc::DOWNLOADED}},
         .filesKept = {"a", "old", "k"}},
        {.what = "removed downloads of a group loaded as a whole are deleted",
         .local = {{"a", Loc::DOWNLOADED}, {"b", Loc::DOWNLOADED}, {"old", Loc::DOWNLOADED_OLD}},
         .received = std::vector<E>{},
         .shipped = {{"a", Loc::EMBEDDED, "hs"}},
         .withDependencies = true,
         .expected = {{"a", Loc::EMBEDDED, "hs"}, {"old", Loc::DOWNLOADED_OLD}},
         .restored = true,
         .filesKept = {"old"},
         .filesDeleted = {"a", "b"}},
        {.what = "removed pending downloads fall back to the shipped copy or go",
         .local = {{"a", Loc::TO_DOWNLOAD},
                   {"b", Loc::TO_DOWNLOAD},
                   {"c", Loc::TO_DOWNLOAD},
                   {"n", Loc::NONE}},
         .received = std::vector<E>{},
         .shipped = {{"a", Loc::EMBEDDED, "hs"}, {"c", Loc::TO_DOWNLOAD}, {"n", Loc::EMBEDDED}},
         .expected = {{"a", Loc::EMBEDDED, "hs"}, {"n", Loc::EMBEDDED}},
         .restored = true},
        {.what = "shipped copies the backend no longer lists stay",
         .local = {{"e", Loc::EMBEDDED}},
         .received = std::vector<E>{{"x"}},
         .expected = {{"e", Loc::EMBEDDED}, {"x", Loc::TO_DOWNLOAD}}},
        {.what = "names that are not plain file names are skipped",
         .local = {{"a", Loc::DOWNLOADED}},
         .received = std::vector<E>{{"../a"}, {"sub/b"}, {""}, {".."}, {"a\\b"}, {"a"}},
         .expected = {{"a", Loc::DOWNLOADED}},
         .filesKept = {"a"}},
    };

    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const AssetBundlesMergeResult result = Run(c);
        // Refers into local_, so it holds only until the next Run replaces the list.
        const AssetBundlesListElement& group = *local_.FindListElement(Group::GAME);
        EXPECT_EQ(Entries(group), c.expected);
        EXPECT_EQ(result.changed, c.changed);
        EXPECT_EQ(result.restoredFromEmbedded, c.restored);
        // The group's hash and address change only when the answer has the group and its hash
        // differs from the local "L"; otherwise both keep the values from MakeGroup.
        const bool merged = c.received && c.receivedHash != "L";
        EXPECT_EQ(group.assets_hash, merged ? c.receivedHash : "L");
        EXPECT_EQ(group.address, merged ? "https://cdn/g" : "");
        for (const std::string& name : c.filesKept) EXPECT_TRUE(Exists(GroupFile(name))) << name;
        for (const std::string& name : c.filesDeleted) {
            EXPECT_FALSE(Exists(GroupFile(name))) << name;
        }
        // Clears the files between rows, since a leftover "a" could make a later filesKept check
        // pass without that row having kept anything.
        std::filesystem::remove_all(AssetBundlesSettingsAbstract::rmsLocation());
    }
}

TEST_F(AssetBundlesMergeTest, UnsafeNamesAreReportedAndTouchNoFile) {
    // The group loads with its dependencies so that the merge does delete a file; otherwise the
    // check on the outer file would prove little.
    const MergeCase c{.what = "unsafe",
                      .local = {{"a", Loc::DOWNLOADED}},
                      .received = std::vector<E>{{"../a"}, {"sub/b"}, {""}},
                      .withDependencies = true};
    std::filesystem::create_directories(DataFile("AssetBundles/v1"));
    // Written before Run, which adds its own "a" inside the group's folder, so two files of that
    // name exist when the merge starts.
    Write(DataFile("AssetBundles/v1/a"), "outside the group");
    const AssetBundlesMergeResult result = Run(c);
    // The skipped names come back exactly as received, the empty one included, in list order.
    EXPECT_EQ(result.skippedNames, (std::vector<std::string>{"../a", "sub/b", ""}));
    // The local "a" is not listed by a usable name, so it goes; the file one
    // folder up, which "../a" names, stays.
    EXPECT_FALSE(Exists(GroupFile("a")));
    EXPECT_TRUE(Exists(DataFile("AssetBundles/v1/a")));
    // The shipped group has no entries here, so "a" has nothing to fall back on and is erased.
    EXPECT_TRUE(local_.FindListElement(Group::GAME)->assets->empty());
}

TEST_F(AssetBundlesMergeTest, GroupsAreMergedOnlyWhenAskedForAndCreatedWhenMissing) {
    AssetBundlesRMS local(1);
    AssetBundlesList received(1);
    AssetBundlesListElement nomzo(Group::NOMZO);
    nomzo.assets_hash = "R";
    nomzo.assets->emplace_back("skin", 5, "h", "", Loc::NONE);
    received.resources->push_back(nomzo);
    // The same content under another type: the answer offers GHOSTS, but the group is not asked
    // for and must not appear locally.
    AssetBundlesListElement ghosts = nomzo;
    ghosts.type = Group::GHOSTS;
    received.resources->push_back(ghosts);

    // MANDATORY is missing on both sides: it is created empty, a change.
    const std::vector<Group> groups = {Group::MANDATORY, Group::NOMZO};
    // Both null pointers are allowed: there is no shipped copy to restore, and no group counts as
    // loaded with its dependencies.
    const auto result =
        AssetBundlesListMerge::UpdateAssetBundlesRMS(local, received, groups, nullptr, nullptr);
    EXPECT_TRUE(result.changed);
    ASSERT_EQ(local.resources->size(), 2u);
    // New groups are appended in the order of the request, not in that of the answer.
    EXPECT_EQ((*local.resources)[0].type, Group::MANDATORY);
    // The default hash of a group never received, the same value the query sends for a missing
    // one.
    EXPECT_EQ((*local.resources)[0].assets_hash, "0");
    EXPECT_TRUE((*local.resources)[0].assets->empty());
    EXPECT_EQ((*local.resources)[1].type, Group::NOMZO);
    EXPECT_EQ((*local.resources)[1].assets->front().loc, Loc::TO_DOWNLOAD);
    EXPECT_EQ(local.FindListElement(Group::GHOSTS), nullptr);

    // Nothing left to do the second time.
    const auto again =
        AssetBundlesListMerge::UpdateAssetBundlesRMS(local, received, groups, nullptr, nullptr);
    // MANDATORY now exists and NOMZO already holds the hash "R", so neither of the two causes of a
    // change applies.
    EXPECT_FALSE(again.changed);

    // A stored list without a group list, and a group without an entry list.
    AssetBundlesRMS bare;
    const auto fromBare =
        AssetBundlesListMerge::UpdateAssetBundlesRMS(bare, received, groups, nullptr, nullptr);
    // The merge creates the missing group list itself before adding the first group.
    EXPECT_TRUE(fromBare.changed);
    EXPECT_EQ(bare.FindListElement(Group::NOMZO)->assets->size(), 1u);
}

// The last rows show when hash counts. data1 and data1OtherHash share data_hash "d", so "h"
// against "h2" is ignored. Against otherHash or a, which have no data_hash, hash decides: "h" and
// "h2" differ, "h" and "h" do not. The row with upper shows that case matters.
TEST(AssetBundlesListMerge, AreDifferent) {
    const AssetBundlesListElementAsset a("a", 1, "h", "", Loc::NONE);
    const AssetBundlesListElementAsset otherHash("a", 1, "h2", "", Loc::NONE);
    const AssetBundlesListElementAsset data1("a", 1, "h", "d", Loc::NONE);
    const AssetBundlesListElementAsset data1OtherHash("a", 1, "h2", "d", Loc::NONE);
    const AssetBundlesListElementAsset data2("a", 1, "h", "d2", Loc::NONE);
    const AssetBundlesListElementAsset upper("a", 1, "H", "", Loc::NONE);
    const struct {
        const AssetBundlesListElementAsset* x;
        const AssetBundlesListElementAsset* y;
        bool different;
    } cases[] = {{nullptr, nullptr, false},
                 {&a, nullptr, true},
                 {nullptr, &a, true},
                 {&a, &a, false},
                 {&a, &otherHash, true},
                 {&a, &upper, true},
                 {&data1, &data1OtherHash, false},
                 {&data1, &data2, true},
                 {&data1, &otherHash, true},
                 {&data1, &a, false}};
    // The index is printed on failure because the rows have no names.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(AssetBundlesListMerge::AreDifferent(cases[i].x, cases[i].y), cases[i].different)
            << "case " << i;
    }
}

TEST(AssetBundlesListMerge, ResourcesQueryAndUpdatedGroups) {
    AssetBundlesSettings settings;
    AssetBundlesList local(1);
    AssetBundlesListElement mandatory(Group::MANDATORY);
    mandatory.assets_hash = "0123456789abcdef0123456789abcdef";
    local.resources->push_back(mandatory);
    AssetBundlesListElement damaged(Group::GAME);
    // Left as it is, this hash would end its own value at "&" and add a parameter "y" to the
    // query; the test expects it escaped.
    damaged.assets_hash = "x&y=1";
    local.resources->push_back(damaged);

    const std::vector<Group> groups = {Group::MANDATORY, Group::UI_LISTS};
    EXPECT_EQ(AssetBundlesListMerge::ComputeResourcesURI(&groups, &local, settings),
              "/1/Android?1=0123456789abcdef0123456789abcdef&33=0");
    // With no local list, each group asked for still appears, with "0" as its hash.
    EXPECT_EQ(AssetBundlesListMerge::ComputeResourcesURI(&groups, nullptr, settings),
              "/1/Android?1=0&33=0");
    const std::vector<Group> game = {Group::GAME};
    EXPECT_EQ(AssetBundlesListMerge::ComputeResourcesURI(&game, &local, settings),
              "/1/Android?2=x%26y%3D1");
    const std::vector<Group> none;
    EXPECT_EQ(AssetBundlesListMerge::ComputeResourcesURI(&none, &local, settings), "");
    EXPECT_EQ(AssetBundlesListMerge::ComputeResourcesURI(nullptr, &local, settings), "");

    // A missing group needs an update even when the given hash is "0", the value the query would
    // send for it: absence alone decides.
    EXPECT_TRUE(
        AssetBundlesListMerge::CheckIfAssetBundlesGroupNeedsUpdate(&local, Group::NOMZO, "0"));
    EXPECT_TRUE(
        AssetBundlesListMerge::CheckIfAssetBundlesGroupNeedsUpdate(&local, Group::MANDATORY, "0"));
    EXPECT_FALSE(AssetBundlesListMerge::CheckIfAssetBundlesGroupNeedsUpdate(
        &local, Group::MANDATORY, mandatory.assets_hash));

    // The comparison is of vectors, so it checks the ascending order as well as the members.
    EXPECT_EQ(AssetBundlesListMerge::DefaultGroupsToUpdate(),
              (std::vector<Group>{Group::MANDATORY, Group::GAME, Group::COFFEEBREAKS, Group::FRUITS,
                                  Group::GHOSTS, Group::PELLETS, Group::NOMZO, Group::UI_LISTS}));
}

}  // namespace
}  // namespace nomzo
