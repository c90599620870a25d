/*
 * Answers the game's calls to its Java host on a desktop and sends the host's callbacks back. A
 * call enters answer(), is matched to the method table and recorded, then takes the first answer
 * found: a script, a scripted account or promotion, or the table's desktop value and action.
 * Actions that reply later queue a callback in `pending_`, run by the worker thread when due, or
 * by deliverCallbacks() in manual mode. `mutex_` guards scripts, records and state;
 * `callbackMutex_` guards the queue and the registered callbacks and queries. sendCallback() can
 * run with `mutex_` held, so code holding `callbackMutex_` must not take `mutex_`.
 */
#include "host/substitute/SubstituteHost.h"

#include <cjson/cJSON.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "host/JniSignature.h"

namespace host {
namespace {

// These names are the keys run() looks up in `callbacks_`, so they must equal the names given to
// registerCallback() letter for letter; a callback under any other name is dropped with a warning.
const char* const kNetworkUp = "Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkConnected";
const char* const kNetworkDown = "Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkDisConnected";
const char* const kRateUsFinished = "Java_plinvaro_zirir_tools_RateUsController_callBackNativeRateUsFinished";
const char* const kResetInterstitial =
    "Java_com_quorvix_monetization_ads_AdsCppManager_resetLastInterstitialTime";
const char* const kAdFinished = "Java_com_quorvix_monetization_ads_AdsCppManager_callBackAdFinished";
const char* const kVideoFinished = "Java_com_quorvix_monetization_ads_VideoAds_callBackVideoFinished";
const char* const kVideoAvailable = "Java_com_quorvix_monetization_ads_VideoAds_callBackVideoAvailable";
const char* const kShareCompleted = "Java_plinvaro_zirir_main_PlinvaroOriginal_callBackShareCompleted";
const char* const kPurchase = "Java_plinvaro_zirir_outsource_InAppPurchases_callBackOnPurchase";
const char* const kRestore = "Java_plinvaro_zirir_outsource_InAppPurchases_callBackRestorePurchases";
const char* const kLoginFail = "Java_plinvaro_zirir_outsource_Facebook_callBackFBLoginFail";
const char* const kLoginSuccess = "Java_plinvaro_zirir_outsource_Facebook_callBackFBLoginSuccess";
const char* const kFacebook = "plinvaro/zirir/outsource/Facebook";
const char* const kCrossPromotion = "com/quorvix/crosspromotion/CrossPromotionBridge";
// A scripted account's login answers after this long (real time), as a device's login screen
// would. Short, since a headless run steps its frames faster than real time and the game gives the
// login 15 s of frame time (900 frames) before it reports a failure.
constexpr double kLoginSeconds = 0.1;

const char* const kCampaign = "Java_plinvaro_zirir_analytics_AppsFlyerAnalytics_callBackWithCampaignName";
// The campaign's name comes this long after the network-up notice.
constexpr double kCampaignDelaySeconds = 1.0;

// Due times use the steady clock, so a change of the wall clock neither delays a queued callback
// nor releases it early.
double steadySeconds() {
    using namespace std::chrono;
    return duration_cast<duration<double>>(steady_clock::now().time_since_epoch()).count();
}

// Joins with a space, which no Java name contains, so two different pairs cannot give the same
// key. Applied twice it adds the signature; lookUp() builds that same form by hand and must change
// together with this.
std::string key(const std::string& a, const std::string& b) {
    return a + " " + b;
}

// The device's sound player finds bare effect names ("disco_rezedo1") among the game's sounds.
std::string soundFile(const std::string& name) {
    // "disco_rezedo1" becomes "sounds_ogg/disco_rezedo1.ogg"; a name that already has a folder or
    // an extension is used as it stands.
    if (name.find('/') != std::string::npos || name.find('.') != std::string::npos)
        return name;
    return "sounds_ogg/" + name + ".ogg";
}

// `value` as a number, when it is a boolean or a number.
std::optional<double> asNumber(const HostValue& value) {
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? 1.0 : 0.0;
    if (const auto* i = std::get_if<int32_t>(&value))
        return *i;
    // Beyond 2^53 a double cannot hold every whole number, so a larger value may be rounded here;
    // asWhole() avoids this by staying in integers.
    if (const auto* l = std::get_if<int64_t>(&value))
        return static_cast<double>(*l);
    if (const auto* d = std::get_if<double>(&value))
        return *d;
    return std::nullopt;
}

// `value` as a T when it is a boolean or a whole number that T holds; null otherwise (a fraction,
// a number out of T's range, one that is not finite), so no cast ever leaves T's range.
template <class T>
std::optional<HostValue> asWhole(const HostValue& value) {
    if (const auto* b = std::get_if<bool>(&value))
        return HostValue(T{*b ? 1 : 0});
    if (const auto* i = std::get_if<int32_t>(&value))
        return HostValue(static_cast<T>(*i));
    if (const auto* l = std::get_if<int64_t>(&value)) {
        // Matters when T is narrower than the value: 3000000000 for an Int gives null instead of a
        // wrapped negative number.
        if (!std::in_range<T>(*l))
            return std::nullopt;
        return HostValue(static_cast<T>(*l));
    }
    if (const auto* d = std::get_if<double>(&value)) {
        // T's range as doubles is [-2^(bits-1), 2^(bits-1)), both ends exact.
        const double low = static_cast<double>(std::numeric_limits<T>::min());
        // Written as a negated equality so that NaN, which equals nothing, is refused too;
        // infinities pass that test and fail the range test. For int32_t the upper bound is
        // 2147483648 itself, excluded, so 2147483647.0 is accepted. T's maximum is not used
        // because int64_t's has no exact double.
        if (!(std::trunc(*d) == *d) || *d < low || *d >= -low)
            return std::nullopt;
        return HostValue(static_cast<T>(*d));
    }
    return std::nullopt;
}

// `value` as `type`, converting between booleans and numbers; null when it cannot be.
std::optional<HostValue> coerce(const HostValue& value, JniType type) {
    // A value that already fits is returned untouched; the cases below only convert between
    // booleans and numbers, so text that does not fit ends as null.
    if (JniSignature::fits(type, value))
        return value;
    switch (type) {
        case JniType::Int:
            return asWhole<int32_t>(value);
        case JniType::Long:
            return asWhole<int64_t>(value);
        case JniType::Boolean:
        case JniType::Double: {
            const std::optional<double> number = asNumber(value);
            if (!number)
                return std::nullopt;
            // Any number other than zero counts as true, so 2 becomes true for a Boolean, while
            // true becomes 1.0 for a Double.
            return type == JniType::Boolean ? HostValue(*number != 0.0) : HostValue(*number);
        }
        default:
            return std::nullopt;
    }
}

// Turns a plain JSON value into a HostValue. An array or object gives nullopt, which readAnswers()
// reports, while JSON null is a valid, empty HostValue.
std::optional<HostValue> fromJson(const cJSON* item) {
    if (cJSON_IsBool(item))
        return HostValue(cJSON_IsTrue(item) != 0);
    if (cJSON_IsNumber(item)) {
        const double d = item->valuedouble;
        // JSON has one number type, so the value decides: 3 becomes an int32_t, 2.5 stays a
        // double. 3000000000 also stays a double and becomes a Long only in coerce(), once the
        // result type is known. The bound is checked before the cast, which would be undefined
        // outside int32_t.
        if (std::trunc(d) == d && std::fabs(d) < 2147483648.0)
            return HostValue(static_cast<int32_t>(d));
        return HostValue(d);
    }
    if (cJSON_IsString(item))
        return HostValue(std::string(item->valuestring));
    if (cJSON_IsNull(item))
        return HostValue();
    return std::nullopt;
}

// Argument `i` of `call` as an int; 0 when absent or of another type.
int intArgument(const HostCall& call, size_t i) {
    const auto* value = i < call.arguments.size() ? std::get_if<int32_t>(&call.arguments[i]) : nullptr;
    return value ? *value : 0;
}

// Gives an empty string when the argument is absent or not text, so callers need no check of the
// argument count.
std::string textArgument(const HostCall& call, size_t i) {
    const auto* value = i < call.arguments.size() ? std::get_if<std::string>(&call.arguments[i]) : nullptr;
    return value ? *value : std::string();
}

// A script names a class and method but no signature, so the value is kept as read and fitted to
// the result type only when answer() uses it.
struct ScriptedAnswer {
    std::string className;
    std::string method;
    HostValue value;
};

// A tester's host script, read whole before any of it is used.
struct ScriptFile {
    // The one field whose absence means "leave as is": without it loadScript() keeps the current
    // network state, whereas ads, purchases, social and promotion are replaced even when the
    // script omits them.
    std::optional<bool> offline;
    std::vector<ScriptedAnswer> answers;
    AdScript ads;
    PurchaseScript purchases;
    std::optional<SubstituteHost::SocialAccount> social;
    PromotionScript promotion;
};

// {"token": "...", "loggedIn": bool}, both required.
bool readSocial(const cJSON* item, std::optional<SubstituteHost::SocialAccount>& out, std::string& problem) {
    const cJSON* token = cJSON_GetObjectItemCaseSensitive(item, "token");
    const cJSON* loggedIn = cJSON_GetObjectItemCaseSensitive(item, "loggedIn");
    // The lookups above may have returned null, which cJSON's type tests accept and answer with
    // false. With both keys found, a size of exactly 2 rules out extra or repeated keys.
    if (!cJSON_IsObject(item) || !cJSON_IsString(token) || !cJSON_IsBool(loggedIn) ||
        cJSON_GetArraySize(item) != 2) {
        problem = "\"social\" must be {\"token\": text, \"loggedIn\": true or false}";
        return false;
    }
    out = SubstituteHost::SocialAccount{token->valuestring, cJSON_IsTrue(loggedIn) != 0};
    return true;
}

// Walks the "answers" object and appends to `out`, stopping at the first bad entry. Entries before
// it are already in `out`, so the caller must discard the whole result on false.
bool readAnswers(const cJSON* answers, const std::set<std::string>& knownMethods,
                 std::vector<ScriptedAnswer>& out, std::string& problem) {
    const cJSON* entry = nullptr;
    cJSON_ArrayForEach(entry, answers) {
        const std::string name = entry->string ? entry->string : "";
        // Splits at the last dot: "plinvaro/zirir/outsource/Facebook.IsLoggedIn" gives the class
        // with its slashes and the method "IsLoggedIn".
        const size_t dot = name.rfind('.');
        std::optional<HostValue> value = fromJson(entry);
        if (dot == std::string::npos || !value) {
            problem = "answer \"" + name + "\" needs a \"<class>.<method>\" name and a plain value";
            return false;
        }
        ScriptedAnswer answer{name.substr(0, dot), name.substr(dot + 1), std::move(*value)};
        // Checked without a signature, so one answer serves every signature of that class and
        // method.
        if (!knownMethods.count(key(answer.className, answer.method))) {
            problem = "answer \"" + name + "\" names no host method";
            return false;
        }
        out.push_back(std::move(answer));
    }
    return true;
}

// {"offline": bool, "answers": {"<class>.<method>": value, ...}}, both keys optional; null with
// `problem` set when `text` is not of that form. Files the script names are taken from `baseDir`.
std::optional<ScriptFile> readScript(const std::string& text, const std::set<std::string>& knownMethods,
                                     const std::string& baseDir, std::string& problem) {
    const eng::JsonDocument root = eng::parseJsonObject(text, problem);
    if (!root)
        return std::nullopt;
    // Filled key by key; any problem returns null and this partial result is lost, which is how a
    // script is used whole or not at all.
    ScriptFile file;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, root.get()) {
        const std::string name = item->string ? item->string : "";
        // The typed test comes first and the bare name second, so a known key with a wrong value
        // gets its own message instead of falling through to "unknown key".
        if (name == "offline" && cJSON_IsBool(item)) {
            file.offline = cJSON_IsTrue(item) != 0;
        } else if (name == "offline") {
            problem = "\"offline\" must be true or false";
            return std::nullopt;
        } else if (name == "answers" && cJSON_IsObject(item)) {
            if (!readAnswers(item, knownMethods, file.answers, problem))
                return std::nullopt;
        } else if (name == "answers") {
            problem = "\"answers\" must be an object of \"<class>.<method>\": value";
            return std::nullopt;
        } else if (name == "social") {
            if (!readSocial(item, file.social, problem))
                return std::nullopt;
        } else if (PromotionScript::owns(name)) {
            if (!file.promotion.read(item, baseDir, problem))
                return std::nullopt;
        } else if (AdScript::owns(name)) {
            if (!file.ads.read(name, item, problem))
                return std::nullopt;
        } else if (PurchaseScript::owns(name)) {
            if (!file.purchases.read(name, item, problem))
                return std::nullopt;
        } else {
            // An unknown key refuses the script, so a misspelled key is reported instead of
            // silently having no effect. A new key must be added to this list as well as to the
            // branches above.
            problem =
                "unknown key \"" + name +
                "\" (a script has \"offline\", \"answers\", \"videos\", \"videoAvailable\", "
                "\"interstitials\", \"share\", \"purchases\", \"restore\", \"campaign\", \"social\" and "
                "\"promotion\")";
            return std::nullopt;
        }
    }
    return file;
}

}  // namespace

