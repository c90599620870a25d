#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"
#include "online/SPromotionalAd.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

// A full-screen promotion of one offer: its picture over a background, a title ("More Games" in
// a font, or an image) and a close button. Tapping the picture opens the offer; the close
// button, the back key and closeButtonClicked() dismiss it. Nothing of the game opens it yet.
//
// Ownership: an engine layer owned by its scene, which pops itself. Game thread only.
class CrossPromotionScene : public eng::Layer {
public:
    // Pushes the scene with a slide from the right and reports the offer shown.
    static void Open(ECPSceneMode mode, eng::Sprite* background, eng::Sprite* closeSprite,
                     const SPromotionalAd& ad, const std::string& title, const eng::Color3B& titleColour);
    static eng::Scene* createScene(ECPSceneMode mode, eng::Sprite* background, eng::Sprite* closeSprite,
                                   const SPromotionalAd& ad, const std::string& title,
                                   const eng::Color3B& titleColour);
    static CrossPromotionScene* create(ECPSceneMode mode, eng::Sprite* background, eng::Sprite* closeSprite,
                                       const SPromotionalAd& ad, const std::string& title,
                                       const eng::Color3B& titleColour);

    // Reports the dismissal and pops the scene.
    void closeButtonClicked();
    void onKeyReleased(int keyCode) override;
    void SceneCPClicked() {}

    ~CrossPromotionScene() override = default;

protected:
    CrossPromotionScene() = default;
    // Builds the scene's content; runs once, from create(). `title` names the font (mode 2) or
    // the image (mode 0).
    virtual void setUp(ECPSceneMode mode, eng::Sprite* background, eng::Sprite* closeSprite,
                       const SPromotionalAd& ad, const std::string& title, const eng::Color3B& titleColour);

private:
    SPromotionalAd ad_;
};
