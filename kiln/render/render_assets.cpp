#include "kiln/render/render_assets.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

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

// A file of the folder, read at the listing: its names are learnt only when a
// request names something its text spells.
struct ArtFile {
    std::filesystem::path file;
    std::size_t order = 0;
    std::string text;
    bool lookedInto = false;
};

struct Index {
    std::filesystem::path folder;
    bool listed = false;
    std::vector<ArtFile> files;
    // Every name the files may hold (see Spell), to the files (by place in
    // `files`, in listing order) that may hold it: built once at the listing,
    // so a request finds the files to look into without reading any text.
    std::unordered_map<std::string, std::vector<std::size_t>> spelt;
    // Files whose text has an escape, so a name in them may be spelt
    // otherwise: the first request looks into them all.
    std::vector<std::size_t> escaped;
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

// Indexes the names a file's text may hold. A name is a JSON string in its
// file: the value of a "name" (a sprite's, or a description's atlas), the
// stem of a table's "texture" path (the table's atlas), or a key of the
// "meshes" or "materials" objects. Without an escape the strings are exactly
// the stretches between two quotes, and a string followed by a colon is a
// key; the index takes every "name" and "texture" value, and every key of a
// file that has meshes or materials, so a file it does not list for a name
// cannot serve it. A text with an escape might spell a name otherwise.
void Spell(Index& index, std::size_t file) {
    const std::string& text = index.files[file].text;
    if (text.find('\\') != std::string::npos) {
        index.escaped.push_back(file);
        return;
    }
    auto note = [&](std::string word) {
        std::vector<std::size_t>& files = index.spelt[std::move(word)];
        if (files.empty() || files.back() != file) files.push_back(file);
    };
    // JSON's whitespace, skipped by hand: find_first_not_of looks each
    // character up in the set with a call of its own.
    const auto nonSpace = [&text](std::size_t from) {
        while (from < text.size()) {
            const char c = text[from];
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return from;
            ++from;
        }
        return std::string::npos;
    };
    std::vector<std::string_view> keys;
    bool keyedNames = false;
    // The key whose string value is the next string.
    std::string_view valueOf;
    for (std::size_t open = text.find('"'); open != std::string::npos;) {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string::npos) break;
        const std::string_view word(text.data() + open + 1, close - open - 1);
        const std::size_t after = nonSpace(close + 1);
        if (after != std::string::npos && text[after] == ':') {
            keys.push_back(word);
            keyedNames = keyedNames || word == "meshes" || word == "materials";
            const std::size_t value = nonSpace(after + 1);
            const bool named = word == "name" || word == "texture";
            valueOf = named && value != std::string::npos && text[value] == '"'
                          ? word
                          : std::string_view();
        } else if (!valueOf.empty()) {
            if (valueOf == "texture") note(std::filesystem::path(word).stem().string());
            note(std::string(word));
            valueOf = {};
        }
        open = text.find('"', close + 1);
    }
    if (keyedNames) {
        for (std::string_view key : keys) note(std::string(key));
    }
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
        index.files.push_back({it->path(), order++, std::move(*text)});
    }
    for (std::size_t file = 0; file < index.files.size(); ++file) Spell(index, file);
}

void AddNames(Index& index, const ArtFile& file, const nlohmann::json& doc) {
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

// Learns the names of every file not yet looked into that may hold `name`, so
// that the index then answers for it as a look into every file would.
void LookInto(Index& index, const std::string& name) {
    auto parse = [&index](std::size_t file) {
        ArtFile& art = index.files[file];
        if (art.lookedInto) return;
        art.lookedInto = true;
        auto doc = ParseJsonText(art.text, art.file.string());
        if (!doc) {
            Log::Error("{}", doc.error().Describe());
        } else if (doc->is_object()) {
            AddNames(index, art, *doc);
        }
        // Its names are known from now on.
        art.text = std::string();
    };
    for (std::size_t file : index.escaped) parse(file);
    index.escaped.clear();
    const auto it = index.spelt.find(name);
    if (it == index.spelt.end()) return;
    for (std::size_t file : it->second) parse(file);
    index.spelt.erase(it);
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
                        throw std::runtime_error(std::string(where)
                                                     .append(".texture: no texture '")
                                                     .append(tex)
                                                     .append("'"));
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
            std::string key(name);
            LookInto(*index, key);
            auto it = index->names.find({std::move(key), type});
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
