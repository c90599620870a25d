/*
 * Registers factories rather than objects: each lambda makes a new back end when it is called,
 * none is made here.
 */
#include "DesktopBackends.h"

#include <memory>

#include "engine/network/HttpClient.h"
#include "engine/network/curl/CurlTransport.h"
#include "engine/store/UserDefault.h"
#include "engine/store/sqlite/SqliteBackend.h"

void installDesktopBackends() {
    eng::UserDefault::useBackend([] { return std::make_unique<eng::SqliteBackend>(); });
    eng::HttpClient::useDefaultTransport([] { return std::make_unique<eng::CurlTransport>(); });
}
