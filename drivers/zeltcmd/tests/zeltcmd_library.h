// libzeltcmd.so loaded the way a program beside zeltlink.so loads it: from a
// working folder that holds the link (or, to see it missing, one that does not).
#pragma once

#include <filesystem>
#include <memory>

#include "loaded_library.h"
#include "temporary_folder.h"

namespace zelt_test {

enum class LinkInFolder { Present, Absent };

class ZeltcmdLibrary {
 public:
  // `linkTarget` is what "./zeltlink.so" in the working folder points at.
  explicit ZeltcmdLibrary(LinkInFolder link, const std::filesystem::path& linkTarget = ZELTLINK_MODULE_PATH) {
    if (link == LinkInFolder::Present) std::filesystem::create_symlink(linkTarget, folder_.path() / "zeltlink.so");
    CurrentDirectory inFolder(folder_.path());
    library_ = std::make_unique<LoadedLibrary>(ZELTCMD_LIBRARY_PATH);
  }

  const LoadedLibrary& library() const { return *library_; }

 private:
  TemporaryFolder folder_;
  std::unique_ptr<LoadedLibrary> library_;
};

}  // namespace zelt_test
