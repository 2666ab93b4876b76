// The printer's commands: each one is its request layout, code and fields.
#include "command_procedure.h"
#include "zeltcmd.h"

using zeltcmd::answerInto;
using zeltcmd::noAnswer;
using zeltcmd::runCodedCommand;
using zeltcmd::runEmptyCommand;
using zeltcmd::runLetterCommand;
using P = zeltcmd::Parameter;

namespace {

// The status answer keeps its trailing blanks: they are part of the status fields.
zeltcmd::AnswerTarget statusAnswerInto(char* text) {
  // Keep cuts the answer only at its first zero byte, with framing bytes still removed, so blanks
  // at the end of the status survive; for the same answer ending in two blanks the status gives "A
  // " and the other commands give "A".
  return zeltcmd::AnswerTarget{text, zeltcmd::TrailingBlanks::Keep};
}

// Kind digit in the low byte, the option's three low bits from bit 6 on.
std::uint16_t openReceiptWord(unsigned char kind, int option) {
  // Kind 2 with option 5 gives 0x32 | (5 << 6) = 0x0172, sent as 0x01 0x72. Kind '0' with option 9
  // keeps only 9 & 7 = 1, giving 0x30 | 0x40 = 0x0070.
  return static_cast<std::uint16_t>(zeltcmd::digitCharacter(kind) | ((option & 7) << 6));
}

}  // namespace

