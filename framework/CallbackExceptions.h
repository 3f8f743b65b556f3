// What a function the system calls back (a window, dialog or hook procedure,
// a timer procedure, a thread entry) does with an exception that reaches
// it: it stops every one there. The system's own frames between the
// callback and its caller cannot be unwound by our runtime, so an exception
// that left the callback would end the process.
#pragma once

#include <windows.h>

// Names the exception being handled in the debugger output: the framework's
// own by their description, any other by what it says of itself. Call it
// only inside a catch block.
void AfxReportCurrentException();

// The result of a message whose handling threw: a window that failed in
// WM_CREATE is not created (-1); every other message counts as handled (0).
LRESULT AfxResultAfterException(UINT message);
