/* zeltlink: one serial port, one field-structured request/answer exchange at a
 * time with a Zelt fiscal printer.  Plain C interface; all state is process-wide
 * and the library expects a single calling thread.
 *
 * One exchange: OpenSerialPort once; PurgeMessage, AddMessageField per field,
 * SendSerialMessage; poll GetCommunicationState until it is no longer 2;
 * GetLastCommError; when 0, GetReceivedFrame or GetMessageField. */
#ifndef ZELTLINK_H
#define ZELTLINK_H

#if defined(__GNUC__)
#define ZELTLINK_API __attribute__((visibility("default")))
#else
#define ZELTLINK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. */
#define ZELTLINK_OK 0
#define ZELTLINK_PORT_ALREADY_OPEN 1
#define ZELTLINK_PORT_NOT_OPENED 2
#define ZELTLINK_PORT_CLOSED 3
#define ZELTLINK_BAUD_NOT_SUPPORTED 5
#define ZELTLINK_NO_ANSWER 6
#define ZELTLINK_ANSWER_INCOMPLETE 8
#define ZELTLINK_FIELD_TOO_LONG 9
#define ZELTLINK_NO_SUCH_FIELD 12
#define ZELTLINK_MISSING_ARGUMENT 14
#define ZELTLINK_BUSY 15
#define ZELTLINK_NAK 16

/* GetCommunicationState values. */
#define ZELTLINK_STATE_CLOSED 0
#define ZELTLINK_STATE_IDLE 1
#define ZELTLINK_STATE_RUNNING 2

/* Port n is the device named by $FISCAL_COM<n>, else /dev/ttyS<n-1>.
 * Baud rates: 9600, 19200, 38400, 57600, 115200.  Returns 0, 1, 2 or 5. */
ZELTLINK_API int OpenSerialPort(unsigned short port, int baudRate);
/* Returns 0, or 3 when no port is open. */
ZELTLINK_API int CloseSerialPort(void);
/* state 1 sets the break condition, any other value clears it.
 * Non-zero when done; 0 when the port is closed or the line refused. */
ZELTLINK_API int SetBreak(unsigned short state);

/* Starts a new, empty message and clears the answer. */
ZELTLINK_API int PurgeMessage(void);
/* Appends one field (bytes copied unchanged).  0, or 9 when the fields would
 * exceed 2048 bytes (or the length is negative, or data is null with a length). */
ZELTLINK_API int AddMessageField(const void *data, int length);
/* Kept for callers of older versions: does nothing, returns 0.  Same entry
 * point as GetMessageFieldEx. */
ZELTLINK_API int AddMessageFieldEx(int unused1, int unused2, int unused3, int unused4);

/* Starts the exchange on a worker thread: 0, 3 (port closed) or 15 (busy). */
ZELTLINK_API int SendSerialMessage(void);
/* Checks like SendSerialMessage (0, 3 or 15) but transmits nothing. */
ZELTLINK_API int ResendSerialMessage(void);
/* 0 = port closed, 1 = open and idle, 2 = exchange running. */
ZELTLINK_API int GetCommunicationState(void);
/* Result of the last completed exchange: 0, 6, 8 or 16. */
ZELTLINK_API int GetLastCommError(void);

/* Copies answer field `index` (from 1) into dst and its length into *length.
 * 0, 12 (no such field) or 14 (dst or length null, or index 0). */
ZELTLINK_API int GetMessageField(void *dst, int *length, unsigned int index);
/* Kept for callers of older versions: does nothing, returns 0. */
ZELTLINK_API int GetMessageFieldEx(int unused1, int unused2, int unused3, int unused4);
/* Number of fields in the answer (an empty answer counts as one). */
ZELTLINK_API int GetFieldCounter(void);
/* The frame as assembled or sent (dst needs 2050 bytes).  Returns 0. */
ZELTLINK_API int GetSentFrame(void *dst, int *length);
/* The answer bytes exactly as received (dst needs 2048 bytes).  Returns 0. */
ZELTLINK_API int GetReceivedFrame(void *dst, int *length);

/* Writes "ZELTLINK.DLL v1.03.591" (23 bytes with the terminator);
 * returns the number of characters written. */
ZELTLINK_API int GetApiVersion(char *text);
/* Reports a Windows registry key; always false (0) here, text untouched. */
ZELTLINK_API unsigned char CheckRegistryKeyExistance(char *text);

#ifdef __cplusplus
}
#endif

#endif
