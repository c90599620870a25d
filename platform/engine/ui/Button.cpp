/*
 * Shows one of three stacked sprites according to the press state, with an optional label above
 * them. Loading an image records its name only on success, and the state hooks test those names to
 * choose between a state's own sprite and the normal one. Title settings are stored in fields
 * first, so the label can be made late, or made again, from them. Zooming goes through
 * scaleRenderer(), and the normal and disabled hooks undo it through restScales().
 */
#include "engine/ui/Button.h"

#include "engine/actions/ScaleTo.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/textures/SpriteFrame.h"

namespace eng::ui {
namespace {

constexpr int kImageZ = 0;
constexpr int kTitleZ = 1;

}  // namespace

Button* Button::create() {
    return createWith(new Button());
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* button = create();
    button->loadTextures(normal, pressed, disabled);
    return button;
}

// All three sprites must exist before a look is applied, because showOnly() uses them without a
// null check. They start empty and are filled by the load methods.
bool Button::init() {
    if (!Widget::init())
        return false;
    normalRenderer_ = Sprite::create();
    pressedRenderer_ = Sprite::create();
    disabledRenderer_ = Sprite::create();
    addRenderer(normalRenderer_, kImageZ);
    addRenderer(pressedRenderer_, kImageZ);
    addRenderer(disabledRenderer_, kImageZ);
    setTouchEnabled(true);
    applyStateLook();
    return true;
}

std::string Button::loadImage(Sprite* renderer, const std::string& name) {
    SpriteFrame* frame = findImage(name);
    if (!frame) {
        // Clears the sprite so an earlier image does not linger. The empty name returned makes the
        // loaded test false, and the press hooks then fall back to the normal sprite.
        renderer->setTexture(nullptr);
        return std::string();
    }
    renderer->setSpriteFrame(frame);
    return name;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& name) {
    normalName_ = loadImage(normalRenderer_, name);
    // Clearing the normal image, or failing to find it, keeps the content size the button already
    // had.
    if (isNormalTextureLoaded())
        setContentSize(normalRenderer_->getContentSize());
    centreRenderers();
    applyStateLook();
}

void Button::loadTexturePressed(const std::string& name) {
    pressedName_ = loadImage(pressedRenderer_, name);
    centreRenderers();
    applyStateLook();
}

void Button::loadTextureDisabled(const std::string& name) {
    disabledName_ = loadImage(disabledRenderer_, name);
    centreRenderers();
    applyStateLook();
}

// Builds the label from the stored fields, which is why each setter writes its field before
// calling this. With a label present it does nothing, and the setter's own call updates that
// label.
void Button::ensureTitle() {
    if (titleRenderer_)
        return;
    titleRenderer_ = createFontLabel(titleText_, titleFontName_, titleFontSize_);
    titleRenderer_->setAnchorPoint(Vec2(0.5f, 0.5f));
    titleRenderer_->setColor(titleColor_);
    addRenderer(titleRenderer_, kTitleZ);
    centreRenderers();
}

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    ensureTitle();
    titleRenderer_->setString(text);
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    ensureTitle();
    titleRenderer_->setColor(color);
    refreshRendererLook(titleRenderer_);
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    ensureTitle();
    titleRenderer_->setFontSize(size);
}

void Button::setTitleFontName(const std::string& name) {
    titleFontName_ = name;
    // A label keeps its font kind, so a new font takes a new label.
    if (titleRenderer_) {
        removeRenderer(titleRenderer_);
        // Without the reset to null, ensureTitle() would return early and the button would keep a
        // pointer to the removed label.
        titleRenderer_ = nullptr;
    }
    ensureTitle();
}

void Button::resetPressedRender() {
    // Stopping comes first; a zoom still running would overwrite the scale set next.
    pressedRenderer_->stopAllActions();
    pressedRenderer_->setScale(1.f);
    applyStateLook();
}

void Button::showOnly(Sprite* shown) {
    for (Sprite* renderer : {normalRenderer_, pressedRenderer_, disabledRenderer_}) {
        renderer->setVisible(renderer == shown);
    }
}

void Button::setPressedActionEnabled(bool enabled, bool second) {
    pressedActionEnabled_ = enabled;
    pressedActionSecond_ = second;
}

