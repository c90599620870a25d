#pragma once

#include <cstdint>
#include <ostream>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

// What the actions change on a node. The defaults are the fixture node's look at start.
struct Look {
    eng::Vec2 position{10.f, 20.f};
    eng::Vec2 scale{1.f, 1.f};
    float rotation = 30.f;
    uint8_t opacity = 200;
    eng::Color3B color{100, 150, 200};
    bool visible = true;
    bool inScene = true;

    bool operator==(const Look&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Look& look) {
    return out << "pos (" << look.position.x << ", " << look.position.y << ") scale (" << look.scale.x << ", "
               << look.scale.y << ") rot " << look.rotation << " opacity " << int(look.opacity) << " colour ("
               << int(look.color.r) << ", " << int(look.color.g) << ", " << int(look.color.b) << ") "
               << (look.visible ? "visible" : "hidden") << (look.inScene ? " in scene" : " out");
}

// A running scene holding one node set to the default Look. The fixture keeps its own reference
// to the node, so it can be read after an action removed it.
class ActionFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        freshNode();
    }

    // Replaces the node with a new one in the default Look, added to the scene.
    void freshNode() {
        if (node)
            node->removeFromParent();
        node = eng::Node::create();
        keep_.reset(node);
        const Look look;
        node->setPosition(look.position);
        node->setRotation(look.rotation);
        node->setOpacity(look.opacity);
        node->setColor(look.color);
        scene->addChild(node);
    }

    Look lookOf(const eng::Node& target) const {
        return Look{target.getPosition(),       {target.getScaleX(), target.getScaleY()},
                    target.getRotation(),       target.getOpacity(),
                    target.getColor(),          target.isVisible(),
                    target.getParent() == scene};
    }

    // Runs `action` on `runner` (the node by default), steps once (its first step, at elapsed 0),
    // then steps until the runner has no action left. Returns the steps taken after the first,
    // or -1 when the actions still run after `limit` of them.
    int stepsPastFirst(eng::Action* action, eng::Node* runner = nullptr, int limit = 600) {
        if (!runner)
            runner = node;
        runner->runAction(action);
        step();
        int steps = 0;
        while (runner->getNumberOfRunningActions() > 0) {
            if (steps == limit)
                return -1;
            step();
            ++steps;
        }
        return steps;
    }

    eng::Scene* scene = nullptr;
    eng::Node* node = nullptr;

private:
    eng::RefPtr<eng::Node> keep_;
};
