/*
 * Returns the engine's singletons to their starting state, beginning with the director and the
 * autorelease pool, so that the objects they hold are released while the store, the caches and the
 * host still exist.
 */
#include "support/EngineReset.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "host/Host.h"

void resetEngineState() {
    eng::Director::getInstance()->reset();
    eng::AutoreleasePool::getInstance().drain();
    eng::UserDefault::destroyInstance();
    eng::FileUtils::destroyInstance();
    eng::AudioEngine::destroyInstance();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    eng::TextureCache::getInstance()->removeAll();
    host::Host::install(nullptr);
    eng::Clock::useSystem();
}
