#pragma once
// The entry to the device's social game platform (sign-in, the signed-in
// player, platform leaderboards and achievements). The desktop has no social
// platform: every question answers that there is none and that nobody is
// signed in, and every action does nothing. A sign-in still reports its
// result, one failed sign-in on the next frame, because the account's
// sign-in handler (PlayerManager) is what ends the connect button's wait.
//
// zkSocialManager is a scene component: the first one claims the instance
// and survives scene loads; a later one destroys its object.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace kiln {
class Texture;
}

namespace nomzo {

KILN_ENUM(ESocialPlatform, int, NONE = 0, SERVER = 1, GAMECENTER = 3, GOOGLEPLAY = 4);

// A player's presence on a platform, as platforms report it.
KILN_ENUM(ESocialUserState, int, Online = 0, OnlineAndAway = 1, OnlineAndBusy = 2, Offline = 3,
          Playing = 4);

// A player on a social platform.
class zkSocialUserProfile {
public:
    virtual ~zkSocialUserProfile() = default;

    const std::string& id() const { return m_sID; }
    void set_id(std::string value) { m_sID = std::move(value); }
    const std::string& userName() const { return m_sUserName; }
    void set_userName(std::string value) { m_sUserName = std::move(value); }
    const std::shared_ptr<kiln::Texture>& image() const { return m_pImage; }
    void set_image(std::shared_ptr<kiln::Texture> value) { m_pImage = std::move(value); }
    bool isFriend() const { return m_bIsFriend; }
    void set_isFriend(bool value) { m_bIsFriend = value; }
    ESocialUserState state() const { return m_eUserState; }
    void set_state(ESocialUserState value) { m_eUserState = value; }
    const std::string& AvatarURL() const { return m_sAvatarURL; }
    void set_AvatarURL(std::string value) { m_sAvatarURL = std::move(value); }

protected:
    std::string m_sID;
    std::string m_sUserName;
    std::shared_ptr<kiln::Texture> m_pImage;
    bool m_bIsFriend = false;
    ESocialUserState m_eUserState = ESocialUserState::Offline;
    std::string m_sAvatarURL;
};

// The player signed in on a platform. Without a platform nothing signs in,
// so its own sign-in and friends calls do nothing.
class zkSocialLocalUser : public zkSocialUserProfile {
public:
    bool authenticated() const { return m_bAuthenticated; }
    const std::vector<std::shared_ptr<zkSocialUserProfile>>& friends() const {
        return m_arrFriends;
    }
    bool underage() const { return m_bUnderage; }

    void Authenticate(const std::function<void(bool)>& /*callback*/) {}
    void Authenticate(const std::function<void(bool, std::string)>& /*callback*/) {}
    void LoadFriends(const std::function<void(bool)>& /*callback*/) {}

protected:
    bool m_bAuthenticated = false;
    std::vector<std::shared_ptr<zkSocialUserProfile>> m_arrFriends;
    bool m_bUnderage = false;
};

// One platform's entry with its signed-in user.
class zkSocialPlatform {
public:
    zkSocialLocalUser SocialLocalUser;
};

// Social settings; nothing reads them while no platform is connected.
struct zkSocialManagerParameters {
    std::string FB_INVITE_LINK;
    std::string FB_INVITE_IMAGE;
    std::int64_t REFRESH_TIME_FOR_AVATARS = 0;
    std::function<void()> NetworkNotReachableMethod;
};

class zkSocialManager : public kiln::Component {
    KILN_COMPONENT(zkSocialManager);

public:
    // The registered instance, or null.
    static zkSocialManager* Instance() { return s_instance_.Get(); }

    ESocialPlatform GetCurrentPlatformSpecificSocialType() const { return ESocialPlatform::NONE; }
    // The platform whose local user is the signed-in player; null: nobody.
    zkSocialPlatform* GetCurrentPlatformSpecificSocial() const { return nullptr; }
    zkSocialPlatform* GetSocialPlatform(ESocialPlatform /*eSocialPlatform*/) const {
        return nullptr;
    }
    bool IsUserAuthenticated(ESocialPlatform /*eSocialPlatform*/) const { return false; }
    bool CanRequestLogin(ESocialPlatform /*eSocialPlatform*/) const { return false; }

    // Reports one failed sign-in to PlayerManager.OnSocialLoginCallback on
    // the next frame (logged when no account manager is there to hear it).
    void Authenticate(ESocialPlatform eSocialPlatform, bool callNetworkConnectionMethod);

    void LoadUserDetails(ESocialPlatform, bool) {}
    void LoadUserAvatar(ESocialPlatform, bool) {}
    void Share(ESocialPlatform, bool) {}
    void GetFriends(ESocialPlatform, bool) {}
    void InviteFriend(ESocialPlatform, bool) {}
    void Logout(ESocialPlatform, bool) {}
    void ShowLeaderboard(ESocialPlatform, bool) {}
    void ShowAchievments(ESocialPlatform, bool) {}
    void SubmitLeaderboardScore(ESocialPlatform, const std::string& /*leaderboardID*/,
                                std::int64_t /*score*/, bool) {}
    void SubmitAchievmentProgress(ESocialPlatform, const std::string& /*achievementID*/,
                                  double /*progress*/, bool) {}
    void LoadScores(ESocialPlatform, const std::string& /*leaderboardID*/, bool) {}
    // Whether loading started: never.
    bool LoadAchievements(ESocialPlatform, bool) { return false; }

    static void RegisterSocialPlatform(ESocialPlatform) {}
    static void RunRoutine(const std::function<void()>& /*action*/) {}

    void OnCreated() override;
    void OnDestroyed() override;

    static void ResetForTests() { s_instance_.Reset(); }

private:
    bool duplicate_ = false;
    static inline kiln::Handle<zkSocialManager> s_instance_;
};

}  // namespace nomzo
