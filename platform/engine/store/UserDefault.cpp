/*
 * Serves typed settings from a text store, layering a map of staged changes over a replaceable
 * backend. Setters turn values into text and stage them; getters look at the staged changes first,
 * then the backend, and parse the text back. flush() writes the staged map in one transaction and
 * empties it only once the commit holds. The backend factory must be installed before the first
 * getInstance(), because the constructor opens the default store at once.
 */
#include "engine/store/UserDefault.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/store/null/MemoryBackend.h"

namespace eng {
namespace {

UserDefault* g_instance = nullptr;

// Built on the first call, so useBackend() also works from another file's static initializer.
UserDefault::BackendFactory& backendFactory() {
    static UserDefault::BackendFactory factory;
    return factory;
}

// Default store path -> whether the file was there when this process first opened it.
std::map<std::string, bool>& existedAtFirstOpen() {
    static std::map<std::string, bool> seen;
    return seen;
}

bool isRegularFile(const std::string& path) {
    // The error_code overload reports a failed lookup as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The name becomes part of a file name, so refusing '/' and '.' keeps the store inside the
// writable path. An empty name passes and means the default store.
bool isValidStoreName(const std::string& name) {
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

template <class T>
std::string formatNumber(T value) {
    // 64 bytes hold the longest results: 20 characters for the lowest int64_t, 24 for a double.
    // to_chars writes no terminating NUL, so the length comes from result.ptr.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The whole of `text` read as a T, or nothing when it is not exactly one such number.
template <class T>
std::optional<T> parseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // "12abc" stops at 'a', short of the end; "" is invalid; "5000000000" read as a 32-bit int is
    // out of range. Each gives nothing, not a partial or wrapped number.
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

template <class T>
T numberOr(const std::optional<std::string>& stored, T defaultValue) {
    if (!stored)
        return defaultValue;
    return parseNumber<T>(*stored).value_or(defaultValue);
}

}  // namespace

void UserDefault::useBackend(BackendFactory factory) {
    backendFactory() = std::move(factory);
}

UserDefault* UserDefault::getInstance() {
    if (!g_instance)
        g_instance = new UserDefault();
    return g_instance;
}

void UserDefault::destroyInstance() {
    delete g_instance;
    // Clearing the pointer lets a later getInstance() build a new object, which reopens the
    // default store.
    g_instance = nullptr;
}

bool UserDefault::storeFileExists() {
    const std::string path = storePath("");
    const auto& seen = existedAtFirstOpen();
    const auto it = seen.find(path);
    return it != seen.end() ? it->second : isRegularFile(path);
}

UserDefault::UserDefault() {
    openStore("");
}

UserDefault::~UserDefault() {
    flush();
    if (!pending_.empty())
        ENG_LOGE("store", "%zu settings could not be saved", pending_.size());
}

std::string UserDefault::storePath(const std::string& name) {
    const std::string file = name.empty() ? "UserDefault.sqlite" : "UserDefault_" + name + ".sqlite";
    return FileUtils::getInstance()->getWritablePath() + file;
}

void UserDefault::openStore(const std::string& name) {
    const std::string path = storePath(name);
    // Must come before the backend opens, since that may create the file. try_emplace keeps the
    // first answer when the default store is opened again.
    if (name.empty())
        existedAtFirstOpen().try_emplace(path, isRegularFile(path));
    // Closes the old store before the next one opens; staged changes must be flushed or dropped by
    // now.
    backend_.reset();
    std::unique_ptr<KeyValueBackend> persistent = backendFactory() ? backendFactory()() : nullptr;
    if (!persistent)
        ENG_LOGE("store", "no persistent store installed");
    if (persistent && persistent->open(path)) {
        backend_ = std::move(persistent);
    } else {
        ENG_LOGE("store", "settings are kept in memory for this run");
        backend_ = std::make_unique<MemoryBackend>();
        backend_->open(path);
    }
    // Set on the memory fallback too, so switchStore() and getStoreName() treat the requested
    // store as active.
    storeName_ = name;
}

std::optional<std::string> UserDefault::lookup(const std::string& key) const {
    const auto it = pending_.find(key);
    // A staged delete returns an empty optional here, hiding the value the backend still holds.
    if (it != pending_.end())
        return it->second;
    return backend_->get(key);
}

void UserDefault::stage(const std::string& key, std::optional<std::string> value) {
    // The last change to a key replaces earlier ones, so a set followed by a delete reaches the
    // backend as one remove.
    pending_.insert_or_assign(key, std::move(value));
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const std::optional<std::string> stored = lookup(key);
    // An empty optional equals neither text, so a missing key falls through to the default, as
    // does other text such as "1".
    if (stored == "true")
        return true;
    if (stored == "false")
        return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    return numberOr(lookup(key), defaultValue);
}

int64_t UserDefault::getLargeIntegerForKey(const std::string& key, int64_t defaultValue) const {
    return numberOr(lookup(key), defaultValue);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    return numberOr(lookup(key), defaultValue);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    return numberOr(lookup(key), defaultValue);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    return lookup(key).value_or(defaultValue);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    stage(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    stage(key, formatNumber(value));
}

void UserDefault::setLargeIntegerForKey(const std::string& key, int64_t value) {
    stage(key, formatNumber(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    // The text is the shortest for a float: 0.1f is stored as "0.1", which getDoubleForKey() reads
    // as the double 0.1, not as the widened float.
    stage(key, formatNumber(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    stage(key, formatNumber(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    // No type is stored with the text, so "42" set here also reads as 42 through
    // getIntegerForKey().
    stage(key, value);
}

std::map<std::string, std::string> UserDefault::getEntriesWithPrefix(const std::string& prefix) const {
    std::map<std::string, std::optional<std::string>> values;
    for (auto& [key, value] : backend_->getWithPrefix(prefix))
        values.emplace(std::move(key), std::move(value));
    // Sorted order keeps keys with a common prefix together, so the scan ends at the first key
    // without it. With a=1 and b=2 in the backend, a staged delete of a and a staged c=3, an empty
    // prefix yields b and c.
    for (auto it = pending_.lower_bound(prefix); it != pending_.end() && it->first.starts_with(prefix); ++it)
        values.insert_or_assign(it->first, it->second);
    std::map<std::string, std::string> entries;
    for (auto& [key, value] : values) {
        if (value)
            entries.emplace(key, std::move(*value));
    }
    return entries;
}

std::map<std::string, int> UserDefault::getIntegersWithPrefix(const std::string& prefix) const {
    std::map<std::string, int> numbers;
    for (const auto& [key, value] : getEntriesWithPrefix(prefix)) {
        if (const std::optional<int> number = parseNumber<int>(value))
            numbers.emplace(key, *number);
    }
    return numbers;
}

bool UserDefault::hasKey(const std::string& key) const {
    return lookup(key).has_value();
}

void UserDefault::deleteValueForKey(const std::string& key) {
    stage(key, std::nullopt);
}

bool UserDefault::flush() {
    if (pending_.empty())
        return true;
    if (!commitPending()) {
        if (!flushFailing_)
            ENG_LOGE("store", "flush failed: %zu settings not saved yet (kept for the next flush)",
                     pending_.size());
        flushFailing_ = true;
        return false;
    }
    flushFailing_ = false;
    pending_.clear();
    return true;
}

bool UserDefault::commitPending() {
    if (!backend_->begin())
        return false;
    for (const auto& [key, value] : pending_) {
        // The first failure abandons the whole batch. SqliteBackend also reports failure after
        // replacing a damaged file mid-transaction, so the next flush replays all of pending_ into
        // the new file.
        if (!(value ? backend_->put(key, *value) : backend_->remove(key))) {
            backend_->rollback();
            return false;
        }
    }
    if (backend_->commit())
        return true;
    backend_->rollback();
    return false;
}

bool UserDefault::switchStore(const std::string& name) {
    if (!isValidStoreName(name)) {
        ENG_LOGW("store", "store name refused (letters, digits, '_' and '-' only): %s", name.c_str());
        return false;
    }
    // Runs before the name comparison, so asking for the active store again still tries to save
    // its changes.
    flush();
    if (name == storeName_)
        return true;
    if (!pending_.empty()) {
        ENG_LOGE("store", "%zu settings of store \"%s\" could not be saved", pending_.size(),
                 storeName_.c_str());
        // Dropped so that one store's changes cannot be written into the next store's file.
        pending_.clear();
    }
    openStore(name);
    return true;
}

}  // namespace eng
