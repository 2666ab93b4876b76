// libzeltcmd.so loaded where "./zeltlink.so" is missing or is not the link.  Each
// case runs in a child process: the link is bound once, when the library loads.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dlfcn.h>
#include <fcntl.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "temporary_folder.h"
#include "zeltcmd.h"
#include "zeltcmd_library.h"

namespace {

constexpr const char* kMessage = "No se puede cargar la libreria ZELTLINK.DLL";

// Exit status of the child: 0 when every command refused with the documented
// code and left its buffer alone, else the number of the first failed check.
int runCommandsWithoutLink(const zelt_test::LoadedLibrary& library) {
  std::string answer(ZELTCMD_ANSWER_SIZE, 'x');
  const std::string untouched = answer;
  if (ZELT_RESOLVE(library, AbrirPuerto)(1, 9600) != ZELTCMD_LINK_NOT_LOADED) return 1;
  if (ZELT_RESOLVE(library, ObtenerEstado)(answer.data()) != ZELTCMD_LINK_NOT_LOADED) return 2;
  if (ZELT_RESOLVE(library, PagoCF)(1, 5, "EFECTIVO", 1500, answer.data()) != ZELTCMD_LINK_NOT_LOADED) return 3;
  if (ZELT_RESOLVE(library, ComentarioCF)("HOLA") != ZELTCMD_LINK_NOT_LOADED) return 4;
  if (ZELT_RESOLVE(library, LecturaMICR)(0, answer.data()) != ZELTCMD_LINK_NOT_LOADED) return 5;
  if (ZELT_RESOLVE(library, CerrarPuerto)() != ZELTCMD_LINK_NOT_LOADED) return 6;
  if (answer != untouched) return 7;
  char version[64];
  if (ZELT_RESOLVE(library, GetApiVersion)(version) != 21) return 8;
  return 0;
}

struct ChildOutcome {
  int exitStatus;
  std::string standardError;
};

// Loads the library in a child whose standard error goes to a file.
ChildOutcome loadInChild(const std::filesystem::path& linkTarget) {
  zelt_test::TemporaryFolder scratch;
  std::filesystem::path errors = scratch.path() / "stderr.txt";
  pid_t child = ::fork();
  if (child == 0) {
    int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDERR_FILENO);
    int status = 100;
    try {
      zelt_test::ZeltcmdLibrary loaded(linkTarget.empty() ? zelt_test::LinkInFolder::Absent
                                                          : zelt_test::LinkInFolder::Present,
                                       linkTarget);
      status = runCommandsWithoutLink(loaded.library());
    } catch (...) {
    }
    ::_exit(status);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  std::ifstream file(errors);
  std::stringstream text;
  text << file.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(MissingLink, CommandsRefuseAndTheMessageIsShownOnce) {
  ChildOutcome outcome = loadInChild({});
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
  EXPECT_EQ(outcome.standardError.rfind(kMessage, 0), 0u) << outcome.standardError;
  EXPECT_EQ(occurrences(outcome.standardError, kMessage), 1u);
}

// The C library loads fine but has none of the link's functions.
std::filesystem::path systemLibrary() {
  Dl_info info{};
  ::dladdr(reinterpret_cast<void*>(&::getpid), &info);
  return info.dli_fname;
}

TEST(MissingLink, ALibraryWithoutTheLinkFunctionsCountsAsMissing) {
  ChildOutcome outcome = loadInChild(systemLibrary());
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
  EXPECT_EQ(occurrences(outcome.standardError, kMessage), 1u) << outcome.standardError;
}

}  // namespace
