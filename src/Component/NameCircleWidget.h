/*
 * Holds what is known of one person (contact, names, role text, colour, check mark, raised hand,
 * microphone, camera) beside pointers to the child widgets of the row or chip. The getters defined
 * here read those members and not the children, so they answer the same whether or not the display
 * has caught up. Most setters take a bRefresh flag along with the value, and refreshUI can also be
 * called by itself. Clicks leave through signals, those of the attendee buttons carrying a contact
 * pointer.
 */
#pragma once
// One person as a coloured circle with the avatar text, and the name beside
// or below it; the window style adds a check box (picker rows) or a role
// text and attendee buttons (attendee rows).

#include "Common/mycontact.h"

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QToolButton;

enum NameCircleWindowStyle { ListRow = 0, SelectedChip = 1, AttendeeRow = 2, AttendeeRowNarrow = 3 };

class NameCircleWidget : public QWidget {
    Q_OBJECT
public:
    explicit NameCircleWidget(QWidget* parent = nullptr);

    void setContact(const EnterpriseContact& contact, bool bRefresh);
    // Points at the widget's own member, so it is never null but dangles once the widget is
    // deleted. A change made through it passes by setContact, and nothing here notices it.
    EnterpriseContact* getContact() { return &m_contact; }
    void setFullname(const QString& qstrName, bool bRefresh);
    QString getFullname() const { return m_qstrFullname; }
    QFont getFullnameFont() const;
    void setSurname(const QString& qstrSurname, bool bRefresh);
    void setNameCircleWindowStyle(NameCircleWindowStyle eStyle, bool bRefresh);
    NameCircleWindowStyle getNameCircleWindowStyle() const { return m_eWindowStyle; }
    void setCheckState(Qt::CheckState state, bool bRefresh);
    Qt::CheckState checkState() const { return m_checkState; }
    void setRaiseHandState(bool bRaised, bool bRefresh);
    void setMicState(bool bOpen, bool bRefresh);
    void setCameraState(bool bOpen, bool bRefresh);
    void setMicAndCameraObjectName(bool bShow);
    void setRoleText(const QString& qstrRole, bool bRefresh);
    // Only stores the number: unlike most setters it has no bRefresh.
    void setCustomerId(int iId) { m_iCustomerId = iId; }
    void setColor(int iIndex);
    int getColor() const { return m_iColor; }
    void setBackground(const QString& qstrState);
    void setIconnameWidth(int iWidth);
    void refreshUI();

    // The head image of a colour index.
    static QString headImage(int iIndex);

signals:
    void stateChanged();
    void raiseHandClicked(EnterpriseContact* pContact, bool bRaise);
    void micClicked(EnterpriseContact* pContact, bool bOpen);
    void cameraClicked(EnterpriseContact* pContact, bool bOpen);
    void moreClicked(EnterpriseContact* pContact);

public slots:
    void on_toolButtonCheckbox_clicked();
    void on_toolButtonRaiseHand_clicked();
    void on_toolButtonMic_clicked();
    void on_toolButtonCamera_clicked();
    void on_toolButtonMore_clicked();

protected:
    // Sees only the events of objects this widget was installed on as a filter; returning true
    // keeps an event from its target.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Right offsets of raise hand, microphone, camera and more.
    void layoutAttendeeRow(const int (&offsets)[4]);
    void placeIconname();

    QFrame* m_pFrameBackground = nullptr;
    QLabel* m_pLabelName = nullptr;
    QToolButton* m_pCircle = nullptr;
    QLabel* m_pLabelSurname = nullptr;
    QToolButton* m_pCheckbox = nullptr;
    QToolButton* m_pMic = nullptr;
    QToolButton* m_pCamera = nullptr;
    QToolButton* m_pMore = nullptr;
    QToolButton* m_pRaiseHand = nullptr;
    QLabel* m_pLabelRole = nullptr;

    int m_iCustomerId = 0;
    QString m_qstrFullname;
    QString m_qstrSurname;
    QString m_qstrRoleText;
    EnterpriseContact m_contact;
    // A new widget starts as a chip, not as the enum's zero value ListRow.
    NameCircleWindowStyle m_eWindowStyle = SelectedChip;
    bool m_bShowMicCamera = true;
    // Three-valued in Qt (0 unchecked, 1 partially, 2 checked): compare with Qt::Checked, since a
    // plain truth test also takes the partial state.
    Qt::CheckState m_checkState = Qt::Unchecked;
    bool m_bRaiseHand = false;
    bool m_bMicOpen = false;
    bool m_bCameraOpen = false;
    int m_iColor = 0;
    bool m_bRefreshing = false;
    int m_iIconnameWidth = 0;   // set by setIconnameWidth: the chip's width

};
