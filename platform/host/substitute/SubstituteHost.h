#pragma once

#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "host/Host.h"
#include "host/HostCallbackRegistry.h"
#include "host/substitute/AdScript.h"
#include "host/substitute/HostMethods.h"
#include "host/substitute/PromotionScript.h"
#include "host/substitute/PurchaseScript.h"

namespace host {

// Our stand-in for the Android host application. It knows every static method the game calls
// (HostMethods), answers each with its neutral value or, in the desktop profile, with what a
// device would answer, unless a test or a tester scripted another answer, and logs every call.
// It calls the game back, as the host does, from a thread of its own through the entry points the
// game registers under their exported names.
//
// A call the table does not know (a misspelt class, method or signature) is an error: recorded in
// errors() in strict mode (tests fail on it), otherwise logged once; either way it answers the
// neutral value. answer() runs on the game thread; the rest may be called from any thread.
class SubstituteHost : public Host, public HostCallbackRegistry {
public:
    // One local notice the game scheduled and has not cancelled (desktop profile).
    struct PendingNotice {
        int days = 0;
        int hours = 0;
        int minutes = 0;
        std::string title;
        std::string text;
    };

    enum class Profile {
        Neutral,  // every method answers 0, false, 0.0, "" or null and does nothing else
        Desktop,  // device-like answers and callbacks (rate-us, ads, videos, purchases, login)
    };

    explicit SubstituteHost(Profile profile);
    ~SubstituteHost() override;

    HostValue answer(const HostCall& call) override;
    // Every method of the table, except the two interstitial gate values, which a device's bridge
    // leaves out until they are configured: those only once scripted.
    bool hasMethod(const std::string& className, const std::string& method,
                   const std::string& signature) const override;

    // Scripted answers win over the profile's, for every signature of the method. Numbers and
    // booleans are converted to the method's result type; a number an integer result cannot hold
    // whole (out of range, a fraction) is refused at the call with a line naming the method, and
    // the call answers the neutral value.
    void script(const std::string& className, const std::string& method, HostValue value);
    void clearScripts();
    // A social-network user of the script: Login logs in and reports success shortly after,
    // Logout logs out, IsLoggedIn and GetAccessToken follow (no token while logged out).
    struct SocialAccount {
        std::string token;
        bool loggedIn = false;
    };

    // Reads a tester's script: {"offline": false, "answers": {"<class>.<method>": value, ...},
    // "social": {"token": "...", "loggedIn": true}, "promotion": {...} (PromotionScript)}, every
    // key optional, answers plain (boolean, number, string or null); scripted answers win over the
    // social account's and the promotion's. A file not of that form (not JSON, another key, an
    // answer naming no host method) is refused whole: false, one logged line saying what is
    // wrong, and nothing of it used. Files the script names are taken from its folder.
    bool loadScript(const std::string& path);

    std::vector<HostCall> calls() const;
    // The calls of one method, in order.
    std::vector<HostCall> callsTo(const std::string& className, const std::string& method) const;
    void clearCalls();
    // Also writes each call as one JSON line to `path` (truncated first); "" stops.
    bool setCallLogFile(const std::string& path);

    // The pending local notices by id, as scheduled and cancelled through the notifications class.
    std::map<int, PendingNotice> pendingNotices() const;

    void setStrict(bool strict);
    std::vector<std::string> errors() const;
    // The errors so far, forgetting them (a test that expects them).
    std::vector<std::string> takeErrors();

    // The game's exported callbacks, by their exported names ("Java_...").
    void registerCallback(const std::string& exportName, Callback callback) override;
    void registerQuery(const std::string& exportName, Query query) override;
    // Asks the game's query `exportName` from a thread of the host's own, as a device's host does,
    // and returns its answer; the null value when the game registered none (logged).
    HostValue ask(const std::string& exportName);
    // Calls the game back from the host's thread after `delaySeconds`. A callback the game did
    // not register is logged and dropped.
    void sendCallback(const std::string& exportName, std::vector<HostValue> arguments,
                      double delaySeconds = 0.0);
    // With manual delivery (tests) callbacks wait until deliverCallbacks(), which runs every
    // waiting one, delays ignored, on a separate thread and returns how many ran.
    void setManualDelivery(bool manual);
    size_t deliverCallbacks();

    // Offline: no network-up notice, and the network-down notice when switched at run time.
    void setOffline(bool offline);
    bool isOffline() const;
    // What a device does once the game is loaded: the network-up notice unless offline, and in
    // the desktop profile the notice that rewarded videos are available.
    void start();

private:
    struct Pending {
        double due;  // steady seconds
        std::string exportName;
        std::vector<HostValue> arguments;
    };

    // One call as recorded: the table's entry when the method is known (the names are the
    // table's), else the call itself in unknownCalls_; its arguments in recordedArguments_, text
    // arguments as a range of recordedText_. Kept so compact, in buffers sized at construction,
    // that recording a call of a known method costs no allocation until they fill.
    struct CallRecord {
        const HostMethod* method;  // null for a call the table does not know
        size_t unknown;            // its index in unknownCalls_ when it is one
        size_t firstArgument;
        size_t argumentCount;
    };
    struct RecordedArgument {
        HostValue value;  // any argument but text
        size_t textStart;
        size_t textLength;
        bool text;
    };
    // The calls the buffers hold before they grow.
    static constexpr size_t kRecordsKept = 1024;

    // The table's entry for the call, or null (mutex_ held).
    const HostMethod* lookUp(const HostCall& call);
    // Records the call (mutex_ held).
    void record(const HostCall& call, const HostMethod* method);
    // The call a record holds, as it was made (mutex_ held).
    HostCall recorded(const CallRecord& entry) const;
    // The error of a call the table does not know: an error in strict mode, logged once (mutex_ held).
    void reportUnknown(const HostCall& call);
    void desktopAction(const HostMethod& method, const HostCall& call);
    AdScript adScript() const;
    // The social account's answer to a call of the social network's class (mutex_ held).
    std::optional<HostValue> socialAnswer(const HostCall& call);
    // The reports of one rewarded video, as the ad script says it ends.
    void videoFinished();
    // The billing's answer to a Buy of `product`, and to a restore, as the script says.
    void purchaseAnswered(int product);
    void restoreAnswered();
    void keepNotice(const HostCall& call);
    void clearNotices(const HostCall& call);
    void run(const Pending& pending);
    void workerLoop();

    const Profile profile_;
    std::unordered_map<std::string, const HostMethod*> methods_;  // "class method signature"
    std::set<std::string> knownMethods_;                          // "class method"

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, HostValue> scripts_;
    AdScript ads_;
    PurchaseScript purchases_;
    unsigned orders_ = 0;  // order ids made this run
    std::optional<SocialAccount> social_;
    PromotionScript promotion_;
    std::vector<CallRecord> records_;
    std::vector<RecordedArgument> recordedArguments_;
    std::string recordedText_;
    std::vector<HostCall> unknownCalls_;
    std::string lookupKey_;  // lookUp's buffer, its capacity kept
    std::map<int, PendingNotice> notices_;
    std::ofstream callLog_;
    bool strict_ = false;
    std::vector<std::string> errors_;
    std::set<std::string> reported_;
    bool offline_ = false;

    std::mutex callbackMutex_;
    std::condition_variable wake_;
    std::map<std::string, Callback> callbacks_;
    std::map<std::string, Query> queries_;
    std::vector<Pending> pending_;
    bool manual_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace host
