/*
 * Runs a bundle manager against a loopback server and checks how it fetches a group of bundles:
 * queueing, transfer, verification, error states, retry and stop. A test prepares the server's
 * answers, merges a list with Receive, calls Start and then pumps RunUntil until Settled says that
 * the batch has come to rest. Receive must come before Start, because the batch is drawn from the
 * entries that the merge left TO_DOWNLOAD. Results are read from the manager's state, its recorded
 * notifications, the download folder and the server's request log.
 */
#include "game/core/bundles/ab_download.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "game/core/testing/ab_test_support.h"
#include "kiln/services/crypto.h"

namespace nomzo {
namespace {

using namespace testing_support;
using Fault = kiln::LoopbackAnswer::Fault;

// Only the texts bundle is shipped with the list. The bundles a_ and b_ start as packed data in
// the fixture, and the manager hears of them through Receive, so a test may list one without
// serving it.
class AssetBundlesDownloadTest : public AssetBundlesTest {
protected:
    void SetUp() override {
        AssetBundlesTest::SetUp();
        texts_ = TextsBundle("mandatory_texts", "OK");
        Ship(texts_, Group::MANDATORY);
        WriteShippedList(MakeList({MakeGroup(Group::MANDATORY, {texts_.Entry()})}));
        a_ = DataBundle("bundle_a", 30000);
        b_ = DataBundle("bundle_b", 20000);
        manager_ = MakeManager();
    }

    // Has no trailing slash: the bundle name is joined to it with one, which gives the same paths
    // that Serve and Answer register.
    std::string Address() const { return server_.Url("/cdn/COFFEEBREAKS"); }
    // Answers every GET of the bundle with its bytes, a few kB per piece.
    void Serve(const PackedBundle& bundle, std::size_t chunk = 4096) {
        kiln::LoopbackAnswer answer;
        answer.body = bundle.Text();
        answer.chunkBytes = chunk;
        // The pauses spread a body over time so that progress can be seen: 30000 bytes in pieces
        // of 4096 make 8 pieces with 3 ms between them. A chunk of 0 also drops the pause.
        answer.chunkPause = std::chrono::milliseconds(chunk ? 3 : 0);
        server_.SetAnswer("GET", "/cdn/COFFEEBREAKS/" + bundle.name, answer);
    }
    // Sets a raw answer for faults and error statuses. A later Answer or Serve for the same name
    // replaces it, which is how the retry tests turn a failing server into a working one.
    void Answer(const std::string& name, kiln::LoopbackAnswer answer) {
        server_.SetAnswer("GET", "/cdn/COFFEEBREAKS/" + name, std::move(answer));
    }
    // The backend's list for COFFEEBREAKS, merged in: every entry TO_DOWNLOAD.
    void Receive(std::vector<AssetBundlesListElementAsset> entries, std::string address = "") {
        // An empty address stands for the loopback server's own, so only tests that want to point
        // elsewhere pass one. Empty entries leave the group with nothing to fetch, which the
        // looping tests use as a reset.
        const AssetBundlesList received = MakeList({MakeGroup(
            Group::COFFEEBREAKS, std::move(entries), address.empty() ? Address() : address)});
        // The group is announced first, then the list for it is merged.
        manager_->PrepareList(std::make_shared<AssetBundlesManagerAbstract::GroupTypeList>(
            AssetBundlesManagerAbstract::GroupTypeList{Group::COFFEEBREAKS}));
        manager_->UpdateAssetBundlesRMS(&received);
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // goes on with its next line.
        ASSERT_EQ(manager_->GetState(), ABState::LIST_DOWNLOAD_DONE);
    }
    void Start() { manager_->StartDownloadAllAssetsFromGroup(Group::COFFEEBREAKS); }
    // Error and warning states count as settled too, so a test must still check which state was
    // reached. It is also true before Start, when the state is LIST_DOWNLOAD_DONE, so waiting on
    // it makes sense only after a start.
    bool Settled() const {
        const ABState s = manager_->GetState();
        return s != ABState::BUNDLES_DOWNLOAD_START && s != ABState::BUNDLES_DOWNLOAD_IN_PROGRESS;
    }
    // Keeps order and repeats, so a bundle asked for twice shows up twice.
    std::vector<std::string> RequestedPaths() const {
        std::vector<std::string> paths;
        for (const auto& r : server_.Requests()) paths.push_back(r.path);
        return paths;
    }
    Path Downloaded(const std::string& name) { return DownloadFolder(Group::COFFEEBREAKS) / name; }

