/*
 * Builds message boxes and shows them modally, non-modally, as a lone tip or as one box per id.
 * The static entry points create or find a box, pass it through fill() for style, callback,
 * buttons and text, and then show it. The OK, Cancel and hidden close buttons all end in answer(),
 * which runs the callback first and then either ends the modal run or retires the box. Two static
 * registers hold plain pointers to boxes, so forget() must strike a box from both before it dies.
 */
#include "Dialog/DlgLumoMsgBox.h"
#include "Component/WindowKind.h"
#include "ui_DlgLumoMsgBox.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/ModalRunner.h"
#include "Component/WidgetMacTitle.h"
#include "Dialog/MsgBoxPlacement.h"
#include "QGlobalDataScreen.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ShareManager.h"

#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>

#include <vector>

// Stays a free function outside any namespace, because Q_INIT_RESOURCE does not work inside one.
// The flag makes repeated calls from the constructor cost nothing.
void initDialogResources()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    Q_INIT_RESOURCE(resources_dialog);
}

// Neither register owns its boxes. The destructor calls forget(), so a box deleted by its parent
// leaves no dangling pointer here.
DlgLumoMsgBox* DlgLumoMsgBox::s_pDlgNoneblockTip = nullptr;
std::map<int, DlgLumoMsgBox*> DlgLumoMsgBox::s_mapSinglePopup;

DlgLumoMsgBox::DlgLumoMsgBox(QWidget* parent, bool)
    : PlacedAsShown(parent), ui(new Ui::DlgLumoMsgBox)
{
    initDialogResources();
    // The kind first: window flags changed after the style sheet restyle the whole box.
    WindowKind::setUp(this, WindowKind::Kind::Dialog, tr("提示"), Qt::WindowStaysOnTopHint, 8);
    ui->setupUi(this);
    // The form's placeholder title would name the box in the task bar.
    setWindowTitle(tr("提示"));

    m_pMacTitle = WidgetMacTitle::createCloseOnly(this);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &DlgLumoMsgBox::onClickMacButton);

    // Hidden from the user but still in use: slMsbEvent() clicks it in code, which works on a
    // hidden button and takes the same path as a real click.
    ui->pushButtonClose->hide();
    connect(ui->pushButtonCancel, &QPushButton::clicked, this, &DlgLumoMsgBox::onCancelClicked);
    connect(ui->pushButtonClose, &QPushButton::clicked, this, &DlgLumoMsgBox::onCloseClicked);
    connect(ui->pushButtonOK, &QPushButton::clicked, this, &DlgLumoMsgBox::onOKClicked);
}

QLabel* DlgLumoMsgBox::messageLabel() const
{
    return ui->labelLumoMsgBoxInfo;
}

QPushButton* DlgLumoMsgBox::okButton() const
{
    return ui->pushButtonOK;
}

DlgLumoMsgBox::~DlgLumoMsgBox()
{
    // Tell the whiteboard the box is gone while it is still this class.
    if (isVisible())
        hide();
    forget(this);
    // Frees only the struct of pointers; the widgets themselves are children and go with the
    // QDialog base.
    delete ui;
}

void DlgLumoMsgBox::forget(DlgLumoMsgBox* pBox)
{
    // The map is keyed by id, not by box, so the whole map is searched. erase() hands back the
    // next valid iterator, hence no increment in that branch.
    for (auto it = s_mapSinglePopup.begin(); it != s_mapSinglePopup.end();) {
        if (it->second == pBox)
            it = s_mapSinglePopup.erase(it);
        else
            ++it;
    }
    if (s_pDlgNoneblockTip == pBox)
        s_pDlgNoneblockTip = nullptr;
}

