#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Image;
class Texture2D;

// The textures of the game, by key: the resolved path for files (see FileUtils), the caller's key
// for decoded images. The cache retains each texture; returned pointers stay valid while cached
// or retained by the caller. Texture pixels are premultiplied by their alpha, as sprites' default
// blend function expects.
//
// Singleton, game thread only. Asynchronous loads read the file on the game thread, decode it on
// one worker thread of the cache, and call back on the game thread through the scheduler's
// game-thread queue (so never before the next frame).
class TextureCache {
public:
    // Receives the texture, or null (logged) when the file is missing or is no image.
    using LoadCallback = std::function<void(Texture2D* texture)>;

    static TextureCache* getInstance();

    // The texture of `file`, loaded and cached on first use; null, logged, when the file is missing
    // or is no PNG or JPEG. Failures are not remembered: a file that appears later loads.
    Texture2D* addImage(const std::string& file);
    // As addImage(file), with `callback` run on the game thread in a later frame. A file already
    // cached is still delivered through the queue, never from inside this call.
    void addImageAsync(const std::string& file, LoadCallback callback);
    // A texture made from `image` under `key`; an existing texture under `key` is returned
    // unchanged. Null, logged, for an empty key or an image without pixels. The image is copied,
    // not kept.
    Texture2D* addImage(const Image* image, const std::string& key);

    // The texture under `key` as given, else under the file name it resolves to; null when none.
    Texture2D* getTextureForKey(const std::string& key) const;

    // Drops the textures nothing but the cache holds (autoreleased ones count until the frame's
    // pool drain).
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    // `key` as given, else the file name it resolves to.
    void removeTextureForKey(const std::string& key);
    // Drops every texture and every pending asynchronous load, whose callbacks then never run
    // (tests, shutdown).
    void removeAll();
    // Blocks until the worker has handed every queued decode to the game-thread queue (tests).
    void waitForAsyncLoads();

private:
    struct DecodeJob {
        unsigned generation;
        std::string path;
        std::vector<uint8_t> bytes;
        LoadCallback callback;
    };

    TextureCache() = default;
    ~TextureCache();

    Texture2D* find(const std::string& key) const;
    std::string keyFor(const std::string& key) const;
    Texture2D* insert(const std::string& key, const Image& image);
    void finishAsync(const std::string& path, const Image& image, const LoadCallback& callback);
    // Runs `delivery` on the game thread unless removeAll() came in between.
    static void deliverOnGameThread(unsigned generation, std::function<void()> delivery);
    void workerLoop();

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    unsigned generation_ = 0;  // game thread; bumped by removeAll()

    std::mutex mutex_;  // guards the fields below
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<DecodeJob> jobs_;
    bool decoding_ = false;
    bool stopping_ = false;
    std::thread worker_;  // started by the first asynchronous load
};

}  // namespace eng
