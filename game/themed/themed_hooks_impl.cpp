#include "game/themed/themed_hooks_impl.h"

#include "game/actors/ghosts/ghost.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/glimra.h"
#include "game/themed/hubbo.h"
#include "game/themed/krillo.h"
#include "game/themed/lirel.h"
#include "game/themed/mirror_nomzo.h"
#include "game/themed/selka_shot.h"
#include "game/themed/sucra.h"
#include "game/themed/talu.h"
#include "game/themed/themed_family.h"

namespace nomzo {

namespace {

// The kind the stone over a petrified ghost is made as.
constexpr int kSelkaPetrifiedGhost = 823;

// The round's Hubbo, who hears of every tile entry.
Hubbo* RoundHubbo() {
    const InteractiveManager* objects = round_access::Objects();
    return objects ? dynamic_cast<Hubbo*>(objects->pHubbo) : nullptr;
}

class RoundThemedHooks final : public ThemedHooks {
public:
    int PassageExit(int enteredTile, int targetTile, bool isNomzo) override {
        return GlimraVortex::ExitOfPassage(enteredTile, targetTile, isNomzo);
    }
    void PassageLeft(int tile) override { GlimraVortex::StartDisappear(tile); }

    bool MirrorAteGhost() override {
        const MirrorNomzo* mirror = MirrorNomzo::Current();
        return mirror && mirror->DidEatGhost();
    }
    void ShowMirror(bool show) override {
        if (MirrorNomzo* mirror = MirrorNomzo::Current()) mirror->Show(show);
    }

    void OnFrogGhostFrightened(Ghost& ghost, float blueTime) override {
        if (LirelFrog* frog = LirelFrog::FrogOf(ghost)) frog->AddFrightenedTime(blueTime);
    }
    bool HasLiveFrogLinkedTo(EGhostID ghostId) override {
        return LirelFrog::HasLiveFrogLinkedTo(ghostId);
    }
    void OnBlueTimeStarted(InteractiveManager& objects) override {
        // Every Krillo bug hears of it, even when no time was added: a clone
        // takes whatever frightened time is left.
        for (InteractiveObject* object : objects.m_interactiveObjectsList) {
            if (object->markedToDestroy()) continue;
            if (auto* krillo = dynamic_cast<Krillo*>(object)) {
                krillo->SetFrightened(EGhostState::FRIGHTENED, true);
            }
        }
    }
    void OnGhostPetrified(Ghost& ghost, int fairyColor) override {
        InteractiveManager* objects = InteractiveManager::Instance();
        if (!objects) return;
        // The stone takes the colour and the ghost's unique id, and starts its
        // petrification time from them.
        InteractiveObject* stone = objects->AddInteractiveObject(
            static_cast<EInteractiveObjectType>(kSelkaPetrifiedGhost), ghost.crtCellId());
        if (auto* petrified = dynamic_cast<SelkaPetrifiedGhost*>(stone)) {
            petrified->SetProps(fairyColor, ghost.uniqueID());
        }
    }

    void OnPelletEaten(InteractiveObject& object) override { themed::OnPelletEaten(object); }
    void OnNomzoEnteredTile() override {
        if (Hubbo* hubbo = RoundHubbo()) hubbo->CheckNomzo();
    }
    void OnGhostEnteredTile(Ghost& ghost) override {
        if (Hubbo* hubbo = RoundHubbo()) hubbo->CheckGhost(&ghost);
    }
    InteractiveObject* AddTileWatcher() override { return Hubbo::AddMe(); }

    std::vector<std::pair<std::string, std::string>> FindMazeFaults(
        const StageMazeData& maze) override {
        std::vector<std::pair<std::string, std::string>> faults;
        // Sucra would have no waypoint to start from and stand off the grid.
        if (std::string sucra = Sucra::FindWaypointsWithoutStart(maze); !sucra.empty()) {
            faults.emplace_back("m_arrTilesData", std::move(sucra));
        }
        // Talu's waves keep away from the nest door: her maze must have one.
        if (std::string talu = Talu::FindTriggersWithoutNestDoor(maze); !talu.empty()) {
            faults.emplace_back("m_pNestDoorLeft", std::move(talu));
        }
        return faults;
    }
};

}  // namespace

void InstallThemedHooks() {
    static RoundThemedHooks hooks;
    ThemedHooks::Install(&hooks);
}

}  // namespace nomzo