    PackedBundle texts_;
    PackedBundle a_;
    PackedBundle b_;
};

TEST_F(AssetBundlesDownloadTest, AMergedListThenTwoVerifiedDownloadsWithProgress) {
    Serve(a_);
    Serve(b_);
    Receive({a_.Entry(), b_.Entry()});
    ASSERT_EQ(Entry(Group::COFFEEBREAKS, "bundle_a")->loc, Loc::TO_DOWNLOAD);

    Start();
    // The state and the counters are already set when Start returns, before any frame has run, so
    // nothing has been subtracted from the remaining count yet.
    EXPECT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_IN_PROGRESS);
    const std::uint64_t total = a_.bytes.size() + b_.bytes.size();
    EXPECT_EQ(manager_->GetBundlesDownloadTotal(), total);
    EXPECT_EQ(manager_->GetBundlesDownloadRemaining(), total);

    std::uint64_t lowestRemaining = total;
    ASSERT_TRUE(RunUntil([&] {
        // The predicate doubles as a sampler: it notes the remaining count on each poll while the
        // batch runs, because the counters belong to a batch that is reset once it is over.
        lowestRemaining = std::min(lowestRemaining, manager_->GetBundlesDownloadRemaining());
        return Settled();
    }));
    EXPECT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_DONE);
    EXPECT_EQ(manager_->finished.back(), DownloadType::ASSET_BUNDLE);
    // Progress came in several reports, each the increase since the last,
    // and each file's done report carries all of its bytes; the remaining
    // count fell while they arrived.
    const std::vector<std::uint64_t>& reports = manager_->progress;
    EXPECT_GT(reports.size(), 4u);
    const auto doneA = std::find(reports.begin(), reports.end(), a_.bytes.size());
    ASSERT_NE(doneA, reports.end());
    // For a size of 30000, reports of 4096, 4096 and so on may precede the one of 30000, and those
    // before it must not add up to more than 30000. The typed zero makes the sum 64 bits wide,
    // since accumulate adds in the type of its start value.
    EXPECT_LE(std::accumulate(reports.begin(), doneA, std::uint64_t{0}), a_.bytes.size());
    // Searching from just past the first done report also proves the order: the second bundle
    // finishes after the first, and its done report is the last of the batch.
    const auto doneB = std::find(doneA + 1, reports.end(), b_.bytes.size());
    ASSERT_NE(doneB, reports.end());
    EXPECT_EQ(doneB + 1, reports.end());
    EXPECT_LE(std::accumulate(doneA + 1, doneB, std::uint64_t{0}), b_.bytes.size());
    EXPECT_LT(lowestRemaining, total);
    EXPECT_TRUE(manager_->errors.empty());

    for (const PackedBundle* bundle : {&a_, &b_}) {
        EXPECT_EQ(Entry(Group::COFFEEBREAKS, bundle->name)->loc, Loc::DOWNLOADED);
        EXPECT_EQ(kiln::crypto::Md5HexOfFile(Downloaded(bundle->name)), bundle->md5);
    }
    EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{"/cdn/COFFEEBREAKS/bundle_a",
                                                          "/cdn/COFFEEBREAKS/bundle_b"}));
    // Stored after each bundle, and loadable from the download folder.
    auto stored = ReadStoredList();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->FindListElement(Group::COFFEEBREAKS)->FindListElementAsset("bundle_b")->loc,
              Loc::DOWNLOADED);
    EXPECT_TRUE(manager_->LoadAsset<kiln::DataAsset>("bundle_b", "bundle_b"));
}

TEST_F(AssetBundlesDownloadTest, ABatchWithNothingToFetchEndsAtOnce) {
    Receive({a_.Entry()});
    AssetBundlesListElementAsset* entry = manager_->GetAssetBundleElement("bundle_a", false);
    // Changes the manager's own entry through the pointer, after the merge had set it to
    // TO_DOWNLOAD. The group then has no entry left to queue, and the batch finishes inside Start
    // without a frame.
    entry->loc = Loc::DOWNLOADED;
    Start();
    EXPECT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_DONE);
    EXPECT_EQ(manager_->finished.size(), 2u);  // the list, then the batch
    EXPECT_EQ(server_.RequestCount(), 0u);
    // The batch is reset after its notification, not before.
    EXPECT_TRUE(manager_->queueAtFinish.back());
    EXPECT_EQ(manager_->GetBundlesToDownloadList(), nullptr);
}

