/*
 * Builds sprites over shared textures and loads whole sprite sheets from JSON. LoadSpriteSheet
 * reads the table, loads the PNG named in it and hands both to ReadSpriteTable, whose work is done
 * by ReadTable: it checks entry after entry and makes each sprite through Sprite::Create. The
 * sprites of a sheet share ownership of one atlas texture. The first bad entry drops the whole
 * sheet, and its message travels up in one error string that becomes an Unexpected at the end.
 */
#include "kiln/render/sprite.h"

#include <algorithm>
#include <cmath>

#include "kiln/data/asset.h"
#include "kiln/data/asset_files.h"
#include "kiln/data/record.h"

namespace kiln {

// Cuts the rect to the texture by clamping its corners, not its size: on a 64x64 texture {50, -4,
// 30, 20} has corners (50, -4) and (80, 16), which become (50, 0) and (64, 16), so the result is
// {50, 0, 14, 16}. With no texture the rect is kept as given.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit, std::string name) {
    std::shared_ptr<Sprite> s(new Sprite());
    if (texture) {
        const float tw = static_cast<float>(texture->width());
        const float th = static_cast<float>(texture->height());
        const float x0 = std::clamp(rect.x, 0.0f, tw);
        const float y0 = std::clamp(rect.y, 0.0f, th);
        // The lower bound is x0 rather than 0, so a rect wholly past the right edge ends with
        // width 0 and not a negative one.
        const float x1 = std::clamp(rect.xMax(), x0, tw);
        const float y1 = std::clamp(rect.yMax(), y0, th);
        rect = {x0, y0, x1 - x0, y1 - y0};
    }
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // bounds() divides by this value, so NaN and infinity fall back to 100 as well.
    s->ppu_ = (pixelsPerUnit > 0.0f && std::isfinite(pixelsPerUnit)) ? pixelsPerUnit : 100.0f;
    s->SetName(std::move(name));
    return s;
}

void Sprite::EnsurePainted() const {
    // The acquire load pairs with the release store below: a thread that reads true also sees the
    // texels written before it. Without a texture the flag stays false.
    if (painted_.load(std::memory_order_acquire) || !texture_) return;
    if (!texture_->painted()) {
        texture_->EnsurePainted(SampledTexels(*texture_, rect_.x, rect_.y, rect_.x + rect_.width,
                                              rect_.y + rect_.height));
    }
    painted_.store(true, std::memory_order_release);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vec2 pivot,
                                       float pixelsPerUnit, std::string name) {
    Rect r;
    // The size has to be read here, because the call below moves the texture away.
    if (texture)
        r = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), r, pivot, pixelsPerUnit, std::move(name));
}

// Dividing pixels by pixels per unit gives units: a 64x32 rect with a centred pivot at 100 per
// unit gives {-0.32, -0.16, 0.64, 0.32}.
Rect Sprite::bounds() const {
    const Vec2 p = pivotPixels();
    return {-p.x / ppu_, -p.y / ppu_, rect_.width / ppu_, rect_.height / ppu_};
}

Rect Sprite::uvRect() const {
    if (!texture_) return {0, 0, 1, 1};
    // The rect {64, 0, 32, 32} in a 128x64 texture gives {0.5, 0, 0.25, 0.5}.
    const float tw = static_cast<float>(texture_->width());
    const float th = static_cast<float>(texture_->height());
    return {rect_.x / tw, rect_.y / th, rect_.width / tw, rect_.height / th};
}

std::shared_ptr<Sprite> SpriteSheet::Find(std::string_view name) const {
    // Names may repeat in a table, so the first match in table order wins.
    for (const auto& s : sprites) {
        if (s->name() == name) return s;
    }
    return nullptr;
}

void SpriteSheet::AddTo(AssetDatabase& database) const {
    if (texture) database.Add<Texture>(texture);
    for (const auto& s : sprites) database.Add<Sprite>(s);
}

