// The shipped screens' texts as the text layout draws them. A text whose box
// is lower than one line of its font size is cut away whole (vertical
// truncation drops a line that does not fit), so a score or a price would
// silently never show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "kiln/backend/ttf_fonts.h"
#include "kiln/render/font.h"
#include "kiln/testing/document_walk.h"
#include "kiln/ui/text_generator.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(ShippedLayout, EveryTextOfAFixedHeightHasRoomForOneLine) {
    // The game's own fonts, measured as the program measures them.
    auto backend = kiln::backend::CreateTtfFontBackend();
    ASSERT_TRUE(backend) << backend.error().Describe();
    kiln::Fonts::Reset();
    kiln::Fonts::SetBackend(backend->get());
    struct Restore {
        ~Restore() {
            kiln::Fonts::SetBackend(nullptr);
            kiln::Fonts::Reset();
        }
    } restore;
    kiln::TextGenerator generator;
    int checked = 0;
    const fs::path content = fs::path(NOMZO_CONTENT);
    for (const char* folder : {"templates", "scenes"}) {
        for (const auto& entry : fs::recursive_directory_iterator(content / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".json" && ext != ".kiln") continue;
            std::ifstream in(entry.path());
            const json document = json::parse(in, nullptr, false);
            ASSERT_FALSE(document.is_discarded()) << entry.path();
            const std::string file = fs::relative(entry.path(), content).string();
            kiln::testing::WalkDocumentObjects(
                document, "", [&](const json& node, const std::string& path) {
                    const json transform = node.value("transform", json::object());
                    const json anchorMin = transform.value("anchorMin", json::object());
                    const json anchorMax = transform.value("anchorMax", json::object());
                    // A box stretched between anchors takes its height from its parent.
                    if (anchorMin.value("y", 0.5) != anchorMax.value("y", 0.5)) return;
                    const double height =
                        transform.value("sizeDelta", json::object()).value("y", 100.0);
                    for (const json& c : node.value("components", json::array())) {
                        if (!c.is_object() || c.value("type", "") != "Text") continue;
                        if (c.value("resizeTextForBestFit", false)) continue;
                        kiln::TextGenerationSettings s;
                        s.fontSize = c.value("fontSize", 14);
                        s.fontStyle = static_cast<kiln::FontStyle>(c.value("fontStyle", 0));
                        s.lineSpacing = c.value("lineSpacing", 1.0f);
                        s.horizontalOverflow = kiln::HorizontalWrapMode::Overflow;
                        const float line = generator.GetPreferredHeight("0", s);
                        ASSERT_GT(line, 0.0f) << "the default font cannot be opened";
                        ++checked;
                        EXPECT_LE(line, height + 0.5)
                            << file << " " << path << ": a line of size " << s.fontSize << " needs "
                            << line << " units, the box is " << height;
                    }
                });
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
