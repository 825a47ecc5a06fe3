/*
 * Shows where files are stored and how much room is left there, and lets the user pick another
 * directory or open the current one. CGlobal holds the chosen directory; the combo box shows only
 * the last path segment and keeps the full path as item data under Qt::UserRole. UpdateRemaining
 * is the meeting point: it runs on show and after each change of directory, syncs the list with
 * CGlobal, creates the directory if it can and measures its volume.
 */
#include "MainUI/MainUISettingStorageWgt.h"

#include "Common/GenerateResources.h"
#include "Common/ModalRunner.h"
#include "Component/ComboBoxListForMainUi.h"
#include "Component/FileDialogs.h"
#include "ZelMeetingDLL.h"

#include <QCheckBox>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QUrl>

namespace {
constexpr qint64 kStorageGiB = qint64(1) << 30;

// Creates the last level of the directory when it is missing; a missing
// parent or a refusal is only logged.
void storageMakeDir(const QString& dir)
{
    if (QDir(dir).exists())
        return;
    // For "/data/kes/files" the parent is "/data/kes" and the new level "files". A path with a
    // trailing slash has an empty file name and mkdir fails, so callers should pass it without
    // one.
    const QFileInfo info(dir);
    if (!QDir(info.absolutePath()).mkdir(info.fileName()))
        qWarning() << "[APP]store directory cannot be created:" << dir;
}
} // namespace

MainUISettingStorageWgt::MainUISettingStorageWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUISettingStorageWgt"));
    setWindowTitle(QStringLiteral("MainUISettingStorageWgt"));
    resize(672, 600);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frmFrame"));
    frame->setGeometry(0, 0, 672, 600);
    frame->setMinimumSize(672, 580);
    // No box of its own: the page lies on the settings window's ground, as
    // the audio page does.
    frame->setFrameShape(QFrame::NoFrame);
    auto label = [frame](const char* name, const QString& text, const QRect& geometry) {
        auto* lbl = new QLabel(text, frame);
        lbl->setObjectName(QLatin1String(name));
        lbl->setGeometry(geometry);
        return lbl;
    };
    label("lblStorage", tr("存储"), QRect(40, 22, 41, 22));
    QLabel* caption = label("lblFilePath", tr("文件保存路径："), QRect(40, 75, 101, 20));
    m_pPaths = new ComboBoxListForMainUi(frame);
    m_pPaths->setObjectName(QStringLiteral("cbxSavedPath"));
    m_pPaths->setGeometry(128, 68, 411, 34);
    m_pPaths->setAttribute(Qt::WA_NoMousePropagation);
    m_pChangePath = new QPushButton(tr("修改位置"), frame);
    m_pChangePath->setObjectName(QStringLiteral("pbChangePath"));
    m_pChangePath->setGeometry(458, 20, 80, 34);
    m_pView = new QPushButton(tr("查看"), frame);
    m_pView->setObjectName(QStringLiteral("pbView"));
    m_pView->setGeometry(550, 68, 80, 34);
    label("lblNote", tr("备注：  聊天记录等文件保存在上述路径"), QRect(40, 114, 531, 20));
    // The text here is a filler; UpdateRemaining replaces it on the first show.
    m_pRemaining = label("lblRemainingSpace", tr("空间剩余12G"), QRect(40, 146, 360, 20));
    m_pDeleteFile = new QCheckBox(tr("存储空间少于10G时将自动删除早期文件"), frame);
    m_pDeleteFile->setObjectName(QStringLiteral("ckxDeleteFile"));
    m_pDeleteFile->setGeometry(40, 178, 391, 20);

    GenerateResources(this, QStringLiteral(":/qss/mainuisettingstoragewgt_mac.qss"));
    // The caption, colon included, ends before its box begins, whatever its
    // font makes of it; the box keeps its right end.
    caption->ensurePolished();
    const int captionWidth = caption->fontMetrics().horizontalAdvance(caption->text()) + 2;
    caption->resize(captionWidth, caption->height());
    const int boxLeft = caption->x() + captionWidth + 8;
    const int boxRight = m_pPaths->geometry().right();
    // QRect::right() is left + width - 1, hence the + 1. The box starts with its right at 128 +
    // 411 - 1 = 538; a caption width of 100 moves its left to 148 and gives it 391 px, which ends
    // at 538 again.
    m_pPaths->setGeometry(boxLeft, m_pPaths->y(), boxRight - boxLeft + 1, m_pPaths->height());
    m_pDeleteFile->setChecked(CGlobal::Instance().m_bLocalStoreDelHistory);
    m_pChangePath->hide();

    using Page = MainUISettingStorageWgt;
    // This signal also fires for changes made by code, which is why UpdateRemaining blocks it
    // while it fills the list.
    connect(m_pPaths, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Page::on_cbxSavedPath_currentIndexChanged);
    connect(m_pView, &QPushButton::clicked, this, &Page::on_pbView_clicked);
    connect(m_pDeleteFile, &QCheckBox::clicked, this, &Page::on_ckxDeleteFile_clicked);
    connect(m_pChangePath, &QPushButton::clicked, this, &Page::on_pbChangePath_clicked);
}

