#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "support/EngineTest.h"

// Fixture of the UI tests: the temp dir is a search path (the asset root stays unset, so layouts
// come from disk), named frames stand in for images, log lines of the UI modules are kept, and
// touches go through the real dispatcher one frame at a time.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance()->addSearchPath(tempDir());
        eng::Log::setSink([this](eng::LogLevel level, const std::string& module, const std::string& text) {
            if (level >= eng::LogLevel::Warning)
                logLines.push_back(module + ": " + text);
        });
    }

    void TearDown() override {
        eng::Log::setSink({});
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineTest::TearDown();
    }

    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(tempDir() + "/" + name, std::ios::binary) << text;
    }

    // A frame of `width` x `height` pixels under `name` (the texture has a size but no pixels).
    void addFrame(const std::string& name, int width, int height) {
        eng::Texture2D* texture = eng::Texture2D::create(width, height, {}, name);
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::create(
                texture, eng::Rect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height))),
            name);
    }

    // Queues one touch event at a world point and delivers it.
    void touch(eng::TouchPhase phase, eng::Vec2 at) {
        eng::Director::getInstance()->getEventDispatcher()->queueTouch(phase, at);
        step();
    }
    void tap(eng::Vec2 at) {
        touch(eng::TouchPhase::Began, at);
        touch(eng::TouchPhase::Ended, at);
    }

    // A node under everything else in `scene` whose touch listener claims every touch without
    // swallowing, logging "under.<phase>".
    void addLayerUnder(eng::Scene* scene, std::vector<std::string>* log) {
        eng::Node* node = eng::Node::create();
        scene->addChild(node, -100);
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [log](eng::Touch*) {
            log->push_back("under.began");
            return true;
        };
        listener->onTouchEnded = [log](eng::Touch*) { log->push_back("under.ended"); };
        eng::Director::getInstance()->getEventDispatcher()->addListener(listener, node);
    }

    std::vector<std::string> logLines;
};