// Indexes the method table twice: with the signature to find a method, and without it to tell a
// wrong signature from an unknown name. `methods_` keeps pointers into what hostMethods() returns,
// so that table must stay in place as long as this object lives.
SubstituteHost::SubstituteHost(Profile profile) : profile_(profile) {
    for (const HostMethod& method : hostMethods()) {
        methods_[key(key(method.className, method.method), method.signature)] = &method;
        knownMethods_.insert(key(method.className, method.method));
    }
    // Room set aside ahead so that recording a call seldom allocates, with 32 bytes of text
    // allowed per record. It is no limit: record() drops nothing and the buffers grow past it.
    records_.reserve(kRecordsKept);
    recordedArguments_.reserve(kRecordsKept);
    recordedText_.reserve(kRecordsKept * 32);
    worker_ = std::thread([this] { workerLoop(); });
}

SubstituteHost::~SubstituteHost() {
    {
        // Set under the lock so that the worker cannot test `stopping_`, miss the change and then
        // sleep through the notification.
        std::lock_guard<std::mutex> lock(callbackMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Waits for a callback that is running to return. Callbacks still queued are dropped, because
    // the loop ends as soon as it sees `stopping_`.
    worker_.join();
}

// Returns null for an unknown method or signature. The caller must hold `mutex_`, since all calls
// share the one buffer.
const HostMethod* SubstituteHost::lookUp(const HostCall& call) {
    // The key of `methods_` as key() makes it ("<class> <method> <signature>"), built in a kept
    // buffer: a call of a known method costs no allocation.
    lookupKey_.assign(call.className).append(" ").append(call.method).append(" ").append(call.signature);
    auto it = methods_.find(lookupKey_);
    return it != methods_.end() ? it->second : nullptr;
}

// Stores a call flat: the entry holds where its arguments start in `recordedArguments_` and how
// many there are, and text goes to `recordedText_` as a start and a length. A first call with
// ("ab", 7) has firstArgument 0 and count 2, its text at 0 with length 2; the next text starts at
// 2. Positions are used because pointers would dangle when the buffers grow. The caller holds
// `mutex_`.
void SubstituteHost::record(const HostCall& call, const HostMethod* method) {
    CallRecord entry{method, 0, recordedArguments_.size(), call.arguments.size()};
    // A known call takes its names from the table; an unknown one has no table entry, so the whole
    // call is kept and found by its index.
    if (!method) {
        entry.unknown = unknownCalls_.size();
        unknownCalls_.push_back(call);
    }
    records_.push_back(entry);
    for (const HostValue& value : call.arguments) {
        const auto* text = std::get_if<std::string>(&value);
        if (!text) {
            recordedArguments_.push_back(RecordedArgument{value, 0, 0, false});
            continue;
        }
        recordedArguments_.push_back(RecordedArgument{HostValue(), recordedText_.size(), text->size(), true});
        recordedText_ += *text;
    }
}

// The reverse of record(): gathers names and arguments into a call of its own, which stays valid
// after clearCalls(). The caller holds `mutex_`.
HostCall SubstituteHost::recorded(const CallRecord& entry) const {
    HostCall call;
    if (entry.method) {
        call.className = entry.method->className;
        call.method = entry.method->method;
        call.signature = entry.method->signature;
    } else {
        const HostCall& unknown = unknownCalls_[entry.unknown];
        call.className = unknown.className;
        call.method = unknown.method;
        call.signature = unknown.signature;
    }
    call.arguments.reserve(entry.argumentCount);
    for (size_t i = 0; i < entry.argumentCount; ++i) {
        const RecordedArgument& argument = recordedArguments_[entry.firstArgument + i];
        if (argument.text) {
            call.arguments.emplace_back(recordedText_.substr(argument.textStart, argument.textLength));
        } else {
            call.arguments.push_back(argument.value);
        }
    }
    return call;
}

void SubstituteHost::reportUnknown(const HostCall& call) {
    const bool methodKnown = knownMethods_.count(key(call.className, call.method)) != 0;
    const std::string what = std::string(methodKnown ? "unknown signature " : "unknown host method ") +
                             call.className + "." + call.method + call.signature;
    // In strict mode each occurrence is added to `errors_`, while the log gets a given text once,
    // through `reported_`, so a call repeated every frame does not flood it.
    if (strict_)
        errors_.push_back(what);
    if (reported_.insert(what).second)
        ENG_LOGE("host", "%s; answering the neutral value", what.c_str());
}

bool SubstituteHost::hasMethod(const std::string& className, const std::string& method,
                               const std::string& signature) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!methods_.count(key(key(className, method), signature)))
        return false;
    // These two methods count as present only while an answer is scripted for them; for other
    // methods a matching entry in the table is enough.
    const bool gateValue =
        method == "getMinimumLevelToShowInterstitialFrom" || method == "getInterstitialCoolDown";
    return !gateValue || scripts_.count({className, method}) != 0;
}

