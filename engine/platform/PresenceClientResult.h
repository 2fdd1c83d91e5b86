#pragma once
#include <string>

namespace engine {

// The outcome of a presence call, as its callback receives it. Type 0 is success.
class PresenceClientResult {
public:
    PresenceClientResult() = default;
    PresenceClientResult(int type, int errorCode, std::string error)
        : type_(type), errorCode_(errorCode), error_(std::move(error)) {}

    int Type() const { return type_; }
    int ErrorCode() const { return errorCode_; }
    const std::string& Error() const { return error_; }
    bool Successful() const { return type_ == 0; }

private:
    int type_ = 0;
    int errorCode_ = 0;
    std::string error_;
};

} // namespace engine
