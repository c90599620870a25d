/*
 * Collects body chunks in arrival order and records a failure without discarding them.
 */
#include "engine/network/HttpResponse.h"

namespace eng {

void HttpResponse::appendResponseData(const char* data, size_t len) {
    data_.insert(data_.end(), data, data + len);
}

void HttpResponse::setFailed(std::string error) {
    failed_ = true;
    error_ = std::move(error);
}

}  // namespace eng