HostValue SubstituteHost::answer(const HostCall& call) {
    // A signature whose result cannot be read is treated as Void, so there is a neutral value to
    // return in any case.
    const JniType resultType = JniSignature::resultOf(call.signature).value_or(JniType::Void);
    const HostValue neutral = JniSignature::neutral(resultType);
    const HostMethod* method = nullptr;
    HostValue result = neutral;
    {
        // The lock ends with this block, before the desktop part: desktopAction() reaches
        // functions that lock `mutex_` again, and a std::mutex locked twice by one thread
        // deadlocks. `method` stays usable afterwards because it points into the table.
        std::lock_guard<std::mutex> lock(mutex_);
        method = lookUp(call);
        record(call, method);
        // Flushed at every line, so a tester reading the log while the game runs sees each call.
        if (callLog_.is_open())
            callLog_ << call.toJson() << std::endl;
        if (!method) {
            reportUnknown(call);
            return neutral;
        }
        // (Looked up only when there are scripts: the key is a copy of both names.)
        auto scripted = scripts_.empty() ? scripts_.end() : scripts_.find({call.className, call.method});
        // A scripted answer returns here, so the method's desktop action does not run: scripting a
        // method whose action sends a callback also stops that callback.
        if (scripted != scripts_.end()) {
            if (auto value = coerce(scripted->second, resultType)) {
                return *value;
            }
            ENG_LOGW("host", "scripted answer of %s.%s does not fit %s", call.className.c_str(),
                     call.method.c_str(), call.signature.c_str());
            return neutral;
        }
        // Tested before the profile, so a scripted account or promotion answers under the Neutral
        // profile too. A Facebook method that socialAnswer() does not handle goes on to the usual
        // answer.
        if (social_ && call.className == kFacebook) {
            if (std::optional<HostValue> account = socialAnswer(call))
                return *account;
        }
        if (promotion_.hasOffer() && call.className == kCrossPromotion) {
            if (call.method == "gameResumed")
                return HostValue(promotion_.offer());
            if (call.method == "hasAdForUnit")
                return HostValue(promotion_.hasAdForUnit(textArgument(call, 0)));
        }
    }
    if (profile_ == Profile::Neutral)
        return neutral;
    // An empty `desktop` value means the table has none, and the neutral value stays.
    if (!std::holds_alternative<std::monostate>(method->desktop))
        result = method->desktop;
    // The two named actions compute the result; the others act on the side and leave `result` as
    // chosen above.
    switch (method->action) {
        case DesktopAction::DataDirectory:
            result = eng::FileUtils::getInstance()->getDataDirectory();
            break;
        case DesktopAction::NewUser:
            result = !eng::UserDefault::storeFileExists();
            break;
        default:
            desktopAction(*method, call);
            break;
    }
    return result;
}

