/*
 * Checks that libzeltcmd.so exports exactly the 53 names that the header marks with ZELTCMD_API.
 */
#include <gtest/gtest.h>

#include "exported_names.h"

TEST(ZeltcmdExports, LibraryExportsExactlyTheHeaderNames) {
  std::set<std::string> declared = zelt_test::namesDeclaredIn(ZELTCMD_HEADER_PATH, "ZELTCMD_API");
  ASSERT_EQ(declared.size(), 53u) << "header parse went wrong";
  EXPECT_EQ(zelt_test::namesExportedBy(ZELTCMD_LIBRARY_PATH), declared);
}
