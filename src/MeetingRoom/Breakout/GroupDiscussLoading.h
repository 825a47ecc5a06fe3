#pragma once
// The overlay shown while a breakout group is being joined: a top-level
// window without parent that the room places over itself.

#include <QWidget>

class QLabel;

class GroupDiscussLoading : public QWidget {
    Q_OBJECT
public:
    explicit GroupDiscussLoading(QWidget* parent = nullptr);
    void SetLoadingText(const QString& qstrText);
    QString loadingText() const;

private:
    QLabel* m_pLabel = nullptr;
};
