// The names a header declares with its export macro, and the names a shared
// object really exports.
#pragma once

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace zelt_test {

// Every "<macro> <type> Name(" in the header.
inline std::set<std::string> namesDeclaredIn(const std::string& headerPath, const std::string& macro) {
  std::ifstream header(headerPath);
  if (!header) throw std::runtime_error("cannot read " + headerPath);
  std::stringstream text;
  text << header.rdbuf();
  std::string content = text.str();
  std::regex declaration(macro + R"(\s+[A-Za-z_][A-Za-z_0-9 ]*[\s*]+([A-Za-z_][A-Za-z_0-9]*)\s*\()");
  std::set<std::string> names;
  for (std::sregex_iterator it(content.begin(), content.end(), declaration), end; it != end; ++it)
    names.insert((*it)[1]);
  return names;
}

// Defined dynamic symbols of the library, as `nm -D --defined-only` lists them.
inline std::set<std::string> namesExportedBy(const std::string& libraryPath) {
  std::string command = "nm -D --defined-only '" + libraryPath + "'";
  FILE* listing = ::popen(command.c_str(), "r");
  if (listing == nullptr) throw std::runtime_error("cannot run " + command);
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, listing) != nullptr) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name) names.insert(name);
  }
  if (::pclose(listing) != 0) throw std::runtime_error("failed: " + command);
  return names;
}

}  // namespace zelt_test