// Carries out the side effect of a call. It must be entered without `mutex_`, which several cases
// lock for themselves. Answers to the game are queued through sendCallback(), so they arrive after
// the call and on another thread.
void SubstituteHost::desktopAction(const HostMethod& method, const HostCall& call) {
    auto text = [&](size_t i) {
        const auto* s = i < call.arguments.size() ? std::get_if<std::string>(&call.arguments[i]) : nullptr;
        return s ? *s : std::string();
    };
    switch (method.action) {
        case DesktopAction::PrintLog:
            std::fprintf(stderr, "[%s] %s\n", text(0).c_str(), text(1).c_str());
            break;
        case DesktopAction::PlaySound: {
            // A missing or non-boolean second argument plays the sound once.
            const auto* loop = call.arguments.size() > 1 ? std::get_if<bool>(&call.arguments[1]) : nullptr;
            eng::AudioEngine::getInstance()->playEffect(soundFile(text(0)), loop && *loop);
            break;
        }
        case DesktopAction::StopSound:
            eng::AudioEngine::getInstance()->stopEffectsByFile(soundFile(text(0)));
            break;
        case DesktopAction::StopAllSounds:
            eng::AudioEngine::getInstance()->stopAllEffects();
            break;
        case DesktopAction::PauseAllSounds:
            eng::AudioEngine::getInstance()->pauseAllEffects();
            break;
        case DesktopAction::ResumeAllSounds:
            eng::AudioEngine::getInstance()->resumeAllEffects();
            break;
        case DesktopAction::RateUsFinished:
            sendCallback(kRateUsFinished, {});
            break;
        case DesktopAction::InterstitialFinished:
            if (adScript().interstitialsShown()) {
                // The order holds on delivery: the second callback is due no earlier than the
                // first, and on equal times workerLoop() takes the one queued first.
                sendCallback(kResetInterstitial, {});
                sendCallback(kAdFinished, {});
            }
            break;
        case DesktopAction::VideoFinished:
            videoFinished();
            break;
        case DesktopAction::ShareSheet:
            if (adScript().shareCompletes())
                sendCallback(kShareCompleted, {});
            break;
        case DesktopAction::PurchaseCompleted:
            purchaseAnswered(intArgument(call, 0));
            break;
        case DesktopAction::RestoreCompleted:
            restoreAnswered();
            break;
        case DesktopAction::LoginFailed:
            sendCallback(kLoginFail, {});
            break;
        case DesktopAction::ScheduleNotice:
            keepNotice(call);
            break;
        case DesktopAction::ClearNotices:
            clearNotices(call);
            break;
        case DesktopAction::ClearAllNotices: {
            std::lock_guard<std::mutex> lock(mutex_);
            notices_.clear();
            break;
        }
        default:
            break;
    }
}

