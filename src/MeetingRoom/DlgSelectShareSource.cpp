/*
 * Builds the dialog with its object name only; the chosen window is stored and read through the
 * inline accessors.
 */
#include "MeetingRoom/DlgSelectShareSource.h"

DlgSelectShareSource::DlgSelectShareSource(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSelectShareSource"));
}
