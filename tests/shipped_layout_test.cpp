// The shipped screens' texts as the text layout draws them. A text whose box
// is lower than one line of its font size is cut away whole (vertical
// truncation drops a line that does not fit), so a score or a price would
// silently never show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kiln/backend/ttf_fonts.h"
#include "kiln/platform/window_fit.h"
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

// What the player sees of one text: the box the template gives it and the
// block of lines the game's font fills it with.
struct PlacedText {
    std::string path;
    std::string content;
    kiln::Rect box;
    kiln::Rect ink;
    std::string group;  // texts shown at the same time share it
};

// A template with its nested templates expanded, each object placed on a
// canvas of a given size by its rect transform, as the UI places it.
class TemplateLayout {
public:
    TemplateLayout(const fs::path& content, const json& texts) : texts_(texts) {
        for (const auto& entry : fs::recursive_directory_iterator(content / "templates")) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            templates_[entry.path().stem().string()] = json::parse(in, nullptr, false);
        }
    }

    const std::map<std::string, json>& templates() const { return templates_; }

    // The names of the templates that another nests: they are checked in
    // the place they are nested in.
    std::set<std::string> NestedNames() const {
        std::set<std::string> names;
        for (const auto& [name, doc] : templates_) {
            kiln::testing::WalkDocumentObjects(doc, "", [&](const json& node, const std::string&) {
                for (const json& c : node.value("components", json::array())) {
                    if (c.is_object() && c.value("prefab", json()).is_string()) {
                        names.insert(c["prefab"].get<std::string>());
                    }
                }
            });
        }
        return names;
    }

    struct Result {
        std::vector<PlacedText> texts;
        std::vector<std::pair<std::string, kiln::Rect>> panels;  // popup panels and bubbles
        std::vector<std::string> faults;
    };

    Result Lay(const std::string& name, kiln::Vec2 canvas) {
        result_ = {};
        const json& doc = templates_.at(name);
        const kiln::Rect whole{0.0f, 0.0f, canvas.x, canvas.y};
        for (const json& root : doc.value("objects", json::array())) {
            Place(root, whole, name, "", false, 0);
        }
        return std::move(result_);
    }