// Answers from the scripted account; nullopt leaves the method to the table. The caller holds
// `mutex_` and has checked that `social_` is set.
std::optional<HostValue> SubstituteHost::socialAnswer(const HostCall& call) {
    if (call.method == "Login") {
        // The account counts as logged in at once, so IsLoggedIn is already true during the 0.1 s
        // before the success callback.
        social_->loggedIn = true;
        sendCallback(kLoginSuccess, {}, kLoginSeconds);
        return HostValue();
    }
    if (call.method == "Logout") {
        social_->loggedIn = false;
        return HostValue(true);
    }
    if (call.method == "IsLoggedIn")
        return HostValue(social_->loggedIn);
    if (call.method == "GetAccessToken")
        return HostValue(social_->loggedIn ? social_->token : std::string());
    return std::nullopt;
}

// Sets the answer for every signature of the method, replacing an earlier one. An unknown method
// is reported but its answer is stored all the same.
void SubstituteHost::script(const std::string& className, const std::string& method, HostValue value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!knownMethods_.count(key(className, method))) {
        const std::string what = "script for unknown host method " + className + "." + method;
        if (strict_)
            errors_.push_back(what);
        ENG_LOGE("host", "%s", what.c_str());
    }
    scripts_[{className, method}] = std::move(value);
}

