#pragma once
// A round avatar chip with a small delete badge in its corner: the badge
// shows while the pointer is over a chip made to offer deleting, or when
// asked directly. A release over the chip reports its id.

#include <QString>
#include <QWidget>

class QLabel;

class ContactDeleteWgt : public QWidget {
    Q_OBJECT
public:
    // The chip's circle takes the hub's colour of uId. The values without a
    // meaning here (iKind, qstrTag, iFirst, iSecond, uExtra) are kept for
    // the creator.
    ContactDeleteWgt(int iKind, unsigned int uId, QString qstrTag, int iFirst, int iSecond, QString qstrName,
                     QWidget* parent, bool bShowDelete, unsigned int uExtra);

    // Colour index of the circle: 0 purple, 2 green, 3 pink, anything else blue.
    void setColor(int iColor);
    int color() const { return m_iColor; }
    // The chip and its circle take this size.
    void setSize(const QSize& size);
    void setId(unsigned int uId) { m_uId = uId; }
    unsigned int id() const { return m_uId; }
    // The name given.
    QString getSurName() const { return m_qstrName; }
    // The text shown on the circle.
    QString circleText() const;
    // Shows or hides the badge at once.
    void showDelete(bool bShow);
    bool operator==(const ContactDeleteWgt& other) const { return m_qstrName == other.m_qstrName; }

    int kind() const { return m_iKind; }
    QString tag() const { return m_qstrTag; }
    int first() const { return m_iFirst; }
    int second() const { return m_iSecond; }
    unsigned int extra() const { return m_uExtra; }

signals:
    void ItemClick(int iId);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_iKind = 0;
    unsigned int m_uId = 0;
    QString m_qstrTag;
    int m_iFirst = 0;
    int m_iSecond = 0;
    QString m_qstrName;
    bool m_bShowDelete = false;
    unsigned int m_uExtra = 0;
    int m_iColor = 1;
    QLabel* m_pCircleLabel = nullptr;
    QLabel* m_pSurnameLabel = nullptr;
    QLabel* m_pDelete = nullptr;
};
