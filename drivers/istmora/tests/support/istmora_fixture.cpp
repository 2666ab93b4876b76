/*
 * Gives each library test its own temporary working folder and puts the library's process-wide
 * link and library state back to load values with short time-outs. TearDown closes the port,
 * returns to the previous folder and deletes the temporary one.
 */
#include "support/istmora_fixture.h"

#include <cstdlib>

#include "library_state.h"
#include "link_ops.h"
#include "link_state.h"

namespace istmora_test {

void resetLibrary() {
    auto& link = istmora::linkState();
    istmora::closePort();
    link.counters = istmora::LinkCounters{};
    link.transmitFlags = 0;
    link.scramblingByte = 0;
    link.progress = istmora::ReceptionProgress{};
    link.timings = istmora::LinkTimings{300, 250, 2000};
    istmora::libraryState() = istmora::LibraryState{};
}

void LibraryTest::SetUp() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "istmora-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, which is why the string passed to it must be writable.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
    resetLibrary();
}

void LibraryTest::TearDown() {
    istmora::closePort();
    // The test leaves the folder before removing it.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
}

}  // namespace istmora_test