private:
    static kiln::Vec2 V(const json& t, const char* key, kiln::Vec2 fallback) {
        if (!t.contains(key)) return fallback;
        return {t[key].value("x", fallback.x), t[key].value("y", fallback.y)};
    }

    // The rect of `node` inside `parent`, as a rect transform computes it.
    static kiln::Rect RectIn(const json& node, const kiln::Rect& parent) {
        const json t = node.value("transform", json::object());
        const kiln::Vec2 aMin = V(t, "anchorMin", {0.5f, 0.5f});
        const kiln::Vec2 aMax = V(t, "anchorMax", {0.5f, 0.5f});
        const kiln::Vec2 delta = V(t, "sizeDelta", {100.0f, 100.0f});
        const kiln::Vec2 pivot = V(t, "pivot", {0.5f, 0.5f});
        const kiln::Vec2 pos = V(t, "anchoredPosition", {0.0f, 0.0f});
        const kiln::Vec2 scale = V(t, "localScale", {1.0f, 1.0f});
        const float x0 = parent.x + aMin.x * parent.width;
        const float x1 = parent.x + aMax.x * parent.width;
        const float y0 = parent.y + aMin.y * parent.height;
        const float y1 = parent.y + aMax.y * parent.height;
        const float w = (x1 - x0 + delta.x) * scale.x;
        const float h = (y1 - y0 + delta.y) * scale.y;
        const float px = x0 + (x1 - x0) * pivot.x + pos.x;
        const float py = y0 + (y1 - y0) * pivot.y + pos.y;
        return {px - w * pivot.x, py - h * pivot.y, w, h};
    }

    static bool Has(const json& node, std::initializer_list<const char*> types) {
        for (const json& c : node.value("components", json::array())) {
            for (const char* type : types) {
                if (c.is_object() && c.value("type", "") == type) return true;
            }
        }
        return false;
    }

    // The words of a text as the game shows them: its key's English text,
    // a number in place of each $NAME$, a short word for one the code fills.
    std::string ContentOf(const json& node, const json& text) const {
        std::string s = text.value("text", "");
        for (const json& c : node.value("components", json::array())) {
            if (!c.is_object() || c.value("type", "") != "LocalizedText") continue;
            const std::string key = c.value("key", "");
            if (texts_.contains(key)) s = texts_[key].value("m_sValue", s);
        }
        // A text the code fills holds at least a short word when shown.
        if (s.empty()) return "Ag";
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const std::size_t end = s[i] == '$' ? s.find('$', i + 1) : std::string::npos;
            if (end != std::string::npos && end > i + 1 && end - i < 32) {
                out += "888";
                i = end;
            } else {
                out += s[i];
            }
        }
        return out;
    }

    // `unplaced`: a layout group or an animation decides where this object
    // is, so only its size can be judged.
    void Place(const json& node, const kiln::Rect& parent, const std::string& file,
               const std::string& path, bool unplaced, int depth) {
        if (!node.is_object() || depth > 12) return;
        const std::string here = path + "/" + node.value("name", std::string("?"));
        const kiln::Rect rect = RectIn(node, parent);
        // A switched-off object below the root is one of several that take
        // turns; its texts are shown apart from its siblings'.
        group_.push_back(depth > 0 && !node.value("active", true) ? here : "");
        std::string group;
        for (const std::string& g : group_) {
            if (!g.empty()) group = g;
        }
        for (const json& c : node.value("components", json::array())) {
            if (!c.is_object()) continue;
            const std::string type = c.value("type", "");
            if (type == "Text") MeasureText(node, c, rect, file + here, unplaced, group);
            if ((type == "MenuInfoPopupPanel" || file.find("Bubble") != std::string::npos ||
                 file.find("Popup") != std::string::npos) &&
                Has(node, {"Image"}) && !unplaced && depth <= 3) {
                result_.panels.emplace_back(file + here, rect);
            }
            if (type == "PrefabInstance" || type == "PrefabInstance_WaitForLayout") {
                const std::string prefab = c.value("prefab", "");
                const auto nested = templates_.find(prefab);
                // A hint bubble is put beside what it points at when it opens.
                const bool placedByCode = prefab == "HintBubble";
                if (nested != templates_.end()) {
                    for (const json& root : nested->second.value("objects", json::array())) {
                        Place(root, rect, file, here + "[" + prefab + "]", unplaced || placedByCode,
                              depth + 1);
                    }
                }
            }
        }
        const bool arranges = Has(node, {"HorizontalLayoutGroup", "VerticalLayoutGroup",
                                         "GridLayoutGroup", "ContentSizeFitter", "ScrollRect"});
        for (const json& child : node.value("children", json::array())) {
            Place(child, rect, file, here, unplaced || arranges, depth + 1);
        }
        group_.pop_back();
    }

    void MeasureText(const json& node, const json& c, const kiln::Rect& box,
                     const std::string& where, bool unplaced, const std::string& group) {
        const std::string content = ContentOf(node, c);
        if (content.find_first_not_of(" \n") == std::string::npos) return;
        // Stretched inside an object that a layout group sizes, the box is
        // only known at run time.
        const json t = node.value("transform", json::object());
        const bool stretched =
            V(t, "anchorMin", {0.5f, 0.5f}).x != V(t, "anchorMax", {0.5f, 0.5f}).x ||
            V(t, "anchorMin", {0.5f, 0.5f}).y != V(t, "anchorMax", {0.5f, 0.5f}).y;
        if (unplaced && stretched) return;
        kiln::TextGenerationSettings s;
        const bool bestFit = c.value("resizeTextForBestFit", false);
        s.fontSize = bestFit ? c.value("resizeTextMinSize", 10) : c.value("fontSize", 28);
        s.fontStyle = static_cast<kiln::FontStyle>(c.value("fontStyle", 0));
        s.lineSpacing = c.value("lineSpacing", 1.0f);
        s.alignment = static_cast<kiln::TextAnchor>(c.value("alignment", 0));
        s.horizontalOverflow =
            static_cast<kiln::HorizontalWrapMode>(c.value("horizontalOverflow", 0));
        s.verticalOverflow = static_cast<kiln::VerticalWrapMode>(c.value("verticalOverflow", 0));
        s.generationExtents = {box.width, box.height};
        s.pivot = {0.0f, 0.0f};
        if (!generator_.Populate(content, s)) return;
        const kiln::Rect block = generator_.rectExtents();
        const kiln::Rect ink{box.x + block.x, box.y + block.y, block.width, block.height};
        if (generator_.characterCountVisible() < generator_.characterCount()) {
            result_.faults.push_back(where + ": \"" + content + "\" at size " +
                                     std::to_string(s.fontSize) + " is cut, its box is " +
                                     std::to_string(box.height) + " units high");
        }
        if (block.width > box.width + 1.0f) {
            result_.faults.push_back(where + ": \"" + content + "\" needs " +
                                     std::to_string(block.width) + " units, its box is " +
                                     std::to_string(box.width) + " wide");
        }
        if (!unplaced) result_.texts.push_back({where, content, box, ink, group});
    }

    const json& texts_;
    std::map<std::string, json> templates_;
    kiln::TextGenerator generator_;
    std::vector<std::string> group_;
    Result result_;
};

// Two texts under siblings named alike (TopPanelClassic and TopPanelMaze,
// Item1 and Item2, Complete and Completed) belong to copies of one row or to
// panels of which the code shows one: they are not shown over one another.
bool UnderAlikeSiblings(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const std::size_t start = a.rfind('/', i == 0 ? 0 : i - 1);
    if (start == std::string::npos) return false;
    const std::size_t common = i - start - 1;
    return common >= 4 && a.find('/', i) != std::string::npos &&
           b.find('/', i) != std::string::npos;
}

// Line boxes hold the font's whole ascent and descent: two lines set close
// touch without their letters meeting, so a quarter of a line is allowed.
bool Overlap(const kiln::Rect& a, const kiln::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 2.0f && h > 0.25f * std::min(a.height, b.height);
}

