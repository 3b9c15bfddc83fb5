#pragma once
// `--help` as a player reads it: the commands first, then each group of options with a word for
// its value (FILE, N, WxH) and its default, wrapped to a terminal's width. What the parser
// checks (which options exclude or need which) is left to its messages.
#include <CLI/CLI.hpp>

#include <string>
#include <utility>
#include <vector>

namespace cueless {

struct HelpCommand {
  std::string usage;  // "sim SCRIPT"
  std::string what;
};

class HelpFormatter : public CLI::Formatter {
 public:
  explicit HelpFormatter(std::vector<HelpCommand> commands = {});

  // Gives `app`, once its options are made, this formatter, a help flag worded as the rest and
  // the word for each named option's value (a number reads N without one).
  static void use(CLI::App& app, std::vector<HelpCommand> commands = {},
                  const std::vector<std::pair<std::string, std::string>>& words = {});

  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override;
  std::string make_option_opts(const CLI::Option* opt) const override;
  std::string make_option_desc(const CLI::Option* opt) const override;

 private:
  std::string commandSection() const;
  std::string optionSection(const std::string& title, const std::vector<const CLI::Option*>& options) const;

  std::vector<HelpCommand> commands_;
};

}  // namespace cueless
