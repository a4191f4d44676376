#pragma once
// What the game's sound events read of the live round: the in-round music is
// chosen by the coffee break, Nomzo's state, dead ghosts, frightened time and
// the share of pellets eaten, and the tile loops by what lies on Nomzo's tile.
// The round sits above core, so it installs its own access (once, or while a
// round object lives); without one, or while it answers IsRoundLive() false,
// the sounds read no round and choose no in-round music and no tile loop.
namespace nomzo {

class RoundAudioAccess {
public:
    virtual ~RoundAudioAccess() = default;

    // A round object with its stage maze, Nomzo, ghosts manager and level
    // manager exists.
    virtual bool IsRoundLive() = 0;
    // The stage maze's m_bIsInCoffeebreak.
    virtual bool IsInCoffeebreak() = 0;
    // Nomzo's state is DYING or END.
    virtual bool IsNomzoDyingOrEnded() = 0;
    // GhostsManager::IsAnyGhostDead.
    virtual bool IsAnyGhostDead() = 0;
    // LevelManager::IsBlueTimeOn.
    virtual bool IsBlueTimeOn() = 0;
    // LevelManager::totalNumOfPelletsToEat and crtNumOfPelletsEaten.
    virtual int GetTotalNumOfPelletsToEat() = 0;
    virtual int GetCrtNumOfPelletsEaten() = 0;
    // Nomzo::CanEatGhosts(bDontCheckTeleportState).
    virtual bool NomzoCanEatGhosts(bool bDontCheckTeleportState) = 0;
    // Whether the stage maze has a tile of this id.
    virtual bool HasTile(int cellId) = 0;
    // Whether that tile's current contents hold a maze object of this kind
    // (EInteractiveObjectType as its number); false without the tile.
    virtual bool TileHasContentOfType(int cellId, int eInteractiveObjectType) = 0;

    // The installed access, or null.
    static RoundAudioAccess* Current();
    // Installs `access` (not owned) and returns the one it replaces.
    static RoundAudioAccess* Install(RoundAudioAccess* access);
};

}  // namespace nomzo
