/*
 * Checks the capped readers and the folder provider against real files in a temporary folder. The
 * first test drives ReadJsonFile through one success and three kinds of refusal. The second goes
 * through AssetDatabase::Find, counting loader calls and capturing the log to tell a name that is
 * not served from a load that failed.
 */
#include "kiln/data/asset_files.h"

#include <gtest/gtest.h>

#include <string>

#include "kiln/services/files.h"
#include "kiln/services/log.h"
#include "kiln/testing/temp_folder.h"

namespace kiln {
namespace {

class Note final : public Asset {
public:
    explicit Note(std::string body) : text(std::move(body)) {}
    std::string text;
};
class Other final : public Asset {};

TEST(AssetFilesTest, JsonFilesAreReadUnderTheirCapAndNameTheFile) {
    testing::TempFolder temp("kiln-asset-files");
    ASSERT_TRUE(Files::WriteText(temp / "a.json", R"({"n": 1})").Ok());
    ASSERT_TRUE(Files::WriteText(temp / "bad.json", "{").Ok());

    auto doc = ReadJsonFile(temp / "a.json", 64);
    ASSERT_TRUE(doc) << doc.error().Describe();
    EXPECT_EQ((*doc)["n"], 1);
    // One case for each way to fail: a.json holds 8 bytes against a cap of 4, bad.json fits its
    // cap but does not parse, and the last file does not exist.
    for (const auto& [file, cap] :
         {std::pair{"a.json", std::size_t{4}}, {"bad.json", 64}, {"missing.json", 64}}) {
        auto refused = ReadJsonFile(temp / file, cap);
        ASSERT_FALSE(refused) << file;
        EXPECT_EQ(refused.error().where, (temp / file).string());
    }
}

TEST(AssetFilesTest, AFolderServesPlainNamesOfItsTypeAndLogsFailedLoads) {
    testing::TempFolder temp("kiln-asset-files");
    ASSERT_TRUE(Files::WriteText(temp / "hello.note", "hi").Ok());
    // The empty file exists, so the lookup gets as far as the loader, which then refuses it.
    ASSERT_TRUE(Files::WriteText(temp / "broken.note", "").Ok());
    AssetDatabase db;
    int loads = 0;
    AddAssetFolderProvider<Note>(
        db, temp.path(), ".note", "notes",
        [&loads](const std::filesystem::path& file,
                 std::string_view name) -> Expected<std::shared_ptr<Note>> {
            ++loads;
            auto text = ReadTextFile(file, 16);
            if (!text || text->empty()) return Unexpected{std::string(name), "empty note"};
            return std::make_shared<Note>(*text);
        });

    auto hello = db.Find<Note>("hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->text, "hi");
    EXPECT_FALSE(db.Find<Other>("hello")) << "another type is left to other providers";
    EXPECT_FALSE(db.Find<Note>("../hello"));
    EXPECT_FALSE(db.Find<Note>("nowhere"));
    // Only the first Find reached the loader; the wrong type, the path-like name and the absent
    // file were each turned away before it.
    EXPECT_EQ(loads, 1) << "nothing is loaded for a name that is not served";

    Log::Capture capture;
    EXPECT_FALSE(db.Find<Note>("broken"));
    ASSERT_EQ(capture.Sink().Entries().size(), 1u);
    EXPECT_NE(capture.Sink().Entries()[0].message.find("notes: broken: empty note"),
              std::string::npos);
}

}  // namespace
}  // namespace kiln
