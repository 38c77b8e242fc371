// The fault-injection counter shared by the file calls of KERNEL (_lopen, _lread, _llseek,
// _lclose) and DOS (_dos_getfileattr, _dos_getfstamp, _fstat): one count across both, so a test
// can make the n-th file call of an operation fail whichever module makes it.
#pragma once

// Counts one file call, named by its function, and says whether a test has made this one
// fail.
bool FileCallFails(const char* call);
// Arms the n-th file call from now to fail (1 = the next one); 0 cancels.
void ArmFileCallFailure(unsigned nth);
// File calls made since the program started.
unsigned long FileCallsMade();
// The function whose call the armed failure struck last; "" when none has been struck.
const char* FailedFileCall();