// One way for a transfer to go wrong and the outcome expected. With listTheServedHash unset the
// entry keeps the true hash and size of the bundle; with it set the MD5 check passes, so that only
// the trial open can reject the file.
struct RejectedCase {
    const char* what;
    std::function<kiln::LoopbackAnswer(const PackedBundle&)> answer;
    // The list claims the served bytes' hash (a file that is not a bundle).
    bool listTheServedHash;
    ABState state;
    std::int32_t code;  // of the error notification, when one is expected
    bool checkFailed;   // arrived but failed the MD5 or the trial open
};

TEST_F(AssetBundlesDownloadTest, RejectedTransfersAndFiles) {
    const std::vector<RejectedCase> cases = {
        {"corrupted body",
         [](const PackedBundle& b) {
             kiln::LoopbackAnswer a;
             a.body = b.Text();
             // Flips a single bit and keeps the length, so the hash is what gives the damage away.
             a.body[a.body.size() / 2] ^= 0x20;
             return a;
         },
         false, ABState::BUNDLES_DOWNLOAD_FILE_HASH_ERROR, 0, true},
        {"truncated body",
         [](const PackedBundle& b) {
             kiln::LoopbackAnswer a;
             a.body = b.Text();
             a.fault = Fault::CutShort;
             // A connection that breaks has no HTTP status to report, so the expected code is -1;
             // the rows with a status expect that status as the code.
             a.faultAfterBytes = 1000;
             return a;
         },
         false, ABState::BUNDLES_DOWNLOAD_ERROR, -1, false},
        {"not a bundle of ours",
         [](const PackedBundle&) {
             kiln::LoopbackAnswer a;
             a.body = "PK\x03\x04 this is no bundle at all";
             return a;
         },
         true, ABState::BUNDLES_DOWNLOAD_FILE_HASH_ERROR, 0, true},
        {"a scene that does not build",
         [](const PackedBundle&) {
             kiln::LoopbackAnswer a;
             a.body = BrokenSceneBundle("bundle_a", "sc_Broken").Text();
             return a;
         },
         true, ABState::BUNDLES_DOWNLOAD_FILE_HASH_ERROR, 0, true},
        {"a text table that does not read",
         [](const PackedBundle&) {
             kiln::LoopbackAnswer a;
             a.body = TextsBundle("bundle_a", R"(x"}, "READY": 7, "z": {"m_sValue": ")").Text();
             return a;
         },
         true, ABState::BUNDLES_DOWNLOAD_FILE_HASH_ERROR, 0, true},
        {"far more than listed",
         [](const PackedBundle& b) {
             kiln::LoopbackAnswer a;
             // Appends 4 MiB (4194304 bytes) while the entry still lists the real size. The
             // expected result is a transfer error with -1, not a hash error, so the excess must
             // be caught before the file check.
             a.body = b.Text() + std::string(std::size_t{4} << 20, 'x');
             return a;
         },
         false, ABState::BUNDLES_DOWNLOAD_ERROR, -1, false},
        {"not found",
         [](const PackedBundle&) {
             kiln::LoopbackAnswer a;
             a.status = 404;
             a.body = "missing";
             return a;
         },
         false, ABState::BUNDLES_DOWNLOAD_ERROR, 404, false},
        {"not modified",
         [](const PackedBundle&) {
             kiln::LoopbackAnswer a;
             // A 304 brings no file, so it has to count as a failure although it is not a 4xx or
             // 5xx status.
             a.status = 304;
             return a;
         },
         false, ABState::BUNDLES_DOWNLOAD_ERROR, 304, false},
    };
    for (const RejectedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Built once and kept, so that the hash listed below is taken from the very bytes the
        // server sends.
        const kiln::LoopbackAnswer answer = c.answer(a_);
        Answer("bundle_a", answer);
        AssetBundlesListElementAsset entry = a_.Entry();
        if (c.listTheServedHash) {
            entry.hash = kiln::crypto::Md5Hex(answer.body);
            entry.size = answer.body.size();
        }
        Receive({entry, b_.Entry()});
        // Cleared after Receive, so that the counts below cover this case's download alone and
        // nothing from earlier rounds on the same manager.
        manager_->errors.clear();
        manager_->wrongHash.clear();
        manager_->wrongBundle.clear();

        Start();
        ASSERT_TRUE(RunUntil([&] { return Settled(); }));
        EXPECT_EQ(manager_->GetState(), c.state);
        EXPECT_EQ(Entry(Group::COFFEEBREAKS, "bundle_a")->loc, Loc::TO_DOWNLOAD);
        EXPECT_FALSE(kiln::Files::FileExists(Downloaded("bundle_a")));
        // A failed batch keeps its queue for Retry, whereas a finished one drops it and the getter
        // returns null.
        ASSERT_TRUE(manager_->GetBundlesToDownloadList());
        const auto& queue = *manager_->GetBundlesToDownloadList();
        // The failed bundle is held in exactly one place. After a failed check the queue has both
        // bundles and no current file is set; after a transfer error the queue has one and the
        // current file is the other. Retry depends on this to fetch it once.
        if (c.checkFailed) {
            // The file went and the bundle heads the queue for the retry.
            EXPECT_TRUE(manager_->errors.empty());
            EXPECT_EQ(manager_->wrongHash.size() + manager_->wrongBundle.size(), 1u);
            // The line above allows one notification in total; this one says which. The corrupted
            // body must report a wrong hash, and the rows whose listed hash matches must report a
            // wrong bundle.
            EXPECT_EQ(manager_->wrongBundle.size(), c.listTheServedHash ? 1u : 0u);
            ASSERT_EQ(queue.size(), 2u);
            EXPECT_EQ(queue.front().elementName, "bundle_a");
            EXPECT_FALSE(manager_->IsCurrentDownloadFileDataSet());
        } else {
            // The transfer stays pending; the bundle is off the queue.
            ASSERT_EQ(manager_->errors.size(), 1u);
            EXPECT_EQ(manager_->errors[0].code, c.code);
            EXPECT_EQ(manager_->errors[0].type, DownloadType::ASSET_BUNDLE);
            ASSERT_EQ(queue.size(), 1u);
            EXPECT_EQ(queue.front().elementName, "bundle_b");
            EXPECT_EQ(manager_->GetCurrentDownloadFileData().name, "bundle_a");
        }
        // Reset the group for the next case.
        Receive({});
    }
}

