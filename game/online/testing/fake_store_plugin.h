/*
 * Replays scripted answers through the library's sink on a worker thread, but joins that thread
 * before a buy or restore returns, so by then the sink has received every message. InitKilnIAPLib
 * has to come first, since it stores the sink and receiver name that Send uses. A test fills the
 * prices and answer lists beforehand and reads the recorded calls afterwards.
 */
#pragma once
// A store that answers from a worker thread, as a real one may: each buy and
// restore is answered with the scripted messages, sent through the sink the
// library gave at initialisation. Records what it was asked.
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/online/purchases/store_plugin.h"

namespace nomzo::testing_support {

class FakeStorePlugin final : public IStorePlugin {
public:
    struct Message {
        std::string operation;
        nlohmann::json body;
    };

    // Destroying a thread that is still joinable would end the program.
    ~FakeStorePlugin() override { Join(); }

    void InitKilnIAPLib(const StoreInitArguments& arguments, StoreMessageSink sink) override {
        std::lock_guard lock(mutex_);
        inits.push_back(arguments);
        receiver_ = arguments.receiverObjectName;
        sink_ = std::move(sink);
    }
    // The first entry with this id wins; an unknown id gives an empty text.
    std::string KilnGetProductPrice(const std::string& id) override {
        std::lock_guard lock(mutex_);
        for (const auto& [product, price] : prices) {
            if (product == id) return price;
        }
        return {};
    }
    std::string KilnGetCurrency() override { return currency; }
    void KilnBuyProduct(const std::string& id, const std::string& context) override {
        {
            // The lock ends with this block. Send waits for the worker, and a sink asking for a
            // price there would deadlock if the mutex were still held.
            std::lock_guard lock(mutex_);
            buys.emplace_back(id, context);
        }
        Send(buyAnswers);
    }
    void KilnRestorePurchases(const std::string& context) override {
        {
            std::lock_guard lock(mutex_);
            restores.push_back(context);
        }
        Send(restoreAnswers);
    }

    // Sends messages now from a worker thread, and waits for it.
    void Send(const std::vector<Message>& messages) {
        // Assigning to a joinable std::thread terminates the program, so an earlier worker is
        // finished first.
        Join();
        // The worker gets its own copy of the messages, independent of the caller's list.
        worker_ = std::thread([this, messages] {
            for (const Message& m : messages) {
                sink_(receiver_, m.operation, m.body.dump());
            }
        });
        Join();
    }
    void Join() {
        if (worker_.joinable()) worker_.join();
    }

    // Only builds the message; it is sent once it stands in buyAnswers or is passed to Send. The
    // game data is a fixed "{}", not the context given to the buy.
    static Message BuyAnswer(const std::string& product, int code) {
        return {"BuyProductCallback",
                {{"szProductId", product},
                 {"szGameSpecificData", "{}"},
                 {"errorDescr", ""},
                 {"errorCode", code}}};
    }
    // Names one product and carries no code; the code of a restore travels in RestoreResult.
    static Message RestoredProduct(const std::string& product) {
        return {"RestoreTransactionCallback", {{"szProductId", product}}};
    }
    static Message RestoreResult(int code) {
        return {"RestorePurchasesCallback",
                {{"szGameSpecificData", "{}"}, {"errorDescr", ""}, {"errorCode", code}}};
    }

    std::vector<std::pair<std::string, std::string>> prices;
    std::string currency;
    std::vector<Message> buyAnswers;
    std::vector<Message> restoreAnswers;
    std::vector<StoreInitArguments> inits;
    std::vector<std::pair<std::string, std::string>> buys;
    std::vector<std::string> restores;

private:
    std::mutex mutex_;
    std::thread worker_;
    std::string receiver_;
    StoreMessageSink sink_;
};

}  // namespace nomzo::testing_support
