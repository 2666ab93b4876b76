/*
 * Binds the frame link once, when this library itself is loaded: a load-time constructor opens
 * "./zeltlink.so" and fills one table of function pointers by name. Only after every lookup
 * succeeds does boundLink() start returning that table, so every command sees either a complete
 * link or null.
 */
#include "link_binding.h"

#include <dlfcn.h>

#include <cstdio>

namespace zeltcmd {

namespace {

// Relative on purpose: the link is the one in the process's current directory.
constexpr const char* kLinkLibraryPath = "./zeltlink.so";
// Written to standard error once per failed load, before the reason that dlopen or dlsym gave.
constexpr const char* kLinkMissingMessage = "No se puede cargar la libreria ZELTLINK.DLL";

// Filled slot by slot by lookUpAll; it may be left partly filled, but it is only published through
// bound when every slot was found.
LinkFunctions functions{};
const LinkFunctions* bound = nullptr;

struct Lookup {
  const char* name;
  void** slot;
};

template <typename Function>
void** slotOf(Function& function) {
  // The slot is the address of a function-pointer member, so dlsym's result is written straight
  // into the table.
  return reinterpret_cast<void**>(&function);
}

void reportMissingLink(const char* reason) {
  std::fprintf(stderr, "%s\n(%s)\n", kLinkMissingMessage, reason);
}

bool lookUpAll(void* library) {
  const Lookup lookups[] = {
      {"OpenSerialPort", slotOf(functions.OpenSerialPort)},
      {"CloseSerialPort", slotOf(functions.CloseSerialPort)},
      {"SendSerialMessage", slotOf(functions.SendSerialMessage)},
      {"ResendSerialMessage", slotOf(functions.ResendSerialMessage)},
      {"AddMessageField", slotOf(functions.AddMessageField)},
      {"AddMessageFieldEx", slotOf(functions.AddMessageFieldEx)},
      {"PurgeMessage", slotOf(functions.PurgeMessage)},
      {"GetMessageField", slotOf(functions.GetMessageField)},
      {"GetMessageFieldEx", slotOf(functions.GetMessageFieldEx)},
      {"GetFieldCounter", slotOf(functions.GetFieldCounter)},
      {"GetCommunicationState", slotOf(functions.GetCommunicationState)},
      {"GetLastCommError", slotOf(functions.GetLastCommError)},
      {"GetSentFrame", slotOf(functions.GetSentFrame)},
      {"GetReceivedFrame", slotOf(functions.GetReceivedFrame)},
  };
  // The first name that is not found stops the loop, so the message is printed once even when
  // several functions are absent.
  for (const Lookup& lookup : lookups) {
    *lookup.slot = ::dlsym(library, lookup.name);
    if (*lookup.slot == nullptr) {
      reportMissingLink(::dlerror());
      return false;
    }
  }
  return true;
}

// Runs once, when the library is loaded.  The link is never unloaded.
__attribute__((constructor)) void bindLink() {
  // A path containing a slash is used as given, so the link is searched for relative to the
  // working directory at load time; RTLD_NOW resolves the link's own symbols here, not at the
  // first call.
  void* library = ::dlopen(kLinkLibraryPath, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    reportMissingLink(::dlerror());
    return;
  }
  if (lookUpAll(library)) bound = &functions;
}

}  // namespace

const LinkFunctions* boundLink() { return bound; }

}  // namespace zeltcmd
