#pragma once
// The list of pending applications (to speak, to open the camera) of the
// room's attendee panel; its rows come with the attendee panel.

#include "MeetingRoom/ResizeableWindowWidget.h"

#include <QStringList>
#include <QWidget>

#include <string>

class ApplyListWidget : public QWidget {
    Q_OBJECT
public:
    explicit ApplyListWidget(QWidget* parent = nullptr) : QWidget(parent) {}
    // Pending applications.
    int getApplyCount() const { return int(m_lstApply.size()); }
    void setResizeableWindowStyle(ResizeableWindowStyle eStyle) { m_eStyle = eStyle; }
    ResizeableWindowStyle windowStyle() const { return m_eStyle; }

    // Names of the pending applications; the rows come with the panel.
    void addApply(const QString& qstrName) { m_lstApply << qstrName; }
    void clearApplyList() { m_lstApply.clear(); }
    int applyCount() const { return getApplyCount(); }
    // Rows whose name holds the text (any case); an empty text matches all.
    int searchApplyByText(const QString& qstrText) const
    {
        return qstrText.isEmpty() ? m_lstApply.size() : m_lstApply.filter(qstrText, Qt::CaseInsensitive).size();
    }

signals:
    // The user id of the application agreed to or refused.
    void sigAgreeBtnClick(std::string strUserID);
    void sigRefuseBtnClick(std::string strUserID);

private:
    ResizeableWindowStyle m_eStyle = ResizeableWindowStyle_Full;
    QStringList m_lstApply;
};
