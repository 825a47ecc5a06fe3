#pragma once
// The list of pending applications (to record, share, speak, open the
// camera) of the room's attendee panel: one row per applicant and kind, with
// agree and refuse buttons.

#include "MeetingRoom/Shell/ResizeableWindowWidget.h"

#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

class QVBoxLayout;

struct tagApplyInfo {
    std::string strNickName;   // UTF-8
    std::string strRequestID;
    std::string strUserID;
    int iCustomerID = 0;
    int iKind = 0;             // 0 record, 1 share, 2 speak, 3 open the camera
};

class ApplyListWidget : public QWidget {
    Q_OBJECT
public:
    explicit ApplyListWidget(QWidget* parent = nullptr);
    // Pending applications.
    int getApplyCount() const { return int(m_vecApply.size()) + m_lstApply.size(); }
    void setResizeableWindowStyle(ResizeableWindowStyle eStyle) { m_eStyle = eStyle; }
    ResizeableWindowStyle windowStyle() const { return m_eStyle; }

    // Adds the entry, first removing one of the same user and kind.
    void addApply(const tagApplyInfo& info);
    // Removes the entry of the same user and kind.
    void updateApplyList(const tagApplyInfo& info);
    const std::vector<tagApplyInfo>& applies() const { return m_vecApply; }
    // The text a row shows for a kind, empty for an unknown kind.
    static QString KindText(int iKind);

    // Names only, without a row (the search's view of the list).
    void addApply(const QString& qstrName) { m_lstApply << qstrName; }
    void clearApplyList();
    int applyCount() const { return getApplyCount(); }
    // Rows whose name holds the text (any case); an empty text matches all.
    int searchApplyByText(const QString& qstrText) const;

signals:
    // The user id of the application agreed to or refused.
    void sigAgreeBtnClick(std::string strUserID);
    void sigRefuseBtnClick(std::string strUserID);

private:
    void rebuildRows();
    QStringList names() const;

    ResizeableWindowStyle m_eStyle = ResizeableWindowStyle_Full;
    QStringList m_lstApply;
    std::vector<tagApplyInfo> m_vecApply;
    QVBoxLayout* m_pLayout = nullptr;
};
