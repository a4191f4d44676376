#pragma once
// The purchase library's plain types: the store's result codes, the market
// kinds, the promotion groups that maze packs are sold by, the purchase
// context handed to the store with every buy and restore, and the product
// catalogue records.
#include <cstdint>
#include <string>
#include <vector>

#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

// The result codes of the store's buy and restore answers. The game makes 666
// itself when a restore gets no answer in time.
KILN_ENUM(eIAP_ErrorCode, int, NONE = -1, IAP_ERROR_TRANSACTION_NOT_VALID = 0,
          IAP_ERROR_NO_ACCOUNT_SET = 1, IAP_ERROR_TRANSACTION_IN_PROGRESS = 2,
          IAP_ERROR_SERVER_DOWN = 3, IAP_ERROR_INVALID_REQUEST = 4,
          IAP_ERROR_PURCHASE_CANCELLED = 5, IAP_ERROR_NO_CONNECTION = 6,
          IAP_ERROR_SERVER_ADDRESS_NOT_SET = 7, IAP_ERROR_ITEM_ALREADY_OWNED = 8,
          IAP_ERROR_EXCEPTION = 666, IAP_ERROR_APP_NOT_FOUND = 1000,
          IAP_ERROR_TOKEN_NOT_FOUND = 1100, IAP_ERROR_TOKEN_USED = 1200,
          IAP_ERROR_RESTORE_NO_ITEMS = 1300, IAP_ERROR_SK_UNKNOWN = 2000,
          IAP_ERROR_SK_CLIENT_INVALID = 2001, IAP_ERROR_SK_PAYMENT_CANCELLED = 2002,
          IAP_ERROR_SK_PAYMENT_INVALID = 2003, IAP_ERROR_SK_PAYMENT_NOT_ALLOWED = 2004,
          IAP_ERROR_SK_PRODUCT_NOT_AVAILABLE = 2005);

KILN_ENUM(MarketType, int, None = -1, iOS = 0, Android_Google = 1, Count = 2);

// The sets of licensed mazes that are sold, restored and unlocked together.
KILN_ENUM(EPromotionGroupId, int, NONE = 0, QUILLO_BRUTO = 1, QUILLO_GLIMRA = 2, QUILLO_JOMO = 3,
          QUILLO_GORVIK = 4, QUILLO_KRILLO = 5, QUILLO_SUCRA = 6, QUILLO_HUBBO = 7,
          QUILLO_SKARN = 8, QUILLO_IVORA = 9, QUILLO_NIVRA = 10, QUILLO_TALU = 11,
          QUILLO_LIREL = 12, QUILLO_YELVI = 13, QUILLO_MIRRU = 14, QUILLO_BERRIT = 15,
          QUILLO_ORLENA = 16, QUILLO_WIYANA = 17, QUILLO_LUNETTA = 18, QUILLO_FANYA = 19,
          QUILLO_RENZI = 20, QUILLO_TRESSA = 21, QUILLO_CAT_NMI = 22, QUILLO_BUNNY = 23,
          QUILLO_KRAG = 24, QUILLO_VASKO = 25, QUILLO_QUIZZET = 26, QUILLO_NOMZO = 27,
          QUILLO_CLOWN = 28, QUILLO_PERKA = 29, QUILLO_FAT_BUNNY = 30, QUILLO_KORRO = 31,
          QUILLO_SEWER_SHARK = 32, QUILLO_MOBBLE = 33, QUILLO_SELKA = 34);

KILN_ENUM(EPromotionCampaignId, int, NONE = 0, QUILLO = 1);

// The purchase context: who buys what, for the store and its validation
// service. It names the player, so it is never logged.
struct GameSpecificData {
    std::string pid;
    std::int32_t gameId = 0;
    std::string app_v;
    std::string sandbox = "no";
    std::string local_product;
    std::string offer_id;

    GameSpecificData() = default;
    GameSpecificData(std::string pid_, std::int32_t gameId_, std::string appVersion,
                     std::string sandbox_, std::string offerId)
        : pid(std::move(pid_)),
          gameId(gameId_),
          app_v(std::move(appVersion)),
          sandbox(std::move(sandbox_)),
          offer_id(std::move(offerId)) {}

    std::string GetAsJsonString() const;
};
KILN_RECORD(GameSpecificData, pid, gameId, app_v, sandbox, local_product, offer_id)

// One store product id per market, indexed by MarketType.
struct StringArrayInitializer {
    std::vector<std::string> values{"ios", "google play"};

    StringArrayInitializer() = default;
    explicit StringArrayInitializer(std::vector<std::string> v) : values(std::move(v)) {}
    // The id for a market; "" for a market the array has no slot for.
    const std::string& For(MarketType market) const;
};
KILN_RECORD(StringArrayInitializer, values)

struct IAPProductIdentifier {
    std::string productLocalId;
    StringArrayInitializer productIds;
    bool restorable = false;
    std::string title;
    std::string description;
    std::string localPrice;
};
KILN_RECORD(IAPProductIdentifier, productLocalId, productIds, restorable, title, description,
            localPrice)

// An editor catalogue; when the library has one it wins over the file's.
struct IAPProductCatalog {
    std::vector<IAPProductIdentifier> products;
};
KILN_RECORD(IAPProductCatalog, products)

// Ties a store product to the maze pack it sells.
struct ProductPromotionGroup {
    StringArrayInitializer productIds;
    EPromotionGroupId promotionGroupId = EPromotionGroupId::NONE;
};
KILN_RECORD(ProductPromotionGroup, productIds, promotionGroupId)

}  // namespace nomzo