// Drops the scripted answers only; ads, purchases, the social account and the promotion from a
// loaded script stay.
void SubstituteHost::clearScripts() {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_.clear();
}

bool SubstituteHost::loadScript(const std::string& path) {
    std::string problem;
    // `knownMethods_` is filled in the constructor and only read afterwards, so it is used here
    // without the lock.
    const std::optional<ScriptFile> file =
        readScript(eng::FileUtils::getInstance()->getStringFromFile(path), knownMethods_,
                   std::filesystem::path(path).parent_path().string(), problem);
    if (!file) {
        ENG_LOGE("host", "host script %s: %s; nothing of it is used", path.c_str(), problem.c_str());
        return false;
    }
    // setOffline() and script() lock `mutex_` themselves, so both are called outside the locked
    // block.
    if (file->offline)
        setOffline(*file->offline);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Whole objects are replaced, so the purchase list starts again at its first entry.
        ads_ = file->ads;
        purchases_ = file->purchases;
        social_ = file->social;
        promotion_ = file->promotion;
    }
    // Added over the answers already set: an earlier answer for a method this script does not name
    // stays until clearScripts().
    for (const ScriptedAnswer& answer : file->answers) script(answer.className, answer.method, answer.value);
    return true;
}

void SubstituteHost::keepNotice(const HostCall& call) {
    PendingNotice notice{intArgument(call, 1), intArgument(call, 2), intArgument(call, 3),
                         textArgument(call, 4), textArgument(call, 5)};
    std::lock_guard<std::mutex> lock(mutex_);
    // Argument 0 is the notice's id; scheduling the same id again replaces the earlier notice.
    notices_[intArgument(call, 0)] = std::move(notice);
}

void SubstituteHost::clearNotices(const HostCall& call) {
    // Ids come in blocks of 100: arguments (3, 5) clear ids 300 to 304, the end being excluded.
    const int first = intArgument(call, 0) * 100;
    const int count = intArgument(call, 1);
    std::lock_guard<std::mutex> lock(mutex_);
    // A count of zero or less clears nothing; a negative one would put the end of the range before
    // its start, which erase() does not allow.
    if (count > 0)
        notices_.erase(notices_.lower_bound(first), notices_.lower_bound(first + count));
}

std::map<int, SubstituteHost::PendingNotice> SubstituteHost::pendingNotices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return notices_;
}