void DlgLumoMsgBox::setUIStyle(bool bUIStyle)
{
    ui->pushButtonClose->setStyleSheet(QStringLiteral(
        "background-repeat: no-repeat;border: none;image: url(':/Image/login/guanbi copy 2_2x.svg');padding: 0px;"));

    if (bUIStyle) {
        ui->frameLumoMsgbox->setStyleSheet(
            QStringLiteral("#frameLumoMsgbox{background:%1;border:1px solid %2;border-radius:8px;}")
                .arg(GenerateResources::GetPopDlgBkColor(), GenerateResources::GetBoxOutlineColor()));
        ui->labelLumoMsgBoxInfo->setStyleSheet(
            QStringLiteral("font-size:14px;color:%1;").arg(GenerateResources::GetFontColorLight()));
        ui->labelLumoMsgBoxTip->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;color:%1;")
                                                  .arg(GenerateResources::GetFontColor(false)));
        ui->pushButtonCancel->setStyleSheet(
            QStringLiteral("#pushButtonCancel{border:1px solid %1;border-radius:4px;border-radius:4px;font-size:14px;"
                           "color:%2;background:%3;}#pushButtonCancel:hover{background:%4;}"
                           "#pushButtonCancel:pressed {background:%5;}")
                .arg(GenerateResources::GetBtnCancelColorBorder(false), GenerateResources::GetFontColorLight(),
                     GenerateResources::GetBtnCancelColorNormal(false), GenerateResources::GetBtnCancelColorHover(),
                     GenerateResources::GetBtnCancelColorPressed()));
        ui->pushButtonOK->setStyleSheet(
            QStringLiteral("#pushButtonOK{border:0px solid #ffffff;border-radius:4px;border-radius:4px;font-size:14px;"
                           "color:#FFFFFF;background:%1;}#pushButtonOK:hover{background:%2;}"
                           "#pushButtonOK:pressed {background:%3;}")
                .arg(GenerateResources::GetBtnOkColor(), GenerateResources::GetBtnOkColorHover(),
                     GenerateResources::GetBtnOkColorPressed()));
        return;
    }

    ui->frameLumoMsgbox->setStyleSheet(
        QStringLiteral("#frameLumoMsgbox{background:#ffffff;border:1px solid %1;border-radius:8px;}")
            .arg(GenerateResources::GetBoxOutlineColor(true)));
    ui->labelLumoMsgBoxInfo->setStyleSheet(QStringLiteral("font-size:14px;color:#3F434A;"));
    ui->labelLumoMsgBoxTip->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;color:#3F434A;"));
    ui->pushButtonCancel->setStyleSheet(QStringLiteral(
        "border:1px solid #E0E0E0;border-radius:4px;font-size:14px;color:#2B2F37;background:#FFFFFF;"));
}

// Works in the frame's coordinates, so the frame must have its final width. Only x positions and
// sizes change; each button keeps its own y.
void DlgLumoMsgBox::setButtonText(const QString& qstrOK, const QString& qstrCancel)
{
    ui->pushButtonOK->setText(qstrOK);
    ui->pushButtonCancel->setText(qstrCancel);
    const int iFrameWidth = ui->frameLumoMsgbox->width();

    if (qstrCancel.isEmpty()) {
        ui->pushButtonCancel->hide();
        ui->pushButtonOK->move((iFrameWidth - ui->pushButtonOK->width()) / 2, ui->pushButtonOK->y());
        return;
    }

    // A box re-filled with a two-button question must offer Cancel again,
    // or a caller waiting for its answer could only get the red dot.
    ui->pushButtonCancel->show();
    // The OK text alone sets the width of both buttons: four characters still give 80, five give
    // 100.
    const int iBtnWidth = qstrOK.length() > 4 ? 100 : 80;
    ui->pushButtonCancel->resize(iBtnWidth, 34);
    ui->pushButtonOK->resize(iBtnWidth, 34);
    // Centres the pair with a gap of 12. In a frame 320 wide with buttons of 80, Cancel starts at
    // (320 - 80 - 80 - 12) / 2 = 74 and OK at 74 + 80 + 12 = 166, which leaves 74 free on the
    // right as well.
    const int iCancelX =
        (iFrameWidth - ui->pushButtonCancel->width() - ui->pushButtonOK->width() - 12) / 2;
    ui->pushButtonCancel->move(iCancelX, ui->pushButtonCancel->y());
    ui->pushButtonOK->move(iCancelX + ui->pushButtonCancel->width() + 12, ui->pushButtonOK->y());
}

void DlgLumoMsgBox::setMessageInfo(const QString& qstrTitle, const QString& qstrMsg)
{
    // Titles and messages carry names from outside (groups, devices,
    // members): shown as written, never as markup.
    ui->labelLumoMsgBoxTip->setTextFormat(Qt::PlainText);
    ui->labelLumoMsgBoxInfo->setTextFormat(Qt::PlainText);
    // The label's style sheet decides its font; apply it before measuring.
    ui->labelLumoMsgBoxTip->ensurePolished();
    ui->labelLumoMsgBoxTip->setText(QGlobalDataScreen::getDisplayTextByWidth(
        ui->labelLumoMsgBoxTip->font(), qstrTitle, ui->labelLumoMsgBoxTip->width()));
    ui->labelLumoMsgBoxInfo->setText(qstrMsg);
    // Reads the text back from the label, so it has to follow setText().
    balanceMessageLines();
}