extern "C" {

// A coded request puts the family and number in one field and the word in the next. With word 0
// this one goes out as 0x02 0x00 0x01 0x1C 0x00 0x00 0x03.
int ObtenerEstado(char* answer) { return runCodedCommand(0x00, 0x01, 0, {}, statusAnswerInto(answer)); }
int ObtenerCaracteristicasPc(char* answer) { return runCodedCommand(0x02, 0x0A, 0, {}, answerInto(answer)); }
int ObtenerDatosSerializacion(char* answer) { return runCodedCommand(0x04, 0x02, 0, {}, answerInto(answer)); }
// Each text becomes its own field, byte for byte. If any part does not fit, the command returns
// ZELTLINK_FIELD_TOO_LONG and sends nothing.
int ConfigurarFechaHora(const char* date, const char* time) {
  return runCodedCommand(0x05, 0x01, 0, {P::text(date), P::text(time)}, noAnswer());
}
int ObtenerFechaHora(char* answer) { return runCodedCommand(0x05, 0x02, 0, {}, answerInto(answer)); }
int ObtenerDatosFiscalizacion(char* answer) { return runCodedCommand(0x05, 0x07, 0, {}, answerInto(answer)); }
// The line number goes out as decimal text, so 3 is the single byte '3'. An empty text still gets
// its own empty field after a separator.
int ConfigurarLineasEncabezado(unsigned short line, const char* text) {
  return runCodedCommand(0x05, 0x08, 0, {P::number("%d", line), P::text(text)}, noAnswer());
}
int ObtenerLineasEncabezado(unsigned short line, char* answer) {
  return runCodedCommand(0x05, 0x09, 0, {P::number("%d", line)}, answerInto(answer));
}
int ConfigurarLineasCola(unsigned short line, const char* text) {
  return runCodedCommand(0x05, 0x0A, 0, {P::number("%d", line), P::text(text)}, noAnswer());
}
int ObtenerLineasCola(unsigned short line, char* answer) {
  return runCodedCommand(0x05, 0x0B, 0, {P::number("%d", line)}, answerInto(answer));
}
int AvanzarPapel(unsigned short lines) {
  return runCodedCommand(0x07, 0x01, 0, {P::number("%d", lines)}, noAnswer());
}
// The drawer goes in the parameter word, not in a field. 1 and '1' both give the word 0x0031.
int AbrirCajonDinero(unsigned char drawer) {
  return runCodedCommand(0x07, 0x07, zeltcmd::digitCharacter(drawer), {}, noAnswer());
}

// The number is zero-padded to at least three digits: 7 gives "007", while 1234 stays "1234". An
// empty field follows it, and then the six texts.
int AbrirCF(unsigned char kind, const char* text2, const char* text3, const char* text4, const char* text5,
            const char* text6, const char* text7, unsigned short number, int option, char* answer) {
  return runCodedCommand(0x0A, 0x01, openReceiptWord(kind, option),
                         {P::number("%03d", number), P::empty(), P::text(text2), P::text(text3), P::text(text4),
                          P::text(text5), P::text(text6), P::text(text7)},
                         answerInto(answer));
}
// The caller's word is sent as it is. The three numbers are formatted with "%d", so -5 gives "-5"
// and 65535 gives "65535".
int ItemCF(unsigned short word, const char* text2, const char* text3, const char* text4, const char* text5,
           const char* text6, const char* text7, const char* text8, const char* text9, const char* text10,
           const char* text11, int number12, int number13, unsigned short number14, char* answer) {
  return runCodedCommand(0x0A, 0x02, word,
                         {P::text(text2), P::text(text3), P::text(text4), P::text(text5), P::text(text6),
                          P::text(text7), P::text(text8), P::text(text9), P::text(text10), P::text(text11),
                          P::number("%d", number12), P::number("%d", number13), P::number("%d", number14)},
                         answerInto(answer));
}
// The int argument is not sent; the request is the code and a zero word.
int SubtotalCF(int, char* answer) { return runCodedCommand(0x0A, 0x03, 0, {}, answerInto(answer)); }
// A letter request holds the code byte and every parameter in one field, joined by 0x1C, so the
// staging area's 2048 bytes bound the whole request. The kind goes through digitCharacter, so 3
// and '3' both send 0x33.
int DescuentoCF(unsigned char kind, const char* text, unsigned short value, char* answer) {
  return runLetterCommand('C', {P::digit(kind), P::text(text), P::number("%d", value)}, answerInto(answer));
}
// The code is padded to two digits, so 5 is sent as "05".
int PagoCF(unsigned char kind, unsigned short code, const char* text, int amount, char* answer) {
  return runLetterCommand('D', {P::digit(kind), P::number("%02d", code), P::text(text), P::number("%d", amount)},
                          answerInto(answer));
}
// With no parameters the field is the code alone, with no separator: 0x02 0x45 0x03.
int CerrarCF(char* answer) { return runLetterCommand('E', {}, answerInto(answer)); }
int CancelarCF(void) { return runLetterCommand('F', {}, noAnswer()); }
// An empty text still adds its separator: 0x02 0x4A 0x1C 0x03.
int ComentarioCF(const char* text) { return runLetterCommand('J', {P::text(text)}, noAnswer()); }
int InformacionCF(char* answer) { return runLetterCommand('K', {}, answerInto(answer)); }

int AbrirCNF(void) { return runLetterCommand(0x60, {}, noAnswer()); }
int LineaCNF(const char* text) { return runLetterCommand('a', {P::text(text)}, noAnswer()); }
int CerrarCNF(char* answer) { return runLetterCommand('b', {}, answerInto(answer)); }

int ReporteZ(char* answer) { return runLetterCommand('p', {}, answerInto(answer)); }
int ReporteX(void) { return runLetterCommand('q', {}, noAnswer()); }
int InformacionJornadaFiscal(char* answer) { return runLetterCommand('r', {}, answerInto(answer)); }

int IniciarReporteMfRangoFechas(unsigned char kind, const char* from, const char* to, char* answer) {
  return runLetterCommand('t', {P::digit(kind), P::text(from), P::text(to)}, answerInto(answer));
}
int IniciarReporteMfRangoCierresZ(unsigned short from, unsigned short to, char* answer) {
  return runLetterCommand('u', {P::number("%d", from), P::number("%d", to)}, answerInto(answer));
}
int ObtenerDatosReporteMf(char* answer) { return runLetterCommand('v', {}, answerInto(answer)); }
int FinalizarReporteMf(void) { return runLetterCommand('w', {}, noAnswer()); }
int IniciarReporteMaRangoFechas(const char* from, const char* to, unsigned short number, char* answer) {
  return runLetterCommand('x', {P::text(from), P::text(to), P::number("%d", number)}, answerInto(answer));
}
int IniciarReporteMaRangoCierresZ(unsigned short number1, unsigned short number2, unsigned short number3,
                                  char* answer) {
  return runLetterCommand('y', {P::number("%d", number1), P::number("%d", number2), P::number("%d", number3)},
                          answerInto(answer));
}
int ObtenerDatosReporteMa(char* answer) { return runLetterCommand('z', {}, answerInto(answer)); }
int FinalizarReporteMa(void) { return runLetterCommand(0x7B, {}, noAnswer()); }

int IniciarLecturaMfRangoCierresZ(unsigned short from, unsigned short to, char* answer) {
  return runLetterCommand(0xA0, {P::number("%d", from), P::number("%d", to)}, answerInto(answer));
}
int IniciarLecturaMfRangoFechas(unsigned char kind, const char* from, const char* to, char* answer) {
  return runLetterCommand(0xA1, {P::digit(kind), P::text(from), P::text(to)}, answerInto(answer));
}
int ObtenerDatosLecturaMf(char* answer) { return runLetterCommand(0xA2, {}, answerInto(answer)); }
int IniciarLecturaMaRangoCierresZ(unsigned short from, unsigned short to, char* answer) {
  return runLetterCommand(0xA3, {P::number("%d", from), P::number("%d", to)}, answerInto(answer));
}
int IniciarLecturaMaRangoFechas(const char* from, const char* to, char* answer) {
  return runLetterCommand(0xA4, {P::text(from), P::text(to)}, answerInto(answer));
}
int ObtenerDatosMaestroMa(char* answer) { return runLetterCommand(0xA5, {}, answerInto(answer)); }
int ObtenerDatosDetalleMa(char* answer) { return runLetterCommand(0xA6, {}, answerInto(answer)); }
int FinalizarLecturaMf(void) { return runLetterCommand(0xA7, {}, noAnswer()); }
// The alias makes this the same function, so both names send the single byte 0xA7.
int FinalizarLecturaMa(void) __attribute__((alias("FinalizarLecturaMf")));
int BusquedaReimpresionMa(unsigned char kind1, unsigned char kind2, int number, char* answer) {
  return runLetterCommand(0xA8, {P::digit(kind1), P::digit(kind2), P::number("%d", number)}, answerInto(answer));
}

// These send the empty message: their arguments are ignored, nothing reaches the line, and the
// result is whatever the link returned last. On a NAK that came before, all of them return
// ZELTLINK_NAK.
int IniciarCargaPapel(int, int, int, int, int, int, int, int, int, int) { return runEmptyCommand(noAnswer()); }
int ExpulsarPapel(void) { return runEmptyCommand(noAnswer()); }
int ConfigurarFuente(int, int) { return runEmptyCommand(noAnswer()); }
// An answer is copied only when the repeated result is ZELTLINK_OK; otherwise the caller's buffer
// is not written.
int LecturaMICR(int, char* answer) { return runEmptyCommand(answerInto(answer)); }
// After an earlier successful exchange the test expects an empty text here: a terminator alone at
// the start of the buffer.
int ObtenerEstadoMecanismo(char* answer) { return runEmptyCommand(answerInto(answer)); }

}  // extern "C"