void Button::setAnimationEnabled(bool enabled) {
    animationEnabled_ = enabled;
    applyStateLook();
}

bool Button::getIsCloseButton() const {
    // The name is read at each call, so renaming the button changes the answer until
    // setIsCloseButton() fixes it.
    if (closeButton_ == CloseMark::ByName)
        return getName() == "x_btn";
    return closeButton_ == CloseMark::Yes;
}

// Accepts null because the title may not exist yet. Earlier actions are stopped in both cases, so
// two zooms cannot pull on one node.
void Button::scaleRenderer(Node* node, float scale, bool animated) {
    if (!node)
        return;
    node->stopAllActions();
    if (animated) {
        node->runAction(ScaleTo::create(PRESS_ZOOM_SECONDS, scale));
    } else {
        node->setScale(scale);
    }
}

// The disabled sprite is left out because the press hooks do not scale it.
void Button::restScales() {
    scaleRenderer(normalRenderer_, 1.f, false);
    scaleRenderer(pressedRenderer_, 1.f, false);
    scaleRenderer(titleRenderer_, 1.f, false);
}

void Button::onPressStateChangedToNormal() {
    showOnly(normalRenderer_);
    restScales();
}

// With the default zoom of 0.1 the target scale is 1.1. A loaded pressed image grows to it over
// 0.05 seconds, and only if the press action is on; without that image the normal sprite jumps to
// it whatever the switch says.
void Button::onPressStateChangedToPressed() {
    const float pressed = 1.f + zoom_;
    if (isPressedTextureLoaded()) {
        showOnly(pressedRenderer_);
        if (pressedActionEnabled_) {
            scaleRenderer(pressedRenderer_, pressed, true);
            scaleRenderer(titleRenderer_, pressed, true);
        }
    } else {
        showOnly(normalRenderer_);
        scaleRenderer(normalRenderer_, pressed, false);
        scaleRenderer(titleRenderer_, pressed, false);
    }
}

void Button::onPressStateChangedToDisabled() {
    // Going from pressed straight to disabled also passes through restScales(), so no zoom is left
    // over.
    showOnly(isDisabledTextureLoaded() ? disabledRenderer_ : normalRenderer_);
    restScales();
}

void Button::onSizeChanged() {
    centreRenderers();
}

// A 200 by 80 button puts its renderers at (100, 40). Null entries are skipped: the title before
// its first setting, and the sprites before init() has made them.
void Button::centreRenderers() {
    const Size& size = getContentSize();
    const Vec2 centre(size.width / 2.f, size.height / 2.f);
    for (Node* renderer : {static_cast<Node*>(normalRenderer_), static_cast<Node*>(pressedRenderer_),
                           static_cast<Node*>(disabledRenderer_), static_cast<Node*>(titleRenderer_)}) {
        if (renderer)
            renderer->setPosition(centre);
    }
}

Widget* Button::createCloneInstance() const {
    return Button::create();
}

void Button::copySpecialProperties(const Widget* model) {
    const auto* button = dynamic_cast<const Button*>(model);
    if (!button)
        return;
    loadTextures(button->normalName_, button->pressedName_, button->disabledName_);
    // With a normal image the size came from loading it; without one it has to be taken from the
    // model.
    if (!isNormalTextureLoaded())
        setContentSize(button->getContentSize());
    if (button->titleRenderer_) {
        // Written straight to the fields so that setTitleText() builds the clone's label once,
        // with font, size and colour in place. A model without a title leaves the clone without
        // one.
        titleFontName_ = button->titleFontName_;
        titleFontSize_ = button->titleFontSize_;
        titleColor_ = button->titleColor_;
        setTitleText(button->titleText_);
    }
    setPressedActionEnabled(button->pressedActionEnabled_, button->pressedActionSecond_);
    zoom_ = button->zoom_;
    clickAnimationEnabled_ = button->clickAnimationEnabled_;
    // Copies the mark itself, not the current answer, so a clone of a button judged by name is
    // judged by its own name.
    closeButton_ = button->closeButton_;
    setAnimationEnabled(button->animationEnabled_);
}

}  // namespace eng::ui
