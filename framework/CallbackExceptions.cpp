/*
 * Reports exceptions caught in system callbacks and picks the message result after one.
 */
#include "framework/CallbackExceptions.h"

#include <exception>

#include "framework/Exceptions.h"

void AfxReportCurrentException() {
    try {
        // Rethrows the active exception to sort it by type; with none active, std::terminate is
        // called.
        throw;
    } catch (const CException& e) {
        ::OutputDebugStringA(e.What());
    } catch (const std::exception& e) {
        ::OutputDebugStringA(e.what());
    } catch (...) {
        ::OutputDebugStringA("unknown exception");
    }
}

LRESULT AfxResultAfterException(UINT message) { return message == WM_CREATE ? -1 : 0; }