namespace {

bool ReadNumber(const nlohmann::json& obj, const char* key, float& out, std::string& error,
                const std::string& where) {
    auto it = obj.find(key);
    // A missing key counts as success and leaves `out` alone, so the caller's default stands; a
    // key holding null is an error.
    if (it == obj.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        error = where + "." + key + ": expected a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

std::unique_ptr<SpriteSheet> ReadTable(const nlohmann::json& table,
                                       const std::shared_ptr<Texture>& atlas, std::string& error) {
    if (!atlas) {
        error = "no atlas texture";
        return nullptr;
    }
    if (!table.is_object() || !table.contains("sprites") || !table["sprites"].is_array()) {
        error = "a sprite table is an object with a 'sprites' array";
        return nullptr;
    }
    auto sheet = std::make_unique<SpriteSheet>();
    sheet->texture = atlas;
    const float tw = static_cast<float>(atlas->width());
    const float th = static_cast<float>(atlas->height());
    const auto& list = table["sprites"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        const std::string where = "sprites[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
            !e.contains("rect") || !e["rect"].is_object()) {
            error = where + ": needs a 'name' string and a 'rect' object";
            return nullptr;
        }
        Rect r;
        Vec2 pivot{0.5f, 0.5f};
        float ppu = 100.0f;
        const auto& jr = e["rect"];
        if (!ReadNumber(jr, "x", r.x, error, where + ".rect") ||
            !ReadNumber(jr, "y", r.y, error, where + ".rect") ||
            !ReadNumber(jr, "width", r.width, error, where + ".rect") ||
            !ReadNumber(jr, "height", r.height, error, where + ".rect")) {
            return nullptr;
        }
        // Sprite::Create would clamp such a rect without a word, so it is refused before. Touching
        // the edge is fine: x 224 with width 32 passes in a 256 wide atlas.
        if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.xMax() > tw || r.yMax() > th) {
            error = where + ".rect: outside the " + std::to_string(atlas->width()) + "x" +
                    std::to_string(atlas->height()) + " atlas";
            return nullptr;
        }
        if (e.contains("pivot")) {
            if (!e["pivot"].is_object() ||
                !ReadNumber(e["pivot"], "x", pivot.x, error, where + ".pivot") ||
                !ReadNumber(e["pivot"], "y", pivot.y, error, where + ".pivot")) {
                // ReadNumber has already named the bad member; the string is still empty only when
                // the pivot was not an object.
                if (error.empty()) error = where + ".pivot: expected an object";
                return nullptr;
            }
        }
        if (!ReadNumber(e, "ppu", ppu, error, where)) return nullptr;
        if (ppu <= 0.0f) {
            error = where + ".ppu: must be positive";
            return nullptr;
        }
        auto sprite = Sprite::Create(atlas, r, pivot, ppu, e["name"].get<std::string>());
        if (e.contains("border") && e["border"].is_object()) {
            const auto& b = e["border"];
            if (!ReadNumber(b, "left", sprite->border.left, error, where + ".border") ||
                !ReadNumber(b, "bottom", sprite->border.bottom, error, where + ".border") ||
                !ReadNumber(b, "right", sprite->border.right, error, where + ".border") ||
                !ReadNumber(b, "top", sprite->border.top, error, where + ".border")) {
                return nullptr;
            }
        }
        sheet->sprites.push_back(std::move(sprite));
    }
    return sheet;
}

}  // namespace

Expected<std::unique_ptr<SpriteSheet>> ReadSpriteTable(const nlohmann::json& table,
                                                       const std::shared_ptr<Texture>& atlas) {
    std::string error;
    auto sheet = ReadTable(table, atlas, error);
    if (!sheet) return Unexpected{"", std::move(error)};
    return sheet;
}

Expected<std::unique_ptr<SpriteSheet>> LoadSpriteSheet(const std::filesystem::path& tablePath) {
    const std::string where = tablePath.string();
    auto table = ReadJsonFile(tablePath, kMaxSpriteTableBytes);
    if (!table) return Unexpected{table.error()};
    if (!table->is_object() || !table->contains("texture") || !(*table)["texture"].is_string()) {
        return Unexpected{where, "'texture' must name the atlas PNG"};
    }
    const std::string textureName = (*table)["texture"].get<std::string>();
    auto atlasPath = Files::Join(tablePath.parent_path(), textureName);
    if (!atlasPath.Ok() || !Files::IsPlainName(textureName)) {
        return Unexpected{where, "'texture' must be a file name beside the table"};
    }
    auto atlas = Texture::LoadPng(atlasPath.value);
    if (!atlas) return Unexpected{atlas.error()};
    auto sheet = ReadSpriteTable(*table, *atlas);
    if (!sheet) return Unexpected{sheet.error().Within(where)};
    return sheet;
}

}  // namespace kiln