std::vector<HostCall> SubstituteHost::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<HostCall> out;
    out.reserve(records_.size());
    for (const CallRecord& entry : records_) out.push_back(recorded(entry));
    return out;
}

std::vector<HostCall> SubstituteHost::callsTo(const std::string& className, const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<HostCall> out;
    for (const CallRecord& entry : records_) {
        // Names are compared in place, so only the matching calls are rebuilt with their
        // arguments.
        const HostCall* unknown = entry.method ? nullptr : &unknownCalls_[entry.unknown];
        const std::string& recordedClass = unknown ? unknown->className : entry.method->className;
        const std::string& recordedMethod = unknown ? unknown->method : entry.method->method;
        if (recordedClass == className && recordedMethod == method)
            out.push_back(recorded(entry));
    }
    return out;
}

// The four buffers are cleared together because the records hold positions in the other three.
// `errors_` and `reported_` stay, so an unknown call already logged is not logged again.
void SubstituteHost::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.clear();
    recordedArguments_.clear();
    recordedText_.clear();
    unknownCalls_.clear();
}

bool SubstituteHost::setCallLogFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Closing a stream that is not open sets its fail bit; a successful open clears it, so the
    // test below speaks for the new file alone. An empty path just ends the logging.
    callLog_.close();
    if (path.empty())
        return true;
    callLog_.open(path, std::ios::trunc);
    if (!callLog_) {
        ENG_LOGE("host", "cannot write the host call log %s", path.c_str());
        callLog_.close();
        return false;
    }
    return true;
}

void SubstituteHost::setStrict(bool strict) {
    std::lock_guard<std::mutex> lock(mutex_);
    strict_ = strict;
}

std::vector<std::string> SubstituteHost::errors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_;
}

// Unlike errors(), empties the list, so each problem is handed over once.
std::vector<std::string> SubstituteHost::takeErrors() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> errors;
    errors.swap(errors_);
    return errors;
}

void SubstituteHost::registerCallback(const std::string& exportName, Callback callback) {
    std::lock_guard<std::mutex> lock(callbackMutex_);
    callbacks_[exportName] = std::move(callback);
}

// Queues a callback to run `delaySeconds` from now. The caller may hold `mutex_` but not
// `callbackMutex_`, which is locked here.
void SubstituteHost::sendCallback(const std::string& exportName, std::vector<HostValue> arguments,
                                  double delaySeconds) {
    {
        std::lock_guard<std::mutex> lock(callbackMutex_);
        pending_.push_back(Pending{steadySeconds() + delaySeconds, exportName, std::move(arguments)});
    }
    // Needed even when the worker is already waiting for a later callback: it must wake and choose
    // again, as this one may be due sooner.
    wake_.notify_all();
}

void SubstituteHost::setManualDelivery(bool manual) {
    {
        std::lock_guard<std::mutex> lock(callbackMutex_);
        manual_ = manual;
    }
    // Leaving manual mode wakes the worker, which then runs the queued callbacks that have fallen
    // due meanwhile.
    wake_.notify_all();
}

void SubstituteHost::registerQuery(const std::string& exportName, Query query) {
    std::lock_guard<std::mutex> lock(callbackMutex_);
    queries_[exportName] = std::move(query);
}

HostValue SubstituteHost::ask(const std::string& exportName) {
    // Copied out so that the query runs without `callbackMutex_` and may itself queue or register
    // callbacks.
    Query query;
    {
        std::lock_guard<std::mutex> lock(callbackMutex_);
        auto it = queries_.find(exportName);
        if (it != queries_.end())
            query = it->second;
    }
    if (!query) {
        ENG_LOGW("host", "the game has no entry point %s; no answer", exportName.c_str());
        return HostValue();
    }
    HostValue answer;
    // The query runs on a thread of its own while the caller waits, so it must not wait for the
    // calling thread. The join also makes the write to `answer` visible before it is returned.
    std::thread host([&] { answer = query(); });
    host.join();
    return answer;
}

// Runs what is queued now, ignoring delays, in the order it was queued. Callbacks queued meanwhile
// wait for the next call. The count includes those dropped for want of an entry point.
size_t SubstituteHost::deliverCallbacks() {
    std::vector<Pending> due;
    {
        std::lock_guard<std::mutex> lock(callbackMutex_);
        due.swap(pending_);
    }
    // A thread of its own, as the host's callbacks never come on the game thread.
    std::thread host([&] {
        for (const Pending& pending : due) run(pending);
    });
    host.join();
    return due.size();
}

