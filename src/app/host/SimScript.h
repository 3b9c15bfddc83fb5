#pragma once
// The scenario runner's script: one command a line, checked whole before it runs.
#include <istream>
#include <string>
#include <vector>

namespace cueless {

struct SimCommand {
  int line = 0;
  std::string name;               // the command word ("load", "key", ...)
  std::vector<std::string> args;  // the words after it, as written
  std::vector<double> numbers;    // the numeric arguments, in order
};

struct SimScriptError {
  int line = 0;
  std::string what;
};

struct SimScript {
  std::vector<SimCommand> commands;
  std::vector<SimScriptError> errors;  // empty when the script may run
};

// Parses and checks a script; known scene names and indices make `load` checkable.
SimScript parseSimScript(std::istream& in, const std::vector<std::string>& sceneNames,
                         const std::vector<int>& sceneIndices);

}  // namespace cueless
