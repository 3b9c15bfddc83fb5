/*
 * Lays out the whole `--help` text for a CLI::App. `use` installs the formatter on an app, and the
 * parser then calls `make_help`, which joins description, usage, commands, arguments, option
 * groups and footer in that order. Commands and options alike become two-column rows, and the two
 * `make_option_` overrides supply the value word and the default that go into them.
 */
#include "app/host/HelpFormatter.h"

#include <sstream>
#include <utility>

namespace cueless {

namespace {

constexpr std::size_t kNameColumn = 26;  // characters: where the descriptions start
constexpr std::size_t kLineWidth = 80;   // characters: a terminal's line

// Words on lines of at most `width`, a break between lines (the parser's own line indents them).
std::string wrap(const std::string& text, std::size_t width) {
  std::istringstream words(text);
  std::string out, line;
  for (std::string word; words >> word;) {
    // The 1 is the joining space: at width 54 a line of 50 takes a word of 3 but not one of 4. A
    // word longer than the width is never split and overruns on a line of its own.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line;
}

std::string row(const std::string& name, const std::string& what) {
  std::ostringstream out;
  CLI::detail::format_help(out, name, wrap(what, kLineWidth - kNameColumn), kNameColumn);
  return out.str();
}

}  // namespace

HelpFormatter::HelpFormatter(std::vector<HelpCommand> commands) : commands_(std::move(commands)) {
  column_width(kNameColumn);
}

// Call it after the options exist: `get_option` throws for a name the app does not have, and the
// app must still have its help flag.
void HelpFormatter::use(CLI::App& app, std::vector<HelpCommand> commands,
                        const std::vector<std::pair<std::string, std::string>>& words) {
  app.formatter(std::make_shared<HelpFormatter>(std::move(commands)));
  app.get_help_ptr()->description("show this help and exit");
  for (const auto& [option, word] : words) app.get_option(option)->type_name(word);
}

// The mode is ignored and the app's subcommands are not looked up, so a command shows only if it
// was given to the constructor.
std::string HelpFormatter::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const {
  std::string out = make_description(app) + make_usage(app, name) + commandSection();
  const auto positionals = app->get_options([](const CLI::Option* o) { return o->get_positional(); });
  if (!positionals.empty()) out += optionSection("Arguments", positionals);
  for (const std::string& group : app->get_groups()) {
    const auto options = app->get_options(
        [&group](const CLI::Option* o) { return o->nonpositional() && o->get_group() == group; });
    // An option in the group with the empty name is left out, which is how the parser's library
    // hides one.
    if (!group.empty() && !options.empty()) out += optionSection(group, options);
  }
  // Each footer line is wrapped as its own paragraph with a blank line before it; empty ones are
  // dropped.
  std::istringstream footer(app->get_footer());
  for (std::string paragraph; std::getline(footer, paragraph);)
    if (!paragraph.empty()) out += "\n" + wrap(paragraph, kLineWidth) + "\n";
  return out;
}

// The value's word only: "TEXT:FILE" reads FILE, a checked range none of its own.
std::string HelpFormatter::make_option_opts(const CLI::Option* opt) const {
  if (opt->get_type_size() == 0 || opt->get_positional()) return "";
  const std::string type = opt->get_type_name();
  const std::size_t colon = type.find(':');
  std::string word = colon == std::string::npos ? type : type.substr(colon + 1);
  // "INT:INT in [1 - 8]" leaves "INT in [1 - 8]" after the colon; its spaces send it back to
  // "INT", which then reads N.
  if (word.empty() || word.find(' ') != std::string::npos) word = type.substr(0, colon);
  if (word == "INT" || word == "UINT" || word == "FLOAT") word = "N";
  return " " + word;
}

std::string HelpFormatter::make_option_desc(const CLI::Option* opt) const {
  const std::string shown = opt->get_default_str();
  return shown.empty() ? opt->get_description() : opt->get_description() + " (default " + shown + ")";
}

std::string HelpFormatter::commandSection() const {
  if (commands_.empty()) return "";
  std::string out = "\nCommands:\n";
  for (const HelpCommand& c : commands_) out += row(c.usage, c.what);
  return out;
}

std::string HelpFormatter::optionSection(const std::string& title,
                                         const std::vector<const CLI::Option*>& options) const {
  std::string out = "\n" + title + ":\n";
  for (const CLI::Option* o : options) {
    const bool positional = o->get_positional();
    out += row(make_option_name(o, positional) + make_option_opts(o), make_option_desc(o));
  }
  return out;
}

}  // namespace cueless
