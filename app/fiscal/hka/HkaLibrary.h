#pragma once

#include <string>

namespace fiscal {

// The six calls of the HKA printer library. Commands and answers are bytes in the
// Windows-1252 code page, as the printer expects them.
class HkaLibrary {
public:
    virtual ~HkaLibrary() = default;
    virtual bool OpenFpctrl(const std::string& port) = 0;
    virtual bool CloseFpctrl() = 0;
    virtual bool CheckFprinter() = 0;
    virtual bool ReadFpStatus(int& status, int& error) = 0;
    virtual bool SendCmd(int& status, int& error, const std::string& command) = 0;
    // Writes the answer as the first line of answerFile (a path, relative to the current folder when not absolute).
    virtual bool UploadStatusCmd(int& status, int& error, const std::string& command, const std::string& answerFile) = 0;
};

}  // namespace fiscal
