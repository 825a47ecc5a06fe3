#pragma once
// The subtitle side panel of the room: subtitle history and the AI summary,
// shown in the room's right-hand strip. Its content comes with the live
// subtitles.

#include <QWidget>

class Caption_Right_Wgt : public QWidget {
    Q_OBJECT
public:
    explicit Caption_Right_Wgt(QWidget* parent = nullptr);
};
