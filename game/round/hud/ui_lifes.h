#pragma once
// The row of remaining lives below the maze's lower-left corner: one icon per
// life in reserve, up to maxNumLifesToShow, drawn with the round's skin's life
// sprite. It follows the UI_LIVES logic event.
#include <vector>

#include "game/core/base/logic_event_manager.h"
#include "game/core/objects/zk_behaviour.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

struct GameSpriteData;

class UILifes : public ZkBehaviour {
    KILN_COMPONENT(UILifes);

public:
    int maxNumLifesToShow = 2;
    float spriteSize = 1.0f;
    float spaceUp = 1.0f;
    float spaceBottom = 1.0f;
    float spaceBetween = 1.0f;
    // The renderer of one life (editor data); entry 0 of the row.
    kiln::Handle<kiln::SpriteRenderer> spriteRenderer;

    // Round object step 2: builds the row, shows the round's life counter and
    // listens to UI_LIVES.
    void MyStart();
    // spaceUp + spriteSize + spaceBottom: the strip it needs below the maze.
    float GetHeight() const { return spaceUp + spriteSize + spaceBottom; }

    // Renderer i is shown exactly when i < min(maxNumLifesToShow, n).
    void ShowLifes(int n);
    // Builds (once) and places the renderers; `lifeSprite` (may be null)
    // replaces the template's sprite.
    void BuildLifes(const GameSpriteData* lifeSprite);
    const std::vector<kiln::Handle<kiln::SpriteRenderer>>& spriteRenderers() const {
        return m_spriteRenderers;
    }

private:
    void OnUpdateLifes(EventData data);

    bool aUpdateLifesListener = false;  // registered
    std::vector<kiln::Handle<kiln::SpriteRenderer>> m_spriteRenderers;
};

}  // namespace nomzo
