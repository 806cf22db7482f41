/*
 * Splits an argument list into option values and at most one file name, and prints help or errors.
 * Values reach the caller's callback as they are met, so an error further along leaves earlier
 * ones already taken.
 */
#include "commandline.h"

#include <algorithm>
#include <iostream>

namespace cantalo::tools {

bool ReadCommandLine(const std::vector<std::string_view> &args,
                     std::initializer_list<std::string_view> valued,
                     const OptionValue &take, bool endOfOptions,
                     std::optional<std::string> &file, std::string &error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Tested before the '-' checks, so a value may itself start with '-': in "--lines -1" the -1
    // is consumed here.
    if (std::find(valued.begin(), valued.end(), arg) != valued.end()) {
      if (i + 1 == args.size()) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      if (!take(arg, args[++i], error)) {
        return false;
      }
      continue;
    }
    if (endOfOptions && arg == "--") {
      // With "--" at index 2 there must be exactly 4 arguments.
      if (i + 2 != args.size() || file) {
        error = "expected one FILE after --";
        return false;
      }
      file = std::string(args[i + 1]);
      return true;
    }
    // A lone "-" has size 1, so it is taken as the FILE.
    if (arg.size() > 1 && arg.front() == '-') {
      error = "unknown option " + std::string(arg);
      return false;
    }
    if (file) {
      error = "more than one FILE";
      return false;
    }
    file = std::string(arg);
  }
  return true;
}

int ReportUsageError(std::string_view name, const std::string &error,
                     std::string_view usage) {
  std::cerr << name << ": " << error << '\n' << usage;
  return kUsageStatus;
}

bool ShowHelp(const std::vector<std::string_view> &args,
              std::string_view usage) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << usage;
    return true;
  }
  return false;
}

} // namespace cantalo::tools
