#pragma once
// Stands in the meeting room's list of applications while it is empty: a
// picture and a caption on a rounded background, centred in the height left
// above the attendee panel's button strip.

#include <QImage>
#include <QString>
#include <QWidget>

class WidgetNoApply : public QWidget {
    Q_OBJECT
public:
    explicit WidgetNoApply(QWidget* parent = nullptr);

    // The caption; the room changes it for an empty search.
    QString m_strText;
    // Rendered by the first placeholder and shared by all later ones.
    static QImage s_imgNoApply;

protected:
    void paintEvent(QPaintEvent* event) override;
};
