#pragma once
// The command line of a `cueless` subcommand, read by CLI11.
#include <CLI/CLI.hpp>
#include <optional>

namespace cueless {

// Parses the arguments into `app`'s options. When the run ends here — help asked for (exit 0)
// or a bad command line, said on stderr (exit 2) — the exit status; none when it goes on.
std::optional<int> parseCommandLine(CLI::App& app, int argc, char** argv);

// A number written as decimal digits, with a point and more digits if need be: "nan", "inf",
// "0x10" and "1e3" are refused, where the plain conversion would take them (and a range check
// lets NaN through).
CLI::Validator decimalNumber();

}  // namespace cueless
