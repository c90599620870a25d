/*
 * Resolves names to textures held in one map, decoding what is not there yet. A synchronous load
 * runs from path to image to insert() in one call; an asynchronous one goes from the game thread's
 * queue to the worker, then back through deliverOnGameThread() to finishAsync(), which makes the
 * texture. The worker touches neither the map nor the generation counter, so the mutex covers just
 * the queue and its flags. Each request carries the generation it was made in, and a delivery from
 * an older one is dropped.
 */
#include "engine/textures/TextureCache.h"

#include <memory>
#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

namespace eng {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

TextureCache::~TextureCache() {
    {
        // The flag changes under the mutex so the worker cannot test its wait condition, miss the
        // change and then sleep through the notify. The join below comes after the unlock because
        // a worker that is decoding has to take the mutex again before it can see the flag and
        // return.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

Texture2D* TextureCache::find(const std::string& key) const {
    const auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

// A key that is cached as given wins over path resolution, so an image added under "hero" is found
// as "hero", while a file name that is not itself a key is looked up by its full path.
std::string TextureCache::keyFor(const std::string& key) const {
    if (textures_.count(key))
        return key;
    return FileUtils::getInstance()->fullPathForFilename(key);
}

Texture2D* TextureCache::insert(const std::string& key, const Image& image) {
    Texture2D* texture =
        Texture2D::create(image.getWidth(), image.getHeight(), image.premultipliedData(), key);
    // The map is indexed after the null check, so a failed creation leaves no empty entry and
    // every cached pointer is non-null.
    if (texture)
        textures_[key].reset(texture);
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        ENG_LOGW("texture", "no file name given");
        return nullptr;
    }
    if (Texture2D* cached = find(path))
        return cached;
    Image image;
    if (!image.initWithImageFile(path))
        return nullptr;  // logged by the image
    return insert(path, image);
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
    if (key.empty() || !image || !image->hasData()) {
        ENG_LOGW("texture", "no image to add under \"%s\"", key.c_str());
        return nullptr;
    }
    if (Texture2D* cached = find(key))
        return cached;
    return insert(key, *image);
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (key.empty())
        return nullptr;
    return find(keyFor(key));
}

void TextureCache::deliverOnGameThread(unsigned generation, std::function<void()> delivery) {
    // The comparison happens when the delivery runs, not when it is queued: a request made in
    // generation 0 is skipped if removeAll() has raised the counter to 1 by then.
    Director::getInstance()->getScheduler()->runOnGameThread([generation, delivery = std::move(delivery)] {
        if (getInstance()->generation_ == generation)
            delivery();
    });
}

void TextureCache::addImageAsync(const std::string& file, LoadCallback callback) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (Texture2D* cached = find(path)) {
        // The captured RefPtr keeps the texture alive until the callback, even if it is removed
        // from the cache before that frame.
        deliverOnGameThread(generation_, [texture = RefPtr<Texture2D>(cached), callback] {
            if (callback)
                callback(texture.get());
        });
        return;
    }
    std::vector<uint8_t> bytes =
        path.empty() ? std::vector<uint8_t>() : FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        ENG_LOGW("texture", "cannot load \"%s\"", file.c_str());
        deliverOnGameThread(generation_, [callback] {
            if (callback)
                callback(nullptr);
        });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The generation is copied here on the game thread, so the worker passes it along without
        // reading the live counter.
        jobs_.push_back(DecodeJob{generation_, path, std::move(bytes), std::move(callback)});
        if (!worker_.joinable())
            worker_ = std::thread(&TextureCache::workerLoop, this);
    }
    wake_.notify_one();
}

void TextureCache::finishAsync(const std::string& path, const Image& image, const LoadCallback& callback) {
    // A synchronous load of the same file may have landed first; keep that texture.
    Texture2D* texture = find(path);
    // Two requests for one file can both be decoded; the second then finds the first's texture. A
    // failed decode shows up here as an image without data, since the worker does not check the
    // decoder's result.
    if (!texture && image.hasData())
        texture = insert(path, image);
    if (!texture)
        ENG_LOGW("texture", "cannot decode \"%s\"", path.c_str());
    if (callback)
        callback(texture);
}

void TextureCache::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_)
            return;
        DecodeJob job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set in the same locked section as the pop, so waitForAsyncLoads() cannot see an empty
        // queue while a job is still in hand.
        decoding_ = true;
        lock.unlock();

        // Shared because std::function needs a copyable callable.
        auto image = std::make_shared<Image>();
        image->initWithImageData(job.bytes.data(), job.bytes.size());
        deliverOnGameThread(job.generation,
                            [path = std::move(job.path), image, callback = std::move(job.callback)] {
                                getInstance()->finishAsync(path, *image, callback);
                            });

        lock.lock();
        // Cleared after the delivery is queued, so a waiter that wakes knows the result has been
        // handed over.
        decoding_ = false;
        idle_.notify_all();
    }
}

void TextureCache::waitForAsyncLoads() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !decoding_; });
}

void TextureCache::removeUnusedTextures() {
    const size_t removed =
        std::erase_if(textures_, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
    if (removed)
        ENG_LOGD("texture", "dropped %zu unused textures", removed);
}

void TextureCache::removeTexture(Texture2D* texture) {
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (!key.empty())
        textures_.erase(keyFor(key));
}

void TextureCache::removeAll() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.clear();
    }
    idle_.notify_all();
    // Clearing the queue cannot reach a job being decoded or a delivery already posted; the new
    // generation cancels those.
    ++generation_;
    textures_.clear();
}

}  // namespace eng
