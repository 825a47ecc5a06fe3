#pragma once
// Round avatar chip: a short text of a name ("我" for no name) on a coloured
// circle. A release over it reports its id.

#include <QString>
#include <QWidget>

class QLabel;

class ContactWgt : public QWidget {
    Q_OBJECT
public:
    // A size x size chip; the last argument is not read.
    ContactWgt(int iSize, unsigned int uId, QString qstrName, QWidget* parent, int iColor, int iUnused);
    // A 36 x 36 chip showing the avatar text of the name, upper-cased;
    // setSize changes it.
    ContactWgt(unsigned int uId, QString qstrName, QWidget* parent, int iColor);
    // The chip and its circle take this size.
    void setSize(const QSize& size);

    // Colour index of the circle: 0 purple, 2 green, 3 pink, 4 the
    // add-attendee image, anything else blue.
    void setColor(int iColor);
    static QString headImage(int iColor);
    // Shows the head image of the colour on a circle label, at twice its size.
    static void showHead(QLabel* pCircle, int iColor);
    // The name given.
    QString getSurName() const { return m_qstrName; }
    // The text shown on the circle.
    QString circleText() const;
    void setId(unsigned int uId) { m_uId = uId; }
    int color() const { return m_iColor; }
    bool operator==(const ContactWgt& other) const { return m_qstrName == other.m_qstrName; }

signals:
    void ItemClick(int iId);
    void MySig_Clicked(ContactWgt* pWgt);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    unsigned int m_uId = 0;
    int m_iColor = 0;
    QLabel* m_pCircleLabel = nullptr;
    QLabel* m_pSurnameLabel = nullptr;
    QString m_qstrName;
};
