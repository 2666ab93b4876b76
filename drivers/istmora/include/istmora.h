/*
 * istmora — driver for the Panama fiscal printer on a serial line.
 *
 * Plain C interface. Results are 1 for success and 0 for failure unless a
 * function says otherwise; the details of the last failure are kept for
 * ReadLastStatus. Output buffers belong to the caller and must be large
 * enough for the larger of the text and binary forms of the answer.
 *
 * One calling thread, one operation at a time: the library keeps
 * process-wide state (port, sequence numbers, last status).
 */
#ifndef ISTMORA_H
#define ISTMORA_H

#include <stdint.h>
#include <wchar.h>

#if defined(__GNUC__)
#define ISTMORA_API __attribute__((visibility("default")))
#else
#define ISTMORA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Port and status */
ISTMORA_API int WOpenPort(const char* port);
ISTMORA_API int WClosePort(void);
ISTMORA_API int CheckPrinterIsOpen(void);
ISTMORA_API int ScanImpPort(wchar_t* portName);
ISTMORA_API int WSendKeepAlive(const wchar_t* portName, int baud);
ISTMORA_API int checkConec(void);
ISTMORA_API int BindSpooler(void);
ISTMORA_API int readStatus(unsigned char* statusBlock);
ISTMORA_API int64_t ReadLastStatus(unsigned char* linkDetail);
ISTMORA_API int SetAsciiMode(int flag);
ISTMORA_API int SetXorByte(unsigned char scramblingByte);
ISTMORA_API double getDownPercentage(void);
ISTMORA_API const char* DisplayHelloFromDLL(void);

/* Fiscal and non-fiscal documents */
ISTMORA_API int openDctoFiscal(const char* document, char* output);
ISTMORA_API int item(const char* itemText, char* output);
ISTMORA_API int printItemDesc(const char* text);
ISTMORA_API int subTotal(const char* amount, char* output);
ISTMORA_API int discTotal(const char* discount, char* output);
ISTMORA_API int pago(const char* payment, char* output);
ISTMORA_API int closeDcto(char* output);
ISTMORA_API int abortDcto(char* output);
ISTMORA_API int printComentFooter(const char* text);
ISTMORA_API int openDctoNoFiscal(char* output);
ISTMORA_API int printTextNoFiscal(const char* text);
ISTMORA_API int closeDctoNoFiscal(void);

/* Reports and copies */
ISTMORA_API int printX(char* output);
ISTMORA_API int zeta(char* output);
ISTMORA_API int printCopiasZetas(unsigned short first, unsigned short second,
                                 unsigned int third, unsigned int fourth);
ISTMORA_API int printCopiasTrFiscales(unsigned int first, unsigned int second,
                                      unsigned int third, unsigned int fourth, int kind);
ISTMORA_API int printCopiasTrNoFiscales(unsigned int first, unsigned int second,
                                        unsigned int third, unsigned int fourth, int kind);
ISTMORA_API int readCont(char* output);

/* Identity, configuration, date and time */
ISTMORA_API int readSerNum(char* output);
ISTMORA_API int readConfig(char* output);
ISTMORA_API int configSys(const char* configuration);
ISTMORA_API int getInitInfo(char* output);
ISTMORA_API int initFiscal(const char* initialisation, char* output);
ISTMORA_API int serializar(const char* serialisation);
ISTMORA_API int setDateTime(int seconds, int* confirmedSeconds);
ISTMORA_API int getDateTime(char* output);
ISTMORA_API int setHeader(const char* headerLines);
ISTMORA_API int setFooter(void);
ISTMORA_API int setMargins(int m1, int m2, int m3, int m4, int m5, int m6,
                           int m7, int m8, int m9, int m10, int m11, int m12,
                           int m13, int m14, int m15, int m16, int m17, int m18);
ISTMORA_API int ConfigPage(const char* page);

/* Memory, paper and drawer */
ISTMORA_API int LlenarMemoria(int count);
ISTMORA_API int restartSys(int mode);
ISTMORA_API int test(void);
ISTMORA_API int printLF(int lines);
ISTMORA_API int printFF(int count);
ISTMORA_API int printRT(int count);
ISTMORA_API int cutPaper(void);
ISTMORA_API int openCD(void);
ISTMORA_API int printBarCode(void);

/* The printer's file store */
ISTMORA_API int WCreateFile(const char* printerFileName);
ISTMORA_API int WWriteFile(const char* data, int length);
ISTMORA_API int WCloseFile(void);
ISTMORA_API int WDownFile(const char* printerFileName, const char* localFileName);
ISTMORA_API int WDeleteFile(const char* printerFileName);
ISTMORA_API int WListarArchivos(void);
ISTMORA_API int IfFormatSD(void);
ISTMORA_API int IfReset(void);
ISTMORA_API int IFCreateImageFiscal(void);
ISTMORA_API int IFWriteImageFiscal(void);

#ifdef __cplusplus
}
#endif

#endif /* ISTMORA_H */
