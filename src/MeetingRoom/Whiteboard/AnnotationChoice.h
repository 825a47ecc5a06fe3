#pragma once
// Who the whiteboard's sharer chose to annotate: the choice flag of each
// attendee record, read by user id so that nothing holds a record the hub
// deletes when its attendee leaves. Main thread.

#include <string>

class CVideoCtrl;

namespace AnnotationChoice {

// The pictures of the rights dialog and of the picker's radios, registered once.
void initResources();

// The most attendees that may be chosen; 0 for no limit. A negative value
// from the library is logged and means no limit.
int memberLimit();

// Attendees of the meeting whose choice flag is set.
int chosenCount();

// Whether one more attendee may be chosen now.
bool mayChooseMore();

// The attendee's record while it is in the meeting, else null.
CVideoCtrl* liveRecord(const std::string& strUserID);

} // namespace AnnotationChoice
