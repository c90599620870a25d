#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "online/ZintrelTypes.h"

// The online client: the game server, the social network, support tickets and the location
// service.
//
// This body keeps the process-wide network flag, the last logged-in user and the upload-needed
// flag, and asks the host the questions it can answer (login state, the store's rating page). It
// sends no request: no tickets come and the location is unknown. The requests are added to this
// same class.
//
// Ownership: a process-wide singleton created on first use and never destroyed by the game.
// Threading: game thread only.
class ZintrelClient : public eng::Ref {
public:
    static ZintrelClient* getInstance();
    // Forgets the singleton, so the next getInstance() reads the store again (tests).
    static void destroyInstance();

    // The network flag, false until the host reports the network up (or the QA console sets it).
    static bool ziHasInternetConnection();
    static void SetHasInternetConnection(bool connected);

    // The last logged-in social-network user ("last_logged_user"), empty when none.
    const std::string& GetLastLoggedUser() const { return lastLoggedUser_; }
    void SetLastLoggedUser(const std::string& user);

    // Local level results changed outside a level: the next server update sends them.
    bool GetLocalLevelsChanged() const { return localLevelsChanged_; }
    void SetLocalLevelsChanged(bool changed) { localLevelsChanged_ = changed; }

    // Answers before it returns: with the network up, 0 when the host's social network has a user
    // logged in, else 1; offline 1.
    void fbIsLoggedIn(std::function<void(const fbELoginStatus&)> callback);
    // Fetches the player's support tickets and calls `handler` once per ticket. No service yet:
    // no ticket comes.
    void csGetTickets(std::function<bool(const csTicket&)> handler);
    // Asks the location service; calls back the answer ("[US],[CA],[]") or "Error". No service
    // yet: calls back "Error" at once.
    void ziGetServerGeoLocation(std::function<void(const std::string&)> callback);
    // Opens the store's rating page through the host.
    void rateUsClicked();

    // The player's support identifier; none is stored yet, so "".
    std::string getCustomerIdentifier() const { return ""; }
    // Starts the social-network login with `permissions`; `result` gets 6 on success, 2 on
    // failure. No login service yet: logged, and `result` gets 2 at once.
    void fbLoginWrapper(const char* permissions, const std::function<void(const fbEErrorCode&)>& result,
                        GameMode mode);
    // Logs the player out of the social network. No login service yet: logged, and `result` gets 2
    // at once.
    void fbLogout(const std::function<void(const fbEErrorCode&)>& result);
    // False covers the running scene and turns its touches off while a social-network request
    // runs; true uncovers it. No cover yet: logged only.
    void SetRunningSceneEnabled(bool enabled);

private:
    ZintrelClient();

    std::string lastLoggedUser_;
    bool localLevelsChanged_ = false;
};
