/*
 * Sets up an otherwise empty dialog whose object name lets it be found or styled by name.
 */
#include "MeetingRoom/DlgLayoutSelection.h"

DlgLayoutSelection::DlgLayoutSelection(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgLayoutSelection"));
}
