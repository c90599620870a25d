#include "map/LevelsMapLayer.h"

#include "board/SharedMembers.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace puzzle {

LevelsMapLayer* LevelsMapLayer::create(CreatedCallback callback) {
    return createWith(new LevelsMapLayer(std::move(callback)));
}

eng::Scene* LevelsMapLayer::createScene(CreatedCallback callback) {
    eng::Scene* scene = eng::Scene::create();
    if (LevelsMapLayer* layer = create(std::move(callback)))
        scene->addChild(layer);
    return scene;
}

void LevelsMapLayer::PreloadCache() {}

void LevelsMapLayer::setScene(eng::Scene* /*scene*/) {
    SharedMembers::getInstance()->mapLayerDestroyed = false;
    setSceneScheduled(0);
}

void LevelsMapLayer::setSceneScheduled(int step) {
    if (step == 4 && createdCallback_)
        createdCallback_(this);
    if (step >= kLastBuildStep) {
        mapBuilt_ = true;
        return;
    }
    runAction(
        eng::Sequence::create({eng::DelayTime::create(kBuildStepSeconds), eng::CallFunc::create([this, step] {
                                   if (!SharedMembers::getInstance()->mapLayerDestroyed)
                                       setSceneScheduled(step + 1);
                               })}));
}

void LevelsMapLayer::OpenPreLevelCommon(int level, bool, bool, bool, bool, int, bool, bool) {
    ENG_LOGW("map", "the pre-level popup of level %d is not built yet", level);
}

void LevelsMapLayer::PlayLevelClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType /*type*/) {}

void LevelsMapLayer::EnterLevelCommon() {}

void LevelsMapLayer::VideoPayWallWatchCompleted(std::function<void()> then) {
    if (then)
        then();
}

void LevelsMapLayer::mapReturned() {}

void LevelsMapLayer::closeStartPopUp() {}

void LevelsMapLayer::HideMenu() {}

void LevelsMapLayer::ShowMenu() {}

void LevelsMapLayer::PopupOpened() {}

void LevelsMapLayer::PopupClosed() {}

void LevelsMapLayer::openLoadingFaceBookPopUp() {}

void LevelsMapLayer::removeFbUserDataFromMap() {}

void LevelsMapLayer::closeLoadingFaceBookPopUp(bool /*flag*/) {}

void LevelsMapLayer::LoadUserLevelsFromServer() {
    ENG_LOGW("map", "the player's levels from the server are not loaded: the map is not built yet");
}

void LevelsMapLayer::initFacebookData() {
    ENG_LOGW("map", "the friends' data is not loaded: the map is not built yet");
}

void LevelsMapLayer::ReloadMap(bool /*flag*/) {}

}  // namespace puzzle
