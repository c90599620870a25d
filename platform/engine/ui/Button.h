#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng {

class Sprite;

namespace ui {

// A push button: images for the normal, pressed and disabled looks and an optional title over
// them. Touch is on from creation. Game thread.
//
// The normal image gives the button its content size. The pressed look shows the pressed image
// when one is loaded, else the normal one; the disabled look likewise with the disabled image.
// Images and title sit at the centre at scale 1 except while the pressed look zooms them (see
// Press zoom); their renderers are reachable so subclasses and effects can move and scale them,
// and the look hooks (onPressStateChangedTo...), the press hooks (onPressed, onReleased, ...) and
// the clone hooks are virtual.
class Button : public Widget {
public:
    static Button* create();
    // Image names as for loadTextures().
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");

    // Each name is a sprite frame name or an image file (see findImage). "" clears that image; a
    // missing one is logged and leaves the image cleared.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& name);
    void loadTexturePressed(const std::string& name);
    void loadTextureDisabled(const std::string& name);
    bool isNormalTextureLoaded() const { return !normalName_.empty(); }
    bool isPressedTextureLoaded() const { return !pressedName_.empty(); }
    bool isDisabledTextureLoaded() const { return !disabledName_.empty(); }
    const std::string& getNormalTextureName() const { return normalName_; }
    const std::string& getPressedTextureName() const { return pressedName_; }
    const std::string& getDisabledTextureName() const { return disabledName_; }

    // The title label is made on the first title setting.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return titleColor_; }
    // Points.
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    // A .ttf/.otf file or a system font family.
    void setTitleFontName(const std::string& name);
    const std::string& getTitleFontName() const { return titleFontName_; }

    // Renderers, owned by the button; never null (an image not loaded is an empty sprite).
    Sprite* getRendererNormal() const { return normalRenderer_; }
    Sprite* getRendererClicked() const { return pressedRenderer_; }
    Sprite* getRendererDisabled() const { return disabledRenderer_; }
    // Null until a title is set.
    Label* getTitleRenderer() const { return titleRenderer_; }

    // Puts the pressed renderer back at rest: its actions stopped, scale 1, and the look of the
    // current state shown again.
    void resetPressedRender();

    // --- Press zoom ------------------------------------------------------------------------------
    // Pressing with a pressed image shows it and, while the press action is on, zooms it and the
    // title to 1 + zoom over PRESS_ZOOM_SECONDS. Pressing without one scales the normal image and
    // the title to 1 + zoom at once. Leaving the pressed look stops those zooms and puts the
    // images and the title back at scale 1 at once.
    static constexpr float PRESS_ZOOM_SECONDS = 0.05f;
    static constexpr float DEFAULT_ZOOM = 0.1f;
    // `second` is a flag kept with the switch for the game's press effects; clones copy both.
    void setPressedActionEnabled(bool enabled, bool second = false);
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    bool getPressedActionSecond() const { return pressedActionSecond_; }
    // The scale added to 1 while pressed.
    void setZoomScale(float zoom) { zoom_ = zoom; }
    float getZoomScale() const { return zoom_; }

    // --- The game's switches (kept, and copied by clones) ----------------------------------------
    // Records the switch and shows the look of the current state again.
    void setAnimationEnabled(bool enabled);
    bool isAnimationEnabled() const { return animationEnabled_; }
    void setClickAnimationEnabled(bool enabled) { clickAnimationEnabled_ = enabled; }
    bool isClickAnimationEnabled() const { return clickAnimationEnabled_; }
    // A close button closes the popup it is on. Until told otherwise, a button is one exactly
    // when its name is "x_btn" (the popups' close button).
    void setIsCloseButton(bool isClose) { closeButton_ = isClose ? CloseMark::Yes : CloseMark::No; }
    bool getIsCloseButton() const;

protected:
    Button() = default;
    bool init() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    // Loads `name` into `renderer`; returns the name kept ("" when cleared or missing).
    static std::string loadImage(Sprite* renderer, const std::string& name);
    void showOnly(Sprite* shown);
    // Stops the press zooms and puts the images and the title at scale 1.
    void restScales();
    // Stops `node`'s actions and scales it to `scale` at once, or over PRESS_ZOOM_SECONDS.
    static void scaleRenderer(Node* node, float scale, bool animated);
    void ensureTitle();
    void centreRenderers();

    Sprite* normalRenderer_ = nullptr;
    Sprite* pressedRenderer_ = nullptr;
    Sprite* disabledRenderer_ = nullptr;
    Label* titleRenderer_ = nullptr;
    std::string normalName_, pressedName_, disabledName_;
    std::string titleText_;
    std::string titleFontName_;
    float titleFontSize_ = 20.f;
    Color3B titleColor_;

    enum class CloseMark { ByName, Yes, No };
    bool pressedActionEnabled_ = false;
    bool pressedActionSecond_ = false;
    float zoom_ = DEFAULT_ZOOM;
    bool animationEnabled_ = false;
    bool clickAnimationEnabled_ = false;
    CloseMark closeButton_ = CloseMark::ByName;
};

}  // namespace ui
}  // namespace eng