namespace {
// The lines a word-wrapped text takes at that width.
int wrappedLines(const QFontMetrics& fm, const QString& text, int width)
{
    // Only the height of the result matters. The rectangle is made very tall so that the width
    // alone decides the wrapping.
    const QRect r = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignCenter | Qt::TextWordWrap, text);
    // Leading lies between lines but not after the last, so it is added once before dividing. With
    // line spacing 18 and leading 2, three lines measure 52, and (52 + 2) / 18 = 3. Both qMax
    // calls guard against empty text and a zero spacing.
    return qMax(1, (r.height() + fm.leading()) / qMax(1, fm.lineSpacing()));
}
} // namespace

void DlgLumoMsgBox::balanceMessageLines()
{
    // A message that wraps shares its words evenly among its lines, so no
    // lone character is left on the last: the narrowest width that still
    // needs no more lines, centred where the full width was.
    QLabel* info = ui->labelLumoMsgBoxInfo;
    info->ensurePolished();
    const int full = ui->frameLumoMsgbox->width() - 2 * kMessageMargin;
    const QFontMetrics fm(info->font());
    const QString text = info->text();
    int width = full;
    const int lines = wrappedLines(fm, text, full);
    if (lines > 1 && lines <= kBalancedLinesMax) {
        // Binary search in which width is at all times a value known to need no more than the
        // original lines. With full 360 and two lines it starts between 180 and 360 and tries 270:
        // if the text still fits in two lines, width becomes 270, otherwise low becomes 271. It
        // ends when both meet.
        int low = full / lines;
        while (low < width) {
            const int mid = (low + width) / 2;
            if (wrappedLines(fm, text, mid) > lines)
                low = mid + 1;
            else
                width = mid;
        }
    }
    // A minimum width left on the label would override a narrower geometry set in the next step.
    info->setMinimumWidth(0);
    info->setGeometry((ui->frameLumoMsgbox->width() - width) / 2, info->y(), width, info->height());
}

QString DlgLumoMsgBox::messageText() const { return ui->labelLumoMsgBoxInfo->text(); }

void DlgLumoMsgBox::setCallback(DlgLumoMsgBoxCallback fnCallback)
{
    m_fnCallback = std::move(fnCallback);
}

// Runs the callback without closing the box or marking it answered, unlike answer(). The local
// copy keeps the function object alive if the callback replaces m_fnCallback while running.
void DlgLumoMsgBox::handleCallback(int iResult)
{
    if (m_fnCallback) {
        const DlgLumoMsgBoxCallback fnCallback = m_fnCallback;
        fnCallback(iResult, m_pUserData);
    }
}

void DlgLumoMsgBox::ListenEvents(const QList<_MSB_EVENT>& listMsbEvents)
{
    m_listMsbEvents = listMsbEvents;
    // A second call replaces the list but must not connect again, or one event would reach the
    // slot twice.
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigMsbEvent, this, &DlgLumoMsgBox::slMsbEvent,
            Qt::UniqueConnection);
}

void DlgLumoMsgBox::TestRaiseTop()
{
    static bool s_bFlagsKept = false;
    static Qt::WindowFlags s_flags;
    if (!s_bFlagsKept) {
        s_bFlagsKept = true;
        s_flags = windowFlags();
    }

    const ShareManager* share = ShareManager::GetInstance();
    if (share->IsShareSameToDesktop() || share->IsShareWhiteboard()) {
        if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
            setWindowFlags(s_flags | Qt::WindowStaysOnTopHint);
            // Changing window flags hides a visible window, so it has to be shown again. That
            // re-enters showEvent() and this method, but the flag is now set and the branch is not
            // taken a second time.
            showNormal();
            raise();
        }
    } else if (windowFlags() != s_flags) {
        setWindowFlags(s_flags);
    }
    emit QGlobalDataSignals::Instance().sigWBDialogShow(this, true);
}

// A box without a parent keeps its position.
void DlgLumoMsgBox::moveToParentCenter(DlgLumoMsgBox* pBox)
{
    const QWidget* parent = pBox->parentWidget();
    if (!parent)
        return;
    pBox->move(MsgBoxPlacement::centerIn(QRect(parent->pos(), parent->size()), pBox->size()));
}