MainUISettingStorageWgt::~MainUISettingStorageWgt() = default;

QString MainUISettingStorageWgt::remainingText(qint64 bytesAvailable)
{
    // Whole units, rounded down: 12.9 GiB shows as 12G, and one byte less than 1 GiB gives 0 and
    // so the "< 1G" text.
    const qint64 gib = bytesAvailable / kStorageGiB;
    if (gib < 1)
        return tr("空间剩余：< 1G");
    return tr("空间剩余：%1G").arg(gib);
}

void MainUISettingStorageWgt::UpdateRemaining()
{
    CGlobal& settings = CGlobal::Instance();
    QString dir = QDir::toNativeSeparators(settings.GetStoreDirectory());
    if (!dir.isEmpty()) {
        // The last segment is the row's text: "/data/store" becomes "store". Without a slash
        // lastIndexOf gives -1 and the whole string is kept.
        const QString name = dir.mid(dir.lastIndexOf(QLatin1Char('/')) + 1);
        // Filling the list is no choice of the user: nothing is stored.
        const QSignalBlocker block(m_pPaths);
        int row = m_pPaths->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (row < 0) {
            m_pPaths->addItem(name);
            row = m_pPaths->count() - 1;
        }
        m_pPaths->setCurrentIndex(row);
        // Written on each pass, also for a row that was found, so the row carries the directory
        // now in use. The slots for selecting and viewing depend on this data.
        m_pPaths->setItemData(row, dir, Qt::UserRole);
    } else {
        // With no directory set, only the measurement falls back to the user data path; the list
        // stays untouched.
        dir = settings.GetUserDataPath();
    }
    // Must come before QStorageInfo is built, which finds no volume for a path that does not
    // exist.
    storageMakeDir(dir);
    // A directory that could not be made has no volume: less than 1G then.
    const QStorageInfo volume(dir);
    m_pRemaining->setText(remainingText(volume.isValid() && QDir(dir).exists() ? volume.bytesAvailable() : 0));
}

void MainUISettingStorageWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    UpdateRemaining();
}

void MainUISettingStorageWgt::on_cbxSavedPath_currentIndexChanged(int index)
{
    const QString path = m_pPaths->itemData(index, Qt::UserRole).toString();
    // The index is -1 when nothing is selected; itemData then yields an empty string. A row
    // without a path is not stored either, so an empty directory cannot replace the setting.
    if (index < 0 || path.isEmpty())
        return;
    CGlobal& settings = CGlobal::Instance();
    settings.m_qstrLocalStoreDirectory = path;
    settings.SaveLocalStoreDirectory();
    UpdateRemaining();
}

void MainUISettingStorageWgt::on_pbView_clicked()
{
    const QString path = m_pPaths->currentData(Qt::UserRole).toString();
    qInfo() << ",curSelPath:" << path;
    if (path.isEmpty())
        return;
    // The directory may have been removed since the page was shown, so it is created again before
    // opening. If opening fails, that is only logged.
    storageMakeDir(path);
    const bool ok = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    qInfo().noquote() << "open " + path + (ok ? " ok" : " fail");
}

void MainUISettingStorageWgt::on_ckxDeleteFile_clicked(bool checked)
{
    CGlobal& settings = CGlobal::Instance();
    // Only records the choice; no file is deleted here.
    settings.m_bLocalStoreDelHistory = checked;
    settings.SaveLocalStoreDelHistory();
}

void MainUISettingStorageWgt::on_pbChangePath_clicked()
{
    QFileDialog dialog(this, tr("选择文件保存路径"), QStringLiteral("/"));
    dialog.setObjectName(QStringLiteral("storePathDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    FileDialogs::setUp(&dialog);
    const bool chosen = ModalRunner::exec(&dialog) == QDialog::Accepted;
    // Cancelling leaves the string empty, and value(0) does the same for an empty selection, so
    // one test below covers both cases.
    const QString dir = chosen ? dialog.selectedFiles().value(0) : QString();
    qInfo() << "[APP]fileDirPath:" << dir;
    if (dir.isEmpty())
        return;
    CGlobal& settings = CGlobal::Instance();
    settings.m_qstrLocalStoreDirectory = dir;
    settings.SaveLocalStoreDirectory();
    // Adds a row for the new directory if its name is not listed yet, selects it and measures the
    // new volume.
    UpdateRemaining();
}
