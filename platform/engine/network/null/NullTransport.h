#pragma once

#include "engine/network/HttpTransport.h"

namespace eng {

// No network: every request fails at once with no answer and no bytes. For offline runs and tests.
class NullTransport : public HttpTransport {
public:
    void perform(const HttpRequest& request, HttpResponse& response, std::stop_token stop) override;
};

}  // namespace eng
