#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"

namespace eng {

class SpriteFrame;
class Texture2D;

// How a sprite kind names itself in the factories' log lines: the module prefix and the kind
// ("no <name>: ...").
struct SpriteKind {
    LogModule module;
    const char* name;
};

// What every SpriteFactory shares (SpriteFactory.cpp).
namespace sprite_factory {
// The texture cache's texture of `file`; null, logged as "no <kind>: image ...", when it cannot be
// loaded.
Texture2D* loadImage(const std::string& file, const SpriteKind& kind);
// The frame cache's frame `name`; null, logged as "no <kind>: frame ...", when it is not cached.
SpriteFrame* cachedFrame(const std::string& name, const SpriteKind& kind);
// The rect of all of `texture`, in pixels.
Rect wholeTexture(const Texture2D& texture);
}  // namespace sprite_factory

// The named factories of a sprite kind, written once for Sprite and every kind derived from it:
// `class T : public SpriteFactory<T, Base>`, where Base is T's real base class. T declares its
// own `static T* create()` (an empty T, autoreleased), brings these in beside it with
// `using SpriteFactory<T, Base>::create;`, and names itself in log lines with the public
// constant `static constexpr SpriteKind kKind`.
//
// Each factory returns an autoreleased T made by T::create(), or null when the image, frame or
// texture is missing; the file and frame-name ones log that as "no <kind>: ...". Game thread.
template <class T, class Base>
class SpriteFactory : public Base {
public:
    // The whole image of `file` through the texture cache.
    static T* create(const std::string& file) {
        return createWithTexture(sprite_factory::loadImage(file, T::kKind));
    }
    // The frame cache's frame `name`.
    static T* createWithSpriteFrameName(const std::string& name) {
        return createWithSpriteFrame(sprite_factory::cachedFrame(name, T::kKind));
    }
    static T* createWithTexture(Texture2D* texture) {
        return texture ? createWithTexture(texture, sprite_factory::wholeTexture(*texture)) : nullptr;
    }
    static T* createWithTexture(Texture2D* texture, const Rect& rect) {
        if (!texture)
            return nullptr;
        T* sprite = T::create();
        sprite->setTexture(texture);
        sprite->setTextureRect(rect);
        return sprite;
    }
    static T* createWithSpriteFrame(SpriteFrame* frame) {
        if (!frame)
            return nullptr;
        T* sprite = T::create();
        sprite->setSpriteFrame(frame);
        return sprite;
    }

protected:
    SpriteFactory() = default;
};

}  // namespace eng
