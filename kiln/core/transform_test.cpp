#include "kiln/core/transform.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"

namespace kiln {
namespace {

class TransformTest : public ::testing::Test {
protected:
    TransformTest() : engine_(std::make_unique<ManualFrameClock>()) {}
    Engine engine_;
};

// World values as a walk up the parents gives them at every read: what the
// kept values must equal to the last bit.
Affine2D WalkedWorld(const Transform& t) {
    Affine2D m = Affine2D::Trs(t.localPosition(), t.localRotation(), t.localScale());
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        m = Affine2D::Trs(p->localPosition(), p->localRotation(), p->localScale()) * m;
    }
    return m;
}

Vec3 WalkedPosition(const Transform& t) {
    const Transform* p = t.parent();
    return p ? WalkedWorld(*p).TransformPoint(t.localPosition()) : t.localPosition();
}

float WalkedRotation(const Transform& t) {
    float r = t.localRotation();
    for (const Transform* p = t.parent(); p; p = p->parent()) r += p->localRotation();
    return r;
}

Vec3 WalkedScale(const Transform& t) {
    Vec3 s = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        const Vec3 ps = p->localScale();
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

void ExpectSameMatrix(const Affine2D& got, const Affine2D& want) {
    EXPECT_EQ(got.a, want.a);
    EXPECT_EQ(got.b, want.b);
    EXPECT_EQ(got.c, want.c);
    EXPECT_EQ(got.d, want.d);
    EXPECT_EQ(got.tx, want.tx);
    EXPECT_EQ(got.ty, want.ty);
    EXPECT_EQ(got.tz, want.tz);
}

TEST_F(TransformTest, AChildSeesEveryChangeAboveItAndAReparent) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", &root->transform());
    GameObject* leaf = GameObject::Create("leaf", &mid->transform());
    GameObject* other = GameObject::Create("other");
    other->transform().SetLocalPosition({100, 0, 0});
    leaf->transform().SetLocalPosition({1, 0, 0});
    Transform& t = leaf->transform();
    const auto near = [](Vec3 a, Vec3 b) {
        return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f &&
               std::abs(a.z - b.z) < 1e-4f;
    };

    // Each step reads the leaf first, so a value kept from before the change
    // would show.
    EXPECT_EQ(t.position(), (Vec3{1, 0, 0}));
    root->transform().SetLocalPosition({10, 5, 0});
    EXPECT_EQ(t.position(), (Vec3{11, 5, 0}));
    mid->transform().SetLocalScale(3.0f);
    EXPECT_EQ(t.position(), (Vec3{13, 5, 0}));
    EXPECT_EQ(t.lossyScale(), (Vec3{3, 3, 3}));
    root->transform().SetLocalRotation(90.0f);
    EXPECT_TRUE(near(t.position(), {10, 8, 0}));
    EXPECT_EQ(t.rotation(), 90.0f);
    EXPECT_TRUE(near(t.InverseTransformPoint({10, 8, 0}), {0, 0, 0}));

    // Reparented without keeping its place: the new parent's placement counts.
    t.SetParent(&other->transform(), false);
    EXPECT_EQ(t.position(), (Vec3{101, 0, 0}));
    EXPECT_EQ(t.rotation(), 0.0f);
    EXPECT_EQ(t.lossyScale(), (Vec3{1, 1, 1}));
    // The old parent's changes no longer reach it, the new one's do.
    root->transform().SetLocalPosition({-50, 0, 0});
    other->transform().SetLocalPosition({200, 1, 0});
    EXPECT_EQ(t.position(), (Vec3{201, 1, 0}));
    // Reparented keeping its place, then moved with its new parent.
    t.SetParent(&mid->transform(), true);
    EXPECT_TRUE(near(t.position(), {201, 1, 0}));
    mid->transform().SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(near(t.position(), WalkedPosition(t)));
}

// A fixed walk of changes over a small tree; after each, every transform's
// world values equal a fresh walk up its parents exactly.
TEST_F(TransformTest, KeptWorldValuesMatchAFreshWalkToTheLastBit) {
    std::vector<GameObject*> objects;
    objects.push_back(GameObject::Create("0"));
    for (int i = 1; i < 7; ++i) {
        Transform* parent = &objects[static_cast<std::size_t>((i - 1) / 2)]->transform();
        objects.push_back(GameObject::Create(std::to_string(i), parent));
    }
    std::uint32_t state = 12345u;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const auto value = [&next] { return static_cast<float>(next() % 2001) / 37.0f - 27.0f; };
    for (int step = 0; step < 300; ++step) {
        Transform& t = objects[next() % objects.size()]->transform();
        switch (next() % 6) {
            case 0:
                t.SetLocalPosition({value(), value(), value()});
                break;
            case 1:
                t.SetLocalRotation(value() * 7.0f);
                break;
            case 2:
                t.SetLocalScale({value() / 9.0f, value() / 9.0f, 1.0f});
                break;
            case 3:
                t.SetPosition({value(), value(), 0.0f});
                break;
            case 4:
                t.SetRotation(value());
                break;
            default: {
                // A new parent that is not below it (SetParent refuses a cycle anyway).
                Transform& to = objects[next() % objects.size()]->transform();
                if (!to.IsChildOf(&t)) t.SetParent(&to, next() % 2 == 0);
                break;
            }
        }
        for (GameObject* o : objects) {
            const Transform& x = o->transform();
            SCOPED_TRACE("step " + std::to_string(step) + ", object " + o->name());
            const Affine2D world = WalkedWorld(x);
            ExpectSameMatrix(x.LocalToWorld(), world);
            ExpectSameMatrix(x.WorldToLocal(), world.Inverse());
            EXPECT_EQ(x.position(), WalkedPosition(x));
            EXPECT_EQ(x.rotation(), WalkedRotation(x));
            EXPECT_EQ(x.lossyScale(), WalkedScale(x));
        }
    }
}

// A move in the plane lands, to the last bit, where a read of the world depth
// and a move to it land, with the parent's values forgotten or kept.
TEST_F(TransformTest, APlaneMoveKeepsTheDepthAsAReadOfItWould) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", &root->transform());
    GameObject* leaf = GameObject::Create("leaf", &mid->transform());
    const auto bits = [](Vec3 v) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(v.x),
                                          std::bit_cast<std::uint32_t>(v.y),
                                          std::bit_cast<std::uint32_t>(v.z)};
    };
    std::uint32_t state = 777u;
    const auto value = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) % 4001) / 53.0f - 37.7f;
    };
    for (int round = 0; round < 40; ++round) {
        for (GameObject* o : {root, mid, leaf}) {
            // Odd placements above, so that the depth and the inverse both
            // round; they also forget every kept value for the first move.
            root->transform().SetLocalPosition({value(), value(), value() * 0.013f});
            root->transform().SetLocalRotation(value() * 3.0f);
            mid->transform().SetLocalScale({value() / 11.0f, value() / 7.0f, 1.0f});
            mid->transform().SetLocalPosition({value(), value(), value() * 0.7f});
            Transform& t = o->transform();
            for (int move = 0; move < 2; ++move) {
                SCOPED_TRACE("round " + std::to_string(round) + ", " + o->name() + ", move " +
                             std::to_string(move));
                const float x = value();
                const float y = value();
                const Vec3 before = t.localPosition();
                t.SetPositionXY(x, y);
                const Vec3 got = t.localPosition();
                t.SetLocalPosition(before);
                t.SetPosition({x, y, t.position().z});
                EXPECT_EQ(bits(got), bits(t.localPosition()));
            }
        }
    }
}

}  // namespace
}  // namespace kiln
