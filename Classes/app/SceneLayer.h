#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class Scene;
}

// A main scene's game layer: the scene's second child (index 1, the first after its default
// camera). Code that asks what the running screen is reads this child by type; the child may be
// missing or of another kind (a transition scene is running, or a scene was built bare), so every
// reader goes through these checks and gets null then.
//
// Game thread only. Nothing is retained.
class SceneLayer {
public:
    SceneLayer() = delete;

    // The scene's second child when it is a layer; null for a null scene, a scene with fewer
    // children or a second child of another kind.
    static eng::Layer* of(const eng::Scene* scene);
    // The same, of the director's running scene.
    static eng::Layer* ofRunningScene();

    // The layer as T, or null when it is not one.
    template <class T>
    static T* as(const eng::Scene* scene) {
        return dynamic_cast<T*>(of(scene));
    }
    template <class T>
    static T* runningAs() {
        return dynamic_cast<T*>(ofRunningScene());
    }

    // The scene-level set-up hook: calls setScene(scene) on the scene's layer. A scene without
    // one is logged and left as it is.
    static void setScene(eng::Scene* scene);
};
