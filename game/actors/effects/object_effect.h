#pragma once
// Visuals attached to an actor (Nomzo or a ghost): a sprite child, an
// instantiated animated template, or a maze object that follows the actor.
// The actor's template lists them as plain records; the actor creates their
// objects disabled when it starts and then enables, shows and tints them from
// its drawing code.
#include <cstdint>
#include <string>
#include <vector>

#include "game/actors/effects/interactive_effect_id.h"
#include "game/round_model/model/ghost_types.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/record.h"
#include "kiln/render/sprite.h"
#include "kiln/render/sprite_renderer.h"
#include "kiln/services/enum.h"

namespace kiln {
class Animator;
class Template;
}  // namespace kiln

namespace nomzo {

class Ghost;
class Nomzo;
class InteractiveObject;

KILN_ENUM(NomzoEffectType, int, HAT = 0, HIGHLIGHT = 1, SICK = 2, SICK__ANIM = 3,
          MAGICIAN_CHARGE = 4, VOLTRIK__ANIM = 5);

class ObjectEffect {
public:
    ObjectEffect() = default;
    virtual ~ObjectEffect() = default;

    std::string n = "ERROR: REFRESH EDITOR";
    kiln::Handle<kiln::GameObject> m_pEffectObj;
    kiln::Handle<kiln::GameObject> m_pParent;

    virtual void CreateEffectObj() {}
    // Values of EGamplayZOrderType.
    virtual int GetZOrder() { return GetZOrder(0); }
    virtual int GetZOrder(int type);
    virtual void Color(kiln::Color /*c*/) {}
    virtual void Init(kiln::GameObject* parent);
    virtual void Enable(bool enable);
    virtual void Show(bool /*show*/) {}
};

class SpriteEffect : public ObjectEffect {
public:
    std::vector<kiln::AssetRef<kiln::Sprite>> m_arrAnimationSprites;
    kiln::Handle<kiln::SpriteRenderer> m_pSpriteRenderer;

    void CreateEffectObj() override;
    void Init(kiln::GameObject* parent) override;
    void Show(bool show) override;
    void Color(kiln::Color c) override;
};

class AnimatorEffect : public ObjectEffect {
public:
    // The effect's object template (by name); none creates nothing.
    std::string m_pEffectPref;
    kiln::Handle<kiln::Animator> m_pAnimator;
    std::vector<kiln::Handle<kiln::SpriteRenderer>> m_arrSpriteRenderers;

    void CreateEffectObj() override;
    void Init(kiln::GameObject* parent) override;
    void Show(bool show) override;
    void Color(kiln::Color c) override;
};

class InteractiveEffect : public ObjectEffect {
public:
    InteractiveEffectID m_pEffectID;
    // The maze object's unique id is the handle's key: the object is looked up
    // again through the manager, never kept as a raw pointer.
    kiln::Handle<kiln::GameObject> m_pInteractiveObjectObj;
    std::vector<kiln::Handle<kiln::SpriteRenderer>> m_arrSpriteRenderers;

    void CreateEffectObj() override;
    void Enable(bool enable) override;
    void Show(bool show) override;
    void Color(kiln::Color c) override;
    virtual void Update();

    void SetState(int newState);
    void SetID(int id) { m_pEffectID.m_nID = id; }
    EInteractiveObjectType GetType() const { return m_pEffectID.m_eType; }
    // The live maze object, or null.
    InteractiveObject* GetInteractiveObject() const;

protected:
    void MoveObjectTo(kiln::Vec2 position);

private:
    // The maze object last found on m_pInteractiveObjectObj: the actors ask
    // for it several times a step.
    mutable kiln::Handle<InteractiveObject> m_pFoundObject;
};

class GhostSpriteEffect : public SpriteEffect {
public:
    EGhostEffectType m_eType = EGhostEffectType::HIGHLIGHT;
    void CreateEffectObj() override;
};

class GhostAnimatorEffect : public AnimatorEffect {
public:
    EGhostEffectType m_eType = EGhostEffectType::HIGHLIGHT;
    void CreateEffectObj() override;
    int GetZOrder() override { return GetZOrder(static_cast<int>(m_eType)); }
    int GetZOrder(int type) override;
};

class GhostInteractiveEffect : public InteractiveEffect {
public:
    EGhostID m_eGhostID = EGhostID::NULL_;
    kiln::Handle<Ghost> m_pGhost;
    void CreateEffectObj() override;
    void Init(kiln::GameObject* parent) override;
    void Update() override;
};

class NomzoSpriteEffect : public SpriteEffect {
public:
    NomzoEffectType m_eType = NomzoEffectType::HIGHLIGHT;
    int m_eHatType = 0;  // EHatType, HAT_NONE
    void CreateEffectObj() override;
    int GetZOrder() override { return GetZOrder(static_cast<int>(m_eType)); }
    int GetZOrder(int type) override;
};

class NomzoAnimatorEffect : public AnimatorEffect {
public:
    NomzoEffectType m_eType = NomzoEffectType::HIGHLIGHT;
    int m_eHatType = 0;  // EHatType, HAT_NONE
    void CreateEffectObj() override;
    int GetZOrder() override { return GetZOrder(static_cast<int>(m_eType)); }
    int GetZOrder(int type) override;
};

class NomzoInteractiveEffect : public InteractiveEffect {
public:
    kiln::Handle<Nomzo> m_pNomzo;
    void CreateEffectObj() override;
    void Init(kiln::GameObject* parent) override;
    void Update() override;
};

// Editor descriptions of the effects, as the actors' templates list them.
struct GhostSpriteEffectDesc {
    std::string n;
    EGhostEffectType m_eType = EGhostEffectType::HIGHLIGHT;
    std::vector<kiln::AssetRef<kiln::Sprite>> m_arrAnimationSprites;
};
KILN_RECORD(GhostSpriteEffectDesc, n, m_eType, m_arrAnimationSprites)

struct GhostAnimatorEffectDesc {
    std::string n;
    EGhostEffectType m_eType = EGhostEffectType::HIGHLIGHT;
    std::string m_pEffectPref;
};
KILN_RECORD(GhostAnimatorEffectDesc, n, m_eType, m_pEffectPref)

struct InteractiveEffectDesc {
    std::string n;
    EInteractiveObjectType m_eType = EInteractiveObjectType::NULL_;
};
KILN_RECORD(InteractiveEffectDesc, n, m_eType)

}  // namespace nomzo
