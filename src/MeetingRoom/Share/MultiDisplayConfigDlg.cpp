#include "MeetingRoom/Share/MultiDisplayConfigDlg.h"

MultiDisplayConfigDlg::MultiDisplayConfigDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MultiDisplayConfigDlg"));
}
