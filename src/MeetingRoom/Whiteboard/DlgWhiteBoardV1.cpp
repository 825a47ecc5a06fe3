#include "MeetingRoom/Whiteboard/DlgWhiteBoardV1.h"

#include "QGlobalData.h"

#include <QDebug>

DlgWhiteBoardV1* DlgWhiteBoardV1::s_pInst = nullptr;

DlgWhiteBoardV1::DlgWhiteBoardV1() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("DlgWhiteBoardV1"));
}

DlgWhiteBoardV1::~DlgWhiteBoardV1()
{
    if (s_pInst == this)
        s_pInst = nullptr;
}

DlgWhiteBoardV1* DlgWhiteBoardV1::GetInstance()
{
    if (!s_pInst)
        s_pInst = new DlgWhiteBoardV1;
    return s_pInst;
}

void DlgWhiteBoardV1::Release()
{
    DlgWhiteBoardV1* wb = s_pInst;
    if (!wb)
        return;
    s_pInst = nullptr;
    delete wb;
}

bool DlgWhiteBoardV1::InitWB(const QString& qstrName, bool bSponsor, bool)
{
    qInfo() << "[APP]DlgWhiteBoardV1::InitWB name:" << qstrName << ", bSponsor:" << bSponsor;
    m_bRunning = true;
    return true;
}

void DlgWhiteBoardV1::LogoutWB()
{
    qInfo() << "[APP]DlgWhiteBoardV1::LogoutWB";
    m_bRunning = false;
    hide();
    setParent(nullptr);
    emit QGlobalData::Instance().sigWBLogoutWB(this);
}
