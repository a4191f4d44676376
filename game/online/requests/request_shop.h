#pragma once
// The shop's endpoints: the offers the backend sells, an in-game offer
// bought for in-game currency, a locked maze bought, and a continue bought in
// a lost game. The backend holds the authoritative wallet; a buy answer may
// carry the player's currencies, which the client copies into its wallet.
//
// The records these answers touch (the wallet, the offers, the mazes
// catalogue, the continue) belong to the layers above; the requests reach
// them as JSON values through ShopOnlinePort.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/online/request_base.h"
#include "kiln/core/port.h"
#include "kiln/services/expected.h"

namespace nomzo {

struct ShopOnlinePort : kiln::Port<ShopOnlinePort> {
    using Json = nlohmann::json;

    // Reads an offers answer (the login answer's offer configurations, item
    // bundles and store products) into the economy; the error says why not.
    std::function<kiln::Expected<void>(const std::string& body)> applyOffersAnswer;
    // The in-game offer of that id as its record's JSON; nullopt when unknown.
    std::function<std::optional<Json>(int offerId)> ingameOffer;
    // Applies the local parts of the offer's price and reward; false when
    // the offer is unknown.
    std::function<bool(int offerId)> executeLocalBuy;
    // The not-enough-funds reaction for the offer's first price item (none
    // when the offer is unknown).
    std::function<void(int offerId)> showNotEnoughFundsForOffer;
    // The catalogue's record of a maze as JSON; nullopt when unknown.
    std::function<std::optional<Json>(int mazeId)> catalogueMaze;
    // The catalogue's record of the maze of that id takes the received one.
    std::function<void(const Json& maze)> copyIntoCatalogue;
    // Prepares the maze-unlocked popup with the record and opens it.
    std::function<void(const Json& maze)> showMazeUnlocked;
    // The not-enough-funds reaction for that many tokens.
    std::function<void(int tokens)> showNotEnoughTokens;
    // The catalogue counts as never checked and is checked again, which
    // opens the mazes screen.
    std::function<void()> refreshMazeList;
    // The wallet takes the listed currencies (a "currencies" list).
    std::function<void(const Json& currencies)> refreshInventory;
    // The continue feature: its step, its current game's buy body ("{}"
    // without settings) and the outcome of a buy (EApplyContinueStatus).
    std::function<int()> continueStep;
    std::function<std::string()> continueBuyBody;
    std::function<void(int status)> onContinueResult;
};

class RequestPlayerOffers final : public NetRequestBase {
public:
    explicit RequestPlayerOffers(RequestManager* controller, bool bShowPopupError = false);
    void StartRequest() override;
    void ProcessResponse(bool success) override;

protected:
    std::string sRequestName() const override { return "player/offers"; }
};

class RequestBuyIngameOffer final : public NetRequestBase {
public:
    RequestBuyIngameOffer(RequestManager* controller, bool bShowPopupError, int nOfferId,
                          std::function<void(bool)> menuCallback);
    void StartRequest() override;
    void ProcessResponse(bool success) override;

    int m_nOfferId = -1;
    std::function<void(bool)> m_aMenuCallback;

protected:
    std::string sRequestName() const override {
        return "player/offers/buy?offerId=" + std::to_string(m_nOfferId);
    }

private:
    void ReactToFailure();
};

class RequestBuyMaze final : public NetRequestBase {
public:
    RequestBuyMaze(RequestManager* controller, bool bShowPopupError, int nMazeID);
    void StartRequest() override;
    void ProcessResponse(bool success) override;
    // Closes the error popup and has the catalogue checked again.
    static void NeedRefreshMazeList();

    int m_nMazeID = -1;

protected:
    std::string sRequestName() const override { return "buy/maze/" + std::to_string(m_nMazeID); }

private:
    void ReactToFailure();
};

class RequestBuyContinue final : public NetRequestBase {
public:
    explicit RequestBuyContinue(RequestManager* controller, bool bShowPopupError = true);
    void StartRequest() override;
    void ProcessResponse(bool success) override;

protected:
    std::string sRequestName() const override;
};

// The handler-built error popup: no title, the text, one left OK button;
// OK and the back key run `action` (closing the popup when it is empty).
void ShowRequestErrorPopup(const std::string& text, std::function<void()> action = {});

}  // namespace nomzo
