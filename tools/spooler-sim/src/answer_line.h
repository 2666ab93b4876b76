#pragma once

#include <string>
#include <vector>

#include "request_record.h"
#include "spooler_errors.h"

inline constexpr const char* kAnswerFolderName = "outfiles";
inline constexpr const char* kAnswerFileName = "OUT_INFILE.TXT";

// "<TAG,0>" or "<TAG,0,value,...>": field 0 the tag answered, field 1 the result code 0.
std::string answerLine(Tag tag, const std::vector<std::string>& values = {});

// "<ERROR,code,message>": the code of the RefusalReason and a message that can never be
// mistaken for a document's closing answer.
std::string refusalAnswerLine(const RequestError& error);

// The answer file's bytes: Windows-1252, every line ended by CR LF.
std::string answerFileBytes(const std::vector<std::string>& lines);
