#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace eng {

class Texture2D;

// Draws frames with SDL's 2D renderer, either into a window or into an off-screen image in memory
// (SDL's software renderer, which needs no display and no SDL_Init). The frame is `frameSize`
// pixels, one per point; world y points up and is flipped here; a window of another size shows the
// whole frame scaled to fit. Each frame is cleared to opaque black.
//
// Textures are uploaded on first use and cached by Texture2D. The cache retains each Texture2D it
// holds, so a pointer is never reused while cached; at the end of each frame it drops the entries
// that nothing else holds any more. Game thread only; SDL must outlive the renderer.
class SdlRenderer : public Renderer {
public:
    // Null (logged) when SDL cannot make the renderer.
    static std::unique_ptr<SdlRenderer> createOffscreen(const Size& frameSize);
    // Draws into `window`, which is not owned and must outlive the renderer.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, const Size& frameSize);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void drawFrame(Scene* scene) override;
    size_t getLastCommandCount() const override { return lastCommandCount_; }

    // Window renderers keep a copy of each frame's pixels for writePng only while this is on
    // (reading a window back costs a copy per frame); off-screen frames are always kept.
    void setKeepLastFrame(bool keep) { keepLastFrame_ = keep; }
    // While on, drawFrame draws nothing and the last frame drawn stays for writePng: a run that
    // only writes screenshots draws just the frames it writes (a software frame is costly).
    void setSkipFrames(bool skip) { skipFrames_ = skip; }
    // Writes the last frame drawn as a PNG: the frame size off-screen, the window's pixel size in
    // a window. False (logged) when no frame was kept or the file cannot be written.
    bool writePng(const std::string& path) const;

    // Texture2D objects currently uploaded.
    size_t cachedTextureCount() const { return textures_.size(); }

private:
    struct SdlTextureDeleter {
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };
    using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;
    // One uploaded texture: its pixels as stored, and with premultiplied colour turned back to
    // straight colour for blend functions whose source factor is one. Each is made on demand.
    struct Upload {
        SdlTexturePtr texture;
        bool tried = false;
        unsigned version = 0;  // of the pixels uploaded
    };
    struct CachedTexture {
        RefPtr<Texture2D> source;
        Upload asStored;
        Upload straightened;
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, const Size& frameSize);
    // Null when `texture` has no pixels or cannot be uploaded (logged once per texture).
    SDL_Texture* textureFor(Texture2D* texture, bool straightened);
    SDL_Texture* upload(const Texture2D& texture, bool straightened) const;
    // Draws commands [begin, end), which share a texture and blend function, as one batch.
    // Cuts the batch's textured triangles until no edge is long (see the .cpp).
    void splitLargeTriangles();
    void drawBatch(size_t begin, size_t end);
    // Draws the triangles gathered so far in one call and empties the gathering.
    void flushTriangles(SDL_Texture* texture);
    // When the six indices of `command` from `at` are a quad whose corners and texture
    // coordinates are axis-aligned and whose corners share one colour, draws it as a plain
    // rectangle copy (or fill, without a texture), which the software renderer does many times
    // faster than triangles; false, drawing nothing, for any other shape.
    bool drawPlainQuad(const DrawCommand& command, size_t at, SDL_Texture* texture);
    bool outsideFrame(const DrawCommand& command) const;
    void keepFrame();
    void dropUnusedTextures();

    SDL_Renderer* renderer_;
    SDL_Surface* target_;  // off-screen only; owned
    Size frameSize_;
    bool keepLastFrame_ = false;
    bool skipFrames_ = false;
    SDL_Surface* lastFrame_ = nullptr;  // window only; owned
    bool frameKept_ = false;
    size_t lastCommandCount_ = 0;
    std::unordered_map<const Texture2D*, CachedTexture> textures_;
    DrawList commands_;  // kept from frame to frame
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace eng