void SubstituteHost::run(const Pending& pending) {
    // Copied so that the callback runs unlocked: it may call sendCallback() or registerCallback(),
    // which would deadlock otherwise.
    Callback callback;
    {
        std::lock_guard<std::mutex> lock(callbackMutex_);
        auto it = callbacks_.find(pending.exportName);
        if (it != callbacks_.end())
            callback = it->second;
    }
    if (!callback) {
        ENG_LOGW("host", "the game has no entry point %s; callback dropped", pending.exportName.c_str());
        return;
    }
    callback(pending.arguments);
}

// Holds `callbackMutex_` except while waiting or running a callback. Each pass starts by testing
// `stopping_` and the queue afresh, so a wake-up without cause does no harm.
void SubstituteHost::workerLoop() {
    std::unique_lock<std::mutex> lock(callbackMutex_);
    while (!stopping_) {
        if (manual_ || pending_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const double now = steadySeconds();
        auto next = pending_.begin();
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            // The strict comparison keeps the first queued among equal due times, which preserves
            // the sending order.
            if (it->due < next->due)
                next = it;
        }
        if (next->due > now) {
            // Sleeps until the earliest is due or something changes: if it is 1 s away and a
            // callback with a delay of 0.1 s arrives, the notification wakes the loop and the new
            // one is chosen.
            wake_.wait_for(lock, std::chrono::duration<double>(next->due - now));
            continue;
        }
        // Taken out of the queue before unlocking, since `next` may become invalid as soon as
        // another thread adds a callback. The lock is released because run() takes it again.
        Pending pending = std::move(*next);
        pending_.erase(next);
        lock.unlock();
        run(pending);
        lock.lock();
    }
}

void SubstituteHost::setOffline(bool offline) {
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        changed = offline_ != offline;
        offline_ = offline;
    }
    // Only a real change tells the game; setting the same state again sends nothing.
    if (changed)
        sendCallback(offline ? kNetworkDown : kNetworkUp, {});
}

bool SubstituteHost::isOffline() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return offline_;
}

// Sends what a device reports at launch. An offline start sends neither the network notice nor the
// campaign; a later setOffline(false) sends the notice.
void SubstituteHost::start() {
    if (!isOffline()) {
        sendCallback(kNetworkUp, {});
        std::optional<std::string> campaign;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            campaign = purchases_.campaign();
        }
        if (campaign)
            sendCallback(kCampaign, {*campaign}, kCampaignDelaySeconds);
    }
    // Sent when the answer is false as well, and only under the Desktop profile.
    if (profile_ == Profile::Desktop)
        sendCallback(kVideoAvailable, {adScript().videoAvailable()});
}

void SubstituteHost::purchaseAnswered(int product) {
    PurchaseScript::Purchase purchase;
    std::string order;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Under the lock because it advances the list, even when the entry turns out to give no
        // answer.
        purchase = purchases_.nextPurchase();
        // Unique across runs: the wall clock and this run's count.
        order = purchase.order.value_or(
            "desktop-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) + "-" +
            std::to_string(++orders_));
    }
    if (purchase.status < 0)
        return;
    // All repeats carry the same order id and delay: with times 2 and a delay of 1.5 s both fall
    // due about 1.5 s from now, one right after the other.
    for (int i = 0; i < purchase.times; ++i)
        sendCallback(kPurchase,
                     {int32_t{purchase.product.value_or(product)}, int32_t{purchase.status}, order,
                      std::string("desktop-token")},
                     purchase.delaySeconds);
}

void SubstituteHost::restoreAnswered() {
    std::optional<bool> answer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        answer = purchases_.restoreAnswer(offline_);
    }
    // Without an answer nothing is sent, and the game's restore request stays open.
    if (answer)
        sendCallback(kRestore, {*answer});
}

// Returns a copy, so the caller can read it after the lock is released; videoFinished() works on
// `ads_` itself, so that a change made by nextVideo() is not lost on a copy.
AdScript SubstituteHost::adScript() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ads_;
}

void SubstituteHost::videoFinished() {
    AdScript::Video video;
    bool available = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        available = ads_.videoAvailable();
        video = ads_.nextVideo();
    }
    // With no video to play, a device closes the request at once as not watched.
    if (!available) {
        // The second argument is true for a video not watched to its end, as in the Skipped test
        // below.
        sendCallback(kVideoFinished, {int32_t{0}, true});
        return;
    }
    if (video.result == AdScript::Result::None)
        return;
    for (int i = 0; i < video.times; ++i)
        sendCallback(kVideoFinished, {int32_t{0}, video.result == AdScript::Result::Skipped},
                     video.delaySeconds);
}

}  // namespace host