// Style goes before text, because the message is measured with the font the style sheet gives its
// label. Re-filling an open box drops its former callback without calling it.
void DlgLumoMsgBox::fill(DlgLumoMsgBox* pBox, const QString& qstrTitle, const QString& qstrMsg,
                         DlgLumoMsgBoxCallback fnCallback, bool bUIStyle, const QString& qstrOK,
                         const QString& qstrCancel)
{
    pBox->setUIStyle(bUIStyle);
    pBox->m_fnCallback = std::move(fnCallback);
    pBox->setButtonText(qstrOK, qstrCancel);
    pBox->setMessageInfo(qstrTitle, qstrMsg);
}

// Takes over the box and deletes it before returning, so the caller must not touch it afterwards.
// A null box returns 0 and the callback never runs.
int DlgLumoMsgBox::MsgBoxExec(DlgLumoMsgBox* pDlgMsgBox, QString qstrTitle, QString qstrMsg,
                              DlgLumoMsgBoxCallback fnCallback, bool bUIStyle, QString qstrOK,
                              QString qstrCancel)
{
    if (!pDlgMsgBox) {
        qWarning("nullptr == pDlgMsgBox");
        return 0;
    }
    moveToParentCenter(pDlgMsgBox);
    fill(pDlgMsgBox, qstrTitle, qstrMsg, std::move(fnCallback), bUIStyle, qstrOK, qstrCancel);

    QPointer<DlgLumoMsgBox> box(pDlgMsgBox);
    // Tells answer() to end the run with done(); retiring the box instead would take it away under
    // the running exec.
    pDlgMsgBox->m_bModalRun = true;
    const int iResult = ModalRunner::exec(pDlgMsgBox);
    // The parent may have taken the box with it during the run.
    if (!box)
        return iResult;
    box->m_bModalRun = false;
    // Answered for good, with a parent or without: kept, it would answer a
    // later event (the discussion's end) by running its callback again.
    delete box.data();
    return iResult;
}

int DlgLumoMsgBox::ShowLumoMsgBox(QString qstrTitle, QString qstrMsg, DlgLumoMsgBoxCallback fnCallback,
                                  QWidget* pParent, bool bUIStyle, QString qstrOK, QString qstrCancel, bool)
{
    return MsgBoxExec(new DlgLumoMsgBox(pParent), qstrTitle, qstrMsg, std::move(fnCallback), bUIStyle, qstrOK,
                      qstrCancel);
}

int DlgLumoMsgBox::ShowLumoMsgBoxWithEvents(QList<_MSB_EVENT> listMsbEvents, QString qstrTitle, QString qstrMsg,
                                            DlgLumoMsgBoxCallback fnCallback, QWidget* pParent, bool bUIStyle,
                                            QString qstrOK, QString qstrCancel, bool)
{
    DlgLumoMsgBox* pBox = new DlgLumoMsgBox(pParent);
    // Must come before MsgBoxExec(), which does not return until the box has closed.
    pBox->ListenEvents(listMsbEvents);
    return MsgBoxExec(pBox, qstrTitle, qstrMsg, std::move(fnCallback), bUIStyle, qstrOK, qstrCancel);
}

DlgLumoMsgBox* DlgLumoMsgBox::ShowLumoNonblockMsgBox(QString qstrTitle, QString qstrMsg,
                                                     DlgLumoMsgBoxCallback fnCallback, QWidget* pParent,
                                                     bool bUIStyle, QString qstrOK, QString qstrCancel)
{
    DlgLumoMsgBox* pBox = new DlgLumoMsgBox(pParent ? pParent : MsgBoxPlacement::fallbackWindow());
    moveToParentCenter(pBox);
    fill(pBox, qstrTitle, qstrMsg, std::move(fnCallback), bUIStyle, qstrOK, qstrCancel);
    pBox->showNormal();
    pBox->raise();
    // The pointer goes stale after the answer, since retire() schedules the deletion. A caller
    // that keeps it needs a QPointer.
    return pBox;
}

DlgLumoMsgBox* DlgLumoMsgBox::ShowDlgNonblockTip(QString qstrTitle, QString qstrMsg,
                                                 DlgLumoMsgBoxCallback fnCallback, bool bUIStyle,
                                                 QString qstrOK, QString qstrCancel)
{
    // The pointer is overwritten below, so the older tip has to be retired while it can still be
    // found.
    if (s_pDlgNoneblockTip)
        retire(s_pDlgNoneblockTip);

    DlgLumoMsgBox* pBox = new DlgLumoMsgBox(MsgBoxPlacement::fallbackWindow());
    s_pDlgNoneblockTip = pBox;
    moveToParentCenter(pBox);
    fill(pBox, qstrTitle, qstrMsg, std::move(fnCallback), bUIStyle, qstrOK, qstrCancel);
    pBox->showNormal();
    pBox->raise();
    return pBox;
}

