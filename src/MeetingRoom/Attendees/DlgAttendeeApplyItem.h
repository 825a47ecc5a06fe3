#pragma once
// One painted row of the application list: the applicant's avatar and name,
// the kind of application and the round agree and refuse buttons.

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <string>

struct tagApplyInfo {
    std::string strNickName;   // UTF-8
    std::string strReqID;      // the library's id of the application; the answer carries it back
    std::string strUserID;     // the applicant's meeting user id
    int iCustomerID = 0;       // the key of its avatar colour
    int iApplyType = 0;        // 0 record, 1 share, 2 speak, 3 open the camera
};

class DlgAttendeeApplyItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;

    explicit DlgAttendeeApplyItem(QWidget* parent = nullptr);

    void setApplyInfo(const tagApplyInfo& info) { m_info = info; }
    tagApplyInfo getApplyInfo() const { return m_info; }
    std::string getRequestId() const { return m_info.strReqID; }
    // The avatar colour (0 to 3); the avatar text is the tile's short name,
    // else the name's first character.
    void setColor(int iColor);
    int color() const { return m_iColor; }
    QString avatarText() const { return m_qstrShortName; }
    // Where the buttons were last painted (null before the first paint).
    QRect agreeRect() const { return m_rectAgree; }
    QRect refuseRect() const { return m_rectRefuse; }
    // The text a row shows for a kind, empty for an unknown kind.
    static QString KindText(int iApplyType);

signals:
    void sigAgreeBtnClick(std::string strAReqID);
    void sigRefuseBtnClick(std::string strAReqID);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    tagApplyInfo m_info;
    int m_iColor = 1;
    QString m_qstrShortName;
    QRect m_rectAgree;
    QRect m_rectRefuse;
};