TEST_F(AssetBundlesDownloadTest, AStalledTransferEndsWithANetworkError) {
    kiln::LoopbackAnswer stall;
    stall.body = a_.Text();
    stall.fault = Fault::StallAfterPart;
    stall.faultAfterBytes = 2000;
    Answer("bundle_a", stall);
    Receive({a_.Entry()});
    Start();
    // The server goes silent after 2000 bytes without closing, so the transfer has to give up by
    // itself, and the limit here must leave it time to do so.
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, std::chrono::milliseconds(10000)));
    EXPECT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_ERROR);
    ASSERT_EQ(manager_->errors.size(), 1u);
    EXPECT_EQ(manager_->errors[0].code, -1);
    EXPECT_FALSE(manager_->errors[0].message.empty());
    EXPECT_TRUE(manager_->IsCurrentDownloadFileDataSet());
    EXPECT_FALSE(kiln::Files::FileExists(Downloaded("bundle_a")));
}

// These checks come before a bundle is taken off the queue, so each refusal leaves one queued
// entry and no current file. That lets the cases share a single Receive and start the same group
// again and again.
TEST_F(AssetBundlesDownloadTest, ChecksBeforeATransferLeaveTheQueueAsItIs) {
    struct Case {
        const char* what;
        ENetworkReachability reachability;
        std::uint64_t freeBytes;
        ABState state;
    };
    const std::uint64_t buffer = AssetBundlesSettingsAbstract::kMinDiskSpaceBuffer;
    const std::uint64_t size = a_.bytes.size();
    const std::vector<Case> cases = {
        {"no network", ENetworkReachability::NOT_REACHABLE, std::uint64_t{1} << 40,
         ABState::BUNDLES_DOWNLOAD_NO_INTERNET_ERROR},
        {"mobile data", ENetworkReachability::MOBILE_DATA, std::uint64_t{1} << 40,
         ABState::BUNDLES_DOWNLOAD_MOBILE_DATA_WARNING},
        {"too little space", ENetworkReachability::LOCAL_NETWORK, size + buffer - 100,
         ABState::BUNDLES_DOWNLOAD_DISK_SPACE_ERROR},
        {"space for exactly the file and the margin", ENetworkReachability::LOCAL_NETWORK,
         size + buffer, ABState::BUNDLES_DOWNLOAD_DISK_SPACE_ERROR},
    };
    Receive({a_.Entry()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetReachability(c.reachability);
        freeBytes_ = c.freeBytes;
        manager_->errors.clear();
        manager_->diskSpace.clear();
        manager_->mobileData.clear();
        Start();
        EXPECT_EQ(manager_->GetState(), c.state);
        ASSERT_TRUE(manager_->GetBundlesToDownloadList());
        EXPECT_EQ(manager_->GetBundlesToDownloadList()->size(), 1u);
        EXPECT_FALSE(manager_->IsCurrentDownloadFileDataSet());
        switch (c.state) {
            case ABState::BUNDLES_DOWNLOAD_NO_INTERNET_ERROR:
                ASSERT_EQ(manager_->errors.size(), 1u);
                EXPECT_EQ(manager_->errors[0].code, -666);
                break;
            case ABState::BUNDLES_DOWNLOAD_MOBILE_DATA_WARNING:
                EXPECT_EQ(manager_->mobileData, std::vector<std::uint64_t>{size});
                // The notification carries the size of the batch, here the one file. The braces
                // build a vector with one element of that value, not a vector of that many
                // elements.
                break;
            default:
                EXPECT_EQ(manager_->diskSpace,
                          std::vector<std::uint64_t>{size + buffer - c.freeBytes});
                break;
        }
    }
    // Runs a few more frames so that a request sent late by one of the refused starts would show
    // up in the count.
    Frames(3);
    EXPECT_EQ(server_.RequestCount(), 0u);

    // Consent to mobile data lets the retry go ahead, also when the free
    // space cannot be told.
    SetReachability(ENetworkReachability::MOBILE_DATA);
    freeBytes_ = AssetBundlesUtilsAbstract::kUnknownAvailableSpace;
    Serve(a_);
    // Clearing this flag is how the consent is given; Retry then works on the queue that the
    // refused starts left behind.
    manager_->waitingForUserConfirmationToUseMobileData = false;
    manager_->Retry();
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_DONE);
}

