#pragma once
// The hit region of one painted chip of the annotation member list: the add
// chip, or a chosen member's chip with its close circle. The member is kept
// by user id and looked up when the close circle is pressed.

#include <QRect>

#include <string>

class DlgWhiteBoardAnnotationItem {
public:
    enum Type { TypeAdd = 0, TypeMember = 1 };

    explicit DlgWhiteBoardAnnotationItem(int iType = TypeAdd) : m_iType(iType) {}
    virtual ~DlgWhiteBoardAnnotationItem() = default;

    void SetBtnRect(const QRect& rcChip, const QRect& rcClose)
    {
        m_rcChip = rcChip;
        m_rcClose = rcClose;
    }
    QRect GetBtnRect() const { return m_rcChip; }
    // The close circle; the add chip's is the chip itself.
    QRect GetBtnDelRect() const { return m_rcClose; }
    int GetBtnType() const { return m_iType; }
    void SetUserData(const std::string& strUserID) { m_strUserID = strUserID; }
    const std::string& GetUserID() const { return m_strUserID; }

    // Takes the member out of the choice: its flag cleared and every list
    // told. A member who left meanwhile is only told to the lists (logged).
    void ClickCloseBtn() const;

private:
    int m_iType = TypeAdd;
    QRect m_rcChip;
    QRect m_rcClose;
    std::string m_strUserID;
};
