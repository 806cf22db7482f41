#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cantalo::tools {

// The exit status for a command line or input a tool does not understand.
inline constexpr int kUsageStatus = 2;

// Takes the value of one option; false, with `error` set, when it is refused.
using OptionValue = std::function<bool(
    std::string_view option, std::string_view value, std::string &error)>;

// Reads a command line of options and at most one FILE. Each option in
// `valued` takes the next argument as its value, handed to `take`; any other
// argument starting with '-' is an unknown option. With `endOfOptions`, "--"
// ends the options and must be followed by the FILE alone. False, with
// `error` set, when the line is not understood; `file` stays empty when no
// FILE was given.
bool ReadCommandLine(const std::vector<std::string_view> &args,
                     std::initializer_list<std::string_view> valued,
                     const OptionValue &take, bool endOfOptions,
                     std::optional<std::string> &file, std::string &error);

// Reports an error as "NAME: ERROR", then the usage when it is given; the
// usage exit status.
int ReportUsageError(std::string_view name, const std::string &error,
                     std::string_view usage = {});

// Prints the usage on standard output when the only argument asks for help.
bool ShowHelp(const std::vector<std::string_view> &args,
              std::string_view usage);

// A tool's main: "--help" or "-h" alone prints the usage and gives 0; a
// command line `parse` does not understand is reported with the usage;
// otherwise `run` is given what `parse` read and gives the exit status.
template <typename Options>
int RunTool(std::string_view name, std::string_view usage, int argc,
            char **argv,
            std::optional<Options> (*parse)(
                const std::vector<std::string_view> &args, std::string &error),
            const std::function<int(const Options &)> &run) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (ShowHelp(args, usage)) {
    return 0;
  }
  std::string error;
  const std::optional<Options> options = parse(args, error);
  if (!options) {
    return ReportUsageError(name, error, usage);
  }
  return run(*options);
}

} // namespace cantalo::tools
