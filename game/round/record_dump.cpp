/*
 * Extends the engine's scene dump with the game's save records, so that a dump shows round state
 * beside the objects that own it. The engine's dump is taken first, then the live scenes are
 * walked again in the same order and each component's records are attached to its entry. Live
 * objects and JSON entries are matched by position alone, so both walks must visit and skip the
 * same things.
 */
#include "game/round/record_dump.h"

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/interactive_object.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/rms_gameplay.h"
#include "game/round_model/model/round_access.h"
#include "kiln/core/engine.h"
#include "kiln/data/dump.h"
#include "kiln/data/record.h"

namespace nomzo {

namespace {

template <typename T>
nlohmann::json Plain(const T& record) {
    // The record's own writer, so the keys are the record's field names.
    return nlohmann::json::parse(kiln::WriteRecord(record));
}

// The records a component keeps, or null when it keeps none.
nlohmann::json RecordsOf(kiln::Component& c) {
    // Starts as JSON null and becomes an object at the first key written, so a component that
    // matches no branch returns null.
    nlohmann::json records;
    if (auto* logics = dynamic_cast<Logics*>(&c)) {
        records["RoundStaticRMSData"] = Plain(round_access::RoundRecord());
        records["managersState"] = std::string(kiln::EnumName(logics->managersInitializedState()));
        // The flag is left out when no gameplay save is loaded.
        if (const RMSGameplay* save = Logics::pRMSGameplay(); save && save->pRMSData) {
            records["IS_IN_GAMEPLAY"] = save->pRMSData->IS_IN_GAMEPLAY;
        }
    } else if (auto* level = dynamic_cast<LevelManager*>(&c)) {
        records["LevelManagerRMSData"] = Plain(*level->PrepareForSave());
    } else if (auto* nomzo = dynamic_cast<Nomzo*>(&c)) {
        records["NomzoRMSData"] = Plain(nomzo->PrepareForSave());
    } else if (auto* ghost = dynamic_cast<Ghost*>(&c)) {
        records["GhostRMSData"] = Plain(ghost->PrepareForSave());
    } else if (auto* ghosts = dynamic_cast<GhostsManager*>(&c)) {
        // A copy, so that dropping the ghost list below leaves the manager's own data whole.
        GhostsManagerRMSData copy = ghosts->PrepareForSave();
        // The ghosts' own records stand on the ghosts.
        copy.m_GhostRMSDataList.reset();
        records["GhostsManagerRMSData"] = Plain(copy);
    } else if (auto* objects = dynamic_cast<InteractiveManager*>(&c)) {
        InteractiveManagerRMSData copy = objects->m_pInteractiveManagerRMSData;
        // The objects' own records stand on the objects.
        copy.m_arrInteractiveObjectRMSData.clear();
        records["InteractiveManagerRMSData"] = Plain(copy);
    } else if (auto* object = dynamic_cast<InteractiveObject*>(&c)) {
        records["InteractiveObjectRMSData"] = Plain(object->PrepareForSave());
    }
    return records;
}

void AddRecords(kiln::GameObject& object, nlohmann::json& out) {
    if (!out.contains("components")) return;
    nlohmann::json& components = out["components"];
    std::size_t i = 0;
    for (const auto& c : object.components()) {
        // The index counts only live components other than the transform, as the dump's list has
        // to. With a transform, a dead component, then A and B, A gets entry 0 and B entry 1.
        if (c.get() == &object.transform() || !c->Alive()) continue;
        if (i >= components.size()) break;
        nlohmann::json records = RecordsOf(*c);
        // A component without records gets no "records" key, but the index still moves on.
        if (!records.is_null()) components[i]["records"] = std::move(records);
        ++i;
    }
    if (!out.contains("children")) return;
    nlohmann::json& children = out["children"];
    // Children are paired by plain index with none skipped; the shorter of the two lists ends the
    // walk.
    for (int k = 0; k < object.childCount() && k < static_cast<int>(children.size()); ++k) {
        AddRecords(*object.GetChild(k), children[static_cast<std::size_t>(k)]);
    }
}

}  // namespace

nlohmann::json DumpGameState() {
    nlohmann::json dump = kiln::DumpScenes();
    kiln::Engine* engine = kiln::Engine::Current();
    // Without a running engine there are no live objects to read, so the plain dump is returned.
    if (engine == nullptr || !dump.contains("scenes")) return dump;
    std::size_t s = 0;
    for (kiln::Scene* scene : engine->scenes().AllScenes()) {
        if (s >= dump["scenes"].size()) break;
        // A scene entry that lacks "objects" gains a null one here, whose size is 0, so the loop
        // below stops at its first root.
        nlohmann::json& objects = dump["scenes"][s]["objects"];
        std::size_t o = 0;
        for (kiln::GameObject* root : scene->RootObjects()) {
            if (o >= objects.size()) break;
            AddRecords(*root, objects[o]);
            ++o;
        }
        ++s;
    }
    return dump;
}

}  // namespace nomzo
