#pragma once
// Command lines read with CLI11, shared by the window and the headless run. Each option is defined once, with its
// help line and the check of its value, so --help is generated from the definitions and cannot drift from them.
// Every fault comes back as one line for the caller to print before it exits with status 2.
//
// To add an option: put it in the group function of its front end (or add a group function and call it from the
// front end's Define...Options), using Switch, Text or Value below so its faults read like the others.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

// A fault in a value, with the whole line the user sees. Thrown from the checks, caught by Parse.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A parser for one front end. CLI11's own help switch is off: --help/-h is an ordinary Switch, so the caller decides
// what to print and a fault later on the line still wins. Unknown arguments are collected and reported by Parse; the
// last of a repeated option wins.
inline void Prepare(CLI::App& app, const std::string& footer) {
  app.set_help_flag();
  app.allow_extras();
  app.footer(footer);
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.get_formatter()->column_width(24);
}

// An option without a value ("--print-startup"); "--print-startup=yes" is a fault.
inline CLI::Option* Switch(CLI::App& app, const std::string& names, bool& dest, const std::string& help,
                           const std::string& group) {
  const std::string shown = names.substr(names.rfind(',') + 1);
  return app.add_flag(names, dest, help)
      ->each([shown](const std::string& v) {
        if (v != "true") throw Fault(shown + " takes no value");
      })
      ->group(group);
}

// An option with a value that `read` checks and stores: read(text) returns "" or the fault's whole line. An absent
// or empty value ("--seconds", "--seconds=") is the fault "NAME needs a value".
template <class Read>
CLI::Option* Value(CLI::App& app, const std::string& name, const std::string& typeName, const std::string& help,
                   const std::string& group, Read read) {
  return app
      .add_option_function<std::string>(
          name,
          [name, read = std::move(read)](const std::string& v) {
            if (v.empty()) throw Fault(name + " needs a value");
            if (std::string fault = read(v); !fault.empty()) throw Fault(fault);
          },
          help)
      ->expected(0, 1)
      ->type_name(typeName)
      ->group(group);
}

// An option whose value is any text that is not empty (a file or folder name).
inline CLI::Option* Text(CLI::App& app, const std::string& name, std::string& dest, const std::string& typeName,
                         const std::string& help, const std::string& group) {
  return Value(app, name, typeName, help, group, [&dest](const std::string& v) {
    dest = v;
    return std::string();
  });
}

// Reads `args` (without the program name) into the options defined on `app`. False with one line in `error` for an
// unknown argument or a bad value; `afterUnknown` ends the line of an unknown one (" (try --help)").
inline bool Parse(CLI::App& app, const std::vector<std::string>& args, const std::string& afterUnknown,
                  std::string& error) {
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes a vector last-first
  try {
    app.parse(reversed);
  } catch (const Fault& fault) {
    error = fault.what();
    return false;
  } catch (const CLI::ParseError& e) {
    std::string text = e.what();
    std::replace(text.begin(), text.end(), '\n', ' ');
    error = text;
    return false;
  }
  if (const std::vector<std::string> rest = app.remaining(); !rest.empty()) {
    error = "unknown option '" + rest.front() + "'" + afterUnknown;
    return false;
  }
  return true;
}

// A whole decimal number without sign, at most maxValue.
inline bool ParseWhole(std::string_view text, std::uint64_t maxValue, std::uint64_t& out) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > maxValue) return false;
  out = value;
  return true;
}

// A whole number, with an optional minus sign, in minValue..maxValue.
inline bool ParseInt(std::string_view text, int minValue, int maxValue, int& out) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < minValue || value > maxValue) return false;
  out = value;
  return true;
}

// A finite decimal number in minValue..maxValue.
inline bool ParseNumber(std::string_view text, double minValue, double maxValue, double& out) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < minValue ||
      value > maxValue)
    return false;
  out = value;
  return true;
}

// "540x960" into two sides of 64..8192.
inline bool ParseSize(std::string_view text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  std::uint64_t a = 0, b = 0;
  if (!ParseWhole(text.substr(0, x), 8192, a) || !ParseWhole(text.substr(x + 1), 8192, b) || a < 64 || b < 64)
    return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// --size WxH, taken by the window and the headless run alike.
inline CLI::Option* Size(CLI::App& app, int& width, int& height, const std::string& help, const std::string& group) {
  return Value(app, "--size", "WxH", help, group, [&width, &height](const std::string& v) {
    if (ParseSize(v, width, height)) return std::string();
    return "--size wants WIDTHxHEIGHT with sides of 64..8192, not '" + v + "'";
  });
}

}  // namespace cli
