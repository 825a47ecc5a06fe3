#pragma once
// System V semaphores shared with the chat application: one set of one
// semaphore per key, whose value counts the messages posted and not yet
// taken. Both programs use these helpers, so their behaviour is the protocol.

// Creates (or opens) the set of the key and sets its value to 0. The set id,
// or -1; also -1 for a set that another user created or owns (a set of the
// user's own is closed to others on the way).
int MySem_Init(int iKey);
// Waits until the value is above 0 and takes one. 0, or the errno of the
// failure (EINTR when a signal interrupted the wait, EIDRM/EINVAL when the
// set is gone).
int MySem_P(int iSemID);
// Posts one. 0, or the errno of the failure.
int MySem_V(int iSemID);
// The current value, or -1.
int MySem_GetVal(int iSemID);
// Removes the set.
void MySem_Destroy(int iSemID);
