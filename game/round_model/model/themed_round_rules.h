#pragma once
// What the themed characters tell the round's rules beyond what every maze
// object does: the score they award and the power items they are. The level
// manager implements it; the themed characters reach it through
// themed::Rules() and never name the level manager, which sits above them.
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"

namespace nomzo {

class ThemedRoundRules : public RoundRules {
public:
    ThemedRoundRules* Themed() final { return this; }

    virtual void AddScore(int score) = 0;
    virtual void OnSkarnGemEaten(int nTileId) = 0;
    virtual void OnOrlenaLampEaten(int nTileId) = 0;
    virtual void OnBunnyPancakeEaten(int nTileId,
                                     EInteractiveObjectType eInteractiveObjectType) = 0;
};

namespace themed {

// The live round's rules as the themed characters see them; null without a
// round.
inline ThemedRoundRules* Rules() {
    RoundRules* rules = round_access::Rules();
    return rules ? rules->Themed() : nullptr;
}

}  // namespace themed
}  // namespace nomzo
