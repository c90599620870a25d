#include "render/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Texture2D.h"
#include "render/SceneWalker.h"

namespace eng {
namespace {

constexpr unsigned kGlOne = 1;

// SDL's fixed blend modes cover the blend functions sprites use: a destination factor of one adds,
// anything else blends over. A source factor of one is met by straightening the texture (see
// usesPremultipliedTexture), after which SDL's own source-alpha factor restores the product.
SDL_BlendMode blendModeFor(const BlendFunc& blend) {
    return blend.dst == kGlOne ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

bool usesPremultipliedTexture(const BlendFunc& blend) {
    return blend.src == kGlOne;
}

}  // namespace

// A command whose every vertex lies beyond one edge of the frame draws nothing; skipping it spares
// the cutting of its large triangles (a map's far-off sections).
bool SdlRenderer::outsideFrame(const DrawCommand& command) const {
    if (command.vertices.empty())
        return true;
    float left = command.vertices.front().position.x, right = left;
    float bottom = command.vertices.front().position.y, top = bottom;
    for (const DrawVertex& v : command.vertices) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        bottom = std::min(bottom, v.position.y);
        top = std::max(top, v.position.y);
    }
    return right < 0.f || left > frameSize_.width || top < 0.f || bottom > frameSize_.height;
}

namespace {

// Whole triangles whose corners all exist; node kinds outside the engine build these.
bool hasValidTriangles(const DrawCommand& command) {
    const int count = static_cast<int>(command.vertices.size());
    return command.indices.size() % 3 == 0 && std::all_of(command.indices.begin(), command.indices.end(),
                                                          [count](int i) { return i >= 0 && i < count; });
}

SDL_Color toSdl(const Color4B& color) {
    return SDL_Color{color.r, color.g, color.b, color.a};
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(const Size& frameSize) {
    const int width = static_cast<int>(frameSize.width);
    const int height = static_cast<int>(frameSize.height);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) {
        ENG_LOGE("render", "cannot make a %dx%d off-screen frame: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer) {
        ENG_LOGE("render", "cannot make the software renderer: %s", SDL_GetError());
        SDL_FreeSurface(target);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, target, frameSize));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, const Size& frameSize) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        ENG_LOGE("render", "cannot make a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    // Scales the frame to the window, keeping its aspect, and maps mouse events back to it.
    if (SDL_RenderSetLogicalSize(renderer, static_cast<int>(frameSize.width),
                                 static_cast<int>(frameSize.height)) != 0) {
        ENG_LOGW("render", "cannot scale the frame to the window: %s", SDL_GetError());
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, frameSize));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, const Size& frameSize)
    : renderer_(renderer), target_(target), frameSize_(frameSize) {}

SdlRenderer::~SdlRenderer() {
    // SDL textures belong to the renderer and go first.
    textures_.clear();
    SDL_DestroyRenderer(renderer_);
    if (target_)
        SDL_FreeSurface(target_);
    if (lastFrame_)
        SDL_FreeSurface(lastFrame_);
}

void SdlRenderer::drawFrame(Scene* scene) {
    if (skipFrames_)
        return;
    SceneWalker::collect(scene, commands_);
    const std::vector<DrawCommand>& commands = commands_.commands();
    lastCommandCount_ = commands.size();

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (size_t begin = 0; begin < commands.size();) {
        size_t end = begin + 1;
        while (end < commands.size() && commands[end].texture == commands[begin].texture &&
               commands[end].blend == commands[begin].blend) {
            ++end;
        }
        drawBatch(begin, end);
        begin = end;
    }
    if (target_) {
        frameKept_ = true;
    } else if (keepLastFrame_) {
        keepFrame();
    }
    SDL_RenderPresent(renderer_);
    // The commands' texture pointers are only good for this frame.
    commands_.clear();
    dropUnusedTextures();
}

void SdlRenderer::splitLargeTriangles() {
    // SDL's software renderer maps textures wrongly across large triangles (rows shear and repeat
    // past some size), so textured triangles are cut until every edge is short; the pieces show
    // the same picture.
    constexpr float kMaxEdge = 128.f;
    auto length2 = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        const float dx = a.position.x - b.position.x, dy = a.position.y - b.position.y;
        return dx * dx + dy * dy;
    };
    auto midpoint = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        auto mix = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
        return SDL_Vertex{
            SDL_FPoint{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
            SDL_Color{mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                      mix(a.color.a, b.color.a)},
            SDL_FPoint{(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
    };
    std::vector<int> triangles;
    triangles.swap(indices_);
    // Triangles keep their order (later ones draw over earlier ones); the pieces of one triangle
    // do not overlap, so their order does not matter.
    std::vector<int> pieces;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        pieces.assign(triangles.begin() + static_cast<std::ptrdiff_t>(t),
                      triangles.begin() + static_cast<std::ptrdiff_t>(t + 3));
        while (!pieces.empty()) {
            const int c = pieces.back();
            pieces.pop_back();
            const int b = pieces.back();
            pieces.pop_back();
            const int a = pieces.back();
            pieces.pop_back();
            const float longest =
                std::max({length2(vertices_[a], vertices_[b]), length2(vertices_[b], vertices_[c]),
                          length2(vertices_[c], vertices_[a])});
            if (longest <= kMaxEdge * kMaxEdge) {
                indices_.insert(indices_.end(), {a, b, c});
                continue;
            }
            // Four triangles of the same shape through the edges' midpoints: a sprite's quad ends
            // up as a regular grid (thin slivers of other cuts draw badly too).
            const int ab = static_cast<int>(vertices_.size());
            vertices_.push_back(midpoint(vertices_[a], vertices_[b]));
            const int bc = ab + 1;
            vertices_.push_back(midpoint(vertices_[b], vertices_[c]));
            const int ca = ab + 2;
            vertices_.push_back(midpoint(vertices_[c], vertices_[a]));
            pieces.insert(pieces.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
    }
}

void SdlRenderer::drawBatch(size_t begin, size_t end) {
    const DrawCommand& first = commands_.commands()[begin];
    SDL_Texture* texture = nullptr;
    if (first.texture) {
        texture = textureFor(first.texture, usesPremultipliedTexture(first.blend));
        if (!texture)
            return;
    }
    const SDL_BlendMode mode = blendModeFor(first.blend);
    if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    vertices_.clear();
    indices_.clear();
    for (size_t i = begin; i < end; ++i) {
        const DrawCommand& command = commands_.commands()[i];
        if (!hasValidTriangles(command)) {
            ENG_LOGW("render", "draw command with bad triangle indices skipped");
            continue;
        }
        if (outsideFrame(command))
            continue;
        // Triangles keep their order: plain quads are drawn between the triangles around them.
        for (size_t t = 0; t < command.indices.size();) {
            if (drawPlainQuad(command, t, texture)) {
                t += 6;
                continue;
            }
            for (size_t k = 0; k < 3; ++k, ++t) {
                const DrawVertex& v = command.vertices[static_cast<size_t>(command.indices[t])];
                indices_.push_back(static_cast<int>(vertices_.size()));
                vertices_.push_back(SDL_Vertex{SDL_FPoint{v.position.x, frameSize_.height - v.position.y},
                                               toSdl(v.color), SDL_FPoint{v.texCoord.x, v.texCoord.y}});
            }
        }
    }
    flushTriangles(texture);
}

void SdlRenderer::flushTriangles(SDL_Texture* texture) {
    if (indices_.empty())
        return;
    if (texture)
        splitLargeTriangles();
    if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size())) != 0) {
        ENG_LOGW("render", "cannot draw %zu triangles: %s", indices_.size() / 3, SDL_GetError());
    }
    vertices_.clear();
    indices_.clear();
}

bool SdlRenderer::drawPlainQuad(const DrawCommand& command, size_t at, SDL_Texture* texture) {
    // The corner order of DrawCommand::addQuad: bottom left, bottom right, top right, top left,
    // as the triangles (0, 1, 2) and (0, 2, 3).
    if (at + 6 > command.indices.size())
        return false;
    const int* index = command.indices.data() + at;
    const int a = index[0];
    if (index[1] != a + 1 || index[2] != a + 2 || index[3] != a || index[4] != a + 2 || index[5] != a + 3 ||
        static_cast<size_t>(a) + 4 > command.vertices.size())
        return false;
    const DrawVertex* v = command.vertices.data() + a;
    const auto sameColour = [](const Color4B& x, const Color4B& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    };
    if (v[0].position.y != v[1].position.y || v[2].position.y != v[3].position.y ||
        v[0].position.x != v[3].position.x || v[1].position.x != v[2].position.x ||
        !sameColour(v[0].color, v[1].color) || !sameColour(v[0].color, v[2].color) ||
        !sameColour(v[0].color, v[3].color))
        return false;
    const float left = std::min(v[0].position.x, v[1].position.x);
    const float top = frameSize_.height - std::max(v[0].position.y, v[2].position.y);
    const SDL_FRect dest{left, top, std::fabs(v[1].position.x - v[0].position.x),
                         std::fabs(v[2].position.y - v[0].position.y)};
    const Color4B colour = v[0].color;
    if (!texture) {
        flushTriangles(nullptr);
        if (dest.w > 0.f && dest.h > 0.f) {
            SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
            SDL_RenderFillRectF(renderer_, &dest);
        }
        return true;
    }
    if (v[0].texCoord.y != v[1].texCoord.y || v[2].texCoord.y != v[3].texCoord.y ||
        v[0].texCoord.x != v[3].texCoord.x || v[1].texCoord.x != v[2].texCoord.x)
        return false;
    // The source must be whole texels: a copy cannot sample between them as triangles do.
    int width = 0, height = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0)
        return false;
    const float u0 = v[0].texCoord.x * static_cast<float>(width),
                u1 = v[1].texCoord.x * static_cast<float>(width);
    const float t0 = v[3].texCoord.y * static_cast<float>(height),
                t1 = v[0].texCoord.y * static_cast<float>(height);
    const auto whole = [](float x) { return std::fabs(x - std::round(x)) < 1e-3f; };
    if (!whole(u0) || !whole(u1) || !whole(t0) || !whole(t1))
        return false;
    const SDL_Rect source{
        static_cast<int>(std::round(std::min(u0, u1))), static_cast<int>(std::round(std::min(t0, t1))),
        static_cast<int>(std::round(std::fabs(u1 - u0))), static_cast<int>(std::round(std::fabs(t1 - t0)))};
    // A mirrored quad shows as a flip: texture coordinates running backwards, or corners placed
    // backwards (a negative scale), and both at once cancel out.
    const bool mirrorX = (u1 < u0) != (v[1].position.x < v[0].position.x);
    const bool mirrorY = (t1 < t0) != (v[2].position.y < v[0].position.y);
    const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    flushTriangles(texture);
    if (dest.w > 0.f && dest.h > 0.f && source.w > 0 && source.h > 0) {
        SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(texture, colour.a);
        SDL_RenderCopyExF(renderer_, texture, &source, &dest, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    return true;
}

SDL_Texture* SdlRenderer::textureFor(Texture2D* texture, bool straightened) {
    CachedTexture& cached = textures_[texture];
    if (!cached.source)
        cached.source.reset(texture);
    Upload& slot = straightened ? cached.straightened : cached.asStored;
    if (!slot.tried || slot.version != texture->getVersion()) {
        slot.tried = true;
        slot.version = texture->getVersion();
        slot.texture.reset(upload(*texture, straightened));
    }
    return slot.texture.get();
}

SDL_Texture* SdlRenderer::upload(const Texture2D& texture, bool straightened) const {
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    // A texture that only has a size has nothing to show.
    if (texture.getPixels().empty())
        return nullptr;
    SDL_Texture* uploaded =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!uploaded) {
        ENG_LOGE("render", "cannot upload texture \"%s\" (%dx%d): %s", texture.getKey().c_str(), width,
                 height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    std::vector<uint8_t> straight;
    const uint8_t* pixels = texture.getPixels().data();
    if (straightened) {
        straight = texture.getPixels();
        for (size_t i = 0; i < straight.size(); i += 4) {
            const unsigned alpha = straight[i + 3];
            for (size_t c = 0; c < 3; ++c) {
                straight[i + c] =
                    alpha ? static_cast<uint8_t>(std::min(255u, (straight[i + c] * 255u + alpha / 2) / alpha))
                          : 0;
            }
        }
        pixels = straight.data();
    }
    if (SDL_UpdateTexture(uploaded, nullptr, pixels, width * 4) != 0) {
        ENG_LOGE("render", "cannot fill texture \"%s\": %s", texture.getKey().c_str(), SDL_GetError());
        SDL_DestroyTexture(uploaded);
        return nullptr;
    }
    return uploaded;
}

void SdlRenderer::keepFrame() {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        return;
    if (lastFrame_ && (lastFrame_->w != width || lastFrame_->h != height)) {
        SDL_FreeSurface(lastFrame_);
        lastFrame_ = nullptr;
    }
    if (!lastFrame_) {
        lastFrame_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!lastFrame_)
            return;
        // The bars around a frame scaled to fit are never read back; they show black as on screen.
        SDL_FillRect(lastFrame_, nullptr, SDL_MapRGBA(lastFrame_->format, 0, 0, 0, 255));
    }
    // Asking for the whole output places the scaled frame where the window shows it.
    const SDL_Rect whole{0, 0, width, height};
    frameKept_ = SDL_RenderReadPixels(renderer_, &whole, SDL_PIXELFORMAT_ARGB8888, lastFrame_->pixels,
                                      lastFrame_->pitch) == 0;
    if (!frameKept_)
        ENG_LOGW("render", "cannot read the frame back: %s", SDL_GetError());
}

bool SdlRenderer::writePng(const std::string& path) const {
    SDL_Surface* frame = target_ ? target_ : lastFrame_;
    if (!frameKept_ || !frame) {
        ENG_LOGE("render", "no frame to write to %s", path.c_str());
        return false;
    }
    if (IMG_SavePNG(frame, path.c_str()) != 0) {
        ENG_LOGE("render", "cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

void SdlRenderer::dropUnusedTextures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second.source->getReferenceCount() == 1; });
}

}  // namespace eng
