/*
 * Exercises the manager through its public calls, with two small templates and a round object that
 * owns the copies. The tests tell copies apart by their index in the pool, and use handles to see
 * whether an object still exists after a pool or the round object is gone. Deferred destruction
 * shows only after Frame(), whereas DestroyImmediate shows at once.
 */
#include "game/core/objects/object_pool_manager.h"

#include <gtest/gtest.h>

#include "game/core/testing/core_test_fixture.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

class ObjectPoolTest : public testing::CoreTest {
protected:
    ObjectPoolTest() {
        round_ = kiln::GameObject::Create("round");
        pools_ = round_->AddComponent<ObjectPoolManager>();
        pellet_ = MakeTemplate("Pellet", R"({"objects": [{"name": "Pellet"}]})");
        // Saved inactive, to show that Instantiate activates the copy whatever the template says.
        fruit_ = MakeTemplate("Fruit", R"({"objects": [{"name": "Fruit", "active": false}]})");
    }
    static int Index(kiln::GameObject* o) {
        const PoolObject* p = o ? o->GetComponent<PoolObject>() : nullptr;
        // -2 means no object or no tag, which keeps it apart from -1, the index of a tag not yet
        // listed.
        return p ? p->objectsListIdx : -2;
    }

    kiln::GameObject* round_ = nullptr;
    ObjectPoolManager* pools_ = nullptr;
    std::shared_ptr<kiln::Template> pellet_;
    std::shared_ptr<kiln::Template> fruit_;
};

TEST_F(ObjectPoolTest, EveryRequestMakesANewActiveCopyUnderTheRoundObject) {
    kiln::GameObject* a = pools_->Instantiate(pellet_);
    kiln::GameObject* b = pools_->Instantiate(pellet_);
    kiln::GameObject* f = pools_->Instantiate(fruit_);
    ASSERT_TRUE(a && b && f);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
    EXPECT_TRUE(f->activeSelf()) << "a template saved inactive still comes out active";
    EXPECT_EQ(a->parent(), round_);
    EXPECT_EQ(Index(a), 0);
    EXPECT_EQ(Index(b), 1);
    // Each pool counts from 0, so the first fruit does not continue the pellets' numbering.
    EXPECT_EQ(Index(f), 0);
    ASSERT_EQ(pools_->m_listObjectPools.size(), 2u);
    EXPECT_EQ(pools_->m_listObjectPools[0]->prefab, pellet_);
    EXPECT_EQ(pools_->m_listObjectPools[0]->m_listObjects.size(), 2u);
    // The capture has to exist before the failing call to receive its message.
    kiln::Log::Capture log;
    EXPECT_EQ(pools_->Instantiate(nullptr), nullptr);
    EXPECT_TRUE(log.Sink().Contains("no template", kiln::LogLevel::Error));
}

TEST_F(ObjectPoolTest, ReleasingOnlyDeactivatesAndIsNeverHandedOutAgain) {
    kiln::GameObject* a = pools_->Instantiate(pellet_);
    pools_->Destroy(a);
    EXPECT_FALSE(a->activeSelf());
    kiln::GameObject* b = pools_->Instantiate(pellet_);
    // The released copy still exists, so its address cannot have been reused and a different
    // pointer proves a new copy.
    EXPECT_NE(b, a);
    EXPECT_EQ(Index(a), 0);
    EXPECT_EQ(Index(b), 1);

    // Something the pools did not make is left alone.
    kiln::GameObject* stranger = kiln::GameObject::Create("stranger");
    pools_->Destroy(stranger);
    pools_->Destroy(nullptr);
    EXPECT_TRUE(stranger->activeSelf());
}

TEST_F(ObjectPoolTest, CopiesMadeInAdvanceAreInactiveAndGoWithTheRoundObject) {
    pools_->AddInstantsInPool(pellet_, 3);
    PoolOfObjects* pool = pools_->FindPool(pellet_.get());
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->m_listObjects.size(), 3u);
    for (const auto& entry : pool->m_listObjects) {
        const PoolObject* p = entry.Get();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->gameObject().activeSelf());
        EXPECT_EQ(p->gameObject().parent(), round_);
    }
    // Copies made in advance hold indices 0 to 2, so index 3 shows that a fourth was made instead
    // of waking one of them.
    EXPECT_EQ(Index(pools_->Instantiate(pellet_)), 3);
    kiln::Handle<PoolObject> made = pool->m_listObjects[0];
    kiln::DestroyImmediate(round_);
    EXPECT_FALSE(made);
}

TEST_F(ObjectPoolTest, EmptyingAndRemovingPools) {
    kiln::Handle<kiln::GameObject> kept = pools_->Instantiate(pellet_);
    kiln::Handle<kiln::GameObject> gone = pools_->Instantiate(fruit_);

    // Removing a template that has no pool leaves the other pools alone.
    pools_->RemovePool(MakeTemplate("Other", R"({"objects": [{"name": "Other"}]})"), true);
    EXPECT_EQ(pools_->m_listObjectPools.size(), 2u);

    pools_->RemovePool(pellet_, false);
    ASSERT_EQ(pools_->m_listObjectPools.size(), 1u);
    EXPECT_EQ(pools_->FindPool(pellet_.get()), nullptr);
    // The copy of a removed pool is still released by deactivation.
    pools_->Destroy(kept.Get());
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept.Get()->activeSelf());

    pools_->EmptyPools(true);
    EXPECT_TRUE(pools_->m_listObjectPools.empty());
    // EmptyPools only queues the fruit for destruction, so a frame must end first. The pellet
    // survives because its pool had already left the list without destroying it.
    Frame();
    EXPECT_FALSE(gone);
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace nomzo
