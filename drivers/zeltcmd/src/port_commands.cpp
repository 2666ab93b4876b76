// Opening and closing the port through the link, and this library's version.
#include <cstdio>

#include "link_binding.h"
#include "zeltcmd.h"

extern "C" {

int AbrirPuerto(unsigned short port, int baudRate) {
  const zeltcmd::LinkFunctions* link = zeltcmd::boundLink();
  return link == nullptr ? ZELTCMD_LINK_NOT_LOADED : link->OpenSerialPort(port, baudRate);
}

int CerrarPuerto(void) {
  const zeltcmd::LinkFunctions* link = zeltcmd::boundLink();
  return link == nullptr ? ZELTCMD_LINK_NOT_LOADED : link->CloseSerialPort();
}

int GetApiVersion(char* text) { return std::sprintf(text, "%s v%d.%02d.%d", "ZELTCMD.DLL", 1, 0, 214); }

}  // extern "C"
