// Scenario scripts: text files of commands that drive the real game between frames and check what happened.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;

/// A command's argument read as a finite number, or nothing: NaN and infinities are refused, since a
/// check against one could never fail.
std::optional<double> scriptNumber(std::string_view s);
/// A command's argument read as a whole number in an int's range, or nothing.
std::optional<int> scriptInteger(std::string_view s);

struct ScriptLine {
  int number = 0;
  std::string text;
  std::vector<std::string> words;
};

class ScriptRunner {
 public:
  /// Runs one command; returns an error text when it fails (a failed expectation or bad arguments).
  using Handler = std::function<std::optional<std::string>(ScriptRunner&, const std::vector<std::string>& args)>;

  explicit ScriptRunner(Engine& engine);

  /// Adds a command; "expect NAME" handlers serve `expect NAME ...` lines. Args exclude the command words.
  void addCommand(const std::string& verb, Handler handler);

  bool loadFile(const std::filesystem::path& file, std::string& error);
  bool loadText(std::string_view text, std::string& error);
  /// Runs every line; 0 when it ran to its end, 1 at the first failure (printed to stderr). A game that
  /// quits with lines left to run fails too, unless the one line left is `expect quit`.
  int run();

  Engine& engine() { return engine_; }
  /// Runs n frames.
  void frames(int n);

  /// Splits a line into words; double quotes group words with spaces. False on an open quote.
  static bool split(std::string_view line, std::vector<std::string>& words);
  /// Numbers compare within 1e-4.
  static bool sameNumber(double a, double b) { return a - b <= 1e-4 && b - a <= 1e-4; }

 private:
  void addBuiltins();
  void addTimeCommands();
  void addInputCommands();
  void addStoreAndOperationCommands();
  void addStateChecks();
  void addComponentChecks();
  void addEndCommands();
  static bool isExpectQuit(const ScriptLine& line);
  const Handler* handlerFor(const ScriptLine& line, std::size_t& used) const;

  Engine& engine_;
  std::vector<ScriptLine> lines_;
  std::map<std::string, Handler, std::less<>> handlers_;
  std::size_t logMark_ = 0;
};

/// The scene's object tree, the store, time scale and listener volume, as JSON.
std::string dumpScene(Engine& engine);

}  // namespace eng
