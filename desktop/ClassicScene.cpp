#include "ClassicScene.h"

#include <algorithm>

#include "classic/ArcadeRezedosMode.h"
#include "classic/Ball.h"
#include "classic/ClassicTestBoard.h"
#include "classic/IPositioner.h"
#include "classic/MenuLayer.h"
#include "classic/SharedMembers.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/textures/SpriteFrameCache.h"
#include "popups/BasePopUp.h"

namespace {

// The seed of the board, so every run shows the same game.
constexpr unsigned kSeed = 7;
constexpr int kMoves = 30;
// The double's board: 11 columns of D = 24 from x = 0, row 0 at y = 600, the cannon at y = 100.
constexpr float kBoardWidth = ClassicTestBoard::kColumns * ClassicTestBoard::kDiameter + 12.f;
constexpr float kBoardTop = ClassicTestBoard::kTopY + ClassicTestBoard::kDiameter;

// Moves `node` into `parent` keeping it alive.
void reparent(eng::Node* node, eng::Node* parent, int z) {
    if (!node)
        return;
    eng::RefPtr<eng::Node> keep(node);
    node->removeFromParent();
    parent->addChild(node, z);
}

}  // namespace

ClassicScene* ClassicScene::create() {
    return createWith(new ClassicScene());
}

eng::Scene* ClassicScene::createScene() {
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet :
         {"rezedo_iceswampplanet.plist", "rezedo_animations_l320_480.plist", "eyesight_sprite.plist"})
        if (!frames->addSpriteFramesWithFile(sheet))
            ENG_LOGW("runner", "no sheet \"%s\" for the classic board", sheet);
    ClassicTestBoard::CacheMissingFrames();
    eng::Scene* scene = eng::Scene::create();
    ClassicScene* layer = create();
    if (!layer)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

bool ClassicScene::init() {
    if (!eng::Layer::init())
        return false;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    addChild(eng::LayerColor::create(eng::Color4B{28, 40, 70, 255}), -1);

    // The double is a full-window layer; a plain node carries its scale and place.
    eng::Node* holder = eng::Node::create();
    addChild(holder);
    board_ = ClassicTestBoard::create(12);
    holder->addChild(board_);
    ClassicRandomLevelInitializer& level = board_->Level();
    for (int colour : {2, 4, 5, 6}) level.addColor(colour);
    level.SetInitRows(7);
    level.levelKind = 0;
    level.goal = 1;
    level.SetScorePerPop(10);
    level.SetScorePerFall(100);
    board_->BuildSeeded(kSeed);
    board_->CreateMode(kMoves);

    // The double draws at D = 24: it is scaled to the diameter the classic positioner fits to the
    // window, and no further than the window holds.
    classic::SharedMembers* members = classic::SharedMembers::getInstance();
    const float fitted = classic::IPositioner::getInstance()->GetBallWidth(false, nullptr);
    const float scale = std::min({fitted / ClassicTestBoard::kDiameter, visible.width / kBoardWidth,
                                  visible.height * 0.92f / kBoardTop});
    holder->setScale(scale);
    holder->setPosition((visible.width - kBoardWidth * scale) / 2, visible.height * 0.02f);

    cannon_ = eng::Sprite::create("cannon_reg.png");
    const float cannonWidth = std::max(1.f, cannon_->getContentSize().width);
    cannon_->setScale(ClassicTestBoard::kDiameter * 1.6f / cannonWidth);
    cannon_->setAnchorPoint(eng::Vec2(0.5f, 0.3f));
    cannon_->setPosition(ClassicTestBoard::kCannon);
    board_->addChild(cannon_, -1);

    menu_ = classic::MenuLayer::create();
    addChild(menu_, 10);
    menu_->CreateAim();
    reparent(menu_->getLaserBatch(), board_, 0);
    reparent(menu_->GetTarget(), board_, 200);
    // The panel shows whole above the bottom edge when it is up.
    eng::Sprite* probe = eng::Sprite::create("settings_popup.png");
    const float panelScale = visible.width / std::max(1.f, probe->getContentSize().width);
    const float panelHeight = probe->getContentSize().height * panelScale;
    menu_->initMenuLayer(eng::Vec2(visible.width / 2, panelHeight / 2 - panelScale * 25.f));
    members->bannerFlag = 0;

    setTouchEnabled(true);
    return true;
}

eng::Vec2 ClassicScene::boardPoint(eng::Touch* touch) const {
    return board_->convertToNodeSpace(touch->getLocation());
}

int ClassicScene::cannonColour() const {
    const classic::Ball* ball = board_->GetMyBall();
    return ball ? ball->GetColor() : 0;
}

void ClassicScene::feedLaser() {
    cannon_->setRotation(board_->GetCannonRotation());
    // The mode shows its aid through the board double, which only records it: the menu's aid is
    // shown here while the finger aims, and the laser hides it again beyond its angle limit.
    menu_->SetTargetVisibility(true);
    menu_->SetCannonRotations(board_->GetCannonRotation(), board_->Mode(), board_, ClassicTestBoard::kCannon,
                              false);
}

bool ClassicScene::onTouchBegan(eng::Touch* touch) {
    // A touch that closes the panel or a popup does not aim.
    aiming_ = menu_->isPanelHidden();
    menu_->onTouchesBeganLocal(boardPoint(touch), cannonColour());
    if (aiming_) {
        board_->Mode()->OnFingerDown();
        feedLaser();
    }
    return true;
}

void ClassicScene::onTouchMoved(eng::Touch* touch) {
    menu_->onTouchesMovedLocal(boardPoint(touch), cannonColour());
    if (aiming_) {
        board_->Mode()->OnFingerMove();
        feedLaser();
    }
}

void ClassicScene::onTouchEnded(eng::Touch* touch) {
    const bool shoot = aiming_ && menu_->isPanelHidden() &&
                       !(menu_->getInstructionsPopup() && menu_->getInstructionsPopup()->isOpen());
    menu_->onTouchesEndedLocal(boardPoint(touch));
    menu_->SetTargetVisibility(false);
    if (shoot)
        board_->Mode()->OnFingerUp(board_->GetMyBall(), 0);
    aiming_ = false;
}
