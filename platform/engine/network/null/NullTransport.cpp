/*
 * Marks each response failed at once, without reading the request or the stop token.
 */
#include "engine/network/null/NullTransport.h"

#include "engine/network/HttpResponse.h"

namespace eng {

void NullTransport::perform(const HttpRequest&, HttpResponse& response, std::stop_token) {
    response.setFailed("network disabled");
}

}  // namespace eng
