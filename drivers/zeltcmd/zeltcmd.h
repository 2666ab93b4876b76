/* zeltcmd: the commands of a Zelt fiscal printer over the frame link zeltlink.
 *
 * When this library is loaded it loads "./zeltlink.so" from the process's current
 * directory.  Open the port with AbrirPuerto before any command.  Every command
 * sends one request, waits for the printer and returns the link's result code:
 *   0 success, 3 port not open, 6 no answer, 8 answer without ACK or NAK,
 *   9 request longer than one message (nothing sent), 15 link busy, 16 NAK,
 *   ZELTCMD_LINK_NOT_LOADED when the link library is missing.
 * A command with an answer takes as its last argument a text buffer of at least
 * ZELTCMD_ANSWER_SIZE bytes, written only when the result is 0: the answer's
 * fields separated by 0x1C, without start, end and ACK bytes, zero-terminated.
 * Digit arguments take 0..9 or the characters '0'..'9'.  Texts are zero-terminated;
 * pass "" for a missing one.  One calling thread, one command at a time. */
#ifndef ZELTCMD_H
#define ZELTCMD_H

#if defined(__GNUC__)
#define ZELTCMD_API __attribute__((visibility("default")))
#else
#define ZELTCMD_API
#endif

#define ZELTCMD_ANSWER_SIZE 2049
/* Returned by every command, with nothing touched, when "./zeltlink.so" could not
 * be loaded or lacks one of its functions. */
#define ZELTCMD_LINK_NOT_LOADED 99

#ifdef __cplusplus
extern "C" {
#endif

/* Port and version. */
ZELTCMD_API int AbrirPuerto(unsigned short port, int baudRate);
ZELTCMD_API int CerrarPuerto(void);
/* Writes "ZELTCMD.DLL v1.00.214"; returns the number of characters written. */
ZELTCMD_API int GetApiVersion(char *text);

/* Status, configuration, header and trailer lines, paper, drawer. */
ZELTCMD_API int ObtenerEstado(char *answer);
ZELTCMD_API int ObtenerCaracteristicasPc(char *answer);
ZELTCMD_API int ObtenerDatosSerializacion(char *answer);
ZELTCMD_API int ConfigurarFechaHora(const char *date, const char *time);
ZELTCMD_API int ObtenerFechaHora(char *answer);
ZELTCMD_API int ObtenerDatosFiscalizacion(char *answer);
ZELTCMD_API int ConfigurarLineasEncabezado(unsigned short line, const char *text);
ZELTCMD_API int ObtenerLineasEncabezado(unsigned short line, char *answer);
ZELTCMD_API int ConfigurarLineasCola(unsigned short line, const char *text);
ZELTCMD_API int ObtenerLineasCola(unsigned short line, char *answer);
ZELTCMD_API int AvanzarPapel(unsigned short lines);
ZELTCMD_API int AbrirCajonDinero(unsigned char drawer);

/* Fiscal receipt. */
ZELTCMD_API int AbrirCF(unsigned char kind, const char *text2, const char *text3, const char *text4,
                        const char *text5, const char *text6, const char *text7, unsigned short number,
                        int option, char *answer);
ZELTCMD_API int ItemCF(unsigned short word, const char *text2, const char *text3, const char *text4,
                       const char *text5, const char *text6, const char *text7, const char *text8,
                       const char *text9, const char *text10, const char *text11, int number12,
                       int number13, unsigned short number14, char *answer);
ZELTCMD_API int SubtotalCF(int unused, char *answer);
ZELTCMD_API int DescuentoCF(unsigned char kind, const char *text, unsigned short value, char *answer);
ZELTCMD_API int PagoCF(unsigned char kind, unsigned short code, const char *text, int amount, char *answer);
ZELTCMD_API int CerrarCF(char *answer);
ZELTCMD_API int CancelarCF(void);
ZELTCMD_API int ComentarioCF(const char *text);
ZELTCMD_API int InformacionCF(char *answer);

/* Non-fiscal document. */
ZELTCMD_API int AbrirCNF(void);
ZELTCMD_API int LineaCNF(const char *text);
ZELTCMD_API int CerrarCNF(char *answer);

/* X and Z reports. */
ZELTCMD_API int ReporteZ(char *answer);
ZELTCMD_API int ReporteX(void);
ZELTCMD_API int InformacionJornadaFiscal(char *answer);

/* Fiscal memory (Mf) and audit memory (Ma) reports. */
ZELTCMD_API int IniciarReporteMfRangoFechas(unsigned char kind, const char *from, const char *to, char *answer);
ZELTCMD_API int IniciarReporteMfRangoCierresZ(unsigned short from, unsigned short to, char *answer);
ZELTCMD_API int ObtenerDatosReporteMf(char *answer);
ZELTCMD_API int FinalizarReporteMf(void);
ZELTCMD_API int IniciarReporteMaRangoFechas(const char *from, const char *to, unsigned short number,
                                            char *answer);
ZELTCMD_API int IniciarReporteMaRangoCierresZ(unsigned short number1, unsigned short number2,
                                              unsigned short number3, char *answer);
ZELTCMD_API int ObtenerDatosReporteMa(char *answer);
ZELTCMD_API int FinalizarReporteMa(void);

/* Fiscal memory and audit memory readings. */
ZELTCMD_API int IniciarLecturaMfRangoCierresZ(unsigned short from, unsigned short to, char *answer);
ZELTCMD_API int IniciarLecturaMfRangoFechas(unsigned char kind, const char *from, const char *to, char *answer);
ZELTCMD_API int ObtenerDatosLecturaMf(char *answer);
ZELTCMD_API int IniciarLecturaMaRangoCierresZ(unsigned short from, unsigned short to, char *answer);
ZELTCMD_API int IniciarLecturaMaRangoFechas(const char *from, const char *to, char *answer);
ZELTCMD_API int ObtenerDatosMaestroMa(char *answer);
ZELTCMD_API int ObtenerDatosDetalleMa(char *answer);
/* One entry point under two names: ends either reading. */
ZELTCMD_API int FinalizarLecturaMf(void);
ZELTCMD_API int FinalizarLecturaMa(void);
ZELTCMD_API int BusquedaReimpresionMa(unsigned char kind1, unsigned char kind2, int number, char *answer);

/* Kept for callers of older versions: they send no request and return the result of
 * the previous exchange (an empty answer text when that is 0), or 3 with the port closed. */
ZELTCMD_API int IniciarCargaPapel(int unused1, int unused2, int unused3, int unused4, int unused5,
                                  int unused6, int unused7, int unused8, int unused9, int unused10);
ZELTCMD_API int ExpulsarPapel(void);
ZELTCMD_API int ConfigurarFuente(int unused1, int unused2);
ZELTCMD_API int LecturaMICR(int unused, char *answer);
ZELTCMD_API int ObtenerEstadoMecanismo(char *answer);

#ifdef __cplusplus
}
#endif

#endif
