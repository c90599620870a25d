/*
 * Manages a request's body bytes and its counted user object.
 */
#include "engine/network/HttpRequest.h"

namespace eng {

HttpRequest::~HttpRequest() {
    if (userData_)
        userData_->release();
}

void HttpRequest::setRequestData(const char* data, size_t len) {
    if (len == 0) {
        data_.clear();
        return;
    }
    data_.assign(data, data + len);
}

void HttpRequest::setUserData(Ref* userData) {
    // Retained before the old one is released, so setting the same object again cannot destroy it
    // in between.
    if (userData)
        userData->retain();
    if (userData_)
        userData_->release();
    userData_ = userData;
}

}  // namespace eng
