// The frame link library, loaded by file name when this library is loaded.
#pragma once

#include "zeltlink.h"

namespace zeltcmd {

struct LinkFunctions {
  decltype(&::OpenSerialPort) OpenSerialPort;
  decltype(&::CloseSerialPort) CloseSerialPort;
  decltype(&::SendSerialMessage) SendSerialMessage;
  decltype(&::ResendSerialMessage) ResendSerialMessage;
  decltype(&::AddMessageField) AddMessageField;
  decltype(&::AddMessageFieldEx) AddMessageFieldEx;
  decltype(&::PurgeMessage) PurgeMessage;
  decltype(&::GetMessageField) GetMessageField;
  decltype(&::GetMessageFieldEx) GetMessageFieldEx;
  decltype(&::GetFieldCounter) GetFieldCounter;
  decltype(&::GetCommunicationState) GetCommunicationState;
  decltype(&::GetLastCommError) GetLastCommError;
  decltype(&::GetSentFrame) GetSentFrame;
  decltype(&::GetReceivedFrame) GetReceivedFrame;
};

// The bound link, or null when "./zeltlink.so" could not be loaded or lacks a function.
const LinkFunctions* boundLink();

}  // namespace zeltcmd