TEST_F(AssetBundlesDownloadTest, SizesThatDoNotFitAreNotEnoughSpace) {
    AssetBundlesListElementAsset huge1 = a_.Entry();
    AssetBundlesListElementAsset huge2 = b_.Entry();
    // Each size is 2^63, so the two add up to 2^64, which wraps to 0 in 64 bits. Summed
    // carelessly, the batch would seem to need no space at all; the expected shortage is the
    // largest value instead.
    huge1.size = std::numeric_limits<std::uint64_t>::max() / 2 + 1;
    huge2.size = std::numeric_limits<std::uint64_t>::max() / 2 + 1;
    Receive({huge1, huge2});
    Start();
    EXPECT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_DISK_SPACE_ERROR);
    EXPECT_EQ(manager_->diskSpace,
              std::vector<std::uint64_t>{std::numeric_limits<std::uint64_t>::max()});
}

TEST_F(AssetBundlesDownloadTest, RetryResumesThePendingFileFirst) {
    kiln::LoopbackAnswer failing;
    failing.status = 503;
    Answer("bundle_a", failing);
    Serve(b_);
    Receive({a_.Entry(), b_.Entry()});
    Start();
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    ASSERT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_ERROR);

    Serve(a_);
    manager_->Retry();
    // Retry puts the state back to in progress before it returns, so the wait below cannot end on
    // the old error state.
    EXPECT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_IN_PROGRESS);
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_DONE);
    // The first batch stopped at the failure without asking for the second bundle. Retry repeats
    // the pending file and only then goes on to the queue.
    EXPECT_EQ(RequestedPaths(),
              (std::vector<std::string>{"/cdn/COFFEEBREAKS/bundle_a", "/cdn/COFFEEBREAKS/bundle_a",
                                        "/cdn/COFFEEBREAKS/bundle_b"}));
    EXPECT_EQ(Entry(Group::COFFEEBREAKS, "bundle_a")->loc, Loc::DOWNLOADED);
    EXPECT_EQ(Entry(Group::COFFEEBREAKS, "bundle_b")->loc, Loc::DOWNLOADED);
}

