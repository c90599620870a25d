#pragma once

#include <string>

// Asks the host to compose an e-mail from three strings (their meaning is the caller's).
//
// Ownership: a process-wide singleton created on first use; no state. Threading: game thread.
class sendEmail {
public:
    static sendEmail* getInstance();

    void SendSimpleEmail(const std::string& a, const std::string& b, const std::string& c);

private:
    sendEmail() = default;
};
