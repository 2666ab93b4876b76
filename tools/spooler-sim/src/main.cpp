// tarnelkav-spooler-sim: stands in for the outside spooler programs of printer models 5 to 13.
// Started with no arguments in the application's data folder; see README.md.

#include <iostream>
#include <string>
#include <string_view>

#include "spooler_run.h"

int main(int argc, char** argv) {
  std::string family = "spooler";
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--family" && i + 1 < argc) {
      family = argv[++i];
    } else {
      std::cerr << "usage: tarnelkav-spooler-sim [--family NAME]\n";
      return kExitNoAnswer;
    }
  }
  return runSpooler(family);
}
