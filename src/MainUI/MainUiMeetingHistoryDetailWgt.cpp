/*
 * Builds and drives the page for one past meeting: labels at fixed positions, a scrollable grid of
 * attendee chips, and the export and delete buttons. The text setters write straight into the
 * labels, while SetAttendeeNames rebuilds the grid and also places the buttons according to the
 * customer id stored before. Exporting asks for a target file and hands link and path to
 * CZelSignalHelper; deleting asks for confirmation and then calls the meeting API. The page
 * neither closes itself nor updates a list: going back, a finished deletion and an export without
 * a link go out as signals for the owner to act on.
 */
#include "MainUI/MainUiMeetingHistoryDetailWgt.h"

#include "Common/GenerateResources.h"
#include "Common/ModalRunner.h"
#include "Common/Toast.h"
#include "Component/ContactWgt.h"
#include "Component/FileDialogs.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/mainui_cancelappointment.h"
#include "MainUI/MainUiResources.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingApi.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr char kTipIcon[] = ":/Image/video/tishi_2x.png";
// Columns of the chip grid. Ten cells of 36 pixels, nine gaps of 12 and side margins of 6 and 16
// take 490 of the scroll area's 512 pixels; an eleventh column would need 538.
constexpr int kChipsPerRow = 10;

// Makes an empty label for a setter to fill later, so the pointer is returned; captionLabel
// returns none because its text is given at once.
QLabel* valueLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Subjects and names come from other people: never markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void captionLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
}
} // namespace

