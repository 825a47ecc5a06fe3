#pragma once
// The menu of actions on one attendee; its items come with the attendee list.

#include <QWidget>

class MoreMenuWidget : public QWidget {
    Q_OBJECT
public:
    explicit MoreMenuWidget(QWidget* parent = nullptr);
};
