#include "kiln/render/render_assets.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>

#include "kiln/data/asset.h"
#include "kiln/data/asset_files.h"
#include "kiln/render/material.h"
#include "kiln/render/mesh.h"
#include "kiln/render/sprite.h"
#include "kiln/render/sprite_gen.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace kiln {

namespace {

enum class FileKind { Table, Description, Meshes, Materials };

using Key = std::pair<std::string, std::type_index>;

struct Entry {
    std::filesystem::path file;
    FileKind kind;
    // The file's place in the folder's listing: of two files that hold a
    // name, the earlier one serves it.
    std::size_t order = 0;
};

// A file read but not yet parsed: its names are learnt only when a request
// names something its text holds.
struct Unread {
    std::filesystem::path file;
    std::size_t order = 0;
    std::string text;
};

struct Index {
    std::filesystem::path folder;
    bool listed = false;
    std::vector<Unread> unread;
    std::map<Key, Entry> names;
    std::map<std::filesystem::path, bool> loaded;
};

// The largest art file read: a sprite table, a description, meshes or materials.
constexpr std::size_t kMaxArtFileBytes = 16u << 20;

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file) {
    auto doc = ReadJsonFile(file, kMaxArtFileBytes);
    if (!doc) {
        Log::Error("{}", doc.error().Describe());
        return std::nullopt;
    }
    return std::move(*doc);
}

bool Serves(std::type_index type) {
    return type == typeid(Sprite) || type == typeid(Texture) || type == typeid(Mesh) ||
           type == typeid(Material);
}

void List(Index& index) {
    index.listed = true;
    std::error_code ec;
    if (!std::filesystem::is_directory(index.folder, ec)) return;
    std::size_t order = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(index.folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        auto text = ReadTextFile(it->path(), kMaxArtFileBytes);
        if (!text) {
            Log::Error("{}", text.error().Describe());
            continue;
        }
        index.unread.push_back({it->path(), order++, std::move(*text)});
    }
}

void AddNames(Index& index, const Unread& file, const nlohmann::json& doc) {
    auto add = [&](const std::string& name, std::type_index type, FileKind kind) {
        const Entry entry{file.file, kind, file.order};
        auto [it, added] = index.names.emplace(Key(name, type), entry);
        if (!added && entry.order < it->second.order) it->second = entry;
    };
    if (doc.contains("sprites") && doc["sprites"].is_array()) {
        const bool table = doc.contains("texture");
        const FileKind kind = table ? FileKind::Table : FileKind::Description;
        for (const auto& s : doc["sprites"]) {
            if (s.is_object() && s.contains("name") && s["name"].is_string()) {
                add(s["name"].get<std::string>(), typeid(Sprite), kind);
            }
        }
        std::string atlas =
            table && doc["texture"].is_string()
                ? std::filesystem::path(doc["texture"].get<std::string>()).stem().string()
                : (doc.contains("name") && doc["name"].is_string() ? doc["name"].get<std::string>()
                                                                   : std::string());
        if (!atlas.empty()) add(atlas, typeid(Texture), kind);
    }
    if (doc.contains("meshes") && doc["meshes"].is_object()) {
        for (const auto& [name, m] : doc["meshes"].items())
            add(name, typeid(Mesh), FileKind::Meshes);
    }
    if (doc.contains("materials") && doc["materials"].is_object()) {
        for (const auto& [name, m] : doc["materials"].items()) {
            add(name, typeid(Material), FileKind::Materials);
        }
    }
}

// Every name is written in its file as a JSON string, so a file whose text
// lacks the quoted name cannot serve it and stays unparsed. A text with an
// escape might spell a name otherwise, so it is looked into at once.
bool MayHold(const std::string& text, const std::string& quoted) {
    return text.find(quoted) != std::string::npos || text.find('\\') != std::string::npos;
}

// Learns the names of every unread file that may hold `name`, so that the
// index then answers for it as a look into every file would.
void LookInto(Index& index, std::string_view name) {
    const std::string quoted = "\"" + std::string(name) + "\"";
    for (auto it = index.unread.begin(); it != index.unread.end();) {
        if (!MayHold(it->text, quoted)) {
            ++it;
            continue;
        }
        auto doc = ParseJsonText(it->text, it->file.string());
        if (!doc) {
            Log::Error("{}", doc.error().Describe());
        } else if (doc->is_object()) {
            AddNames(index, *it, *doc);
        }
        it = index.unread.erase(it);
    }
}

