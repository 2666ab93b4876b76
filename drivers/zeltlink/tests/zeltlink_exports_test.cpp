/*
 * Checks that the built module exports exactly the 17 names its header marks with ZELTLINK_API.
 */
#include <gtest/gtest.h>

#include "exported_names.h"

TEST(ZeltlinkExports, ModuleExportsExactlyTheHeaderNames) {
  std::set<std::string> declared = zelt_test::namesDeclaredIn(ZELTLINK_HEADER_PATH, "ZELTLINK_API");
  ASSERT_EQ(declared.size(), 17u) << "header parse went wrong";
  EXPECT_EQ(zelt_test::namesExportedBy(ZELTLINK_MODULE_PATH), declared);
}
