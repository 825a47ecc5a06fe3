#pragma once
// The detailed after-meeting feedback form; for now only its frame.

#include <QWidget>

class MainUIExperienceInfo : public QWidget {
    Q_OBJECT
public:
    explicit MainUIExperienceInfo(QWidget* parent = nullptr);
};
