/*
 * A gtest fixture that gives each test a fresh temporary folder holding infiles, outfiles and a
 * default config.dat. It writes request files with CR LF line ends, runs the simulator binary at
 * SPOOLER_SIM_PATH as a child process inside that folder with a fixed environment, and reads back
 * the answer file and the journal. All helpers work on folder_, which SetUp sets. Tests call
 * request, or writeRequest then run, and then inspect answerLines, lastAnswerFields or journal.
 * Because run first deletes the previous answer, these helpers always show the latest run.
 */
#include "spooler_folder.h"

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

void SpoolerFolderTest::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "spooler-sim-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place in pattern's buffer, so afterwards pattern names the
  // created folder; on failure the ASSERT ends SetUp.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
  fs::create_directories(folder_ / "infiles");
  fs::create_directories(folder_ / "outfiles");
  // The default config is a port line, the request file name and debug off; setup tests overwrite
  // it.
  writeFile("config.dat", "<COM3>\r\n<INFILE.TXT>\r\n<DEBUG,N>\r\n");
}

void SpoolerFolderTest::TearDown() {
  std::error_code ignored;
  // The error_code overload keeps a cleanup failure from throwing out of TearDown.
  fs::remove_all(folder_, ignored);
}

void SpoolerFolderTest::writeFile(const std::string& relative, const std::string& bytes) const {
  std::ofstream out(folder_ / relative, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::optional<std::string> SpoolerFolderTest::readFile(const std::string& relative) const {
  std::ifstream in(folder_ / relative, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SpoolerFolderTest::writeRequest(const std::vector<std::string>& lines,
                                     const std::string& name) const {
  std::string bytes;
  // Every line gets CR LF, the last one too.
  for (const auto& line : lines) bytes += line + "\r\n";
  writeFile("infiles/" + name, bytes);
}

SpoolerRun SpoolerFolderTest::run(const Environment& environment,
                                  const std::vector<std::string>& arguments) const {
  // Without this removal, hasAnswer and answerLines could show an earlier run's answer when a run
  // writes none.
  fs::remove(folder_ / "outfiles" / "OUT_INFILE.TXT");

  // execve passes only these variables, so nothing from the caller's shell reaches the program.
  // Caller entries replace the fixed date by name, including an empty value.
  Environment full = {{"TARNELKAV_SPOOLER_DATE", "15032024"}};
  for (const auto& [name, value] : environment) full[name] = value;
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : full) envStrings.push_back(name + "=" + value);
  std::vector<char*> envp;
  // envp and argv point into the buffers of envStrings and argStrings, which must not change until
  // execve.
  for (auto& entry : envStrings) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::string program = SPOOLER_SIM_PATH;
  std::vector<std::string> argStrings = {program};
  argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& argument : argStrings) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const std::string folder = folder_.string();
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  // In the child, the core limit is set to zero so runs that end by a signal leave no core file,
  // and chdir makes config.dat and the other relative paths resolve inside the test folder; 127
  // reports a failed chdir or exec, and _exit skips the copied test process's exit handlers.
  if (pid == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (chdir(folder.c_str()) != 0) _exit(127);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  // waitpid blocks until the child ends, so elapsed covers the whole run, including any deliberate
  // delay.
  waitpid(pid, &status, 0);
  SpoolerRun result;
  result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  // exitCode stays empty when the child ended by a signal; a failed exec shows up as 127.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

SpoolerRun SpoolerFolderTest::request(const std::vector<std::string>& lines,
                                      const Environment& environment) const {
  writeRequest(lines);
  return run(environment);
}

// Always checks OUT_INFILE.TXT, whatever name the request file was written under.
bool SpoolerFolderTest::hasAnswer() const { return fs::exists(folder_ / "outfiles/OUT_INFILE.TXT"); }

std::vector<std::string> SpoolerFolderTest::answerLines() const {
  std::vector<std::string> lines;
  const auto bytes = readFile("outfiles/OUT_INFILE.TXT");
  if (!bytes) return lines;
  std::string_view text = *bytes;
  // Splits only at CR LF; a final line without CR LF is still kept.
  while (!text.empty()) {
    const auto end = text.find("\r\n");
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
  return lines;
}

std::vector<std::string> SpoolerFolderTest::lastAnswerFields() const {
  const auto lines = answerLines();
  // The first and last characters are dropped without checking that they are brackets, which needs
  // a line of at least two.
  if (lines.empty() || lines.back().size() < 2) return {};
  std::string_view inside = std::string_view(lines.back()).substr(1, lines.back().size() - 2);
  std::vector<std::string> fields;
  // "<CERRAR_CF,0,SIM0000000001,00000001>" gives {"CERRAR_CF","0","SIM0000000001","00000001"};
  // empty fields are kept, so "<A,,B>" gives three.
  for (;;) {
    const auto comma = inside.find(',');
    fields.emplace_back(inside.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    inside.remove_prefix(comma + 1);
  }
}

std::string SpoolerFolderTest::journal() const {
  // A missing journal reads as empty, so containsAll then reports the first expected part as
  // missing.
  return readFile("spooler-journal.txt").value_or("");
}

::testing::AssertionResult containsAll(const std::string& text,
                                       const std::vector<std::string>& parts) {
  // Stops at the first missing part; the order of the parts in the text is not checked.
  for (const auto& part : parts) {
    if (text.find(part) == std::string::npos) {
      return ::testing::AssertionFailure() << "missing \"" << part << "\" in:\n" << text;
    }
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::string> invoiceRequest() {
  // The tests read the item fields 2000 and 1250 as 2.000 x 12.50, giving 25.00, and the payment
  // 1550 as 15.50.
  return {"<ABRIR_CF,0,0001,0001,CLIENTE DE PRUEBA,8-123-456,00,,,,1>",
          "<ITEM_CF,0,TORNILLO DE ACERO,A-100     ,2000,,1250,1>",
          "<SUBTOTAL_CF,1>",
          "<PAGO_CF,1,00,TERMINO: 30DIAS,1550>",
          "<CERRAR_CF>"};
}

std::vector<std::string> creditNoteRequest() {
  auto lines = invoiceRequest();
  // Only the opening record changes: kind 1 with a reference to invoice 0000153 of 15032024 and a
  // registration number.
  lines.front() =
      "<ABRIR_CF,1,0001,0001,CLIENTE DE PRUEBA,8-123-456,00,0000153,15032024,ABC1234567890,1>";
  return lines;
}
