#pragma once

#include <string>
#include <utility>

namespace cantalo {

// What a call that can fail did: done, or a code that says how it failed
// and a message in plain words for the caller to show or pass on. Every
// read, write, open and load that can fail returns one, beside its outputs;
// a caller that drops it does not build.
//
// The codes below are shared by every layer. A layer that tells more
// failures apart names codes of its own beside them (the picture loader's
// are the system's error numbers 53, 76 and 481).
class [[nodiscard]] Outcome {
public:
  static constexpr int kDone = 0;
  // It did not work; the message says why. Nothing was shown.
  static constexpr int kFailed = 1;
  // The input was turned down and the callee has already shown its
  // message (the message is that text); the caller shows nothing more.
  static constexpr int kRefused = 2;
  // What was asked for is not there to do it (a window not built yet).
  static constexpr int kNotAvailable = 3;

  // Done.
  Outcome() = default;
  Outcome(int code, std::string message)
      : code_(code), message_(std::move(message)) {}

  static Outcome Done() { return {}; }
  static Outcome Failed(std::string message) {
    return {kFailed, std::move(message)};
  }
  static Outcome Refused(std::string message) {
    return {kRefused, std::move(message)};
  }
  static Outcome NotAvailable(std::string message = {}) {
    return {kNotAvailable, std::move(message)};
  }

  bool Ok() const { return code_ == kDone; }
  bool Is(int code) const { return code_ == code; }
  int Code() const { return code_; }
  // Empty when done, and where the code says it all.
  const std::string &Message() const { return message_; }

private:
  int code_ = kDone;
  std::string message_;
};

} // namespace cantalo