MainUiMeetingHistoryDetailWgt::MainUiMeetingHistoryDetailWgt(QWidget* parent, int iId) : QWidget(parent), m_iId(iId)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("MainUiMeetingHistoryDetailWgt"));
    setWindowTitle(QStringLiteral("Form"));
    resize(672, 580);
    setMinimumSize(672, 580);

    m_pBtnBack = new QPushButton(this);
    m_pBtnBack->setObjectName(QStringLiteral("pbBack"));
    m_pBtnBack->setFlat(true);
    m_pBtnBack->setGeometry(35, 12, 16, 20);
    m_pBtnBack->setIcon(QIcon(QStringLiteral(":/Image/back_arrow.svg")));
    m_pBtnBack->setIconSize(QSize(12, 16));
    m_pBtnHeading = new QPushButton(QStringLiteral("会议详情"), this);
    m_pBtnHeading->setObjectName(QStringLiteral("pushButtonBack"));
    m_pBtnHeading->setFlat(true);
    m_pBtnHeading->setGeometry(55, 11, 61, 22);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setGeometry(43, 60, 591, 351);
    captionLabel(frame, "labelTitle", QStringLiteral("会议主题"), QRect(0, 0, 70, 20));
    m_pLabelTitle = valueLabel(frame, "titleLabel", QRect(82, 0, 301, 20));
    captionLabel(frame, "labelStartTime", QStringLiteral("开始时间"), QRect(0, 36, 70, 20));
    m_pLabelStart = valueLabel(frame, "startTimeLabel", QRect(82, 36, 184, 20));
    captionLabel(frame, "labelEndTime", QStringLiteral("结束时间"), QRect(0, 72, 70, 20));
    m_pLabelEnd = valueLabel(frame, "endTimeLabel", QRect(82, 72, 184, 20));
    captionLabel(frame, "labelType", QStringLiteral("会议类型"), QRect(0, 108, 70, 20));
    m_pLabelType = valueLabel(frame, "typeLabel", QRect(82, 108, 100, 20));
    captionLabel(frame, "labelAttendee", QStringLiteral("参会人"), QRect(0, 144, 70, 20));
    m_pLabelCount = valueLabel(frame, "attendeeCountLabel", QRect(82, 144, 100, 20));
    // The password caption and value are given a height of 0 here, while the rows above are 20
    // high.
    captionLabel(frame, "labelPassword", QStringLiteral("入会密码"), QRect(3, 144, 56, 0));
    m_pLabelPassword = valueLabel(frame, "passwordLabel", QRect(284, 144, 100, 0));
    m_pLabelPassword->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_pScrollArea = new QScrollArea(frame);
    m_pScrollArea->setObjectName(QStringLiteral("scrollArea"));
    // Lets the content widget stretch to the viewport; the expanding spacer in SetAttendeeNames
    // relies on this.
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pScrollArea->setGeometry(76, 168, 512, 150);
    m_pScrollArea->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}"));

    auto* shadow = new QWidget(this);
    shadow->setObjectName(QStringLiteral("widget"));
    shadow->setGeometry(-1, 494, 691, 8);
    shadow->setAttribute(Qt::WA_StyledBackground);
    // Colours are #AARRGGBB: the strip fades from fully transparent at the top to alpha 0x99,
    // which is 153 of 255 or 60 percent, at the bottom.
    shadow->setStyleSheet(QStringLiteral("#widget{background:qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                         "stop:0 #00F7F7F7, stop:1 #99EBEBEB);}"));

    m_pBtnDelete = new QPushButton(QStringLiteral("删除会议"), this);
    m_pBtnDelete->setObjectName(QStringLiteral("pushButtonDelete"));
    m_pBtnDelete->setGeometry(210, 514, 120, 36);
    m_pBtnExport = new QPushButton(QStringLiteral("导出会议纪要"), this);
    m_pBtnExport->setObjectName(QStringLiteral("pushButtonExport"));
    m_pBtnExport->setGeometry(342, 514, 120, 36);

    GenerateResources(this, QStringLiteral(":/qss/mainuimeetinghistorydetailwgt.qss"));

    // Sized again after the style sheet is applied, since its font and padding can change the
    // width the text needs.
    m_pBtnHeading->adjustSize();
    m_pBtnHeading->move(55, 11);

    connect(m_pBtnHeading, &QPushButton::clicked, this, &MainUiMeetingHistoryDetailWgt::on_back);
    connect(m_pBtnExport, &QPushButton::clicked, this, &MainUiMeetingHistoryDetailWgt::slotExport);
    connect(m_pBtnDelete, &QPushButton::clicked, this, &MainUiMeetingHistoryDetailWgt::slotDelete);
    // The slot's name fits the pattern of QMetaObject::connectSlotsByName for the object pbBack;
    // adding that call to this class would connect it twice and emit the back signal twice per
    // click.
    connect(m_pBtnBack, &QPushButton::clicked, this, &MainUiMeetingHistoryDetailWgt::on_pbBack_clicked);
}

MainUiMeetingHistoryDetailWgt::~MainUiMeetingHistoryDetailWgt() = default;

// Empties the visible fields through their setters, so the count reads "0人" and the chips go. The
// ids, the link and the numeric start time keep their values.
void MainUiMeetingHistoryDetailWgt::initDialog()
{
    SetTitle(QString());
    SetStartTime(QString());
    SetEndTime(QString());
    SetMeetingType(QString());
    SetPassword(QString());
    SetAttendeeCount(0);
    SetAttendeeNames({});
}

void MainUiMeetingHistoryDetailWgt::SetTitle(const QString& qstrTitle)
{
    // The string fitted to the label's width and font is what gets stored, so title() returns the
    // displayed form and not the argument.
    m_qstrTitle = GetDisplayShortStr(OneLine(qstrTitle), m_pLabelTitle->width(), m_pLabelTitle->font());
    m_pLabelTitle->setText(m_qstrTitle);
}

void MainUiMeetingHistoryDetailWgt::SetStartTime(const QString& qstrTime) { m_pLabelStart->setText(qstrTime); }

void MainUiMeetingHistoryDetailWgt::SetEndTime(const QString& qstrTime) { m_pLabelEnd->setText(qstrTime); }

void MainUiMeetingHistoryDetailWgt::SetMeetingType(const QString& qstrType) { m_pLabelType->setText(qstrType); }

void MainUiMeetingHistoryDetailWgt::SetPassword(const QString& qstrPassword)
{
    m_pLabelPassword->setText(qstrPassword);
}

void MainUiMeetingHistoryDetailWgt::SetAttendeeCount(int iCount)
{
    m_iAttendeeCount = iCount;
    m_pLabelCount->setText(QStringLiteral("%1%2").arg(iCount).arg(QStringLiteral("人")));
}

void MainUiMeetingHistoryDetailWgt::SetAttendeeNames(const QList<QString>& names)
{
    // takeWidget hands ownership back and returns null when there is no content. deleteLater waits
    // for the event loop, so a chip whose event is still being handled stays valid.
    if (QWidget* old = m_pScrollArea->takeWidget())
        old->deleteLater();
    if (!names.isEmpty()) {
        auto* outer = new QWidget;
        outer->setObjectName(QStringLiteral("outerContactContainer"));
        auto* outerLayout = new QVBoxLayout(outer);
        outerLayout->setContentsMargins(0, 0, 0, 0);
        outerLayout->setSpacing(0);
        auto* inner = new QWidget(outer);
        inner->setObjectName(QStringLiteral("contactContainer"));
        auto* grid = new QGridLayout(inner);
        grid->setSpacing(12);
        if (names.size() > kChipsPerRow)
            grid->setContentsMargins(6, 6, 16, 10);
        else
            grid->setContentsMargins(6, 6, 0, 5);
        // Chips fill row by row: with 23 names, index 22 lands in row 2, column 2. Equal names get
        // a chip each.
        for (int i = 0; i < names.size(); ++i) {
            auto* chip = new ContactWgt(unsigned(i), names.at(i), inner, i % 4);
            chip->setSize(QSize(36, 36));
            chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            grid->addWidget(chip, i / kChipsPerRow, i % kChipsPerRow);
        }
        // Pads a short first row to ten cells, so that few chips stay at the left instead of
        // spreading out. Three names get fillers in columns 3 to 9; from ten names on the loop
        // does nothing.
        for (int i = names.size(); i < kChipsPerRow; ++i) {
            auto* filler = new QWidget(inner);
            filler->setFixedSize(36, 36);
            filler->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            grid->addWidget(filler, 0, i);
        }
        outerLayout->addWidget(inner);
        // Takes up the spare height of the stretched container, which keeps the chips at the top.
        outerLayout->addItem(new QSpacerItem(12, 12, QSizePolicy::Minimum, QSizePolicy::Expanding));
        outer->setStyleSheet(QStringLiteral("background:transparent;"));
        inner->setStyleSheet(QStringLiteral("background:transparent;"));
        // Comes after the layout is in place, as setWidget requires; the scroll area then owns
        // outer and, through it, the chips.
        m_pScrollArea->setWidget(outer);
    }
    arrangeButtons();
}

bool MainUiMeetingHistoryDetailWgt::isOwnMeeting() const
{
    return CZelAccountHelper::GetInstance()->GetLoginUserIntCustomerID() == m_iCustomerId;
}

void MainUiMeetingHistoryDetailWgt::arrangeButtons()
{
    // For the user's own meeting Delete sits 12 pixels left of Export: with the constructor's
    // sizes, 342 - 120 - 12 = 210. Otherwise Delete is centred alone, at (672 - 120) / 2 = 276 on
    // a page 672 wide.
    if (isOwnMeeting()) {
        m_pBtnExport->show();
        m_pBtnDelete->move(m_pBtnExport->x() - m_pBtnDelete->width() - 12, m_pBtnDelete->y());
    } else {
        m_pBtnExport->hide();
        m_pBtnDelete->move((width() - m_pBtnDelete->width()) / 2, m_pBtnDelete->y());
    }
}

QString MainUiMeetingHistoryDetailWgt::NotesFolder()
{
    return QStringLiteral("%1/KesTroveNote/").arg(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

void MainUiMeetingHistoryDetailWgt::slotExport()
{
    qInfo("[APP]slotExport");
    if (m_qstrUrl.isEmpty()) {
        DlgLumoMsgBox::ShowLumoMsgBox(QStringLiteral("提示"), QStringLiteral("会议纪要正在生成中，请在5分钟后重试"),
                                      nullptr, this, false, QStringLiteral("确定"), QString(), false);
        emit myMeetingSignalExportSummary(1);
        return;
    }
    // The last path component only: a link cannot steer the file elsewhere.
    const QString fileName = QUrl(m_qstrUrl, QUrl::TolerantMode).fileName(QUrl::FullyDecoded);
    const QString folder = NotesFolder();
    qInfo() << "[APP]MainUiMeetingHistoryDetailWgt, slotExport:" << folder;
    // Runs before the dialog is built so that its start folder exists; mkpath also creates missing
    // parents.
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    QFileDialog dialog(this, QStringLiteral("导出会议纪要"), folder, QStringLiteral("TEXT (*.xlsx)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The folder already ends in a slash, so the join yields two in a row, which cleanPath reduces
    // to one.
    dialog.selectFile(QDir::cleanPath(folder + QLatin1Char('/') + fileName));
    FileDialogs::setUp(&dialog);
    if (ModalRunner::exec(&dialog) != QDialog::Accepted)
        return;
    // value(0) gives an empty string for an empty list, where first() would need an element.
    const QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty())
        return;
    CZelSignalHelper::GetInstance()->DownloadMeetingNotes(m_qstrUrl.toUtf8().toStdString(), path.toUtf8().toStdString());
}

void MainUiMeetingHistoryDetailWgt::slotDelete()
{
    qInfo("[APP]slotDelete");
    // Every deletion is asked first: it cannot be undone.
    auto* dlg = new mainui_cancelappointment(this);
    dlg->SetGuideText(QStringLiteral("确定要删除该会议吗？\n删除后将无法查看并导出会议纪要"));
    // The two signals enclose the modal run and are sent whatever the answer is; an early return
    // between them would leave the pair open.
    emit showGrayWindow();
    const int result = ModalRunner::exec(dlg);
    emit hideGrayWindow();
    delete dlg;
    if (result == 1)
        deleteHisotory();
}

void MainUiMeetingHistoryDetailWgt::deleteHisotory()
{
    // The call takes an array, so the single id goes into the first slot and the other seven stay
    // 0.
    int ids[8] = {};
    ids[0] = m_iId;
    const int rc = MeetingApi_DeleteMeetingHistoryInfo(ids, nullptr);
    // On failure sigDeleteHistory is not sent, so the owner gets no cue to drop the meeting.
    if (rc != 0) {
        qWarning() << "[APP]deleteHisotory failed, id:" << m_iId << "code:" << rc;
        CZelSignalHelper::GetInstance()->ReportAppMessage(101, rc, 0);
        Toast::showTip(QStringLiteral("删除会议失败，请重试"), nullptr, QLatin1String(kTipIcon), 3000);
        return;
    }
    Toast::showTip(QStringLiteral("删除成功"), nullptr, QLatin1String(kTipIcon), 3000);
    // Sent last, so no member is used here or in slotDelete after a receiver has reacted.
    emit sigDeleteHistory(m_iId);
}

void MainUiMeetingHistoryDetailWgt::on_back() { emit myMeetingSignalBackFromHistoryDetail(false); }

void MainUiMeetingHistoryDetailWgt::on_pbBack_clicked() { emit myMeetingSignalBackFromHistoryDetail(false); }
