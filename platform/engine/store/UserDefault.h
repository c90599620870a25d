#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/store/KeyValueBackend.h"

namespace eng {

// The game's persistent settings: typed values under string keys, kept in an SQLite file in
// FileUtils' writable path:
//   "UserDefault.sqlite"          the default store
//   "UserDefault_<name>.sqlite"   the store of user `name` (see switchStore)
// Writes are held in memory (and read back at once) until flush(), which commits all of them in
// one transaction; a process that dies between flushes leaves the file as the last flush made it.
// Values are stored as text ("true"/"false", decimal numbers in the shortest form that reads back
// exactly, strings byte for byte). A getter whose key is missing, or whose stored text does not
// parse as the asked type, returns the caller's default. When the file cannot be used the store
// lives in memory for this run (logged); a damaged or foreign file is set aside and replaced by a
// fresh one that keeps every value the damaged file still yields (see SqliteBackend).
// The file is kept by the back end the program installed with useBackend() (the desktop's is
// SQLite); with none installed the store lives in memory (logged).
// const char* keys convert to std::string. Singleton, game thread.
class UserDefault {
public:
    using BackendFactory = std::function<std::unique_ptr<KeyValueBackend>()>;

    // The back end every store opened from now on is kept in; chosen once at program start by
    // whoever links the back ends (the desktop runner, the test main). Null uninstalls it.
    static void useBackend(BackendFactory factory);

    // Opens the default store, creating the file when needed.
    static UserDefault* getInstance();
    // Flushes pending writes and closes the store, as a clean exit does.
    static void destroyInstance();
    // Whether the default store file of the current writable path existed before this process
    // first opened it: answered from the file itself until then, and from what was seen at that
    // first open afterwards (so it stays false for a new user all through the run). A damaged file
    // that was set aside still counts as existing.
    static bool storeFileExists();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    int64_t getLargeIntegerForKey(const std::string& key, int64_t defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setLargeIntegerForKey(const std::string& key, int64_t value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Every entry whose key starts with `prefix` (pending writes included, deleted keys left out),
    // as its stored text: "true"/"false" for bools, decimal text for numbers.
    std::map<std::string, std::string> getEntriesWithPrefix(const std::string& prefix) const;
    // Every key that starts with `prefix` (pending writes included) whose value reads as an int,
    // with that value: what getIntegerForKey answers for each, in one read of the file. Keys whose
    // value is no int are left out (their getter answers its default).
    std::map<std::string, int> getIntegersWithPrefix(const std::string& prefix) const;

    bool hasKey(const std::string& key) const;
    void deleteValueForKey(const std::string& key);

    // Commits every write and delete since the last flush in one transaction; true when the commit
    // held (or there was nothing to commit). On failure nothing is committed and the writes stay
    // pending for the next flush; a run of failing flushes is logged once, at its first.
    bool flush();

    // "" makes the default store active again; otherwise the store of user `name`, which may hold
    // only letters, digits, '_' and '-'. Pending writes of the active store are flushed first.
    // A bad name is logged and returns false with the active store unchanged.
    bool switchStore(const std::string& name);
    // The active user's name; "" for the default store.
    const std::string& getStoreName() const { return storeName_; }

private:
    UserDefault();
    ~UserDefault();

    static std::string storePath(const std::string& name);
    void openStore(const std::string& name);
    // The value as it reads now: pending first, then the backend.
    std::optional<std::string> lookup(const std::string& key) const;
    void stage(const std::string& key, std::optional<std::string> value);
    // Writes every pending change in one transaction; false (rolled back) when it did not hold.
    bool commitPending();

    std::string storeName_;
    std::unique_ptr<KeyValueBackend> backend_;
    // Writes since the last flush; an empty optional is a delete.
    std::map<std::string, std::optional<std::string>> pending_;
    bool flushFailing_ = false;  // the last flush failed (and was logged)
};

}  // namespace eng