// Objects of which the code shows one at a time, by what they hold.
bool Alternatives(const std::string& a, const std::string& b) {
    const std::pair<const char*, const char*> pairs[] = {
        // The segment: the saga for a player of the hats segment, else the mazes.
        {"/MainMenu/SagaButton/", "/MainMenu/MazesButton/"},
        // A store tile shows its price, or the restore text on the restore tile.
        {"/Price", "/RestoreText"},
        {"/BasePrice/", "/RestoreText"},
        // A chest opens over the results, on a backdrop of its own.
        {"/Chest[OpenChestPanel]/", "/Panel/"}};
    for (const auto& [x, y] : pairs) {
        if ((a.find(x) != std::string::npos && b.find(y) != std::string::npos) ||
            (a.find(y) != std::string::npos && b.find(x) != std::string::npos)) {
            return true;
        }
    }
    return false;
}

// The canvas sizes the game's UI gets: the 9:16 of a headless run, and the
// windows it opens on a 1280x800 and a 1920x1080 screen (a 32 pixel panel,
// a 30 pixel title bar), measured in canvas units as its scaler makes them.
std::vector<kiln::Vec2> CanvasSizes() {
    std::vector<std::pair<int, int>> windows{{576, 1024}};
    for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
        const kiln::WindowRect fit =
            kiln::FitWindowToArea(9, 16, {0, 32, w, h - 32}, {30, 0, 0, 0}, 360, 640);
        windows.emplace_back(fit.width, fit.height);
    }
    std::vector<kiln::Vec2> sizes;
    for (const auto& [w, h] : windows) {
        // The main canvas: 1152x2048 expanded, at most 9:16 wide.
        const float column = std::min(static_cast<float>(w), std::round(h * 0.5625f));
        const float scale = std::min(column / 1152.0f, h / 2048.0f);
        sizes.push_back({column / scale, h / scale});
    }
    return sizes;
}

class ShippedScreens : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = kiln::backend::CreateTtfFontBackend();
        ASSERT_TRUE(backend) << backend.error().Describe();
        backend_ = std::move(*backend);
        kiln::Fonts::Reset();
        kiln::Fonts::SetBackend(backend_.get());
        std::ifstream in(fs::path(NOMZO_CONTENT) / "texts" / "TextsData_EN.json");
        texts_ = json::parse(in, nullptr, false);
        ASSERT_TRUE(texts_.is_object());
    }
    void TearDown() override {
        kiln::Fonts::SetBackend(nullptr);
        kiln::Fonts::Reset();
    }
    json texts_;

private:
    std::unique_ptr<kiln::FontBackend> backend_;
};

TEST_F(ShippedScreens, EveryTextFitsItsBoxAndNoTwoTextsOfAScreenOverlap) {
    TemplateLayout layout(NOMZO_CONTENT, texts_);
    const std::set<std::string> nested = layout.NestedNames();
    int texts = 0;
    for (const auto& [name, doc] : layout.templates()) {
        if (nested.count(name)) continue;
        for (const kiln::Vec2 canvas : CanvasSizes()) {
            const auto laid = layout.Lay(name, canvas);
            for (const std::string& fault : laid.faults) ADD_FAILURE() << fault;
            texts += static_cast<int>(laid.texts.size());
            for (std::size_t i = 0; i < laid.texts.size(); ++i) {
                for (std::size_t j = i + 1; j < laid.texts.size(); ++j) {
                    const PlacedText& a = laid.texts[i];
                    const PlacedText& b = laid.texts[j];
                    if (a.group != b.group || !Overlap(a.ink, b.ink) ||
                        UnderAlikeSiblings(a.path, b.path) || Alternatives(a.path, b.path)) {
                        continue;
                    }
                    ADD_FAILURE() << a.path << " \"" << a.content << "\" and " << b.path << " \""
                                  << b.content << "\" are drawn over one another";
                }
            }
            if (!laid.faults.empty()) break;  // the same faults at every size
        }
    }
    EXPECT_GT(texts, 0);
}

TEST_F(ShippedScreens, EveryPopupAndBubbleLiesInsideTheWindow) {
    TemplateLayout layout(NOMZO_CONTENT, texts_);
    const std::set<std::string> nested = layout.NestedNames();
    int panels = 0;
    for (const kiln::Vec2 canvas : CanvasSizes()) {
        for (const auto& [name, doc] : layout.templates()) {
            if (nested.count(name)) continue;
            for (const auto& [where, r] : layout.Lay(name, canvas).panels) {
                ++panels;
                EXPECT_TRUE(r.x >= -1.0f && r.y >= -1.0f && r.x + r.width <= canvas.x + 1.0f &&
                            r.y + r.height <= canvas.y + 1.0f)
                    << where << " spans x " << r.x << " to " << r.x + r.width << ", y " << r.y
                    << " to " << r.y + r.height << " on a canvas of " << canvas.x << "x"
                    << canvas.y;
            }
        }
    }
    EXPECT_GT(panels, 0);
}

}  // namespace
