#pragma once
// The row of fruits below the maze's lower-right corner: the current round's
// fruit leftmost and the fruits of the rounds before it to its right. In a
// sponsor maze (bVoltrikFruitsActive) the row instead shows every stage of the
// game, coloured red once passed and silver while ahead.
#include <functional>
#include <memory>
#include <vector>

#include "game/core/objects/zk_behaviour.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

class UIFruits : public ZkBehaviour {
    KILN_COMPONENT(UIFruits);

public:
    float fruitSpriteSize = 1.0f;
    float spaceUp = 1.0f;
    float spaceBottom = 1.0f;
    float spaceBetween = 1.0f;
    // The renderer of one fruit (editor data); slot 0 of the row.
    kiln::Handle<kiln::SpriteRenderer> fruitSpriteRenderer;

    static const kiln::Color VOLTRIK_COLOR_SILVER;
    static const kiln::Color VOLTRIK_COLOR_RED;

    // What the row shows, read from the round's data; separate from the
    // component so the layout can be built and tested without a round.
    struct RowData {
        int nCurrentRound = 0;
        int nMaxSlots = 7;
        bool bVoltrikFruitsActive = false;
        int nNumberOfStages = 1;
        // The sprite of round/stage r, and of the special item (null: none).
        std::function<std::shared_ptr<kiln::Sprite>(int round)> fruitSprite;
        std::shared_ptr<kiln::Sprite> specialItemSprite;
    };

    // Round object step 2: builds the row once from the live round's data.
    void MyStart();
    void Build(const RowData& data);
    float GetHeight() const { return spaceUp + fruitSpriteSize + spaceBottom; }
    // Sponsor row only: the current round's slot turns red or silver.
    void UpdateCurrentRoundVoltrikFruitColor(bool bIsRed);

    const std::vector<kiln::Handle<kiln::SpriteRenderer>>& fruitsSpriteRenderers() const {
        return m_fruitsSpriteRenderers;
    }

private:
    std::vector<kiln::Handle<kiln::SpriteRenderer>> m_fruitsSpriteRenderers;
    bool m_bVoltrik_ = false;
    int m_nStages_ = 0;
    int m_nRound_ = 0;
};

}  // namespace nomzo
