// The shared library exports exactly the functions its header declares.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Collects the names the header declares. Only lines that begin with ISTMORA_API count. The lazy
// prefix lets the capture settle on the identifier just before the first "(", so in "ISTMORA_API
// int WOpenPort(" it takes WOpenPort rather than int.
std::set<std::string> declaredNames() {
    std::ifstream header(ISTMORA_HEADER_PATH);
    static const std::regex declaration(R"(^ISTMORA_API\s+[\w\s\*]*?\b(\w+)\s*\()");
    std::set<std::string> names;
    std::smatch match;
    for (std::string line; std::getline(header, line);)
        if (std::regex_search(line, match, declaration)) names.insert(match[1]);
    return names;
}

// Keeps the third field of each `nm -D --defined-only` line, which is the symbol name. Lines with
// fewer than three fields are skipped. If popen fails, the set stays empty, so the comparison in
// the test fails rather than crashing.
std::set<std::string> exportedNames() {
    const std::string command = std::string("nm -D --defined-only '") + ISTMORA_LIBRARY_PATH + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::set<std::string> names;
    if (!pipe) return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, kind, name;
        if (fields >> address >> kind >> name) names.insert(name);
    }
    pclose(pipe);
    return names;
}

}  // namespace

TEST(Exports, SharedLibraryExportsExactlyTheHeaderFunctions) {
    const auto declared = declaredNames();
    // Pins the count so that a declaration dropped from both the header and the library still
    // fails, and so does a header line the regex stopped matching.
    EXPECT_EQ(declared.size(), 62u);
    EXPECT_EQ(exportedNames(), declared);
}
