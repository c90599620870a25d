/*
 * Checks which of a button's three images is on show in each state, how its title label comes into
 * being, and in what order a subclass's hooks run around a touch. The fixture registers three
 * image frames under fixed names, and the tests build buttons from those names. State tests call
 * the setters directly and read the renderers' visibility back as a string. The hook test instead
 * needs a running scene, because its tap travels through the dispatcher before the button writes
 * to the log.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

using eng::TouchPhase;
using eng::Vec2;
using eng::ui::Button;
using Log = std::vector<std::string>;

// The three frames share one size, so a button measures 40 x 20 whichever image shows, and its
// centre is (20, 10).
class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        addFrame("normal.png", 40, 20);
        addFrame("pressed.png", 40, 20);
        addFrame("disabled.png", 40, 20);
    }

    // Which renderer shows.
    static std::string shown(const Button* button) {
        // Names are joined, so two renderers visible at once would give "normal pressed " and fail
        // the comparison. Checking for one name therefore also checks that the others are hidden.
        std::string names;
        if (button->getRendererNormal()->isVisible())
            names += "normal ";
        if (button->getRendererClicked()->isVisible())
            names += "pressed ";
        if (button->getRendererDisabled()->isVisible())
            names += "disabled ";
        return names;
    }
};

TEST_F(ButtonTest, EachStateShowsItsImageOrTheNormalOneWithoutIt) {
    Button* full = Button::create("normal.png", "pressed.png", "disabled.png");
    Button* bare = Button::create("normal.png");
    EXPECT_EQ(full->getContentSize(), eng::Size(40, 20));
    EXPECT_EQ(full->getRendererNormal()->getPosition(), Vec2(20, 10)) << "images sit at the centre";
    for (Button* button : {full, bare}) {
        SCOPED_TRACE(button == full ? "all images" : "normal image only");
        const bool all = button == full;
        EXPECT_EQ(shown(button), "normal ");
        button->setHighlighted(true);
        EXPECT_EQ(shown(button), all ? "pressed " : "normal ");
        // Highlighting is still on here, so the two states compete. It is turned off only after
        // bright is restored.
        button->setBright(false);
        EXPECT_EQ(shown(button), all ? "disabled " : "normal ") << "not bright wins over highlighted";
        button->setBright(true);
        button->setHighlighted(false);
        EXPECT_EQ(shown(button), "normal ");
    }
    // Enabled only gates touches; the look follows bright.
    full->setEnabled(false);
    EXPECT_EQ(shown(full), "normal ");
}

TEST_F(ButtonTest, ClearingThePressedImageAndResettingItsRenderer) {
    Button* button = Button::create("normal.png", "pressed.png");
    button->setHighlighted(true);
    // A scale other than 1 gives the reset something to undo.
    button->getRendererClicked()->setScale(1.3f);
    button->loadTexturePressed("");
    button->resetPressedRender();
    EXPECT_FALSE(button->isPressedTextureLoaded());
    EXPECT_EQ(button->getRendererClicked()->getScale(), 1.f);
    // Nothing above turned highlighting off, so this checks the fallback to the normal image for a
    // button that was left highlighted.
    EXPECT_EQ(shown(button), "normal ");
}

TEST_F(ButtonTest, TitleIsMadeOnDemandAndCentred) {
    Button* button = Button::create("normal.png");
    EXPECT_EQ(button->getTitleRenderer(), nullptr);
    button->setTitleText("Go");
    ASSERT_NE(button->getTitleRenderer(), nullptr);
    EXPECT_EQ(button->getTitleRenderer()->getString(), "Go");
    EXPECT_EQ(button->getTitleRenderer()->getPosition(), Vec2(20, 10));
    button->setTitleColor(eng::Color3B{0, 84, 19});
    // The extra parentheses keep the macro from splitting the braced value at its commas.
    EXPECT_EQ(button->getTitleRenderer()->getDisplayedColor(), (eng::Color3B{0, 84, 19}));
    // Set last, so that the checks below show both text and colour surviving the font change.
    button->setTitleFontName("fonts/other.ttf");
    EXPECT_EQ(button->getTitleRenderer()->getString(), "Go") << "a new font keeps the title";
    EXPECT_EQ(button->getTitleRenderer()->getColor(), (eng::Color3B{0, 84, 19}));
}

// A subclass that records the look and press hooks, as an effect built on the button would use.
class HookedButton : public Button {
public:
    static HookedButton* create(Log* log) {
        auto* button = createWith(new HookedButton());
        button->loadTextureNormal("normal.png");
        // Assigned after the image is loaded, so a look hook that runs before this point finds a
        // null log. That is why the look hooks test log_ while the press hooks, which wait for a
        // touch, do not.
        button->log_ = log;
        return button;
    }

protected:
    void onPressStateChangedToPressed() override {
        Button::onPressStateChangedToPressed();
        if (log_)
            log_->push_back("look:pressed");
    }
    void onPressStateChangedToNormal() override {
        Button::onPressStateChangedToNormal();
        if (log_)
            log_->push_back("look:normal");
    }
    void onPressed() override {
        // Logged before the base call, so the entry comes ahead of anything the base sends. The
        // test expects "pressed" before "callback 0".
        log_->push_back("pressed");
        Button::onPressed();
    }
    void onReleased() override {
        log_->push_back("released");
        Button::onReleased();
    }

private:
    Log* log_ = nullptr;
};

TEST_F(ButtonTest, SubclassesHookTheLookAndThePress) {
    eng::Scene* scene = runScene();
    Log log;
    HookedButton* button = HookedButton::create(&log);
    button->setPosition(Vec2(100, 100));
    button->addTouchEventListener([&](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        log.push_back("callback " + std::to_string(static_cast<int>(type)));
    });
    scene->addChild(button);
    tap(Vec2(100, 100));
    // A tap has no move phase, so the callback gets 0 for began and 2 for ended, with no 1 between
    // them.
    EXPECT_EQ(log, (Log{"look:pressed", "pressed", "callback 0", "look:normal", "released", "callback 2"}));
}

}  // namespace
