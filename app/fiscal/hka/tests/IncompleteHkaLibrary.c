/* Exports every call but UploadStatusCmd. */
int OpenFpctrl(const char* port) { return port != 0; }
int CloseFpctrl(void) { return 1; }
int CheckFprinter(void) { return 1; }
/* Fixed answer: status 4, error 0, success. */
int ReadFpStatus(int* status, int* error) { *status = 4; *error = 0; return 1; }
/* Ignores the command and answers like ReadFpStatus. */
int SendCmd(int* status, int* error, const char* cmd) { (void)cmd; *status = 4; *error = 0; return 1; }
