/*
 * Backs the slim mutex and condition with the system's SRW lock and condition variable, each held
 * in place in its own pointer-sized field.
 */
#include "diagnostics/SlimSync.h"

#include <windows.h>

static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*),
              "the system's lock and condition variable are one pointer each");

namespace {

PSRWLOCK Lock(void*& lock) { return reinterpret_cast<PSRWLOCK>(&lock); }

PCONDITION_VARIABLE Condition(void*& condition) { return reinterpret_cast<PCONDITION_VARIABLE>(&condition); }

}  // namespace

void CSlimMutex::lock() { AcquireSRWLockExclusive(Lock(m_lock)); }

void CSlimMutex::unlock() { ReleaseSRWLockExclusive(Lock(m_lock)); }

void CSlimCondition::notify_one() { WakeConditionVariable(Condition(m_condition)); }

void CSlimCondition::notify_all() { WakeAllConditionVariable(Condition(m_condition)); }

void CSlimCondition::wait(std::unique_lock<CSlimMutex>& lock) {
    // Drops the exclusive lock while asleep and retakes it before returning; wakes can be
    // spurious, hence the predicate overload's loop.
    SleepConditionVariableSRW(Condition(m_condition), Lock(lock.mutex()->m_lock), INFINITE, 0);
}
