#pragma once
// The application key and secret the whiteboard service issued to this
// program. They come from the program's settings ("/user_data/sys_wbkit.ini",
// "WhiteboardKit/AppKey" and "WhiteboardKit/AppSecret"), so a deployment can
// replace them; without an entry the issued pair applies. Never logged.

#include <QString>

namespace WhiteboardAppKeys {

QString appKey();
QString appSecret();

} // namespace WhiteboardAppKeys