TEST_F(AssetBundlesDownloadTest, RetryAfterARejectedFileStartsWithIt) {
    kiln::LoopbackAnswer corrupted;
    corrupted.body = a_.Text();
    // Changes one bit of one byte, so the file arrives in full and fails the MD5 check. Unlike
    // after the 503, the retry finds the bundle at the head of the queue and not as a pending
    // transfer, yet the requests come in the same order.
    corrupted.body[100] ^= 1;
    Answer("bundle_a", corrupted);
    Serve(b_);
    Receive({a_.Entry(), b_.Entry()});
    Start();
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    ASSERT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_FILE_HASH_ERROR);

    Serve(a_);
    manager_->Retry();
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_DONE);
    EXPECT_EQ(RequestedPaths(),
              (std::vector<std::string>{"/cdn/COFFEEBREAKS/bundle_a", "/cdn/COFFEEBREAKS/bundle_a",
                                        "/cdn/COFFEEBREAKS/bundle_b"}));
}

TEST_F(AssetBundlesDownloadTest, AddressesOtherThanHttpsAreRefused) {
    // Covers plain http to another host, a different scheme on the loopback address, and a
    // relative path with no scheme. Each ends as an ordinary download error with code -1.
    for (const std::string address :
         {"http://example.com/cdn", "ftp://127.0.0.1/cdn", "v1/Android/COFFEEBREAKS"}) {
        SCOPED_TRACE(address);
        Receive({a_.Entry()}, address);
        manager_->errors.clear();
        Start();
        ASSERT_TRUE(RunUntil([&] { return Settled(); }));
        EXPECT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_ERROR);
        ASSERT_EQ(manager_->errors.size(), 1u);
        EXPECT_EQ(manager_->errors[0].code, -1);
        Receive({});
    }
    EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(AssetBundlesDownloadTest, AStopEndsTheTransferAndRetryStartsTheFileAgain) {
    kiln::LoopbackAnswer stall;
    stall.body = a_.Text();
    stall.fault = Fault::StallAfterPart;
    stall.faultAfterBytes = 5000;
    Answer("bundle_a", stall);
    Receive({a_.Entry()});
    Start();
    // Waits for the first progress report, so that the stop hits a transfer that has already
    // received data. The stall after 5000 bytes keeps the file from completing before that.
    ASSERT_TRUE(RunUntil([&] { return !manager_->progress.empty(); }));
    manager_->DisableDownloads();
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_ERROR);
    ASSERT_FALSE(manager_->errors.empty());
    EXPECT_EQ(manager_->errors.back().message, "DOWNLOAD_FORCE_STOPPED");
    EXPECT_EQ(manager_->errors.back().code, -1);
    EXPECT_FALSE(kiln::Files::FileExists(Downloaded("bundle_a")));
    // The stop state is read after one more frame, separately from the error that ended the
    // transfer.
    Frame();
    EXPECT_EQ(manager_->GetStopDownloadsState(),
              AssetBundlesManagerAbstract::StopDownloadsState::STOPPED);

    // Downloads are switched on again before Retry. The stalled answer is replaced as well, and
    // the finished entry shows that the cut-off transfer did not spoil the second attempt.
    manager_->EnableDownloads();
    Serve(a_);
    manager_->Retry();
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_DONE);
    EXPECT_EQ(Entry(Group::COFFEEBREAKS, "bundle_a")->loc, Loc::DOWNLOADED);
}

TEST_F(AssetBundlesDownloadTest, NotReadyRefusesEveryStart) {
    auto* early = MakeManager(SpecificData(), false);  // a duplicate, never registered
    // Calls made before the manager is ready are recorded by method name in call order, and Retry
    // is refused just as the first start is.
    early->StartDownloadAllAssetsFromGroup(Group::COFFEEBREAKS);
    early->Retry();
    EXPECT_EQ(early->notReady,
              (std::vector<std::string>{"StartDownloadAllAssetsFromGroup", "Retry"}));
}

}  // namespace
}  // namespace nomzo