DlgLumoMsgBox* DlgLumoMsgBox::ShowSinglePopupMsgBox(int iID, QString qstrTitle, QString qstrMsg,
                                                    DlgLumoMsgBoxCallback fnCallback, QWidget* pParent,
                                                    bool bUIStyle, QString qstrOK, QString qstrCancel)
{
    DlgLumoMsgBox* pBox = nullptr;
    const auto it = s_mapSinglePopup.find(iID);
    if (it != s_mapSinglePopup.end()) {
        // A reused box keeps its first parent; pParent counts only when the box is created.
        pBox = it->second;
    } else {
        pBox = new DlgLumoMsgBox(pParent);
        s_mapSinglePopup[iID] = pBox;
    }
    fill(pBox, qstrTitle, qstrMsg, std::move(fnCallback), bUIStyle, qstrOK, qstrCancel);
    // Also brings back a box that was hidden but is still in the map.
    pBox->showNormal();
    pBox->raise();
    return pBox;
}

void DlgLumoMsgBox::ReleaseAllSinglePopupMsgBox()
{
    // Each box takes itself off the map when it dies; empty the map first.
    std::vector<QPointer<DlgLumoMsgBox>> boxes;
    for (const auto& entry : s_mapSinglePopup)
        boxes.emplace_back(entry.second);
    s_mapSinglePopup.clear();
    // Deleting one box may take another with it as its child. The QPointer is then null, and
    // deleting null does nothing.
    for (const QPointer<DlgLumoMsgBox>& box : boxes)
        delete box.data();
}

void DlgLumoMsgBox::EdnDlgCheckInTip()
{
    qInfo("[APP]EdnDlgCheckInTip");
    if (s_pDlgNoneblockTip)
        retire(s_pDlgNoneblockTip);
}

void DlgLumoMsgBox::retire(DlgLumoMsgBox* pBox)
{
    // Deleted through the event loop: the box may be inside one of its own
    // slots. Until then it is hidden, answers nothing and is no longer found.
    pBox->m_bAnswered = true;
    // Done before hide(), whose event emits a signal: receivers no longer get this box from
    // NonblockTip() or by its id.
    forget(pBox);
    pBox->hide();
    pBox->deleteLater();
}

// The callback runs while the box is still open, so a modal caller has its callback finished
// before the result is returned.
void DlgLumoMsgBox::answer(int iResult)
{
    if (m_bAnswered)
        return;
    QPointer<DlgLumoMsgBox> self(this);
    if (m_fnCallback) {
        // A copy: the callback may replace or delete this box.
        const DlgLumoMsgBoxCallback fnCallback = m_fnCallback;
        fnCallback(iResult, m_pUserData);
        // The callback may have deleted this box, or retired it by showing a newer tip. Either way
        // nothing is left to close.
        if (!self || m_bAnswered)
            return;
    }
    // The tip is retired whatever its modality, which also clears the static pointer. Other boxes
    // end with done() if modal, where MsgBoxExec() deletes its own box afterwards.
    if (s_pDlgNoneblockTip == this)
        retire(this);
    else if (m_bModalRun || windowModality() != Qt::NonModal)
        done(iResult);
    else
        retire(this);
}

void DlgLumoMsgBox::onOKClicked()
{
    answer(1);
}

void DlgLumoMsgBox::onCancelClicked()
{
    answer(0);
}

void DlgLumoMsgBox::onCloseClicked()
{
    answer(0);
}

// The red dot goes straight to done(0) and past answer(), so the callback is not run; a modal
// caller sees only the result 0.
void DlgLumoMsgBox::onClickMacButton(int iBtnType, QPushButton*)
{
    if (iBtnType != 0)
        return;
    done(0);
}

void DlgLumoMsgBox::slMsbEvent(int iEvent)
{
    // The click leads through onCloseClicked() to answer(0), so the callback hears of an
    // event-driven close as it would of Cancel.
    if (iEvent == MSB_EVENT_GROUP_END && m_listMsbEvents.contains(MSB_EVENT_GROUP_END))
        ui->pushButtonClose->click();
}

void DlgLumoMsgBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    emit QGlobalDataSignals::Instance().sigWBDialogShow(this, true);
    TestRaiseTop();
}

void DlgLumoMsgBox::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Counterpart of the signal in showEvent(). The hides in retire() and in the destructor pass
    // through here too, so receivers also learn of boxes that are removed without an answer.
    emit QGlobalDataSignals::Instance().sigWBDialogShow(this, false);
}