Color ReadColor(const nlohmann::json& j, const std::string& where) {
    if (!j.is_string())
        throw std::runtime_error(where + ": a colour is \"#rrggbb\" or \"#rrggbbaa\"");
    const std::string s = j.get<std::string>();
    const std::optional<Color32> c = ParseHexColor(s);
    if (!c) throw std::runtime_error(where + ": bad colour " + s);
    return c->ToColor();
}

std::vector<Vec2> ReadPairs(const nlohmann::json& j, const std::string& where) {
    std::vector<Vec2> out;
    if (!j.is_array()) throw std::runtime_error(where + ": expected an array of [x, y]");
    for (const auto& p : j) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            throw std::runtime_error(where + ": expected [x, y]");
        }
        out.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    return out;
}

void LoadFile(Index& index, AssetDatabase& db, const std::filesystem::path& file, FileKind kind) {
    if (index.loaded[file]) return;
    index.loaded[file] = true;
    if (kind == FileKind::Table) {
        auto sheet = LoadSpriteSheet(file);
        if (!sheet) {
            Log::Error("{}", sheet.error().Describe());
            return;
        }
        (*sheet)->AddTo(db);
        return;
    }
    if (kind == FileKind::Description) {
        auto atlas = GenerateSpriteAtlas(file);
        if (!atlas) {
            Log::Error("{}", atlas.error().Describe());
            return;
        }
        (*atlas)->sheet->AddTo(db);
        return;
    }
    auto doc = ReadJson(file);
    if (!doc) return;
    try {
        // One file may hold both meshes and materials; it is loaded once, whole.
        if (doc->contains("meshes")) {
            for (const auto& [name, m] : (*doc)["meshes"].items()) {
                const std::string where = file.string() + ": meshes." + name;
                auto mesh = Mesh::Create(name);
                std::vector<Vec3> verts;
                for (Vec2 v : ReadPairs(m.at("vertices"), where + ".vertices"))
                    verts.emplace_back(v);
                mesh->SetVertices(std::move(verts));
                if (m.contains("uv")) mesh->SetUV(ReadPairs(m["uv"], where + ".uv"));
                if (m.contains("colors")) {
                    std::vector<Color> colors;
                    for (const auto& c : m["colors"])
                        colors.push_back(ReadColor(c, where + ".colors"));
                    mesh->SetColors(std::move(colors));
                }
                mesh->SetTriangles(m.at("triangles").get<std::vector<int>>());
                if (!mesh->valid()) throw std::runtime_error(where + ": " + mesh->problem());
                db.Add<Mesh>(mesh);
            }
        }
        if (doc->contains("materials")) {
            for (const auto& [name, m] : (*doc)["materials"].items()) {
                const std::string where = file.string() + ": materials." + name;
                auto mat = Material::Create({}, Color::White(), name);
                if (m.contains("color")) mat->color = ReadColor(m["color"], where + ".color");
                if (m.contains("texture") && m["texture"].is_string()) {
                    const std::string tex = m["texture"].get<std::string>();
                    mat->mainTexture = db.Find<Texture>(tex);
                    if (!mat->mainTexture)
                        throw std::runtime_error(where + ".texture: no texture '" + tex + "'");
                }
                db.Add<Material>(mat);
            }
        }
    } catch (const std::exception& e) {
        Log::Error("{}", e.what());
    }
}

}  // namespace

int AddRenderAssetProvider(AssetDatabase& database, std::filesystem::path folder) {
    auto index = std::make_shared<Index>();
    index->folder = std::move(folder);
    AssetDatabase* db = &database;
    return database.AddProvider(
        [index, db](std::string_view name, std::type_index type) -> std::shared_ptr<Asset> {
            if (!Serves(type)) return nullptr;
            if (!index->listed) List(*index);
            LookInto(*index, name);
            auto it = index->names.find({std::string(name), type});
            if (it == index->names.end()) return nullptr;
            LoadFile(*index, *db, it->second.file, it->second.kind);
            // Loading added the whole file to the database; hand back the one asked for.
            if (type == std::type_index(typeid(Sprite))) return db->Find<Sprite>(name);
            if (type == std::type_index(typeid(Texture))) return db->Find<Texture>(name);
            if (type == std::type_index(typeid(Mesh))) return db->Find<Mesh>(name);
            if (type == std::type_index(typeid(Material))) return db->Find<Material>(name);
            return nullptr;
        });
}

}  // namespace kiln
