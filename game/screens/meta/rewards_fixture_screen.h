#pragma once
// The rewards fixture (content/scenes/sc_RewardsFixture.kiln, on sc_Main): a
// screen with a fixture economy (no quarters, tokens, and a paid quarters
// refill), a paid start the way the mode screens make one, and buttons that
// open a hat popup, the free chest with gifts credited, a received-rewards
// safe and the list-style chest presentation, and the help screen's hat
// tiles. Its dumped state is what the scenario tests read.
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/menu_screen.h"
#include "kiln/core/component.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/text.h"

namespace nomzo {

class RewardsFixtureScreen : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(RewardsFixtureScreen);

public:
    // The game's price in quarters.
    static constexpr int kPrice = 1;

    kiln::Handle<kiln::Text> m_pTxtStatus_;
    // The help screen's hat tiles, one per hat from the pirate on.
    std::vector<kiln::Handle<PrefabInstance>> m_arrHelpHats_;
    kiln::Handle<kiln::GameObject> m_pChestListOverlay_;
    kiln::Handle<PrefabInstance> m_pChestList_;

    void OnCreated() override;
    void OnActivated() override;
    void Tick() override;
    void OnTransactionAnimFinished(int eEntity) override;
    void DumpState(nlohmann::json& state) const override;

    void PaidStart();
    void ShowHatPopup();
    void OpenFreeChest();
    void ShowSafe();
    void ShowChestList();

private:
    void SetUpEconomy();
    void RefreshStatus();
    void InitHelpHats();
    void TickChestList();

    int starts_ = 0;
    int hostOpenings_ = 0;
    bool pending_ = false;
    bool waitingForReport_ = false;
};

void RegisterRewardsFixtureTypes();

}  // namespace nomzo
