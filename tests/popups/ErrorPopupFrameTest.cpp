/*
 * Renders an open error popup off screen, saves the frame as a PNG, reads it back and compares two
 * pixels with the colours expected from the dim layer and the panel.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "popups/ErrorPopup.h"
#include "popups/PopupTest.h"
#include "render/sdl/SdlRenderer.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

eng::Color4B pixelAt(SDL_Surface* image, int x, int y) {
    // The pitch is in bytes, so the row is found on a byte pointer; the 32-bit read then needs an
    // image with four bytes per pixel.
    const auto* row = static_cast<const uint8_t*>(image->pixels) + y * image->pitch;
    eng::Color4B c;
    SDL_GetRGBA(reinterpret_cast<const uint32_t*>(row)[x], image->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

class ErrorPopupFrame : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        renderer_ = eng::SdlRenderer::createOffscreen(eng::Size(720, 1280));
        ASSERT_TRUE(renderer_);
        eng::Director::getInstance()->setRenderer(renderer_.get());
    }
    void TearDown() override {
        // The director was handed a plain pointer, so the base class is torn down while the
        // renderer still exists.
        PopupTest::TearDown();
        renderer_.reset();
    }

    std::unique_ptr<eng::SdlRenderer> renderer_;
};

// The frame is kept as error_popup.png in the test's working directory, for a look by eye.
TEST_F(ErrorPopupFrame, AnOpenErrorPopupDimsTheScreenAndShowsItsPanel) {
    useBuiltAssets();
    const eng::Color4B background{40, 140, 220, 255};
    layer()->addChild(eng::LayerColor::create(background), -1);
    ErrorPopup* popup = ErrorPopup::Create(
        layer(), "Failed to connect", "No internet connection", [] {}, false, true);
    ASSERT_NE(popup, nullptr);
    popup->Open();
    // The wait lets the opening animation finish, so the frame shows the settled state.
    stepSeconds(1.5f);

    const std::string path = (std::filesystem::current_path() / "error_popup.png").string();
    ASSERT_TRUE(renderer_->writePng(path));
    std::cout << "frame written to " << path << "\n";
    SurfacePtr loaded(IMG_Load(path.c_str()));
    ASSERT_TRUE(loaded);
    // A loaded PNG may have another pixel layout, and pixelAt reads 32-bit pixels.
    SurfacePtr image(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));

    // A corner: the background under the dim layer (black at opacity 100 of 255).
    const eng::Color4B corner = pixelAt(image.get(), 5, 5);
    // The factor is about 0.608, which turns the background 40, 140, 220 into roughly 24, 85, 134.
    const float keep = 1.f - 100.f / 255.f;
    EXPECT_NEAR(corner.r, background.r * keep, 3);
    EXPECT_NEAR(corner.g, background.g * keep, 3);
    EXPECT_NEAR(corner.b, background.b * keep, 3);
    // The centre: the panel's cream, not dimmed.
    const eng::Color4B centre = pixelAt(image.get(), 360, 640);
    EXPECT_NEAR(centre.r, 0xff, 3);
    EXPECT_NEAR(centre.g, 0xf4, 3);
    EXPECT_NEAR(centre.b, 0xdc, 3);
    popup->release();
}

}  // namespace
